#include "Code/Debug/DebugDisplayCategory.h"

#include "Code/Debug/ConfigOptions.h"

namespace vel
{
namespace
{
constexpr const char* kCategoryNames[kDebugDisplayCategoryCount] = {
    "None",  "Default", "Script",          "Audio",      "Camera",  "Units",
    "Things", "Network", "Input", "MissingTextures", "TextSystem", "AutoPlay",
};
}  // namespace

const char* GetDebugDisplayCategoryName(uint32_t value)
{
    for (uint32_t bit = 0; bit < kDebugDisplayCategoryCount; ++bit)
    {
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
    return DebugDisplayCategory::None;
}

DebugDisplayCategory GetDebugDisplayCategory()
{
    return ConfigOptions::DebugDisplay;
}

}  // namespace vel
