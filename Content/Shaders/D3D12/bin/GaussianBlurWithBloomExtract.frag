#version 450
// GaussianBlur whose taps keep only what lies above "BloomThreshold" (the first pass
// of the bloom).
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform BlurUniforms
{
    float SampleWeights[15];
    vec2 SampleOffsets[15];
    float BloomThreshold;
};
layout(location = 0) out vec4 outColor;

void main()
{
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 15; ++i)
    {
        vec3 texel = texture(Texture, vUv + SampleOffsets[i]).rgb;
        sum.rgb += clamp((texel - BloomThreshold) / max(1.0 - BloomThreshold, 1e-4), 0.0, 1.0) * SampleWeights[i];
    }
    outColor = vec4(sum.rgb, 1.0) * vColor;
}
