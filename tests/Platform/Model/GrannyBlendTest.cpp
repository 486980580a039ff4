// Blends of local poses, pinned to hand-computed values: the linear blend, the additive blend with
// and without a mask, and the modulation composite.
#include "Platform/Model/GrannyRuntime.h"

#include "ModelTestSupport.h"

#include <cmath>

namespace vel::test
{
namespace
{
// A bone left as {} is the identity: no offset, no turn, scale 1. Trailing fields can be left out
// of a braced list, and the turn is in degrees.
struct PosedBone
{
    std::array<float, 3> mPosition{0, 0, 0};
    double mTurnAboutZ = 0.0;
    std::array<float, 3> mScale{1, 1, 1};
};

}  // namespace

class GrannyBlendTest : public ModelRuntimeTest
{
protected:
    // The fixture owns what Pose and Mask hand out, so tests free nothing themselves. Poses and
    // masks go before the base class tears down its part.
    void TearDown() override
    {
        for (GrannyLocalPose* pose : mPoses)
            GrannyFreeLocalPose(pose);
        for (GrannyTrackMask* mask : mMasks)
            GrannyFreeTrackMask(mask);
        ModelRuntimeTest::TearDown();
    }

    // Builds a pose with one transform per entry, turning each angle into a quaternion about z.
    // The fixture keeps the pointer for TearDown.
    GrannyLocalPose* Pose(std::vector<PosedBone> bones)
    {
        GrannyLocalPose* pose = GrannyNewLocalPose(int32_t(bones.size()));
        for (size_t b = 0; b < bones.size(); ++b)
        {
            GrannyTransform* transform = GrannyGetLocalPoseTransform(pose, int32_t(b));
            memcpy(transform->Position, bones[b].mPosition.data(), sizeof(transform->Position));
            auto q = AxisAngleQuat(0, 0, 1, bones[b].mTurnAboutZ);
            memcpy(transform->Orientation, q.data(), sizeof(transform->Orientation));
            memcpy(transform->Scale, bones[b].mScale.data(), sizeof(transform->Scale));
        }
        mPoses.push_back(pose);
        return pose;
    }

    // The number of weights is also the mask's bone count, which the blends compare with the
    // pose's.
    GrannyTrackMask* Mask(std::vector<float> weights)
    {
        GrannyTrackMask* mask = GrannyNewTrackMask(0.0f, int32_t(weights.size()));
        for (size_t b = 0; b < weights.size(); ++b)
            GrannySetTrackMaskBoneWeight(mask, int32_t(b), weights[b]);
        mMasks.push_back(mask);
        return mask;
    }

    // The signed turn about z of a bone, in degrees.
    static double TurnAboutZ(GrannyLocalPose* pose, int32_t bone)
    {
        const float* q = GrannyGetLocalPoseTransform(pose, bone)->Orientation;
        // A turn by t about z has z = sin(t/2) and w = cos(t/2), so twice the atan2 gives t back.
        // This holds only for turns purely about z. A quaternion and its negative are the same
        // turn but read 360 apart: 170 can come out as -190, which is why a test near 180 compares
        // the absolute value.
        return 2.0 * std::atan2(double(q[2]), double(q[3])) * 180.0 / 3.14159265358979323846;
    }
    // Refers into the pose itself, so it shows later blends and is valid only while the pose
    // lives.
    static const GrannyTransform& Bone(GrannyLocalPose* pose, int32_t bone)
    {
        return *GrannyGetLocalPoseTransform(pose, bone);
    }

