// The render mesh builders that read a Drawable: sprite and textured quads, hull fans, polygons and
// shadow quads, and the atlas entry's clipping that feeds them.
#include "Code/Rendering/RenderMesh.h"

#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Support/AssertRecorder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
// Meshes take their vertices from counters shared by the whole process, so the frame slot is
// rewound before and after each test and one test's quads use up none of the next one's room. No
// test here marks a mesh as cached, so the other slot is left alone. The texture has only a size,
// 100 by 50, which is what the expected texture coordinates are worked out from.
class RenderMeshSpriteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RenderMesh::ResetArenaCounters(false);
        mTexture.mWidth = 100;
        mTexture.mHeight = 50;
    }
    void TearDown() override { RenderMesh::ResetArenaCounters(false); }

    Texture2D mTexture;
};

// Returns a vector so that one EXPECT_EQ compares all four components exactly and prints them on
// failure. A -0.0f in an expected list equals 0.0f, so the sign of a zero height is not tested.
std::vector<float> Position(const RenderMesh& mesh, uint32_t vertex)
{
    const float* p = mesh.mVertices[vertex].mPosition;
    return {p[0], p[1], p[2], p[3]};
}

// Ground y is twice the screen y and height goes into negative z. The position (10, 20) at height
// 5 gives vertex 0 at (10, 40, -5), and the 100 by 50 size puts vertex 3 at (10 + 100, 2 * (20 +
// 50)) = (110, 140).
TEST_F(RenderMeshSpriteTest, AFlatQuadLiesOnTheGroundWithTheDrawablesVertexValues)
{
    Drawable drawable;
    drawable.mMeshType = RenderMeshType::Flat;
    drawable.mDepth = 0.0f;
    drawable.mAddColor = Vector4{1.0f, 2.0f, 3.0f, 4.0f};
    drawable.mVertexScalar = 0.5f;
    drawable.mParallax = 0.75f;
    drawable.mShaderParams[2] = 0.25f;
    RenderMesh mesh;
    RenderMesh::BuildSpriteQuad(mesh, drawable, 10.0f, 20.0f, 5.0f, Vector2(), 0.0f, Vector2(100.0f, 50.0f),
                                &mTexture, Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f), nullptr, Vector2(), Vector2());
    ASSERT_EQ(mesh.mVertexCount, 4u);
    EXPECT_EQ(Position(mesh, 0), (std::vector<float>{10.0f, 40.0f, -5.0f, 0.0f}));
    EXPECT_EQ(Position(mesh, 3), (std::vector<float>{110.0f, 140.0f, -5.0f, 0.0f}));
    EXPECT_EQ(mesh.mCenter, (Vector4{10.0f, 40.0f, -5.0f, 0.0f}));
    // The radius comes from the doubled extent, 100 by 2 * 50, not from the 100 by 50 size passed
    // in.
    EXPECT_EQ(mesh.mRadius, std::sqrt(100.0f * 100.0f + 100.0f * 100.0f));
    const RenderMeshVertex& v = mesh.mVertices[1];
    EXPECT_EQ((std::vector<float>{v.mNormal[0], v.mNormal[1], v.mNormal[2], v.mTexCoords[0], v.mTexCoords[1]}),
              (std::vector<float>{0.0f, 0.0f, -1.0f, 1.0f, 0.0f}));
    // The centre parameters carry the centre's x and y, then mVertexScalar and mParallax. mParam
    // comes from the third shader parameter, the only one set above.
    EXPECT_EQ((std::vector<float>{v.mExtra[0], v.mExtra[2], v.mCenterParams[0], v.mCenterParams[1],
                                  v.mCenterParams[2], v.mCenterParams[3], v.mParam}),
              (std::vector<float>{1.0f, 3.0f, 10.0f, 40.0f, 0.5f, 0.75f, 0.25f}));
    EXPECT_FALSE(mesh.mZPass) << "no w";

    // A w, an opaque colour and a radius of exactly 40 take part in the Z pre-pass.
    drawable.mDepth = 2.0f;
    // This flag overrides mParallax, which still holds 0.75 from above: the vertices get -1 in its
    // place.
    drawable.mNoParallax = 1;
    RenderMesh zpass;
    // The size is picked to land on the limit: 24 by 16 becomes 24 by 32 on the ground, and
    // sqrt(576 + 1024) is exactly 40.
    RenderMesh::BuildSpriteQuad(zpass, drawable, 0.0f, 0.0f, 0.0f, Vector2(), 0.0f, Vector2(24.0f, 16.0f), &mTexture,
                                Vector2(), Vector2(1.0f, 1.0f), nullptr, Vector2(), Vector2());
    EXPECT_EQ(zpass.mRadius, 40.0f);
    EXPECT_TRUE(zpass.mZPass);
    EXPECT_EQ(zpass.mVertices[0].mPosition[3], 2.0f);
    EXPECT_EQ(zpass.mVertices[0].mCenterParams[3], -1.0f) << "no parallax";
    // One step below full alpha is enough to leave the pre-pass. The same mesh is rebuilt with its
    // flag still true, so the builder has to write false and not merely skip setting it.
    drawable.mColor = Color::WithAlphaByte(drawable.mColor, 254);
    RenderMesh::BuildSpriteQuad(zpass, drawable, 0.0f, 0.0f, 0.0f, Vector2(), 0.0f, Vector2(24.0f, 16.0f), &mTexture,
                                Vector2(), Vector2(1.0f, 1.0f), nullptr, Vector2(), Vector2());
    EXPECT_FALSE(zpass.mZPass) << "not opaque";
}

