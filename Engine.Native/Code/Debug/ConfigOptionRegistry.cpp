#include "Code/Debug/ConfigOptionRegistry.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Platform/Os/Memory.h"

#include <bit>
#include <cmath>
#include <cstring>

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
T Register(const char* name, void* variable, uint32_t flags, Value defaultValue, float minimum, float maximum,
           T result)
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

int32_t ReadEnum32(const void* variable)
{
    int32_t value;
    std::memcpy(&value, variable, sizeof(value));
    return value;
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

int32_t ConfigOptions::RegisterEnum32(const char* name, void* variable, uint32_t flags, int32_t defaultValue,
                                      float minimum, float maximum)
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
    const Value& value = option.mDefault;
    switch (value.GetType())
    {
    case TypeId::Bool:
        *static_cast<bool*>(option.mVariable) = value.ToBool();
        break;
    case TypeId::Int32:
        *static_cast<int32_t*>(option.mVariable) = value.ToInt32();
        break;
    case TypeId::Float:
        *static_cast<float*>(option.mVariable) = value.ToFloat();
        break;
    case TypeId::String:
        *static_cast<std::string*>(option.mVariable) = value.ToString();
        break;
    case TypeId::Enum32:
    {
        const int32_t number = value.ToInt32();
        std::memcpy(option.mVariable, &number, sizeof(number));
        break;
    }
    default:
        VEL_ASSERT_FAIL_MSG("ConfigOptions::RestoreDefault unhandled type: %s", GetTypeIdName(value.GetType()));
        break;
    }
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
    const Value& value = option.mDefault;
    switch (value.GetType())
    {
    case TypeId::Bool:
        return *static_cast<const bool*>(option.mVariable) == value.ToBool();
    case TypeId::Int32:
        return *static_cast<const int32_t*>(option.mVariable) == value.ToInt32();
    case TypeId::Enum32:
        return ReadEnum32(option.mVariable) == value.ToInt32();
    case TypeId::Float:
        return FloatsNearlyEqual(*static_cast<const float*>(option.mVariable), value.ToFloat(), 0.0001f);
    case TypeId::String:
        return *static_cast<const std::string*>(option.mVariable) == value.ToString();
    default:
        VEL_ASSERT_FAIL_MSG("ConfigOptions::IsDefaultValue unhandled type: %s", GetTypeIdName(value.GetType()));
        return false;
    }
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
