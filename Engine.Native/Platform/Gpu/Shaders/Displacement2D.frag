#version 450
// A texture sampled at coordinates moved by a displacement map ("Texture2": red and green
// around 0.5), scaled by the vertex alpha.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(binding = 1) uniform sampler2D Texture2;
layout(location = 0) out vec4 outColor;

void main()
{
    vec2 offset = (texture(Texture2, vUv).rg - 0.5) * 0.1 * vColor.a;
    outColor = texture(Texture, vUv + offset);
}
