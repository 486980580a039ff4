#version 450
// A texture cut by the alpha of a second one ("Texture2").
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(binding = 1) uniform sampler2D Texture2;
layout(location = 0) out vec4 outColor;

void main()
{
    outColor = texture(Texture, vUv) * vColor * texture(Texture2, vUv).a;
}
