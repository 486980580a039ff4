#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Script/ScriptManager.h"

namespace vel
{

std::map<std::string, SaveInfo> LoadSaveScreen::mSaveInfos;

void LoadSaveScreen::LoadDevSave(const std::string& fileName)
{
    // No picker can be open yet, so there is none to leave first.
    LiveEditor::AttemptLeave([fileName] {
        ConfigOptions::ResetRoomData = false;
        ConfigOptions::LastManualLoadName = fileName;
        ConfigOptions::DirectLoadSave = fileName;
        ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
        ScriptManager::StartDevLoad(fileName);
    });
}

void LoadSaveScreen::LoadLastManualLoad()
{
    const std::string name = ConfigOptions::LastManualLoadName;
    if (!name.empty())
        LoadDevSave(name);
}

}  // namespace vel
