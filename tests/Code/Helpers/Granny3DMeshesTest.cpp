/*
 * Checks how vertex data is packed and how meshes are prepared when a model is loaded. The packing
 * tests call the two packers directly and need no fixture. The others write a small model file
 * into the temporary content tree, load it by name and then inspect the stored record. The file
 * has to be written before the load, and a recorder has to exist before any load whose assertions
 * are counted.
 */
#include "Code/Helpers/Granny3D.h"

#include "Granny3DFixture.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vel
{
namespace
{

TEST(Granny3DPackingTest, PositionsAndCoordinatesBecomeTruncatedBinary16)
{
    // The low 10 bits are the mantissa, and extra bits are dropped: 1/3 gives 0x3555, and 65535
    // falls back to 0x7BFF, which is 65504. Infinity starts at 65536. Values too small for a
    // normal number keep their sign, hence 0x8000.
    const struct
    {
        float mValue;
        uint32_t mBits;
    } cases[] = {
        {1.0f, 0x3C00},
        {0.00001f, 0x0000},  // below the smallest normal: zero, no subnormals
        {-0.00001f, 0x8000},
        {70000.0f, 0x7C00},
        {65536.0f, 0x7C00},
        {65504.0f, 0x7BFF},
        {65535.0f, 0x7BFF},  // truncated, not rounded up to infinity
        {-2.5f, 0xC100},
        {0.0f, 0x0000},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {std::numeric_limits<float>::quiet_NaN(), 0x7E00},
        {1.0f / 3.0f, 0x3555},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Granny3D::PackHalf(c.mValue), c.mBits) << c.mValue;
}

TEST(Granny3DPackingTest, NormalsAreClampedToTenBitsEach)
{
    // Components are clamped to 0..1, not remapped from -1..1, so -0.5 packs as 0. The x component
    // takes the highest of the three fields and z the lowest: in the last row NaN becomes 0 in x,
    // while z = 1 fills the low ten bits. A half packs as 512, or 0x200.
    const struct
    {
        float mNormal[3];
        uint32_t mPacked;
    } cases[] = {
        {{-1.0f, 0.0f, 0.0f}, 0x00000000},
        {{0.5f, 0.5f, 0.5f}, 0x20080200},
        {{1.0f, 1.0f, 1.0f}, 0x3FFFFFFF},
        {{2.0f, -0.5f, 1.0f}, 0x3FF003FF},
        {{std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f}, 0x000003FF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Granny3D::PackNormal(c.mNormal), c.mPacked);
}

class Granny3DMeshesTest : public test::Granny3DFixture
{
protected:
    void SetUp() override
    {
        // The base step must come first: it starts the renderer, binds the content folders and
        // writes the demo models that the module is then initialized over. The base TearDown
        // disposes the module, so no override is needed here.
        test::Granny3DFixture::SetUp();
        Granny3D::Initialize();
    }
};

TEST_F(Granny3DMeshesTest, KindsComeFromCaseSensitiveNamesWithOutlineFirst)
{
    // The third name contains both markers and must come out as an outline; the fourth differs
    // from the first only in case and must stay ordinary.
    WriteSource(
        "Hero",
        test::TestModel(
            "Hero", {{"Root", -1}},
            {{"Hero_Outline"}, {"Hero_ShadowMesh"}, {"Hero_Outline_ShadowMesh"}, {"hero_outline"}, {"Hero_Body"}}));
    Granny3D::LoadModelData(HashGuid("Hero"));
    const GrannyModelData* hero = ModelData("Hero");
    ASSERT_EQ(hero->mMeshes.size(), 5u);
    const GrannyMeshKind kinds[] = {GrannyMeshKind::Outline, GrannyMeshKind::Shadow, GrannyMeshKind::Outline,
                                    GrannyMeshKind::Ordinary, GrannyMeshKind::Ordinary};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(hero->mMeshes[i].mKind, kinds[i]) << i;
    // Outline and shadow triangles are left out of the count, so five meshes of one triangle give
    // 2.
    EXPECT_EQ(hero->mTriangleCount, 2) << "one triangle in each ordinary mesh";
    EXPECT_TRUE(hero->mHasShadowMesh);
    // Each effect has its own vertex buffer: the shadow mesh starts its own, after the fallback's
    // (which is ordinary).
    EXPECT_EQ(hero->mMeshes[1].mFirstVertex, 0);
    EXPECT_EQ(hero->mMeshes[0].mFirstVertex, 4) << "after the fallback's quad";
    // Ordinary and outline meshes share a buffer in which each mesh takes 3 vertices: the outlines
    // start at 4 and 7, this one at 10. The shadow mesh between them takes no room there.
    EXPECT_EQ(hero->mMeshes[3].mFirstVertex, 10);
    EXPECT_EQ(hero->mMeshes[4].mFirstIndex, hero->mMeshes[3].mFirstIndex + 3);
    EXPECT_EQ(hero->mMeshes[4].mIndexCount, 3);
}

TEST_F(Granny3DMeshesTest, CoordinatesJustOutsideTheRangePassButFurtherOnesAreReported)
{
    // Only the first vertex gets the given u, the others stay at 0.5, so a report can name index 0
    // alone. The tolerance above 1 lets 1.005 through and stops 1.01.
    WriteSource("Near", test::TestModel("Near", {{"Root", -1}}, {{"Near_Body", -1, 1.005f}}));
    WriteSource("Far", test::TestModel("Far", {{"Root", -1}}, {{"Far_Body", -1, 1.01f}}));
    test::AssertRecorder asserts;
    Granny3D::LoadModelData(HashGuid("Near"));
    EXPECT_EQ(asserts.Count(), 0u);
    Granny3D::LoadModelData(HashGuid("Far"));
    // The recorder spans both loads, so a count of 1 means the second model was reported once, not
    // once per vertex.
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(
        asserts.Records()[0].mMessage,
        "Detected vertex UV values that aren't in 0-1 range for mesh model Far. UV[1.010000 , 0.500000] at index 0 ");
}

TEST_F(Granny3DMeshesTest, BindingsAndBoxesFollowTheMeshBindings)
{
    WriteSource("Boxed", test::TestModel("Boxed", {{"Root", -1}, {"Tip", 0}}, {{"Boxed_Body"}}));
    Granny3D::LoadModelData(HashGuid("Boxed"));
    const GrannyMeshData& mesh = ModelData("Boxed")->mMeshes[0];
    ASSERT_NE(mesh.mBinding.mMeshBindingPtr, nullptr);
    ASSERT_EQ(mesh.mBinding.mBindingCount, 1);
    // The skeleton has two bones, but the test mesh is bound to the first one, so its single
    // binding maps to skeleton index 0.
    EXPECT_EQ(mesh.mBinding.mBoneIndices[0], 0);
    // Each binding adds two entries, padded with w = 0. The file stores the minimum corner first,
    // so the order is swapped on load.
    EXPECT_EQ(mesh.mBinding.mBoneBoundingBoxes,
              (std::vector<Vector4>{{4.0f, 5.0f, 6.0f, 0.0f}, {-1.0f, -2.0f, -3.0f, 0.0f}}))
        << "the maximum corner first";
    EXPECT_EQ(mesh.mName, HashGuid("Boxed_Body"));
    EXPECT_TRUE(mesh.mTexture.empty());
}

TEST_F(Granny3DMeshesTest, AMeshWithMoreThanNinetyBindingsIsReportedAndStillPrepared)
{
    ModelFileContent content = test::TestModel("Crowd", {{"Root", -1}}, {{"Crowd_Body"}});
    std::vector<std::pair<std::string, int32_t>> bones{{"Root", -1}};
    for (int32_t i = 1; i <= 91; ++i)
        bones.emplace_back("Bone" + std::to_string(i), 0);
    // The builder's single bone and binding are replaced by a root with 91 children and one
    // binding per child, one more than the limit of 90. The root itself is not bound.
    content.mSkeletons[0].mBones.clear();
    for (const auto& [name, parent] : bones)
        content.mSkeletons[0].mBones.push_back(ModelWriterBone{name, parent, 0.0f, {}});
    content.mMeshes[0].mBindings.clear();
    for (int32_t i = 1; i <= 91; ++i)
        content.mMeshes[0].mBindings.push_back(ModelWriterBinding{"Bone" + std::to_string(i), {}, {}});
    WriteSource("Crowd", content);
    test::AssertRecorder asserts;
    Granny3D::LoadModelData(HashGuid("Crowd"));
    // Later assertions are tolerated; only the first message is fixed.
    ASSERT_GE(asserts.Count(), 1u);
    EXPECT_EQ(asserts.Records()[0].mMessage, "Cannot create mesh with more than 90 bones");
    // The bindings are not cut down to 90: the report does not stop the load, and all 91 are kept.
    EXPECT_EQ(ModelData("Crowd")->mMeshes[0].mBinding.mBindingCount, 91);
}

}  // namespace
}  // namespace vel
