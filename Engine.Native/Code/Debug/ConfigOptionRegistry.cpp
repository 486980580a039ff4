#include "Code/Debug/ConfigOptionRegistry.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Platform/Os/Memory.h"

#include <bit>
#include <cmath>
#include <type_traits>

namespace vel
{

char** ConfigOptions::sGraphicsAdapterNames = nullptr;
uint32_t ConfigOptions::sGraphicsAdapterNameCount = 0;

namespace
{
constexpr const char* kCleanUpFunction = "vel::ConfigOptions::CleanUp";

// The smallest difference still taken as a difference: eight times the smallest subnormal.
const float kFloatTinyDifference = std::bit_cast<float>(0x8u);

template <typename T>
T Register(const char* name, ConfigOptionVariable variable, uint32_t flags, Value defaultValue, float minimum,
           float maximum, T result)
{
    ConfigOption row;
    row.mFlags = flags;
    row.mVariable = variable;
    row.mDefault = std::move(defaultValue);
    row.mMin = minimum;
    row.mMax = maximum;
    // The first registration of a name wins; the name list records every call.
    ConfigOptions::sOptions.try_emplace(std::string(name), std::move(row));
    ConfigOptions::sOptionNames.push_back(name);
    return result;
}

void ReleaseText(std::string& text)
{
    std::string().swap(text);
}

// The default as a value of the variable's type.
template <typename T>
T DefaultAs(const Value& value);
template <>
bool DefaultAs<bool>(const Value& value)
{
    return value.ToBool();
}
template <>
int32_t DefaultAs<int32_t>(const Value& value)
{
    return value.ToInt32();
}
template <>
float DefaultAs<float>(const Value& value)
{
    return value.ToFloat();
}
template <>
std::string DefaultAs<std::string>(const Value& value)
{
    return value.ToString();
}
template <>
DebugDisplayCategory DefaultAs<DebugDisplayCategory>(const Value& value)
{
    return static_cast<DebugDisplayCategory>(value.ToInt32());
}

// A row whose default is not of its variable's type has no default the variable can take.
template <typename T>
bool HasDefaultOfItsType(const ConfigOption& option)
{
    return option.mDefault.GetType() == kConfigOptionTypeId<T>;
}
}  // namespace

bool ConfigOptions::RegisterBool(const char* name, bool* variable, uint32_t flags, bool defaultValue, float minimum,
                                 float maximum)
{
    return Register(name, variable, flags, Value(defaultValue), minimum, maximum, defaultValue);
}

int32_t ConfigOptions::RegisterInt32(const char* name, int32_t* variable, uint32_t flags, int32_t defaultValue,
                                     float minimum, float maximum)
{
    return Register(name, variable, flags, Value(defaultValue), minimum, maximum, defaultValue);
}

float ConfigOptions::RegisterFloat(const char* name, float* variable, uint32_t flags, float defaultValue,
                                   float minimum, float maximum)
{
    return Register(name, variable, flags, Value(defaultValue), minimum, maximum, defaultValue);
}

std::string ConfigOptions::RegisterString(const char* name, std::string* variable, uint32_t flags,
                                          std::string defaultValue, float minimum, float maximum)
{
    std::string result = defaultValue;
    return Register(name, variable, flags, Value(std::move(defaultValue)), minimum, maximum, std::move(result));
}

int32_t ConfigOptions::RegisterEnum32(const char* name, DebugDisplayCategory* variable, uint32_t flags,
                                      int32_t defaultValue, float minimum, float maximum)
{
    return Register(name, variable, flags, Value::MakeEnum32(defaultValue), minimum, maximum, defaultValue);
}

const ConfigOption* ConfigOptions::FindOption(std::string_view name)
{
    auto found = sOptions.find(std::string(name));
    return found == sOptions.end() ? nullptr : &found->second;
}

float ConfigOptions::GetMin(std::string_view name)
{
    if (const ConfigOption* option = FindOption(name))
        return option->mMin;
    VEL_ASSERT_FAIL_MSG("ConfigOption doesn't exist: %.*s", static_cast<int>(name.size()), name.data());
    return 0.0f;
}

float ConfigOptions::GetMax(std::string_view name)
{
    if (const ConfigOption* option = FindOption(name))
        return option->mMax;
    VEL_ASSERT_FAIL_MSG("ConfigOption doesn't exist: %.*s", static_cast<int>(name.size()), name.data());
    return 0.0f;
}

bool ConfigOptions::HasFlags(std::string_view name, uint32_t mask)
{
    const ConfigOption* option = FindOption(name);
    return option != nullptr && (option->mFlags & mask) == mask;
}

void ConfigOptions::RestoreDefaultByName(std::string_view name)
{
    if (const ConfigOption* option = FindOption(name))
        RestoreDefault(*option);
}

std::vector<std::string> ConfigOptions::GetNamesWithFlags(uint32_t mask)
{
    std::vector<std::string> names;
    for (const char* name : sOptionNames)
    {
        const ConfigOption* option = FindOption(name);
        if (option != nullptr && (option->mFlags & mask) == mask)
            names.emplace_back(name);
    }
    return names;
}

void ConfigOptions::RestoreDefault(const ConfigOption& option)
{
    VisitOption(option, [&option](auto& variable) {
        using Type = std::remove_reference_t<decltype(variable)>;
        if (HasDefaultOfItsType<Type>(option))
            variable = DefaultAs<Type>(option.mDefault);
        else
            VEL_ASSERT_FAIL_MSG("ConfigOptions::RestoreDefault unhandled type: %s",
                                GetTypeIdName(option.mDefault.GetType()));
    });
}

bool ConfigOptions::FloatsNearlyEqual(float a, float b, float epsilon)
{
    const float difference = std::fabs(a - b);
    if (difference <= kFloatTinyDifference)
        return true;
    return difference <= std::fmax(std::fabs(a), std::fabs(b)) * epsilon;
}

bool ConfigOptions::IsDefaultValue(const ConfigOption& option)
{
    return VisitOption(option, [&option](const auto& variable) {
        using Type = std::remove_cvref_t<decltype(variable)>;
        if (!HasDefaultOfItsType<Type>(option))
        {
            VEL_ASSERT_FAIL_MSG("ConfigOptions::IsDefaultValue unhandled type: %s",
                                GetTypeIdName(option.mDefault.GetType()));
            return false;
        }
        if constexpr (std::is_same_v<Type, float>)
            return FloatsNearlyEqual(variable, DefaultAs<float>(option.mDefault), 0.0001f);
        else
            return variable == DefaultAs<Type>(option.mDefault);
    });
}

void ConfigOptions::CleanUp()
{
    OptionMap().swap(sOptions);

    for (std::string* text :
         {&DebugLog, &DevSavePathStr, &AutoDownloadSavePathStr, &AutoPlaySaveQueueFolderStr, &ExclusiveInteractGroup,
          &DefaultProfileName, &EditorDrawGridBeforeGroup, &TerrainFxGroup, &FullscreenEffectGroup, &MissingCue,
          &LoadSaveScreenSortType, &LoadMapScreenSortType, &LastManualLoadName, &LoadMapScreenFilter,
          &LoadSaveScreenFilter, &DebugKeyScreenFilter, &ScriptDebugFilter, &ScriptThreadsDebugFilter,
          &ThingDebugFilter, &UnitDebugFilter, &DebugSortGroupName, &DirectLoad, &DirectLoadSave, &OldestAllowedSave,
          &LastUpdateDate, &NextUpdateDate, &UpdateWarningDate, &SaveCollectionFolder, &Language, &UserName,
          &TelemetryServer, &SteamAccessToken, &BasecampProject, &DefaultTodoList, &DefaultAssignee, &MachineName})
        ReleaseText(*text);

    sCommandLineOptions.Clear();
    std::vector<const char*>().swap(sCommandLineArguments);
    ForgetCommandLineChanges();
    ForgetPlayerChoices();

    for (std::string* text : {&UserName, &DevSavePathStr, &DevSavePath, &AutoDownloadSavePathStr,
                              &AutoDownloadSavePath, &AutoPlaySaveQueueFolderStr})
        ReleaseText(*text);

    if (sGraphicsAdapterNames != nullptr)
    {
        for (uint32_t i = 0; i < sGraphicsAdapterNameCount; ++i)
            TaggedFree(sGraphicsAdapterNames[i], __FILE__, __LINE__, kCleanUpFunction);
        TaggedFree(sGraphicsAdapterNames, __FILE__, __LINE__, kCleanUpFunction);
        sGraphicsAdapterNames = nullptr;
        sGraphicsAdapterNameCount = 0;
    }
}

}  // namespace vel
