#version 450
// A blur along the rays from "Center" (texture coordinates): "BlurStrength" weighs the blurred
// image against the sharp one, "BlurDistance" sets the length of the rays.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform RadialBlurUniforms
{
    vec2 Center;
    float BlurStrength;
    float BlurDistance;
};
layout(location = 0) out vec4 outColor;

void main()
{
    vec2 ray = vUv - Center;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 10; ++i)
        sum += texture(Texture, vUv - ray * BlurDistance * float(i) / 10.0);
    outColor = mix(texture(Texture, vUv), sum / 10.0, BlurStrength) * vColor;
}
