// Level of detail and track masks over the figure's skeleton: Root, Body, Head and Hand with
// parents -1, 0, 1, 1 and LOD errors 8, 4, 2, 1.
#include "Platform/Model/GrannyRuntime.h"

#include "ModelTestSupport.h"

#include <cmath>

namespace vel::test
{
namespace
{
}  // namespace

// Checks how many bones a level of detail keeps and how weights spread through a track mask along
// the bone hierarchy. The fixture loads the figure's model and borrows its skeleton from mFile, so
// mSkeleton must not outlive that file. Mask tests make a mask with one starting weight, change it
// and compare all bones at once through Weights. Each test frees the masks it makes.
class GrannySkeletonTest : public ModelRuntimeTest
{
protected:
    void SetUp() override
    {
        ModelRuntimeTest::SetUp();
        mFile = std::make_unique<ModelFileHolder>(ModelOf(FigureSkeleton(), "DemoFigure"));
        mSkeleton = mFile->Info()->Skeletons[0];
    }
    void TearDown() override
    {
        mFile.reset();
        ModelRuntimeTest::TearDown();
    }

    std::vector<float> Weights(const GrannyTrackMask* mask)
    {
        std::vector<float> weights;
        // Runs over the skeleton's bones, not the mask's. A mask with fewer bones would read as 0
        // at the end, since weights outside a mask are 0.
        for (int32_t b = 0; b < mSkeleton->BoneCount; ++b)
            weights.push_back(GrannyGetTrackMaskBoneWeight(mask, b));
        return weights;
    }

