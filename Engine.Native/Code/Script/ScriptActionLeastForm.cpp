// The report every stand-in of an action body goes through (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptActionLeastForm.h"

#include "Code/Script/ScriptAction.h"

namespace vel
{

LeastFormCallRecorder ScriptAction::sCallRecorder;

void ReportScriptActionBody(const std::string& call)
{
    ReportLeastFormCall(ScriptAction::sCallRecorder, "The script action bodies", call);
}

}  // namespace vel
