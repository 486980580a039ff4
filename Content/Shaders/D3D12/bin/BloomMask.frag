#version 450
// The bloom's mask, one texel per 8 x 8 block of "Texture" (the target is an eighth of its size
// each way, rounded up): 1 where a texel of the block has a channel above "BloomThreshold", less
// one step of 8 bits, else 0. A filtered read never comes out brighter than the brightest texel it
// mixes, so the extract keeps nothing of a block marked 0. The block is read as sixteen 2 x 2
// quads, each channel of a quad in one gather: a quad's four texels are the footprint of the
// point between them, half a texel from each, so rounding never moves it. Where the block passes
// the image's edge the sampler's wrap brings in texels of the image itself: a block there may be
// marked for a neighbour's texel, which only blurs a little more, never less.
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
    vec2 texel = 1.0 / vec2(textureSize(Texture, 0));
    vec2 origin = floor(gl_FragCoord.xy) * 8.0;
    vec4 brightest = vec4(0.0);
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            vec2 between = (origin + vec2(2 * x + 1, 2 * y + 1)) * texel;
            vec4 quad = max(textureGather(Texture, between, 0),
                            max(textureGather(Texture, between, 1), textureGather(Texture, between, 2)));
            brightest = max(brightest, quad);
        }
    }
    float block = max(max(brightest.x, brightest.y), max(brightest.z, brightest.w));
    outColor = vec4(block > BloomThreshold - 1.0 / 255.0 ? 1.0 : 0.0, 0.0, 0.0, 1.0);
}
