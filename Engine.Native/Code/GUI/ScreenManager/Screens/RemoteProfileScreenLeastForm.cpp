// Stand-in of the profile selection screen until the profile screens are built: the screen on
// the stack with the save lists it was given, blocking the input below it; its construction is
// reported through RemoteProfileScreen::sCallRecorder ("RemoteProfileScreen local <n> remote <n>").
// Its first update starts a new game as choosing an empty slot does ("RemoteProfileScreen new
// game"): the application's reset (which removes the menus, this screen too) and the begin request
// of the DirectLoad map. The Cancel control closes it.
#include "Code/GUI/ScreenManager/Screens/RemoteProfileScreen.h"

#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/World/World.h"

#include <string>
#include <utility>

namespace vel
{

LeastFormCallRecorder RemoteProfileScreen::sCallRecorder;

RemoteProfileScreen::RemoteProfileScreen(ScreenManager& manager, IPlatformSaveDevice* localSaveDevice,
                                         IPlatformSaveDevice* remoteSaveDevice, std::vector<SaveInfo>&& remoteSaves,
                                         std::vector<SaveInfo>&& localSaves)
    : GameScreen(kType),
      mLocalSaves(std::move(localSaves)),
      mRemoteSaves(std::move(remoteSaves)),
      mLocalSaveDevice(localSaveDevice),
      mRemoteSaveDevice(remoteSaveDevice)
{
    mScreenManager = &manager;
    mBlocksInputBelow = true;
    ReportLeastFormCall(sCallRecorder, "The profile screen",
                        "RemoteProfileScreen local " + std::to_string(mLocalSaves.size()) + " remote " +
                            std::to_string(mRemoteSaves.size()));
}

bool RemoteProfileScreen::HandleInput(InputHandler* input, float)
{
    static const HashGuid kCancel("Cancel");
    if (input != nullptr && !mIsExiting && input->IsControlPressed(Controls::GetControl(kCancel)))
        ExitScreen();
    return true;
}

void RemoteProfileScreen::Update(float dt, PlayerManager* players)
{
    GameScreen::Update(dt, players);
    if (mNewGameStarted)
        return;
    mNewGameStarted = true;
    ReportLeastFormCall(sCallRecorder, "The profile screen", "RemoteProfileScreen new game");
    if (App::Exists())
        App::Instance()->Reset(false);
    if (World* world = World::Instance())
        world->RequestMapStart(ConfigOptions::DirectLoad, BeginRequest::LoadMap);
}

}  // namespace vel
