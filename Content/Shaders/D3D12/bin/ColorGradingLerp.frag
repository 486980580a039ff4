#version 450
// The image through two colour tables, the previous ("PrevColorGradingLUT", "PrevLUTSize")
// and the current one ("ColorGradingLUT", "LUTSize"), cross-faded by "Lerp".
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform GradingUniforms
{
    float LUTSize;
    float PrevLUTSize;
    float Lerp;
};
layout(binding = 2) uniform sampler3D ColorGradingLUT;
layout(binding = 3) uniform sampler3D PrevColorGradingLUT;
layout(location = 0) out vec4 outColor;

vec3 Grade(sampler3D table, float size, vec3 colour)
{
    vec3 scale = vec3((size - 1.0) / size);
    vec3 offset = vec3(0.5 / size);
    return texture(table, clamp(colour, 0.0, 1.0) * scale + offset).rgb;
}

void main()
{
    vec4 texel = texture(Texture, vUv);
    vec3 previous = Grade(PrevColorGradingLUT, PrevLUTSize, texel.rgb);
    vec3 current = Grade(ColorGradingLUT, LUTSize, texel.rgb);
    outColor = vec4(mix(previous, current, Lerp), texel.a) * vColor;
}
