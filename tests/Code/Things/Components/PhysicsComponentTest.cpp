/*
 * Drives a physics component on a live obstacle through pushes, halts and flight predictions, and
 * compares the results with hand-worked numbers. The obstacle's data record holds grip, gravity
 * and force limits, and tests change that record between calls to see the component react. Most
 * expected values rest on a fixed prediction step of one sixtieth of a second. The last tests
 * cover input on which a prediction would never end, grip changed by a unit's effects, and the
 * profiler zones that predictions open.
 */
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Combat/Effects/Effect.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Value.h"
#include "Code/Helpers/Vector3.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/ThingTestSupport.h"
#include "Code/Things/Units/Unit.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class PhysicsComponentTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        test::ThingFixture::SetUp();
        // At sixty steps a second this grip takes 10 off the speed per step, the figure behind the
        // prediction tests.
        mData.mDef.mGrip = 600.0f;
        mData.mDef.mGravity = 1024.0f;
        mThing.Thing::mData = &mData;
        MakeLive(mThing, 7);
        mPhysics = mThing.EnsurePhysics();
    }

    // Things go before the fixture's world and entities.
    void TearDown() override
    {
        // From here on mThing refers to a destroyed object, so nothing after this line may use it.
        mOwned.reset();
        test::ThingFixture::TearDown();
    }

    ThingData mData;
    std::unique_ptr<Obstacle> mOwned = std::make_unique<Obstacle>();
    // A reference into mOwned, which lets TearDown destroy the thing early. It must stay declared
    // after mOwned, because members are initialised in declaration order.
    Obstacle& mThing = *mOwned;
    PhysicsComponent* mPhysics = nullptr;
};

TEST_F(PhysicsComponentTest, PushesKeepTheSpeedUnderTheirCap)
{
    struct Case
    {
        const char* name;
        Vector2 before;
        float force;
        float maxSpeed;
        float expectedSpeed;
    };
    // The cap limits what a push can reach, not what the thing already has: 300 stays 300 under a
    // cap of 200. Without a cap, a push along the motion still does not add up: 100 pushed by 50
    // stays 100, not 150. Only the opposing push is a plain sum, 100 - 50 = 50.
    const Case cases[] = {
        {"a resting thing reaches the cap", Vector2(), 500.0f, 200.0f, 200.0f},
        {"a faster thing keeps its speed", Vector2(300.0f, 0.0f), 500.0f, 200.0f, 300.0f},
        {"a push smaller than the speed cannot raise it", Vector2(100.0f, 0.0f), 50.0f, FLT_MAX, 100.0f},
        {"a push against the motion slows it", Vector2(100.0f, 0.0f), -50.0f, FLT_MAX, 50.0f},
    };
    for (const Case& c : cases)
    {
        // Overwriting the velocity keeps the rows independent of each other.
        mPhysics->mVelocity = c.before;
        mPhysics->ApplyForceAtAngle(0.0f, c.force, false, c.maxSpeed, 0.0f);
        EXPECT_FLOAT_EQ(Vector2Length(mPhysics->mVelocity), c.expectedSpeed) << c.name;
    }
}

TEST_F(PhysicsComponentTest, ForcesFollowTheirAngleMultiplierAndImmunity)
{
    // A negative force pushes backwards along its angle, here towards negative x. The last
    // argument comes back as the time without footing.
    mPhysics->ApplyForceAtAngle(0.0f, -300.0f, false, FLT_MAX, 0.5f);
    EXPECT_FLOAT_EQ(mPhysics->mVelocity.x, -300.0f);
    EXPECT_NEAR(mPhysics->mVelocity.y, 0.0f, 1e-4f);
    EXPECT_EQ(mPhysics->mLoseFootingTime, 0.5f);

    mPhysics->Halt();
    mData.mDef.mExternalForceMultiplier = 0.5f;
    // A quarter turn points towards negative y, and the multiplier halves the push: 100 * 0.5 =
    // 50.
    mPhysics->ApplyForceAtAngle(kPi * 0.5f, 100.0f, false, FLT_MAX, 0.0f);
    EXPECT_NEAR(mPhysics->mVelocity.y, -50.0f, 1e-4f);
    EXPECT_FALSE(mPhysics->mForced);

    mPhysics->Halt();
    mData.mDef.mImmuneToForce = true;
    mPhysics->ApplyForceAtAngle(0.0f, 100.0f, false, FLT_MAX, 0.0f);
    EXPECT_EQ(mPhysics->mVelocity, Vector2());
    // The multiplier is still 0.5 here, yet the forced push arrives as the full 100: forcing
    // passes over the multiplier as well as the immunity.
    mPhysics->ApplyForceAtAngle(0.0f, 100.0f, true, FLT_MAX, 0.0f);
    EXPECT_FLOAT_EQ(mPhysics->mVelocity.x, 100.0f);
    EXPECT_TRUE(mPhysics->mForced);
}

