/*
 * Checks how GrannyModel plays, blends and releases animations, from the clock of a single slot up
 * to models with children. Playing a record takes a slot from the pool shared through Granny3D,
 * UpdateAnimations moves the slot's clock and applies the record's frame data, and BuildWorldPose
 * turns the result into bones. During a transition the new animation sits in the root state and
 * the old one in the transition state, each with its own slot. Tests often write a slot's time
 * directly to reach a frame, and the pool and runtime counts reveal anything that was not given
 * back.
 */
#include "Code/Helpers/GrannyModel.h"

#include "Code/Debug/ConfigOptions.h"
#include "GrannyModelFixture.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vel
{
namespace
{

class GrannyModelTest : public test::GrannyModelFixture
{
protected:
    void SetUp() override
    {
        GrannyModelFixture::SetUp();
        WriteProbeAnimation("Probe_Run", 0.0f);
        WriteProbeAnimation("Probe_Jump", 100.0f);
        Granny3D::LoadAnimation(HashGuid("Probe_Run"));
        mModel.Init(HashGuid(), HashGuid("Probe"));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a model that
        // failed to bind.
        ASSERT_EQ(mModel.mModelFileName, HashGuid("Probe"));
    }

    void TearDown() override
    {
        mModel.Dispose();
        // The option is global and one test turns it on, so it is put back for the tests that
        // follow.
        ConfigOptions::DebugPrintAnimations = false;
        GrannyModelFixture::TearDown();
    }

    // Plays the record and takes its first step, which starts the clock.
    GrannyAnimationSlot* Play(AnimationData& record)
    {
        mModel.PlayAnimation(record.mName, &record);
        mModel.UpdateAnimations(0.0f);
        // The tests keep this pointer to set and read the clock. After an incompatible animation
        // the slot exists but has no control.
        return Slot(mModel.mRootAnimation.mBaseAnim);
    }

    GrannyModel mModel;
};

// Drives a slot directly, without a model. The probe lasts 1 s and moves Root 60 units along x, so
// the sampled x shows which moment is displayed.
TEST_F(GrannyModelTest, TheSlotClockWrapsClampsReversesAndFinishes)
{
    // One Advance: the clock is set to mStart and moved by mDt, and the remaining fields are what
    // must come out.
    struct ClockCase
    {
        const char* mName;
        // 0 loops without end, 1 plays once.
        int32_t mLoopCount;
        bool mClamp;
        bool mReversed;
        float mStart;
        float mDt;
        float mTime;
        float mPreviousTime;
        bool mFinished;
        float mSampledX;  // Root's x after sampling: the frame shown
    };
    // Loop: 0.9 + 0.2 = 1.1 wraps to 0.1, and 0.1 * 60 = 6. Long step: one wrap takes 2.5 to 1.5,
    // still past the end, so the slot finishes with that overshoot as its previous time. Clamped:
    // both times stop at 1.0 and the last frame shows, 60. Reversed: the time itself still rises
    // to 0.25, but the pose is taken at 1 - 0.25 = 0.75, giving 45.
    const ClockCase cases[] = {
        {"a loop wraps once", 0, false, false, 0.9f, 0.2f, 0.1f, 0.9f, false, 6.0f},
        {"a loop past two durations finishes", 0, false, false, 0.0f, 2.5f, 1.0f, 1.5f, true, 0.0f},
        {"a clamped end holds", 1, true, false, 0.9f, 0.2f, 1.0f, 1.0f, true, 60.0f},
        {"an unclamped end finishes", 1, false, false, 0.9f, 0.2f, 1.0f, 1.1f, true, 0.0f},
        {"a reversed clock counts down", 1, false, true, 0.0f, 0.25f, 0.25f, 0.0f, false, 45.0f},
    };
    for (const ClockCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const int32_t index = Granny3D::CreateAnimation();
        GrannyAnimationSlot* slot = Granny3D::GetAnimation(index);
        ASSERT_NE(slot, nullptr);
        slot->Init(HashGuid("Run"), HashGuid("Probe_Run"), HashGuid("Probe"), c.mReversed);
        slot->Play(c.mLoopCount, 1.0f);
        EXPECT_FLOAT_EQ(slot->mDuration, 1.0f);
        slot->mTime = c.mStart;
        slot->Advance(c.mDt, 0.0f, c.mClamp);
        EXPECT_NEAR(slot->mTime, c.mTime, 1e-5f);
        EXPECT_NEAR(slot->mPreviousTime, c.mPreviousTime, 1e-5f);
        EXPECT_EQ(slot->IsFinished(), c.mFinished);
        // A slot that finishes without a clamp is not sampled, so the 0.0 in the last column of
        // those rows is a filler.
        if (!c.mFinished || c.mClamp)
        {
            slot->SamplePose(0.0f);
            EXPECT_NEAR(GrannyGetLocalPoseTransform(slot->mLocalPose, 0)->Position[0], c.mSampledX, 1e-3f);
        }
        // The slot was taken from the pool by hand, so no model will give it back.
        Granny3D::FreeAnimation(index);
    }
}

TEST_F(GrannyModelTest, ASampledPoseTurnsAboutTheVerticalAxis)
{
    const int32_t index = Granny3D::CreateAnimation();
    GrannyAnimationSlot* slot = Granny3D::GetAnimation(index);
    slot->Init(HashGuid("Run"), HashGuid("Probe_Run"), HashGuid("Probe"), false);
    slot->Play(0, 1.0f);
    slot->Advance(0.5f, 0.0f, false);
    slot->SamplePose(90.0f);
    const GrannyTransform* root = GrannyGetLocalPoseTransform(slot->mLocalPose, 0);
    // (30, 0, 0) turned a quarter about the vertical axis.
    EXPECT_NEAR(root->Position[0], 0.0f, 1e-3f);
    EXPECT_NEAR(root->Position[1], 0.0f, 1e-3f);
    // The absolute value leaves the sense of the rotation open and checks only its size and axis.
    EXPECT_NEAR(std::fabs(root->Position[2]), 30.0f, 1e-3f);
    // The clock went from 0 to 0.5 s, which would be frame 30, but the frame is read from the time
    // before the step.
    EXPECT_EQ(slot->GetFrame(), 0) << "the frame follows the previous time";
    Granny3D::FreeAnimation(index);
}

// Both animations hold a slot while the fade runs. The old one's slot must return to the pool when
// the fade ends, or each transition would cost a slot.
TEST_F(GrannyModelTest, ATransitionFadesTheOldAnimationOutAndIsReleased)
{
    AnimationData& run = Record("Run", "Probe_Run");
    AnimationData& jump = Record("Jump", "Probe_Jump");
    run.mDef.mLoop = true;
    jump.mDef.mLoop = true;
    Play(run);
    EXPECT_EQ(Granny3D::GetUsedAnimationCount(), 1);
    ASSERT_TRUE(mModel.PlayAnimationWithTransition(jump.mName, &jump, 0.2f, false, 0.0f));
    EXPECT_EQ(Granny3D::GetUsedAnimationCount(), 2);

    // Weights of the new and the old animation after each 0.1 s step. The fade trails by one step:
    // still 0 after the first, then 0.1 / 0.2 = 0.5 after the second.
    const float expected[][2] = {{0.0f, 1.0f}, {0.5f, 0.5f}};
    for (const auto& weights : expected)
    {
        mModel.UpdateAnimations(0.1f);
        EXPECT_NEAR(mModel.mRootAnimation.mTransitionWeight, weights[0], 1e-5f);
        EXPECT_NEAR(mModel.mTransitionAnimation.mTransitionWeight, weights[1], 1e-5f);
        EXPECT_NE(mModel.mTransitionAnimation.mBaseAnim.mAnimInstanceId, -1);
    }
    // Half of each: Jump's Root sits at y 100, Run's at 0.
    mModel.BuildWorldPose();
    EXPECT_NEAR(mModel.GetBonePosition(0).y, 50.0f, 1e-3f);

    mModel.UpdateAnimations(0.1f);
    EXPECT_EQ(mModel.mTransitionAnimation.mBaseAnim.mAnimInstanceId, -1) << "0.3 s is past the 0.2 s fade";
    // The remaining animation is back at exactly full weight, so Jump's height shows undiminished
    // below.
    EXPECT_EQ(mModel.mRootAnimation.mTransitionWeight, 1.0f);
    EXPECT_EQ(Granny3D::GetUsedAnimationCount(), 1);
    mModel.BuildWorldPose();
    EXPECT_NEAR(mModel.GetBonePosition(0).y, 100.0f, 1e-3f);
}

// Asking for the animation already in the root state returns false before anything is touched:
// same slot, no fade duration, and an empty transition state with id -1.
TEST_F(GrannyModelTest, ATransitionToThePlayingAnimationIsRefusedAndChangesNothing)
{
    AnimationData& run = Record("Run", "Probe_Run");
    GrannyAnimationSlot* slot = Play(run);
    const int32_t rootSlot = mModel.mRootAnimation.mBaseAnim.mAnimInstanceId;
    EXPECT_FALSE(mModel.PlayAnimationWithTransition(run.mName, &run, 0.2f, false, 0.0f));
    EXPECT_EQ(mModel.mRootAnimation.mBaseAnim.mAnimInstanceId, rootSlot);
    EXPECT_EQ(mModel.mRootAnimation.mTransitionDuration, 0.0f);
    EXPECT_EQ(mModel.mTransitionAnimation.mBaseAnim.mAnimInstanceId, -1);
    EXPECT_EQ(slot->mTime, 0.0f);
}

// A restart in the middle of a fade drops the old animation at once. Jump, by then in the root
// state, goes to full weight and back to time 0.
TEST_F(GrannyModelTest, RestartingDuringATransitionEndsIt)
{
    AnimationData& run = Record("Run", "Probe_Run");
    AnimationData& jump = Record("Jump", "Probe_Jump");
    Play(run);
    ASSERT_TRUE(mModel.PlayAnimationWithTransition(jump.mName, &jump, 0.2f, false, 0.0f));
    mModel.UpdateAnimations(0.1f);
    mModel.RestartAnimations();
    EXPECT_EQ(mModel.mTransitionAnimation.mBaseAnim.mAnimInstanceId, -1);
    EXPECT_EQ(mModel.mRootAnimation.mTransitionDuration, 0.0f);
    EXPECT_EQ(mModel.mRootAnimation.mTransitionWeight, 1.0f);
    EXPECT_EQ(Slot(mModel.mRootAnimation.mBaseAnim)->mTime, 0.0f);
}

// A frame speed of 0 does not freeze the clock when a later entry has a speed again. The clock
// jumps over the stopped stretch: 10.5 + 1 + (20 - 10) = 21.5 frames.
TEST_F(GrannyModelTest, AStopWithALaterSpeedSkipsTheStoppedFrames)
{
    AnimationData& run = Record("Run", "Probe_Run");
    run.mDef.mFrameData = {Frame(10, 0.0f), Frame(20, 1.0f)};
    GrannyAnimationSlot* slot = Play(run);
    // Half a frame past the boundary, so rounding cannot move the clock into the neighbouring
    // frame. Other tests place it the same way.
    slot->mTime = 10.5f * kFrame;
    mModel.UpdateAnimations(kFrame);
    EXPECT_NEAR(slot->mTime, 21.5f * kFrame, 1e-5f) << "one frame of time and the ten stopped frames";
    // The clock lands beyond frame 20 as well, yet one event is queued for this update.
    EXPECT_EQ(mModel.mTriggeredEvents.size(), 1u);
    EXPECT_FALSE(mModel.IsAnimationFinished());
}

// With no later speed to jump to, the clock stays at the stop. mHoldLastFrame decides whether that
// counts as finished or as a pose held on.
TEST_F(GrannyModelTest, AStopWithoutALaterSpeedFinishesOrHolds)
{
    for (const bool hold : {false, true})
    {
        SCOPED_TRACE(hold ? "held" : "finished");
        // Separate names give the two passes separate records, so the hold flag of one cannot
        // reach the other.
        AnimationData& run = Record(hold ? "Held" : "Stopped", "Probe_Run");
        run.mDef.mHoldLastFrame = hold;
        run.mDef.mFrameData = {Frame(10, 0.0f)};
        GrannyAnimationSlot* slot = Play(run);
        slot->mTime = 10.5f * kFrame;
        // Three steps show that the stop lasts and the clock does not creep forward.
        for (int step = 0; step < 3; ++step)
            mModel.UpdateAnimations(kFrame);
        EXPECT_EQ(mModel.IsAnimationFinished(), !hold);
        EXPECT_NEAR(slot->mTime, 10.5f * kFrame, 1e-6f);
        EXPECT_EQ(slot->GetFrame(), 10);
    }
}

// An entry the clock has jumped over must still set the speed, or the animation would run on at
// the old one. Its event is lost on purpose, and the debug option decides nothing but the log
// line.
TEST_F(GrannyModelTest, AMissedFrameAppliesItsSpeedWithoutAnEvent)
{
    AnimationData& run = Record("Run", "Probe_Run");
    run.mDef.mFrameData = {Frame(8, 0.5f)};
    for (const bool print : {false, true})
    {
        SCOPED_TRACE(print ? "printing" : "quiet");
        ConfigOptions::DebugPrintAnimations = print;
        LogCapture log(kLogInfo);
        GrannyAnimationSlot* slot = Play(run);
        slot->mTime = 5.5f * kFrame;
        // A zero step makes the model note frame 5 as seen. Moving the clock to frame 12 then
        // leaves the entry at 8 between the two.
        mModel.UpdateAnimations(0.0f);
        slot->mTime = 12.5f * kFrame;
        mModel.UpdateAnimations(kFrame);
        // 12.5 + 1 * 0.5 = 13 frames.
        EXPECT_NEAR(slot->mTime, 13.0f * kFrame, 1e-5f) << "half a frame at speed 0.5";
        // The last frame becomes the entry that was applied, not the frame the clock is in.
        EXPECT_EQ(mModel.mRootAnimation.mBaseAnim.mLastFrame, 8);
        EXPECT_TRUE(mModel.mTriggeredEvents.empty());
        EXPECT_EQ(log.Contains("Missed frame 8 on animation Run. Applying missed frame data to running animation "
                               "at current frame 12"),
                  print);
    }
}

// A speed of 999 stops the clock and does not speed it up: half a second of steps leaves it at 0.
// Unlike a speed of 0 with no later entry, it does not count as finished.
TEST_F(GrannyModelTest, AVerySlowFrameSpeedFreezesTheClock)
{
    AnimationData& run = Record("Run", "Probe_Run");
    run.mDef.mFrameData = {Frame(0, 999.0f)};
    GrannyAnimationSlot* slot = Play(run);
    for (int step = 0; step < 5; ++step)
        mModel.UpdateAnimations(0.1f);
    EXPECT_EQ(slot->mTime, 0.0f);
    EXPECT_FALSE(mModel.IsAnimationFinished());
}

// The third Frame argument is the vertical mask. It is interpolated by whole frames: at 5.5 frames
// the frame is 5, so the mask is 5 / 10 = 0.5 and not 0.55.
TEST_F(GrannyModelTest, TheVerticalMaskIsInterpolatedBetweenFrames)
{
    AnimationData& run = Record("Run", "Probe_Run");
    run.mDef.mFrameData = {Frame(0, 1.0f, 0.0f), Frame(10, 1.0f, 1.0f)};
    GrannyAnimationSlot* slot = Play(run);
    EXPECT_EQ(mModel.mVerticalMask, 0.0f);
    slot->mTime = 5.5f * kFrame;
    mModel.UpdateAnimations(0.0f);
    EXPECT_NEAR(mModel.mVerticalMask, 0.5f, 1e-6f);
    slot->mTime = 20.5f * kFrame;
    mModel.UpdateAnimations(0.0f);
    EXPECT_EQ(mModel.mVerticalMask, 1.0f) << "past the last entry no pair encloses the frame";
}

TEST_F(GrannyModelTest, EventsReachTheQueueOnceAndOnlyAtAWeight)
{
    AnimationData& run = Record("Run", "Probe_Run");
    run.mDef.mLoop = true;
    run.mDef.mFrameData = {Frame(10, 1.0f), Frame(20, 1.0f)};
    Play(run);
    std::vector<int32_t> frames;
    // Half-frame steps land on every frame whatever the rounding of the summed time.
    for (int step = 0; step < 45; ++step)
    {
        mModel.UpdateAnimations(kFrame / 2.0f);
        for (const FrameData& event : mModel.mTriggeredEvents)
            frames.push_back(event.mFrame);
        // Emptied by hand, so an event from an earlier step is not collected again.
        mModel.mTriggeredEvents.clear();
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{10, 20}));

    mModel.mRootAnimation.mBaseAnim.mWeight = 0.0f;
    // 150 half-frame steps add 75 frames, so the loop wraps and passes 10 and 20 again. At weight
    // 0 neither may be queued.
    for (int step = 0; step < 150; ++step)
        mModel.UpdateAnimations(kFrame / 2.0f);
    EXPECT_TRUE(mModel.mTriggeredEvents.empty());
}

// Running out of slots must be survivable: the state keeps id -1, and updating, posing and the
// queries still work, answering as for an animation that has ended.
TEST_F(GrannyModelTest, AnExhaustedPoolLeavesTheStateWithoutASlot)
{
    AnimationData& run = Record("Run", "Probe_Run");
    std::vector<int32_t> taken;
    for (int32_t i = 0; i < Granny3D::kAnimationSlotCount; ++i)
        taken.push_back(Granny3D::CreateAnimation());
    {
        test::AssertRecorder reports;
        mModel.PlayAnimation(run.mName, &run);
        EXPECT_TRUE(reports.Saw("All animations slots are already being used"));
        EXPECT_EQ(mModel.mRootAnimation.mBaseAnim.mAnimInstanceId, -1);
        mModel.UpdateAnimations(0.1f);
        EXPECT_NEAR(RootX(mModel), 0.0f, 1e-6f) << "the local pose shows";
        EXPECT_TRUE(mModel.IsAnimationFinished());
        EXPECT_EQ(mModel.GetRemainingTime(), 0.0f);
        std::string text;
        mModel.AppendDebugText(text);
        EXPECT_TRUE(text.empty());
        EXPECT_FALSE(mModel.PlayAnimationWithTransition(HashGuid("Run"), &run, 0.2f, false, 0.0f));
    }
    // These slots belong to the test and not to a model, so disposing the model would not free
    // them.
    for (const int32_t index : taken)
        Granny3D::FreeAnimation(index);
}

// The skeleton has two bones, so -1 and 7 lie outside it on either side. Each call reports once
// and still returns a value: a matrix of zeros, not the identity, and the origin with w = 1.
TEST_F(GrannyModelTest, ABoneOutsideTheSkeletonAnswersZero)
{
    test::AssertRecorder reports;
    const Matrix4 matrix = mModel.GetBoneMatrix(-1);
    EXPECT_EQ(matrix.mColumns[0][0], 0.0f);
    EXPECT_EQ(matrix.mColumns[3][3], 0.0f);
    EXPECT_EQ(mModel.GetBonePosition(7), (Vector4{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(reports.Count(), 2u);
    EXPECT_EQ(mModel.GetBoneCount(), 2);
    EXPECT_NE(mModel.GetWorldPoseMatrices(), nullptr);
}

// An animation made for another model still takes a slot, but no control is created for it, so the
// root stays in its rest pose.
TEST_F(GrannyModelTest, AnIncompatibleAnimationPlaysNothing)
{
    WriteProbeAnimation("Other_Run", 0.0f, "Other");
    AnimationData& other = Record("OtherRun", "Other_Run");
    EXPECT_FALSE(mModel.IsAnimationCompatible(other.mName, &other));
    GrannyAnimationSlot* slot = Play(other);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->mControl, nullptr);
    EXPECT_NEAR(RootX(mModel), 0.0f, 1e-6f);
}

// The new root animation is printed first and the fading one under its own heading.
TEST_F(GrannyModelTest, TheDebugTextNamesTheRootAndTheFadingAnimation)
{
    AnimationData& run = Record("Run", "Probe_Run");
    AnimationData& jump = Record("Jump", "Probe_Jump");
    run.mDef.mLoop = true;
    Play(run);
    mModel.UpdateAnimations(0.5f);
    mModel.PlayAnimationWithTransition(jump.mName, &jump, 0.2f, false, 0.0f);
    // Times are those before this step: Run shows 0.50 s, frame 30, and Jump shows 0.00. The
    // weights trail in the same way and still read 0 and 1.
    mModel.UpdateAnimations(0.1f);
    std::string text;
    mModel.AppendDebugText(text);
    EXPECT_EQ(text,
              "  AnimName = Jump, Speed = 1.00, Weight = 0.00, Time = 0.00 / 1.00, Frame = 0, IsLooping = false, "
              "GrannyAnimation = Probe_Jump"
              "\n  TRANSITION OUT  \n"
              "  AnimName = Run, Speed = 1.00, Weight = 1.00, Time = 0.50 / 1.00, Frame = 30, IsLooping = true, "
              "GrannyAnimation = Probe_Run");
}

// Adding a child under a name already in use keeps the one there. Asking for an unknown child
// reports and returns null.
TEST_F(GrannyModelTest, ChildModelsFollowTheirParentAndGoWithIt)
{
    mModel.AddChildModel(HashGuid("Hat"), HashGuid("Probe"));
    mModel.AddChildModel(HashGuid("Hat"), HashGuid("Probe"));
    ASSERT_EQ(mModel.mChildModels.size(), 1u);
    GrannyModel* hat = mModel.GetChildModel(HashGuid("Hat"));
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->mModelFileName, HashGuid("Probe"));
    {
        test::AssertRecorder reports;
        EXPECT_EQ(mModel.GetChildModel(HashGuid("Cape")), nullptr);
        EXPECT_EQ(reports.Count(), 1u);
    }
    AnimationData& run = Record("Run", "Probe_Run");
    hat->PlayAnimation(run.mName, &run);
    // The child plays its own animation, but the parent alone is stepped and posed. The child's x
    // of 60 * 0.25 = 15 shows that both calls are passed on.
    mModel.UpdateAnimations(0.0f);
    mModel.UpdateAnimations(0.25f);
    mModel.BuildWorldPose();
    EXPECT_NEAR(hat->GetBonePosition(0).x, 15.0f, 1e-3f);
}

// Init on a bound model must first release what the old binding held, its slots and children
// included.
TEST_F(GrannyModelTest, BindingAgainOrFailingToBindGivesBackWhatTheInstanceHeld)
{
    AnimationData& run = Record("Run", "Probe_Run");
    Play(run);
    mModel.AddChildModel(HashGuid("Hat"), HashGuid("Probe"));
    mModel.Init(HashGuid(), HashGuid("Probe"));
    EXPECT_EQ(Granny3D::GetUsedAnimationCount(), 0);
    EXPECT_TRUE(mModel.mChildModels.empty());

    GrannyModel unbound;
    {
        test::AssertRecorder reports;
        unbound.Init(HashGuid(), HashGuid("Missing"));
        // A child can be added even though its parent failed to bind, so Dispose has to free
        // children whether or not the parent has a model.
        unbound.AddChildModel(HashGuid("Hat"), HashGuid("Probe"));
        EXPECT_TRUE(reports.Saw("Unable to get model file for 'Missing'"));
    }
    ASSERT_EQ(unbound.mChildModels.size(), 1u);
    unbound.Dispose();
    EXPECT_TRUE(unbound.mChildModels.empty()) << "the child of an unbound instance is freed too";
    Granny3D::Dispose();
    // Read after the shared layer is disposed too, when an instance still held somewhere would
    // show up as a count above 0.
    EXPECT_EQ(GrannyGetLiveCounts().ModelInstances, 0);
}

// Gives the model two slots, a child and changed settings, then expects them back. TearDown
// disposes the model once more, so a second Dispose must do no harm.
TEST_F(GrannyModelTest, DisposeLeavesNoSlotAndNoRuntimeObject)
{
    AnimationData& run = Record("Run", "Probe_Run");
    AnimationData& jump = Record("Jump", "Probe_Jump");
    Play(run);
    mModel.PlayAnimationWithTransition(jump.mName, &jump, 0.2f, false, 0.0f);
    mModel.AddChildModel(HashGuid("Hat"), HashGuid("Probe"));
    mModel.mTextureOverride = HashGuid("Rust");
    // The mask alpha belongs to the model's own state and returns to 1, unlike the texture
    // override.
    mModel.mMaskAlpha = 0.25f;
    mModel.Dispose();
    EXPECT_EQ(Granny3D::GetUsedAnimationCount(), 0);
    EXPECT_TRUE(mModel.mModelFileName.empty());
    EXPECT_TRUE(mModel.mChildModels.empty());
    EXPECT_EQ(mModel.mMaskAlpha, 1.0f);
    EXPECT_EQ(mModel.mTextureOverride, HashGuid("Rust")) << "the owner's texture choice outlives the model";
    // The shared layer goes last, so the counts below leave no room for objects it might still
    // have held.
    Granny3D::Dispose();
    const GrannyLiveCounts live = GrannyGetLiveCounts();
    EXPECT_EQ(live.ModelInstances, 0);
    EXPECT_EQ(live.Controls, 0);
    EXPECT_EQ(live.LocalPoses, 0);
    EXPECT_EQ(live.WorldPoses, 0);
}

}  // namespace
}  // namespace vel
