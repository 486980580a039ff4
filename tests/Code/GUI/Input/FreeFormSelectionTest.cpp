/*
 * Checks how the cursor jumps between selectable things when a direction is given. The first group
 * of tests calls the selection directly with a set of candidates, a start and a direction, and
 * reads the result from the cursor position. The second group holds a stick and runs the handler's
 * own update, which adds the timing of the first step and the repeats. Behaviour is switched
 * through static options, so teardown puts their defaults back for the next test.
 */
#include "Code/GUI/Input/InputHandler.h"

#include "Code/DataStructures/InteractData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Polygon.h"
#include "Platform/Os/Memory.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/GUI/Input/InputFrames.h"
#include "Code/Things/ThingTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vel
{
namespace
{
class FreeFormSelectionTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so things are created and destroyed
        // while it is active.
        ThingFixture::SetUp();
        UseableManager::Init(Rectangle(0, 0, 4096, 4096));
        Controls::Initialize();
    }
    void TearDown() override
    {
        // The things are destroyed before the base fixture is torn down.
        mThings.clear();
        Controls::Shutdown();
        ClearPlatformInputState();
        test::RestoreEveryOptionDefault();
        ThingFixture::TearDown();
    }

    // A selectable thing placed on the screen.
    Thing& AddSelectable(int32_t id, Vector2 location)
    {
        // Each thing has its own allocation, so the returned reference and the raw pointer in
        // mCandidates stay valid when the vector grows.
        mThings.push_back(std::make_unique<Thing>());
        Thing& thing = *mThings.back();
        MakeLive(thing, id);
        thing.mLocation = location;
        thing.mUseScreenLocation = true;
        thing.mInteract = VEL_NEW(Interact, &thing, nullptr);
        // Registers the thing for tests that go through the handler's update. Direct calls to the
        // selection use mCandidates instead.
        UseableManager::MarkDirty(&thing);
        mCandidates.insert(&thing);
        return thing;
    }

    InputHandler mInput{0};
    test::InputSystemScope mInputSystem;
    std::vector<std::unique_ptr<Thing>> mThings;
    std::unordered_set<Thing*> mCandidates;
};

TEST_F(FreeFormSelectionTest, TheProbeTakesTheFirstThingItsGrowingRadiusReaches)
{
    AddSelectable(1, {1200.0f, 500.0f});
    AddSelectable(2, {1000.0f, 520.0f});
    AddSelectable(3, {900.0f, 500.0f});  // at the start: never chosen
    // Thing 2 is 100 to the right and 20 off the line, thing 1 is exactly on the line but 300
    // away. The nearer one wins because the probe reaches it first.
    mInput.SelectInDirection({1.0f, 0.0f}, {900.0f, 500.0f}, mCandidates, nullptr);
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(1000.0f, 520.0f));
    // Thing 3 can be chosen now, since the search no longer starts at its position.
    mInput.SelectInDirection({-1.0f, 0.0f}, {1000.0f, 520.0f}, mCandidates, nullptr);
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(900.0f, 500.0f));
}

TEST_F(FreeFormSelectionTest, APolygonUnderTheProbeWinsOverAThingStillOutOfReach)
{
    AddSelectable(1, {1400.0f, 500.0f});
    Thing& wide = AddSelectable(2, {1500.0f, 900.0f});
    // The shape covers x 1100 to 1200 on the probe's line, while the thing's location is far off
    // it. The probe coming from 900 meets the shape before it gets to thing 1 at 1400.
    wide.mGeometry = Polygon::FromRect(Rectangle(1100, 450, 100, 100));
    mInput.SelectInDirection({1.0f, 0.0f}, {900.0f, 500.0f}, mCandidates, nullptr);
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(1500.0f, 900.0f)) << "the cursor goes to the thing's location";
}

TEST_F(FreeFormSelectionTest, TheProbeLeavesTheScreenOnceOrWrapsOncePerAxis)
{
    AddSelectable(1, {100.0f, 500.0f});
    // Placed by hand because a search that finds nothing leaves the cursor where it was. Wrapping
    // is off at first, so the probe runs off the right side; with it on, the probe comes back in
    // from the left and reaches x 100.
    mInput.mCursor.SetPosition({1900.0f, 500.0f});
    mInput.SelectInDirection({1.0f, 0.0f}, {1900.0f, 500.0f}, mCandidates, nullptr);
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(1900.0f, 500.0f));
    ConfigOptions::FreeFormSelectWrapX = true;
    mInput.SelectInDirection({1.0f, 0.0f}, {1900.0f, 500.0f}, mCandidates, nullptr);
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(100.0f, 500.0f));
}

// A probe moved by a step of 0 would stay at its start forever, so the search must end whatever
// the option holds. Wrapping is on for both axes to remove leaving the screen as the simple way
// out.
TEST_F(FreeFormSelectionTest, AStepOfZeroOrLessStillEndsTheSearch)
{
    AddSelectable(1, {960.0f, 100.0f});
    for (const float step : {0.0f, -16.0f})
    {
        ConfigOptions::FreeFormSelectStepDistance = step;
        ConfigOptions::FreeFormSelectWrapX = true;
        ConfigOptions::FreeFormSelectWrapY = true;
        mInput.mCursor.SetPosition({960.0f, 540.0f});
        mInput.SelectInDirection({0.0f, -1.0f}, {960.0f, 540.0f}, mCandidates, nullptr);
        EXPECT_EQ(mInput.mCursor.mPosition, Vector2(960.0f, 100.0f)) << step;
        mInput.SelectInDirection({1.0f, 0.0f}, {960.0f, 100.0f}, mCandidates, nullptr);
        EXPECT_EQ(mInput.mCursor.mPosition, Vector2(960.0f, 100.0f)) << "nothing else: the probe wraps once and ends";
    }
}

