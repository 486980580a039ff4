#pragma once
// The report of the stand-ins of the action bodies whose families are not built yet: one file of
// stand-ins per family, ScriptAction<Family>LeastForm.cpp, which that family's build deletes. Each
// stand-in answers its kind's default (nothing, false, "", a name id or text of none, a text Value
// without text, an empty table reference, 0) and reports through ScriptAction::sCallRecorder as its
// action's name, followed by the values a dispatcher passes in where it passes more than the
// arguments.
#include <string>

namespace vel
{

void ReportScriptActionBody(const std::string& call);

}  // namespace vel
