#version 450
// Model sprites: the model's cell of the model sheet stretched over the quad ("offsetX" and
// "offsetY" its corner, "textureSizeX" and "textureSizeY" its size, as fractions of the sheet),
// times the vertex colour, times "EffectTexture" at the second texture coordinates (the white
// texture when the drawable has none). The death effect's values ("effectProgress", the outline's
// thickness and colour, the texel step and the effect texture's rectangle) are taken as given and
// not drawn yet.
in vec4 vColor;
in vec4 vUv;
in vec3 vNormal;
in vec4 vCentre;
in vec3 vVector;
layout(binding = 0) uniform sampler2D Texture;
layout(binding = 2) uniform sampler2D EffectTexture;
layout(std140, binding = 1) uniform SpriteUniforms
{
    vec4 effectOutlineColor;
    vec4 effectTextureOffset;
    float textureSizeX;
    float textureSizeY;
    float offsetX;
    float offsetY;
    float texelX;
    float texelY;
    float effectProgress;
    float effectOutlineThickness;
};
layout(location = 0) out vec4 outColor;

void main()
{
    vec2 cell = vec2(offsetX, offsetY) + vUv.xy * vec2(textureSizeX, textureSizeY);
    outColor = texture(Texture, cell) * vColor * texture(EffectTexture, vUv.zw);
}
