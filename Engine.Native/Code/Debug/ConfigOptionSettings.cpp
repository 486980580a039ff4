#include "Code/Debug/ConfigOptionSettings.h"

#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/DebugToolsUsed.h"
#include "Code/Helpers/NumberText.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "ThirdParty/ConfigData.h"

#include <type_traits>

namespace vel
{
namespace
{
constexpr size_t kReservedTextBytes = 1024;
constexpr const char* kLinePrefix = "  ";
constexpr const char* kLineSeparator = " = ";
constexpr const char* kTripleQuote = "\"\"\"";
constexpr const char* kMaskedText = "***";
// The key under which a candidate value text is read back.
constexpr const char* kProbeKey = "v";

bool HasAny(uint32_t flags, uint32_t mask)
{
    return (flags & mask) != 0;
}

bool BelongsTo(ConfigOptions::SettingsFile file, uint32_t flags)
{
    if (HasAny(flags, kConfigOptionSecret))
        return false;
    switch (file)
    {
    case ConfigOptions::SettingsFile::Profile:
        return HasAny(flags, kConfigOptionProfile) &&
               !HasAny(flags, kConfigOptionNeverSaved | kConfigOptionNotInSettingsFiles);
    case ConfigOptions::SettingsFile::Global:
        return HasAny(flags, kConfigOptionGlobal) &&
               !HasAny(flags, kConfigOptionNeverSaved | kConfigOptionProfile | kConfigOptionNotInSettingsFiles);
    case ConfigOptions::SettingsFile::Debug:
        return !HasAny(flags, kConfigOptionNeverSaved | kConfigOptionProfile | kConfigOptionGlobal);
    }
    return false;
}

// Every pair of backslashes becomes one, scanning from the left and going on after each pair.
void HalveBackslashPairs(std::string& text)
{
    size_t out = 0;
    for (size_t in = 0; in < text.size(); ++in, ++out)
    {
        text[out] = text[in];
        if (text[in] == '\\' && in + 1 < text.size() && text[in + 1] == '\\')
            ++in;
    }
    text.resize(out);
}

std::string DoubleBackslashes(const std::string& value)
{
    std::string text;
    text.reserve(value.size() + 2);
    for (char c : value)
    {
        text += c;
        if (c == '\\')
            text += '\\';
    }
    return text;
}

// True when `candidate`, as the value of an entry of a settings text, reads back as `value`.
bool ReadsBackAs(const std::string& candidate, const std::string& value)
{
    const std::string text = std::string("{\n") + kLinePrefix + kProbeKey + kLineSeparator + candidate + "\n}\n";
    ConfigData* tree = ConfigData::Create(VBF_realloc, nullptr, 0, 0);
    if (tree == nullptr)
        return false;
    bool same = false;
    if (JsonParse(text.c_str(), &tree, ConfigOptions::kSettingsParserSettings) == nullptr)
    {
        const int32_t location = ConfigData::ObjectLookup(tree, ConfigData::Root(tree), kProbeKey);
        if (ConfigData::Type(tree, location) == ConfigDataType::String)
        {
            std::string read = ConfigData::ToString(tree, location);
            HalveBackslashPairs(read);
            same = read == value;
        }
    }
    ConfigData::Free(tree);
    return same;
}

// The settings text of a String value: quoted with its backslashes doubled, between triple quotes
// when it holds a double quote. False when neither form reads back unchanged (a NUL, or quotes and
// spacing that triple quotes cannot carry).
bool QuoteSettingsString(const std::string& value, std::string& text)
{
    if (value.find('\0') != std::string::npos)
        return false;
    const std::string escaped = DoubleBackslashes(value);
    const std::string candidate = value.find('"') == std::string::npos ? "\"" + escaped + "\""
                                                                        : kTripleQuote + escaped + kTripleQuote;
    if (!ReadsBackAs(candidate, value))
        return false;
    text = candidate;
    return true;
}

bool ValueText(const std::string& name, const ConfigOption& option, std::string& text)
{
    return VisitOption(option, [&](const auto& value) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::string>)
        {
            if (QuoteSettingsString(value, text))
                return true;
            VEL_LOG(kLogWarning, "ConfigOption %s is not saved: a settings file cannot hold its text unchanged",
                    name.c_str());
            return false;
        }
        else
        {
            text = ConfigOptions::ToString(option);
            return true;
        }
    });
}

