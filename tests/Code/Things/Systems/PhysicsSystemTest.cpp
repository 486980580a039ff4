/*
 * Steps PhysicsSystem over one obstacle at sixty steps a second and checks friction, gravity,
 * landing, membership and time scaling. SetUp picks grip and gravity so that a step changes speed
 * by round numbers, and a test sets velocity or height on the component or thing before stepping.
 * The recorder collects the takeoff, touchdown and rest triggers, whose texts carry the thing's id
 * 3, so their order can be compared as well as the final state.
 */
#include "Code/DataStructures/ThingData.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Systems/PhysicsSystem.h"
#include "Code/Things/ThingTestSupport.h"

#include "Support/TriggerRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr float kStep = 1.0f / 60.0f;

class PhysicsSystemTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        test::ThingFixture::SetUp();
        mTriggers = std::make_unique<test::TriggerRecorder>(
            std::initializer_list<Trigger>{Trigger::OnTakeoff, Trigger::OnTouchdown, Trigger::OnComeToRest});
        // At 1/60 second a step, grip 600 takes 10 off the sliding speed and gravity 1200 takes 20
        // off the upward speed. The expected values in the tests follow from these two.
        mData.mDef.mGrip = 600.0f;
        mData.mDef.mGravity = 1200.0f;
        mData.mDef.mTerminalVelocity = 9000.0f;
        mThing.Thing::mData = &mData;
        MakeLive(mThing, 3);
        mPhysics = mThing.EnsurePhysics();
    }

    void TearDown() override
    {
        mTriggers.reset();
        mOwned.reset();
        test::ThingFixture::TearDown();
    }

    // Steps until the system drops the thing (at most `limit` steps); answers the steps taken.
    int Run(int limit)
    {
        for (int i = 1; i <= limit; ++i)
            if (!mSystem.UpdateThing(&mThing, kStep))
                return i;
        return -1;
    }

    std::unique_ptr<test::TriggerRecorder> mTriggers;
    // Declared before the obstacle that points at it, so it is destroyed later.
    ThingData mData;
    std::unique_ptr<Obstacle> mOwned = std::make_unique<Obstacle>();
    Obstacle& mThing = *mOwned;
    PhysicsComponent* mPhysics = nullptr;
    PhysicsSystem mSystem;
};

TEST_F(PhysicsSystemTest, FrictionSlowsAGroundedThingUntilItRests)
{
    mPhysics->mVelocity = Vector2(25.0f, 0.0f);
    mPhysics->mForced = true;
    ASSERT_TRUE(mSystem.ShouldAdd(&mThing));
    // The speed goes 25, 15, 5. The third step could take off 10, more than is left, so the speed
    // becomes zero instead of turning negative.
    EXPECT_TRUE(mSystem.UpdateThing(&mThing, kStep));
    EXPECT_NEAR(mPhysics->mVelocity.x, 15.0f, 1e-4f);
    EXPECT_TRUE(mSystem.UpdateThing(&mThing, kStep));
    EXPECT_NEAR(mPhysics->mVelocity.x, 5.0f, 1e-4f);
    // Less speed than a step's friction: the thing stops and comes to rest.
    EXPECT_FALSE(mSystem.UpdateThing(&mThing, kStep));
    EXPECT_EQ(mPhysics->mVelocity, Vector2());
    EXPECT_FALSE(mPhysics->mForced);
    EXPECT_EQ(mTriggers->Texts(), (std::vector<std::string>{"OnComeToRest triggeredById=3"}));
}

TEST_F(PhysicsSystemTest, AJumpTakesOffFallsAndLands)
{
    // Rising takes 600 / 1200 = 0.5 seconds and falling as long, so 60 steps in theory. The bounds
    // of 58 and 63 leave room for the error of stepping.
    mPhysics->ApplyUpwardForce(600.0f, false, FLT_MAX);
    const int steps = Run(200);
    // Up at 600 against 1200 per second squared: about a second in the air.
    EXPECT_GE(steps, 58);
    EXPECT_LE(steps, 63);
    EXPECT_EQ(mThing.GetZLocation(), 0.0f);
    EXPECT_EQ(mPhysics->mUpwardVelocity, 0.0f);
    EXPECT_EQ(mTriggers->Texts(), (std::vector<std::string>{"OnTakeoff triggeredById=3", "OnTouchdown triggeredById=3",
                                                         "OnComeToRest triggeredById=3"}));
}

