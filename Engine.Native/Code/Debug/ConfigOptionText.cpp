#include "Code/Debug/ConfigOptionText.h"

#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugToolsUsed.h"
#include "Code/Helpers/NumberText.h"

#include <cstring>

namespace vel
{
namespace
{
// The category bits a settings text names: 0 to 11 are the categories, 12 writes as
// "Unknown Category"; higher bits are never written.
constexpr uint32_t kWrittenCategoryBits = 13;
constexpr int32_t kLargestCategoryText = 8192;

int32_t ReadInt32(const void* variable)
{
    int32_t value;
    std::memcpy(&value, variable, sizeof(value));
    return value;
}

void WriteInt32(void* variable, int32_t value)
{
    std::memcpy(variable, &value, sizeof(value));
}

std::string CategoriesToString(uint32_t value)
{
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

int32_t CategoriesFromString(std::string_view text)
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
    return result >= 1 && result <= kLargestCategoryText ? result : 1;
}
}  // namespace

std::string ConfigOptions::ToString(const ConfigOption& option)
{
    const void* variable = option.mVariable;
    switch (option.mDefault.GetType())
    {
    case TypeId::Bool:
        return *static_cast<const bool*>(variable) ? "true" : "false";
    case TypeId::Int32:
        return NumberText::FormatInt32(*static_cast<const int32_t*>(variable));
    case TypeId::Float:
        return NumberText::FormatFixed6(*static_cast<const float*>(variable));
    case TypeId::String:
        return "\"" + *static_cast<const std::string*>(variable) + "\"";
    case TypeId::Enum32:
        return CategoriesToString(static_cast<uint32_t>(ReadInt32(variable)));
    default:
        return std::string();
    }
}

void ConfigOptions::FromString(const ConfigOption& option, const std::string& text)
{
    void* variable = option.mVariable;
    switch (option.mDefault.GetType())
    {
    case TypeId::Bool:
        if (text == "true")
            *static_cast<bool*>(variable) = true;
        else if (text == "false")
            *static_cast<bool*>(variable) = false;
        break;
    case TypeId::Int32:
        *static_cast<int32_t*>(variable) = NumberText::ParseInt32(text.c_str());
        break;
    case TypeId::Float:
        *static_cast<float*>(variable) = NumberText::ParseFloat(text.c_str());
        break;
    case TypeId::String:
        *static_cast<std::string*>(variable) = text;
        break;
    case TypeId::Enum32:
        WriteInt32(variable, CategoriesFromString(text));
        break;
    default:
        break;
    }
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
        if (option.mDefault.GetType() == TypeId::String)
            values.emplace_back(name, *static_cast<const std::string*>(option.mVariable));
        else
            values.emplace_back(name, ToString(option));
    }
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
