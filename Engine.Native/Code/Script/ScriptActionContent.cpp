// Action bodies of the saves family: checkpoint saves, the checkpoint-validity marker and the
// save-file query. The rest of the family (configuration and content loading) is still in
// ScriptActionContentLeastForm.cpp.
#include "Code/Script/ScriptAction.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptActionArgs.h"

#include <string>
#include <vector>

namespace vel
{

void ScriptAction::SaveCheckpoint(ScriptActionArgs& args)
{
    if (ConfigOptions::RepeatSaveOnLoad)
        return;
    ProgressManager::sDevSaveName = args.GetString("DevSaveName", "");
    ProgressManager::sSaveName = args.GetString("SaveName", "");
    if (args.HasKey("StartNextMap"))
    {
        ProgressManager::sSaveOnNextMapBegin = true;
        return;
    }
    const bool suspendNonPersisted = args.GetBool("SuspendNonPersisted", false);
    const bool showSaveSpinner = args.GetBool("ShowSaveSpinner", true);
    const std::string nextMap = args.GetString("LoadOnlyStartNextMap", "");
    ProgressManager::Save(ProfileManager::sCurrentProfileName + ProgressManager::sSaveName, nextMap,
                          suspendNonPersisted, showSaveSpinner);
}

bool ScriptAction::HasSaveFile(ScriptActionArgs& args)
{
    const std::vector<std::string>& names = args.GetNames();
    return ProgressManager::HasSaveFile(ProfileManager::sCurrentProfileName + (names.empty() ? "" : names.front()));
}

void ScriptAction::ValidateCheckpoint(ScriptActionArgs& args)
{
    ConfigOptions::ValidCheckpoint = args.GetBool("Value", true);
    ProgressManager::SaveValidCheckpoint(ProfileManager::sCurrentProfileName, ConfigOptions::ValidCheckpoint);
}

}  // namespace vel