TEST_F(FreeFormSelectionTest, OnlyTheExclusiveGroupIsSelectable)
{
    // The thing outside the group is nearer, at 1000, and has to be passed over for the one at
    // 1300.
    AddSelectable(1, {1000.0f, 500.0f});
    AddSelectable(2, {1300.0f, 500.0f}).mGroupNames = {HashGuid("Board")};
    ConfigOptions::ExclusiveInteractGroup = "Board";
    mInput.SelectInDirection({1.0f, 0.0f}, {900.0f, 500.0f}, mCandidates, nullptr);
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(1300.0f, 500.0f));
}

TEST_F(FreeFormSelectionTest, SnappingTakesTheNearestSelectableOrStays)
{
    mInput.SnapCursorToNearestSelectable({0.0f, 0.0f}, mCandidates);
    // With no candidates the cursor stays at its starting position.
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(960.0f, 540.0f));
    AddSelectable(1, {300.0f, 300.0f});
    // Without the offset this thing would win at about 158 from (50, 50). With it, the distance is
    // measured to (600, 200), about 570, so thing 1 at about 354 is nearer.
    AddSelectable(2, {100.0f, 200.0f}).mInteract->mData->mFreeFormSelectOffsetX = 500.0f;
    mInput.SnapCursorToNearestSelectable({50.0f, 50.0f}, mCandidates);
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(300.0f, 300.0f)) << "offsets count in the distance";
}

// Holds the left stick for a number of updates of 0.125 s and notes after which ones the cursor
// moved (the handler reads the stick it took at the end of the update before).
class FreeFormRepeatTest : public FreeFormSelectionTest
{
protected:
    void SetUp() override
    {
        FreeFormSelectionTest::SetUp();
        ConfigOptions::UseMouse = false;
        ConfigOptions::GamepadCursorControl = true;
        ConfigOptions::FreeFormSelectRepeatDelay = 0.5f;
        ConfigOptions::FreeFormSelectRepeatInterval = 0.25f;
        // A row to the right with 60 between neighbours, so the distance moved tells the number of
        // steps. The single thing above the start serves the vertical test.
        for (int32_t i = 1; i <= 12; ++i)
            AddSelectable(i, {960.0f + 60.0f * static_cast<float>(i), 540.0f});
        AddSelectable(20, {960.0f, 300.0f});
        // The handler's update does not receive mCandidates, so the things marked dirty are
        // processed here before the first update.
        UseableManager::Update();
    }

    std::vector<int> MovesWhileHeld(Vector2 stick, int updates)
    {
        std::vector<int> moves;
        // Runs one update more than asked for: in update 0 the handler does not yet act on the
        // stick, so update 1 is the first that can move the cursor.
        for (int update = 0; update <= updates; ++update)
        {
            test::UpdateInput();
            // Set after UpdateInput and before the handler's update, in each round, so the stick
            // counts as held throughout.
            PlatformInput::SetAxis(InputDeviceKind::Gamepad, GamepadButtonId::LeftStickX, stick.x, 0);
            PlatformInput::SetAxis(InputDeviceKind::Gamepad, GamepadButtonId::LeftStickY, stick.y, 0);
            const Vector2 before = mInput.mCursor.mPosition;
            mInput.Update(0.125f);
            if (!(mInput.mCursor.mPosition == before))
                moves.push_back(update);
        }
        return moves;
    }
};

TEST_F(FreeFormRepeatTest, AStrongPushStepsAtOnceThenRepeatsAfterTheDelay)
{
    EXPECT_TRUE(mInput.IsFreeFormCursorActive());
    // The numbers fit a timer that must pass its limit, not just reach it. Counted from update 1,
    // it stands at 0.5 after update 4 and passes it in 5; then it stands at 0.25 after update 7
    // and passes it in 8, and likewise in 11.
    EXPECT_EQ(MovesWhileHeld({0.8f, 0.0f}, 11), (std::vector<int>{1, 5, 8, 11}));
    // Four moves of 60 each.
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(960.0f + 240.0f, 540.0f));
}

TEST_F(FreeFormRepeatTest, AWeakPushOnlyRepeats)
{
    // A push of 0.6 is too weak for the step at once, which 0.8 gets, but it starts the same
    // delay, so the repeats fall on the same updates.
    EXPECT_EQ(MovesWhileHeld({0.6f, 0.0f}, 11), (std::vector<int>{5, 8, 11}));
}

TEST_F(FreeFormRepeatTest, WithoutARepeatDelayAHeldPushStepsOnce)
{
    // A delay of 0 turns repeating off; it does not mean repeating without a wait.
    ConfigOptions::FreeFormSelectRepeatDelay = 0.0f;
    EXPECT_EQ(MovesWhileHeld({0.8f, 0.0f}, 11), (std::vector<int>{1}));
}

TEST_F(FreeFormRepeatTest, GridLockKeepsTheVerticalOfAnEvenDiagonal)
{
    ConfigOptions::FreeFormSelectGridLock = true;
    // Both axes are equal, and the tie goes to the vertical. Stick up is positive but screen up is
    // negative, so 0.5 becomes -0.5 and the cursor goes to the thing above, not along the row.
    EXPECT_EQ(MovesWhileHeld({0.5f, 0.5f}, 5), (std::vector<int>{5})) << "(0, -0.5) is too weak to step at once";
    EXPECT_EQ(mInput.mCursor.mPosition, Vector2(960.0f, 300.0f));
}

}  // namespace
}  // namespace vel
