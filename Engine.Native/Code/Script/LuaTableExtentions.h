#pragma once
// LuaTableExtentions: the lenient reads of script table fields that script authors expect, on top
// of LuaTable's strict ones: numbers written as text, booleans written as "true" or "false",
// colours as float or byte tables, lists as one value or a Lua list, enumerations by name.
//
// An empty table reference or an absent field gives the default without a report, and so does a
// field of a kind a read does not take. A field of the right kind that cannot be converted is
// reported (an assertion) and the read goes on with the fallback it names. Number texts are read
// in the "C" form whatever the game's language, without touching the process locale.
//
// Returned `const char*` follow LuaTable's lifetime rule: a string field's text lives while the
// table holds it, a number's text only until the state next runs.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vel
{

struct Vector3;
enum class Justification : uint8_t;
enum class VerticalJustification : uint8_t;

// How a speech line joins its speaker's queue ("Queue" of the speech actions).
enum class SpeechQueueMode : uint8_t
{
    True = 0,
    False = 1,
    Always = 2,
    NeverQueue = 3,
    Interrupt = 4,
};

// The buffer LuaKeyToString writes an integer key into: room for any 32-bit key, so no two keys
// share a text.
constexpr size_t kMaxLuaIntKeyDigits = 12;

// Property name to value text. Keys and values are copies: a number value's text is a Lua string
// that nothing holds, which the next step of the collector may free.
using PropertyMap = std::unordered_map<std::string, std::string>;

// The key's own string, its integer written into `buffer` (kMaxLuaIntKeyDigits bytes), or
// "UNKNOWN" for LuaKeyNone.
const char* LuaKeyToString(const LuaKey& key, char* buffer);
// table[key] into `out` when that field is a table: an integer key reads the integer field, a
// string key the named one. Any other key, or a field of another kind, answers false and leaves
// `out` as it was.
bool LuaTableGetTable(const LuaTable& table, const LuaKey& key, LuaTable& out);

namespace LuaTableExtentions
{
// A number (narrowed), or a text read as a float: a text that does not read to its end reports
// "String "%s" Cannot Get Converted to Float" and gives its numeric prefix (0 without one).
float GetFloat(const LuaTable& table, const char* name, float defaultValue);
// As GetFloat, truncated toward zero (texts read as 32-bit floats first).
int32_t GetInt(const LuaTable& table, const char* name, int32_t defaultValue);
// GetInt's value cut to its low 8 bits (300 gives 44, -1 gives 255).
uint8_t GetUInt8(const LuaTable& table, const char* name, uint8_t defaultValue);
// A boolean, or the text "true" or "false" (case-sensitive); another text reports and gives the
// default. Numbers give the default.
bool GetBool(const LuaTable& table, const char* name, bool defaultValue);
// A string, or a number's text; the default (which may be null) otherwise.
const char* GetString(const LuaTable& table, const char* name, const char* defaultValue);
// The field as a new reference, or a copy of the default.
LuaTable GetTable(const LuaTable& table, const char* name, const LuaTable& defaultValue);
// A table whose elements 1 and 2 are numbers; the whole default otherwise.
Vector2 GetVector2(const LuaTable& table, const char* name, Vector2 defaultValue);
// {r, g, b[, a]} as fractions when r, g and b all lie in [0, 1], else as bytes (alpha default 1);
// opaque white when absent. A missing element reports "Cannot get Index %d Color" and reads 0; a
// field that is no table reports "Unknown color format: %d" and gives white.
Color GetColor(const LuaTable& table, const char* name);
// Enumerations by name, ignoring ASCII case; a text that names none gives the default.
Justification GetJustification(const LuaTable& table, const char* name, Justification defaultValue);
VerticalJustification GetVerticalJustification(const LuaTable& table, const char* name,
                                               VerticalJustification defaultValue);
SpeechQueueMode GetQueueMode(const LuaTable& table, const char* name, SpeechQueueMode defaultValue);
// One text, or a list of texts (numbers as their text) up to the first element that is none; a
// list cut short by such an element reports "!t.HasKey( i )". A boolean, number or function
// reports and gives nothing.
void GetNameList(const LuaTable& table, const char* name, std::vector<std::string>& names);
// One number or numeric text, or a list of them (as GetNameList); each truncated to 32 bits.
void GetIdList(const LuaTable& table, const char* name, std::vector<int32_t>& ids);
// A list of texts up to the first element that is none, without reports; a single text gives
// nothing.
void GetStringList(const LuaTable& table, const char* name, std::vector<std::string>& strings);
// Every entry of the sub-table whose value reads as text, keyed by its key's text.
void GetProperties(const LuaTable& table, const char* name, PropertyMap& properties);
// True, with `text` written, when the value under the key is a string or a number.
bool TryGetStringByKey(const LuaTable& table, const LuaKey& key, const char*& text);
// A new table {x, y, z}, also stored as the script global "Vector3Table" (replacing the previous
// one) of the script host's state; an empty reference without that state.
LuaTable MakeVector3Table(const Vector3& vector);
}  // namespace LuaTableExtentions

}  // namespace vel