TEST_F(PhysicsComponentTest, VelocityOperations)
{
    mPhysics->mVelocity = Vector2(3.0f, 4.0f);
    // With the flag set, a zero vector leaves the velocity alone instead of stopping the thing.
    mPhysics->SetVelocity(Vector2(), true);
    EXPECT_EQ(mPhysics->mVelocity, Vector2(3.0f, 4.0f));

    // A zero normal has no direction to reflect about, so the velocity stays as it was. The next
    // normal has length 2 and still gives a clean mirror image, (3, 4) to (3, -4), so its length
    // does not count.
    mPhysics->Bounce(Vector2());
    EXPECT_EQ(mPhysics->mVelocity, Vector2(3.0f, 4.0f));
    mPhysics->Bounce(Vector2(0.0f, 2.0f));
    EXPECT_EQ(mPhysics->mVelocity, Vector2(3.0f, -4.0f));

    // Scaling leaves a speed of 5 * 0.001 = 0.005, which is snapped to exactly zero rather than
    // kept as a creeping remainder.
    mPhysics->ScaleVelocity(0.001f);
    EXPECT_EQ(mPhysics->mVelocity, Vector2());

    // Halting stops the movement's sound with its fade-out.
    test::AudioSession audio;
    audio.StartReady();
    const int32_t sound = SoundCue(nullptr, HashGuid::Intern("/SFX/Engine/Loop")).Play();
    audio.Step(0.01f);
    mPhysics->mSoundChannel = sound;
    mPhysics->mUpwardVelocity = 5.0f;
    mPhysics->Halt();
    EXPECT_TRUE(mPhysics->IsStationary());
    EXPECT_EQ(mPhysics->mSoundChannel, 0);
    // A step of no length passes the stop on to the audio engine without using up any of the
    // fade-out, so the channel can still be found.
    audio.Step(0.0f);
    const AudioChannel* channel = AudioManager::FindChannel(sound);
    ASSERT_NE(channel, nullptr);
    // Starts as Playing so that a query that fails to write the state cannot pass the check.
    AudioEngine::PlaybackState state = AudioEngine::PlaybackState::Playing;
    channel->mEventInstance.getPlaybackState(&state);
    EXPECT_EQ(state, AudioEngine::PlaybackState::Stopping);
}

TEST_F(PhysicsComponentTest, UpwardForcesRespectTheirLimits)
{
    mData.mDef.mUpwardTerminalVelocity = 500.0f;
    // A push of 0.5 against a fall of 20 ends at exactly 0, neither at -19.5 nor at 0.5.
    mPhysics->mUpwardVelocity = -20.0f;
    mPhysics->ApplyUpwardForce(0.5f, false, FLT_MAX);
    EXPECT_EQ(mPhysics->mUpwardVelocity, 0.0f);
    // 0 + 800 is cut to the terminal 500, and a further push at that speed adds nothing.
    mPhysics->ApplyUpwardForce(800.0f, false, FLT_MAX);
    EXPECT_EQ(mPhysics->mUpwardVelocity, 500.0f);
    mPhysics->ApplyUpwardForce(100.0f, false, FLT_MAX);
    EXPECT_EQ(mPhysics->mUpwardVelocity, 500.0f);

    // This grip value refuses upward pushes unless they are forced.
    mData.mDef.mGrip = PhysicsComponent::kUnmovableGrip;
    mPhysics->mUpwardVelocity = 0.0f;
    mPhysics->ApplyUpwardForce(100.0f, false, FLT_MAX);
    EXPECT_EQ(mPhysics->mUpwardVelocity, 0.0f);
    mPhysics->ApplyUpwardForce(100.0f, true, FLT_MAX);
    EXPECT_EQ(mPhysics->mUpwardVelocity, 100.0f);
}

