#version 450
// The bloom's mask, one texel per 8 x 8 block of "Texture" (the target is an eighth of its size
// each way, rounded up): 1 where a texel of the block has a channel above "BloomThreshold", less
// one step of 8 bits, else 0. A filtered read never comes out brighter than the brightest texel it
// mixes, so the extract keeps nothing of a block marked 0.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform BloomUniforms
{
    float BloomThreshold;
};
layout(location = 0) out vec4 outColor;

void main()
{
    ivec2 last = textureSize(Texture, 0) - 1;
    ivec2 origin = ivec2(gl_FragCoord.xy) * 8;
    float brightest = 0.0;
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            vec3 texel = texelFetch(Texture, min(origin + ivec2(x, y), last), 0).rgb;
            brightest = max(brightest, max(texel.r, max(texel.g, texel.b)));
        }
    }
    outColor = vec4(brightest > BloomThreshold - 1.0 / 255.0 ? 1.0 : 0.0, 0.0, 0.0, 1.0);
}
