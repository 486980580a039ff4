#pragma once
// How a gamepad moves the selection over a screen's components, as screen files and component
// records name it.
#include "Code/DataStructures/EnumInfo.h"

#include <cstdint>

namespace vel
{

struct VBF_ReadContext;

enum class GamepadSelectionStyle : uint8_t
{
    None = 0,
    FreeForm = 1,
    VerticalCycle = 2,
    Direction = 3,
};

// "None", "FreeForm", "VerticalCycle", "Direction"; an unknown text is reported as "Unknown
// ScreenData enum value: %s".
template <>
struct EnumNames<GamepadSelectionStyle>
{
    static const EnumInfo kInfo;
};

// The style a text names, compared exactly or ignoring ASCII letter case; any other text is
// reported and gives None.
GamepadSelectionStyle ParseGamepadSelectionStyle(const char* text, bool caseSensitive);
// A STRING value through ParseGamepadSelectionStyle, letter case ignored; other values leave the
// field.
void ReadGamepadSelectionStyle(const VBF_ReadContext& context, int32_t location, GamepadSelectionStyle& style);

}  // namespace vel
