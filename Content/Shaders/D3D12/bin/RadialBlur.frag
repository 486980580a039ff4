#version 450
// Drawn as a Drawable's quad (the world's vertex layout). A blur along the rays from the image's centre: "sampleStrength" weighs the blurred image
// against the sharp one, "sampleDist" sets the length of the rays (1: all the way to the centre).
in vec4 vColor;
in vec4 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform RadialBlurUniforms
{
    float sampleDist;
    float sampleStrength;
};
layout(location = 0) out vec4 outColor;

void main()
{
    vec2 uv = vUv.xy;
    vec2 ray = uv - vec2(0.5);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 10; ++i)
        sum += texture(Texture, uv - ray * sampleDist * float(i) / 10.0);
    outColor = mix(texture(Texture, uv), sum / 10.0, clamp(sampleStrength, 0.0, 1.0)) * vColor;
}
