/*
 * Pushes things through script calls and checks the velocity, upward speed and gravity flag of
 * their physics component. Thing 5 has physics and thing 6 has none, which separates the actions
 * that skip such a thing from those that give it a component. Tests build arguments with
 * mHost.MakeArgs, call the action directly and read the component. Its values persist between
 * calls, so a test resets them wherever a leftover would blur the result.
 */
#include "Code/Script/ScriptAction.h"

#include "Code/DataStructures/ThingData.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include "Support/AssertRecorder.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Things 5 (with physics, gravity 2000) and 6 (none) in the host's world.
class ScriptActionForcesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Gravity is set before the component is made from mData, and the hang time test computes
        // its expected speed from this 2000. EnsurePhysics gets the address of mData, so it is a
        // member and not a local.
        mData.mDef.mGravity = 2000.0f;
        mPushed = &mHost.AddThing(5, {"Props"});
        mPhysics = mPushed->EnsurePhysics(&mData);
        mHost.AddThing(6, {"Props"});
    }

    test::ScriptTestHost mHost;
    ThingData mData;
    Thing* mPushed = nullptr;
    PhysicsComponent* mPhysics = nullptr;
};

// The velocity is the one expected after a push from rest.
struct ForceCase
{
    const char* mTable;
    Vector2 mVelocity;
};

TEST_F(ScriptActionForcesTest, ApplyForcePushesAtTheAngleInDegreesUnlessToldRadians)
{
    // The raw number 90 taken as radians: the cosine is about -0.448 and the sine about 0.894, so
    // a speed of 100 gives roughly (-44.8, -89.4), clearly apart from the result in degrees.
    const float radians90x = 100.0f * std::cos(90.0f);
    const float radians90y = -100.0f * std::sin(90.0f);
    // Up is negative y, so 90 degrees at speed 100 gives (0, -100). A negative speed pushes
    // backwards, and MaxSpeed limits its size while keeping the sign: -100 with a limit of 40
    // becomes -40. Thing 7 does not exist, and an Id given as a string does not match thing 5, so
    // neither moves it.
    const std::vector<ForceCase> cases = {
        {"{ Id = 5, Angle = 90, Speed = 100 }", {0.0f, -100.0f}},
        {"{ Id = 5, Angle = 0, Speed = 100 }", {100.0f, 0.0f}},
        {"{ Id = 5, Angle = 90, Speed = 100, UsingRadians = true }", {radians90x, radians90y}},
        {"{ Id = 5, Angle = 0, Speed = -100 }", {-100.0f, 0.0f}},
        {"{ Id = 5, Angle = 0, Speed = -100, MaxSpeed = 40 }", {-40.0f, 0.0f}},
        {"{ Id = 5, Angle = 0, Speed = 0 }", {0.0f, 0.0f}},
        {"{ Id = 7, Angle = 0, Speed = 100 }", {0.0f, 0.0f}},
        {"{ Id = '5', Angle = 0, Speed = 100 }", {0.0f, 0.0f}},
    };
    for (const ForceCase& forceCase : cases)
    {
        SCOPED_TRACE(forceCase.mTable);
        // Back to rest, so that no case inherits the push of the one before.
        mPhysics->mVelocity = Vector2();
        ScriptActionArgs args = mHost.MakeArgs(forceCase.mTable);
        ScriptAction::ApplyForce(args);
        EXPECT_NEAR(mPhysics->mVelocity.x, forceCase.mVelocity.x, 1e-3f);
        EXPECT_NEAR(mPhysics->mVelocity.y, forceCase.mVelocity.y, 1e-3f);
    }
}

TEST_F(ScriptActionForcesTest, ApplyForceStoresTheLoseFootingTimeAndSkipsAThingWithoutPhysics)
{
    ScriptActionArgs args = mHost.MakeArgs("{ Id = 5, Angle = 0, Speed = 50, LoseFootingTime = 1.5 }");
    ScriptAction::ApplyForce(args);
    EXPECT_EQ(mPhysics->mLoseFootingTime, 1.5f);

    // ApplyForce leaves a thing without physics as it is, whereas ApplyUpwardForce creates the
    // component.
    ScriptActionArgs bare = mHost.MakeArgs("{ Id = 6, Angle = 0, Speed = 50 }");
    ScriptAction::ApplyForce(bare);
    EXPECT_EQ(mHost.GetWorld().GetThing(6)->mPhysics, nullptr);
}

