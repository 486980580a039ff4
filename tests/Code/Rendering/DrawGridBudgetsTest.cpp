/*
 * Drives the draw grid's budget checks and its debug display with hand-built input, and reads the
 * outcome from recorded asserts, recorded draw requests or captured window text. The fixture puts
 * shared options, camera, player and script state into a condition where an over-budget frame
 * reports; tests then change parts of it to see the report stop or its limit move. Because that
 * state outlives a test, teardown puts it back.
 */
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Rendering/DrawGridTestSupport.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/ImGuiCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Things with names and a frame's gather records made by hand, with the options, the camera, the
// first player and the script state each check reads set to a frame that reports.
class DrawGridBudgetsTest : public test::DrawGridFixture
{
protected:
    void SetUp() override
    {
        test::DrawGridFixture::SetUp();
        PlayerManager::Instance().AddPlayer(0);
        COMBAT_UNIT_COUNT = 3;
        ScriptManager::LuaInterface.Reset();
        // The interface has to be reset before this, since SetScript runs its chunk in it straight
        // away.
        SetScript("SessionMapState = { WeaponZoomActive = false }");
    }

    void TearDown() override
    {
        ScriptManager::LuaInterface.Close();
        COMBAT_UNIT_COUNT = 0;
        PlayerManager::Instance().ShutDown();
        Camera::Instance().mDebugZoom = 1.0f;
        Resolution::sNonUniformScale = false;
        ConfigOptions::EditingMode = false;
        ConfigOptions::UseNewDebugDisplays = true;
        // The text view test installs a lambda that refers to its own local vector, so the
        // recorder must not stay set once that test is over.
        DrawManager::sRecorder = nullptr;
        // Named creates these records and hands each thing only a plain pointer, so releasing them
        // falls to this fixture.
        for (MapThing* record : mMapThings)
            DeleteMapThing(record);
        test::DrawGridFixture::TearDown();
    }

    static void SetScript(const char* chunk)
    {
        // A fatal assertion leaves only this helper: after a failing chunk the prepare step is
        // skipped, but the calling test carries on.
        ASSERT_EQ(ScriptManager::LuaInterface.RunString(chunk, "DrawGridBudgetsTest"), 0);
        // Runs after the chunk so that the budget check is prepared with the table just set.
        DrawGridManager::PrepareBudgetCheck();
    }

    // Each call makes a new thing, even for a name used before, so 120 calls with "Rock" give 120
    // separate things that are tallied under one name.
    test::GridObstacle& Named(const char* name, bool fromMap = false)
    {
        test::GridObstacle& thing = MakeThing(Rectangle(10, 10, 10, 10), "A");
        thing.mName = HashGuid(name);
        if (fromMap)
        {
            mMapThings.push_back(NewMapThing(__FILE__, __LINE__, "DrawGridBudgetsTest"));
            thing.mMapThing = mMapThings.back();
        }
        return thing;
    }

    // One record of `drawn` things (`mapThings` of them from the map), every entry drawing `thing`.
    GatherJobData Record(uint32_t drawn, uint32_t mapThings, Thing& thing)
    {
        mList.assign(drawn, &thing);
        GatherJobData record;
        record.mThingCount = drawn;
        record.mMapThingCount = mapThings;
        // The record points at the fixture's own list, so the next call to Record changes what an
        // earlier record refers to. Use one record at a time.
        record.mDrawList = &mList;
        return record;
    }

    std::vector<IRenderComponent*> mList;
    std::vector<MapThing*> mMapThings;
};

