#version 450
// The bloom's tiles, one texel per 32 x 32 tile of the image, from its mask ("Texture", one texel
// per 8 x 8 block). A tap reaches at most 14 texels across, and a filtered tap's texture
// coordinate may stray a texel from its row; taps mirrored at the image's edges stay within that
// reach. So a blur can give a block of the tile something only from a marked block within two
// blocks of it, and the first blur, side to side, only from one within two blocks across and one
// up or down.
// Red: 1 where a marked block lies within reach of the tile at all (the second blur, the combine
// and the tiles' base draw it), else 0; blue: the box of the tile's blocks within that reach.
// Green: 1 where a marked block lies within the first blur's reach of a block of the tile, else 0;
// alpha: the box of those blocks. A box is the first and last column and row of its blocks within
// the tile, two bits each (first column in the lowest), as a byte.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

// The box of the tile's blocks that a marked block at window block (x0..x1, y0..y1) reaches, where
// the window starts two blocks before the tile: `across` and `down` are how many blocks a blur
// reaches each way.
float Box(ivec4 marked, int across, int down)
{
    ivec2 first = max(marked.xy - ivec2(2 + across, 2 + down), ivec2(0));
    ivec2 last = min(marked.zw - ivec2(2 - across, 2 - down), ivec2(3));
    return float(first.x | (last.x << 2) | (first.y << 4) | (last.y << 6)) / 255.0;
}

void main()
{
    ivec2 origin = ivec2(gl_FragCoord.xy) * 4 - 2;
    ivec2 blocks = textureSize(Texture, 0);
    // The bounding boxes of the marked blocks of the window (x0, y0, x1, y1, in window blocks),
    // all of them and those of rows 1 to 6, the rows the first blur reaches the tile's rows from.
    ivec4 reach = ivec4(8, 8, -1, -1);
    ivec4 rows = ivec4(8, 8, -1, -1);
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            ivec2 block = origin + ivec2(x, y);
            bool inside = all(greaterThanEqual(block, ivec2(0))) && all(lessThan(block, blocks));
            bool marked = inside && texelFetch(Texture, clamp(block, ivec2(0), blocks - 1), 0).r > 0.0;
            ivec4 here = ivec4(x, y, x, y);
            ivec4 grown = ivec4(min(reach.xy, here.xy), max(reach.zw, here.zw));
            reach = marked ? grown : reach;
            ivec4 grownRows = ivec4(min(rows.xy, here.xy), max(rows.zw, here.zw));
            rows = marked && y >= 1 && y <= 6 ? grownRows : rows;
        }
    }
    bool reached = reach.z >= 0;
    bool rowsReached = rows.z >= 0;
    outColor = vec4(reached ? 1.0 : 0.0, rowsReached ? 1.0 : 0.0, reached ? Box(reach, 2, 2) : 0.0,
                    rowsReached ? Box(rows, 2, 1) : 0.0);
}
