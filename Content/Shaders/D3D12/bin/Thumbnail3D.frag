#version 450
// Model thumbnails: the mesh texture (atlas rectangle "TextureOffset") in its own colours, lit
// from the camera. Thumbnails set no colour of their own.
in vec2 vUv;
in vec3 vNormal;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 5) uniform ModelMaterial
{
    vec4 TextureOffset;
};
layout(location = 0) out vec4 outColor;

void main()
{
    vec4 texel = texture(Texture, TextureOffset.xy + vUv * TextureOffset.zw);
    float facing = clamp(dot(vNormal, vec3(0.0, 0.0, 1.0)), 0.0, 1.0);
    outColor = vec4(texel.rgb * (0.6 + 0.4 * facing), texel.a);
}
