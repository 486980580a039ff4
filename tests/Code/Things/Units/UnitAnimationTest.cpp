/*
 * Checks which animation a unit plays as it starts, walks, stops, turns or is hidden, and how the
 * playing animation feeds back into the unit. The fixture registers short animations with known
 * lengths and a "Strider" record that refers to them; a test adjusts those records, spawns a unit,
 * changes its movement state and then advances it with Frame. Since lengths are counted in frames,
 * the tests can name the exact step at which one animation gives way to the next. Records are
 * shared by the units made from them, so the looping tests set the varied fields again for every
 * case.
 */
#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Support/AssertRecorder.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vel
{
namespace
{

constexpr float kFrame = 1.0f / 60.0f;
// Radians per degree: goal angles are written in degrees in the case table, and 70 becomes about
// 1.22.
constexpr float kDegrees = 0.017453292519943295f;

// A walker: idle, a start animation of 10 frames chained to a looping walk of 20 frames, and a
// stop animation of 10 frames, all registered with the data registry.
class UnitAnimationTest : public test::WorldFixture
{
protected:
    // The stop animation is registered but not assigned to the walker, so a stopping unit goes
    // back to idle unless a test sets mStopGraphic.
    void SetUp() override
    {
        WorldFixture::SetUp();
        // Units do without script tables.
        LiveEditor::INITIALIZED = true;
        AddAnimation("StriderIdle", 30, true);
        AddAnimation("StriderStart", 10).mDef.mChainTo = HashGuid("StriderWalk");
        AddAnimation("StriderWalk", 20, true);
        AddAnimation("StriderStop", 10);
        mWalker = &AddUnitData("Strider");
        mWalker->GetThingData()->mDef.mGraphic = HashGuid("StriderIdle");
        mWalker->mDef.mStartGraphic = HashGuid("StriderStart");
        mWalker->mDef.mMoveGraphic = HashGuid("StriderWalk");
        mWalker->mDef.mSpeed = 100.0f;
    }

    void TearDown() override
    {
        // The flag is static and would otherwise carry over into the next test.
        LiveEditor::INITIALIZED = false;
        WorldFixture::TearDown();
    }

    // The record goes into the static registry, and the returned reference lets the caller finish
    // it, as SetUp does for the chain from start to walk.
    static AnimationData& AddAnimation(const char* name, int32_t frames, bool loop = false)
    {
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid(name);
        // The kind and frame range as loading leaves them, so the animation ends after its frames.
        record->mDef.mNumFrames = frames;
        // The end frame is inclusive: with a start frame of 0, a 10-frame animation ends at 9.
        record->mDef.mEndFrame = record->mDef.mStartFrame + frames - 1;
        record->mDef.mType = AnimationType::Book;
        record->mDef.mLoop = loop;
        GameDataManager::sAnimationDataMap[record->mName] = record;
        return *record;
    }

    // An active unit of the record.
    Unit& Spawn(UnitData& data)
    {
        Unit* unit = UnitManager::CreateEnemyUnitByName(data.mName, Vector2(500.0f, 500.0f), {}, kGroup, false,
                                                        nullptr);
        // An update of zero length brings the new unit into play without moving its animation on,
        // so a test counts frames from the start.
        mWorld->mUnitManager->Update(0.0f);
        return *unit;
    }

    // Moving at the speed through its own velocity, or standing.
    static void SetMoving(Unit& unit, bool moving)
    {
        // The flag, the velocity and mForced change together; setting only some of them would
        // leave the unit half moving and half standing.
        unit.mIsMoving = moving;
        PhysicsComponent* physics = unit.EnsurePhysics();
        physics->mVelocity = moving ? Vector2(50.0f, 0.0f) : Vector2();
        physics->mForced = moving;
    }

    // One frame of the animation step, as the manager runs it.
    static void Frame(Unit& unit, int32_t count = 1)
    {
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        for (int32_t i = 0; i < count; ++i)
        {
            // As the world step does, the systems drive the animation's frame first.
            entities.mQueryRecordCount = 0;
            entities.GetSystemsManager()->RunSystems(kFrame);
            // The frame is handled before the state, so an animation that ends in this step can be
            // replaced in the same step. PostUpdate closes the step after both.
            unit.UpdateAnimationFrame(kFrame);
            unit.UpdateAnimationState(kFrame);
            entities.GetSystemsManager()->PostUpdate();
        }
    }

    static std::string Playing(const Unit& unit) { return unit.GetAnimationName().c_str(); }

    // The record behind spawned units. Tests change it before Spawn, so the unit is created with
    // the settings under test.
    UnitData* mWalker = nullptr;
};

TEST_F(UnitAnimationTest, AStartingUnitPlaysItsStartAnimationToTheEndThenWalksAndFinishesTheWalkWhenItStops)
{
    Unit& unit = Spawn(*mWalker);
    EXPECT_EQ(Playing(unit), "StriderIdle");
    EXPECT_TRUE(unit.IsIdle());
    SetMoving(unit, true);
    unit.StartMoveAnimation(false);
    EXPECT_EQ(Playing(unit), "StriderStart");
    // The start animation has 10 frames: after 9 it is still playing, and the tenth hands over to
    // the walk it is chained to.
    Frame(unit, 9);
    EXPECT_EQ(Playing(unit), "StriderStart");  // a playing start animation is not replaced
    Frame(unit, 1);
    EXPECT_EQ(Playing(unit), "StriderWalk");
    EXPECT_TRUE(unit.IsPlayingMoveAnimation());

    Frame(unit, 5);
    SetMoving(unit, false);
    Frame(unit, 1);
    EXPECT_EQ(Playing(unit), "StriderWalk");  // finishes its run first
    // The walk has 20 frames. Five while moving, one after the stop and these 14 complete the run,
    // so idle appears exactly now although the walk is a looping animation.
    Frame(unit, 14);
    EXPECT_EQ(Playing(unit), "StriderIdle");
}

TEST_F(UnitAnimationTest, WithoutFinishMoveAnimationOnIdleAStoppingUnitIdlesAtOnce)
{
    mWalker->mDef.mFinishMoveAnimationOnIdle = false;
    Unit& unit = Spawn(*mWalker);
    SetMoving(unit, true);
    // Setting the walk directly skips the start animation. Only 3 of its 20 frames have played
    // when the unit stops, so idling one frame later shows the rest was not waited for.
    unit.SetAnimation(HashGuid("StriderWalk"));
    Frame(unit, 3);
    SetMoving(unit, false);
    Frame(unit, 1);
    EXPECT_EQ(Playing(unit), "StriderIdle");
}

TEST_F(UnitAnimationTest, AStopGraphicPlaysWhenTheUnitStopsAndCountsAsIdleForTheNextStart)
{
    mWalker->mDef.mStopGraphic = HashGuid("StriderStop");
    Unit& unit = Spawn(*mWalker);
    SetMoving(unit, true);
    unit.SetAnimation(HashGuid("StriderWalk"));
    SetMoving(unit, false);
    // One frame is enough for the stop animation to take over; with a stop graphic the walk is not
    // played to its end first.
    Frame(unit, 1);
    EXPECT_EQ(Playing(unit), "StriderStop");
    EXPECT_TRUE(unit.IsIdleOrStopping());
    SetMoving(unit, true);
    // The stop animation is only just under way, yet the unit counts as ready to start again and
    // the start animation replaces it.
    unit.StartMoveAnimation(false);
    EXPECT_EQ(Playing(unit), "StriderStart");
}

TEST_F(UnitAnimationTest, WithoutMoveGraphicAnEndedAnimationReturnsToIdleWhileMoving)
{
    AddAnimation("StriderWave", 3);
    // An unset move graphic leaves nothing to return to but idle, even though the unit still
    // counts as moving when its 3-frame animation ends.
    mWalker->mDef.mMoveGraphic = HashGuid();
    Unit& unit = Spawn(*mWalker);
    SetMoving(unit, true);
    unit.SetAnimation(HashGuid("StriderWave"));
    Frame(unit, 3);
    EXPECT_EQ(Playing(unit), "StriderIdle");
}

TEST_F(UnitAnimationTest, HiddenUnitsAndOffScreenOnlyWhenVisibleAnimationsDoNotAdvance)
{
    struct Case
    {
        const char* name;
        bool invisible;
        bool onlyWhenVisible;
        // The expected outcome: whether the frame number grows.
        bool advances;
    };
    const Case cases[] = {
        {"a visible unit", false, false, true},
        {"an invisible unit", true, false, false},
        {"an animation shown only on screen, off screen", false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mWalker->GetThingData()->mDef.mInvisible = c.invisible;
        GameDataManager::GetAnimationData(HashGuid("StriderIdle"))->mDef.mOnlyWhenVisible = c.onlyWhenVisible;
        Unit& unit = Spawn(*mWalker);
        // All three cases are far off screen. The first still advances, which shows that being off
        // screen matters only together with mOnlyWhenVisible.
        unit.SetLocation(Vector2(-100000.0f, -100000.0f));
        const int32_t frame = unit.mAnimation->GetFrame();
        // Four steps stay well inside the 30-frame loop, so the frame cannot wrap round and a
        // larger number reliably means progress.
        Frame(unit, 4);
        EXPECT_EQ(unit.mAnimation->GetFrame() > frame, c.advances);
        // The unit is removed so that the next case starts from a fresh one made with the new
        // flags.
        mWorld->mUnitManager->Clear();
    }
}

TEST_F(UnitAnimationTest, ATurnOnTheSpotPlaysTheTurnAnimationOfItsSideAndSnapsToTheGoal)
{
    struct Case
    {
        const char* name;
        float goalDegrees;
        bool withAboutTurn;
        const char* playing;
        // In degrees, unlike the unit's angles in radians. It is the nominal turn of the
        // animation, not the requested one: a goal of 70 gives 90, and 150 gives -180. Zero also
        // marks the cases in which no turn is played.
        float offset;
    };
    const Case cases[] = {
        {"a small turn plays nothing", 40.0f, true, "StriderIdle", 0.0f},
        {"a quarter turn left", 70.0f, true, "StriderTurnLeft", 90.0f},
        {"a quarter turn right", -70.0f, true, "StriderTurnRight", -90.0f},
        {"an about-turn", 150.0f, true, "StriderTurnAbout", -180.0f},
        {"an about-turn without its animation does not fall back", 150.0f, false, "StriderIdle", 0.0f},
    };
    AddAnimation("StriderTurnLeft", 12);
    AddAnimation("StriderTurnRight", 12);
    AddAnimation("StriderTurnAbout", 12);
    AnimationData& idle = *GameDataManager::GetAnimationData(HashGuid("StriderIdle"));
    // The turn animations belong to the idle record, because that is what the unit is playing when
    // the turn is due.
    idle.mDef.mDirectionChange90L = HashGuid("StriderTurnLeft");
    idle.mDef.mDirectionChange90R = HashGuid("StriderTurnRight");
    mWalker->GetThingData()->mDef.mGrannyModel = HashGuid("StriderModel");
    mWalker->mDef.mRotationSpeed = 1.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Rewritten for every case; in the last one the quarter turns are still available, so
        // staying idle proves they do not stand in for the about-turn.
        idle.mDef.mDirectionChange180 = c.withAboutTurn ? HashGuid("StriderTurnAbout") : HashGuid();
        // A pointer carries the unit out of the inner block, whose end also ends the recorder, so
        // that it covers only the expected load report.
        Unit* spawned = nullptr;
        {
            // No model module runs here: the instance reports the file and is named by hand, as
            // the turn only asks whether the unit shows a model.
            test::AssertRecorder loading;
            spawned = &Spawn(*mWalker);
            EXPECT_TRUE(loading.Saw("Unable to get model file for 'StriderModel'"));
        }
        Unit& unit = *spawned;
        unit.mGrannyModel.mModelFileName = HashGuid("StriderModel");
        // Starting from angle 0 makes the goal angle the whole size of the turn.
        unit.SnapToAngle(0.0f);
        unit.mGoalAngle = c.goalDegrees * kDegrees;
        Frame(unit, 1);
        EXPECT_EQ(Playing(unit), c.playing);
        EXPECT_EQ(unit.mAnimation->GetAngleOffset(), c.offset);
        // Once a turn plays, the shown angle of both unit and model jumps to the goal, and the
        // offset lets the animation make up the visible difference.
        if (c.offset != 0.0f)
        {
            EXPECT_FLOAT_EQ(unit.mCosmeticAngle, unit.mGoalAngle);
            EXPECT_FLOAT_EQ(unit.mGrannyModel.mCosmeticAngle, unit.mGoalAngle);
        }
        mWorld->mUnitManager->Clear();
    }
}

// Follows one unit through two changes of animation: what was set on it survives the chain, while
// the rotation speed follows whichever record is playing.
TEST_F(UnitAnimationTest, TheChainedAnimationKeepsTheScaleRadiusAndThePlayingAnimationSetsTheRotationSpeed)
{
    AnimationData& walk = *GameDataManager::GetAnimationData(HashGuid("StriderWalk"));
    walk.mDef.mModelCosmeticRotationSpeed = 3.0f;
    Unit& unit = Spawn(*mWalker);
    SetMoving(unit, true);
    unit.StartMoveAnimation(false);
    // Set during the start animation, so reading 40 after ten frames means the value passed over
    // to the chained walk.
    unit.mAnimation->SetScaleRadius(40.0f);
    Frame(unit, 10);
    EXPECT_EQ(Playing(unit), "StriderWalk");
    EXPECT_EQ(unit.mAnimation->GetScaleRadius(), 40.0f);
    EXPECT_EQ(unit.mCosmeticRotationSpeedOverride, 3.0f);
    SetMoving(unit, false);
    // Called directly so the walk need not finish first. The frame that follows lets the unit pick
    // up the idle record, which brings the override back to 0.
    unit.PlayIdleAnimation();
    Frame(unit, 1);
    EXPECT_EQ(unit.mCosmeticRotationSpeedOverride, 0.0f);
}

TEST_F(UnitAnimationTest, DuplicatedHooksAndAMissingAnimationAreReported)
{
    // Idle and stop now name the same animation, which is the duplicate the validation reports.
    mWalker->mDef.mStopGraphic = HashGuid("StriderIdle");
    test::AssertRecorder asserts;
    Unit& unit = Spawn(*mWalker);
    // The recorder already listened during the spawn, so its reports are dropped to leave only
    // those of the explicit call.
    asserts.Clear();
    unit.ValidateAnimationHooks();
    EXPECT_TRUE(asserts.Saw("Strider has duplicated animation hooks"));

    asserts.Clear();
    // Two hooks clash only when both are set: with the stop graphic unset, the same call reports
    // nothing.
    unit.mUnitData->mDef.mStopGraphic = HashGuid();
    unit.ValidateAnimationHooks();
    EXPECT_EQ(asserts.Count(), 0u);
    Animation* idle = unit.mAnimation;
    // Both update methods must cope with a missing animation and report it once each, which makes
    // the count of 2.
    unit.mAnimation = nullptr;
    EXPECT_FALSE(unit.UpdateAnimationFrame(kFrame));
    unit.UpdateAnimationState(kFrame);
    // The animation is put back so that the world's teardown meets the unit in its usual state.
    unit.mAnimation = idle;
    EXPECT_EQ(asserts.Count(), 2u);
    EXPECT_TRUE(asserts.Saw("Unit Strider with pAnim = nullptr sent for update."));
}

}  // namespace
}  // namespace vel
