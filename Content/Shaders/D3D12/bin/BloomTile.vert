#version 450
// The bloom's blur drawn as a grid of 32 x 32 tiles: Sprite.vert's placement, with the tile's column
// and row in the colour's red and green bytes. A tile whose texel of "BloomTiles" is 0 in red blurs
// to nothing: its four corners go to one point outside the clip volume and it draws no pixel, and
// the target keeps the black drawn before, which is what the blur would have written. The colour
// passed on is white.
layout(location = 0) in vec4 POSITION;
layout(location = 1) in vec4 COLOR;
layout(location = 2) in vec2 TEXCOORD1;

layout(std140, binding = 0) uniform ViewUniforms
{
    vec4 u_projScaleShift[2];
};
layout(binding = 3) uniform sampler2D BloomTiles;

out vec4 vColor;
out vec2 vUv;

void main()
{
    vColor = vec4(1.0);
    vUv = TEXCOORD1;
    ivec2 tile = ivec2(round(COLOR.rg * 255.0));
    if (texelFetch(BloomTiles, tile, 0).r > 0.0)
    {
        vec2 clip = (POSITION.xy + u_projScaleShift[1].zw) * u_projScaleShift[1].xy;
        gl_Position = vec4(clip, 0.0, 1.0);
    }
    else
    {
        gl_Position = vec4(2.0, 2.0, 0.0, 1.0);
    }
}
