#version 450
// A texture copied to the target, times the vertex colour.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    outColor = texture(Texture, vUv) * vColor;
}
