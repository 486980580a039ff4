#version 450
// The bloom's tiles, one texel per 32 x 32 tile of the image, from its mask ("Texture", one texel
// per 8 x 8 block): 1 where a marked block lies within a blur tap's reach of the tile, else 0. A
// tap reaches at most 14 texels across (mirrored at the image's edges, so still within reach): two
// blocks beyond the tile's own four, each way.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    ivec2 tile = ivec2(gl_FragCoord.xy);
    ivec2 first = max(tile * 4 - 2, ivec2(0));
    ivec2 last = min(tile * 4 + 5, textureSize(Texture, 0) - 1);
    float marked = 0.0;
    for (int y = first.y; y <= last.y; ++y)
    {
        for (int x = first.x; x <= last.x; ++x)
            marked = max(marked, texelFetch(Texture, ivec2(x, y), 0).r);
    }
    outColor = vec4(marked, 0.0, 0.0, 1.0);
}
