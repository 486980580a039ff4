// The built action bodies of the family of saves, configuration and content loading; the others
// are still stand-ins (ScriptActionContentLeastForm.cpp).
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/World/World.h"

namespace vel
{

// Goes back to the last save: the gameplay screen restores it at its next update, and the load
// screen shows the given background colour.
void ScriptAction::LoadCheckpoint(ScriptActionArgs& args)
{
    if (!ConfigOptions::AllowSaveLoad)
        return;
    GameplayScreen::RequestRestore(PlatformFile::NormalizePath(ProfileManager::sCurrentSavePath));
    const Color background = args.GetColorByName("LoadBackgroundColor", Color(0xFF000000u));
    if (World* world = World::Instance())
        world->mLoadBackgroundColor = background;
}

}  // namespace vel
