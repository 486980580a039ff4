#version 450
// Model sprites: the texture times the vertex colour, times "EffectTexture" at the second
// texture coordinates (the white texture when the drawable has none).
in vec4 vColor;
in vec4 vUv;
in vec3 vNormal;
in vec4 vCentre;
in vec3 vVector;
layout(binding = 0) uniform sampler2D Texture;
layout(binding = 2) uniform sampler2D EffectTexture;
layout(location = 0) out vec4 outColor;

void main()
{
    outColor = texture(Texture, vUv.xy) * vColor * texture(EffectTexture, vUv.zw);
}
