// Instances, controls and sampling: keys every step, linear between them, rotations along the
// shorter arc, the clock clamped to the animation, rest transforms where no track plays.
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Model/ModelFileWriter.h"

#include "ModelTestSupport.h"

namespace vel::test
{
namespace
{
// Turned supplies the rotation about z; the translation and scale are then replaced. Only x, y and
// the x scale vary, so z stays 0 and the other scales stay 1.
ModelWriterTransform Key(float x, float y, float scaleX, double turnDegrees)
{
    ModelWriterTransform key = Turned(0, 0, 1, turnDegrees);
    key.mTranslation = {x, y, 0.0f};
    key.mScale = {scaleX, 1.0f, 1.0f};
    return key;
}

// Root moves (0,0) -> (2,0) -> (2,4) at 0, 0.5 and 1 s, its x scale 1 -> 3 -> 3, its turn about z
// 0 -> 170 -> -170 degrees (the last key's quaternion on the other side of the first's); Tip has
// no track.
ModelFileContent ChainWithMove(const char* groupName)
{
    ModelFileContent content = ChainContent();
    // Three keys, one every 0.5 over 1 second, which is what the duration and time step on the
    // next line require. groupName decides whose animation this is: it plays on a model of the
    // same name.
    ModelWriterTrack root{"Root", {Key(0, 0, 1, 0), Key(2, 0, 3, 170), Key(2, 4, 3, -170)}};
    content.mAnimations.push_back(ModelWriterAnimation{"Move", 1.0f, 0.5f, {{groupName, {root}}}});
    return content;
}

}  // namespace

// Holds a file with one animation, an instance of its model and a pose of two bones, one for Root
// and one for Tip. A test must call Open first, as the helpers below read through what it creates.
class GrannyPlaybackTest : public ModelRuntimeTest
{
protected:
    void Open(const char* groupName)
    {
        mFile = std::make_unique<ModelFileHolder>(ChainWithMove(groupName));
        // The instance is made from a model inside the file, so the file has to outlive it.
        mInstance = GrannyInstantiateModel(mFile->Info()->Models[0]);
        mPose = GrannyNewLocalPose(2);
    }
    void TearDown() override
    {
        // Frees in the reverse of the order in Open: the instance goes while the file behind its
        // model still exists, and the base class tears down last.
        GrannyFreeLocalPose(mPose);
        GrannyFreeModelInstance(mInstance);
        mFile.reset();
        ModelRuntimeTest::TearDown();
    }
    const GrannyAnimation* Move() { return mFile->Info()->Animations[0]; }
    // Returns a reference into the pose, so it shows the latest sample. The index must be 0 or 1,
    // since the result is dereferenced unchecked.
    const GrannyTransform& Bone(int32_t bone) { return *GrannyGetLocalPoseTransform(mPose, bone); }

