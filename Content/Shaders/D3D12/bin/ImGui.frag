#version 450
// Dear ImGui's fragments: the texture (the font atlas, or an image) times the vertex colour.
in vec2 vUv;
in vec4 vColor;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    outColor = vColor * texture(Texture, vUv);
}
