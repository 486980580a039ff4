// Local and world poses of the two-bone chain: Root at the origin, Tip resting at (0, 10, 0).
#include "Platform/Model/GrannyRuntime.h"

#include "ModelTestSupport.h"

#include <cmath>

namespace vel::test
{
namespace
{
// Builds world and composite matrices from local poses, and local poses back from them. The
// fixture loads a two-bone model, borrows its skeleton and fills mLocal from the rest. A test then
// edits transforms in mLocal, builds mWorld and reads it through World and Composite. A matrix is
// 16 floats with its translation in elements 12 to 14, hence the "+ 12" in the checks. The poses
// are made anew for each test, so edits do not carry over.
void SetTransform(GrannyTransform* transform, std::array<float, 3> position, std::array<float, 4> rotation,
                  std::array<float, 3> scale)
{
    memcpy(transform->Position, position.data(), sizeof(transform->Position));
    memcpy(transform->Orientation, rotation.data(), sizeof(transform->Orientation));
    memcpy(transform->Scale, scale.data(), sizeof(transform->Scale));
}

void ExpectSameTransform(const GrannyTransform& actual, const GrannyTransform& expected)
{
    ExpectVector(actual.Position, expected.Position[0], expected.Position[1], expected.Position[2], 1e-4f);
    ExpectVector(actual.Scale, expected.Scale[0], expected.Scale[1], expected.Scale[2], 1e-4f);
    // q and -q are the same rotation, so the absolute dot product is compared with 1 instead of
    // the four elements. As the dot is the cosine of half the angle between them, 1e-5 lets
    // through about half a degree.
    double dot = 0.0;
    for (int i = 0; i < 4; ++i)
        dot += double(actual.Orientation[i]) * expected.Orientation[i];
    EXPECT_NEAR(std::fabs(dot), 1.0, 1e-5);
}

}  // namespace

// mSkeleton points into the file that mFile holds and is valid only while mFile lives. The two
// poses are raw pointers the fixture owns and frees itself.
class GrannyPoseTest : public ModelRuntimeTest
{
protected:
    void SetUp() override
    {
        ModelRuntimeTest::SetUp();
        mFile = std::make_unique<ModelFileHolder>(ChainContent());
        mSkeleton = mFile->Info()->Skeletons[0];
        mLocal = GrannyNewLocalPose(2);
        mWorld = GrannyNewWorldPose(2);
        GrannyBuildRestLocalPose(mSkeleton, 0, 2, mLocal);
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp: poses, then the file behind the skeleton, then
        // the base fixture.
        GrannyFreeWorldPose(mWorld);
        GrannyFreeLocalPose(mLocal);
        mFile.reset();
        ModelRuntimeTest::TearDown();
    }
    // Root moved to (5, 0, 0) and turned a quarter about z.
    void MoveRoot()
    {
        // The quarter turn takes Tip's local (0, 10, 0) to (-10, 0, 0), and the move then puts it
        // at (-5, 0, 0) in the world.
        SetTransform(GrannyGetLocalPoseTransform(mLocal, 0), {5, 0, 0}, AxisAngleQuat(0, 0, 1, 90), {1, 1, 1});
    }
    const float* World(int32_t bone) { return GrannyGetWorldPose4x4(mWorld, bone); }
    const float* Composite(int32_t bone) { return GrannyGetWorldPoseComposite4x4Array(mWorld) + 16 * bone; }

