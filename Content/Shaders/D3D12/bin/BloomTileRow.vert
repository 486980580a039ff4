#version 450
// BloomTile.vert for the first blur, which blurs side to side: a tile is drawn where its texel of
// "BloomTiles" is marked in green (a marked block within reach of the tile's own rows); elsewhere
// that blur writes black, which the target holds from before.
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
    if (texelFetch(BloomTiles, tile, 0).g > 0.0)
    {
        vec2 clip = (POSITION.xy + u_projScaleShift[1].zw) * u_projScaleShift[1].xy;
        gl_Position = vec4(clip, 0.0, 1.0);
    }
    else
    {
        gl_Position = vec4(2.0, 2.0, 0.0, 1.0);
    }
}
