/*
 * Drives a body component through its setters, timed transitions, copying and flipping, and checks
 * the values it reports. The fixture hangs one test animation on the owning thing; a change to the
 * body marks that animation's draw record dirty, and the tests read and clear this flag to tell a
 * real change from a call that did nothing. Starting a timed scale, angle or HSV transition puts
 * it on the body's active list, Update advances it, and its value is read through a getter of its
 * own beside the plain scale or angle. The flag has to be drained before the step under test, or
 * an earlier change would be taken for a new one.
 */
#include "Code/Things/Components/BodyComponent.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Systems/BodySystem.h"
#include "Code/Things/Systems/SortScoreSystem.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingTestSupport.h"
#include "Support/AssertRecorder.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// Leaves mStart unset, and the start then depends on the state: a running scale transition goes on
// from its current value, while a first X or Y scale transition begins at 0, not at the 1 its
// getter reports when idle. Tests that need a fixed start set mStart themselves.
BodyTransitionParams Params(float target, float duration)
{
    BodyTransitionParams params;
    params.mTarget = target;
    params.mDuration = duration;
    return params;
}

class BodyComponentTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        mBody = mThing.EnsureBody();
        mThing.mSpawnedAnimations = {&mSpawned};
        // A new animation starts with its draw record to build; the tests watch what the body changes.
        mSpawned.mDrawDirty = false;
        // Emptied last, so that a later IsDirty tells of the transition a test starts and not of
        // the setup.
        mWorld->mDirtyThings.clear();
    }
    void TearDown() override
    {
        // The list holds a bare pointer to a fixture member, so it is emptied before the base
        // teardown and the thing's destructor can reach it.
        mThing.mSpawnedAnimations.clear();
        ThingFixture::TearDown();
    }

    // Whether the body told its owner's animations that it changed since the last call.
    bool TakeChanged()
    {
        const bool changed = mSpawned.mDrawDirty;
        mSpawned.mDrawDirty = false;
        return changed;
    }

    // Declared before mThing and so destroyed after it: the thing never outlives the animation on
    // its list.
    test::TestAnimation mSpawned{HashGuid("Trail"), Vector2()};
    Thing mThing;
    BodyComponent* mBody = nullptr;
};

TEST_F(BodyComponentTest, ANewBodyHasItsDefaults)
{
    const BodyComponent body;
    EXPECT_EQ(body.mOwner, nullptr);
    EXPECT_FALSE(body.mEnabled);
    EXPECT_EQ(body.GetType(), ThingComponentType::Body);
    EXPECT_EQ(body.GetScale(), 1.0f);
    EXPECT_EQ(body.GetScaleXY(), Vector2(1.0f, 1.0f));
    EXPECT_EQ(body.GetColor(), Color(0xFFFFFFFFu));
    EXPECT_EQ(body.GetAmbient(), -1.0f);
    EXPECT_EQ(body.GetIntensity(), 1.0f);
    EXPECT_EQ(body.GetMeshType(), MeshType::Flat);
    // An angle can be reached two ways round the circle, a scale cannot, so the two transitions
    // differ in this default.
    EXPECT_TRUE(body.mAngleTransition.mShortestArc);
    EXPECT_FALSE(body.mScaleTransition.mShortestArc);
    EXPECT_EQ(body.GetAngleTransitionValue(), 0.0f);
    EXPECT_EQ(body.GetScaleTransitionValue(), 1.0f);
    EXPECT_EQ(body.GetScaleXTransitionValue(), 1.0f);
    EXPECT_EQ(body.GetScaleYTransitionValue(), 1.0f);
    EXPECT_EQ(body.GetHSVTransitionValues().x, 0.0f);
    EXPECT_EQ(body.GetCurrentColor(), Color(0xFFFFFFFFu));
}