TEST_F(DrawGridBudgetsTest, ASquareOfTwoHundredNamesItsMostCommonThing)
{
    ThingSquare square;
    for (int i = 0; i < 120; ++i)
        square.Insert(ThingHandle(&Named("Rock")), 0);
    for (int i = 0; i < 80; ++i)
        square.Insert(ThingHandle(&Named("Bush")), 0);

    test::AssertRecorder asserts;
    // The count is passed separately from the square: 199 stays quiet although the square holds
    // 200 things. The limit itself already reports at 200, unlike the frame budget, which is quiet
    // at 900 and reports at 901.
    DrawGridManager::CheckSquareBudget(199, 1, 2, square);
    EXPECT_EQ(asserts.Count(), 0u);
    DrawGridManager::CheckSquareBudget(200, 1, 2, square);
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_TRUE(asserts.Saw("GridSquare Drawn Object Budget Exceeded: (200 / 200) at (1, 2).  Worst offender: Rock (120)"));

    // The same call that has just reported now adds nothing, so the count stays at 1.
    Camera::Instance().mDebugZoom = 0.5f;
    DrawGridManager::CheckSquareBudget(200, 1, 2, square);
    EXPECT_EQ(asserts.Count(), 1u) << "zoomed out for debugging";
}

TEST_F(DrawGridBudgetsTest, EqualCountsNameTheSmallerNameId)
{
    const HashGuid first("BudgetTieFirst");
    const HashGuid second("BudgetTieSecond");
    // Ties are settled by hash id, not by spelling or insertion order, so the expected name is
    // worked out from the ids.
    const HashGuid smaller = first.GetId() < second.GetId() ? first : second;
    ThingSquare square;
    for (int i = 0; i < 100; ++i)
    {
        square.Insert(ThingHandle(&Named(first.c_str())), 0);
        square.Insert(ThingHandle(&Named(second.c_str())), 0);
    }
    test::AssertRecorder asserts;
    DrawGridManager::CheckSquareBudget(200, 0, 0, square);
    EXPECT_TRUE(asserts.Saw(std::string("Worst offender: ") + smaller.c_str() + " (100)"));
}

TEST_F(DrawGridBudgetsTest, TheFrameBudgetReportsPastNineHundredUnlessZoomLetterboxOrWeaponZoom)
{
    Thing& rock = Named("Rock");
    test::AssertRecorder asserts;
    GatherJobData record = Record(900, 0, rock);
    DrawGridManager::CheckBudgets(&record, 1);
    EXPECT_EQ(asserts.Count(), 0u);

    record = Record(901, 0, rock);
    DrawGridManager::CheckBudgets(&record, 1);
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_TRUE(asserts.Saw("Drawn Object Budget Exceeded: (901 / 900). Worst offender: Rock (901)"));

    struct Case
    {
        const char* mWhat;
        float mDebugZoom;
        bool mLetterbox;
        const char* mScript;
    };
    // Each row departs from the reporting state in one respect and reuses the 901-thing record, so
    // silence can only come from that one change.
    const Case quiet[] = {
        {"debug zoom 0.5", 0.5f, false, "SessionMapState = { WeaponZoomActive = false }"},
        {"letterbox", 1.0f, true, "SessionMapState = { WeaponZoomActive = false }"},
        {"weapon zoom", 1.0f, false, "SessionMapState = { WeaponZoomActive = true }"},
        {"no session state", 1.0f, false, "SessionMapState = nil"},
    };
    for (const Case& c : quiet)
    {
        // All three settings are written for every row; otherwise the zoom of the first row would
        // keep the later ones quiet.
        Camera::Instance().mDebugZoom = c.mDebugZoom;
        Resolution::sNonUniformScale = c.mLetterbox;
        SetScript(c.mScript);
        asserts.Clear();
        DrawGridManager::CheckBudgets(&record, 1);
        EXPECT_EQ(asserts.Count(), 0u) << c.mWhat;
    }
}

