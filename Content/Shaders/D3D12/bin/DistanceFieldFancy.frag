#version 450
// Distance-field glyphs with an outline ("u_OutlineThickness", "u_OutlineColor") and a drop
// shadow ("u_ShadowOffset" in texels of "u_TexelSize", "u_ShadowBlur", "u_ShadowColor");
// colours are (r, g, b, a) from 0 to 1.
in vec4 vColor;
in vec4 vUv;
in vec2 vGlyphMax;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform TextUniforms
{
    vec4 u_OutlineColor;
    vec4 u_ShadowColor;
    vec2 u_TexelSize;
    vec2 u_ShadowOffset;
    float u_OutlineThickness;
    float u_ShadowBlur;
    float u_Scale;
    float u_ResolutionScale;
};
layout(location = 0) out vec4 outColor;

void main()
{
    if (any(lessThan(vUv.xy, vUv.zw)) || any(greaterThan(vUv.xy, vGlyphMax)))
        discard;
    float width = 0.25 / max(u_Scale * u_ResolutionScale, 1e-3);
    float distance = texture(Texture, vUv.xy).r;
    float fill = smoothstep(0.5 - width, 0.5 + width, distance);
    float outline = smoothstep(0.5 - u_OutlineThickness - width, 0.5 - u_OutlineThickness + width, distance);
    float shadowDistance = texture(Texture, vUv.xy - u_ShadowOffset * u_TexelSize).r;
    float shadow = smoothstep(0.5 - width - u_ShadowBlur, 0.5 + width, shadowDistance);
    vec4 glyph = mix(u_OutlineColor * outline, vColor, fill);
    outColor = glyph + u_ShadowColor * shadow * (1.0 - glyph.a);
}
