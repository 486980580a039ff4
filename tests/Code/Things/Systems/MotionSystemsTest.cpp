/*
 * Steps TranslateSystem and VacuumSystem by hand on live obstacles and checks the positions,
 * velocities and flags that result. The fixture makes two obstacles live and points both at one
 * shared ThingData, so a change to that record reaches both at once. A test fills in a component,
 * calls UpdateThing with a chosen time step, and reads the answer: true keeps the thing in the
 * system, false drops it.
 */
#include "Code/DataStructures/ThingData.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Components/TranslateComponent.h"
#include "Code/Things/Components/VacuumComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Systems/TranslateSystem.h"
#include "Code/Things/Systems/VacuumSystem.h"
#include "Code/Things/ThingTestSupport.h"
#include "Platform/Os/Memory.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace vel
{
namespace
{

class MotionSystemsTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        test::ThingFixture::SetUp();
        mData.mDef.mGrip = 600.0f;
        MakeLive(mMover, 1);
        mMover.Thing::mData = &mData;
        MakeLive(mVacuumThing, 2);
        mVacuumThing.Thing::mData = &mData;
    }

    // Things go before the fixture's world and entities.
    void TearDown() override
    {
        mOwned.reset();
        test::ThingFixture::TearDown();
    }

    ThingData mData;
    // Declared before the references below, because members are initialised in order and the
    // references bind to its elements. After TearDown resets the array they dangle, so nothing may
    // use them past that point.
    std::unique_ptr<Obstacle[]> mOwned = std::make_unique<Obstacle[]>(3);
    Obstacle& mMover = mOwned[0];
    Obstacle& mVacuumThing = mOwned[1];
    // Not live after SetUp; a test that needs a third thing calls MakeLive and sets its data
    // itself.
    Obstacle& mOther = mOwned[2];
};

TEST_F(MotionSystemsTest, TranslatesMoveTheirDistanceAndStop)
{
    TranslateComponent& translate = *mMover.EnsureTranslate();
    TranslateSystem system;
    // Speed 100 for 0.1 seconds covers 10 of the 15 units, so the first step answers true. The
    // second could cover 10 more but is cut to the 5 left, and answers false.
    translate.StartMove(100.0f, 0.0f, 15.0f);
    ASSERT_TRUE(system.ShouldAdd(&mMover));
    EXPECT_TRUE(system.UpdateThing(&mMover, 0.1f));
    EXPECT_EQ(mMover.GetLocation(), Vector2(10.0f, 0.0f));
    EXPECT_FALSE(system.UpdateThing(&mMover, 0.1f));
    EXPECT_EQ(mMover.GetLocation(), Vector2(15.0f, 0.0f));

    // The opposite move of the same distance cancels what remains.
    translate.StartMove(100.0f, 0.0f, 15.0f);
    translate.AddMove(100.0f, kPi, 15.0f);
    EXPECT_NEAR(translate.mRemainingDistance, 0.0f, 1e-4f);

    // Without a distance the move runs until it is stopped.
    translate.StartMove(10.0f, 0.0f, FLT_MAX);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(system.UpdateThing(&mMover, 1.0f));
    translate.Stop();
    EXPECT_FALSE(system.ShouldAdd(&mMover));
    EXPECT_FALSE(system.UpdateThing(&mMover, 1.0f));

    translate.mUsePhysics = true;
    translate.StartMove(200.0f, 0.0f, 20.0f);
    const Vector2 before = mMover.GetLocation();
    // 200 times 0.1 is exactly the 20 units asked for, so the move ends within this one step and
    // still covers its full distance.
    EXPECT_FALSE(system.UpdateThing(&mMover, 0.1f));
    EXPECT_NEAR(mMover.GetLocation().x, before.x + 20.0f, 1e-3f);
}

