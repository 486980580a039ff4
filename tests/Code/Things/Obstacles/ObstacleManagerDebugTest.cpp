// The thing inspector in a headless ImGui frame: which things it lists for a cursor and an id.
#include "Code/Things/Obstacles/ObstacleManager.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/World/Camera.h"
#include "Support/ImGuiCapture.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

class ObstacleManagerDebugTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        test::WorldFixture::SetUp();
        AddObstacleData("Marker", false, false, 2.0f);
        mWorld->mFrameCount = 1;
        ObstacleManager::sThingIdFilter = -1;
        ObstacleManager::sThingIdFound = false;
    }

    void TearDown() override
    {
        ObstacleManager::sThingIdFilter = -1;
        ObstacleManager::sThingIdFound = false;
        test::WorldFixture::TearDown();
    }

    // A marker placed on the screen, so that its marker point is its location.
    int32_t SpawnOnScreen(Vector2 location)
    {
        Obstacle& obstacle = ObstacleOf(Spawn("Marker", location));
        obstacle.mUseScreenLocation = true;
        return obstacle.mId;
    }

    std::string Frame(Vector2 cursor)
    {
        return mImGui.Frame([&] {
            ImGui::Begin("Things");
            ObstacleManager::DrawDebugWindow(Vector2(0.0f, 0.0f), cursor, cursor, Camera::Instance());
            ImGui::End();
        });
    }

    static bool Lists(const std::string& text, int32_t id)
    {
        return text.find("Id: " + std::to_string(id) + ",") != std::string::npos;
    }

    test::ImGuiCapture mImGui;
};

TEST_F(ObstacleManagerDebugTest, AThingIsListedWhileItsMarkerIsWithinFiftyPixels)
{
    const int32_t near = SpawnOnScreen(Vector2(100.0f, 100.0f));
    const int32_t far = SpawnOnScreen(Vector2(400.0f, 100.0f));
    const std::string at49 = Frame(Vector2(149.0f, 100.0f));
    EXPECT_TRUE(Lists(at49, near)) << at49;
    EXPECT_FALSE(Lists(at49, far));
    EXPECT_NE(at49.find("Locked Cursor Pos: { X: 149.00, Y: 100.00 }"), std::string::npos);
    EXPECT_FALSE(Lists(Frame(Vector2(150.0f, 100.0f)), near));
}

TEST_F(ObstacleManagerDebugTest, TheIdFilterListsItsThingAloneWhereverItIs)
{
    const int32_t near = SpawnOnScreen(Vector2(100.0f, 100.0f));
    const int32_t far = SpawnOnScreen(Vector2(900.0f, 700.0f));
    ObstacleManager::sThingIdFilter = far;
    const std::string found = Frame(Vector2(100.0f, 100.0f));
    EXPECT_TRUE(Lists(found, far)) << found;
    EXPECT_FALSE(Lists(found, near));
    EXPECT_TRUE(ObstacleManager::sThingIdFound);

    // An id that matches nothing leaves the search by the cursor as it is.
    ObstacleManager::sThingIdFilter = 9999;
    ObstacleManager::sThingIdFound = false;
    const std::string none = Frame(Vector2(100.0f, 100.0f));
    EXPECT_TRUE(Lists(none, near)) << none;
    EXPECT_FALSE(ObstacleManager::sThingIdFound);
}

TEST_F(ObstacleManagerDebugTest, NothingIsDrawnBeforeTheWorldsFirstStepOrForAThingOutsideTheGroups)
{
    const int32_t id = SpawnOnScreen(Vector2(100.0f, 100.0f));
    mWorld->mFrameCount = 0;
    EXPECT_EQ(Frame(Vector2(100.0f, 100.0f)).find("Hold ALT"), std::string::npos);
    mWorld->mFrameCount = 1;
    // A draw group the world does not list is skipped rather than read.
    ObstacleOf(mObstacles->GetList(ObstacleListKey::All).front()).mGroupNames = {HashGuid("Nowhere")};
    EXPECT_FALSE(Lists(Frame(Vector2(100.0f, 100.0f)), id));
}

}  // namespace
}  // namespace vel
