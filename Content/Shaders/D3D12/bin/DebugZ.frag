#version 450
// A depth texture shown in grey, near dark and far light.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    float depth = texture(Texture, vUv).r;
    outColor = vec4(vec3(depth), 1.0) * vColor;
}
