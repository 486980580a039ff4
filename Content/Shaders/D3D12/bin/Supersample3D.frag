#version 450
// The model target shrunk by half: four texels averaged.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    vec2 texel = 0.5 / vec2(textureSize(Texture, 0));
    outColor = 0.25 * (texture(Texture, vUv + vec2(-texel.x, -texel.y)) + texture(Texture, vUv + vec2(texel.x, -texel.y)) +
                       texture(Texture, vUv + vec2(-texel.x, texel.y)) + texture(Texture, vUv + vec2(texel.x, texel.y))) * vColor;
}
