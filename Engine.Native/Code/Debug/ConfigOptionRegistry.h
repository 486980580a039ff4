#pragma once
// The option registry: the second view of the configuration options, mapping each option's name
// (without regard to case: "audiologging" finds AudioLogging) to its ConfigOption row. Everything
// that reaches options by name goes through it; engine code reads the variables directly.
//
// The definitions fill it during static initialisation, one registration per option in table
// order; afterwards its rows are only read until CleanUp empties it at shut-down. Like the option
// variables, it is not for other units' static initialisers (it may not be built yet); the exact
// lookup of ConfigOptionLookup.h has no state and works at any time. It takes no
// lock: name-based calls run on the main thread, or on a loading worker while the main thread
// leaves options alone.
#include "Code/Debug/ConfigOption.h"
#include "Code/Helpers/StringHash.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vel
{

namespace ConfigOptions
{
using OptionMap = std::unordered_map<std::string, ConfigOption, CaseInsensitiveStringHash, CaseInsensitiveStringEqual>;

// The rows by name; the map owns copies of the names.
extern OptionMap sOptions;
// One entry per registration, in registration order: the definitions' own name literals. The
// only ordered view of the options (settings-screen categories follow it).
extern std::vector<const char*> sOptionNames;
// Built by the settings screen the first time it shows the adapter option: 128-byte zero-filled
// text buffers from the tagged aligned allocator. CleanUp frees them.
extern char** sGraphicsAdapterNames;
extern uint32_t sGraphicsAdapterNameCount;

// Registration, only from the definitions. The row of a name that is already registered (without
// regard to case) stays; the name list grows either way. Each returns the default (a copy for
// String), which the definition assigns to its variable.
bool RegisterBool(const char* name, bool* variable, uint32_t flags, bool defaultValue, float minimum, float maximum);
int32_t RegisterInt32(const char* name, int32_t* variable, uint32_t flags, int32_t defaultValue, float minimum,
                      float maximum);
float RegisterFloat(const char* name, float* variable, uint32_t flags, float defaultValue, float minimum,
                    float maximum);
std::string RegisterString(const char* name, std::string* variable, uint32_t flags, std::string defaultValue,
                           float minimum, float maximum);
// The one Enum32 option is the debug display category.
int32_t RegisterEnum32(const char* name, DebugDisplayCategory* variable, uint32_t flags, int32_t defaultValue,
                       float minimum, float maximum);

// The row of `name`, found without regard to case; null when there is none.
const ConfigOption* FindOption(std::string_view name);

// An unknown name asserts "ConfigOption doesn't exist: %s" and gives 0.
float GetMin(std::string_view name);
float GetMax(std::string_view name);
// The option exists and its flags hold every bit of `mask`.
bool HasFlags(std::string_view name, uint32_t mask);
void RestoreDefaultByName(std::string_view name);
// The names, in registration order, of the options whose flags hold every bit of `mask`.
std::vector<std::string> GetNamesWithFlags(uint32_t mask);

void RestoreDefault(const ConfigOption& option);
bool IsDefaultValue(const ConfigOption& option);
// Float equality with relative tolerance `epsilon`: |a - b| within a few subnormals, or within
// epsilon times the larger magnitude.
bool FloatsNearlyEqual(float a, float b, float epsilon);

// Shut-down: empties the registry, releases the text of the String options, the stored command
// line and the adapter names. Name-based calls find nothing afterwards.
void CleanUp();
// Registers every option again after CleanUp, in table order, each variable back at its default:
// the registry as the process started, for an App made again in the same process.
void RegisterAll();
}  // namespace ConfigOptions

}  // namespace vel
