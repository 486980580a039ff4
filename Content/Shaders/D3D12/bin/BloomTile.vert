#version 450
// The bloom's second blur, its combine and the tiles' base, drawn as a grid of 32 x 32 tiles:
// Sprite.vert's placement, with the tile's column and row in the colour's red and green bytes. A
// tile whose texel of "BloomTiles" is marked in red draws the box of its 8 x 8 blocks in blue (the
// first and last column and row, two bits each, first column in the lowest): its corners move to
// the box's, and the texture coordinates with them, a texel a pixel. Every other tile's corners go
// to one point outside the clip volume and it draws no pixel; the blur would write black there,
// which the target holds from before. The colour passed on is white.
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
    if (marks.r > 0.0)
    {
        int box = int(round(marks.b * 255.0));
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
