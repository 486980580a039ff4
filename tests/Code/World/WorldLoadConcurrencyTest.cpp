#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Support/AssertRecorder.h"
#include "WorldLoadFixture.h"

namespace vel
{
namespace
{

using WorldLoadConcurrencyTest = test::WorldLoadFixture;

// The main thread keeps stepping and drawing the screens (the load screen over the gameplay
// screen) while the loader threads read the map and fill the world.
TEST_F(WorldLoadConcurrencyTest, AFullLoadWhileTheMainThreadDrawsTheLoadScreen)
{
    test::AssertRecorder asserts;
    ScreenManager* screens = mApp->GetScreenManager();
    screens->PushScreen(VEL_NEW(GameplayScreen, screens));
    mWorld->mNextMapName = "LoadTest";
    mWorld->mBeginRequest = BeginRequest::LoadMap;
    mWorld->mClearOnBegin = true;
    ASSERT_TRUE(test::WaitFor([&] {
        screens->Update(1.0f / 60.0f);
        screens->Draw(1.0f / 60.0f);
        return ScriptManager::sLoadInProgress == 0 && mWorld->mFrameCount >= 1;
    }));
    EXPECT_NE(mWorld->GetThing(1), nullptr);
    EXPECT_NE(mWorld->GetThing(6), nullptr);
    const int32_t frames = mWorld->mFrameCount;
    screens->Update(1.0f / 60.0f);
    EXPECT_EQ(mWorld->mFrameCount, frames + 1) << "the world steps once the map runs";
}

}  // namespace
}  // namespace vel
