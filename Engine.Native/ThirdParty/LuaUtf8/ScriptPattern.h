#pragma once
// The pattern functions of the script library "utf8": find, match, gmatch and gsub, with Lua 5.2's
// pattern language and error texts, read over characters (ScriptText.h) instead of bytes. Ranges
// compare code points, classes are Unicode's (ScriptUnicode.h), and every position a script sees
// (init, find's bounds, position captures) counts characters.
//
// Lua's matcher backtracks, and a few repetitions over a long text can take longer than anyone
// waits. Each call therefore has a budget of matching steps that grows with its subject, far above
// what an ordinary pattern needs; past it the call fails with "pattern too complex", the same
// error as past 200 levels of nesting.
#include <cstdint>

struct lua_State;

namespace vel
{

// Matching steps one call may take: the base plus this many per byte of its subject.
constexpr uint64_t kPatternStepBase = uint64_t(1) << 20;
constexpr uint64_t kPatternStepsPerByte = 256;

int ScriptFind(lua_State* state);
int ScriptMatch(lua_State* state);
int ScriptGmatch(lua_State* state);
int ScriptGsub(lua_State* state);

}  // namespace vel
