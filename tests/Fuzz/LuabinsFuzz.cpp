// Fuzzes the script-state serialiser's loader: arbitrary bytes are loaded in a fresh state. A load
// that fails must leave the stack as it found it plus the message; one that succeeds must save
// back (what loaded never exceeds the format's limits), and the saved bytes must load again to
// values that save to bytes of the same length and the same byte counts (table iteration order
// may differ between the two loads, the bytes written for each value may not). A broken invariant,
// a Lua error, a sanitizer report, a stack overflow or a hang is a finding.
#include "FuzzSupport.h"

#include "Code/Players/Luabins.h"

#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <string>

namespace
{
using namespace vel;
using fuzz::Check;

// Loads `bytes` above one marker value; the count on success, -1 on a failure (checked).
int LoadChecked(lua_State* state, const uint8_t* bytes, size_t size)
{
    lua_settop(state, 0);
    lua_pushboolean(state, 1);
    int count = 0;
    if (LuabinsLoad(state, bytes, size, count) != kLuabinsOk)
    {
        Check(lua_gettop(state) == 2 && lua_type(state, 2) == LUA_TSTRING, "a failed load leaves only its message");
        return -1;
    }
    Check(lua_gettop(state) == 1 + count, "a load pushes its values");
    return count;
}

std::string SaveAll(lua_State* state, int count)
{
    Check(LuabinsSave(state, 2, 1 + count) == kLuabinsOk, "whatever loaded saves back");
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    return std::string(bytes, length);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lua_State* state = luaL_newstate();
    const int count = LoadChecked(state, data, size);
    if (count >= 0)
    {
        std::string first = SaveAll(state, count);
        const int again = LoadChecked(state, reinterpret_cast<const uint8_t*>(first.data()), first.size());
        Check(again == count, "saved bytes load again to as many values");
        std::string second = SaveAll(state, again);
        Check(first.size() == second.size(), "a second round writes as many bytes");
        std::sort(first.begin(), first.end());
        std::sort(second.begin(), second.end());
        Check(first == second, "a second round writes the same bytes, perhaps in another order");
    }
    lua_close(state);
    return 0;
}
