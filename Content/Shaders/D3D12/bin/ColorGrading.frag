#version 450
// The image through a colour table ("ColorGradingLUT", "LUTSize" texels a side), weighed
// against the ungraded image by "Lerp".
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform GradingUniforms
{
    float LUTSize;
    float Lerp;
};
layout(binding = 2) uniform sampler3D ColorGradingLUT;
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
    vec3 graded = Grade(ColorGradingLUT, LUTSize, texel.rgb);
    outColor = vec4(mix(texel.rgb, graded, Lerp), texel.a) * vColor;
}
