#pragma once
// Option values as text: the one text form of each value type, used by the settings files, the
// command line, the values kept across a game reset and scripts that set options by name.
//   Bool    "true" / "false" (exactly; other texts leave the variable unchanged)
//   Int32   "%d"; reading accepts what atoi accepts and clamps past the 32-bit range
//   Float   "%f" (six decimals); reading accepts what atof accepts
//   String  the text between double quotes, nothing escaped; reading takes the text unchanged
//   Enum32  the debug-display category names of the set bits 0 to 12, joined by ", " and quoted;
//           reading ORs the named categories, 1 when the result is not within 1 to 8192
// Numbers always use a decimal point: the conversions never consult the process locale, so they
// are correct on any thread whatever locale another thread has set.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vel
{

struct ConfigOption;

namespace ConfigOptions
{
using NameValueList = std::vector<std::pair<std::string, std::string>>;

std::string ToString(const ConfigOption& option);
// ToString, except that a String value is its text without quotes.
std::string PlainText(const ConfigOption& option);
void FromString(const ConfigOption& option, const std::string& text);
// FromString on the named option (found without regard to case); false when there is none. An
// option flagged kConfigOptionMarksDebugToolsUsed that ends up away from its default marks the run.
bool SetFromString(std::string_view name, const std::string& value);
// (name, value text) of every option whose flags hold every bit of `mask`, in the registry's
// iteration order; a String option gives its text without quotes.
NameValueList CollectValues(uint32_t mask);
// The (name, value text) of each option named in `names`; a name of no option is left out.
NameValueList CollectValues(const std::vector<std::string>& names);
// FromString for each pair whose name is registered, in the list's order.
void SetValues(const NameValueList& values);

// The value as a log line or dump may show it: ToString, or a fixed mask for a secret option.
std::string ToDisplayString(const ConfigOption& option);
}  // namespace ConfigOptions

}  // namespace vel