TEST_F(ScriptActionForcesTest, HangTimeSetsTheUpwardSpeedFromGravityWhateverTheSpeed)
{
    // Half of the hang time goes into rising, so the speed is gravity times time over two: 2000 *
    // 1 / 2 = 1000. The Speed of 50 plays no part.
    ScriptActionArgs hang = mHost.MakeArgs("{ Id = 5, Speed = 50, HangTime = 1 }");
    ScriptAction::ApplyUpwardForce(hang);
    EXPECT_FLOAT_EQ(mPhysics->mUpwardVelocity, 1000.0f);

    // Cleared so that the 300 below is not mixed with the 1000 from the first call.
    mPhysics->mUpwardVelocity = 0.0f;
    ScriptActionArgs plain = mHost.MakeArgs("{ Id = 5, Speed = 300 }");
    ScriptAction::ApplyUpwardForce(plain);
    EXPECT_FLOAT_EQ(mPhysics->mUpwardVelocity, 300.0f);
}

TEST_F(ScriptActionForcesTest, UpwardForceGivesAThingWithoutPhysicsAComponent)
{
    // Thing 6 has no data either, which its physics reports; the push still lands.
    test::AssertRecorder asserts;
    ScriptActionArgs args = mHost.MakeArgs("{ Id = 6, Speed = 300 }");
    ScriptAction::ApplyUpwardForce(args);
    // Fetched after the call, since the component does not exist before it.
    const PhysicsComponent* physics = mHost.GetWorld().GetThing(6)->mPhysics;
    ASSERT_NE(physics, nullptr);
    EXPECT_FLOAT_EQ(physics->mUpwardVelocity, 300.0f);
}

TEST_F(ScriptActionForcesTest, GravitySwitchesSetTheFlagStopTheRiseAndWakeTheThing)
{
    // A rise in progress, so that the zero below shows IgnoreGravity stopping it.
    mPhysics->mUpwardVelocity = 400.0f;
    ScriptActionArgs ignore = mHost.MakeArgs("{ Id = 5 }");
    ScriptAction::IgnoreGravity(ignore);
    EXPECT_TRUE(mPhysics->mIgnoreGravity);
    EXPECT_EQ(mPhysics->mUpwardVelocity, 0.0f);

    ScriptActionArgs obey = mHost.MakeArgs("{ Id = 5 }");
    ScriptAction::ObeyGravity(obey);
    EXPECT_FALSE(mPhysics->mIgnoreGravity);
    EXPECT_TRUE(mPushed->HasComponentOfType(ThingComponentType::Physics));
}

// Pairs an action with a table, so that one loop can run different actions.
struct LookupCase
{
    void (*mAction)(ScriptActionArgs&);
    const char* mTable;
    const char* mMessage;  // null: no assertion
};

TEST_F(ScriptActionForcesTest, TargetKeysOtherThanIdAreUnsupportedButIdStillActs)
{
    // The gravity switches report a call without an Id, while ApplyForce lets it pass quietly. Any
    // further target key is reported even when an Id is there.
    const std::vector<LookupCase> cases = {
        {&ScriptAction::IgnoreGravity, "{}", "Unsupported IgnoreGravity lookup"},
        {&ScriptAction::IgnoreGravity, "{ Id = 5, Names = { 'Props' } }", "Unsupported IgnoreGravity lookup"},
        {&ScriptAction::ObeyGravity, "{ Name = 'Props' }", "Unsupported ObeyGravity lookup"},
        {&ScriptAction::ApplyForce, "{ Id = 5, Ids = { 6 }, Angle = 0, Speed = 10 }", "Unsupported ApplyForce lookup"},
        {&ScriptAction::ApplyForce, "{ Angle = 0, Speed = 10 }", nullptr},
        {&ScriptAction::ApplyUpwardForce, "{ Id = 5, Name = 'Props', Speed = 10 }",
         "Unsupported ApplyUpwardForce lookup"},
    };
    for (const LookupCase& lookupCase : cases)
    {
        SCOPED_TRACE(lookupCase.mTable);
        test::AssertRecorder asserts;
        ScriptActionArgs args = mHost.MakeArgs(lookupCase.mTable);
        lookupCase.mAction(args);
        if (lookupCase.mMessage == nullptr)
            EXPECT_EQ(asserts.Count(), 0u);
        else
            EXPECT_TRUE(asserts.Saw(lookupCase.mMessage));
    }
    // The flag also shows that ObeyGravity with only a Name did not reach thing 5, as it ran after
    // IgnoreGravity and would have cleared it.
    EXPECT_TRUE(mPhysics->mIgnoreGravity) << "the call with an unsupported key still reached thing 5";
    EXPECT_NEAR(mPhysics->mVelocity.x, 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(mPhysics->mUpwardVelocity, 10.0f);
}

}  // namespace
}  // namespace vel
