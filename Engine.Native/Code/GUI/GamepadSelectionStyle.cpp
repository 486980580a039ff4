/*
 * Turns text into a gamepad selection style, for direct callers and for record fields. Record
 * fields go through the parser with letter case ignored, which leaves the search to the shared
 * enumeration code; exact comparison is done here over the same name table.
 */
#include "Code/GUI/GamepadSelectionStyle.h"

#include "Code/DataStructures/RecordReading.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Serialization/FieldReaders.h"

#include <cstring>

namespace vel
{
namespace
{
// A name's index is cast straight to the enumeration, so the order must follow its values:
// "VerticalCycle" stands at index 2.
constexpr const char* kGamepadSelectionStyleNames[] = {"None", "FreeForm", "VerticalCycle", "Direction"};
}  // namespace

const EnumInfo EnumNames<GamepadSelectionStyle>::kInfo = MakeEnumInfo("ScreenData", kGamepadSelectionStyleNames);

GamepadSelectionStyle ParseGamepadSelectionStyle(const char* text, bool caseSensitive)
{
    if (!caseSensitive)
        return static_cast<GamepadSelectionStyle>(ParseEnum(EnumNames<GamepadSelectionStyle>::kInfo, text));
    // A null text matches no name and ends in the report below, printed as an empty text.
    for (uint32_t i = 0; i < std::size(kGamepadSelectionStyleNames); ++i)
    {
        if (text != nullptr && std::strcmp(text, kGamepadSelectionStyleNames[i]) == 0)
            return static_cast<GamepadSelectionStyle>(i);
    }
    VEL_ASSERT_FAIL_MSG("Unknown %s enum value: %s", EnumNames<GamepadSelectionStyle>::kInfo.mOwner,
                        text != nullptr ? text : "");
    return GamepadSelectionStyle::None;
}

void ReadGamepadSelectionStyle(const VBF_ReadContext& context, int32_t location, GamepadSelectionStyle& style)
{
    if (const char* text = TakeTextValue(context, location))
        style = ParseGamepadSelectionStyle(text, false);
}

}  // namespace vel
