/*
 * Drives the locomotion layer of GrannyModel through a real model bound to small probe animations.
 * The fixture plays "Run" as the root animation, and a helper builds a locomotion record whose
 * entries are tied to directions and hangs it on that root. A test then sets the movement inputs
 * (amount, direction, goal angle), steps UpdateAnimations and reads the entry weights back. Later
 * tests go on to BuildWorldPose and check the bone that results. The step lengths matter, because
 * the move blend follows time while the lean follows the number of updates.
 */
#include "Code/Helpers/GrannyModel.h"

#include "Code/World/World.h"
#include "GrannyModelFixture.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

namespace vel
{
namespace
{

class GrannyModelLocomotionTest : public test::GrannyModelFixture
{
protected:
    void SetUp() override
    {
        GrannyModelFixture::SetUp();
        WriteProbeAnimation("Probe_Run", 0.0f);
        WriteProbeAnimation("Probe_Jump", 100.0f);
        mModel.Init(HashGuid(), HashGuid("Probe"));
        // mRoot and the references the tests hold are kept across later Record calls, so Record
        // must not move records it has already handed out.
        mRoot = &Record("Run", "Probe_Run");
        mModel.PlayAnimation(mRoot->mName, mRoot);
    }

    void TearDown() override
    {
        // The model goes first, in the reverse order of SetUp.
        mModel.Dispose();
        GrannyModelFixture::TearDown();
    }

    // A locomotion record of the kind with one entry per direction, each playing `file`, added to
    // the root unless the test completes the record first.
    AnimationData& Locomotion(const char* type, std::initializer_list<const char*> directions,
                              const char* file = "Probe_Run", bool add = true)
    {
        AnimationData& locomotion = Record(std::string(type) + "Locomotion");
        locomotion.mDef.mLocomotionType = HashGuid::InternString(type);
        for (const char* direction : directions)
        {
            // The entry is named type plus direction, such as "SpeedMoving", which is the name the
            // debug text prints.
            AnimationData& entry = Record(std::string(type) + direction, file);
            AdditiveData additive;
            additive.mName = entry.mName;
            additive.mDirection = HashGuid::InternString(direction);
            locomotion.mDef.mAdditiveData.push_back(additive);
        }
        if (add)
            mModel.AddLocomotion(mRoot->mName, locomotion.mName);
        return locomotion;
    }

    // Finds the entry by direction. ADD_FAILURE does not end the test, so a missing entry also
    // returns -1, which lies outside the 0 to 1 range the tests expect and fails the comparison
    // too.
    float Weight(const char* direction) const
    {
        for (const GrannyAnimState& entry : mModel.mRootAnimation.mLocomotionEntries)
            if (entry.mDirection == HashGuid(direction))
                return entry.mWeight;
        ADD_FAILURE() << "no entry " << direction;
        return -1.0f;
    }

