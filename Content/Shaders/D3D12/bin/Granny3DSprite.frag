#version 450
// Model sprites: the model's rectangle of its model sheet ("Texture": the whole sheet; the
// rectangle starts at offset and spans textureSize, both as shares of the sheet) times the
// vertex colour. A dissolving model ("effectProgress" above 0) drops the texels whose
// "EffectTexture" value (its frame at "effectTextureOffset": x, y, width, height as shares of
// its atlas) lies below the progress and edges what remains with "effectOutlineColor" over
// "effectOutlineThickness" of the progress scale. The texel step ("texelX", "texelY") is part
// of the block the drawing fills; nothing here samples by it.
in vec4 vColor;
in vec4 vUv;
in vec3 vNormal;
in vec4 vCentre;
in vec3 vVector;
layout(binding = 0) uniform sampler2D Texture;
layout(std140, binding = 1) uniform ModelSpriteUniforms
{
    float textureSizeX;
    float textureSizeY;
    float offsetX;
    float offsetY;
    float texelX;
    float texelY;
    float effectProgress;
    float effectOutlineThickness;
    vec4 effectOutlineColor;
    vec4 effectTextureOffset;
};
layout(binding = 2) uniform sampler2D EffectTexture;
layout(location = 0) out vec4 outColor;

void main()
{
    vec2 sheetUv = vec2(offsetX, offsetY) + vUv.xy * vec2(textureSizeX, textureSizeY);
    vec4 colour = texture(Texture, sheetUv) * vColor;
    vec2 effectUv = effectTextureOffset.xy + vUv.xy * effectTextureOffset.zw;
    float mask = texture(EffectTexture, effectUv).r;
    if (effectProgress > 0.0)
    {
        if (mask < effectProgress)
            discard;
        if (mask < effectProgress + effectOutlineThickness)
            colour = vec4(effectOutlineColor.rgb * colour.a, colour.a);
    }
    outColor = colour;
}
