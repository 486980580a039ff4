/*
 * Checks how lights get from their owners into draw lists. AddLight queues an obstacle's light for
 * filing and keeps another thing's light ungridded; Update files the queue into one grid per group
 * and deletes removed lights; a gathering then culls against the camera view and fills mDrawMap,
 * and UpdateAnimations advances what was drawn. Tests therefore call Update between a change and
 * the gathering that should show it, except where the delay itself is tested. The later tests
 * cover kept bounds, fading, resets and the debug window.
 */
#include "Code/Things/Systems/LightSystem.h"

#include "Code/GUI/Input/CursorManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/LightTestSupport.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Support/AssertRecorder.h"
#include "Support/ImGuiCapture.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace vel::test
{
namespace
{

// How often a square lists the light.
size_t CountListed(const std::vector<LightGridEntry>& cell, const Light* light)
{
    return static_cast<size_t>(std::count_if(cell.begin(), cell.end(),
                                             [light](const LightGridEntry& entry) { return entry.mLight == light; }));
}

// A thing the light system files in a grid (obstacles do).
class GriddedThing : public Thing
{
public:
    GameDataType GetDataType() const override { return GameDataType::Obstacle; }
};

// Shares one system, one camera and one draw map among its helpers. The view starts as large as
// the map, so a test that wants culling narrows it itself.
class LightSystemTest : public LightFixture
{
protected:
    void SetUp() override
    {
        LightFixture::SetUp();
        JobSystem::Initialize(2, 4);
        LoadGroups({"A", "B", "Hidden"}, {"Hidden"});
        // 10,000 pixels a side: squares of 512, 20 columns and 32 rows.
        mLights.InitForMap(Rectangle(0, 0, 10000, 10000));
        Camera::Instance().mViewRect = Rectangle(0, 0, 10000, 10000);
        MakeTexture("Glow", 400, 400);
    }

    void TearDown() override
    {
        JobSystem::Cleanup();
        LightFixture::TearDown();
    }

    // The light is only queued on return; it reaches a grid with the next Update. Its texture is
    // 400 pixels a side, so its bounds reach 200 pixels from the location: at 1000 they run from
    // 800 to 1200.
    Thing& AddGridded(int32_t id, Vector2 location, const char* group)
    {
        mThings.push_back(std::make_unique<GriddedThing>());
        Thing& thing = *mThings.back();
        MakeLive(thing, id);
        thing.mLocation = location;
        thing.mGroupNames = {HashGuid(group)};
        thing.mLight = mLights.AddLight(HashGuid("Glow"), &thing);
        return thing;
    }

    // One gathering as the draw pass runs it.
    void Gather()
    {
        Job* root = mLights.BeginGathering(mDrawMap);
        JobSystem::Run(root);
        JobSystem::Wait(root);
        mLights.EndGathering(mDrawMap);
    }

    // Indexing the map creates an empty list for a group it lacks, so a test that a group is
    // absent has to ask contains instead.
    size_t CountIn(const char* group, const Light* light)
    {
        const auto& list = mDrawMap[HashGuid(group)];
        return static_cast<size_t>(std::count(list.begin(), list.end(), light));
    }

    // Looks only at the grid's record of filed lights, not at its squares. Tests that care about
    // leftovers in the squares count them separately.
    bool IsFiledIn(const char* group, const Light* light)
    {
        const auto grid = mLights.mGrids.find(HashGuid(group));
        return grid != mLights.mGrids.end() && grid->second.mRanges.count(const_cast<Light*>(light)) != 0;
    }

    GroupDrawMap mDrawMap;
};

TEST_F(LightSystemTest, TextureLightsAreGriddedForObstaclesAndTestedEveryPassForOtherThings)
{
    Thing& obstacle = AddGridded(1, Vector2(1000.0f, 1000.0f), "A");
    Thing& unit = AddThing(2, Vector2(2000.0f, 2000.0f), "A");
    unit.mLight = mLights.AddLight(HashGuid("Glow"), &unit);
    EXPECT_EQ(obstacle.mLight->mId, 0);
    EXPECT_EQ(unit.mLight->mId, 1);
    EXPECT_TRUE(mLights.mToUpdate.contains(obstacle.mLight));
    EXPECT_TRUE(mLights.mUngridded.contains(unit.mLight));

    mLights.Update(0.0f);
    EXPECT_TRUE(IsFiledIn("A", obstacle.mLight));
    EXPECT_TRUE(mLights.mToUpdate.empty());
    // The count takes in both kinds, the filed light and the ungridded one.
    EXPECT_EQ(mLights.GetLightCount(), 2u);

    Gather();
    EXPECT_EQ(CountIn("A", obstacle.mLight), 1u);
    EXPECT_EQ(CountIn("A", unit.mLight), 1u);
}

TEST_F(LightSystemTest, ALightOverSeveralSquaresIsDrawnOnceAndAHiddenOwnersNever)
{
    // 824..1224 on both axes: two columns and two rows of 512-pixel squares.
    Thing& wide = AddGridded(1, Vector2(1024.0f, 1024.0f), "A");
    // One hidden owner has a gridded light and the other an ungridded one, so both ways into the
    // list must respect mVisible.
    Thing& hidden = AddGridded(2, Vector2(3000.0f, 3000.0f), "B");
    hidden.mVisible = false;
    Thing& hiddenUnit = AddThing(3, Vector2(3000.0f, 3000.0f), "B");
    hiddenUnit.mVisible = false;
    hiddenUnit.mLight = mLights.AddLight(HashGuid("Glow"), &hiddenUnit);
    mLights.Update(0.0f);

    const LightGrid& grid = mLights.mGrids.find(HashGuid("A"))->second;
    size_t squares = 0;
    for (const auto& cell : grid.mCells)
        squares += CountListed(cell, wide.mLight);
    EXPECT_EQ(squares, 4u);

    Gather();
    EXPECT_EQ(CountIn("A", wide.mLight), 1u);
    // Asserted before the indexing below, which would itself create the list.
    ASSERT_TRUE(mDrawMap.contains(HashGuid("B")));
    EXPECT_TRUE(mDrawMap[HashGuid("B")].empty()) << "the group keeps an empty list";
}

TEST_F(LightSystemTest, AViewStartingInsideALightsSquaresDrawsItOnce)
{
    // 824..1224 on both axes: squares (1,1) to (2,2).
    Thing& wide = AddGridded(1, Vector2(1024.0f, 1024.0f), "A");
    mLights.Update(0.0f);
    // Squares (1,1) to (2,2) cover 512 to 1536 on both axes. The first three views begin past the
    // light's first column, its first row or both, so drawing a light only from its first square
    // would lose it. The last view, 1300 to 1400, visits square (2,2), but the light ends at 1224.
    const std::pair<Rectangle, size_t> cases[] = {
        {Rectangle(1100, 1100, 500, 500), 1},  // from its last square on
        {Rectangle(1100, 0, 300, 2000), 1},    // its second column only
        {Rectangle(0, 1100, 2000, 300), 1},    // its second row only
        {Rectangle(1300, 1300, 100, 100), 0},  // its last square, beside its bounds
    };
    for (const auto& [view, drawn] : cases)
    {
        Camera::Instance().mViewRect = view;
        Gather();
        EXPECT_EQ(CountIn("A", wide.mLight), drawn) << view.x << "," << view.y << " " << view.width;
    }
}

TEST_F(LightSystemTest, GatheringCullsAgainstTheViewAndSkipsHiddenGroups)
{
    Thing& near = AddGridded(1, Vector2(1000.0f, 1000.0f), "A");
    Thing& far = AddGridded(2, Vector2(9000.0f, 9000.0f), "A");
    Thing& edge = AddGridded(3, Vector2(1500.0f, 300.0f), "A");  // in a square the view only partly covers
    // Same place as the first light, so only the hidden group can keep it out.
    Thing& inHidden = AddGridded(4, Vector2(1000.0f, 1000.0f), "Hidden");
    mLights.Update(0.0f);

    // 1200 falls in the third column, 1024 to 1536, where the edge light is also listed. Visiting
    // that square is not enough to draw it; its own bounds are tested too.
    Camera::Instance().mViewRect = Rectangle(0, 0, 1200, 1200);
    Gather();
    EXPECT_EQ(CountIn("A", near.mLight), 1u);
    EXPECT_EQ(CountIn("A", far.mLight), 0u);
    EXPECT_EQ(CountIn("A", edge.mLight), 0u) << "its bounds (1300..1700) miss the view";
    EXPECT_FALSE(mDrawMap.contains(HashGuid("Hidden")));
    EXPECT_FALSE(mLights.mToAnimate.contains(inHidden.mLight));
}

TEST_F(LightSystemTest, WithoutVisibleGriddedGroupsTheRootHasNoChildren)
{
    AddGridded(1, Vector2(1000.0f, 1000.0f), "Hidden");
    mLights.Update(0.0f);
    Job* root = mLights.BeginGathering(mDrawMap);
    // The one unfinished job is the root itself, and a child would raise the number. It has to be
    // read before Run, since finishing lowers it.
    EXPECT_EQ(root->UnfinishedJobs.load(), 1);
    JobSystem::Run(root);
    JobSystem::Wait(root);
    mLights.EndGathering(mDrawMap);
}

TEST_F(LightSystemTest, AGroupChangeMovesTheLightOnTheNextUpdate)
{
    Thing& thing = AddGridded(1, Vector2(1000.0f, 1000.0f), "A");
    mLights.Update(0.0f);
    thing.mGroupNames = {HashGuid("B")};
    // Changing the owner's group names moves nothing by itself; this call queues the light for the
    // next update.
    mLights.MarkOwnerDirty(thing.mLight);
    EXPECT_TRUE(IsFiledIn("A", thing.mLight)) << "nothing moves before the update";

    mLights.Update(0.0f);
    EXPECT_FALSE(IsFiledIn("A", thing.mLight));
    EXPECT_TRUE(IsFiledIn("B", thing.mLight));
    // The squares are searched as well, because an entry left behind there would still be drawn
    // though the grid's record no longer names the light.
    for (const auto& cell : mLights.mGrids.find(HashGuid("A"))->second.mCells)
        EXPECT_EQ(CountListed(cell, thing.mLight), 0u);
}

TEST_F(LightSystemTest, ALightDeletedAfterAGroupChangeLeavesEveryGrid)
{
    Thing& thing = AddGridded(1, Vector2(1000.0f, 1000.0f), "A");
    mLights.Update(0.0f);
    thing.mGroupNames = {HashGuid("B")};
    mLights.MarkOwnerDirty(thing.mLight);
    // The light is now queued for a move and for removal at once. The update must take it out of
    // the grid it was filed in, A, although its owner already names B.
    mLights.RemoveLight(thing.mLight);
    mLights.Update(0.0f);
    thing.mLight = nullptr;
    EXPECT_EQ(mLights.GetLightCount(), 0u);
    // A held no other light, so every square must be empty.
    for (const auto& cell : mLights.mGrids.find(HashGuid("A"))->second.mCells)
        EXPECT_TRUE(cell.empty());
}

TEST_F(LightSystemTest, MovingWithinTheSameSquaresKeepsTheFilingAndANewSquareLeavesTheOld)
{
    Thing& thing = AddGridded(1, Vector2(200.0f, 200.0f), "A");
    mLights.Update(0.0f);
    LightGrid& grid = mLights.mGrids.find(HashGuid("A")).value();
    // At 200 the light covers 0 to 400, within the first square. At 210 it covers 10 to 410, still
    // the same square, so filing it again must leave the range as it was.
    const uint32_t range = grid.mRanges.at(thing.mLight);

    thing.mLocation = Vector2(210.0f, 210.0f);
    // Inserting straight into the grid tests the re-filing alone, without the queue.
    grid.Insert(thing.mLight);
    EXPECT_EQ(grid.mRanges.at(thing.mLight), range);

    thing.mLocation = Vector2(5000.0f, 5000.0f);
    grid.Insert(thing.mLight);
    EXPECT_NE(grid.mRanges.at(thing.mLight), range);
    // Index 0 is the square at the origin, where the light was first filed.
    EXPECT_EQ(CountListed(grid.mCells[0], thing.mLight), 0u);
    size_t squares = 0;
    for (const auto& cell : grid.mCells)
        squares += CountListed(cell, thing.mLight);
    EXPECT_EQ(squares, 4u) << "4800..5200 spans two columns and two rows";
}

TEST_F(LightSystemTest, ADeletedLightNeverAppearsInALaterFrameAndOnlyDrawnLightsAdvance)
{
    Thing& kept = AddGridded(1, Vector2(1000.0f, 1000.0f), "A");
    Thing& dropped = AddGridded(2, Vector2(2000.0f, 2000.0f), "A");
    // Lies outside the 3000-pixel view set below, so it is filed but neither drawn nor animated.
    AddGridded(3, Vector2(9500.0f, 9500.0f), "A");
    mLights.Update(0.0f);
    Camera::Instance().mViewRect = Rectangle(0, 0, 3000, 3000);
    Gather();
    EXPECT_EQ(mLights.mToAnimate.size(), 2u);
    mLights.UpdateAnimations(0.1f);
    EXPECT_EQ(mLights.mAnimatedCount, 2u);
    EXPECT_TRUE(mLights.mToAnimate.empty());

    // Fills mToAnimate again, so the removed light is still listed there when the update deletes
    // it. Unless the clean-up dropped the entry, UpdateAnimations would follow a pointer to a
    // deleted light.
    Gather();
    mLights.RemoveLight(dropped.mLight);
    mLights.Update(0.0f);
    EXPECT_TRUE(mLights.mToAnimate.empty()) << "the clean-up forgets drawn lights";
    // Kept only to be compared with the list's entries; the light behind it no longer exists.
    const Light* gone = dropped.mLight;
    dropped.mLight = nullptr;
    Gather();
    EXPECT_EQ(CountIn("A", gone), 0u);
    EXPECT_EQ(CountIn("A", kept.mLight), 1u);
}

// The lights the grid's gather would draw if it read every light afresh: the same walk over a copy
// of the grid that keeps nothing.
std::vector<IRenderComponent*> GatherReadingEveryLight(const LightGrid& grid, const Rectangle& view)
{
    // The flags are cleared on a copy because the walk writes to the grid it is given. Working on
    // the original would wipe the kept bounds that the test is about.
    LightGrid fresh = grid;
    for (std::vector<LightGridEntry>& cell : fresh.mCells)
    {
        for (LightGridEntry& entry : cell)
            entry.mKept = false;
    }
    std::vector<IRenderComponent*> drawn;
    LightDrawGrid(fresh, view, drawn);
    return drawn;
}

// Counts entries, not lights: a light listed in four squares can count four times.
size_t CountKept(const LightGrid& grid)
{
    size_t kept = 0;
    for (const std::vector<LightGridEntry>& cell : grid.mCells)
        kept +=
            static_cast<size_t>(std::count_if(cell.begin(), cell.end(), [](const auto& entry) { return entry.mKept; }));
    return kept;
}

// Compares the grid's gathering, which may reuse kept bounds, with a walk that reads every light
// again. Each of the 200 rounds makes one random change and then gathers from three random views.
// Most changes run without an update, so both walks see the same filing and can differ only
// through bounds that were kept too long.
TEST_F(LightSystemTest, KeptBoundsAnswerAsTheLightsDoAfterEveryChangeToTheirOwners)
{
    // The fixed seed repeats the same run, so the round and view in a failure message can be found
    // again.
    std::mt19937 random(31);
    // Reaches 200 pixels past the map on both sides, so owners also stand beyond its edges.
    std::uniform_real_distribution<float> place(-200.0f, 10200.0f);
    std::uniform_int_distribution<int32_t> corner(-500, 9000);
    std::uniform_int_distribution<int32_t> side(1, 4000);
    // Eight and nine have no case of their own, so about two rounds in ten run an update instead
    // of a change.
    std::uniform_int_distribution<int32_t> change(0, 9);
    std::vector<Obstacle*> owners;
    for (int32_t i = 0; i < 40; ++i)
    {
        mThings.push_back(std::make_unique<Obstacle>());
        Obstacle& owner = static_cast<Obstacle&>(*mThings.back());
        MakeLive(owner, i + 1);
        owner.mLocation = Vector2(place(random), place(random));
        owner.mGroupNames = {HashGuid("A")};
        owner.mLight = mLights.AddLight(HashGuid("Glow"), &owner);
        owners.push_back(&owner);
    }
    mLights.Update(0.0f);
    const LightGrid& grid = mLights.mGrids.find(HashGuid("A"))->second;
    Camera& camera = Camera::Instance();
    std::uniform_int_distribution<size_t> pick(0, owners.size() - 1);
    size_t mostKept = 0;
    for (int32_t round = 0; round < 200; ++round)
    {
        Obstacle& owner = *owners[pick(random)];
        switch (change(random))
        {
        case 0:
            owner.SetLocation(Vector2(place(random), place(random)));
            break;
        case 1:
            owner.SetZLocation(place(random) / 10.0f);
            break;
        case 2:
            owner.OffsetZLocation(50.0f, false);
            break;
        case 3:
            owner.SetAngle(place(random) / 1000.0f);
            break;
        case 4:
            // Choosing the factor by the current parallax keeps repeated rounds from driving it
            // ever higher or lower.
            owner.ScaleParallax(owner.mParallax > 1.0f ? 0.5f : 2.0f);
            break;
        case 5:
            if (owner.IsAttached())
                owner.Detach();
            else if (Obstacle* parent = owners[pick(random)]; parent != &owner && !parent->IsAttached())
                owner.AttachTo(parent, Vector2(100.0f, -50.0f));
            break;
        case 6:
            // A parent's move carries its attached owners' lights along.
            if (Thing* parent = owner.mParent.Get())
                parent->SetLocation(Vector2(place(random), place(random)));
            break;
        case 7:  // the camera moves and zooms the lights of owners drawn at another parallax
            camera.mLocation = Vector2(place(random), place(random));
            camera.mZoom = camera.mZoom == 1.0f ? 0.5f : 1.0f;
            break;
        default:
            mLights.Update(0.0f);
            break;
        }
        // The second and third views can meet entries that the gathering before them kept, so
        // reuse is tested within a round as well as across rounds.
        for (int32_t i = 0; i < 3; ++i)
        {
            const Rectangle view(corner(random), corner(random), side(random), side(random));
            camera.mViewRect = view;
            Gather();
            // Whole lists are compared, so the order of the lights has to match too.
            EXPECT_EQ(mDrawMap[HashGuid("A")], GatherReadingEveryLight(grid, view))
                << "round " << round << " view " << view.x << "," << view.y << " " << view.width << "x" << view.height;
            mostKept = std::max(mostKept, CountKept(grid));
        }
    }
    // The grid did keep bounds, so the comparison above tested them.
    EXPECT_GT(mostKept, 0u);
}

TEST_F(LightSystemTest, BrightnessEasesOverASecondAndTheAmbientColourFadesToItsTarget)
{
    mLights.ResetDefaults();
    mLights.SetBrightness(1.0f);
    mLights.Update(0.5f);
    EXPECT_FLOAT_EQ(mLights.GetBrightness(), 0.75f);
    // 0.5 and 0.6 seconds pass the one-second length, so the value must stop at its target and not
    // overshoot.
    mLights.Update(0.6f);
    EXPECT_FLOAT_EQ(mLights.GetBrightness(), 1.0f);
    EXPECT_EQ(mLights.mBrightnessTransition.mDuration, 0.0f) << "a finished transition is reset";

    mLights.mAmbientTarget = Color(0xFFFFFFFFu);
    // The expected colour starts from the default, which holds because the two updates above ran
    // before a new target was set.
    mLights.Update(0.1f);
    EXPECT_EQ(mLights.GetAmbientColor(),
              Color::MoveTowards(LightSystem::kDefaultAmbient, Color(0xFFFFFFFFu), LightSystem::kDefaultColorFadeRate * 0.1f));

    mLights.mSuspended = true;
    const Color before = mLights.GetAmbientColor();
    mLights.Update(1.0f);
    EXPECT_EQ(mLights.GetAmbientColor(), before) << "a suspended system does nothing";
    mLights.mSuspended = false;
}

TEST_F(LightSystemTest, AMapLoadWithQueuedLightsReportsAndStartsOver)
{
    Thing& thing = AddGridded(1, Vector2(1000.0f, 1000.0f), "A");
    AssertRecorder asserts;
    // No update has run, so the light is still queued when the new map arrives. The recorder has
    // to exist by then to catch the report.
    mLights.InitForMap(Rectangle(0, 0, 4000, 4000));
    EXPECT_TRUE(asserts.Saw("lights with pending updates, call cleanup first"));
    EXPECT_TRUE(mLights.mToUpdate.empty());
    EXPECT_TRUE(mLights.mGrids.empty());
    // Starting over empties the queue and the grids but leaves the light itself, so the test
    // removes and deletes it before clearing its owner's pointer.
    mLights.RemoveLight(thing.mLight);
    mLights.CleanupLights();
    thing.mLight = nullptr;
}

TEST_F(LightSystemTest, AWorldClearDeletesQueuedAndUngriddedLightsAndRestoresDefaults)
{
    // The three lights are in three states when the world is cleared: this one filed, the next
    // still queued, the unit's ungridded.
    Thing& filed = AddGridded(1, Vector2(1000.0f, 1000.0f), "A");
    mLights.Update(0.0f);
    AddGridded(2, Vector2(1000.0f, 1000.0f), "A");
    Thing& unit = AddThing(3, Vector2(), "A");
    unit.mLight = mLights.AddLight(HashGuid("Glow"), &unit);
    mLights.mBrightness = 0.9f;

    mLights.ResetAll();
    EXPECT_EQ(mLights.GetLightCount(), 0u) << "the grids are emptied; their lights belong to their owners";
    EXPECT_EQ(mLights.mBrightness, LightSystem::kDefaultBrightness);
    EXPECT_EQ(mLights.mNextLightId.load(), 1u);
    // ResetAll deleted the lights of the other owners, so their pointers are cleared. The filed
    // light survived and takes the usual removal below.
    for (auto& thing : mThings)
        if (thing.get() != &filed)
            thing->mLight = nullptr;
    mLights.RemoveLight(filed.mLight);
    mLights.CleanupLights();
    filed.mLight = nullptr;
}

// The window in a headless ImGui context, its text captured through ImGui's log.
class LightSystemDebugWindowTest : public LightSystemTest
{
protected:
    void SetUp() override
    {
        LightSystemTest::SetUp();
        mImGui = std::make_unique<test::ImGuiCapture>();
        // The recorder captures this fixture, so TearDown has to unset it before the fixture is
        // destroyed.
        DrawManager::sRecorder = [this](const DrawRequest& request) { mDrawn.push_back(request); };
    }

    void TearDown() override
    {
        mImGui.reset();
        DrawManager::sRecorder = nullptr;
        LightSystemTest::TearDown();
    }

    // Forgets the requests of the frame before, so mDrawn describes one frame only.
    std::string DrawFrame()
    {
        mDrawn.clear();
        return mImGui->Frame([this] { mLights.DrawDebugWindow(); });
    }

    std::unique_ptr<test::ImGuiCapture> mImGui;
    std::vector<DrawRequest> mDrawn;
};

TEST_F(LightSystemDebugWindowTest, TheWindowShowsTheGridAndTheLightCounts)
{
    // Runs before any light is filed, when there is no grid to show.
    DrawFrame();
    EXPECT_EQ(ImGui::FindWindowByName("Debug LightSystem"), nullptr) << "no window while no group has a grid";

    AddGridded(1, Vector2(1000.0f, 1000.0f), "A");
    Thing& unit = AddThing(2, Vector2(), "A");
    unit.mLight = mLights.AddLight(HashGuid("Glow"), &unit);
    mLights.Update(0.0f);
    // 1000 and 600 both lie between 512 and 1024, so the view touches two columns and two rows.
    Camera::Instance().mViewRect = Rectangle(0, 0, 1000, 600);

    DrawFrame();
    const std::string text = DrawFrame();
    // The total counts the obstacle's and the unit's lights, the group only the filed one. Nothing
    // is waiting, since the update emptied the queue.
    for (const char* line : {"Grid 20 x 32, 512", "Origin: 0.00, 0.00", "Updated (max): 0 (0)", "Total (max): 2 (2)",
                             "In Group: 1", "Half Res"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
    EXPECT_EQ(mLights.mDebugGroup, HashGuid("A"));

    // The view covers two columns and two rows of squares, each drawn 2 pixels smaller.
    size_t squares = 0;
    for (const DrawRequest& request : mDrawn)
    {
        if (request.mKind != DrawRequest::Kind::Rectangle)
            continue;
        ++squares;
        EXPECT_EQ(request.mRectangle.width, 510.0f);
    }
    EXPECT_EQ(squares, 4u);
}

}  // namespace
}  // namespace vel::test
