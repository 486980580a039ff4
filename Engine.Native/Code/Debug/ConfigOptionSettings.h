#pragma once
// The settings files: which options each of the three files holds and the exact text of a file.
//   profile file  "<profile>.sjson": options flagged 0x2, not 0x1 or 0x400000
//   global file   "GlobalSettingsWin.sjson": flagged 0x8, not 0x1, 0x2 or 0x400000
//   debug file    "DebugSettingsWin.sjson": flagged none of 0x1, 0x2 and 0x8
// Only options away from their defaults are written, one line "  Name = value" each between a
// line "{" and a line "}" (line feeds only, no byte-order mark); a file with nothing to write is
// the four bytes "{\n}\n". Values are written as ConfigOptions::ToString gives them, except that
// a String value doubles its backslashes (the reader halves every pair again) and, when it holds a
// double quote, is written between triple quotes; a text no form can carry unchanged is left out
// with a warning. Secret options are never written. An option that holds a value the command line
// gave it is written with the value it would hold without it (ConfigOptionsCommandLine.h): the
// file keeps what it held, or what the player changed it to.
//
// The reader applies an object's "name = value" entries to the options, names found without
// regard to case, through the data field readers (whose type errors it reports); unknown names and
// options flagged 0x400000 are skipped.
//
// The writers only read options and the reader writes them, without a lock: whoever runs them off
// the main thread keeps other threads from changing options meanwhile. (The writers drop the
// command-line record of an option the player changed, under that record's own lock.)
#include "ThirdParty/JsonParser.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vel
{

class FileStream;
struct ConfigData;

namespace ConfigOptions
{
// How settings texts are parsed: one object in braces with bare keys, "=" for ":", optional
// commas, comments, triple-quoted strings, backslashes kept as they are, control characters in
// strings, and a repeated key keeping its last value.
constexpr JsonParserSettings kSettingsParserSettings = {
    .allow_bare_keys = 1,
    .allow_comments = 1,
    .allow_braceless_root = 0,
    .allow_missing_commas = 1,
    .allow_equals = 1,
    .allow_triple_quotes = 1,
    .keep_backslashes = 1,
    .allow_control_chars = 1,
    .allow_duplicate_keys = 1,
};

enum class SettingsFile : uint8_t
{
    Profile,
    Global,
    Debug,
};

// The file's text from the options' current values.
std::string BuildSettingsText(SettingsFile file);
// Whether the file holds the option named `name`; false for a name no option has.
bool HoldsOption(SettingsFile file, std::string_view name);
// Write the file's text in one write; false when the stream took fewer bytes.
bool WriteProfileSettings(FileStream& stream);
bool WriteGlobalSettings(FileStream& stream);
bool WriteDebugSettings(FileStream& stream);
// Writes `text` in one write; false when the stream took fewer bytes.
bool WriteSettingsText(FileStream& stream, const std::string& text);

// Applies the entries of the object at `root`; false, applying nothing, when `root` is not an
// object.
bool ReadSettings(ConfigData* tree, int32_t root);
}  // namespace ConfigOptions

}  // namespace vel
