#pragma once
// The blend mode a map group carries, as the data files number it. The draw manager turns it into
// a renderer blend state, an effect and a clear colour (DrawManager::GetBlendStateForBlendMode).
#include <cstdint>

namespace vel
{

enum class BlendMode : int32_t
{
    Undefined = -1,
    Alpha = 0,
    Opaque = 1,
    Additive = 2,
    Multiplicative2x = 3,
    Screen = 4,
    AdditiveMerge = 5,
    Multiplicative2xMerge = 6,
    ScreenMerge = 7,
    ColorBurn = 8,
    Overlay = 9,
    DarkerColor = 10,
    LighterColor = 11,
    Displacement = 12,
    DisplacementMerge = 13,
    Multiplicative = 14,
};

}  // namespace vel
