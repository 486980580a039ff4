// Stand-ins of the action dispatchers until they are built: each answers its kind's default (no
// result, false, "", a text Value without text, an empty table reference, 0) without running a
// body, and reports through ScriptAction::sCallRecorder as "<dispatcher> <action name>": "Run",
// "RunNoResult", "RunBool", "RunString", "RunValue", "RunIdTable" or "RunNumber". Shutdown reports
// "Shutdown".
#include "Code/Script/ScriptAction.h"

#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Value.h"

namespace vel
{

LeastFormCallRecorder ScriptAction::sCallRecorder;

namespace
{

constexpr const char* kScriptActionOwner = "Script action dispatch";

void ReportDispatch(const char* dispatcher, ScriptActionType action)
{
    ReportLeastFormCall(ScriptAction::sCallRecorder, kScriptActionOwner,
                        std::string(dispatcher) + " " + ScriptAction::GetName(action));
}

}  // namespace

void ScriptAction::Run(ScriptActionType action, ScriptActionArgs&)
{
    ReportDispatch("Run", action);
}

void ScriptAction::RunNoResult(ScriptActionType action, ScriptActionArgs&)
{
    ReportDispatch("RunNoResult", action);
}

bool ScriptAction::RunBool(ScriptActionType action, ScriptActionArgs&)
{
    ReportDispatch("RunBool", action);
    return false;
}

std::string ScriptAction::RunString(ScriptActionType action, ScriptActionArgs&)
{
    ReportDispatch("RunString", action);
    return std::string();
}

Value ScriptAction::RunValue(ScriptActionType action, ScriptActionArgs&)
{
    ReportDispatch("RunValue", action);
    return Value(static_cast<const char*>(nullptr));
}

LuaTable ScriptAction::RunIdTable(ScriptActionType action, ScriptActionArgs&)
{
    ReportDispatch("RunIdTable", action);
    return LuaTable();
}

float ScriptAction::RunNumber(ScriptActionType action, ScriptActionArgs&)
{
    ReportDispatch("RunNumber", action);
    return 0.0f;
}

void ScriptAction::Shutdown()
{
    ReportLeastFormCall(sCallRecorder, kScriptActionOwner, "Shutdown");
}

}  // namespace vel
