#version 450
// The bright part of the image: what lies above "BloomThreshold", rescaled to 0 to 1.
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
    vec4 texel = texture(Texture, vUv);
    outColor = vec4(clamp((texel.rgb - BloomThreshold) / max(1.0 - BloomThreshold, 1e-4), 0.0, 1.0), 1.0);
}
