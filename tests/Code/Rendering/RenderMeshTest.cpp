// Render meshes: arenas and budgets, texture coordinates, the screen and glyph quads, and the
// transforms as seen on screen.
#include "Code/Rendering/RenderMesh.h"

#include "Code/Helpers/Color.h"
#include "Code/Helpers/GrannyMeshData.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Support/AssertRecorder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
constexpr float kPi = 3.14159265f;

// The arena has two slots with counters of their own, one for per-frame meshes and one for cached
// ones, and these tests use both. Each test therefore starts and ends with both rewound.
class RenderMeshTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RenderMesh::ResetArenaCounters(true);
        RenderMesh::ResetArenaCounters(false);
        mTexture.mWidth = 200;
        mTexture.mHeight = 100;
    }
    void TearDown() override
    {
        // Needed even when a test fails half way: a refused allocation stays in the counter, so
        // without the rewind every later allocation in that slot would be refused too.
        RenderMesh::ResetArenaCounters(true);
        RenderMesh::ResetArenaCounters(false);
    }

    Texture2D mTexture;
};

// The on-screen position of a vertex relative to the mesh centre: the isometric view's turn.
Vector4 OnScreen(const RenderMesh& mesh, uint32_t vertex)
{
    const float* p = mesh.mVertices[vertex].mPosition;
    // Taking the centre off makes the result relative to it, and a w of 0 keeps any translation
    // out of the transform.
    float v[4] = {p[0] - mesh.mCenter.x, p[1] - mesh.mCenter.y, p[2] - mesh.mCenter.z, 0.0f};
    // Turning by 60 degrees about x halves a ground y at height 0, so a corner at (50, -50, 0)
    // shows at (50, -25). That undoes the doubling the flat quads are built with.
    TransformVector(RenderMesh::sRotateXNeg60, v, v);
    return Vector4{v[0], v[1], v[2], 0.0f};
}

// Reads a vertex as its 22 four-byte slots, 88 bytes in all, so that a test covers the fields it
// does not name. Slot 13 holds packed colour bits, not a float, and has to be compared separately.
std::vector<float> Slots(const RenderMeshVertex& vertex)
{
    const auto* words = reinterpret_cast<const float*>(&vertex);
    return std::vector<float>(words, words + 22);
}

