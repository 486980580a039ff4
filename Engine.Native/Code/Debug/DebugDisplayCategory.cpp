/*
 * Keeps the debug display's current category in the option DebugDisplay and moves it from one
 * enabled category to the next. Each category is a single bit, so a step is a bit rotation, and
 * unnamed bits are passed over as disabled. CycleDebugDisplayCategory does the search, and the
 * next and previous actions add a profile save after it, so the saved profile sees the new choice.
 */
#include "Code/Debug/DebugDisplayCategory.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Players/ProfileManager.h"
#include "Code/World/World.h"

#include <bit>

namespace vel
{
namespace
{
// The index is the bit number, so the order must match the enumerators: "Script" is at index 2 and
// its value is 1 << 2 = 4. Both name lookups below rely on this.
constexpr const char* kCategoryNames[kDebugDisplayCategoryCount] = {
    "None",   "Default", "Script", "Audio",           "Camera",     "Units",
    "Things", "Network", "Input",  "MissingTextures", "TextSystem", "AutoPlay",
};
constexpr uint32_t kRotationLimit = 32;
}  // namespace

const char* GetDebugDisplayCategoryName(uint32_t value)
{
    for (uint32_t bit = 0; bit < kDebugDisplayCategoryCount; ++bit)
    {
        // The whole value is compared, so a combination such as 6 (Default and Script) has no
        // name.
        if (value == (1u << bit))
            return kCategoryNames[bit];
    }
    return "Unknown Category";
}

DebugDisplayCategory ParseDebugDisplayCategory(std::string_view text)
{
    for (uint32_t bit = 0; bit < kDebugDisplayCategoryCount; ++bit)
    {
        if (text == kCategoryNames[bit])
            return static_cast<DebugDisplayCategory>(1u << bit);
    }
    // Unknown text and the text "None" give the same result, so a caller cannot tell them apart.
    return DebugDisplayCategory::None;
}

DebugDisplayCategory GetDebugDisplayCategory()
{
    return ConfigOptions::DebugDisplay;
}

bool IsDebugDisplayCategoryEnabled(uint32_t value)
{
    // A new category needs a case here, or cycling passes over it.
    switch (static_cast<DebugDisplayCategory>(value))
    {
    case DebugDisplayCategory::None:
        return ConfigOptions::EnableDebugDisplayNone;
    case DebugDisplayCategory::Default:
        return ConfigOptions::EnableDebugDisplayDefault;
    case DebugDisplayCategory::Script:
        return ConfigOptions::EnableDebugDisplayScript;
    case DebugDisplayCategory::Audio:
        return ConfigOptions::EnableDebugDisplayAudio;
    case DebugDisplayCategory::Camera:
        return ConfigOptions::EnableDebugDisplayCamera;
    case DebugDisplayCategory::Units:
        return ConfigOptions::EnableDebugDisplayUnits;
    case DebugDisplayCategory::Things:
        return ConfigOptions::EnableDebugDisplayThings;
    case DebugDisplayCategory::Input:
        return ConfigOptions::EnableDebugDisplayInput;
    case DebugDisplayCategory::MissingTextures:
        return ConfigOptions::EnableDebugDisplayMissingTextures;
    case DebugDisplayCategory::TextSystem:
        return ConfigOptions::EnableDebugDisplayTextSystem;
    case DebugDisplayCategory::AutoPlay:
        return ConfigOptions::EnableDebugDisplayAutoPlay;
    default:
        return false;
    }
}

// The value moves before it is tested, so an enabled current category is left unless the shift is
// 0. From TextSystem (bit 10), one step gives AutoPlay (bit 11); another step passes the unnamed
// bits 12 to 31 and wraps to None at bit 0.
void CycleDebugDisplayCategory(int32_t steps)
{
    ConfigOptions::EnableDebugDisplayNone = true;
    ScrollDebugOverlayToEnd();
    uint32_t value = static_cast<uint32_t>(ConfigOptions::DebugDisplay);
    // A combination of categories (a settings text may name several) would never rotate onto one.
    if (!std::has_single_bit(value))
        value = static_cast<uint32_t>(DebugDisplayCategory::None);
    // Rotating right by n is rotating left by 32 - n.
    const int shift = static_cast<int>((static_cast<int64_t>(steps) % 32 + 32) % 32);
    // A step of one reaches None within 32 rotations; other step sizes may cycle among disabled
    // categories only, and then end at None as well.
    for (uint32_t rotation = 0;; ++rotation)
    {
        value = std::rotl(value, shift);
        // A step of 2 from Default visits only odd bits and can never meet None at bit 0. If those
        // bits are all disabled, this pass forces None, which was enabled above, so the loop ends.
        if (rotation == kRotationLimit)
            value = static_cast<uint32_t>(DebugDisplayCategory::None);
        ConfigOptions::DebugDisplay = static_cast<DebugDisplayCategory>(value);
        if (IsDebugDisplayCategoryEnabled(value))
            break;
    }
    // While the option stayed set, HandleDebugFilterFocusKey would keep asking for the keyboard.
    if (ConfigOptions::UseNewDebugDisplays)
        ConfigOptions::DebugOverlayFilterEdit = false;
}

namespace
{
void SaveCategoryChoice()
{
    const World* world = World::Instance();
    // Before the world's first frame the category still changes, but no profile is written.
    if (world != nullptr && world->mFrameCount >= 1)
        ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
}
}  // namespace

void NextDebugDisplayCategory()
{
    CycleDebugDisplayCategory(1);
    SaveCategoryChoice();
}

void PreviousDebugDisplayCategory()
{
    CycleDebugDisplayCategory(-1);
    SaveCategoryChoice();
}

}  // namespace vel
