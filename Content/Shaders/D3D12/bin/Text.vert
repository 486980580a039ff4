#version 450
// Glyph quads: positions are pixels, placed through the screen half of "u_projScaleShift"; the
// texture coordinates (extended beyond the glyph) come with the glyph's own rectangle, first
// corner in TEXCOORD0.zw and second in TEXCOORD2, so the fragment stage can clip to it.
layout(location = 0) in vec4 POSITION;
layout(location = 1) in vec4 COLOR;
layout(location = 2) in vec4 TEXCOORD0;
layout(location = 3) in vec2 TEXCOORD2;

layout(std140, binding = 0) uniform ViewUniforms
{
    vec4 u_projScaleShift[2];
};

out vec4 vColor;
out vec4 vUv;
out vec2 vGlyphMax;

void main()
{
    vColor = COLOR;
    vUv = TEXCOORD0;
    vGlyphMax = TEXCOORD2;
    vec2 clip = (POSITION.xy + u_projScaleShift[1].zw) * u_projScaleShift[1].xy;
    gl_Position = vec4(clip, 0.0, 1.0);
}
