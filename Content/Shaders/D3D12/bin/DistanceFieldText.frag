#version 450
// Distance-field glyphs: coverage from the distance in the red channel, sharpened by
// "u_Scale" and "u_ResolutionScale"; texels outside the glyph's rectangle are dropped.
in vec4 vColor;
in vec4 vUv;
in vec2 vGlyphMax;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform TextUniforms
{
    float u_Scale;
    float u_ResolutionScale;
};
layout(location = 0) out vec4 outColor;

void main()
{
    if (any(lessThan(vUv.xy, vUv.zw)) || any(greaterThan(vUv.xy, vGlyphMax)))
        discard;
    float distance = texture(Texture, vUv.xy).r;
    float width = 0.25 / max(u_Scale * u_ResolutionScale, 1e-3);
    outColor = vColor * smoothstep(0.5 - width, 0.5 + width, distance);
}