    std::unique_ptr<ModelFileHolder> mFile;
    const GrannySkeleton* mSkeleton = nullptr;
    GrannyLocalPose* mLocal = nullptr;
    GrannyWorldPose* mWorld = nullptr;
};

// A composite undoes the rest, then applies the world matrix. For Tip the origin goes to (0, -10,
// 0), turns to (10, 0, 0) and moves by (-5, 0, 0) to (5, 0, 0). Root rests at the origin, so its
// composite moves it just as its world matrix does.
TEST_F(GrannyPoseTest, WorldMatricesChainFromTheRootAndCompositesFromTheRest)
{
    MoveRoot();
    GrannyBuildWorldPoseLOD(mSkeleton, 0, 2, 0, 2, mLocal, nullptr, mWorld);
    ExpectVector(World(0) + 12, 5, 0, 0);
    ExpectVector(World(1) + 12, -5, 0, 0);
    // Tip's x axis is turned onto y.
    ExpectVector(World(1), 0, 1, 0);
    EXPECT_EQ(World(1)[15], 1.0f);
    // The composite moves Tip's rest (0, 10, 0) to where Tip is now: its translation is (5, 0, 0).
    ExpectVector(Composite(1) + 12, 5, 0, 0);
    ExpectVector(Composite(0) + 12, 5, 0, 0);
    EXPECT_EQ(GrannyGetWorldPoseBoneCount(mWorld), 2);
}

// The offset of 7 along z enters once, above Root, and Tip inherits it through its parent. Applied
// again at Tip it would give 14.
TEST_F(GrannyPoseTest, AnOffsetStandsAboveTheRoots)
{
    MoveRoot();
    float offset[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 7, 1};
    GrannyBuildWorldPoseLOD(mSkeleton, 0, 2, 0, 2, mLocal, offset, mWorld);
    ExpectVector(World(0) + 12, 5, 0, 7);
    ExpectVector(World(1) + 12, -5, 0, 7);
}

TEST_F(GrannyPoseTest, BonesOutsideTheValidRangeTakeTheirRest)
{
    MoveRoot();
    GrannyGetLocalPoseTransform(mLocal, 1)->Position[1] = 20.0f;
    // The last two numbers are the valid range, here Root alone. Tip's edited 20 is passed over
    // for its rest of 10; used, it would put Tip at (-15, 0, 0).
    GrannyBuildWorldPoseLOD(mSkeleton, 0, 2, 0, 1, mLocal, nullptr, mWorld);
    ExpectVector(World(1) + 12, -5, 0, 0);
    GrannyBuildWorldPoseLOD(mSkeleton, 0, 2, 0, 0, mLocal, nullptr, mWorld);
    ExpectVector(World(0) + 12, 0, 0, 0);
    ExpectVector(World(1) + 12, 0, 10, 0);
    ExpectVector(Composite(1) + 12, 0, 0, 0);
}

TEST_F(GrannyPoseTest, ABoneRangeBuildsOnlyItsBonesAndIsClipped)
{
    GrannyBuildWorldPoseLOD(mSkeleton, 0, 2, 0, 2, mLocal, nullptr, mWorld);
    MoveRoot();
    // Bones 1 to 5 are clipped to Tip. Root's matrix stays from the first build, and Tip chains
    // from that stored matrix, not from the moved local Root, so it remains at (0, 10, 0).
    GrannyBuildWorldPoseLOD(mSkeleton, 1, 5, 0, 2, mLocal, nullptr, mWorld);
    ExpectVector(World(0) + 12, 0, 0, 0);
    ExpectVector(World(1) + 12, 0, 10, 0);
    // Four bones from -3 end at bone 0, so Root alone is rebuilt and now shows the move.
    GrannyBuildWorldPoseLOD(mSkeleton, -3, 4, 0, 2, mLocal, nullptr, mWorld);
    ExpectVector(World(0) + 12, 5, 0, 0);
    EXPECT_EQ(GrannyGetWorldPose4x4(mWorld, 2), nullptr);
    EXPECT_EQ(GrannyGetWorldPose4x4(mWorld, -1), nullptr);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(GrannyPoseTest, LocalPosesComeBackFromTheirWorldPose)
{
    const struct
    {
        const char* mName;
        GrannyTransform mRoot;
        GrannyTransform mTip;
        bool mOffset;
    } rows[] = {
        {"turned and scaled", {{1, 2, 3}, {0, 0, 0, 1}, {2, 2, 2}}, {{0, 10, 0}, {0, 0, 0, 1}, {1, 3, 1}}, false},
        {"under an offset", {{1, 2, 3}, {0, 0, 0, 1}, {1, 1, 1}}, {{4, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}}, true},
        {"mirrored", {{0, 0, 0}, {0, 0, 0, 1}, {-1, 1, 1}}, {{0, 10, 0}, {0, 0, 0, 1}, {1, 1, 1}}, false},
    };
    float offset[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 3, 0, 0, 1};
    // Each row is copied because its placeholder orientations are overwritten below. The mirrored
    // row needs the -1 to come back on x with the same rotation, not on another axis.
    for (auto row : rows)
    {
        SCOPED_TRACE(row.mName);
        auto root = AxisAngleQuat(1, 0, 0, 30);
        auto tip = AxisAngleQuat(0, 1, 0, 45);
        memcpy(row.mRoot.Orientation, root.data(), sizeof(root));
        memcpy(row.mTip.Orientation, tip.data(), sizeof(tip));
        *GrannyGetLocalPoseTransform(mLocal, 0) = row.mRoot;
        *GrannyGetLocalPoseTransform(mLocal, 1) = row.mTip;
        // The build and the way back must get the same offset, or Root's local transform would
        // come back with the offset still in it.
        const float* rootOffset = row.mOffset ? offset : nullptr;
        GrannyBuildWorldPoseLOD(mSkeleton, 0, 2, 0, 2, mLocal, rootOffset, mWorld);
        GrannyLocalPose* back = GrannyNewLocalPose(2);
        GrannyLocalPoseFromWorldPose(mSkeleton, back, mWorld, rootOffset, 0, 2);
        ExpectSameTransform(*GrannyGetLocalPoseTransform(back, 0), row.mRoot);
        ExpectSameTransform(*GrannyGetLocalPoseTransform(back, 1), row.mTip);
        GrannyFreeLocalPose(back);
    }
}

TEST_F(GrannyPoseTest, TheRestPoseIsTheSkeletonsAndPosesOfAnotherSizeAreRefused)
{
    ExpectVector(GrannyGetLocalPoseTransform(mLocal, 1)->Position, 0, 10, 0);
    EXPECT_EQ(GrannyGetLocalPoseTransform(mLocal, 1)->Orientation[3], 1.0f);
    EXPECT_EQ(GrannyGetLocalPoseTransform(mLocal, 2), nullptr);

    GrannyLocalPose* three = GrannyNewLocalPose(3);
    GrannyWorldPose* one = GrannyNewWorldPose(1);
    // A marker: the refused calls below must leave it at 4, where a rest pose would write Tip's x
    // of 0.
    GrannyGetLocalPoseTransform(three, 1)->Position[0] = 4.0f;
    GrannyBuildRestLocalPose(mSkeleton, 0, 2, three);
    GrannyBuildWorldPoseLOD(mSkeleton, 0, 2, 0, 2, three, nullptr, mWorld);
    GrannyBuildWorldPoseLOD(mSkeleton, 0, 2, 0, 2, mLocal, nullptr, one);
    GrannyLocalPoseFromWorldPose(mSkeleton, three, mWorld, nullptr, 0, 2);
    EXPECT_EQ(GrannyGetLocalPoseTransform(three, 1)->Position[0], 4.0f);
    // One error for each of the four calls whose pose size differs from the skeleton's two bones.
    // The out-of-range read of bone 2 above returns null without an error.
    EXPECT_EQ(ErrorCount(), 4u);
    GrannyFreeWorldPose(one);
    GrannyFreeLocalPose(three);
}

// A refused size gives null and one error. Null poses are accepted by the getters, which answer 0
// or null, and by the free calls.
TEST_F(GrannyPoseTest, PosesOfImpossibleSizesAreNotMade)
{
    EXPECT_EQ(GrannyNewLocalPose(-1), nullptr);
    EXPECT_EQ(GrannyNewWorldPose(kGrannyMaxBoneCount + 1), nullptr);
    EXPECT_EQ(ErrorCount(), 2u);
    EXPECT_EQ(GrannyGetLocalPoseBoneCount(nullptr), 0);
    EXPECT_EQ(GrannyGetWorldPoseComposite4x4Array(nullptr), nullptr);
    GrannyFreeLocalPose(nullptr);
    GrannyFreeWorldPose(nullptr);
}

}  // namespace vel::test