void ReadEntry(const char* name, const ConfigOption& option, const VBF_ReadContext& context, int32_t location)
{
    VisitOption(option, ConfigOptionVisitor{
                            [&](bool& value) {
                                VBF_Deserialize(context, location, value);
                                VEL_LOG(kLogInfo, "ConfigOption: %s = %s", name, value ? "true" : "false");
                            },
                            [&](int32_t& value) {
                                VBF_Deserialize(context, location, value);
                                VEL_LOG(kLogInfo, "ConfigOption: %s = %d", name, value);
                            },
                            [&](float& value) {
                                VBF_Deserialize(context, location, value);
                                VEL_LOG(kLogInfo, "ConfigOption: %s = %s", name,
                                        NumberText::FormatFixed6(value).c_str());
                            },
                            [&](std::string& value) {
                                VBF_Deserialize(context, location, value);
                                const bool secret = HasAny(option.mFlags, kConfigOptionSecret);
                                VEL_LOG(kLogInfo, "ConfigOption: %s = %s", name, secret ? kMaskedText : value.c_str());
                                HalveBackslashPairs(value);
                            },
                            [&](DebugDisplayCategory&) {
                                std::string text;
                                VBF_Deserialize(context, location, text);
                                ConfigOptions::FromString(option, text);
                            },
                        });
}
}  // namespace

std::string ConfigOptions::BuildSettingsText(SettingsFile file)
{
    std::string text;
    text.reserve(kReservedTextBytes);
    text += "{\n";
    std::string value;
    for (const auto& [name, option] : sOptions)
    {
        if (!BelongsTo(file, option.mFlags))
            continue;
        // An option that holds a value the command line gave it is written as it would be without.
        ConfigOptionValue without;
        ConfigOption detached;
        const ConfigOption* written = &option;
        if (FindValueWithoutCommandLine(name, option, without))
        {
            detached = DetachedOption(option, without);
            written = &detached;
        }
        if (IsDefaultValue(*written) || !ValueText(name, *written, value))
            continue;
        text += kLinePrefix;
        text += name;
        text += kLineSeparator;
        text += value;
        text += '\n';
    }
    text += "}\n";
    return text;
}

bool ConfigOptions::HoldsOption(SettingsFile file, std::string_view name)
{
    const ConfigOption* option = FindOption(name);
    return option != nullptr && BelongsTo(file, option->mFlags);
}

bool ConfigOptions::WriteSettingsText(FileStream& stream, const std::string& text)
{
    return stream.Write(text.data(), text.size()) == text.size();
}

bool ConfigOptions::WriteProfileSettings(FileStream& stream)
{
    return WriteSettingsText(stream, BuildSettingsText(SettingsFile::Profile));
}

bool ConfigOptions::WriteGlobalSettings(FileStream& stream)
{
    return WriteSettingsText(stream, BuildSettingsText(SettingsFile::Global));
}

bool ConfigOptions::WriteDebugSettings(FileStream& stream)
{
    return WriteSettingsText(stream, BuildSettingsText(SettingsFile::Debug));
}

bool ConfigOptions::ReadSettings(ConfigData* tree, int32_t root)
{
    if (ConfigData::Type(tree, root) != ConfigDataType::Object)
        return false;
    VBF_ReadContext context;
    context.pData = tree;
    const int count = ConfigData::ObjectSize(tree, root);
    for (int i = 0; i < count; ++i)
    {
        const char* key = ConfigData::ObjectKey(tree, root, i);
        const ConfigOption* option = key != nullptr ? FindOption(key) : nullptr;
        if (option == nullptr || HasAny(option->mFlags, kConfigOptionNotInSettingsFiles))
            continue;
        ReadEntry(key, *option, context, ConfigData::ObjectValue(tree, root, i));
        if (HasAny(option->mFlags, kConfigOptionMarksDebugToolsUsed) && !IsDefaultValue(*option))
            MarkDebugToolsUsed();
    }
    return true;
}

}  // namespace vel