    GrannyModel mModel;
    AnimationData* mRoot = nullptr;
};

// Eight compass directions 45 degrees apart, plus Center for standing still.
constexpr std::initializer_list<const char*> kAllDirections = {
    "North", "South", "East", "West", "NorthWest", "NorthEast", "SouthEast", "SouthWest", "Center"};

// An entry's weight falls from 1 to 0 over the 45 degrees to its neighbour. North is +x and East
// is +y, so 45 degrees is NorthEast.
TEST_F(GrannyModelLocomotionTest, DirectionalWeightsFollowTheAngleFromEachDirection)
{
    Locomotion("Directional", kAllDirections);
    EXPECT_EQ(Granny3D::GetUsedAnimationCount(), 11) << "the root, the locomotion and nine entries";
    mModel.mMovementAmount = 1.0f;
    mModel.mMovementDirection = Vector2(1.0f, 0.0f);
    // An eighth of a second brings the move blend to 1, so the weights below show the direction
    // alone.
    mModel.UpdateAnimations(0.125f);
    EXPECT_FLOAT_EQ(Weight("North"), 1.0f);
    EXPECT_FLOAT_EQ(Weight("NorthEast"), 0.0f);
    EXPECT_FLOAT_EQ(Weight("NorthWest"), 0.0f);
    EXPECT_FLOAT_EQ(Weight("Center"), 0.0f);

    // Halfway between North and NorthEast: 22.5 of 45 degrees leaves 0.5 for each, while East is
    // 67.5 degrees away and gets nothing.
    const float angle = 22.5f * 3.14159265f / 180.0f;
    mModel.mMovementDirection = Vector2(std::cos(angle), std::sin(angle));
    // A step of zero seconds applies the new direction and leaves the blend at 1.
    mModel.UpdateAnimations(0.0f);
    EXPECT_NEAR(Weight("North"), 0.5f, 1e-3f);
    EXPECT_NEAR(Weight("NorthEast"), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(Weight("East"), 0.0f);
}

// The steps are sixteenths of a second, which binary floats hold exactly. Each one moves the blend
// by 0.0625 / 0.125 = 0.5, up while moving and down while standing.
TEST_F(GrannyModelLocomotionTest, TheMoveBlendRisesAndFallsInAnEighthOfASecondKeepingTheDirection)
{
    Locomotion("Directional", kAllDirections);
    mModel.mMovementAmount = 1.0f;
    mModel.mMovementDirection = Vector2(0.0f, 1.0f);
    mModel.UpdateAnimations(0.0625f);
    EXPECT_FLOAT_EQ(mModel.mMoveBlend, 0.5f);
    mModel.UpdateAnimations(0.0625f);
    EXPECT_FLOAT_EQ(mModel.mMoveBlend, 1.0f);
    EXPECT_FLOAT_EQ(Weight("East"), 1.0f);

    mModel.mMovementAmount = 0.0f;
    mModel.mMovementDirection = Vector2();
    mModel.UpdateAnimations(0.0625f);
    EXPECT_EQ(mModel.mMovementDirection, Vector2(0.0f, 1.0f)) << "standing keeps the last direction";
    // East has the full direction weight of 1 times the blend of 0.5, and Center takes the
    // remaining 1 - 0.5.
    EXPECT_FLOAT_EQ(Weight("East"), 0.5f) << "the direction fades with the blend";
    EXPECT_FLOAT_EQ(Weight("Center"), 0.5f);
    mModel.UpdateAnimations(0.0625f);
    EXPECT_FLOAT_EQ(mModel.mMoveBlend, 0.0f);
    EXPECT_FLOAT_EQ(Weight("East"), 0.0f);
    EXPECT_FLOAT_EQ(Weight("Center"), 1.0f);
}

// Nine entries are swapped for two. If the first locomotion kept its ten slots, the count would be
// 14 instead of 4.
TEST_F(GrannyModelLocomotionTest, ASecondLocomotionReplacesTheFirst)
{
    Locomotion("Directional", kAllDirections);
    AnimationData& speed = Locomotion("Speed", {"Moving", "Standing"});
    EXPECT_EQ(mModel.mRootAnimation.mLocomotion.mAnimationData, &speed);
    EXPECT_EQ(mModel.mRootAnimation.mLocomotionEntries.size(), 2u);
    EXPECT_EQ(Granny3D::GetUsedAnimationCount(), 4) << "the root, the locomotion and its two entries";
}

// Moving gets the movement amount and Standing the rest: 0.25 and 1 - 0.25 = 0.75.
TEST_F(GrannyModelLocomotionTest, SpeedWeighsMovingAgainstStanding)
{
    Locomotion("Speed", {"Moving", "Standing"});
    mModel.mMovementAmount = 0.25f;
    mModel.UpdateAnimations(0.1f);
    EXPECT_FLOAT_EQ(Weight("Moving"), 0.25f);
    EXPECT_FLOAT_EQ(Weight("Standing"), 0.75f);
}

// The steps here last zero seconds, which shows that the lean counts updates and not time.
TEST_F(GrannyModelLocomotionTest, LeanBuildsUpPerTurningFrameAndAReversalResetsIt)
{
    AnimationData& lean = Locomotion("LeanRun", {"Center", "Left", "Right"}, "Probe_Run", false);
    lean.mDef.mLeanProgressionFrames = 10.0f;
    lean.mDef.mLeanStartBufferFrames = 5.0f;
    // Added after the two frame counts are set, so the root sees a complete record.
    mModel.AddLocomotion(mRoot->mName, lean.mName);
    mModel.mGoalAngle = 0.5f;
    mModel.UpdateAnimations(0.0f);
    // One update adds 1 / 5 of the start buffer. The lean itself is still 0, as there was no
    // build-up before this frame.
    EXPECT_FLOAT_EQ(mModel.mLeanBuildUp, 0.2f);
    EXPECT_FLOAT_EQ(mModel.mLean, 0.0f);
    mModel.UpdateAnimations(0.0f);
    EXPECT_FLOAT_EQ(mModel.mLeanBuildUp, 0.4f);
    // The numbers match the previous build-up over the ten progression frames, 0.2 / 10 = 0.02. A
    // positive goal angle leans to the negative side, which feeds Left, and Center keeps 1 - 0.02.
    EXPECT_FLOAT_EQ(mModel.mLean, -0.02f);
    EXPECT_FLOAT_EQ(Weight("Left"), 0.02f);
    EXPECT_FLOAT_EQ(Weight("Right"), 0.0f);
    EXPECT_FLOAT_EQ(Weight("Center"), 0.98f);

    // Without the reset the build-up would go on from 0.4 to 0.6.
    mModel.mGoalAngle = -0.5f;
    mModel.UpdateAnimations(0.0f);
    EXPECT_FLOAT_EQ(mModel.mLeanBuildUp, 0.2f) << "reset, then one frame of build-up";

    // Straight again: the first frame lets go at rate 10, the rate then restarts from the buffer.
    mModel.mGoalAngle = 0.0f;
    // Planted by hand, as two frames of turning give too small a lean to show the release. It must
    // stop at 0 and not swing to the other side.
    mModel.mLean = 0.5f;
    mModel.UpdateAnimations(0.0f);
    EXPECT_FLOAT_EQ(mModel.mLean, 0.0f);
    EXPECT_FLOAT_EQ(mModel.mLeanReleaseRate, 1.0f);

    mModel.mLean = 0.5f;
    mModel.ReleaseAnimState(mModel.mRootAnimation, true);
    EXPECT_EQ(mModel.mLean, 0.0f) << "releasing a lean locomotion clears the lean";
}

// "Up" is no direction the Directional type computes a weight for, so its authored 0.7 must
// survive the update that recomputes North.
TEST_F(GrannyModelLocomotionTest, AnEntryOfAnUnlistedDirectionKeepsItsWeight)
{
    // Held back until the Up entry is in the record, because AddLocomotion makes the entry states
    // from that list.
    AnimationData& locomotion = Locomotion("Directional", {"North"}, "Probe_Run", false);
    AnimationData& up = Record("Up", "Probe_Run");
    AdditiveData additive;
    additive.mName = up.mName;
    additive.mDirection = HashGuid("Up");
    additive.mWeight = 0.7f;
    locomotion.mDef.mAdditiveData.push_back(additive);
    mModel.AddLocomotion(mRoot->mName, locomotion.mName);
    mModel.mMovementAmount = 1.0f;
    mModel.mMovementDirection = Vector2(1.0f, 0.0f);
    mModel.UpdateAnimations(0.125f);
    EXPECT_FLOAT_EQ(Weight("Up"), 0.7f);
    EXPECT_FLOAT_EQ(Weight("North"), 1.0f);
}

// After a refusal the root's locomotion still has instance id -1 and the one slot in use is the
// root's own.
TEST_F(GrannyModelLocomotionTest, BadLocomotionDataIsReportedAndAddsNothing)
{
    struct BadCase
    {
        const char* mType;
        const char* mReport;
    };
    const BadCase cases[] = {
        {"", "LocomotionType cannot be empty. Invalid locomotion Bad added to animation Run"},
        {"Sideways", "LocomotionType is invalid for locomotion Bad added to animation Run"},
    };
    AnimationData& bad = Record("Bad");
    for (const BadCase& c : cases)
    {
        SCOPED_TRACE(c.mType);
        bad.mDef.mLocomotionType = HashGuid::InternString(c.mType);
        // A new recorder for each case, so a report from the first cannot satisfy the second.
        test::AssertRecorder reports;
        mModel.AddLocomotion(mRoot->mName, bad.mName);
        EXPECT_TRUE(reports.Saw(c.mReport));
        EXPECT_EQ(mModel.mRootAnimation.mLocomotion.mAnimInstanceId, -1);
        EXPECT_EQ(Granny3D::GetUsedAnimationCount(), 1);
    }
    test::AssertRecorder reports;
    mModel.AddLocomotion(mRoot->mName, HashGuid("Nowhere"));
    EXPECT_TRUE(reports.Saw("Locomotion animation data Nowhere not found. Skipping locomotion addition for Run"));
}

// The model mismatch is reported but does not block: the entry state is still made.
TEST_F(GrannyModelLocomotionTest, AnEntryOfAnotherModelIsReportedAndStillAdded)
{
    AnimationData& locomotion = Record("Odd");
    locomotion.mDef.mLocomotionType = HashGuid("Speed");
    AnimationData& stranger = Record("Stranger", "Probe_Run");
    stranger.mDef.mGrannyModel = HashGuid("Other");
    AdditiveData additive;
    additive.mName = stranger.mName;
    locomotion.mDef.mAdditiveData.push_back(additive);
    test::AssertRecorder reports;
    mModel.AddLocomotion(mRoot->mName, locomotion.mName);
    EXPECT_TRUE(reports.Saw("Stranger additive animation with Other model played on Thing with incompatible model Probe"));
    EXPECT_EQ(mModel.mRootAnimation.mLocomotionEntries.size(), 1u);
}

TEST_F(GrannyModelLocomotionTest, TheLocomotionIsLaidOverTheRootByItsWeight)
{
    mRoot->mDef.mLocomotionWeight = 0.5f;
    // Played again after the weight change, so the test does not depend on when the state reads
    // the weight.
    mModel.PlayAnimation(mRoot->mName, mRoot);
    Locomotion("Speed", {"Moving"}, "Probe_Jump");
    mModel.mMovementAmount = 1.0f;
    // The zero step starts the clock. A quarter of a second later the probe's Root has moved 60 *
    // 0.25 = 15 along x.
    mModel.UpdateAnimations(0.0f);
    mModel.UpdateAnimations(0.25f);
    mModel.BuildWorldPose();
    // Jump adds (15, 100, 0) to the rest pose; half of that over Run's (15, 0, 0).
    const Vector4 root = mModel.GetBonePosition(0);
    EXPECT_NEAR(root.x, 15.0f, 1e-3f);
    EXPECT_NEAR(root.y, 50.0f, 1e-3f);

    std::string text;
    mModel.AppendDebugText(text);
    // The time printed is the one before the last step, so the entry still reads 0.00 and frame 0
    // after 0.25 s.
    EXPECT_NE(text.find("\n  LOCOMOTION BLEND  \n  AnimName = SpeedMoving, Speed = 1.00, Add. Weight = 1.00, "
                        "Time = 0.00 / 1.00, Frame = 0 \n"),
              std::string::npos)
        << text;
}

TEST_F(GrannyModelLocomotionTest, WhilePausedThePoseIsRebuiltAndUnweightedEntriesAddNothing)
{
    // The world is never handed to the model, which finds the pause flag by itself.
    World world;
    Locomotion("Directional", {"North"}, "Probe_Jump");
    mModel.UpdateAnimations(0.0f);
    mModel.UpdateAnimations(0.25f);
    world.mIsPaused = true;
    mModel.BuildWorldPose();
    EXPECT_EQ(mModel.mRootAnimation.mBaseAnim.mOutputPose, nullptr) << "the applied pose is rebuilt instead";
    // Standing: North weighs 0, so the locomotion is the rest pose and fully replaces the root.
    const Vector4 root = mModel.GetBonePosition(0);
    EXPECT_EQ(root.x, 0.0f);
    EXPECT_EQ(root.y, 0.0f);

    world.mIsPaused = false;
    mModel.mMovementAmount = 1.0f;
    mModel.mMovementDirection = Vector2(1.0f, 0.0f);
    // Moving north for an eighth of a second takes North from 0 to full weight, so Jump's whole
    // height of 100 shows.
    mModel.UpdateAnimations(0.125f);
    mModel.BuildWorldPose();
    EXPECT_NEAR(mModel.GetBonePosition(0).y, 100.0f, 1e-3f);
}

}  // namespace
}  // namespace vel