// An upright quad has one ground y for all its corners and spreads over z, scaled by
// kUprightScale. The vertical offset counts twice: it moves the ground line, 2 * (20 + 3) = 46,
// and lifts the quad by k * 3.
TEST_F(RenderMeshSpriteTest, AnUprightQuadSpreadsOverHeightAndAnUnhandledTypeIsReportedAndBuiltUpright)
{
    Drawable drawable;
    drawable.mPosition = Vector4{10.0f, 20.0f, 5.0f, 0.0f};
    drawable.mVerticalOffset = 3.0f;
    drawable.mFlip = Drawable::kFlipHorizontal;
    RenderMesh mesh;
    // The scale applies to the origin as well as to the source: 50 by 25 becomes 100 by 50 and the
    // origin (10, 5) becomes (20, 10). So x runs from 10 - 20 = -10 to 90, and the top edge lies k
    // * 10 above the centre, which is the origin's own point.
    RenderMesh::BuildTexturedQuad(mesh, drawable, &mTexture, Rectangle(0, 0, 50, 25), Vector2(10.0f, 5.0f),
                                  Vector2(2.0f, 2.0f), nullptr, Rectangle());
    ASSERT_EQ(mesh.mVertexCount, 4u);
    const float k = RenderMesh::kUprightScale;
    const float top = -k * (3.0f + 10.0f) - 5.0f;
    EXPECT_EQ(Position(mesh, 0), (std::vector<float>{-10.0f, 46.0f, top, 0.0f}));
    EXPECT_EQ(Position(mesh, 3), (std::vector<float>{90.0f, 46.0f, top + k * 50.0f, 0.0f}));
    EXPECT_EQ(mesh.mCenter, (Vector4{10.0f, 46.0f, -5.0f - k * 3.0f, 0.0f}));
    EXPECT_EQ(mesh.mVertices[0].mNormal[1], 1.0f);
    // The source covers the left half of the 100 wide texture, so u spans 0 to 0.5 and the flip
    // swaps its ends. The positions stay unmirrored.
    EXPECT_EQ(mesh.mVertices[0].mTexCoords[0], 0.5f) << "flipped: u runs from the right";
    EXPECT_EQ(mesh.mVertices[1].mTexCoords[0], 0.0f);

    // This builder has no case for the Sprite type. It reports it and falls back to the upright
    // layout, so the result must match the mesh built above, whose vertices stay readable because
    // the frame slot has not been reset in between.
    drawable.mMeshType = RenderMeshType::Sprite;
    test::AssertRecorder asserts;
    RenderMesh unhandled;
    RenderMesh::BuildTexturedQuad(unhandled, drawable, &mTexture, Rectangle(0, 0, 50, 25), Vector2(10.0f, 5.0f),
                                  Vector2(2.0f, 2.0f), nullptr, Rectangle());
    EXPECT_TRUE(asserts.Saw("Unhandled RenderMeshType!"));
    EXPECT_EQ(Position(unhandled, 3), Position(mesh, 3));
}

