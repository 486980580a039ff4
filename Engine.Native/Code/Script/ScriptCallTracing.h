#pragma once
// Script call tracing: in verbose script logging, scripts call the global "newFunctionCall" from
// their functions to trace each call and return. A traced call keeps its call site in the global
// table "lastGoodThreadInfo" ("source", "currentline", "name") and, while VerboseScriptLogging is
// on, writes one line to the script debug output, indented by the depth of the Lua call stack.
#include <cstdint>

struct lua_State;

namespace vel
{

// The text of one trace line, built in a fixed buffer on the stack of the call.
struct CallTraceText
{
    char buffer[512] = {};
    int32_t len = 0;  // characters used, at most 511
};

// Appends a formatted piece when it fits whole (a piece that would reach the buffer's end is
// dropped); a formatting error leaves the length at 511. Returns the new length.
int32_t AppendTraceText(CallTraceText* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends the text of the boolean, number, string or table at `index`; other kinds append nothing.
void AppendValueText(lua_State* state, int index, CallTraceText* text);
// Appends the text of the table on top of the stack, the local `localName` of a traced call:
// "triggerArgs" and "args" are dumped field by field, other tables show only their identifying
// fields. The stack is left as found.
void AppendTableText(lua_State* state, const char* localName, CallTraceText* text);
// The name of the global variable holding the function at `valueIndex`, or null when none does.
// The stack is left as found; the name stays valid while that global exists.
const char* FindGlobalFunctionName(lua_State* state, int valueIndex);
// The deepest existing call level from `startLevel` (or one more), at most 32.
int GetStackDepth(lua_State* state, int startLevel);

// Names whose calls and returns are never traced, the names of the wait machinery and the AI wait.
// A null name is in none of them.
bool IsIgnoredTraceFunction(const char* name);
bool IsWaitFunctionName(const char* name);
bool IsAIWaitName(const char* name);

// The native function stored as "newFunctionCall": one text, "return" for a return, any other
// text for a call; no results.
int newFunctionCall(lua_State* state);

}  // namespace vel