TEST_F(MotionSystemsTest, VacuumsPullAndReleaseTheirTargets)
{
    mVacuumThing.mVacuum = VEL_NEW(VacuumComponent, &mVacuumThing);
    mVacuumThing.AddComponent(mVacuumThing.mVacuum);
    VacuumComponent& vacuum = *mVacuumThing.mVacuum;
    vacuum.mStrength = 100.0f;
    VacuumSystem system;

    mMover.SetLocation(Vector2(200.0f, 0.0f));
    vacuum.AddTarget(&mMover);
    EXPECT_TRUE(vacuum.mTargets.empty()) << "no physics, no capture";
    PhysicsComponent& physics = *mMover.EnsurePhysics();
    physics.mVelocity = Vector2(0.0f, 30.0f);
    vacuum.AddTarget(&mMover);
    // The second announcement of the same target must not add a second entry.
    vacuum.AddTarget(&mMover);
    ASSERT_EQ(vacuum.mTargets.size(), 1u);
    EXPECT_TRUE(physics.mBeingVacuumed);
    // A captured target's time modifier fraction drops to 0 and returns to 1 on release.
    EXPECT_EQ(mMover.GetTimeModifierFraction(), 0.0f);

    // The pull turns the target toward the vacuum without speeding it up.
    EXPECT_TRUE(system.UpdateThing(&mVacuumThing, 0.1f));
    EXPECT_LT(physics.mVelocity.x, 0.0f);
    EXPECT_LE(Vector2Length(physics.mVelocity), 30.0f + 1e-4f);

    // Within the stop distance the target is halted and let go.
    mMover.SetLocation(Vector2(79.0f, 0.0f));
    // The answer stays true although the last target is released in this step: an empty vacuum is
    // not dropped.
    EXPECT_TRUE(system.UpdateThing(&mVacuumThing, 0.1f));
    EXPECT_TRUE(vacuum.mTargets.empty());
    EXPECT_TRUE(physics.IsStationary());
    EXPECT_FALSE(physics.mBeingVacuumed);
    EXPECT_EQ(mMover.GetTimeModifierFraction(), 1.0f);
    EXPECT_TRUE(VacuumSystem::sReleaseList.empty());
}

TEST_F(MotionSystemsTest, VacuumsForgetDeadTargetsAndReleaseOnReset)
{
    mVacuumThing.mVacuum = VEL_NEW(VacuumComponent, &mVacuumThing);
    mVacuumThing.AddComponent(mVacuumThing.mVacuum);
    VacuumComponent& vacuum = *mVacuumThing.mVacuum;
    VacuumSystem system;
    Obstacle& other = mOther;
    MakeLive(other, 3);
    other.Thing::mData = &mData;
    mMover.EnsurePhysics();
    other.EnsurePhysics();
    mMover.SetLocation(Vector2(500.0f, 0.0f));
    vacuum.AddTarget(&mMover);
    vacuum.AddTarget(&other);

    // A target whose entity is destroyed is dropped without being touched.
    mEntities->Manager().DestroyEntity(other.mEntity);
    // Only the entry of the destroyed entity goes; the mover, 500 units out, stays captured.
    EXPECT_TRUE(system.UpdateThing(&mVacuumThing, 0.1f));
    ASSERT_EQ(vacuum.mTargets.size(), 1u);
    EXPECT_EQ(vacuum.mTargets[0].Get(), &mMover);

    vacuum.Reset();
    EXPECT_TRUE(vacuum.mTargets.empty());
    EXPECT_EQ(vacuum.mStrength, 0.0f);
    EXPECT_FALSE(mMover.mPhysics->mBeingVacuumed);
    EXPECT_EQ(mMover.GetTimeModifierFraction(), 1.0f);

    // Unmovable things are never captured.
    mData.mDef.mGrip = FLT_MAX;
    vacuum.AddTarget(&mMover);
    EXPECT_TRUE(vacuum.mTargets.empty());
}

}  // namespace
}  // namespace vel
