// Stand-in of the launch screen's hand-over until the screens are built: once the boot load is done
// the gameplay layer is made and the first player takes the keyboard and mouse. With the option
// DirectLoadShell off (and DemoMode off) the first map starts: the current profile's save restored
// with DirectLoadCheckpoint, the developer save named by DirectLoadSave, else the map the option
// DirectLoad names, begun through the world's begin request (a name without a ".map_text" file in
// the maps folder is logged and nothing is begun). A save that does not restore queues
// "SaveErrorCorruptPC" and the DirectLoad map starts instead. Then the launch screen leaves. The
// boot announcement and the main menu of the default path do not exist yet, so with DirectLoadShell
// on the game stays at the launch screen's picture.
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"
#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <memory>

namespace vel
{
namespace
{
// The restored save's map is begun by the restore; false when there was nothing to restore.
bool RestoreBootSave(ScreenManager* screens)
{
    const std::string& profile = ProfileManager::sCurrentProfileName;
    std::string fileName;
    std::unique_ptr<BinaryLoadData> loadData;
    uint8_t result = 0;
    if (ConfigOptions::DirectLoadCheckpoint)
    {
        VEL_LOG(kLogInfo, "loading default profile: %s", profile.c_str());
        fileName = PlatformFile::ChangeExtension(profile, ".sav");
        result = ProgressManager::LoadVerified(profile, fileName, loadData, sLocalSaveDevice);
    }
    else if (!ConfigOptions::DirectLoadSave.empty())
    {
        fileName = ConfigOptions::DirectLoadSave;
        result = ProgressManager::DevLoad(profile, fileName, loadData);
    }
    else
    {
        return false;
    }
    if (result == 3 && ProgressManager::Restore(loadData))
        return true;
    if ((result == 2 || result == 3) && screens != nullptr)
        screens->ReportError({"SaveErrorCorruptPC", "", fileName, profile, "", 0});
    return false;
}
}  // namespace

void LaunchScreen::Update(float dt, PlayerManager* players)
{
    GameScreen::Update(dt, players);
    if (IsExiting() || !IsDoneLoading() || ConfigOptions::DirectLoadShell)
        return;
    ReportLeastFormCall(LeastFormCallRecorder(), "The launch screen", "Hand over to gameplay");
    App* app = App::Instance();
    if (!app->GetScreenManager()->HasScreen(GameplayScreen::kType))
        app->CreateGameplayScreen();
    PlayerManager& playerManager = PlayerManager::Instance();
    if (playerManager.GetFirstPlayer() == nullptr)
        playerManager.AssignController(playerManager.AddPlayer(0), InputHandler::MousePlayerIndex);
    World* world = World::Instance();
    if (world != nullptr && !ConfigOptions::DemoMode && !RestoreBootSave(app->GetScreenManager()))
    {
        const std::string& map = ConfigOptions::DirectLoad;
        if (FileSystem::Exists(FileSystem::ResolvePath(kResourceMaps, map + ".map_text")))
        {
            world->mNextMapName = map;
            world->mBeginRequest = BeginRequest::LoadMap;
            world->mClearOnBegin = true;
        }
        else
        {
            VEL_LOG(kLogError, "The map %s has no .map_text file in the maps folder; nothing is begun", map.c_str());
        }
    }
    ExitScreen();
}

}  // namespace vel
