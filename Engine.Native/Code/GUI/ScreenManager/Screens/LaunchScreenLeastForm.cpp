// Stand-in of the launch screen's hand-over until the screens are built: once the boot load is done
// the gameplay layer is made, the first player takes the keyboard and mouse, and with the option
// DirectLoadShell off the map the option DirectLoad names is begun through the world's begin
// request (a name without a ".map_text" file in the maps folder is logged and nothing is begun);
// then the launch screen leaves. The boot announcement and the main menu of the default path do not
// exist yet, so with DirectLoadShell on the game stays at the launch screen's picture.
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"
#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/PlayerManager.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

namespace vel
{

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
    const std::string& map = ConfigOptions::DirectLoad;
    World* world = World::Instance();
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
    ExitScreen();
}

}  // namespace vel