    std::vector<GrannyLocalPose*> mPoses;
    std::vector<GrannyTrackMask*> mMasks;
};

TEST_F(GrannyBlendTest, LinearBlendLerpsTranslationAndScaleAndTurnsTheShortWay)
{
    // Bone 0 tests the plain mix: x = 4 x 0.25 = 1 and scale 1 + 2 x 0.25 = 1.5. Bone 1 goes from
    // 170 to -170, which is 20 degrees through 180; the long way round would put the middle at 0.
    GrannyLocalPose* a = Pose({{{0, 0, 0}, 0.0, {1, 1, 1}}, {{0, 0, 0}, 170.0, {1, 1, 1}}});
    GrannyLocalPose* b = Pose({{{4, 0, 0}, 90.0, {3, 1, 1}}, {{0, 0, 0}, -170.0, {1, 1, 1}}});
    GrannyLocalPose* result = Pose({{}, {}});
    GrannyLinearBlend(result, a, b, 0.25f);
    ExpectVector(Bone(result, 0).Position, 1, 0, 0);
    ExpectVector(Bone(result, 0).Scale, 1.5f, 1, 1);
    // At 0.25 the mix is z = 0.1768 and w = 0.9268, and 2 x atan(0.1768 / 0.9268) is 21.598
    // degrees. A spherical blend would give 22.5.
    EXPECT_NEAR(TurnAboutZ(result, 0), 21.5982, 1e-3);  // the normalised lerp of a quarter turn at 0.25
    GrannyLinearBlend(result, a, b, 0.5f);
    EXPECT_NEAR(std::fabs(TurnAboutZ(result, 1)), 180.0, 1e-3);
    // The result is also the first input here, so blending in place must work; weight 1 gives the
    // second pose.
    GrannyLinearBlend(a, a, b, 1.0f);
    ExpectVector(Bone(a, 0).Position, 4, 0, 0);
}

TEST_F(GrannyBlendTest, AdditiveBlendAddsTheDifferenceFromTheReference)
{
    GrannyLocalPose* rest = Pose({{{0, 0, 0}, 0.0, {1, 1, 1}}});
    GrannyLocalPose* turned = Pose({{{2, 0, 0}, 90.0, {5, 5, 5}}});
    GrannyLocalPose* result = Pose({{{1, 1, 1}, 0.0, {2, 2, 2}}});
    // Half the difference from the rest pose is added: x = 1 + 0.5 x 2 = 2 and a turn of 0.5 x 90
    // = 45. Scale takes no part, so the result keeps its 2 although the pose has 5.
    GrannyAdditiveBlend(result, turned, rest, 0, 1, 0.5f);
    EXPECT_NEAR(TurnAboutZ(result, 0), 45.0, 1e-4);
    ExpectVector(Bone(result, 0).Position, 2, 1, 1);
    ExpectVector(Bone(result, 0).Scale, 2, 2, 2);
}

TEST_F(GrannyBlendTest, AdditiveTurnsArePreMultipliedOntoTheResult)
{
    // A turn of 90 against a reference of 30 adds 60 at weight 1 to a result already at 10.
    GrannyLocalPose* reference = Pose({{{}, 30.0, {1, 1, 1}}});
    GrannyLocalPose* pose = Pose({{{}, 90.0, {1, 1, 1}}});
    GrannyLocalPose* result = Pose({{{}, 10.0, {1, 1, 1}}});
    GrannyAdditiveBlend(result, pose, reference, 0, 1, 1.0f);
    EXPECT_NEAR(TurnAboutZ(result, 0), 70.0, 1e-4);
    // The result still stands at 70 from the call before; weight 0 must add nothing to it.
    GrannyAdditiveBlend(result, pose, reference, 0, 1, 0.0f);
    EXPECT_NEAR(TurnAboutZ(result, 0), 70.0, 1e-4);
}

TEST_F(GrannyBlendTest, MaskedAdditiveBlendWeighsEachBoneByItsMask)
{
    GrannyLocalPose* rest = Pose({{}, {}, {}});
    GrannyLocalPose* moved = Pose({{{8, 0, 0}, 0.0}, {{8, 0, 0}, 0.0}, {{8, 0, 0}, 80.0}});
    GrannyLocalPose* result = Pose({{}, {}, {}});
    // Each bone's weight is the blend weight times its mask value: 0.5, 0.125 and 0.25. An offset
    // of 8 then gives 4, 1 and 2, and the turn of 80 on the last bone gives 20.
    GrannyMaskedAdditiveBlend(result, moved, rest, 0, 3, Mask({1.0f, 0.25f, 0.5f}), 0.5f);
    EXPECT_NEAR(Bone(result, 0).Position[0], 4.0f, 1e-6);
    EXPECT_NEAR(Bone(result, 1).Position[0], 1.0f, 1e-6);
    EXPECT_NEAR(Bone(result, 2).Position[0], 2.0f, 1e-6);
    EXPECT_NEAR(TurnAboutZ(result, 2), 20.0, 1e-4);
}

TEST_F(GrannyBlendTest, AdditiveBoneRangesAreClipped)
{
    GrannyLocalPose* rest = Pose({{}, {}});
    GrannyLocalPose* moved = Pose({{{2, 0, 0}}, {{2, 0, 0}}});
    GrannyLocalPose* result = Pose({{}, {}});
    // The first range runs past the two bones and the second starts before bone 0. Both are cut to
    // the bones that exist instead of being refused, so no error is counted.
    GrannyAdditiveBlend(result, moved, rest, 1, 9, 1.0f);
    EXPECT_EQ(Bone(result, 0).Position[0], 0.0f);
    EXPECT_EQ(Bone(result, 1).Position[0], 2.0f);
    GrannyAdditiveBlend(result, moved, rest, -4, 5, 1.0f);
    EXPECT_EQ(Bone(result, 0).Position[0], 2.0f);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(GrannyBlendTest, ModulationCompositeBlendsTowardTheCompositeByTheMask)
{
    GrannyLocalPose* base = Pose({{{0, 0, 0}}, {{0, 0, 0}}, {{0, 0, 0}}});
    GrannyLocalPose* composite = Pose({{{10, 0, 0}}, {{10, 0, 0}}, {{10, 0, 0}, 90.0}});
    // t = 0.2 + (0.6 - 0.2) x mask: 0.2, 0.4 and 0.6.
    GrannyModulationCompositeLocalPose(base, 0.2f, 0.6f, Mask({0.0f, 0.5f, 1.0f}), composite);
    // The base starts at 0 and the composite lies at 10, so each x is 10 x t. The base pose is
    // both input and result.
    EXPECT_NEAR(Bone(base, 0).Position[0], 2.0f, 1e-5);
    EXPECT_NEAR(Bone(base, 1).Position[0], 4.0f, 1e-5);
    EXPECT_NEAR(Bone(base, 2).Position[0], 6.0f, 1e-5);
}

TEST_F(GrannyBlendTest, PosesAndMasksOfOtherSizesAreRefused)
{
    // Each of the six calls up to the count has one mismatch, in a pose's size or in a mask that
    // is too long or null, and each reports one error.
    GrannyLocalPose* two = Pose({{{1, 0, 0}}, {{1, 0, 0}}});
    GrannyLocalPose* three = Pose({{{5, 0, 0}}, {{5, 0, 0}}, {{5, 0, 0}}});
    GrannyLinearBlend(two, two, three, 1.0f);
    GrannyAdditiveBlend(two, three, two, 0, 2, 1.0f);
    GrannyMaskedAdditiveBlend(two, two, two, 0, 2, Mask({1, 1, 1}), 1.0f);
    GrannyMaskedAdditiveBlend(two, two, two, 0, 2, nullptr, 1.0f);
    GrannyModulationCompositeLocalPose(two, 1.0f, 1.0f, Mask({1, 1, 1}), two);
    GrannyModulationCompositeLocalPose(two, 1.0f, 1.0f, Mask({1, 1}), three);
    EXPECT_EQ(ErrorCount(), 6u);
    // The first call alone would have moved this bone from 1 to 5, so a refused blend must leave
    // its result untouched.
    EXPECT_EQ(Bone(two, 1).Position[0], 1.0f);
    // Comes after the error count, so the test asks only that a null result pose does not crash
    // the call.
    GrannyLinearBlend(nullptr, two, two, 0.5f);
}

}  // namespace vel::test