// Hull points are x, y pairs in fractions of the sprite rectangle, and the last argument counts
// floats, not points: 8 floats give 4 vertices and (4 - 2) * 3 = 6 indices, with each triangle
// starting at point 0.
TEST_F(RenderMeshSpriteTest, AHullFanFollowsItsPointsAndFlipsWithinTheSpriteRectangle)
{
    const float square[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    Drawable drawable;
    drawable.mMeshType = RenderMeshType::Flat;
    RenderMesh mesh;
    RenderMesh::BuildHullFan(mesh, drawable, Vector2(), Vector2(40.0f, 20.0f), &mTexture, Vector2(0.0f, 0.0f),
                             Vector2(0.5f, 1.0f), square, 8);
    ASSERT_EQ(mesh.mVertexCount, 4u);
    ASSERT_EQ(mesh.mIndexCount, 6u);
    EXPECT_EQ(std::vector<uint16_t>(mesh.mIndices, mesh.mIndices + 6), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    // Point 2 is (1, 1), so it lands at (1 * 40, 2 * 1 * 20) = (40, 40), and its u is the full 0.5
    // of the range passed in.
    EXPECT_EQ(Position(mesh, 2), (std::vector<float>{40.0f, 40.0f, -0.0f, 0.0f}));
    EXPECT_EQ(mesh.mVertices[2].mTexCoords[0], 0.5f);
    EXPECT_EQ(mesh.mRadius, std::sqrt(40.0f * 40.0f + 40.0f * 40.0f));

    drawable.mFlip = Drawable::kFlipHorizontal | Drawable::kFlipVertical;
    RenderMesh flipped;
    RenderMesh::BuildHullFan(flipped, drawable, Vector2(), Vector2(40.0f, 20.0f), &mTexture, Vector2(0.0f, 0.0f),
                             Vector2(0.5f, 1.0f), square, 8);
    // Both flips mirror point (1, 1) to (0, 0) inside the rectangle, while its u is still taken
    // from the unmirrored point. That pairing is what turns the picture over; mirroring both would
    // cancel out.
    EXPECT_EQ(Position(flipped, 2), (std::vector<float>{0.0f, 0.0f, -0.0f, 0.0f}));
    EXPECT_EQ(flipped.mVertices[2].mTexCoords[0], 0.5f) << "the texture coordinates stay";
}

TEST_F(RenderMeshSpriteTest, APolygonIsWoundAgainstTheFansAndNeedsThreePoints)
{
    const Vector2 points[] = {Vector2(0.0f, 0.0f), Vector2(30.0f, 0.0f), Vector2(0.0f, 40.0f)};
    Drawable drawable;
    // The origin becomes the mesh centre, (5, 2 * 6), but does not shift the vertices. The depth
    // of 9 is likewise kept out of w, which stays 0.
    drawable.mOrigin = Vector2(5.0f, 6.0f);
    drawable.mDepth = 9.0f;
    RenderMesh mesh;
    // Set beforehand to show that the builder clears the flag itself.
    mesh.mZPass = true;
    ASSERT_EQ(RenderMesh::BuildPolygon(mesh, points, 3, &mTexture, Rectangle(10, 20, 20, 10), drawable), &mesh);
    EXPECT_EQ(std::vector<uint16_t>(mesh.mIndices, mesh.mIndices + mesh.mIndexCount), (std::vector<uint16_t>{0, 2, 1}));
    EXPECT_EQ(Position(mesh, 2), (std::vector<float>{0.0f, 80.0f, 0.0f, 0.0f}));
    // These are the middle of the source rectangle and not a spot that follows the point: (10 + 20
    // / 2) / 100 = 0.2 and (20 + 10 / 2) / 50 = 0.5.
    EXPECT_EQ(mesh.mVertices[1].mTexCoords[0], 0.2f);
    EXPECT_EQ(mesh.mVertices[1].mTexCoords[1], 0.5f);
    EXPECT_EQ(mesh.mVertices[1].mCenterParams[2], 1.0f);
    EXPECT_EQ(mesh.mCenter, (Vector4{5.0f, 12.0f, 0.0f, 0.0f}));
    // The 30 by 40 extent gives 50 without doubling y, unlike the quads and fans, whose radius
    // uses ground units.
    EXPECT_EQ(mesh.mRadius, 50.0f) << "the points' own units";
    EXPECT_FALSE(mesh.mZPass);

    test::AssertRecorder asserts;
    RenderMesh line;
    // Too few points returns null in place of the mesh, before any vertices are taken, so a caller
    // has to check the result.
    EXPECT_EQ(RenderMesh::BuildPolygon(line, points, 2, &mTexture, Rectangle(), drawable), nullptr);
    EXPECT_TRUE(asserts.Saw("Polygon must have at least 3 points. Skipping Rendermesh."));
    EXPECT_EQ(line.mVertexCount, 0u);
}

// The left edge is 100 - 10 - 0.25 * 40 = 80. In y the origin and the vertical offset cancel, 50 -
// 5 + 5 - 0.5 * 20 = 40, which doubles to 80.
TEST_F(RenderMeshSpriteTest, AShadowQuadSpansTheShadowSizeAboutItsPivot)
{
    Drawable drawable;
    drawable.mPosition = Vector4{100.0f, 50.0f, 0.0f, 0.0f};
    drawable.mOrigin = Vector2(10.0f, 5.0f);
    drawable.mVerticalOffset = 5.0f;
    drawable.mEffectSize = Vector2(40.0f, 20.0f);
    drawable.mEffectPivot = Vector2(0.25f, 0.5f);
    RenderMesh mesh;
    RenderMesh::BuildShadowQuad(mesh, drawable);
    ASSERT_EQ(mesh.mVertexCount, 4u);
    EXPECT_EQ(Position(mesh, 0), (std::vector<float>{80.0f, 80.0f, 0.0f, 1.0f}));
    // Corners run around the edge here, so vertex 2 is the one opposite vertex 0. In the sprite
    // quads that corner is vertex 3, so the two index orders cannot be exchanged.
    EXPECT_EQ(Position(mesh, 2), (std::vector<float>{120.0f, 120.0f, 0.0f, 1.0f}));
    EXPECT_EQ(std::vector<uint16_t>(mesh.mIndices, mesh.mIndices + 6), (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
}

TEST_F(RenderMeshSpriteTest, AtlasClippingScalesAndOffsetsTheSourceIntoTheEntry)
{
    TextureAtlasEntry entry(Rectangle(100, 200, 50, 60), Vector2(4.0f, 2.0f), Vector2(64.0f, 64.0f),
                            Vector2(1.0f, 1.0f), false, AtlasNameSuffix::None, {}, false, false,
                            false, false);
    const Rectangle source(10, 10, 64, 64);
    // The entry lacks a trimmed border of 4 and 2, so the start is 100 + 10 - 4 = 106 and 200 + 10
    // - 2 = 208. The size of 64 by 64 is cut to the entry's 50 by 60.
    EXPECT_EQ(entry.Clip(&source), Rectangle(106, 208, 50, 60));
    // A width of -1 asks for the whole entry even though the height is a real number, the same as
    // passing null.
    const Rectangle whole(0, 0, -1, 5);
    EXPECT_EQ(entry.Clip(&whole), entry.mRect);
    EXPECT_EQ(entry.Clip(nullptr), entry.mRect);
    // Here the border exceeds the start, 1 - 4 = -3 and 1 - 2 = -1. Both become 0, and the 8 by 8
    // size is not shortened to make up for it.
    const Rectangle corner(1, 1, 8, 8);
    EXPECT_EQ(entry.Clip(&corner), Rectangle(100, 200, 8, 8)) << "a negative start is clamped";

    // Without a flip only the trimmed border comes off: 10 - 4 = 6 and 10 - 2 = 8. With both flip
    // bits the correction worked out below comes off as well, (6 - 6, 8 - 0) = (0, 8).
    EXPECT_EQ(entry.ToAtlasSpace(Vector2(10.0f, 10.0f), 0, source), Vector2(6.0f, 8.0f));
    // Flipped about the untrimmed centre: 32 - (4 + 50 - 32) - 4 = 6 and 32 - (2 + 60 - 32) - 2 = 0.
    EXPECT_EQ(entry.ToAtlasSpace(Vector2(10.0f, 10.0f), 3, entry.Clip(&source)), Vector2(0.0f, 8.0f));
}

}  // namespace
}  // namespace vel
