// Fuzzes the arguments of script actions. The input is the text of a Lua expression, normally a
// table constructor; the chunk "CheckArgs( <input> )" hands its value to a native function that
// reads it as an action's arguments: every list and scalar reader, the colour, range and
// interval reads, the debug text, the target things of a world, the call-log line and script
// assertions carrying texts of the table (their "%" included) from a script caller.
//
// The chunk runs in the engine's state less what would let it step outside the test (as the
// script error target does) under an instruction budget and a memory ceiling. Reports of the Lua
// units and the script assertions are the expected answer to bad input; any other assertion, a
// sanitizer report or a stack left unbalanced aborts.
#include "FuzzSupport.h"
#include "LuaFuzzSandbox.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Value.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/CachedScriptActionArgs.h"
#include "Code/Script/LuaInterface.h"
#include "Code/Script/ScriptAction.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <lauxlib.h>
#include <lua.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace vel;
using fuzz::Check;

bool AcceptArgsReports(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    if (expression != nullptr && strcmp(expression, "Script Error") == 0)
        return true;
    return fuzz::AcceptReportsFrom({"LuaInterface.cpp", "LuaTable.cpp", "LuaTableExtentions.cpp",
                                    "Code/Script/ScriptAction", "HashGuid.cpp"},
                                   expression, message, file, line);
}

void ReadEveryField(ScriptActionArgs& args)
{
    args.GetNames();
    args.GetDestinationNames();
    args.GetIds();
    args.GetDestinationIds();
    args.GetParams();
    World::ThingSet things;
    args.GetThingIds(things);
    args.GetDestinationThingIds(things);
    args.GetDuration();
    args.GetDelay();
    args.GetFraction();
    args.GetColor();
    args.GetColorByName("Color", Color());
    args.GetQueueMode();
    for (const char* key : {"Id", "Name", "Value", "Color", "Notify", "Owner", "Delay", "R"})
    {
        args.GetBool(key, true);
        args.GetFloat(HashGuid(key), 1.0f);
        args.GetInt(key, 1);
        args.GetString(HashGuid(key), nullptr);
        args.GetHashGuid(key, HashGuid());
        args.GetTable(key, LuaTable()).Count();
        args.GetVector2(key, Vector2());
        args.HasKey(key);
    }
    args.GetValue().ToDisplayString();
    PropertyMap properties;
    args.GetProperties(properties);
    ScriptAction::GetInterval(args);
}

// The native function the chunk calls with its value.
int CheckArgs(lua_State* state)
{
    const int top = lua_gettop(state);
    LuaTable table;
    if (lua_type(state, 1) == LUA_TTABLE)
    {
        lua_pushvalue(state, 1);
        table = LuaTable(state);
    }
    ScriptActionArgs args(table, state);
    ReadEveryField(args);
    CachedScriptActionArgs cached(args);
    World::ThingSet cachedThings;
    cached.GetThingIds(cachedThings);
    cached.GetDistance();
    cached.GetString(HashGuid("Notify"), nullptr);
    cached.GetHashGuid(HashGuid("Name"), HashGuid());

    const std::string text = args.ToString();
    std::string line;
    std::string position;
    ScriptAction::FormatCall(ScriptActionType::SpawnUnit, args, text, line, position);
    LuaAssert(args, false, "%s", text.c_str());
    const char* name = args.GetString("Name", "");
    LuaAssert(args, false, "%s %s", name, position.c_str());
    Check(lua_gettop(state) == top, "the readers leave the stack as they found it");
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Log::SetConsoleLevels(0);
    SetAssertHandler(&AcceptArgsReports);
    FileSystem::SetResourceDirectory(kResourceScripts, "Content/Scripts");
    World::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LuaInterface lua;
    Check(lua.IsValid(), "a state opens");
    const int base = lua.Top();
    lua_register(lua.state, "CheckArgs", &CheckArgs);
    fuzz::EnterLuaSandbox(lua);
    const std::string chunk = "CheckArgs( " + std::string(reinterpret_cast<const char*>(data), size) + "\n)";
    lua.RunBytes(chunk.data(), chunk.size(), "Room");
    fuzz::LeaveLuaSandbox();
    Check(lua.Top() == base, "the run leaves the stack as it found it");
    lua.Close();
    return 0;
}
