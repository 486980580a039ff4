#version 450
// Occluders into the occlusion target: any covered texel becomes shadow (red 0), the rest
// stays lit (red 1).
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    float covered = texture(Texture, vUv).a * vColor.a;
    outColor = vec4(vec3(1.0 - step(0.01, covered)), 1.0);
}