TEST_F(BodyComponentTest, AnglesAreWrappedAndInvalidOnesReported)
{
    // A negative angle is brought into one turn by adding 2π: -1.5707964 + 6.2831855 = 4.712389.
    mBody->SetAngle(-1.5707964f);
    EXPECT_FLOAT_EQ(mBody->GetAngle(), 4.712389f);
    EXPECT_TRUE(TakeChanged());
    // Adding nothing must not mark the animations, or idle bodies would have their draw records
    // rebuilt.
    mBody->AddAngle(0.0f);
    EXPECT_FALSE(TakeChanged());

    test::AssertRecorder asserts;
    mBody->SetScale(std::numeric_limits<float>::infinity());
    mBody->SetScaleXY(std::numeric_limits<float>::quiet_NaN(), 1.0f);
    // Stops the test when a report is absent, because the next lines index the first two records.
    ASSERT_EQ(asserts.Count(), 2u);
    EXPECT_EQ(asserts.Records()[0].mExpression, "IsValid( scale )");
    EXPECT_EQ(asserts.Records()[1].mExpression, "IsValid( scaleVector )");
    EXPECT_TRUE(asserts.Saw("invalid value at"));
}

TEST_F(BodyComponentTest, ATransitionEasesOverItsDurationAndLeavesTheActiveList)
{
    BodyTransitionParams params = Params(3.0f, 1.0f);
    params.mStart = 1.0f;
    mBody->StartScaleTransition(params);
    EXPECT_TRUE(mWorld->IsDirty(&mThing));
    EXPECT_TRUE(mBody->HasActiveTransitions());
    EXPECT_EQ(mBody->GetScaleTransitionValue(), 1.0f);
    // Throws away the mark left by the start, so the check after Update speaks for Update alone.
    TakeChanged();

    EXPECT_TRUE(mBody->Update(0.5f));
    // Half of the duration gives half of the way: 1 + 0.5 * (3 - 1) = 2.
    EXPECT_FLOAT_EQ(mBody->GetScaleTransitionValue(), 2.0f);
    EXPECT_TRUE(TakeChanged());

    // The last step finishes it: it leaves the list, and the body still reports a change.
    EXPECT_TRUE(mBody->Update(0.6f));
    EXPECT_FALSE(mBody->HasActiveTransitions());
    // The steps add up to 1.1 s of a 1 s transition; the value stops at its end, 3, and does not
    // overshoot to 3.2.
    EXPECT_EQ(mBody->GetScaleTransitionValue(), 3.0f);
    EXPECT_TRUE(TakeChanged());
    // Update returns true even with nothing left to run, so its result does not tell whether
    // transitions are active; HasActiveTransitions does.
    EXPECT_TRUE(mBody->Update(0.1f));
    EXPECT_FALSE(TakeChanged());
}

TEST_F(BodyComponentTest, ADurationOfZeroFinishesAtOnce)
{
    // With no time to run, the end value goes straight into the channel and no entity is needed,
    // hence the null one.
    mBody->StartRedTransition(Entity::Null(), Params(0.25f, 0.0f));
    EXPECT_EQ(mBody->mRed, 0.25f);
    mBody->StartScaleTransition(Params(2.0f, 0.0f));
    EXPECT_FALSE(mBody->HasActiveTransitions());
    // Nothing was put on the active list, so the world has no reason to look at the thing again.
    EXPECT_FALSE(mWorld->IsDirty(&mThing));
    EXPECT_EQ(mBody->GetScaleTransitionValue(), 2.0f);
}

