// Fuzzes the registration of trigger handlers and script debug keys. The input is a list of lines;
// each line registers one handler from a script chunk, as a loading script file does:
//   byte 0       picks the trigger (a loads, menu, use, hit and debug-key trigger)
//   byte 1       flags: bit 0 "safe" true, bit 1 "Safe" false, bit 2 a "NAME" (the rest of the
//                line once more), bit 3 the handler registers another handler of its trigger,
//                bit 4 a second function at a later odd key, bit 5 no function at all
//   the rest     entry 1, the names text (debug keys read a modifier and a key name from it)
// The handlers are then raised (the debug keys run through the registry), and the file's handlers
// removed as a hot reload does. Reports of the script host and of the debug-key registry (unknown
// names, a key taken twice, a WASD key) are the expected answer to bad input. Afterwards no
// handler and no script key may be left; anything else that goes wrong aborts.
#include "FuzzSupport.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/Script.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace vel;
using fuzz::Check;

constexpr const char* kTriggerFuzzFile = "Fuzz.lua";
constexpr size_t kMaxTriggerFuzzLines = 32;

constexpr Trigger kFuzzedTriggers[] = {Trigger::OnAnyLoad, Trigger::OnPreThingCreation, Trigger::OnMenuOpened,
                                       Trigger::OnUsed, Trigger::OnKeyPressed, Trigger::OnKeyPressed};

constexpr const char kTriggerFuzzMain[] = R"(
function dispatch( handler, args ) return handler( args ) end
function update() end
)";

bool AcceptTriggerReports(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    if (expression != nullptr && strcmp(expression, "Script Error") == 0)
        return true;
    return fuzz::AcceptReportsFrom({"Code/Script/", "DebugKeys.cpp", "LuaTable.cpp"}, expression, message, file,
                                   line);
}

// A Lua string literal of any bytes: every byte as a decimal escape.
std::string QuotedTriggerText(const std::string& bytes)
{
    std::string quoted = "\"";
    char escape[8];
    for (const unsigned char byte : bytes)
    {
        std::snprintf(escape, sizeof(escape), "\\%u", byte);
        quoted += escape;
    }
    return quoted + "\"";
}

std::string RegistrationChunk(const std::string& line)
{
    const Trigger trigger = kFuzzedTriggers[static_cast<unsigned char>(line[0]) % std::size(kFuzzedTriggers)];
    const unsigned flags = line.size() > 1 ? static_cast<unsigned char>(line[1]) : 0u;
    const std::string names = line.size() > 2 ? line.substr(2) : std::string();
    const std::string global = Script::GetTriggerName(trigger);
    const std::string handler =
        (flags & 8u) != 0 ? "function( args ) " + global + "{ function() end } end" : "function( args ) end";
    std::string table = "{ [1] = " + QuotedTriggerText(names);
    if ((flags & 32u) == 0)
        table += ", [3] = " + handler;
    if ((flags & 16u) != 0)
        table += ", [5] = function() end";
    if ((flags & 1u) != 0)
        table += ", safe = true";
    if ((flags & 2u) != 0)
        table += ", Safe = false";
    if ((flags & 4u) != 0)
        table += ", NAME = " + QuotedTriggerText(names);
    return global + table + " }";
}

size_t ScriptKeyCount()
{
    size_t count = 0;
    for (const auto& [modifier, actions] : Debug::sKeyActions)
    {
        for (const auto& [key, action] : actions)
            count += action.mFrom == DebugAction::Source::Script ? 1 : 0;
    }
    return count;
}

void RunScriptKeys()
{
    std::vector<DebugAction::Callback> callbacks;
    for (const auto& [modifier, actions] : Debug::sKeyActions)
    {
        for (const auto& [key, action] : actions)
        {
            if (action.mFrom == DebugAction::Source::Script && action.mCallback)
                callbacks.push_back(action.mCallback);
        }
    }
    for (const DebugAction::Callback& callback : callbacks)
        callback();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Log::SetConsoleLevels(0);
    SetAssertHandler(&AcceptTriggerReports);
    const std::string folder = fuzz::MakeTemporaryFolder("TriggerRegistrationFuzz");
    fuzz::WriteFile(folder + "/Main.lua", kTriggerFuzzMain, sizeof(kTriggerFuzzMain) - 1);
    fuzz::WriteFile(folder + "/RoomLogic.lua", "", 0);
    FileSystem::SetResourceDirectory(kResourceScripts, folder);
    ScriptManager::Reset();
    Check(ScriptManager::LuaInterface.IsValid() && !ScriptManager::HasCrashed, "the host starts");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (size_t start = 0; start < input.size() && lines.size() < kMaxTriggerFuzzLines;)
    {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        if (end > start)
            lines.push_back(input.substr(start, end - start));
        start = end + 1;
    }

    const LuaInterface& lua = ScriptManager::LuaInterface;
    const int base = lua.Top();
    ScriptManager::sLoadingFiles.push_back(kTriggerFuzzFile);
    for (const std::string& line : lines)
    {
        const std::string chunk = RegistrationChunk(line);
        Check(lua.RunString(chunk.c_str(), "Fuzz") == 0, "a registration chunk runs");
    }
    ScriptManager::OnAnyLoad(lines.empty() ? std::string() : lines[0]);
    ScriptManager::OnPreThingCreation("FuzzMap");
    for (const std::string& line : lines)
        ScriptManager::OnMenuOpened(line.size() > 2 ? line.substr(2) : std::string());
    ScriptManager::OnUsed(nullptr, nullptr, true);
    RunScriptKeys();
    ScriptManager::sLoadingFiles.pop_back();

    for (const std::shared_ptr<Script>& script : ScriptManager::GetAllScripts())
    {
        Check(script->mFile == kTriggerFuzzFile, "every handler came from the fuzzed file");
        ScriptManager::sPendingRemovals.push_back(script);
    }
    ScriptManager::RemovePendingScripts();
    Check(ScriptManager::GetAllScripts().empty(), "a hot reload leaves none of the file's handlers");
    Check(ScriptKeyCount() == 0, "a hot reload leaves none of the file's debug keys");
    Check(lua.Top() == base, "the stack is as it was");
    return 0;
}
