#version 450
// The bloom's first blur target made ready for the tiles: drawn as a grid of 2 x 2 tiles (64 x 64
// pixels), with the block's column and row in the colour's red and green bytes, before the first
// blur draws its tiles. A block that holds a tile marked in "BloomTiles", or lies beside one
// (across a side or a corner), is drawn opaque black, which is what the blur of nothing writes:
// the second blur's taps reach at most one tile past the tile they blur, so every pixel it reads
// is then written this frame and the target needs no clearing. Every other block goes to one point
// outside the clip volume and draws no pixel.
layout(location = 0) in vec4 POSITION;
layout(location = 1) in vec4 COLOR;
layout(location = 2) in vec2 TEXCOORD1;

layout(std140, binding = 0) uniform ViewUniforms
{
    vec4 u_projScaleShift[2];
};
layout(binding = 3) uniform sampler2D BloomTiles;

out vec4 vColor;

void main()
{
    vColor = vec4(0.0, 0.0, 0.0, 1.0);
    ivec2 block = ivec2(round(COLOR.rg * 255.0));
    ivec2 last = textureSize(BloomTiles, 0) - 1;
    ivec2 first = max(block * 2 - 1, ivec2(0));
    ivec2 end = min(block * 2 + 2, last);
    bool near = false;
    for (int y = first.y; y <= end.y; ++y)
    {
        for (int x = first.x; x <= end.x; ++x)
            near = near || texelFetch(BloomTiles, ivec2(x, y), 0).r > 0.0;
    }
    if (near)
    {
        vec2 clip = (POSITION.xy + u_projScaleShift[1].zw) * u_projScaleShift[1].xy;
        gl_Position = vec4(clip, 0.0, 1.0);
    }
    else
    {
        gl_Position = vec4(2.0, 2.0, 0.0, 1.0);
    }
}
