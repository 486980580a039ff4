#pragma once
// ScriptActionArgs: the argument table of one script action call, with readers by field name.
//
// The arguments hold their own registry reference to the call's table (copies refer to the same
// table) and the Lua thread that called, which they do not keep alive. The five target lists are
// read once: a list that came back with entries is served from its cache from then on, while an
// empty one is read again at every request. Scalar readers read the table at every call.
//
// Arguments without a table (the action was called with something else) read every field as
// absent: each reader answers its default, the colour reader opaque white.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Script/LuaTableExtentions.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

struct lua_State;

namespace vel
{

class Thing;
class Value;

class ScriptActionArgs
{
public:
    ScriptActionArgs() = default;
    // A new reference to `table`; `callingState` is the thread that called the action.
    ScriptActionArgs(const LuaTable& table, lua_State* callingState);
    // Arguments read from a table alone (a nested table of another call's arguments).
    explicit ScriptActionArgs(const LuaTable& table);
    // Copies and moves keep the table and the filled lists but not the calling thread: a copy
    // outlives the call (a delayed action, a game event) and may outlive a coroutine that made
    // it, so its argument errors are reported against the main state instead.
    ScriptActionArgs(const ScriptActionArgs& other);
    ScriptActionArgs(ScriptActionArgs&& other) noexcept;
    ScriptActionArgs& operator=(const ScriptActionArgs& other);
    ScriptActionArgs& operator=(ScriptActionArgs&& other) noexcept;
    // The lists go before the table reference (declaration order).
    ~ScriptActionArgs() = default;

    // True while the arguments hold a table.
    bool IsValid() const;

    // Target lists: the singular key ("Name") when it gives an entry, else the plural ("Names").
    const std::vector<std::string>& GetNames();
    const std::vector<std::string>& GetDestinationNames();
    const std::vector<int32_t>& GetIds();
    const std::vector<int32_t>& GetDestinationIds();
    // "Params" when that key is present, else "Param"; a list of texts either way.
    const std::vector<std::string>& GetParams();
    // Adds the things of the ids and every thing of the named groups (not cleared first).
    void GetThingIds(std::unordered_set<Thing*>& things);
    void GetDestinationThingIds(std::unordered_set<Thing*>& things);

    // "MinDuration" to "MaxDuration" when both are non-zero, else "Duration".
    float GetDuration() const;
    float GetDelay() const;
    // "MinFraction" to "MaxFraction" when either is non-zero, else "Fraction".
    float GetFraction() const;
    // "Color" as a colour list when present; else "R", "G", "B" (low 8 bits each) and "A" (a
    // fraction clamped to [0, 1], 0 when absent).
    Color GetColor() const;
    Color GetColorByName(const char* key, Color defaultValue) const;
    SpeechQueueMode GetQueueMode() const;

    bool GetBool(const char* key, bool defaultValue) const;
    bool GetBool(HashGuid key, bool defaultValue) const;
    float GetFloat(const char* key, float defaultValue) const;
    float GetFloat(HashGuid key, float defaultValue) const;
    int32_t GetInt(const char* key, int32_t defaultValue) const;
    int32_t GetInt(HashGuid key, int32_t defaultValue) const;
    // The text lives in the Lua state (see LuaTable.h), it is not copied.
    const char* GetString(const char* key, const char* defaultValue) const;
    const char* GetString(HashGuid key, const char* defaultValue) const;
    // The field's text interned; the default when the field gives no text.
    HashGuid GetHashGuid(const char* key, HashGuid defaultValue) const;
    HashGuid GetHashGuid(HashGuid key, HashGuid defaultValue) const;
    LuaTable GetTable(const char* key, const LuaTable& defaultValue) const;
    Vector2 GetVector2(const char* key, Vector2 defaultValue) const;
    // The field "Value" as a Value.
    Value GetValue() const;
    bool HasKey(const char* key) const;
    // The entries of the "Properties" sub-table that read as text.
    void GetProperties(PropertyMap& properties) const;
    // "({ key = value, ... })" over the string keys of the table, for the call log.
    std::string ToString() const;

    LuaTable mTable;
    std::vector<std::string> mDestinationNames;
    std::vector<std::string> mNames;
    std::vector<std::string> mParams;
    std::vector<int32_t> mIds;
    std::vector<int32_t> mDestinationIds;
    lua_State* mCallingState = nullptr;
};

}  // namespace vel
