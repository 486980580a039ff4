// Stand-ins of the action bodies of one family: saves, configuration and content loading.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

#include <string>
#include <vector>

namespace vel
{

namespace
{

std::string JoinPackageNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += " " + name;
    return text;
}

}  // namespace

void ScriptAction::LoadCheckpoint(ScriptActionArgs&)
{
    ReportScriptActionBody("LoadCheckpoint");
}

void ScriptAction::SaveProfile(ScriptActionArgs&)
{
    ReportScriptActionBody("SaveProfile");
}

void ScriptAction::SetConfigOption(ScriptActionArgs&)
{
    ReportScriptActionBody("SetConfigOption");
}

void ScriptAction::PreLoadBinks(ScriptActionArgs&)
{
    ReportScriptActionBody("PreLoadBinks");
}

void ScriptAction::SendSaveFileEmail(ScriptActionArgs&)
{
    ReportScriptActionBody("SendSaveFileEmail");
}

void ScriptAction::LoadPackages(const std::vector<std::string>& names)
{
    ReportScriptActionBody("LoadPackages" + JoinPackageNames(names));
}

void ScriptAction::UnloadPackages(const std::vector<std::string>& names)
{
    ReportScriptActionBody("UnloadPackages" + JoinPackageNames(names));
}

void ScriptAction::LoadVoiceBank(const std::string& name)
{
    ReportScriptActionBody("LoadVoiceBank " + name);
}

void ScriptAction::UnloadVoiceBanks()
{
    ReportScriptActionBody("UnloadVoiceBanks");
}

}  // namespace vel