// The required force of 40 is four steps of 10. The speed drops before the thing moves, so the
// steps run at 30, 20, 10 and 0 and cover 60/60 = 1 pixel, the first total that reaches 0.9.
TEST_F(PhysicsComponentTest, PredictionsFollowTheSteps)
{
    // Grip 600 loses 10 per sixtieth; the search adds 10/60, 20/60, 30/60 and passes 0.9 at 1.0.
    EXPECT_NEAR(mPhysics->GetRequiredForce(0.9f), 40.0f, 1e-3f);
    // The same prediction reached by its name gives the same number. An unknown name answers with
    // an empty value.
    EXPECT_NEAR(mPhysics->GetPhysicsValue("GetRequiredForce", Value(0.9f)).ToFloat(), 40.0f, 1e-3f);
    EXPECT_EQ(mPhysics->GetPhysicsValue("Other", Value(0.9f)).GetType(), TypeId::None);

    mThing.SetLocation(Vector2(100.0f, 100.0f));
    // Here the thing moves before it slows, so a speed of 30 covers 30/60 + 20/60 + 10/60 = 1
    // pixel. With a limit of 0 it does not leave its location.
    const Vector2 stop = mPhysics->PredictStopLocation(Vector2(30.0f, 0.0f), FLT_MAX);
    EXPECT_NEAR(stop.x, 101.0f, 1e-3f);
    EXPECT_EQ(mPhysics->PredictStopLocation(Vector2(30.0f, 0.0f), 0.0f), Vector2(100.0f, 100.0f));

    mPhysics->SetGravity(1200.0f);
    // From the ground at 600 up: about a second in the air.
    EXPECT_NEAR(mPhysics->GetAirTime(600.0f), 1.0f, 0.04f);
    EXPECT_NEAR(mPhysics->GetAirDistance(100.0f, 600.0f, -1.0f), 100.0f, 4.0f);

    std::vector<Vector3> points;
    // One second in the air at 100 a second, from x = 100, lands near 200. The recorded points
    // must start out rising.
    const Vector2 landing = mPhysics->PredictTouchdownLocation(0.0f, 100.0f, 600.0f, &points, 0.25f, false, 1.0f / 60.0f);
    EXPECT_NEAR(landing.x, 200.0f, 2.0f);
    EXPECT_NEAR(landing.y, 100.0f, 1e-3f);
    ASSERT_GE(points.size(), 3u);
    EXPECT_GT(points[1].z, points[0].z);
    // This overload takes the flight time instead of an upward speed: 60 * 0.5 = 30 pixels on from
    // 100.
    EXPECT_EQ(mPhysics->PredictTouchdownLocation(0.0f, 60.0f, 0.5f, 0.25f), Vector2(130.0f, 100.0f));

    // With the collision check, a flight that hits nothing lands where it would without it.
    EXPECT_EQ(mPhysics->PredictTouchdownLocation(0.0f, 100.0f, 600.0f, nullptr, 0.25f, true, 1.0f / 60.0f), landing);
}

TEST_F(PhysicsComponentTest, RequiredForceAnswersAnyDistanceAtOnce)
{
    // Grip 600: n steps of 10 cover 10/60 x n(n - 1)/2, so 1e12 pixels need 3464102 steps.
    EXPECT_NEAR(mPhysics->GetRequiredForce(1e12f), 3.464102e7f, 20.0f);
    // This distance needs about 3.5e15 steps, far too many to walk one by one.
    EXPECT_TRUE(std::isfinite(mPhysics->GetRequiredForce(1e30f)));
    // A negative distance still answers with one step's loss, 10.
    EXPECT_FLOAT_EQ(mPhysics->GetRequiredForce(-5.0f), 10.0f);
    // Installed just before the two calls with input that is not finite. Between them they raise
    // two asserts, and both answer 0.
    test::AssertRecorder asserts;
    EXPECT_EQ(mPhysics->GetRequiredForce(INFINITY), 0.0f);
    EXPECT_EQ(mPhysics->GetRequiredForce(NAN), 0.0f);
    EXPECT_EQ(asserts.Count(), 2u);
}