TEST_F(PhysicsSystemTest, ADroppedThingFallsUnderItsTerminalVelocity)
{
    mData.mDef.mTerminalVelocity = 30.0f;
    // Raising the thing directly is no jump, so the expected triggers start with the touchdown and
    // hold no takeoff.
    mThing.OffsetZLocation(10.0f, true);
    ASSERT_TRUE(mSystem.ShouldAdd(&mThing));
    EXPECT_TRUE(mSystem.UpdateThing(&mThing, kStep));
    EXPECT_NEAR(mPhysics->mUpwardVelocity, -20.0f, 1e-4f);
    EXPECT_TRUE(mSystem.UpdateThing(&mThing, kStep));
    // Two steps of gravity would give -40; the terminal velocity holds it at -30. At that speed
    // the thing falls 0.5 a step, so the remaining height of under 10 takes about 20 steps, well
    // inside the limit of 100.
    EXPECT_EQ(mPhysics->mUpwardVelocity, -30.0f);
    EXPECT_GT(Run(100), 0);
    EXPECT_EQ(mThing.GetZLocation(), 0.0f);
    EXPECT_EQ(mTriggers->Texts(),
              (std::vector<std::string>{"OnTouchdown triggeredById=3", "OnComeToRest triggeredById=3"}));
}

TEST_F(PhysicsSystemTest, MembershipAndScaling)
{
    struct Case
    {
        const char* name;
        float loseFooting;
        Vector2 velocity;
        float height;
        bool expected;
    };
    // Apart from the resting case, each row sets a single condition, which shows that any one of
    // them is enough for membership.
    const Case cases[] = {
        {"at rest on the ground", 0.0f, Vector2(), 0.0f, false},
        {"losing its footing", 0.5f, Vector2(), 0.0f, true},
        {"sliding", 0.0f, Vector2(1.0f, 0.0f), 0.0f, true},
        {"in the air", 0.0f, Vector2(), 5.0f, true},
    };
    for (const Case& c : cases)
    {
        mPhysics->mLoseFootingTime = c.loseFooting;
        mPhysics->mVelocity = c.velocity;
        mThing.mZLocation = c.height;
        EXPECT_EQ(mSystem.ShouldAdd(&mThing), c.expected) << c.name;
    }

    // Slow motion at half speed: a thing outside time (fraction 0) steps twice as far.
    mWorld->mSpeedModifier = 0.5f;
    mThing.mTimeModifierFraction = 0.0f;
    // 0.1 / 0.5 = 0.2: the world's slowdown is divided out for a thing outside time.
    EXPECT_EQ(PhysicsSystem::ScaleStep(&mThing, 0.1f), 0.2f);
    mThing.mTimeModifierFraction = 1.0f;
    // At fraction 1 the world's modifier, still 0.5, is left out of the sum, and the thing's own
    // multiplier gives 0.1 * 2 = 0.2.
    mThing.mElapsedTimeMultiplier = 2.0f;
    EXPECT_EQ(PhysicsSystem::ScaleStep(&mThing, 0.1f), 0.2f);
}

TEST_F(PhysicsSystemTest, AThingIgnoringGravityKeepsItsHeightAndLosesSpeed)
{
    mThing.mZLocation = 50.0f;
    mPhysics->mIgnoreGravity = true;
    mPhysics->mVelocity = Vector2(0.0f, 100.0f);
    // Friction still takes its 10 from the speed, 100 to 90, although the thing is at height 50.
    EXPECT_TRUE(mSystem.UpdateThing(&mThing, kStep));
    EXPECT_EQ(mThing.GetZLocation(), 50.0f);
    EXPECT_NEAR(mPhysics->mVelocity.y, 90.0f, 1e-4f);

    // Without grip friction never stops a sliding thing.
    mPhysics->mIgnoreGravity = false;
    mThing.mZLocation = 0.0f;
    mData.mDef.mGrip = 0.0f;
    EXPECT_TRUE(mSystem.UpdateThing(&mThing, kStep));
    EXPECT_NEAR(mPhysics->mVelocity.y, 90.0f, 1e-4f);
}

}  // namespace
}  // namespace vel
