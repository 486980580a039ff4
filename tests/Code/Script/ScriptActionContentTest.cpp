#include "Code/Script/ScriptAction.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"

#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

// "LoadCheckpoint" goes back to the last save through the gameplay screen's restore request and
// colours the load screen; with saving and loading off it does nothing at all.
TEST(ScriptActionContentTest, LoadCheckpointRequestsTheLastSaveOnlyWhileSavingIsAllowed)
{
    test::ScriptTestHost host;
    World::Init();
    World* world = World::Instance();
    const bool savedAllow = ConfigOptions::AllowSaveLoad;
    ProfileManager::sCurrentSavePath = "saves//Profile1.sav";
    world->mLoadBackgroundColor = Color(0u);

    ConfigOptions::AllowSaveLoad = false;
    ScriptActionArgs coloured = host.MakeArgs("{ LoadBackgroundColor = { 10, 20, 30, 255 } }");
    ScriptAction::LoadCheckpoint(coloured);
    EXPECT_TRUE(ScriptManager::sRestoreName.empty());
    EXPECT_EQ(world->mLoadBackgroundColor, Color(0u));

    ConfigOptions::AllowSaveLoad = true;
    ScriptAction::LoadCheckpoint(coloured);
    EXPECT_EQ(ScriptManager::sRestoreName, PlatformFile::NormalizePath("saves//Profile1.sav"));
    EXPECT_EQ(world->mLoadBackgroundColor, Color(10, 20, 30, 255));

    ScriptActionArgs plain = host.MakeArgs("{}");
    ScriptAction::LoadCheckpoint(plain);
    EXPECT_EQ(world->mLoadBackgroundColor, Color(0xFF000000u)) << "opaque black by default";

    ConfigOptions::AllowSaveLoad = savedAllow;
    ProfileManager::sCurrentSavePath.clear();
    ScriptManager::sRestoreName.clear();
    ScriptManager::sPreviousRestoreName.clear();
    World::Exit();
}

}  // namespace
}  // namespace vel
