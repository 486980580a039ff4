// The "Debug Sort" and "Debug Draw Bounds" panels over the groups "Walls", "Props" and "Standing":
// the group visibility requests, the text form's layout, the sort figures and a chosen group that
// does not exist.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugText.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/WorldDebug.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Loads three named groups into the world's group manager and picks "Walls" as the one the panels
// work on.
class WorldDebugPanelsTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        std::vector<MapThingGroup> groups;
        for (const char* name : {"Walls", "Props", "Standing"})
            groups.emplace_back(HashGuid(name));
        mWorld->GetGroupManager()->Load(groups);
        ConfigOptions::DebugSortGroupName = "Walls";
    }

    void TearDown() override
    {
        // The options, sort settings and recorder are static, so they are put back by hand for the
        // tests that follow.
        ConfigOptions::DebugSortGroupName = "Standing";
        ConfigOptions::UseNewDebugDisplays = true;
        WorldDebug::sDebugSortSettings = DebugSortSettings();
        DrawManager::sRecorder = nullptr;
        WorldFixture::TearDown();
    }

    // One flag per group, in the manager's own order.
    std::vector<bool> Visibility()
    {
        std::vector<bool> visible;
        for (const MapThingGroup& group : mWorld->GetGroupManager()->GetGroups())
            visible.push_back(group.IsVisible());
        return visible;
    }
};

TEST_F(WorldDebugPanelsTest, HideOthersHidesEveryGroupButTheChosenAndShowOthersShowsThemAll)
{
    GroupManager& groups = *mWorld->GetGroupManager();
    ASSERT_GE(groups.GetGroups().size(), 3u);
    groups.HideGroup(HashGuid("Props"));
    // Set directly, in place of a click in the panel. ApplyGroupVisibilityRequests carries the
    // request out and clears it, so it takes effect once.
    WorldDebug::sDebugSortSettings.mHideOthersRequested = true;
    WorldDebug::ApplyGroupVisibilityRequests();
    EXPECT_FALSE(WorldDebug::sDebugSortSettings.mHideOthersRequested);
    EXPECT_TRUE(groups.IsGroupVisible(HashGuid("Walls")));
    EXPECT_FALSE(groups.IsGroupVisible(HashGuid("Props")));
    EXPECT_FALSE(groups.IsGroupVisible(HashGuid("Standing")));
    for (const MapThingGroup& group : groups.GetGroups())
        EXPECT_EQ(group.IsVisible(), group.GetName() == HashGuid("Walls")) << group.GetName().c_str();

    WorldDebug::sDebugSortSettings.mShowOthersRequested = true;
    WorldDebug::ApplyGroupVisibilityRequests();
    EXPECT_FALSE(WorldDebug::sDebugSortSettings.mShowOthersRequested);
    // Props was hidden before "Hide Others" and is shown all the same.
    EXPECT_EQ(Visibility(), std::vector<bool>(groups.GetGroups().size(), true));
}

TEST_F(WorldDebugPanelsTest, TheTextFormEndsNineLinesBelowItsPosition)
{
    ConfigOptions::UseNewDebugDisplays = false;
    // TearDown doesn't restore the line height, so the test saves it and puts it back itself.
    const int32_t savedLineHeight = sDebugLineHeight;
    sDebugLineHeight = 12;
    int32_t begins = 0;
    int32_t ends = 0;
    DrawManager::sRecorder = [&](const DrawRequest& request) {
        begins += request.mKind == DrawRequest::Kind::Begin ? 1 : 0;
        ends += request.mKind == DrawRequest::Kind::End ? 1 : 0;
    };
    // Stands for the batch a caller has open when it calls the panel. The panel ends it to draw
    // its own text and must leave one open on return, or the End below would have no partner.
    DrawManager::Begin(0, 1, 0, 0);
    const Vector2 below = WorldDebug::DrawDebugSortPanel(0, Vector2(1440.0f, 81.0f));
    // The caller's batch was ended and one is open again for it.
    EXPECT_TRUE(DrawManager::IsInBegin());
    DrawManager::End();
    sDebugLineHeight = savedLineHeight;
    EXPECT_EQ(below.x, 1440.0f);
    // Nine lines of 12 make 108, so the next panel would start at y = 189.
    EXPECT_EQ(below.y, 81.0f + 9.0f * 12.0f);
    // Equal counts show that each batch opened was also closed, those of the panel included.
    EXPECT_EQ(begins, ends);
}

TEST_F(WorldDebugPanelsTest, ANamedGroupThatDoesNotExistDrawsNoBounds)
{
    ConfigOptions::DebugSortGroupName = "NoSuchGroup";
    std::vector<IRenderComponent*> components;
    EXPECT_FALSE(WorldDebug::CollectDebugGroupComponents(components));
    int32_t requests = 0;
    // Counts requests of every kind, so even an empty Begin and End pair would fail the test.
    DrawManager::sRecorder = [&requests](const DrawRequest&) { ++requests; };
    WorldDebug::DrawDebugBoundsPanel(0, Vector2(1776.0f, 81.0f));
    EXPECT_EQ(requests, 0);
    ConfigOptions::DebugSortGroupName = "Walls";
    // The same call succeeds once the name matches a loaded group, so the refusal above came from
    // the name alone.
    EXPECT_TRUE(WorldDebug::CollectDebugGroupComponents(components));
}

// The share is sorts over updates, times 100: 1 sort in 4 updates gives 25. Zero updates need a
// case of their own, since 0 / 0 in floating point isn't a number.
TEST(WorldDebugSortFiguresTest, TheSortShareIsZeroBeforeAnyUpdateAndAHundredForASortEachUpdate)
{
    EXPECT_EQ(WorldDebug::GetSortPercentage(0, 0), 0.0f);
    EXPECT_EQ(WorldDebug::GetSortPercentage(7, 7), 100.0f);
    EXPECT_EQ(WorldDebug::GetSortPercentage(1, 4), 25.0f);
}

}  // namespace
}  // namespace vel