// A width or height of -1 selects the whole texture and drops the source's own x and y. Flip bit 1
// swaps the u ends and bit 2 the v ends; the resolved rectangle is the same either way.
TEST_F(RenderMeshTest, ComputeUVsResolvesTheWholeTextureAndSwapsForEachFlipBit)
{
    struct Case
    {
        Rectangle mSource;
        uint8_t mFlip;
        Rectangle mRect;
        Vector2 mUvMin;
        Vector2 mUvMax;
    };
    // In the third row the u range is 50 / 200 = 0.25 to (50 + 100) / 200 = 0.75, and the v range
    // is 25 / 100 to 75 / 100.
    const Case cases[] = {
        {{3, 4, -1, 5}, 0, {0, 0, 200, 100}, {0.0f, 0.0f}, {1.0f, 1.0f}},
        {{3, 4, 5, -1}, 0, {0, 0, 200, 100}, {0.0f, 0.0f}, {1.0f, 1.0f}},
        {{50, 25, 100, 50}, 0, {50, 25, 100, 50}, {0.25f, 0.25f}, {0.75f, 0.75f}},
        {{50, 25, 100, 50}, 1, {50, 25, 100, 50}, {0.75f, 0.25f}, {0.25f, 0.75f}},
        {{50, 25, 100, 50}, 2, {50, 25, 100, 50}, {0.25f, 0.75f}, {0.75f, 0.25f}},
        {{0, 0, -1, -1}, 3, {0, 0, 200, 100}, {1.0f, 1.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        Rectangle rect;
        Vector2 uvMin;
        Vector2 uvMax;
        RenderMesh::ComputeUVs(&mTexture, c.mSource, c.mFlip, rect, uvMin, uvMax);
        EXPECT_EQ(rect, c.mRect) << "flip " << int(c.mFlip);
        EXPECT_EQ(uvMin, c.mUvMin) << "flip " << int(c.mFlip);
        EXPECT_EQ(uvMax, c.mUvMax) << "flip " << int(c.mFlip);
    }
    test::AssertRecorder asserts;
    Rectangle rect;
    // Started at 5 so that a value left unwritten would show. With no texture to divide by, the
    // call reports it and still zeroes the output.
    Vector2 uvMin(5.0f, 5.0f);
    Vector2 uvMax(5.0f, 5.0f);
    RenderMesh::ComputeUVs(nullptr, Rectangle(0, 0, 1, 1), 0, rect, uvMin, uvMax);
    EXPECT_TRUE(asserts.Saw("texture"));
    EXPECT_EQ(uvMax, Vector2());
}

TEST_F(RenderMeshTest, AllocationTakesTheSlotOfTheCachedFlagAndABudgetOverrunLeavesNoGeometry)
{
    uint32_t vertexBudget = 0;
    uint32_t indexBudget = 0;
    RenderMesh::GetBudget(vertexBudget, indexBudget);
    // Budgets are in bytes: 381300 vertices of 88 bytes, and below 571951 indices of 2 bytes.
    EXPECT_EQ(vertexBudget, 33554400u);
    EXPECT_EQ(indexBudget, 1143902u);

    RenderMesh frame;
    RenderMesh cached;
    cached.mCached = true;
    GrannyMeshData model;
    // A mesh draws either its own vertices or a model's, so taking vertices has to drop this
    // pointer.
    cached.mModelSource = &model;
    RenderMeshVertex* frameVertices = RenderMesh::AllocVertices(frame, 10);
    RenderMeshVertex* cachedVertices = RenderMesh::AllocVertices(cached, 4);
    ASSERT_NE(frameVertices, nullptr);
    ASSERT_NE(cachedVertices, nullptr);
    EXPECT_EQ(cached.mModelSource, nullptr);
    ASSERT_NE(RenderMesh::AllocIndices(cached, 6), nullptr);
    uint32_t vertexBytes = 0;
    uint32_t indexBytes = 0;
    RenderMesh::GetUsage(vertexBytes, indexBytes);
    // The 10 frame vertices taken above are left out: 4 * 88 = 352 bytes of vertices and 6 * 2 =
    // 12 of indices belong to the cached mesh.
    EXPECT_EQ(vertexBytes, 4u * 88u) << "only the cache slot counts";
    EXPECT_EQ(indexBytes, 12u);
    RenderMesh next;
    // The 4 cached vertices taken in between leave no gap, because the slots count apart from each
    // other.
    EXPECT_EQ(RenderMesh::AllocVertices(next, 1), frameVertices + 10) << "consecutive in the frame slot";

    // The frame slot has room for 381300 - 11 more: one past it is refused and nothing written.
    const RenderMeshVertex* arenaEnd = frameVertices + RenderMesh::kMaxVerticesAllowed;
    RenderMesh over;
    over.mRadius = 7.0f;
    {
        test::AssertRecorder asserts;
        // With 11 entries taken, asking for 381300 - 10 = 381290 ends at 381301, one past the
        // limit.
        EXPECT_EQ(RenderMesh::AllocVertices(over, RenderMesh::kMaxVerticesAllowed - 10), nullptr);
        EXPECT_TRUE(asserts.Saw("RenderMesh Vertex Budget Exceded: 381301 > 381300"));
        EXPECT_EQ(asserts.Records().at(0).mExpression, "end <= kMaxVerticesAllowed");
    }
    EXPECT_EQ(over.mVertices, nullptr);
    EXPECT_EQ(over.mVertexCount, 0u);
    EXPECT_EQ(over.mRadius, 7.0f) << "other fields stay";
    {
        test::AssertRecorder asserts;
        RenderMesh quad;
        // The refused request still counts, so even 4 vertices no longer fit. Only one report
        // comes, since a screen quad uses the shared index table and takes no indices from the
        // arena. The builder leaves both counts at 0 but still sets the texture.
        RenderMesh::BuildScreenQuad(quad, &mTexture, RectangleF(0, 0, 4, 4), Rectangle(-1, -1, -1, -1), Color(), {});
        EXPECT_EQ(asserts.Count(), 1u) << "the counter keeps the overrun";
        EXPECT_EQ(quad.mVertexCount, 0u);
        EXPECT_EQ(quad.mIndexCount, 0u);
        EXPECT_EQ(quad.mTexture, &mTexture);
    }
    {
        test::AssertRecorder asserts;
        RenderMesh indexed;
        // No frame indices have been taken yet, as the 6 above went to the cache slot, so this
        // request is exactly one too many.
        RenderMesh::AllocIndices(indexed, RenderMesh::kMaxIndiciesAllowed + 1);
        EXPECT_TRUE(asserts.Saw("RenderMesh Index Budget Exceeded: 571952 > 571951"));
        EXPECT_EQ(indexed.mIndices, nullptr);
    }
    RenderMesh::ResetArenaCounters(false);
    RenderMesh again;
    // A reset rewinds the counter and hands out the same entries again. Frame meshes built before
    // it still point there and get overwritten, so they must not be used afterwards.
    EXPECT_EQ(RenderMesh::AllocVertices(again, 1), frameVertices);
    EXPECT_LT(again.mVertices, arenaEnd);
    RenderMesh::ResetArenaCounters(true);
    RenderMesh::GetUsage(vertexBytes, indexBytes);
    EXPECT_EQ(vertexBytes + indexBytes, 0u);
}

TEST_F(RenderMeshTest, ClearSetVertexWAndModelMeshesTouchOnlyTheirFields)
{
    RenderMesh mesh;
    RenderMesh::BuildScreenQuad(mesh, &mTexture, Rectangle(0, 0, 2, 2), Rectangle(-1, -1, -1, -1), Color(), {});
    RenderMesh::SetVertexW(mesh, 3.5f);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(mesh.mVertices[i].mPosition[3], 3.5f);
    // Clear drops the geometry and its counts only; the texture set by the builder survives.
    RenderMesh::Clear(mesh);
    EXPECT_EQ(mesh.mVertices, nullptr);
    EXPECT_EQ(mesh.mIndices, nullptr);
    EXPECT_EQ(mesh.mVertexCount + mesh.mIndexCount, 0u);
    EXPECT_EQ(mesh.mTexture, &mTexture);

    GrannyMeshData model;
    // The vertex count is taken from the number of entries in this first position list, while the
    // index count is a field of its own.
    model.mPositions[0].assign(7, 0u);
    model.mIndexCount = 12;
    RenderMesh::InitFromModelMesh(mesh, model);
    EXPECT_EQ(mesh.mVertexCount, 7u);
    EXPECT_EQ(mesh.mIndexCount, 12u);
    // The mesh keeps a pointer to the model, so the model has to outlive it.
    EXPECT_EQ(mesh.mModelSource, &model);
    // The count is 7 while mVertices is null, so looping on the count alone would write through a
    // null pointer.
    RenderMesh::SetVertexW(mesh, 1.0f);  // a model mesh has no vertices of its own to write
}

TEST_F(RenderMeshTest, AScreenQuadCoversItsRectangleWithTheScreenConstants)
{
    RenderMesh mesh;
    // This flag and the second texture are set first to show that the builder resets both when a
    // mesh is reused.
    mesh.mZPass = true;
    mesh.mSecondTexture = &mTexture;
    const Color colour(0x80402010u);
    RenderMesh::BuildScreenQuad(mesh, &mTexture, RectangleF(10.0f, 20.0f, 30.0f, 40.0f),
                                Rectangle(50, 25, 100, 50), colour, Vector4{1.0f, 2.0f, 3.0f, 4.0f});
    ASSERT_EQ(mesh.mVertexCount, 4u);
    ASSERT_EQ(mesh.mIndexCount, 6u);
    // All screen quads can share one index table because their corners come in the same order.
    EXPECT_EQ(mesh.mIndices, RenderMesh::sQuadIndices);
    // Rows run top left, top right, bottom left, bottom right. Within a row come position, normal,
    // u and v, four unused zeros, the colour slot, the first three extra values (the fourth, 4, is
    // not stored), then the centre parameters and mParam. Screen y is not doubled here: 20 + 40 =
    // 60.
    const std::vector<std::vector<float>> expected = {
        {10, 20, 0, 0, 0, 0, -1, 0.25f, 0.25f, 0, 0, 0, 0, 0, 1, 2, 3, 10, 20, 0, -1, 1},
        {40, 20, 0, 0, 0, 0, -1, 0.75f, 0.25f, 0, 0, 0, 0, 0, 1, 2, 3, 10, 20, 0, -1, 1},
        {10, 60, 0, 0, 0, 0, -1, 0.25f, 0.75f, 0, 0, 0, 0, 0, 1, 2, 3, 10, 20, 0, -1, 1},
        {40, 60, 0, 0, 0, 0, -1, 0.75f, 0.75f, 0, 0, 0, 0, 0, 1, 2, 3, 10, 20, 0, -1, 1},
    };
    for (uint32_t i = 0; i < 4; ++i)
    {
        std::vector<float> slots = Slots(mesh.mVertices[i]);
        EXPECT_EQ(mesh.mVertices[i].mColor, colour.mPacked);
        // The colour was compared as an integer just above; zeroing it lets the rest be compared
        // as floats.
        slots[13] = 0.0f;
        EXPECT_EQ(slots, expected[i]) << "corner " << i;
    }
    EXPECT_EQ(mesh.mCenter, (Vector4{10.0f, 20.0f, 0.0f, 0.0f}));
    // A 30 by 40 rectangle has a diagonal of 50. The centre is its top left corner, not its
    // middle, so the radius has to span the whole diagonal.
    EXPECT_EQ(mesh.mRadius, 50.0f);
    EXPECT_FALSE(mesh.mZPass);
    EXPECT_EQ(mesh.mSecondTexture, nullptr);

    RenderMesh inverted;
    RenderMesh::BuildScreenQuad(inverted, &mTexture, RectangleF(0, 0, -5, 12), Rectangle(-1, -1, -1, -1), colour, {});
    EXPECT_EQ(inverted.mRadius, 12.0f) << "a negative size counts as 0";
}

// The quad is widened by one glyph size on each side, and its texture coordinates by one glyph's
// range: u from 0.25 - 0.25 = 0 to 0.5 + 0.25 = 0.75. The z of 9 passed in is dropped, while w is
// kept.
TEST_F(RenderMeshTest, AGlyphQuadReachesOneGlyphBeyondTheGlyphAndKeepsItsOwnUvRectangle)
{
    RenderMesh mesh;
    RenderMesh::BuildGlyphQuad(mesh, Vector4{100.0f, 50.0f, 9.0f, 0.5f}, Vector2(2.0f, 3.0f), Vector2(10.0f, 20.0f),
                               Color(), Vector4{7.0f, 8.0f, 9.0f, 0.0f}, &mTexture, Vector2(0.25f, 0.5f),
                               Vector2(0.5f, 0.75f), false, 0.3f);
    ASSERT_EQ(mesh.mVertexCount, 4u);
    const RenderMeshVertex& topLeft = mesh.mVertices[0];
    const RenderMeshVertex& bottomRight = mesh.mVertices[3];
    EXPECT_EQ(topLeft.mPosition[0], 100.0f - 2.0f - 10.0f);
    EXPECT_EQ(topLeft.mPosition[1], 50.0f - 3.0f - 20.0f);
    EXPECT_EQ(bottomRight.mPosition[0] - topLeft.mPosition[0], 30.0f) << "three glyph widths";
    EXPECT_EQ(bottomRight.mPosition[1] - topLeft.mPosition[1], 60.0f) << "three glyph heights";
    EXPECT_EQ(topLeft.mPosition[2], 0.0f);
    EXPECT_EQ(topLeft.mPosition[3], 0.5f);
    EXPECT_EQ(topLeft.mTexCoords[0], 0.0f);
    EXPECT_EQ(topLeft.mTexCoords[1], 0.25f);
    EXPECT_EQ(bottomRight.mTexCoords[0], 0.75f);
    EXPECT_EQ(bottomRight.mTexCoords[1], 1.0f);
    // Each corner carries the same glyph rectangle, so it stays constant across the quad and the
    // wider texture coordinates can be tested against it.
    for (uint32_t i = 0; i < 4; ++i)
    {
        const RenderMeshVertex& v = mesh.mVertices[i];
        EXPECT_EQ((std::vector<float>{v.mTexCoords[2], v.mTexCoords[3], v.mGlyphUvMax[0], v.mGlyphUvMax[1]}),
                  (std::vector<float>{0.25f, 0.5f, 0.5f, 0.75f}));
        EXPECT_EQ((std::vector<float>{v.mCenterParams[0], v.mCenterParams[1], v.mCenterParams[2],
                                      v.mCenterParams[3], v.mParam}),
                  (std::vector<float>{100.0f, 50.0f, 0.0f, 0.3f, 1.0f}));
        EXPECT_EQ(v.mExtra[2], 9.0f);
    }
    EXPECT_EQ(mesh.mCenter, (Vector4{100.0f, 50.0f, 0.0f, 0.0f}));
    // Measured from the position to the far corner of the bare glyph: 10 - 2 = 8 and 20 - 3 = 17.
    EXPECT_EQ(mesh.mRadius, std::sqrt(8.0f * 8.0f + 17.0f * 17.0f)) << "the radius leaves the margin out";
    EXPECT_FALSE(mesh.mZPass);

    RenderMesh ignoring;
    RenderMesh::BuildGlyphQuad(ignoring, Vector4{}, Vector2(), Vector2(1.0f, 1.0f), Color(), Vector4{}, &mTexture,
                               Vector2(), Vector2(1.0f, 1.0f), true, 0.3f);
    // With the flag set, -1 replaces the 0.3 passed in.
    EXPECT_EQ(ignoring.mVertices[2].mCenterParams[3], -1.0f);
}

// A flat quad of 100 x 50 screen pixels centred on its middle, at height 0.
RenderMesh MakeFlatQuad(Texture2D& texture, float width = 100.0f, float height = 50.0f)
{
    RenderMesh mesh;
    // The height is doubled because ground y shows at half size: 100 units from -50 to 50 appear
    // as 50 pixels.
    RenderMesh::BuildScreenQuad(mesh, &texture, RectangleF(-width / 2, -height, width, 2.0f * height),
                                Rectangle(-1, -1, -1, -1), Color(), {});
    // The builder puts the centre at the top left corner, but the transforms work about mCenter,
    // so it has to move to the middle. The radius keeps its value.
    mesh.mCenter = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    return mesh;
}

TEST_F(RenderMeshTest, RotateScaleActsAsSeenOnScreenAboutTheCentre)
{
    RenderMesh mesh = MakeFlatQuad(mTexture);
    const std::vector<float> before = Slots(mesh.mVertices[1]);
    // A scale of 1 with no rotation returns false and leaves the vertices bit for bit as they
    // were.
    EXPECT_FALSE(RenderMesh::RotateScale(mesh, Vector2(1.0f, 1.0f), 0.0f));
    EXPECT_EQ(Slots(mesh.mVertices[1]), before);

    // Top-right corner: (50, -25) on screen; a quarter turn takes it to (25, 50).
    const float depth = OnScreen(mesh, 1).z;
    // The turn maps a screen point (x, y) to (-y, x). Rotating the ground coordinates directly
    // would give another result, since their y is stretched.
    EXPECT_TRUE(RenderMesh::RotateScale(mesh, Vector2(1.0f, 1.0f), kPi / 2.0f));
    const Vector4 screen = OnScreen(mesh, 1);
    EXPECT_NEAR(screen.x, 25.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 50.0f, 1e-3f);
    EXPECT_NEAR(screen.z, depth, 1e-3f) << "the turn is in the screen plane";
    EXPECT_NEAR(mesh.mVertices[1].mNormal[0], 0.8660254f, 1e-5f) << "the normal turns with the mesh";
    // On screen the normal (0, 0, -1) is (0, -0.866, -0.5). The quarter turn makes it (0.866, 0,
    // -0.5), and going back to ground space leaves -0.5 * 0.5 = -0.25 in z.
    EXPECT_NEAR(mesh.mVertices[1].mNormal[2], -0.25f, 1e-5f);

    RenderMesh scaled = MakeFlatQuad(mTexture);
    const float radius = scaled.mRadius;
    EXPECT_TRUE(RenderMesh::RotateScale(scaled, Vector2(2.0f, 3.0f), 0.0f));
    // One radius has to cover both axes, so it grows by the larger factor, 3.
    EXPECT_FLOAT_EQ(scaled.mRadius, radius * 3.0f);
    const Vector4 corner = OnScreen(scaled, 3);
    EXPECT_NEAR(corner.x, 100.0f, 1e-3f);
    EXPECT_NEAR(corner.y, 75.0f, 1e-3f);
}

TEST_F(RenderMeshTest, TurnCollapsesTheWidthAtAQuarterTurnAndShearsOnTheWay)
{
    RenderMesh unturned = MakeFlatQuad(mTexture);
    // An angle of 0 returns false whatever the other arguments are.
    EXPECT_FALSE(RenderMesh::Turn(unturned, 0.0f, 0.4636476f, 1.0f));

    RenderMesh quarter = MakeFlatQuad(mTexture);
    EXPECT_TRUE(RenderMesh::Turn(quarter, kPi / 2.0f, 0.4636476f, 0.0f));
    // The width follows the cosine of the angle, which is 0 at a quarter turn, so the quad is seen
    // edge on.
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_NEAR(OnScreen(quarter, i).x, 0.0f, 1e-4f) << "corner " << i;

    // A sixth of a turn: width x cos, and y gains tan(sin(angle) x slope) x x.
    RenderMesh sheared = MakeFlatQuad(mTexture);
    const float angle = kPi / 3.0f;
    RenderMesh::Turn(sheared, angle, 0.4636476f, 0.0f);
    const Vector4 topRight = OnScreen(sheared, 1);
    EXPECT_NEAR(topRight.x, 50.0f * std::cos(angle), 1e-3f);
    // The shear uses the corner's x before narrowing, 50 and not 25. The sine of 60 degrees times
    // the slope is about 0.4015, whose tangent is 0.4246, so y goes from -25 to about -3.8.
    EXPECT_NEAR(topRight.y, -25.0f + std::tan(std::sin(angle) * 0.4636476f) * 50.0f, 1e-3f);
}

TEST_F(RenderMeshTest, StretchMovesVerticesAlongItsDirectionAndThenRotatesAndScales)
{
    struct Case
    {
        const char* mName;
        float mFactor;
        float mStretchAngle;
        RenderMeshType mType;
        float mHeight;
        float mX;  // expected position of vertex 1 (x, y, z)
        float mY;
        float mZ;
    };
    // The quad's vertex 1 lies at (50, -50, 0) about a centre at the origin.
    const Case cases[] = {
        {"factor 1 changes nothing", 1.0f, 0.5f, RenderMeshType::Flat, 0.0f, 50.0f, -50.0f, 0.0f},
        {"upright, along x", 2.0f, 0.0f, RenderMeshType::Vertical, 0.0f, 100.0f, -50.0f, 0.0f},
        {"flat, along screen y: half the depth moves into z", 2.0f, kPi / 2.0f, RenderMeshType::Flat, 0.0f, 50.0f,
         -50.0f, -25.0f},
        {"the height shifts by the offset", 2.0f, kPi / 2.0f, RenderMeshType::Flat, 10.0f, 50.0f, -50.0f, -35.0f},
    };
    for (const Case& c : cases)
    {
        RenderMesh mesh = MakeFlatQuad(mTexture);
        // No rotation and a scale of 1 leave the stretch alone to be seen. The result is true even
        // for a factor of 1, unlike RotateScale, which returns false when nothing changes.
        EXPECT_TRUE(RenderMesh::Stretch(mesh, c.mFactor, c.mStretchAngle, c.mType, 0.0f, c.mHeight, Vector2(1, 1)));
        const float* p = mesh.mVertices[1].mPosition;
        EXPECT_NEAR(p[0], c.mX, 1e-4f) << c.mName;
        EXPECT_NEAR(p[1], c.mY, 1e-4f) << c.mName;
        EXPECT_NEAR(p[2], c.mZ, 1e-4f) << c.mName;
    }

    // Rotation and scale follow as RotateScale gives them, without turning the normals.
    RenderMesh stretched = MakeFlatQuad(mTexture);
    RenderMesh rotated = MakeFlatQuad(mTexture);
    // A factor of 1 turns the stretch off, so what remains must match RotateScale on an identical
    // quad. The tolerance below allows for a different order of float operations.
    RenderMesh::Stretch(stretched, 1.0f, 0.0f, RenderMeshType::Flat, 0.7f, 0.0f, Vector2(2.0f, 1.5f));
    RenderMesh::RotateScale(rotated, Vector2(2.0f, 1.5f), 0.7f);
    EXPECT_EQ(stretched.mRadius, rotated.mRadius);
    for (uint32_t i = 0; i < 4; ++i)
    {
        for (uint32_t k = 0; k < 3; ++k)
            EXPECT_NEAR(stretched.mVertices[i].mPosition[k], rotated.mVertices[i].mPosition[k], 1e-3f);
        // RotateScale would have turned this normal along with the mesh; Stretch leaves it facing
        // -z.
        EXPECT_EQ(stretched.mVertices[i].mNormal[2], -1.0f);
    }
}

}  // namespace
}  // namespace vel