TEST_F(BodyComponentTest, RetargetingToTheCurrentEndChangesNothing)
{
    BodyTransitionParams params = Params(2.0f, 1.0f);
    params.mStart = 1.0f;
    mBody->StartScaleTransition(params);
    mBody->Update(0.5f);
    TakeChanged();
    // The end is the one already being approached, so the whole call is ignored, its mStart of 1
    // included: the remaining time stays at 0.5 instead of going back to 1.
    mBody->StartScaleTransition(params);
    EXPECT_FALSE(TakeChanged());
    EXPECT_FLOAT_EQ(mBody->mScaleTransition.mRemaining, 0.5f);

    // A new end runs on from the current value over the new duration.
    mBody->StartScaleTransition(Params(4.0f, 2.0f));
    EXPECT_TRUE(TakeChanged());
    EXPECT_FLOAT_EQ(mBody->mScaleTransition.mStartValue, 1.5f);
    EXPECT_EQ(mBody->mScaleTransition.mRemaining, 2.0f);
    EXPECT_EQ(mBody->GetScaleTransitionValue(), 1.5f);
}

TEST_F(BodyComponentTest, AngleTransitionsWrapTheTargetAndEaseTheShortWayRound)
{
    BodyTransitionParams params = Params(-0.2f, 1.0f);
    params.mStart = 0.2f;
    mBody->StartAngleTransition(params);
    // The target is wrapped like a plain angle: -0.2 + 2π = 6.0831854.
    EXPECT_FLOAT_EQ(mBody->mAngleTransition.mEndValue, 6.0831854f);
    mBody->Update(0.5f);
    // Without easing the value runs straight between the two numbers.
    EXPECT_FLOAT_EQ(mBody->GetAngleTransitionValue(), 3.1415927f);

    // Eased (here along the straight Bezier), it turns through 0 instead.
    mBody->Reset();
    // A cubic Bezier with control values at 1/3 and 2/3 is a straight line, so half the time is
    // still half the way. From 0.2 the short way to -0.2 passes 0 there, and rounding may leave it
    // just above 0 or just below 2π; both are accepted. The Reset before this is needed, since a
    // start with an unchanged end would be ignored.
    params.mEaseIn = 1.0f / 3.0f;
    params.mEaseOut = 2.0f / 3.0f;
    mBody->StartAngleTransition(params);
    mBody->Update(0.5f);
    const float halfway = mBody->GetAngleTransitionValue();
    EXPECT_TRUE(std::fabs(halfway) < 1e-4f || std::fabs(halfway - 6.2831855f) < 1e-4f) << halfway;
}

TEST_F(BodyComponentTest, PingPongWithAPhaseStartsPartWayThroughTheCycle)
{
    BodyTransitionParams params = Params(10.0f, 1.0f);
    params.mPingPong = true;
    // The duration spans the whole trip there and back. A phase of 90 of 360 degrees is 0.25 s
    // into it, halfway up to 10; at 0.5 s the value peaks, and at 1 s it is back at 0.
    params.mPhaseDegrees = 90.0f;
    mBody->StartScaleXTransition(params);
    EXPECT_FLOAT_EQ(mBody->GetScaleXTransitionValue(), 5.0f);
    mBody->Update(0.25f);
    EXPECT_FLOAT_EQ(mBody->GetScaleXTransitionValue(), 10.0f);
    mBody->Update(0.5f);
    EXPECT_FLOAT_EQ(mBody->GetScaleXTransitionValue(), 0.0f);
}

TEST_F(BodyComponentTest, EasingAndSmoothStepShapeTheCurve)
{
    BodyTransitionParams params = Params(1.0f, 1.0f);
    params.mSmoothStep = true;
    mBody->StartScaleYTransition(params);
    mBody->Update(0.25f);
    // Smooth step is t * t * (3 - 2t); at t = 0.25 that is 0.0625 * 2.5 = 0.15625.
    EXPECT_FLOAT_EQ(mBody->GetScaleYTransitionValue(), 0.15625f);

    BodyTransitionParams eased = Params(1.0f, 1.0f);
    eased.mEaseIn = 0.1f;
    eased.mEaseOut = 0.9f;
    mBody->StartHSVTransition(Vector3(1.0f, 2.0f, 3.0f), eased);
    mBody->Update(0.25f);
    const Vector3 hsv = mBody->GetHSVTransitionValues();
    EXPECT_GT(hsv.x, 0.0f);
    EXPECT_LT(hsv.x, 0.25f);  // eased in: slower than linear at first
    // The three HSV parts share one set of parameters and so one curve; a target twice as large
    // gives a value twice as large at any moment.
    EXPECT_FLOAT_EQ(hsv.y, 2.0f * hsv.x);
}

