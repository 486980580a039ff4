#pragma once
// The configuration options as plain global variables, `ConfigOptions::Name`, which engine code
// reads and writes directly (one memory load, no lookup). Every option is also a row of the
// registry (ConfigOptionRegistry.h), reached there by name for settings files, the command line,
// settings screens and scripts, and is found by exact name through ConfigOptionLookup.h.
//
// Each variable holds its default from static initialisation of the definitions on; another
// unit's static initialiser that runs earlier sees it zero (or an unconstructed string: do not
// read options from static initialisers). No variable is locked: whoever writes an option from
// another thread keeps the others from touching it meanwhile.
#include "Code/Debug/DebugDisplayCategory.h"

#include <cstdint>
#include <string>

#define VEL_CONFIG_OPTION_TYPE_Bool bool
#define VEL_CONFIG_OPTION_TYPE_Int32 int32_t
#define VEL_CONFIG_OPTION_TYPE_Float float
#define VEL_CONFIG_OPTION_TYPE_String std::string
#define VEL_CONFIG_OPTION_TYPE_Enum32 ::vel::DebugDisplayCategory

namespace vel
{

// The texts that the String options ControlsStyle and GraphicsQualityPreset take; the first entry
// of each is the option's default.
inline constexpr const char* kControlsStyleNames[] = {
    "ControlsStyle_Auto", "ControlsStyle_KeyboardMouse", "ControlsStyle_TypeA", "ControlsStyle_TypeB",
    "ControlsStyle_TypeC",
};
inline constexpr const char* kGraphicsQualityPresetNames[] = {
    "GraphicsQualityPreset_Low",
    "GraphicsQualityPreset_Medium",
    "GraphicsQualityPreset_High",
};

namespace ConfigOptions
{
#define VEL_CONFIG_OPTION(type, name, flags, defaultValue, minimum, maximum) \
    extern VEL_CONFIG_OPTION_TYPE_##type name;
#include "Code/Debug/ConfigOptionTable.inl"
#undef VEL_CONFIG_OPTION
}  // namespace ConfigOptions

}  // namespace vel