TEST_F(PhysicsComponentTest, DegeneratePredictionsReturn)
{
    // Without grip a slide has no end, so the step limit ends it. At a speed of 1 the distance
    // equals the predicted time, steps times step length.
    mData.mDef.mGrip = 0.0f;
    EXPECT_EQ(mPhysics->GetRequiredForce(100.0f), 0.0f);
    const Vector2 slide = mPhysics->PredictStopLocation(Vector2(1.0f, 0.0f), FLT_MAX);
    EXPECT_NEAR(slide.x, PhysicsComponent::kMaxPredictionSteps * mPhysics->mPredictionStep, 1.0f);

    // Without gravity the thing does not come down, and with the negative gravity further on it is
    // carried upwards. Both flights end at the same step limit.
    mPhysics->SetGravity(0.0f);
    const float capped = PhysicsComponent::kMaxPredictionSteps * mPhysics->mPredictionStep;
    EXPECT_NEAR(mPhysics->GetAirTime(10.0f), capped, 1.0f);
    EXPECT_NEAR(mPhysics->GetAirDistance(1.0f, 0.0f, -1.0f), capped, 1.0f);
    mPhysics->SetGravity(-5.0f);
    const Vector2 landing = mPhysics->PredictTouchdownLocation(0.0f, 1.0f, 0.0f, nullptr, 1.0f, false, 1.0f / 60.0f);
    EXPECT_NEAR(landing.x, capped, 1.0f);
}

TEST_F(PhysicsComponentTest, AUnitsEffectsChangeItsGripAndImmunity)
{
    auto unit = std::make_unique<Unit>();
    MakeLive(*unit, 9);
    unit->mData = &mData;
    PhysicsComponent& physics = *unit->EnsurePhysics();
    Effect bonus;
    bonus.mData.mDef.mType = EffectType::GRIP;
    // An effect that sets only an amount just adds, and one that sets only a modifier just scales.
    bonus.mData.mDef.mAmount = 100.0f;
    Effect halve;
    halve.mData.mDef.mType = EffectType::GRIP;
    halve.mData.mDef.mModifier = 0.5f;
    Effect other;
    other.mData.mDef.mType = EffectType::SPEED;
    other.mData.mDef.mAmount = 1000.0f;
    // The order matters: with the halving first the result would be 600 * 0.5 + 100 = 400. The
    // large speed amount sits between them so that counting it by mistake would show.
    unit->mStatus.mEffects = {&bonus, &other, &halve};
    // In list order: (600 + 100) * 0.5; effects of other kinds give no grip.
    EXPECT_EQ(physics.GetGrip(), 350.0f);

    EXPECT_FALSE(physics.IsImmuneToForce());
    Effect anchor;
    anchor.mData.mDef.mImmuneToForce = true;
    unit->mStatus.mEffects.push_back(&anchor);
    EXPECT_TRUE(physics.IsImmuneToForce());
    physics.ApplyForceAtAngle(0.0f, 300.0f, false, FLT_MAX, 0.0f);
    EXPECT_TRUE(physics.IsStationary());
    // The effects were declared after the unit and so die before it. An emptied list keeps the
    // unit's destructor from meeting dangling pointers.
    unit->mStatus.mEffects.clear();
}

TEST_F(PhysicsComponentTest, TouchdownPredictionsOpenTheirProfilerZone)
{
    // A static needs no capture, so the lambda stays convertible to a plain function pointer. It
    // is cleared because it survives a repeated run of the test.
    static std::vector<std::string> sZones;
    sZones.clear();
    sProfileZoneRecorder = [](const char* name) { sZones.emplace_back(name); };
    mPhysics->PredictTouchdownLocation(0.0f, 100.0f, 0.5f, 1.0f / 60.0f);
    mPhysics->PredictTouchdownLocation(0.0f, 100.0f, 10.0f, nullptr, 0.1f, false, 1.0f / 60.0f);
    // The recorder is global and would go on collecting zones from later tests.
    sProfileZoneRecorder = nullptr;
    EXPECT_EQ(sZones, (std::vector<std::string>(2, "vel::PhysicsComponent::PredictTouchdownLocation")));
}

}  // namespace
}  // namespace vel
