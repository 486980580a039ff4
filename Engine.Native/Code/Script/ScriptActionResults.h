#pragma once
// How the results of script actions reach their Lua callers: pushed onto the calling thread's
// stack, whose registry the host's main state shares.
struct lua_State;

namespace vel
{

class LuaTable;
class Value;

// A value action's result by its type: nothing for None; a boolean, an integer, a number (a float
// widened to double) or a text; for a LuaTable the table itself. A type without a Lua form
// (Color, SoundCue, the enumerations, Vector2, LuaFunction) reports "Type Unknown" and pushes nil.
void PushActionValue(lua_State* state, const Value& value);
// The table an id-table action answered, then the answer's reference is released; nil when the
// answer holds no reference.
void PushActionIdTable(lua_State* state, LuaTable& table);

}  // namespace vel
