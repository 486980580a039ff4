// The configuration options' variables and their registration. The registry and the name list are
// defined first, so that within this unit they are constructed before the first registration and
// destroyed after the last String variable; the variables then register in table order.
#include "Code/CodeVersion.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptions.h"

namespace vel
{

ConfigOptions::OptionMap ConfigOptions::sOptions;
std::vector<const char*> ConfigOptions::sOptionNames;

namespace
{
// Where the auto-play bot's queue of saves to load lives: a folder on the studio's file share.
constexpr const char* kAutoPlaySaveQueueShare = "\\\\orvane-share\\AutoPlay\\LatestSaves";
// The crash report taken as already sent when none has been: a report name with a placeholder
// machine name.
constexpr const char* kDefaultLastSentCrashReport = "Calyx_2022-02-01-010101_Unknown_Host_Name.crash";

DebugDisplayCategory RegisterCategory(const char* name, DebugDisplayCategory* variable, uint32_t flags,
                                      DebugDisplayCategory defaultValue, float minimum, float maximum)
{
    return static_cast<DebugDisplayCategory>(
        ConfigOptions::RegisterEnum32(name, variable, flags, static_cast<int32_t>(defaultValue), minimum, maximum));
}
}  // namespace

namespace ConfigOptions
{
#define VEL_CONFIG_OPTION_REGISTER_Bool RegisterBool
#define VEL_CONFIG_OPTION_REGISTER_Int32 RegisterInt32
#define VEL_CONFIG_OPTION_REGISTER_Float RegisterFloat
#define VEL_CONFIG_OPTION_REGISTER_String RegisterString
#define VEL_CONFIG_OPTION_REGISTER_Enum32 RegisterCategory
#define VEL_CONFIG_OPTION(type, name, flags, defaultValue, minimum, maximum)                     \
    VEL_CONFIG_OPTION_TYPE_##type name =                                                        \
        VEL_CONFIG_OPTION_REGISTER_##type(#name, &name, flags, defaultValue, minimum, maximum);
#include "Code/Debug/ConfigOptionTable.inl"
#undef VEL_CONFIG_OPTION

void RegisterAll()
{
    sOptions.clear();
    sOptionNames.clear();
#define VEL_CONFIG_OPTION(type, name, flags, defaultValue, minimum, maximum) \
    name = VEL_CONFIG_OPTION_REGISTER_##type(#name, &name, flags, defaultValue, minimum, maximum);
#include "Code/Debug/ConfigOptionTable.inl"
#undef VEL_CONFIG_OPTION
}
}  // namespace ConfigOptions

}  // namespace vel
