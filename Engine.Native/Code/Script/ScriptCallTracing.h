#pragma once
// Script call tracing: in verbose script logging, scripts call the global "newFunctionCall" from
// their functions to trace each call and return. The tracer is not built; until it is, the
// global is a stand-in (ScriptCallTracingLeastForm.cpp).
#include "Code/Debug/LeastForm.h"

struct lua_State;

namespace vel
{

// The native function stored as "newFunctionCall": one text, "return" for a return, any other
// text for a call; no results.
int newFunctionCall(lua_State* state);

// Sees the calls of the stand-in (see Debug/LeastForm.h).
extern LeastFormCallRecorder sCallTracingCallRecorder;

}  // namespace vel