TEST_F(BodyComponentTest, AColourTransitionAddsItsComponentInOneTemplateChange)
{
    test::EntityScope scope;
    EntityManager& entities = scope.Manager();
    const Entity entity = scope.Create({ComponentManager::AnimHandle});
    const int32_t templatesBefore = entities.GetTemplateCount();

    // A value unlike the start of 1 set below, to show that the start overwrites what the channel
    // held.
    mBody->mAlpha = 0.5f;
    BodyTransitionParams params = Params(0.0f, 2.0f);
    params.mStart = 1.0f;
    mBody->StartColorTransition(entity, Color(0x80FF4000u), params);
    // Colour channels do not run on the body's active list; the entity's BodyModifierComponent
    // points at the body instead.
    EXPECT_FALSE(mBody->HasActiveTransitions());
    EXPECT_EQ(mBody->mRed, 1.0f);
    EXPECT_EQ(mBody->mAlpha, 1.0f);
    // The colour reads as alpha, red, green, blue from the top byte down: 0x80, 0xFF, 0x40, 0x00.
    EXPECT_EQ(mBody->mGreenTransition.mEndValue, 0x40 / 255.0f);
    EXPECT_EQ(mBody->mAlphaTransition.mEndValue, 0x80 / 255.0f);
    // Four channels start, yet the entity changes template once; a change per channel would be
    // wasted moves.
    EXPECT_EQ(entities.GetTemplateCount(), templatesBefore + 1);
    EXPECT_EQ(test::ValueOf<BodyModifierComponent>(entities, entity), mBody);
    EXPECT_TRUE(mWorld->IsDirty(&mThing));

    // The channel values are clamped into the colour.
    mBody->mRed = 1.5f;
    // Channels are cut to 0..1 and then truncated to bytes: 1.5 becomes 0xFF, -0.5 becomes 0, and
    // 0.5 * 255 = 127.5 becomes 0x7F, not 0x80.
    mBody->mGreen = -0.5f;
    mBody->mBlue = 0.5f;
    mBody->mAlpha = 1.0f;
    EXPECT_EQ(mBody->GetCurrentColor(), Color(0xFFFF007Fu));
}

TEST_F(BodyComponentTest, CopiesStartWithoutActiveTransitions)
{
    mBody->SetScale(2.0f);
    BodyTransitionParams params = Params(5.0f, 1.0f);
    mBody->StartScaleTransition(params);
    mBody->StartHSVTransition(Vector3(1.0f, 1.0f, 1.0f), params);
    mBody->mRed = 0.25f;

    const BodyComponent copy(*mBody);
    EXPECT_FALSE(copy.HasActiveTransitions());
    EXPECT_EQ(copy.GetScale(), 2.0f);
    EXPECT_EQ(copy.mOwner, &mThing);
    // The scale transition's fields come across with mActive still set, but the list of running
    // ones does not. HasActiveTransitions goes by the list, so mActive alone does not mean that
    // Update will advance it.
    EXPECT_TRUE(copy.mScaleTransition.mActive);
    EXPECT_EQ(copy.mScaleTransition.mEndValue, 5.0f);
    // The hue transition and the colour channels are not copied; they start afresh.
    EXPECT_FALSE(copy.mHueTransition.mActive);
    EXPECT_EQ(copy.mRed, 1.0f);
    EXPECT_FALSE(copy.mAngleTransition.mShortestArc);

    // An assigned body drops its own running transitions too: a body reused by assignment does
    // not go on running the hue transition of its earlier use.
    BodyComponent reused;
    reused.StartHSVTransition(Vector3(1.0f, 1.0f, 1.0f), params);
    ASSERT_TRUE(reused.HasActiveTransitions());
    const BodyComponent idle;
    reused = idle;
    EXPECT_FALSE(reused.HasActiveTransitions());
    reused = *mBody;
    EXPECT_FALSE(reused.HasActiveTransitions()) << "the source's list is not taken either";
    EXPECT_EQ(reused.GetScale(), 2.0f);
    // Assignment leaves the source running.
    EXPECT_TRUE(mBody->HasActiveTransitions());

    mBody->Reset();
    EXPECT_FALSE(mBody->HasActiveTransitions());
    EXPECT_FALSE(mBody->mScaleTransition.mActive);
    EXPECT_TRUE(mBody->mAngleTransition.mShortestArc);
    EXPECT_EQ(mBody->GetScale(), 1.0f);
}

