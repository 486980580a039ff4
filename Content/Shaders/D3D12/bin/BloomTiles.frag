#version 450
// The bloom's tiles, one texel per 32 x 32 tile of the image, from its mask ("Texture", one texel
// per 8 x 8 block). Red: 1 where a marked block lies within a blur tap's reach of the tile, else 0.
// A tap reaches at most 14 texels across (mirrored at the image's edges, so still within reach):
// two blocks beyond the tile's own four, each way. Green: 1 where a marked block lies within a
// tap's reach of the tile's own rows, side to side, and at most one block above or below them (a
// filtered tap's texture coordinate may stray a texel from its row): the first blur, which blurs
// side to side, writes nothing but black in the others. The blocks are read as 2 x 2 quads, one
// gather each, at the point between a quad's texels; past the mask's edges the sampler's mirror
// reads blocks of the mask itself, which may mark an edge tile for a block a little out of reach,
// never leave one unmarked.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

float Brightest(vec4 quads)
{
    return max(max(quads.x, quads.y), max(quads.z, quads.w));
}

void main()
{
    vec2 block = 1.0 / vec2(textureSize(Texture, 0));
    vec2 first = floor(gl_FragCoord.xy) * 4.0 - 2.0;
    vec4 reach = vec4(0.0);
    vec4 rows = vec4(0.0);
    for (int x = 0; x < 4; ++x)
    {
        for (int y = 0; y < 4; ++y)
            reach = max(reach, textureGather(Texture, (first + vec2(2 * x + 1, 2 * y + 1)) * block, 0));
        for (int y = 0; y < 3; ++y)
            rows = max(rows, textureGather(Texture, (first + vec2(2 * x + 1, 2 * y + 2)) * block, 0));
    }
    outColor = vec4(Brightest(reach), Brightest(rows), 0.0, 1.0);
}
