#pragma once
// LuaTable: an owned reference to a Lua table in its state's registry (see LuaReference.h for
// copying, moving, release and lifetime), with the table walk and the table's debug text. Every
// operation leaves the Lua stack as it found it and asserts so.
#include "Code/Helpers/LuaReference.h"

#include <cstdint>
#include <string>

namespace vel
{

enum LuaKeyType : int32_t
{
    LuaKeyInt = 0,
    LuaKeyStr = 1,
    LuaKeyNone = 2,
};

// The position of a table walk. LuaKeyNone both starts a walk and reports its end. A string key
// points into the Lua string, valid while the table holds that key.
struct LuaKey
{
    LuaKeyType type = LuaKeyNone;
    union
    {
        int32_t intVal = 0;
        const char* strVal;
    };

    bool IsSet() const { return type == LuaKeyInt || type == LuaKeyStr; }
    // A string key unchanged; any other key its intVal in decimal.
    std::string toString() const;
};

class LuaTable : public LuaReference
{
public:
    // Entries written by ToString before it cuts the text short.
    static constexpr int kMaxTextEntries = 120;
    // Tables nested deeper than this show as "{ ... }" in ToString, as does a table that contains
    // itself.
    static constexpr int kMaxTextDepth = 32;

    LuaTable() = default;
    // Takes the value on top of the stack (popping it); a null state gives an empty reference.
    explicit LuaTable(lua_State* luaState) : LuaReference(luaState) {}

    bool operator==(const LuaTable& other) const { return IsSameReference(other); }

    // The key after `previous` in Lua's own (raw) order; LuaKeyNone starts the walk and ends it.
    // Integral number keys of the 32-bit range come back as LuaKeyInt, string keys (numeric ones
    // included) as LuaKeyStr. Other number keys cannot be named again by a LuaKey and are stepped
    // over; a key of any other kind (boolean, table, ...) ends the walk there. The table must not
    // gain keys during a walk.
    LuaKey Next(LuaKey previous) const;
    // "{ key = value, ... }" over at most kMaxTextEntries entries (", ... [truncated]" marks more);
    // sub-tables nest (values read raw), a table already being written shows as "{ ... }";
    // "invalid table" when empty.
    std::string ToString() const;

    // True, with `table` referring to it, when the entry `name` is a table (read raw); otherwise
    // false and `table` unchanged.
    bool TryGetTable(const char* name, LuaTable& table) const;
    // Sets the entry `name` to a Lua boolean (raw, no metamethod).
    void SetBool(const char* name, bool value) const;
};

}  // namespace vel