TEST_F(BodyComponentTest, FlippingAThingWithSeveralAnglesIsReported)
{
    AnimationData data;
    data.mDef.mNumAngles = 8;
    test::TestAnimation animation(HashGuid("Turret"), Vector2());
    animation.pData = &data;
    mThing.mAnimation = &animation;

    test::AssertRecorder asserts;
    mBody->FlipHorizontal();
    EXPECT_TRUE(mBody->IsFlippedHorizontally());
    EXPECT_TRUE(asserts.Saw("Do not flip an object with 3D angles"));
    // The second flip turns the thing back and adds no report. The third turns it over again, but
    // mFlipWithMap now permits that, so the count stays at one.
    mBody->FlipHorizontal();
    data.mDef.mFlipWithMap = true;
    mBody->FlipHorizontal();
    EXPECT_EQ(asserts.Count(), 1u);

    // The flipped thing is announced to the world's sort system again.
    SortScoreSystem sorts;
    mWorld->mSortScoreSystem = &sorts;
    mThing.mLocation = Vector2(0.0f, 10.0f);
    mThing.mGeometry.emplace();
    mThing.mGeometry->mPoints = {Vector2(0.0f, 12.0f), Vector2(4.0f, 12.0f), Vector2(4.0f, 20.0f)};
    // Points are mirrored about the thing's own y of 10, so y becomes 20 - y: 12 gives 8 and 20
    // gives 0. Mirroring alone would reverse the winding, so the order of the points is reversed
    // too.
    mBody->FlipVertical();
    EXPECT_TRUE(mBody->IsFlippedVertically());
    EXPECT_EQ(mThing.mGeometry->mPoints,
              (std::vector<Vector2>{Vector2(4.0f, 0.0f), Vector2(4.0f, 8.0f), Vector2(0.0f, 8.0f)}));
    EXPECT_TRUE(sorts.IsPending(&mThing));
    // Both pointers lead to locals of this test, while the world and the thing live on into
    // TearDown.
    mWorld->mSortScoreSystem = nullptr;
    mThing.mAnimation = nullptr;
}

TEST_F(BodyComponentTest, TheBodySystemTakesThingsWithRunningTransitions)
{
    BodySystem system;
    system.Refresh(&mThing);
    EXPECT_FALSE(system.Contains(&mThing));

    mBody->StartScaleTransition(Params(2.0f, 0.1f));
    system.Refresh(&mThing);
    ASSERT_TRUE(system.Contains(&mThing));
    // A step of 0.2 s outlasts the transition of 0.1 s and finishes it.
    system.Update(0.2f);
    EXPECT_EQ(mBody->GetScale(), 1.0f);  // the transition is read, not written back
    EXPECT_EQ(mBody->GetScaleTransitionValue(), 2.0f);
    // Its transitions are done, but it stays while it has a body.
    EXPECT_TRUE(system.Contains(&mThing));
}

}  // namespace
}  // namespace vel
