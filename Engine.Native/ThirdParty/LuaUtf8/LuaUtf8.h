#pragma once
// The script library "utf8": string functions that read script text as UTF-8 characters, opened
// into every script state as the global "utf8" (after "luabins").
//
// len, sub, reverse, byte and char work as Lua 5.2's string functions, and find, match, gmatch
// and gsub take Lua 5.2's patterns (ScriptPattern.h), all counted in characters; lower, upper,
// title and fold map each code point by its simple Unicode mapping; escape, insert, remove,
// charpos, next, width, widthindex and ncasecmp are the library's own. A byte that starts no
// well-formed sequence is a character of its own (ScriptText.h), so no text makes a function
// fail; wrong argument types raise Lua's usual errors, and a code point that cannot be written as
// UTF-8 raises "value out of range".
struct lua_State;

namespace vel
{

// The open function (a lua_CFunction): pushes the library table and returns 1.
int OpenLuaUtf8Library(lua_State* state);

}  // namespace vel