    std::unique_ptr<ModelFileHolder> mFile;
    GrannyModelInstance* mInstance = nullptr;
    GrannyLocalPose* mPose = nullptr;
};

TEST_F(GrannyPlaybackTest, SamplesBetweenKeysAndHoldsAtBothEnds)
{
    Open("Chain");
    GrannyControl* control = GrannyPlayControlledAnimation(0.0f, Move(), mInstance);
    ASSERT_NE(control, nullptr);
    // At 0.25 the clock is halfway from key 0 to key 1, so x is 1 and the scale 2; at 0.125 it is
    // a quarter of the way, giving 0.5 and 1.5. At 0.75 y is halfway from 0 to 4. Times of 1.5 and
    // -1 hold the last and first key. The rows jump backwards, so sampling cannot depend on the
    // clock moving forward.
    const struct
    {
        float mClock, mX, mY, mScaleX;
    } rows[] = {{0.0f, 0, 0, 1}, {0.25f, 1, 0, 2}, {0.5f, 2, 0, 3},  {0.75f, 2, 2, 3},
                {1.0f, 2, 4, 3}, {1.5f, 2, 4, 3},  {-1.0f, 0, 0, 1}, {0.125f, 0.5f, 0, 1.5f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mClock);
        GrannySetControlClock(control, row.mClock);
        GrannySampleSingleModelAnimationLOD(mInstance, control, 0, 2, mPose, 0.0f);
        ExpectVector(Bone(0).Position, row.mX, row.mY, 0);
        EXPECT_NEAR(Bone(0).Scale[0], row.mScaleX, 1e-6);
        // Tip has no track and keeps its rest position at every time.
        ExpectVector(Bone(1).Position, 0, 10, 0);
    }
}

// The quaternions for 170 and -170 degrees have a dot product of about -0.98, so one of them must
// change sign before they are blended. Without that, the halfway point would come out at 0 degrees
// instead of 180.
TEST_F(GrannyPlaybackTest, RotationsTakeTheShorterArc)
{
    Open("Chain");
    GrannyControl* control = GrannyPlayControlledAnimation(0.0f, Move(), mInstance);
    // Halfway from 170 to -170 degrees is 180, not the way back through 0.
    GrannySetControlClock(control, 0.75f);
    GrannySampleSingleModelAnimationLOD(mInstance, control, 0, 2, mPose, 0.0f);
    EXPECT_NEAR(TurnDegrees(Bone(0).Orientation), 180.0, 1e-3);
    // Halfway from 0 to 170 degrees the signs already agree and the result is simply 85.
    GrannySetControlClock(control, 0.25f);
    GrannySampleSingleModelAnimationLOD(mInstance, control, 0, 2, mPose, 0.0f);
    EXPECT_NEAR(TurnDegrees(Bone(0).Orientation), 85.0, 1e-3);
}

TEST_F(GrannyPlaybackTest, TheClockCountsFromTheStartTime)
{
    Open("Chain");
    GrannyControl* control = GrannyPlayControlledAnimation(10.0f, Move(), mInstance);
    // Sampled before any clock is set: the control still gives the first key although its start
    // time is 10.
    GrannySampleSingleModelAnimationLOD(mInstance, control, 0, 2, mPose, 0.0f);
    ExpectVector(Bone(0).Position, 0, 0, 0);
    // 10.25 - 10 = 0.25 into the animation, halfway to the second key, so x is 1.
    GrannySetControlClock(control, 10.25f);
    GrannySampleSingleModelAnimationLOD(mInstance, control, 0, 2, mPose, 0.0f);
    ExpectVector(Bone(0).Position, 1, 0, 0);
}

TEST_F(GrannyPlaybackTest, BonesPastTheCountTakeTheirRest)
{
    Open("Chain");
    GrannyControl* control = GrannyPlayControlledAnimation(0.0f, Move(), mInstance);
    GrannySetControlClock(control, 1.0f);
    // Spoils Tip's entry in the pose first, so the check below proves that sampling writes the
    // rest transform and does not just leave the entry alone.
    GrannyGetLocalPoseTransform(mPose, 1)->Position[0] = 99.0f;
    // With a count of 0 even Root takes its rest, although its track would put it at (2, 4, 0) at
    // this time.
    GrannySampleSingleModelAnimationLOD(mInstance, control, 0, 0, mPose, 5.0f);
    ExpectVector(Bone(0).Position, 0, 0, 0);
    ExpectVector(Bone(1).Position, 0, 10, 0);
    // A count above the two bones there are is harmless: both are sampled and nothing past them is
    // touched.
    GrannySampleSingleModelAnimationLOD(mInstance, control, 0, 7, mPose, 0.0f);
    ExpectVector(Bone(0).Position, 2, 4, 0);
}

TEST_F(GrannyPlaybackTest, AnAnimationOfAnotherModelLeavesTheRestPose)
{
    // The track group is named Other while the model is Chain, so no track finds a bone. The
    // control is still created, and sampling it gives the rest pose.
    Open("Other");
    GrannyControl* control = GrannyPlayControlledAnimation(0.0f, Move(), mInstance);
    ASSERT_NE(control, nullptr);
    GrannySetControlClock(control, 1.0f);
    GrannySampleSingleModelAnimationLOD(mInstance, control, 0, 2, mPose, 0.0f);
    ExpectVector(Bone(0).Position, 0, 0, 0);
    EXPECT_EQ(Bone(0).Orientation[3], 1.0f);
    ExpectVector(Bone(1).Position, 0, 10, 0);
}

TEST_F(GrannyPlaybackTest, ControlsKeepDurationAndLoopCount)
{
    Open("Chain");
    GrannyControl* control = GrannyPlayControlledAnimation(0.0f, Move(), mInstance);
    EXPECT_EQ(GrannyGetControlLocalDuration(control), 1.0f);
    EXPECT_EQ(GrannyGetControlLoopCount(control), 1);
    // 0 is stored as given and not raised to 1.
    GrannySetControlLoopCount(control, 0);
    EXPECT_EQ(GrannyGetControlLoopCount(control), 0);
    EXPECT_EQ(GrannyGetControlLocalDuration(nullptr), 0.0f);
    EXPECT_EQ(GrannyGetSourceSkeleton(mInstance), mFile->Info()->Skeletons[0]);
}

TEST_F(GrannyPlaybackTest, AnInstanceFreesItsControlsAndAFreedControlLeavesIt)
{
    Open("Chain");
    GrannyControl* first = GrannyPlayControlledAnimation(0.0f, Move(), mInstance);
    GrannyControl* second = GrannyPlayControlledAnimation(0.0f, Move(), mInstance);
    GrannyControl* third = GrannyPlayControlledAnimation(0.0f, Move(), mInstance);
    EXPECT_EQ(GrannyGetLiveCounts().Controls, 3);
    // Frees the middle and last of three, leaving the first for the instance to free. A freed
    // control must leave its instance's list, or the instance would free it again.
    GrannyFreeControl(second);
    GrannyFreeControl(third);
    EXPECT_EQ(GrannyGetLiveCounts().Controls, 1);
    GrannyFreeModelInstance(mInstance);
    // The instance is already gone; clearing the pointer keeps TearDown from freeing it a second
    // time.
    mInstance = nullptr;
    EXPECT_EQ(GrannyGetLiveCounts().Controls, 0);
    (void)first;
}

TEST_F(GrannyPlaybackTest, AnotherInstancesControlOrAPoseOfAnotherSizeIsRefused)
{
    Open("Chain");
    GrannyModelInstance* other = GrannyInstantiateModel(mFile->Info()->Models[0]);
    // The control belongs to the other instance and its clock is at the end, so a sample that went
    // through by mistake would move Root to (2, 4, 0). The check on bone 0 below would catch that.
    GrannyControl* control = GrannyPlayControlledAnimation(0.0f, Move(), other);
    GrannySetControlClock(control, 1.0f);
    GrannySampleSingleModelAnimationLOD(mInstance, control, 0, 2, mPose, 0.0f);
    // One bone, against the two of the skeleton: too small to take the sample, so the call is
    // refused with an error.
    GrannyLocalPose* small = GrannyNewLocalPose(1);
    GrannySampleSingleModelAnimationLOD(other, control, 0, 2, small, 0.0f);
    EXPECT_EQ(ErrorCount(), 2u);
    ExpectVector(Bone(0).Position, 0, 0, 0);
    GrannyFreeLocalPose(small);
    // Also frees the control, which is why it is not freed separately.
    GrannyFreeModelInstance(other);

    EXPECT_EQ(GrannyInstantiateModel(nullptr), nullptr);
    EXPECT_EQ(GrannyPlayControlledAnimation(0.0f, nullptr, mInstance), nullptr);
    EXPECT_EQ(ErrorCount(), 4u);
    // Null arguments to sampling and freeing must simply return.
    GrannySampleSingleModelAnimationLOD(nullptr, nullptr, 0, 2, mPose, 0.0f);
    GrannyFreeControl(nullptr);
    GrannyFreeModelInstance(nullptr);
}

}  // namespace vel::test
