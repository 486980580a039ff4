#pragma once
// The 56 shader effects every draw goes through, by value. Max (56) means no effect. The
// enumerator names are the effects' names outside the renderer (shader description files, data);
// the order is fixed, and not alphabetical at 38 to 40 nor from 49, where the bloom's mask, tiles,
// tiled blurs, tiled combine, tiled copy and fill blocks follow the others.
#include <cstdint>

namespace vel
{

enum class ShaderEffectType : uint8_t
{
    AddColor,
    AddColorMultiplyAndLerp,
    AddColorMultiplyAndLerpYRB,
    AlphaMask,
    Blit2D,
    Blit2DDepth,
    Blit2DInv,
    BloomCombine,
    BloomExtract,
    ColorBurn2D,
    ColorGrading,
    ColorGradingLerp,
    DarkerColor2D,
    DebugZ,
    Default,
    DefaultBlank,
    Displacement2D,
    DistanceFieldFancy,
    DistanceFieldText,
    EditorOutline,
    GaussianBlur,
    GaussianBlurWithBloomExtract,
    Granny3D,
    Granny3DSprite,
    Light,
    LightAndShadow,
    LighterColor2D,
    Lighting3DAlpha,
    Lighting3DFast,
    MultiplyAndLerp,
    MultiplyAndLerpYRB,
    Multiplicative,
    NonPremul,
    Outline,
    Overlay2D,
    Overlay2DHardwareAdd,
    Overlay2DHardwareSub,
    RadialBlur,
    Shadow3D,
    Supersample3D,
    ShadowCast3D,
    ShadowMap,
    Shroud,
    Thumbnail3D,
    YUVA,
    YUVAAddColor,
    YUVAMask,
    YUVAMaskDebug,
    ZOnly,
    BloomMask,
    BloomTiles,
    GaussianBlurTiles,
    GaussianBlurWithBloomExtractTiles,
    BloomCombineTiles,
    Blit2DTiles,
    BloomTileFill,
    Max,
};

constexpr uint32_t kShaderEffectCount = static_cast<uint32_t>(ShaderEffectType::Max);

class HashGuid;

// The effect of a plain effect name ("Shadow3D"); Max, after a report, for any other name.
ShaderEffectType ShaderEffectTypeFromName(HashGuid name);

}  // namespace vel
