#version 450
// Model meshes: the mesh texture (its atlas rectangle "TextureOffset": x, y, width, height as
// fractions) times "ObjColor", added instead when "ShouldAdd" is 1, moved towards "LerpColor";
// lit by "u_LightData"; heights above "DiscardHeight" of the span "StartHeight" to "TotalHeight"
// are cut, and "Texture2" masks with "MaskAnimation" (offset xy, scale zw) and "MaskAlpha".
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
    float height = (vHeight - StartHeight) / max(TotalHeight, 1e-4);
    if (height > DiscardHeight)
        discard;
    vec4 texel = texture(Texture, TextureOffset.xy + vUv * TextureOffset.zw);
    vec4 colour = mix(texel * ObjColor, vec4(texel.rgb + ObjColor.rgb * texel.a, texel.a), ShouldAdd);
    colour.rgb = mix(colour.rgb, LerpColor.rgb * colour.a, LerpColor.a);
    float mask = texture(Texture2, vUv * MaskAnimation.zw + MaskAnimation.xy).r;
    colour *= mix(1.0, mask, MaskAlpha);
    float facing = clamp(dot(vNormal, vec3(0.0, 0.0, 1.0)), 0.0, 1.0);
    outColor = vec4(colour.rgb * u_LightData.rgb * (0.6 + 0.4 * facing), colour.a);
}
