// Fuzzes the properties a script gives an effect it builds. The input is the text of a Lua
// expression, normally a table constructor; the chunk "CheckEffect( <input> )" hands its value to
// a native function that applies it to a fresh effect record as the effect action does: every key
// through the record's reflection, enumerations by their text, no key but a text and never the
// name.
//
// The chunk runs in the engine's state less what would let it step outside the test, under an
// instruction budget and a memory ceiling. Reports of the Lua units, the reflection, the record's
// enumerations, value conversions and the effect action are the expected answer to bad input;
// any other assertion, a sanitizer report (a write past a field among them) or a stack left
// unbalanced aborts.
#include "FuzzSupport.h"
#include "LuaFuzzSandbox.h"

#include "Code/DataStructures/EffectData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Script/LuaInterface.h"
#include "Code/Script/ScriptAction.h"
#include "Platform/Os/Log.h"

#include <lauxlib.h>
#include <lua.h>

#include <cstring>
#include <string>

namespace
{
using namespace vel;
using fuzz::Check;

bool AcceptEffectPropertyReports(const char* expression, const char* message, const char* file, uint32_t line,
                                 const char*)
{
    if (expression != nullptr && strcmp(expression, "Script Error") == 0)
        return true;
    return fuzz::AcceptReportsFrom({"LuaInterface.cpp", "LuaTable.cpp", "LuaTableExtentions.cpp",
                                    "Code/Script/ScriptAction", "ReflectionHelper", "EffectData.cpp", "EnumInfo.cpp",
                                    "Value.cpp", "HashGuid.cpp"},
                                   expression, message, file, line);
}

// The native function the chunk calls with its value.
int CheckEffect(lua_State* state)
{
    const int top = lua_gettop(state);
    LuaTable table;
    if (lua_type(state, 1) == LUA_TTABLE)
    {
        lua_pushvalue(state, 1);
        table = LuaTable(state);
    }
    EffectData data;
    data.mName = HashGuid("Fuzzed");
    ApplyEffectDataProperties(table, data, "Fuzzed");
    Check(data.mName == HashGuid("Fuzzed"), "the record keeps the name it was built with");
    Check(lua_gettop(state) == top, "the walk leaves the stack as it found it");
    return 0;
}

// Runs "CheckEffect( <expression> )" in a fresh sandboxed state.
void RunEffectExpression(const std::string& expression)
{
    LuaInterface lua;
    Check(lua.IsValid(), "a state opens");
    const int base = lua.Top();
    lua_register(lua.state, "CheckEffect", &CheckEffect);
    fuzz::EnterLuaSandbox(lua);
    const std::string chunk = "CheckEffect( " + expression + "\n)";
    lua.RunBytes(chunk.data(), chunk.size(), "Room");
    fuzz::LeaveLuaSandbox();
    Check(lua.Top() == base, "the run leaves the stack as it found it");
    lua.Close();
}

HashGuid::InternMark sNamesBeforeInput;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Log::SetConsoleLevels(0);
    SetAssertHandler(&AcceptEffectPropertyReports);
    // Texts the properties name are interned and the table never shrinks: a first run interns the
    // names every run uses, and each input then starts from the same table, so a long run cannot
    // fill it.
    RunEffectExpression("{ Type = 'DAMAGE_OVER_TIME', Duration = 1, IgnoreExactName = 'Walker' }");
    sNamesBeforeInput = HashGuid::MarkInternTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunEffectExpression(std::string(reinterpret_cast<const char*>(data), size));
    HashGuid::RollBackInternTable(sNamesBeforeInput);
    return 0;
}
