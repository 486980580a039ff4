#include "Code/Debug/ConfigOptionText.h"

#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugToolsUsed.h"
#include "Code/Helpers/NumberText.h"

#include <type_traits>


namespace vel
{
namespace
{
// The category bits a settings text names: 0 to 11 are the categories, 12 writes as
// "Unknown Category"; higher bits are never written.
constexpr uint32_t kWrittenCategoryBits = 13;
constexpr int32_t kLargestCategoryText = 8192;

std::string CategoriesToString(DebugDisplayCategory category)
{
    const uint32_t value = static_cast<uint32_t>(category);
    std::string text = "\"";
    bool first = true;
    for (uint32_t bit = 0; bit < kWrittenCategoryBits; ++bit)
    {
        if ((value & (1u << bit)) == 0)
            continue;
        if (!first)
            text += ", ";
        text += GetDebugDisplayCategoryName(1u << bit);
        first = false;
    }
    text += '"';
    return text;
}

std::string_view TrimSpacesAndTabs(std::string_view text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    const size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

DebugDisplayCategory CategoriesFromString(std::string_view text)
{
    uint32_t value = 0;
    size_t start = 0;
    while (true)
    {
        const size_t comma = text.find(',', start);
        const std::string_view piece = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        value |= static_cast<uint32_t>(ParseDebugDisplayCategory(TrimSpacesAndTabs(piece)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    const int32_t result = static_cast<int32_t>(value);
    return static_cast<DebugDisplayCategory>(result >= 1 && result <= kLargestCategoryText ? result : 1);
}
}  // namespace

std::string ConfigOptions::PlainText(const ConfigOption& option)
{
    return VisitOption(option, [&option](const auto& value) -> std::string {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::string>)
            return value;
        else
            return ToString(option);
    });
}

std::string ConfigOptions::ToString(const ConfigOption& option)
{
    return VisitOption(option, ConfigOptionVisitor{
                                   [](bool value) -> std::string { return value ? "true" : "false"; },
                                   [](int32_t value) { return NumberText::FormatInt32(value); },
                                   [](float value) { return NumberText::FormatFixed6(value); },
                                   [](const std::string& value) { return "\"" + value + "\""; },
                                   [](DebugDisplayCategory value) { return CategoriesToString(value); },
                               });
}

void ConfigOptions::FromString(const ConfigOption& option, const std::string& text)
{
    VisitOption(option, ConfigOptionVisitor{
                            [&text](bool& variable) {
                                if (text == "true")
                                    variable = true;
                                else if (text == "false")
                                    variable = false;
                            },
                            [&text](int32_t& variable) { variable = NumberText::ParseInt32(text.c_str()); },
                            [&text](float& variable) { variable = NumberText::ParseFloat(text.c_str()); },
                            [&text](std::string& variable) { variable = text; },
                            [&text](DebugDisplayCategory& variable) { variable = CategoriesFromString(text); },
                        });
}

bool ConfigOptions::SetFromString(std::string_view name, const std::string& value)
{
    const ConfigOption* option = FindOption(name);
    if (option == nullptr)
        return false;
    FromString(*option, value);
    if ((option->mFlags & kConfigOptionMarksDebugToolsUsed) != 0 && !IsDefaultValue(*option))
        MarkDebugToolsUsed();
    return true;
}

ConfigOptions::NameValueList ConfigOptions::CollectValues(uint32_t mask)
{
    NameValueList values;
    for (const auto& [name, option] : sOptions)
    {
        if ((option.mFlags & mask) != mask)
            continue;
        values.emplace_back(name, PlainText(option));
    }
    return values;
}

ConfigOptions::NameValueList ConfigOptions::CollectValues(const std::vector<std::string>& names)
{
    NameValueList values;
    for (const std::string& name : names)
        if (const ConfigOption* option = FindOption(name))
            values.emplace_back(name, PlainText(*option));
    return values;
}

void ConfigOptions::SetValues(const NameValueList& values)
{
    for (const auto& [name, value] : values)
    {
        if (const ConfigOption* option = FindOption(name))
            FromString(*option, value);
    }
}

std::string ConfigOptions::ToDisplayString(const ConfigOption& option)
{
    if ((option.mFlags & kConfigOptionSecret) != 0 && !IsDefaultValue(option))
        return "\"***\"";
    return ToString(option);
}

}  // namespace vel
