#version 450
// The fog over unexplored ground: black wherever the shroud texture's red channel is low.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    float seen = texture(Texture, vUv).r;
    outColor = vec4(0.0, 0.0, 0.0, 1.0 - seen) * vColor.a;
}
