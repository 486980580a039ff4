#pragma once
// The debug display's categories: one bit each, the enumerator names being the names shown and
// stored in settings texts. The option DebugDisplay holds the current category; a settings text
// may name several categories, which are then OR-ed together, so the variable can hold any
// combination of bits.
#include <cstdint>
#include <string_view>

namespace vel
{

enum class DebugDisplayCategory : uint32_t
{
    None = 1,
    Default = 2,
    Script = 4,
    Audio = 8,
    Camera = 16,
    Units = 32,
    Things = 64,
    Network = 128,
    Input = 256,
    MissingTextures = 512,
    TextSystem = 1024,
    AutoPlay = 2048,
};

constexpr uint32_t kDebugDisplayCategoryCount = 12;

// The name of one category value; "Unknown Category" for any value that is not one of the twelve.
const char* GetDebugDisplayCategoryName(uint32_t value);
// The category whose name equals the text exactly (case-sensitive); None for any other text.
DebugDisplayCategory ParseDebugDisplayCategory(std::string_view text);
// The current category: the value of the option DebugDisplay.
DebugDisplayCategory GetDebugDisplayCategory();
// The value of the category's enable option (EnableDebugDisplay<Name>): whether cycling stops at
// it. False for Network and for any value that is not one category.
bool IsDebugDisplayCategoryEnabled(uint32_t value);
// Moves the current category `steps` bits on (left for a positive count, right for a negative
// one, rotating through all 32 bits) until it reaches an enabled one; None is enabled first, so
// the search always ends. A current value that is not one category counts as None. Scrolls the
// overlay to its end and, with UseNewDebugDisplays, leaves the overlay's filter edit.
void CycleDebugDisplayCategory(int32_t steps);
// The cycling key actions: one step on or back, then the profile saved once a map has run.
void NextDebugDisplayCategory();
void PreviousDebugDisplayCategory();

}  // namespace vel