TEST_F(DrawGridBudgetsTest, BlockedInputRaisesBothBudgetsOutsideEditingMode)
{
    Thing& rock = Named("Rock", true);
    PlayerManager::Instance().GetFirstPlayer()->mInputEnabled = false;
    test::AssertRecorder asserts;
    // Blocked input lifts the limits from 900 to 1125 things and from 800 to 1000 map things. Both
    // counts sit exactly on their limit here, which is still quiet.
    GatherJobData record = Record(1125, 1000, rock);
    DrawGridManager::CheckBudgets(&record, 1);
    EXPECT_EQ(asserts.Count(), 0u);

    record = Record(1126, 1001, rock);
    DrawGridManager::CheckBudgets(&record, 1);
    EXPECT_TRUE(asserts.Saw("Drawn Object Budget Exceeded: (1126 / 1125)"));
    // The offender's number is tallied from the draw list, where all 1126 entries are the same map
    // thing, and not from the record's map thing count of 1001.
    EXPECT_TRUE(asserts.Saw("Drawn MapThing Budget Exceeded: (1001 / 1000). Worst offender: Rock (1126)"));

    // Input is still blocked, yet editing mode brings back the lower limits, so 901 and 801 are
    // enough to report.
    ConfigOptions::EditingMode = true;
    asserts.Clear();
    record = Record(901, 801, rock);
    DrawGridManager::CheckBudgets(&record, 1);
    EXPECT_TRUE(asserts.Saw("Drawn Object Budget Exceeded: (901 / 900)"));
    EXPECT_TRUE(asserts.Saw("Drawn MapThing Budget Exceeded: (801 / 800)"));
}

TEST_F(DrawGridBudgetsTest, TheTextViewDrawsBothCountsAndMovesDownALine)
{
    ConfigOptions::UseNewDebugDisplays = false;
    std::vector<std::string> texts;
    DrawManager::sRecorder = [&texts](const DrawRequest& request) {
        if (request.mKind == DrawRequest::Kind::DebugString)
            texts.push_back(request.mText);
    };
    const Vector2 next = DrawGridManager::DrawDebug(Vector2(100.0f, 40.0f));
    // Only y moves, from 40 to 60: the returned position is where the next line of text goes.
    EXPECT_EQ(next, Vector2(100.0f, 60.0f));
    // The expected text uses the manager's current counters, so the test doesn't depend on what
    // they hold beforehand.
    const int32_t drawn = static_cast<int32_t>(DrawGridManager::GetDrawnThings());
    char expected[64];
    std::snprintf(expected, sizeof(expected), "Drawn Things: %4d (%4d) ", drawn, DrawGridManager::GetMaxDrawnThings());
    EXPECT_EQ(texts, std::vector<std::string>{expected});
}

TEST_F(DrawGridBudgetsTest, TheWindowShowsTheCountsAndTheGridSize)
{
    World world;
    world.mGroupManager = VEL_NEW(GroupManager);
    world.mGroupManager->GetOrCreateGroup(HashGuid("Standing"));
    FileThing(Rectangle(10, 10, 10, 10), "Standing");
    // Lies in a different square from the first thing, so the count of 2 below covers the whole
    // group.
    FileThing(Rectangle(2000, 10, 10, 10), "Standing");

    test::ImGuiCapture imgui;
    const std::string shown = imgui.Frame([] { DrawGridManager::DrawDebug(Vector2(10.0f, 10.0f)); });
    EXPECT_NE(shown.find("Drawn Things:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Max Drawn:"), std::string::npos) << shown;
    const SpatialHash32& grid = DrawGridManager::GetGrid();
    const std::string size = "Grid Size: " + std::to_string(grid.mGridWidth) + " x " + std::to_string(grid.GetGridHeight());
    EXPECT_NE(shown.find(size), std::string::npos) << shown;
    EXPECT_NE(shown.find("Num Things:    2"), std::string::npos) << shown;

    // No group has this name, so the window has no group to count and leaves that line out.
    ConfigOptions::DebugSortGroupName = "Nowhere";
    const std::string unselected = imgui.Frame([] { DrawGridManager::DrawDebug(Vector2(10.0f, 10.0f)); });
    EXPECT_EQ(unselected.find("Num Things:"), std::string::npos) << unselected;
    // This class's TearDown doesn't touch the option, so the test puts it back itself.
    ConfigOptions::DebugSortGroupName = "Standing";
}

}  // namespace
}  // namespace vel