    std::unique_ptr<ModelFileHolder> mFile;
    const GrannySkeleton* mSkeleton = nullptr;
};

// A bone stays while its error is at least the allowed one, so equality keeps it: 2 keeps 8, 4 and
// 2, while 3 keeps only 8 and 4. An allowed error of zero or less keeps all four, and one above
// Root's 8 keeps none.
TEST_F(GrannySkeletonTest, KeepsTheLeadingBonesWhoseErrorReachesTheAllowedOne)
{
    const struct
    {
        float mError;
        int32_t mBones;
    } rows[] = {{0.0f, 4}, {-1.0f, 4}, {0.5f, 4}, {1.0f, 4}, {2.0f, 3}, {3.0f, 2}, {8.0f, 1}, {9.0f, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(GrannyGetBoneCountForLOD(mSkeleton, row.mError), row.mBones) << row.mError;
    EXPECT_EQ(GrannyGetBoneCountForLOD(nullptr, 1.0f), 0);
}

TEST_F(GrannySkeletonTest, FindsTheErrorAPixelCountCoversAtADistance)
{
    // 2 pixels of 1080 at 100000 units with a quarter turn of view: 2 x 2 x 100000 x 1 / 1080.
    EXPECT_NEAR(GrannyFindAllowedLODError(2.0f, 1080, 1.5707963f, 100000.0f), 370.370, 1e-3);
    // Same formula: 1 x 2 x 50 x 1 / 100 = 1, where the last factor is the tangent of half the
    // view angle. A viewport of 0 pixels gives 0 instead of a division by zero.
    EXPECT_NEAR(GrannyFindAllowedLODError(1.0f, 100, 1.5707963f, 50.0f), 1.0, 1e-5);
    EXPECT_EQ(GrannyFindAllowedLODError(0.0f, 1080, 1.0f, 100.0f), 0.0f);
    EXPECT_EQ(GrannyFindAllowedLODError(2.0f, 0, 1.0f, 100.0f), 0.0f);
}

// The walk from Hand goes to Body and Root. Head is a sibling on neither path and keeps its
// starting 0.25.
TEST_F(GrannySkeletonTest, AChainUpwardsSetsTheBoneAndItsAncestors)
{
    GrannyTrackMask* mask = GrannyNewTrackMask(0.25f, 4);
    GrannySetSkeletonTrackMaskChainUpwards(mask, mSkeleton, 3, 1.0f);
    EXPECT_EQ(Weights(mask), (std::vector<float>{1.0f, 1.0f, 0.25f, 1.0f}));
    GrannyFreeTrackMask(mask);
}

TEST_F(GrannySkeletonTest, AChainDownwardsSetsTheBoneAndItsDescendants)
{
    GrannyTrackMask* mask = GrannyNewTrackMask(0.0f, 4);
    GrannySetSkeletonTrackMaskChainDownwards(mask, mSkeleton, 1, 0.75f);
    EXPECT_EQ(Weights(mask), (std::vector<float>{0.0f, 0.75f, 0.75f, 0.75f}));
    // Head has no children, so only its own weight changes and Hand keeps what the first call gave
    // it.
    GrannySetSkeletonTrackMaskChainDownwards(mask, mSkeleton, 2, 0.5f);
    EXPECT_EQ(Weights(mask), (std::vector<float>{0.0f, 0.75f, 0.5f, 0.75f}));
    GrannyFreeTrackMask(mask);
}

// Bad bone numbers change nothing and report nothing, in the single setter as in both chains.
// Reading outside the mask gives 0, not the starting weight of 0.5.
TEST_F(GrannySkeletonTest, BoneWeightsOutsideTheMaskAreIgnored)
{
    GrannyTrackMask* mask = GrannyNewTrackMask(0.5f, 4);
    GrannySetTrackMaskBoneWeight(mask, 2, 0.9f);
    GrannySetTrackMaskBoneWeight(mask, 4, 0.1f);
    GrannySetTrackMaskBoneWeight(mask, -1, 0.1f);
    GrannySetSkeletonTrackMaskChainUpwards(mask, mSkeleton, 7, 0.1f);
    GrannySetSkeletonTrackMaskChainDownwards(mask, mSkeleton, -1, 0.1f);
    EXPECT_EQ(Weights(mask), (std::vector<float>{0.5f, 0.5f, 0.9f, 0.5f}));
    EXPECT_EQ(GrannyGetTrackMaskBoneWeight(mask, 4), 0.0f);
    EXPECT_EQ(GrannyGetTrackMaskBoneWeight(nullptr, 0), 0.0f);
    GrannySetTrackMaskBoneWeight(nullptr, 0, 1.0f);
    GrannyFreeTrackMask(mask);
    GrannyFreeTrackMask(nullptr);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(GrannySkeletonTest, AMaskOfAnotherSkeletonsSizeIsRefused)
{
    GrannyTrackMask* mask = GrannyNewTrackMask(0.0f, 3);
    GrannySetSkeletonTrackMaskChainUpwards(mask, mSkeleton, 2, 1.0f);
    GrannySetSkeletonTrackMaskChainDownwards(mask, mSkeleton, 0, 1.0f);
    // Both refused chains include Root, so its untouched 0 shows that neither wrote anything,
    // though their starting bones 2 and 0 fit a mask of three.
    EXPECT_EQ(GrannyGetTrackMaskBoneWeight(mask, 0), 0.0f);
    EXPECT_EQ(ErrorCount(), 2u);
    GrannyFreeTrackMask(mask);
}

TEST_F(GrannySkeletonTest, MasksOfImpossibleSizesAreNotMade)
{
    EXPECT_EQ(GrannyNewTrackMask(0.0f, -1), nullptr);
    EXPECT_EQ(GrannyNewTrackMask(0.0f, kGrannyMaxBoneCount + 1), nullptr);
    EXPECT_EQ(ErrorCount(), 2u);
    // Zero bones is a valid size; only negative counts and those above kGrannyMaxBoneCount are
    // refused.
    GrannyTrackMask* empty = GrannyNewTrackMask(1.0f, 0);
    ASSERT_NE(empty, nullptr);
    GrannyFreeTrackMask(empty);
}

}  // namespace vel::test
