/*
 * Turns the Lua table of one action call into typed C++ values. Scalar readers go straight to the
 * table through LuaTableExtentions, and the overloads keyed by HashGuid first turn the key into
 * text and then join the plain text path. Target lists pass through two shared helpers that fill a
 * member vector on first use, and the thing collectors hand those lists to the World to be
 * resolved. Because a filled list is not read again, a later change to the table does not show in
 * it.
 */
#include "Code/Script/ScriptActionArgs.h"

#include "Code/Helpers/Random.h"
#include "Code/Helpers/Value.h"
#include "Code/World/World.h"

#include <algorithm>
#include <utility>

namespace vel
{

// Of the constructors, this one alone stores a calling thread; the others leave the member at its
// null default.
ScriptActionArgs::ScriptActionArgs(const LuaTable& table, lua_State* callingState)
    : mTable(table),
      mCallingState(callingState)
{
}

ScriptActionArgs::ScriptActionArgs(const LuaTable& table) : mTable(table)
{
}

ScriptActionArgs::ScriptActionArgs(const ScriptActionArgs& other)
    : mTable(other.mTable),
      mDestinationNames(other.mDestinationNames),
      mNames(other.mNames),
      mParams(other.mParams),
      mIds(other.mIds),
      mDestinationIds(other.mDestinationIds)
{
}

// The source keeps its own mCallingState, since only the table and the lists are moved.
ScriptActionArgs::ScriptActionArgs(ScriptActionArgs&& other) noexcept
    : mTable(std::move(other.mTable)),
      mDestinationNames(std::move(other.mDestinationNames)),
      mNames(std::move(other.mNames)),
      mParams(std::move(other.mParams)),
      mIds(std::move(other.mIds)),
      mDestinationIds(std::move(other.mDestinationIds))
{
    // Clearing states outright that the source's lists are empty. A list getter called on the
    // source later then consults its table again instead of serving a leftover cache.
    other.mDestinationNames.clear();
    other.mNames.clear();
    other.mParams.clear();
    other.mIds.clear();
    other.mDestinationIds.clear();
}

// Copies into a local first and then moves that in. If an allocation throws during the copy, this
// object is still unchanged. The argument of the inner assignment is an rvalue, so it picks the
// move overload and does not recurse.
ScriptActionArgs& ScriptActionArgs::operator=(const ScriptActionArgs& other)
{
    if (this != &other)
    {
        ScriptActionArgs copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ScriptActionArgs& ScriptActionArgs::operator=(ScriptActionArgs&& other) noexcept
{
    // Without this test a self-move would run the clear() calls below on this object's own lists
    // and lose them.
    if (this != &other)
    {
        mTable = std::move(other.mTable);
        mDestinationNames = std::move(other.mDestinationNames);
        mNames = std::move(other.mNames);
        mParams = std::move(other.mParams);
        mIds = std::move(other.mIds);
        mDestinationIds = std::move(other.mDestinationIds);
        other.mDestinationNames.clear();
        other.mNames.clear();
        other.mParams.clear();
        other.mIds.clear();
        other.mDestinationIds.clear();
        // The previous thread belonged to the table just replaced, so it is dropped rather than
        // paired with the new one.
        mCallingState = nullptr;
    }
    return *this;
}

bool ScriptActionArgs::IsValid() const
{
    return mTable.IsValid();
}

namespace
{

// Fills one of the list members of args in place: cache is a reference to a member of the same
// object, which is why the filling works although args is const here. Without a table the cache
// stays empty and the caller gets an empty list.
void ReadArgsNameList(const ScriptActionArgs& args, const char* singular, const char* plural,
                      std::vector<std::string>& cache)
{
    if (!cache.empty() || !args.IsValid())
        return;
    LuaTableExtentions::GetNameList(args.mTable, singular, cache);
    // The plural key is tried when the singular one gave no entries, whether it was absent or
    // empty. With Name = "A" and Names = { "B", "C" } the result is just "A"; the two are not
    // merged.
    if (cache.empty())
        LuaTableExtentions::GetNameList(args.mTable, plural, cache);
}

void ReadArgsIdList(const ScriptActionArgs& args, const char* singular, const char* plural,
                    std::vector<int32_t>& cache)
{
    if (!cache.empty() || !args.IsValid())
        return;
    LuaTableExtentions::GetIdList(args.mTable, singular, cache);
    if (cache.empty())
        LuaTableExtentions::GetIdList(args.mTable, plural, cache);
}

// A key's text, or null for an id outside the intern buffer (which HashGuid reports).
const char* ArgsKeyText(HashGuid key)
{
    return key.IsValid() ? key.c_str() : nullptr;
}

}  // namespace

const std::vector<std::string>& ScriptActionArgs::GetNames()
{
    ReadArgsNameList(*this, "Name", "Names", mNames);
    return mNames;
}

const std::vector<std::string>& ScriptActionArgs::GetDestinationNames()
{
    ReadArgsNameList(*this, "DestinationName", "DestinationNames", mDestinationNames);
    return mDestinationNames;
}

const std::vector<int32_t>& ScriptActionArgs::GetIds()
{
    ReadArgsIdList(*this, "Id", "Ids", mIds);
    return mIds;
}

const std::vector<int32_t>& ScriptActionArgs::GetDestinationIds()
{
    ReadArgsIdList(*this, "DestinationId", "DestinationIds", mDestinationIds);
    return mDestinationIds;
}

// Unlike the name and id lists, the key is chosen by presence and not by result: a "Params" key
// that yields nothing does not fall back to "Param". The caching rule is the same, so an empty
// result is looked up again next time.
const std::vector<std::string>& ScriptActionArgs::GetParams()
{
    if (mParams.empty() && IsValid())
        LuaTableExtentions::GetStringList(mTable, mTable.HasKey("Params") ? "Params" : "Param", mParams);
    return mParams;
}

// Both lists are read before the World is checked, so their caches fill even when there is no
// World; in that case the set is left as it was passed in. The references point at two separate
// members, so reading the second list does not disturb the first.
void ScriptActionArgs::GetThingIds(std::unordered_set<Thing*>& things)
{
    const std::vector<int32_t>& ids = GetIds();
    const std::vector<std::string>& names = GetNames();
    if (World* world = World::Instance())
        world->CollectThings(names, ids, things);
}

void ScriptActionArgs::GetDestinationThingIds(std::unordered_set<Thing*>& things)
{
    const std::vector<int32_t>& ids = GetDestinationIds();
    const std::vector<std::string>& names = GetDestinationNames();
    if (World* world = World::Instance())
        world->CollectThings(names, ids, things);
}

// Draws again at each call when a range is given, so a caller that needs one value twice must keep
// it. MinDuration 0.5 with MaxDuration 1.5 draws from that range, while 0 with 2 fails the test
// and falls back to "Duration", or to 0 without that key.
float ScriptActionArgs::GetDuration() const
{
    const float minDuration = GetFloat("MinDuration", 0.0f);
    const float maxDuration = GetFloat("MaxDuration", 0.0f);
    if (minDuration != 0.0f && maxDuration != 0.0f)
        return RandomFloatRange(minDuration, maxDuration);
    return GetFloat("Duration", 0.0f);
}

float ScriptActionArgs::GetDelay() const
{
    return GetFloat("Delay", 0.0f);
}

float ScriptActionArgs::GetFraction() const
{
    const float minFraction = GetFloat("MinFraction", 0.0f);
    const float maxFraction = GetFloat("MaxFraction", 0.0f);
    // Here one non-zero bound is enough, unlike in GetDuration: MinFraction 0 with MaxFraction 0.5
    // draws from 0 to 0.5.
    if (minFraction != 0.0f || maxFraction != 0.0f)
        return RandomFloatRange(minFraction, maxFraction);
    return GetFloat("Fraction", 0.0f);
}

Color ScriptActionArgs::GetColor() const
{
    // No table at all gives opaque white, but a table that has none of the colour keys runs on to
    // the end and gives 0 in all four channels.
    if (!IsValid())
        return Color(255, 255, 255, 255);
    if (mTable.HasKey("Color"))
        return LuaTableExtentions::GetColor(mTable, "Color");
    const float alpha = GetFloat("A", 0.0f);
    // NaN fails the first test and so reads as 0.
    const float clamped = alpha > 0.0f ? std::min(alpha, 1.0f) : 0.0f;
    // The clamp has to come before the cast, because converting a float outside the range of
    // uint8_t is undefined. The cast truncates: 0.5 * 255 = 127.5 becomes 127, and 1.0 becomes
    // 255.
    const uint8_t a = static_cast<uint8_t>(clamped * 255.0f);
    const uint8_t b = LuaTableExtentions::GetUInt8(mTable, "B", 0);
    const uint8_t g = LuaTableExtentions::GetUInt8(mTable, "G", 0);
    const uint8_t r = LuaTableExtentions::GetUInt8(mTable, "R", 0);
    return Color(r, g, b, a);
}

Color ScriptActionArgs::GetColorByName(const char* key, Color defaultValue) const
{
    // The default covers a missing table or key only. A key that is present goes to the colour
    // reader whatever it holds.
    if (!IsValid() || !mTable.HasKey(key))
        return defaultValue;
    return LuaTableExtentions::GetColor(mTable, key);
}

SpeechQueueMode ScriptActionArgs::GetQueueMode() const
{
    return LuaTableExtentions::GetQueueMode(mTable, "Queue", SpeechQueueMode::NeverQueue);
}

bool ScriptActionArgs::GetBool(const char* key, bool defaultValue) const
{
    return LuaTableExtentions::GetBool(mTable, key, defaultValue);
}

bool ScriptActionArgs::GetBool(HashGuid key, bool defaultValue) const
{
    return GetBool(ArgsKeyText(key), defaultValue);
}

float ScriptActionArgs::GetFloat(const char* key, float defaultValue) const
{
    return LuaTableExtentions::GetFloat(mTable, key, defaultValue);
}

float ScriptActionArgs::GetFloat(HashGuid key, float defaultValue) const
{
    return GetFloat(ArgsKeyText(key), defaultValue);
}

int32_t ScriptActionArgs::GetInt(const char* key, int32_t defaultValue) const
{
    return LuaTableExtentions::GetInt(mTable, key, defaultValue);
}

int32_t ScriptActionArgs::GetInt(HashGuid key, int32_t defaultValue) const
{
    return GetInt(ArgsKeyText(key), defaultValue);
}

const char* ScriptActionArgs::GetString(const char* key, const char* defaultValue) const
{
    return LuaTableExtentions::GetString(mTable, key, defaultValue);
}

const char* ScriptActionArgs::GetString(HashGuid key, const char* defaultValue) const
{
    return GetString(ArgsKeyText(key), defaultValue);
}

HashGuid ScriptActionArgs::GetHashGuid(const char* key, HashGuid defaultValue) const
{
    // Null serves as the default because it marks "no text" apart from any text the field could
    // hold, so interning happens only for text that was really there.
    const char* text = GetString(key, nullptr);
    return text != nullptr ? HashGuid::Intern(text) : defaultValue;
}

HashGuid ScriptActionArgs::GetHashGuid(HashGuid key, HashGuid defaultValue) const
{
    return GetHashGuid(ArgsKeyText(key), defaultValue);
}

LuaTable ScriptActionArgs::GetTable(const char* key, const LuaTable& defaultValue) const
{
    return LuaTableExtentions::GetTable(mTable, key, defaultValue);
}

Vector2 ScriptActionArgs::GetVector2(const char* key, Vector2 defaultValue) const
{
    return LuaTableExtentions::GetVector2(mTable, key, defaultValue);
}

Value ScriptActionArgs::GetValue() const
{
    return mTable.GetValue("Value");
}

bool ScriptActionArgs::HasKey(const char* key) const
{
    return mTable.HasKey(key);
}

void ScriptActionArgs::GetProperties(PropertyMap& properties) const
{
    LuaTableExtentions::GetProperties(mTable, "Properties", properties);
}

namespace
{

// The value text of one argument: a sub-table by its "Name" and "ObjectId" when it has either,
// else its own debug text; a text or number as Lua writes it; anything else nothing.
void AppendArgsValueText(const LuaTable& table, const LuaKey& key, std::string& text)
{
    // The type is looked up before any read, so values such as booleans and functions add nothing
    // after the "key = " that ToString has already written.
    switch (table.GetType(key))
    {
    case LuaValueType::Table:
    {
        const LuaTable sub = table.GetTable(key);
        // A number is accepted as a name because Lua can give it as text.
        const LuaValueType nameType = sub.GetType("Name");
        const bool hasName = nameType == LuaValueType::String || nameType == LuaValueType::Number;
        const bool hasObjectId = sub.HasKey("ObjectId");
        if (!hasName && !hasObjectId)
        {
            text += sub.ToString();
            return;
        }
        // Each part writes its own trailing comma, so the name Door with the id text 7 gives "{
        // Name = Door, ObjectId = 7, }".
        text += "{ ";
        if (hasName)
        {
            text += "Name = ";
            text += sub.GetString("Name", "");
            text += ", ";
        }
        const char* objectId = sub.GetString("ObjectId", nullptr);
        // The key can be present and still give no text; the id is then left out, and without a
        // name the result is "{ }".
        if (hasObjectId && objectId != nullptr)
        {
            text += "ObjectId = ";
            text += objectId;
            text += ", ";
        }
        text += "}";
        return;
    }
    case LuaValueType::String:
    case LuaValueType::Number:
        text += table.GetString(key, "");
        return;
    default:
        return;
    }
}

}  // namespace

std::string ScriptActionArgs::ToString() const
{
    std::string text = "({ ";
    if (IsValid())
    {
        bool first = true;
        // An unset key starts the walk and an unset key ends it. Lua does not define the order of
        // a table's keys, so the order in the text must not be relied on.
        for (LuaKey key = mTable.Next(LuaKey()); key.IsSet(); key = mTable.Next(key))
        {
            // Entries under other keys are skipped before the separator is written, so they leave
            // no stray comma. A table with Name = "Door", Delay = 2 and a positional 5 gives "({
            // Name = Door, Delay = 2 })", or the same two in reverse.
            if (key.type != LuaKeyStr)
                continue;
            if (!first)
                text += ", ";
            first = false;
            text += key.strVal;
            text += " = ";
            AppendArgsValueText(mTable, key, text);
        }
    }
    text += " })";
    return text;
}

}  // namespace vel
