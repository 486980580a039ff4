// Fuzzes the script error report and the reads of script tables. Byte 0 picks the mode:
//   bit 0 clear  the rest is an error text for ReportScriptError (bit 1 set: passed with length 0,
//                so the whole text is the message); the report's results are checked
//   bit 0 set    the rest is a chunk, run by RunBytes in a fresh state (bit 1 set: a verbose one);
//                run again, a table it returns goes through every lenient read, LuaTable::GetValue,
//                SetValue, the walk and the table text, inside a protected call as script actions
//                read their arguments
//
// The chunk runs under an instruction budget and a memory ceiling. The state is the engine's, less
// what would let a chunk step outside the test: functions that run unbounded in one native call
// (string.rep and the pattern functions), the hook and the interactive debugger, precompiled
// chunks, file access, printing, and finalizers (an erroring "__gc" is re-raised from whatever
// allocation ran it, even one the engine makes outside a protected call).
//
// Reports of the Lua units (conversion reports, the table checks, "Script Error" at the script's
// own file) are the expected answer to bad input; an assertion from anywhere else, a sanitizer
// report, a stack left unbalanced or a broken report invariant aborts.
#include "FuzzSupport.h"
#include "LuaFuzzSandbox.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Value.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/LuaInterface.h"
#include "Code/Script/LuaTableExtentions.h"
#include "Code/Script/ScriptManager.h"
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

constexpr size_t kMaxWalkedKeys = 64;
constexpr const char* kFuzzChunkName = "Fuzz";

bool AcceptLuaReports(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    if (expression != nullptr && strcmp(expression, "Script Error") == 0)
        return true;
    return fuzz::AcceptReportsFrom({"LuaInterface.cpp", "LuaTable.cpp", "LuaTableExtentions.cpp"}, expression, message,
                                   file, line);
}

void CheckReport(const char* text, size_t length)
{
    ReportScriptError(nullptr, text, length);
    const std::string& file = ScriptManager::LastErrorFile;
    Check(file.empty() || (file.size() <= 62 && file.compare(file.size() - 4, 4, ".lua") == 0),
          "the blamed file is empty or a chunk name of at most 58 characters and \".lua\"");
    Check(!file.empty() || ScriptManager::LastErrorLine == 0, "no file, no line");
    const char* marker = "\n\nStack Trace:\n";
    const size_t cleaned = ScriptManager::LastErrorMessage.rfind(marker);
    Check(cleaned != std::string::npos, "the last error holds the stack trace");
    Check(ScriptManager::LastErrorMessage.size() - cleaned - strlen(marker) <= 1023,
          "the cleaned text fits its buffer");
}

void ReadField(const LuaTable& table, const char* name)
{
    lua_State* state = table.state;
    const int top = lua_gettop(state);
    LuaTableExtentions::GetFloat(table, name, 1.0f);
    LuaTableExtentions::GetInt(table, name, 1);
    LuaTableExtentions::GetUInt8(table, name, 1);
    LuaTableExtentions::GetBool(table, name, true);
    LuaTableExtentions::GetString(table, name, nullptr);
    LuaTableExtentions::GetTable(table, name, LuaTable()).Count();
    LuaTableExtentions::GetVector2(table, name, Vector2());
    LuaTableExtentions::GetColor(table, name);
    LuaTableExtentions::GetJustification(table, name, Justification());
    LuaTableExtentions::GetVerticalJustification(table, name, VerticalJustification());
    LuaTableExtentions::GetQueueMode(table, name, SpeechQueueMode::NeverQueue);
    std::vector<std::string> texts;
    LuaTableExtentions::GetNameList(table, name, texts);
    LuaTableExtentions::GetStringList(table, name, texts);
    std::vector<int32_t> ids;
    LuaTableExtentions::GetIdList(table, name, ids);
    PropertyMap properties;
    LuaTableExtentions::GetProperties(table, name, properties);
    const Value value = table.GetValue(name);
    value.ToDisplayString();
    table.GetType(name);
    Check(lua_gettop(state) == top, "every read leaves the stack as it found it");
}

// The body of the protected call: the returned table at index 1.
int ReadReturnedTable(lua_State* state)
{
    const LuaInterface lua(state);
    const LuaTable table = lua.ToTable(1);
    const int top = lua_gettop(state);
    std::vector<std::string> names = {"Id", "Ids", "Name", "Names", "Color", "Value", "Properties", "Queue"};
    for (LuaKey key = table.Next(LuaKey()); key.IsSet() && names.size() < kMaxWalkedKeys; key = table.Next(key))
    {
        char buffer[kMaxLuaIntKeyDigits];
        names.push_back(LuaKeyToString(key, buffer));
        const char* text = nullptr;
        LuaTableExtentions::TryGetStringByKey(table, key, text);
    }
    for (const std::string& name : names)
        ReadField(table, name.c_str());
    for (int32_t index = -1; index <= 3; ++index)
    {
        table.GetValue(index).ToDisplayString();
        table.GetType(index);
    }
    table.SetValue("FuzzCopy", table.GetValue(names.back().c_str()));
    table.SetValue("FuzzNumber", Value(2.5));
    table.Count();
    table.ToString();
    table.GetValuesAsStrings();
    Check(lua_gettop(state) == top, "the table operations leave the stack as they found it");
    return 0;
}

void RunChunk(const char* bytes, size_t size, bool verbose)
{
    ConfigOptions::VerboseScriptLogging = verbose;
    LuaInterface lua;
    ConfigOptions::VerboseScriptLogging = false;
    Check(lua.IsValid(), "a state opens");
    const int base = lua.Top();
    fuzz::EnterLuaSandbox(lua);
    lua.RunBytes(bytes, size, kFuzzChunkName);
    Check(lua.Top() == base, "RunBytes leaves the stack as it found it");

    // The chunk's reference goes before the state closes.
    {
        fuzz::RefillLuaBudget();
        const LuaFunction chunk = lua.LoadBytes(bytes, size, kFuzzChunkName);
        if (chunk.IsValid())
        {
            lua.Push(chunk);
            if (lua.PCall(0, 1) == 0 && lua.ToTable(-1).IsValid())
            {
                fuzz::RefillLuaBudget();
                lua.Push(lua.PushCFunction(&ReadReturnedTable));
                lua_insert(lua.state, -2);
                lua.PCall(1, 0);
                lua.Pop(lua.Top() - base);
            }
            else
            {
                lua.Pop(1);
            }
        }
    }
    fuzz::LeaveLuaSandbox();
    Check(lua.Top() == base, "calls leave the stack as they found it");
    if (verbose)
        lua.Destroy();
    else
        lua.Close();
    Check(!lua.IsValid(), "the state closes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Log::SetConsoleLevels(0);
    SetAssertHandler(&AcceptLuaReports);
    FileSystem::SetResourceDirectory(kResourceScripts, "Content/Scripts");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0)
        CheckReport(rest.c_str(), (data[0] & 2) != 0 ? 0 : rest.size());
    else
        RunChunk(rest.data(), rest.size(), (data[0] & 2) != 0);
    return 0;
}
