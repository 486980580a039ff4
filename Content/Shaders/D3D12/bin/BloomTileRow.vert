#version 450
// BloomTile.vert for the first blur, which blurs side to side: a tile is drawn where its texel of
// "BloomTiles" is marked in green (a marked block within that blur's reach of one of its blocks),
// over the box of those blocks in alpha; elsewhere that blur writes black, which the target holds
// from before.
layout(location = 0) in vec4 POSITION;
layout(location = 1) in vec4 COLOR;
layout(location = 2) in vec2 TEXCOORD1;

layout(std140, binding = 0) uniform ViewUniforms
{
    vec4 u_projScaleShift[2];
};
layout(binding = 0) uniform sampler2D Texture;
layout(binding = 3) uniform sampler2D BloomTiles;

out vec4 vColor;
out vec2 vUv;

void main()
{
    vColor = vec4(1.0);
    ivec2 tile = ivec2(round(COLOR.rg * 255.0));
    vec4 marks = texelFetch(BloomTiles, tile, 0);
    if (marks.g > 0.0)
    {
        int box = int(round(marks.a * 255.0));
        vec2 first = vec2(box & 3, (box >> 4) & 3) * 8.0;
        vec2 last = vec2(((box >> 2) & 3) + 1, ((box >> 6) & 3) + 1) * 8.0;
        vec2 origin = vec2(tile * 32);
        vec2 corner = POSITION.xy - origin;
        vec2 placed = origin + mix(first, min(last, corner), greaterThan(corner, vec2(0.5)));
        vUv = TEXCOORD1 + (placed - POSITION.xy) / vec2(textureSize(Texture, 0));
        vec2 clip = (placed + u_projScaleShift[1].zw) * u_projScaleShift[1].xy;
        gl_Position = vec4(clip, 0.0, 1.0);
    }
    else
    {
        vUv = TEXCOORD1;
        gl_Position = vec4(2.0, 2.0, 0.0, 1.0);
    }
}
