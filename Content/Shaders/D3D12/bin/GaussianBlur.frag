#version 450
// One pass of a separable blur: 15 taps at "SampleOffsets" (texture coordinates) weighed by
// "SampleWeights".
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform BlurUniforms
{
    float SampleWeights[15];
    vec2 SampleOffsets[15];
};
layout(location = 0) out vec4 outColor;

void main()
{
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 15; ++i)
        sum += texture(Texture, vUv + SampleOffsets[i]) * SampleWeights[i];
    outColor = sum * vColor;
}
