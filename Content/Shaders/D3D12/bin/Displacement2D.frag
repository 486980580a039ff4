#version 450
// The world image ("Base") sampled at coordinates moved by the displacement layer ("Texture": red
// and green around 0.5), scaled by the vertex alpha.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(binding = 2) uniform sampler2D Base;
layout(location = 0) out vec4 outColor;

void main()
{
    vec2 offset = (texture(Texture, vUv).rg - 0.5) * 0.1 * vColor.a;
    outColor = texture(Base, vUv + offset);
}
