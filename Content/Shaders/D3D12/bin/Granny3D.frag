#version 450
// Model meshes: the mesh texture (its atlas rectangle "TextureOffset": x, y, width, height as
// fractions) times "ObjColor", added instead when "ShouldAdd" is 1, moved towards "LerpColor";
// lit by "u_LightData". With a "TotalHeight" above 0, the heights past the fraction
// "DiscardHeight" of the span from "StartHeight" are cut. The second texture ("Texture2", blank
// unless the drawable names one) is laid over the mesh by its alpha times "MaskAlpha" where the
// texture coordinates lie inside "MaskAnimation" (u from x to y, v from z to w): the defaults, a
// blank second texture and a height span of 0, leave the mesh as it is.
in vec2 vUv;
in vec3 vNormal;
in float vHeight;
layout(binding = 0) uniform sampler2D Texture;
layout(binding = 1) uniform sampler2D Texture2;
layout(std140, binding = 1) uniform ModelLight
{
    vec4 u_LightData;
};
layout(std140, binding = 5) uniform ModelMaterial
{
    vec4 ObjColor;
    vec4 LerpColor;
    vec4 TextureOffset;
    vec4 MaskAnimation;
    float ShouldAdd;
    float MaskAlpha;
    float TotalHeight;
    float StartHeight;
    float DiscardHeight;
};
layout(location = 0) out vec4 outColor;

void main()
{
    if (TotalHeight > 0.0 && (vHeight - StartHeight) / TotalHeight > DiscardHeight)
        discard;
    vec4 texel = texture(Texture, TextureOffset.xy + vUv * TextureOffset.zw);
    vec4 colour = mix(texel * ObjColor, vec4(texel.rgb + ObjColor.rgb * texel.a, texel.a), ShouldAdd);
    colour.rgb = mix(colour.rgb, LerpColor.rgb * colour.a, LerpColor.a);
    vec4 overlay = texture(Texture2, vUv);
    float inside = step(MaskAnimation.x, vUv.x) * step(vUv.x, MaskAnimation.y) * step(MaskAnimation.z, vUv.y) *
                   step(vUv.y, MaskAnimation.w);
    colour.rgb = mix(colour.rgb, overlay.rgb * colour.a, overlay.a * MaskAlpha * inside);
    float facing = clamp(dot(vNormal, vec3(0.0, 0.0, 1.0)), 0.0, 1.0);
    outColor = vec4(colour.rgb * u_LightData.rgb * (0.6 + 0.4 * facing), colour.a);
}
