// Stand-in of the call tracer until it is built: a call traces nothing and reports through
// sCallTracingCallRecorder as "newFunctionCall <text>".
#include "Code/Script/ScriptCallTracing.h"

#include <lauxlib.h>
#include <lua.h>

#include <string>

namespace vel
{

LeastFormCallRecorder sCallTracingCallRecorder;

int newFunctionCall(lua_State* state)
{
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    ReportLeastFormCall(sCallTracingCallRecorder, "Script call tracing",
                        "newFunctionCall " + std::string(text, length));
    return 0;
}

}  // namespace vel
