#version 450
// Screen quads: positions are pixels of the batch's viewport, placed through the screen half of
// "u_projScaleShift" (shift, then scale); the colour and the main texture coordinates pass on.
layout(location = 0) in vec4 POSITION;
layout(location = 1) in vec4 COLOR;
layout(location = 2) in vec2 TEXCOORD1;

layout(std140, binding = 0) uniform ViewUniforms
{
    vec4 u_projScaleShift[2];
};

out vec4 vColor;
out vec2 vUv;

void main()
{
    vColor = COLOR;
    vUv = TEXCOORD1;
    vec2 clip = (POSITION.xy + u_projScaleShift[1].zw) * u_projScaleShift[1].xy;
    gl_Position = vec4(clip, 0.0, 1.0);
}
