/*
 * Turns fields of Lua tables into engine values: numbers, colours, enumerators, lists and property
 * maps. A script may often write one value in several ways, such as a number as text, and a field
 * that cannot be used gives the caller's default, a fixed fallback or an empty container. The
 * numeric getters share ReadLenientNumber, the enumerator getters EnumByName and the list getters
 * ReadList, so a change in one of those helpers reaches several getters. Doubtful script data is
 * reported and reading then carries on with a fallback. MakeVector3Table goes the other way and
 * writes into the state held by ScriptManager.
 */
#include "Code/Script/LuaTableExtentions.h"

#include "Code/DataStructures/ThingEnums.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/AsciiCase.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/NumberText.h"
#include "Code/Helpers/Vector3.h"
#include "Code/Script/LuaInterface.h"
#include "Code/Script/ScriptManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace vel
{
namespace
{

// The longest key text has eleven characters, and sizeof also counts the terminating zero, so the
// buffer needs at least twelve bytes.
static_assert(sizeof("-2147483648") <= kMaxLuaIntKeyDigits, "every 32-bit key fits its buffer");

constexpr Color kOpaqueWhite(255, 255, 255, 255);

// A list read through a metatable may never end (an "__index" that answers every index); real
// script lists are far shorter.
constexpr int32_t kMaxLuaListEntries = 65536;

// The value of a number text in the "C" form, reporting a text that does not read to its end.
float ParseFloatText(const char* text)
{
    const char* end = text;
    const float value = NumberText::ParseFloat(text, &end);
    // The report does not change the result: the value parsed so far is still returned to the
    // caller.
    if (*end != '\0')
        VEL_REPORT("!( *end )", nullptr, "String \"%s\" Cannot Get Converted to Float", text);
    return value;
}

// Never returns null, so the result can go straight into a std::string.
const char* FieldText(const LuaTable& table, const char* name)
{
    const char* text = nullptr;
    if (!table.TryGetString(name, text) || text == nullptr)
        return "";
    return text;
}

// The number a numeric field reads as: a number as it is, a text parsed as a 32-bit float;
// `defaultValue` for any other kind.
double ReadLenientNumber(const LuaTable& table, const char* name, double defaultValue)
{
    // Works in double so that a Number field reaches GetInt without being rounded to float first.
    // A text field does pass through float, which holds every whole number only up to 16777216;
    // the text "16777217" cannot come out exactly.
    const LuaScalarField field = table.ReadScalar(name);
    switch (field.type)
    {
    case LuaValueType::Number:
        return field.number;
    case LuaValueType::String:
        return ParseFloatText(field.text != nullptr ? field.text : "");
    default:
        return defaultValue;
    }
}

// `names` in the enumeration's order of comparison, with their values.
template <typename Enum, size_t N>
Enum EnumByName(const LuaTable& table, const char* name, Enum defaultValue, const char* const (&names)[N],
                const Enum (&values)[N])
{
    const char* text = nullptr;
    if (!table.IsValid() || !table.TryGetString(name, text) || text == nullptr)
        return defaultValue;
    // The first name that matches wins, and a text that matches none gives the default without a
    // report. The shared N makes the compiler reject arrays of different lengths, but not a wrong
    // order: names[i] must belong to values[i].
    for (size_t i = 0; i < N; ++i)
    {
        if (EqualsNoCaseAscii(text, names[i]))
            return values[i];
    }
    return defaultValue;
}

void ReportIllegalListType(const char* name, LuaValueType type)
{
    switch (type)
    {
    case LuaValueType::Bool:
        VEL_REPORT("false", nullptr, "Param %s using illegal type Boolean", name);
        break;
    case LuaValueType::Number:
        VEL_REPORT("false", nullptr, "Param %s using illegal type Number", name);
        break;
    default:
        VEL_REPORT("false", nullptr, "%s parameter using illegal type %d with value %s", name, static_cast<int>(type),
                   "function");
        break;
    }
}

// Calls `read(i)` for i = 1, 2, ... while it accepts element i; reports a list cut short by an
// element it did not accept when `reportStop` is set.
template <typename Read>
void ReadList(const LuaTable& list, bool reportStop, Read read)
{
    // Ends on the index of the first refused element: a list of three good elements leaves i at 4.
    // The bound is tested before read(i), so i passes the limit only when all 65536 elements were
    // accepted.
    int32_t i = 1;
    while (i <= kMaxLuaListEntries && read(i))
        ++i;
    if (i > kMaxLuaListEntries)
    {
        VEL_REPORT("i <= kMaxLuaListEntries", nullptr, "List longer than %d entries", kMaxLuaListEntries);
        return;
    }
    // Tells a normal end from a refused element. For { "a", {}, "c" } read as names, element 2 is
    // refused but present, so it is reported; "a" stays in the result and "c" is never reached.
    if (reportStop && list.HasKey(i))
        VEL_REPORT("!t.HasKey( i )", nullptr);
}

}  // namespace

// The result points into `buffer` for an integer key and is the key's own pointer for a string
// key. It must therefore not outlive either of them, and `buffer` must hold kMaxLuaIntKeyDigits
// characters.
const char* LuaKeyToString(const LuaKey& key, char* buffer)
{
    if (key.type == LuaKeyInt)
    {
        std::snprintf(buffer, kMaxLuaIntKeyDigits, "%d", key.intVal);
        return buffer;
    }
    if (key.type == LuaKeyStr)
        return key.strVal;
    return "UNKNOWN";
}

// `out` is assigned only on success and after the lookup has finished, so on failure the caller's
// table stays as it was.
bool LuaTableGetTable(const LuaTable& table, const LuaKey& key, LuaTable& out)
{
    LuaTable found;
    if (key.type == LuaKeyInt)
        found = table.GetTableAt(key.intVal);
    else if (key.type == LuaKeyStr && key.strVal != nullptr)
        found = table.GetTable(key.strVal);
    if (!found.IsValid())
        return false;
    out = std::move(found);
    return true;
}

namespace LuaTableExtentions
{

float GetFloat(const LuaTable& table, const char* name, float defaultValue)
{
    if (!table.IsValid())
        return defaultValue;
    return NarrowToFloat(ReadLenientNumber(table, name, static_cast<double>(defaultValue)));
}

int32_t GetInt(const LuaTable& table, const char* name, int32_t defaultValue)
{
    if (!table.IsValid())
        return defaultValue;
    // The default makes the trip through double unharmed, since a double holds every 32-bit
    // integer exactly.
    return TruncateToInt32(ReadLenientNumber(table, name, static_cast<double>(defaultValue)));
}

uint8_t GetUInt8(const LuaTable& table, const char* name, uint8_t defaultValue)
{
    // Keeps the low eight bits instead of clamping: 256 becomes 0 and -1 becomes 255.
    return static_cast<uint8_t>(GetInt(table, name, defaultValue));
}

bool GetBool(const LuaTable& table, const char* name, bool defaultValue)
{
    if (!table.IsValid())
        return defaultValue;
    // Numbers are not taken as truth values: a field holding 0 or 1 gives the default, silently,
    // as a missing field does. A text such as "True" also gives the default, but with a report.
    const LuaScalarField field = table.ReadScalar(name);
    switch (field.type)
    {
    case LuaValueType::Bool:
        return field.boolean;
    case LuaValueType::String:
    {
        const char* text = field.text != nullptr ? field.text : "";
        if (strcmp(text, "false") == 0)
            return false;
        if (strcmp(text, "true") == 0)
            return true;
        VEL_REPORT("false", nullptr,
                   "String \"%s\" Cannot Get Converted to Bool, valid values are 'true' and 'false' (case "
                   "sensitive)",
                   text);
        return defaultValue;
    }
    default:
        return defaultValue;
    }
}

const char* GetString(const LuaTable& table, const char* name, const char* defaultValue)
{
    const char* text = nullptr;
    if (table.TryGetString(name, text) && text != nullptr)
        return text;
    return defaultValue;
}

LuaTable GetTable(const LuaTable& table, const char* name, const LuaTable& defaultValue)
{
    return table.GetTable(name, defaultValue);
}

Vector2 GetVector2(const LuaTable& table, const char* name, Vector2 defaultValue)
{
    // Both elements must be readable. A table { 5 } gives the whole default, not 5 paired with the
    // default's second component.
    LuaTable vector;
    Vector2 result;
    if (table.TryGetTable(name, vector) && vector.TryGetFloatAt(1, result.x) && vector.TryGetFloatAt(2, result.y))
        return result;
    return defaultValue;
}

Color GetColor(const LuaTable& table, const char* name)
{
    LuaTable channels;
    if (!table.TryGetTable(name, channels))
    {
        // A missing field gives white silently; only a field that exists but is no table is
        // reported.
        if (table.HasKey(name))
            VEL_REPORT("!table.HasKey(name)", nullptr, "Unknown color format: %d",
                       static_cast<int>(table.GetType(name)));
        return kOpaqueWhite;
    }
    // Zeroed so that a channel reported as unreadable below still has a defined value.
    float rgb[3] = {};
    for (int32_t i = 1; i <= 3; ++i)
    {
        if (!channels.TryGetFloatAt(i, rgb[i - 1]))
            VEL_REPORT("false", nullptr, "Cannot get Index %d Color", i);
    }
    const float alpha = channels.GetFloatAt(4, 1.0f);
    // The three colour channels choose the scale together: { 1, 0.5, 0 } is read as fractions,
    // while { 255, 128, 0 } is read as bytes because one channel above 1 is enough.
    const bool isFraction = std::all_of(std::begin(rgb), std::end(rgb), [](float c) { return c >= 0.0f && c <= 1.0f; });
    if (isFraction)
        return Color::FromFloats(alpha, rgb[2], rgb[1], rgb[0]);
    // The argument orders differ: FromFloats above takes alpha first and then channels 3, 2, 1,
    // while this constructor takes channels 1, 2, 3 and alpha last.
    return Color(static_cast<uint8_t>(TruncateToInt32(rgb[0])), static_cast<uint8_t>(TruncateToInt32(rgb[1])),
                 static_cast<uint8_t>(TruncateToInt32(rgb[2])), static_cast<uint8_t>(TruncateToInt32(alpha)));
}

Justification GetJustification(const LuaTable& table, const char* name, Justification defaultValue)
{
    // "UNKNOWN" is a name a script can write. An unrecognised text gives `defaultValue`, not
    // Justification::UNKNOWN.
    static constexpr const char* kNames[] = {"LEFT", "RIGHT", "CENTER", "UNKNOWN"};
    static constexpr Justification kValues[] = {Justification::LEFT, Justification::RIGHT, Justification::CENTER,
                                                Justification::UNKNOWN};
    return EnumByName(table, name, defaultValue, kNames, kValues);
}

VerticalJustification GetVerticalJustification(const LuaTable& table, const char* name,
                                               VerticalJustification defaultValue)
{
    static constexpr const char* kNames[] = {"TOP", "BOTTOM", "CENTER"};
    static constexpr VerticalJustification kValues[] = {VerticalJustification::TOP, VerticalJustification::BOTTOM,
                                                        VerticalJustification::CENTER};
    return EnumByName(table, name, defaultValue, kNames, kValues);
}

SpeechQueueMode GetQueueMode(const LuaTable& table, const char* name, SpeechQueueMode defaultValue)
{
    static constexpr const char* kNames[] = {"INTERRUPT", "TRUE", "FALSE", "ALWAYS", "NEVERQUEUE"};
    static constexpr SpeechQueueMode kValues[] = {SpeechQueueMode::Interrupt, SpeechQueueMode::True,
                                                  SpeechQueueMode::False, SpeechQueueMode::Always,
                                                  SpeechQueueMode::NeverQueue};
    return EnumByName(table, name, defaultValue, kNames, kValues);
}

void GetNameList(const LuaTable& table, const char* name, std::vector<std::string>& names)
{
    // Cleared before any check, so earlier contents are gone even when the table is invalid or the
    // field is missing.
    names.clear();
    if (!table.IsValid())
        return;
    const LuaValueType type = table.GetType(name);
    switch (type)
    {
    case LuaValueType::Table:
    {
        const LuaTable list = table.GetTable(name);
        names.reserve(4);
        ReadList(list, true, [&](int32_t i) {
            const char* text = nullptr;
            if (!list.TryGetStringAt(i, text))
                return false;
            names.emplace_back(text);
            return true;
        });
        return;
    }
    case LuaValueType::String:
        // A bare text counts as a list of one name.
        names.emplace_back(FieldText(table, name));
        return;
    case LuaValueType::Nil:
        return;
    default:
        ReportIllegalListType(name, type);
        return;
    }
}

void GetIdList(const LuaTable& table, const char* name, std::vector<int32_t>& ids)
{
    ids.clear();
    if (!table.IsValid())
        return;
    const LuaValueType type = table.GetType(name);
    switch (type)
    {
    case LuaValueType::Table:
    {
        const LuaTable list = table.GetTable(name);
        ids.reserve(4);
        ReadList(list, true, [&](int32_t i) {
            int32_t id = 0;
            if (!list.TryGetIntAt(i, id))
                return false;
            ids.push_back(id);
            return true;
        });
        return;
    }
    case LuaValueType::Number:
        ids.push_back(static_cast<int32_t>(table.GetInt(name, int64_t{0})));
        return;
    case LuaValueType::String:
    {
        const char* text = FieldText(table, name);
        const char* end = text;
        const int32_t id = TruncateToInt32(NumberText::ParseFloat(text, &end));
        // Milder than ParseFloatText: trailing characters are reported only when the id came out
        // as 0. If parsing stops after the digits of "12abc", 12 is taken silently. The id is
        // added in either case, so a text field always yields one entry.
        if (*end != '\0' && id == 0)
            VEL_REPORT("( !( *end ) || ret )", nullptr, "String \"%s\" Cannot Get Converted to Int", text);
        ids.push_back(id);
        return;
    }
    case LuaValueType::Nil:
        return;
    case LuaValueType::Bool:
    default:
        ReportIllegalListType(name, type);
        return;
    }
}

void GetStringList(const LuaTable& table, const char* name, std::vector<std::string>& strings)
{
    strings.clear();
    // Stricter than GetNameList: a bare text is not taken as a one-element list, and any field
    // that is no table gives an empty result without a report.
    if (!table.IsValid() || table.GetType(name) != LuaValueType::Table)
        return;
    const LuaTable list = table.GetTable(name);
    // With `reportStop` false, an element that is no string ends the list silently; only the
    // length limit is still reported.
    ReadList(list, false, [&](int32_t i) {
        const char* text = nullptr;
        if (!list.TryGetStringAt(i, text))
            return false;
        strings.emplace_back(text);
        return true;
    });
}

void GetProperties(const LuaTable& table, const char* name, PropertyMap& properties)
{
    properties.clear();
    LuaTable entries;
    if (!table.TryGetTable(name, entries))
        return;
    // An unset key starts the walk, and an unset key coming back ends it. Lua gives no fixed
    // order, so integer key 7 and string key "7", which share one property name, leave whichever
    // value was visited last.
    for (LuaKey key = entries.Next(LuaKey()); key.IsSet(); key = entries.Next(key))
    {
        char keyBuffer[kMaxLuaIntKeyDigits];
        const char* value = nullptr;
        // Entries whose value cannot be read as text are skipped without a report.
        if (TryGetStringByKey(entries, key, value))
            properties[LuaKeyToString(key, keyBuffer)] = value;
    }
}

bool TryGetStringByKey(const LuaTable& table, const LuaKey& key, const char*& text)
{
    // Looks up by the key's own type, because Lua treats 7 and "7" as different keys; converting
    // the key to text first would miss the integer entries.
    if (key.type == LuaKeyInt)
        return table.TryGetStringAt(key.intVal, text);
    if (key.type == LuaKeyStr)
        return table.TryGetString(key.strVal, text);
    return false;
}

LuaTable MakeVector3Table(const Vector3& vector)
{
    // Works on ScriptManager's interface, not on one passed in, so that interface must hold a live
    // state before this is called.
    const LuaInterface& lua = ScriptManager::LuaInterface;
    LuaTable table = lua.NewTable();
    table.SetDouble(1, static_cast<double>(vector.x));
    table.SetDouble(2, static_cast<double>(vector.y));
    table.SetDouble(3, static_cast<double>(vector.z));
    // The global and the returned value are the same table, so a change through one shows in the
    // other. The next call builds a new table and replaces the global, while tables returned
    // earlier keep their values.
    lua.GetGlobals().SetTable("Vector3Table", table);
    return table;
}

}  // namespace LuaTableExtentions

}  // namespace vel
