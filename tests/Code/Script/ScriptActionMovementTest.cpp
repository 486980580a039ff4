/*
 * Runs the script actions Move, Shift and Track on obstacles and units and checks the targets,
 * velocities and AI settings they leave behind. Obstacles get either a move target reached over a
 * duration or a velocity held in a translate component, while units get orders and settings in
 * their move AI or path follower. The tests read these values right after the call, without
 * updating the world, so nothing has travelled yet. The base fixture supplies three crates in an
 * L, a destination obstacle and the helpers that build arguments.
 */
#include "Code/Things/Components/TranslateComponent.h"
#include "Code/Things/Units/AI/PlayerPathFollower.h"
#include "Code/Things/Units/AI/UnitAI.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/World/Camera.h"

#include "Code/Script/ScriptActionPlacementFixture.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace vel
{
namespace
{

// The crates in an L, and a walker with a move AI.
class ScriptActionMovementTest : public test::CratesInAnLFixture
{
protected:
    void SetUp() override
    {
        test::CratesInAnLFixture::SetUp();
        mWalker = &SpawnUnitNamed("Walker", Vector2(600, 600));
        // An assert in SetUp also keeps the test body from running, so the tests can use the move
        // AI without checking it again.
        ASSERT_NE(mWalker->mAI.mMoveAI, nullptr);
    }

    Unit* mWalker = nullptr;
};

// Keeping the formation moves the mean of the crates onto the target point and shifts each crate
// by the same amount. For the destination at (1000, 1000) the shift is (866.7, 800), which takes
// the first crate from (100, 100) to (966.7, 900). For the point (300, 200) it is (166.7, 0).
// ShiftThingsByOffset adds the offset to each crate instead, so 100 becomes 110. Angle 90 points
// up the screen, so a distance of 50 takes y from 100 to 50.
TEST_F(ScriptActionMovementTest, DestinationMovesKeepTheFormationOrShiftEveryThing)
{
    struct MoveCase
    {
        const char* mName;
        std::string mKeys;
        // Expected targets of the first and third crate, which together show that the gap of 300
        // between them is kept.
        Vector2 mA;
        Vector2 mC;
    };
    const std::string destination = "DestinationId = " + IdOf(*mDestination);
    // The L's mean is (133.3, 200).
    const MoveCase cases[] = {
        {"formation round the destination", destination, Vector2(966.6667f, 900), Vector2(966.6667f, 1200)},
        {"formation round the offset point", "OffsetX = 300, OffsetY = 200", Vector2(266.6667f, 100),
         Vector2(266.6667f, 400)},
        {"shift by offset, destinations ignored", destination + ", ShiftThingsByOffset = true, OffsetX = 10",
         Vector2(110, 100), Vector2(110, 400)},
        {"distance along an angle", "Distance = 100, Angle = 180", Vector2(0, 100), Vector2(0, 400)},
        {"angle without speed is no velocity", "Angle = 90, Distance = 50", Vector2(100, 50), Vector2(100, 350)},
    };
    for (const MoveCase& test : cases)
    {
        ScriptActionArgs args = Lua("{ " + Movers() + ", Duration = 1, " + test.mKeys + " }");
        ScriptAction::Move(args);
        EXPECT_NEAR(mA->GetMoveTarget().x, test.mA.x, 0.01f) << test.mName;
        EXPECT_NEAR(mA->GetMoveTarget().y, test.mA.y, 0.01f) << test.mName;
        EXPECT_NEAR(mC->GetMoveTarget().x, test.mC.x, 0.01f) << test.mName;
        EXPECT_NEAR(mC->GetMoveTarget().y, test.mC.y, 0.01f) << test.mName;
        EXPECT_EQ(mA->GetLocation(), Vector2(100, 100)) << test.mName << ": the move runs over its duration";
        // Ends the move so that the next case starts with the crates at rest in their original
        // places.
        mA->Stop();
        mB->Stop();
        mC->Stop();
    }
}

TEST_F(ScriptActionMovementTest, VelocityMovesRunUpTheScreenAndAddUp)
{
    // A speed together with an angle and no duration selects a velocity move, which fills the
    // translate component and not the move target.
    ScriptActionArgs up = Lua("{ Id = " + IdOf(*mA) + ", Angle = 90, Speed = 200 }");
    ScriptAction::Move(up);
    ASSERT_NE(mA->mTranslate, nullptr);
    EXPECT_EQ(mA->mTranslate->mSpeed, 200.0f);
    EXPECT_NEAR(mA->mTranslate->mDirection.x, 0.0f, 1e-6f);
    // Screen y grows downwards, so an angle of 90 becomes a direction of -1 in y.
    EXPECT_NEAR(mA->mTranslate->mDirection.y, -1.0f, 1e-6f);
    EXPECT_EQ(mA->mTranslate->mRemainingDistance, FLT_MAX) << "no distance: it runs until stopped";

    const std::string b = "Id = " + IdOf(*mB);
    ScriptActionArgs first = Lua("{ " + b + ", Angle = 0, Speed = 50, Distance = 30 }");
    ScriptAction::Move(first);
    // Additive joins the new path to what is left of the old one: 30 to the right and 40 up make
    // sqrt(900 + 1600) = 50. The speeds are not summed; the result is 60, not 110.
    ScriptActionArgs second = Lua("{ " + b + ", Angle = 90, Speed = 60, Distance = 40, Additive = true, UsePhysics = true }");
    ScriptAction::Move(second);
    ASSERT_NE(mB->mTranslate, nullptr);
    EXPECT_NEAR(mB->mTranslate->mRemainingDistance, 50.0f, 1e-4f);
    EXPECT_EQ(mB->mTranslate->mSpeed, 60.0f);
    EXPECT_TRUE(mB->mTranslate->mUsePhysics);
}

TEST_F(ScriptActionMovementTest, VelocityMovesLeaveAttachedObstaclesToTheirParent)
{
    // Makes the crate a child of the other obstacle in the same list. It follows its parent, so
    // giving it a velocity of its own as well would move it twice.
    mDestination->AddChild(mA->mHandle);
    ScriptActionArgs args = Lua("{ Ids = { " + IdOf(*mA) + ", " + IdOf(*mDestination) + " }, Angle = 0, Speed = 10 }");
    ScriptAction::Move(args);
    EXPECT_EQ(mA->mTranslate, nullptr);
    EXPECT_NE(mDestination->mTranslate, nullptr);
}

TEST_F(ScriptActionMovementTest, UnitMovesWriteTheMoveAISettingsAndResetTheOmittedOnes)
{
    MoveAI& moveAI = *mWalker->mAI.mMoveAI;
    const std::string walker = "Id = " + IdOf(*mWalker);
    // The script gives the live offset angle in degrees, and the AI keeps it in radians: 90
    // becomes about 1.5708.
    ScriptActionArgs tuned = Lua("{ " + walker + ", OffsetX = 700, OffsetY = 650, LookAheadMultiplier = 3, "
                                 "LiveOffsetAngle = 90, TrackAtPathEnd = true, OnFailGoToNearestToGoal = true }");
    ScriptAction::Move(tuned);
    EXPECT_EQ(moveAI.mLookAheadScale, 3.0f);
    EXPECT_NEAR(moveAI.mLiveOffsetAngle, 1.5707964f, 1e-6f);
    EXPECT_TRUE(moveAI.mTrackAtPathEnd);
    EXPECT_EQ(moveAI.mData.mDef.mOnFailBehavior, MoveAIFailBehavior::GOTO_NEAREST_TO_GOAL);
    EXPECT_EQ(moveAI.mTarget.GetLocation(), Vector2(700, 650));
    EXPECT_TRUE(mWalker->mMoveOrderPending);

    // The settings stay on the AI after an order, so a move that omits them must put back the
    // defaults. Without that, the look-ahead of 3 and the 90 degree offset would leak into this
    // order.
    ScriptActionArgs plain = Lua("{ " + walker + ", OffsetX = 800, OffsetY = 650 }");
    ScriptAction::Move(plain);
    EXPECT_EQ(moveAI.mLookAheadScale, 1.0f);
    EXPECT_EQ(moveAI.mLiveOffsetAngle, 0.0f);
    EXPECT_FALSE(moveAI.mTrackAtPathEnd);
    EXPECT_EQ(moveAI.mTarget.GetLocation(), Vector2(800, 650));
}

TEST_F(ScriptActionMovementTest, TargetsThatAreNotFiniteMoveNothing)
{
    // In a script, 0 / 0 is not a number and 1 / 0 is infinite. The three entries cover a timed
    // obstacle move, a unit order and a velocity move, since each takes its own path to the
    // target.
    const std::string moves[] = {
        "{ Id = " + IdOf(*mA) + ", Duration = 1, OffsetX = 0 / 0 }",
        "{ Id = " + IdOf(*mWalker) + ", OffsetY = 1 / 0 }",
        "{ Id = " + IdOf(*mA) + ", Angle = 0 / 0, Speed = 5 }",
    };
    for (const std::string& move : moves)
    {
        test::AssertRecorder asserts;
        ScriptActionArgs args = Lua(move);
        ScriptAction::Move(args);
        EXPECT_GE(asserts.Count(), 1u) << move;
    }
    test::AssertRecorder asserts;
    ScriptActionArgs shift = Lua("{ Id = " + IdOf(*mB) + ", Duration = 1, OffsetX = 0 / 0 }");
    ScriptAction::Shift(shift);
    EXPECT_TRUE(asserts.Saw("invalid value at"));

    // Gives the walker something to follow, so the check below can tell an untouched list from one
    // that was cleared before the offset was rejected.
    mWalker->mAI.mMoveAI->mFollowIds = {mA->mId};
    ScriptActionArgs track = Lua("{ Ids = { " + IdOf(*mWalker) + " }, OffsetX = 0 / 0 }");
    ScriptAction::Track(track);
    EXPECT_TRUE(asserts.Saw("Track offset is not finite"));
    EXPECT_EQ(mWalker->mAI.mMoveAI->mFollowIds, std::vector<int32_t>{mA->mId});

    // A crate that has not been sent anywhere reports its own location as its move target, so
    // these are the starting places.
    EXPECT_EQ(mA->GetMoveTarget(), Vector2(100, 100));
    EXPECT_EQ(mB->GetMoveTarget(), Vector2(200, 100));
    EXPECT_EQ(mA->mTranslate, nullptr);
    EXPECT_FALSE(mWalker->mMoveOrderPending);
}

TEST_F(ScriptActionMovementTest, ShiftTakesIdOverIdsAndReportsNames)
{
    test::AssertRecorder asserts;
    // All three lookups are given at once: Id, here as text, is used, Ids is ignored, so the
    // second crate stays put, and Name is only reported.
    ScriptActionArgs args = Lua("{ Id = '" + IdOf(*mA) + "', Ids = { " + IdOf(*mB) + " }, Name = 'Things', "
                                "OffsetX = 5, OffsetY = -5, Duration = 1 }");
    ScriptAction::Shift(args);
    EXPECT_TRUE(asserts.Saw("Unsupported Shift lookup"));
    EXPECT_EQ(mA->GetMoveTarget(), Vector2(105, 95));
    EXPECT_EQ(mB->GetMoveTarget(), Vector2(200, 100));

    // The unknown id in the middle is skipped without ending the loop, so the crate after it is
    // shifted too. The omitted OffsetY counts as 0.
    ScriptActionArgs list = Lua("{ Ids = { " + IdOf(*mB) + ", 99999, " + IdOf(*mC) + " }, OffsetX = 1, Duration = 1 }");
    ScriptAction::Shift(list);
    EXPECT_EQ(mB->GetMoveTarget(), Vector2(201, 100));
    EXPECT_EQ(mC->GetMoveTarget(), Vector2(101, 400));
}

TEST_F(ScriptActionMovementTest, TrackReplacesTheFollowedThingsOfEachUnit)
{
    MoveAI& moveAI = *mWalker->mAI.mMoveAI;
    // Old entries that must be gone afterwards, as Track replaces the list and does not append to
    // it.
    moveAI.mFollowIds = {1, 2, 3};
    // The crate in the list has no move AI to write to and is passed over.
    const std::string walker = "Ids = { " + IdOf(*mWalker) + ", " + IdOf(*mA) + " }";
    ScriptActionArgs follow =
        Lua("{ " + walker + ", DestinationIds = { " + IdOf(*mB) + ", 99999, " + IdOf(*mC) + " }, OffsetX = 7 }");
    ScriptAction::Track(follow);
    // The unknown id 99999 is dropped, and the order of the given destinations is kept.
    EXPECT_EQ(moveAI.mFollowIds, (std::vector<int32_t>{mB->mId, mC->mId}));
    EXPECT_EQ(moveAI.mFollowOffset, Vector2(7, 0));

    test::AssertRecorder asserts;
    // Without destinations the walker is left following nothing. The stray Id is reported, but the
    // units in Ids are still handled, and the omitted OffsetX goes from 7 back to 0.
    ScriptActionArgs empty = Lua("{ " + walker + ", Id = 3, OffsetY = 2 }");
    ScriptAction::Track(empty);
    EXPECT_TRUE(asserts.Saw("Track does not support Names or Id (only Ids)"));
    EXPECT_TRUE(moveAI.mFollowIds.empty());
    EXPECT_EQ(moveAI.mFollowOffset, Vector2(0, 2));
}

TEST_F(ScriptActionMovementTest, DestinationsCanBeAnObstaclesMoveTargetOrAScreenPoint)
{
    // Sends the destination away over a second, so that its location, still (1000, 1000), and its
    // move target, (2000, 2000), differ and the next two moves can show which one is used.
    ScriptActionArgs away = Lua("{ Id = " + IdOf(*mDestination) + ", Duration = 1, OffsetX = 2000, OffsetY = 2000 }");
    ScriptAction::Move(away);
    ASSERT_EQ(mDestination->GetMoveTarget(), Vector2(2000, 2000));

    // Each move from here on has a single crate, whose mean is its own location, so its target is
    // exactly the destination point.
    ScriptActionArgs ahead =
        Lua("{ Id = " + IdOf(*mA) + ", DestinationId = " + IdOf(*mDestination) + ", UseTargetMoveTarget = true, Duration = 1 }");
    ScriptAction::Move(ahead);
    EXPECT_EQ(mA->GetMoveTarget(), Vector2(2000, 2000));
    ScriptActionArgs here = Lua("{ Id = " + IdOf(*mB) + ", DestinationId = " + IdOf(*mDestination) + ", Duration = 1 }");
    ScriptAction::Move(here);
    EXPECT_EQ(mB->GetMoveTarget(), Vector2(1000, 1000));

    ScriptActionArgs screen =
        Lua("{ Id = " + IdOf(*mC) + ", OffsetX = 300, OffsetY = 200, DestinationIsScreenRelative = true, Duration = 1 }");
    ScriptAction::Move(screen);
    // The expected point comes from the camera's own conversion, so the test holds for wherever
    // the camera stands.
    const Vector2 world = Camera::Instance().ScreenToWorld(Vector2(300, 200));
    EXPECT_NEAR(mC->GetMoveTarget().x, world.x, 1e-3f);
    EXPECT_NEAR(mC->GetMoveTarget().y, world.y, 1e-3f);
}

TEST_F(ScriptActionMovementTest, APlayerUnitTakesOnlyAPositiveSuccessDistance)
{
    UnitData& hero = *GameDataManager::GetUnitData(HashGuid("Hero"));
    // The map thing gives the player unit the id 150, by which the scripts below find it.
    MapThing& mapThing = mUnitMapThings.emplace_back(GameDataType::Unit, hero.mName, Vector2(1500, 1500), kGroup, 150);
    auto* player = static_cast<PlayerUnit*>(UnitManager::CreatePlayerUnit(&hero, Vector2(1500, 1500), &mapThing, false));
    ASSERT_NE(player, nullptr);
    PlayerPathFollower& follower = *player->mInput.mPathFollower;
    // Read before any move, as the value that an order with a distance of 0 has to leave alone.
    const float dataDistance = follower.mData.mDef.mSuccessDistance;
    ScriptActionArgs none = Lua("{ Id = 150, OffsetX = 1600, OffsetY = 1500, SuccessDistance = 0 }");
    ScriptAction::Move(none);
    EXPECT_EQ(follower.mData.mDef.mSuccessDistance, dataDistance);
    // Only the distance was refused; the order itself went through and set the goal.
    EXPECT_EQ(player->GetMoveGoal(), Vector2(1600, 1500));
    ScriptActionArgs near = Lua("{ Id = 150, OffsetX = 1700, OffsetY = 1500, SuccessDistance = 40 }");
    ScriptAction::Move(near);
    EXPECT_EQ(follower.mData.mDef.mSuccessDistance, 40.0f);
}

}  // namespace
}  // namespace vel
