// The render mesh builders that take their values from a Drawable: sprite quads, textured quads,
// hull fans, polygons and model shadow quads.
#include "Code/Rendering/RenderMesh.h"

#include "Code/Debug/Assert.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderMeshBuild.h"

#include <algorithm>
#include <cmath>

namespace vel
{

namespace
{
// The values a Drawable gives every vertex of its mesh.
MeshVertexConstants DrawableConstants(const Drawable& drawable, float centreX, float centreY)
{
    // The defaults matter here: the normal stays (0, 0, -1), which suits flat meshes, so upright
    // builders must replace it, and mGlyphUvMax is left alone because only glyphs carry it.
    MeshVertexConstants constants;
    // The Drawable's mDepth travels in the position's w, while the vertex's own depth value comes
    // from the parallax below.
    constants.mW = drawable.mDepth;
    constants.mColor = drawable.mColor.mPacked;
    constants.mExtra = drawable.mAddColor;
    constants.mCenterX = centreX;
    constants.mCenterY = centreY;
    constants.mParam2 = drawable.mVertexScalar;
    // kNoDepth (-1) marks a mesh without parallax, so the Drawable's mParallax is ignored whenever
    // mNoParallax is set.
    constants.mDepth = drawable.mNoParallax ? RenderMesh::kNoDepth : drawable.mParallax;
    constants.mParam = drawable.mShaderParams[2];
    return constants;
}

// Where a sprite of the Drawable's type lies: the top of its spread (flat: y, upright: z), the
// spread per unit of size.y, and the centre.
struct SpritePlacement
{
    bool mUpright = false;
    float mTop = 0.0f;
    float mSpread = 0.0f;
    float mDepthY = 0.0f;  // upright: every corner's y
    float mFlatZ = 0.0f;   // flat: every corner's z
    Vector4 mCenter;
};

// Any type other than Flat is placed upright. An upright sprite with y 100, origin.y 30 and height
// 10 gets depth 2 * 110 = 220, top -1.154701 * 40 = -46.19 and centre z -11.55. On screen the
// height cancels out: the depth moves the pivot 10 pixels down and z lifts it 10 up, so height
// changes only how deep the sprite stands.
SpritePlacement PlaceSprite(RenderMeshType type, float x, float y, float z, Vector2 origin, float height)
{
    SpritePlacement placement;
    if (type == RenderMeshType::Flat)
    {
        // With y 100, origin.y 10 and size.y 20 the quad runs from 180 to 220 around a centre at
        // 200. The height argument has no effect on a flat sprite.
        placement.mTop = 2.0f * (y - origin.y);
        placement.mSpread = 2.0f;
        placement.mFlatZ = -z;
        placement.mCenter = Vector4{x, 2.0f * y, -z, 0.0f};
        return placement;
    }
    placement.mUpright = true;
    placement.mTop = -RenderMesh::kUprightScale * (height + origin.y) - z;
    placement.mSpread = RenderMesh::kUprightScale;
    placement.mDepthY = 2.0f * (y + height);
    placement.mCenter = Vector4{x, 2.0f * (y + height), -z - RenderMesh::kUprightScale * height, 0.0f};
    return placement;
}

// Only large opaque sprites that carry a w are worth drawing into the depth buffer first.
bool WantsZPass(const Drawable& drawable, float radius)
{
    // A translucent sprite must stay out, since its depth would hide what should show through it.
    // A radius exactly at the limit counts as large enough.
    return drawable.mDepth != 0.0f && drawable.mColor.Alpha() == 255 && radius >= RenderMesh::sZPassCullRadius;
}
}  // namespace

void RenderMesh::BuildSpriteQuad(RenderMesh& mesh, const Drawable& drawable, float x, float y, float z,
                                 Vector2 origin, float height, Vector2 size, ForgeTexture* texture, Vector2 uvMin,
                                 Vector2 uvMax, ForgeTexture* secondTexture, Vector2 secondUvMin,
                                 Vector2 secondUvMax)
{
    mesh.mTexture = texture;
    mesh.mSecondTexture = secondTexture;
    RenderMeshVertex* vertices = AllocVertices(mesh, 4);
    if (!vertices)
        return;
    // x, y, z and height come from the arguments and not from the Drawable, so a caller can place
    // the quad elsewhere; the Drawable supplies the mesh type and the shared vertex values.
    const SpritePlacement placement = PlaceSprite(drawable.mMeshType, x, y, z, origin, height);
    const float left = x - origin.x;
    const float xs[2] = {left, left + size.x};
    const float edges[2] = {placement.mTop, placement.mTop + placement.mSpread * size.y};
    // One entry of the pair that does not carry the spread is a filler: an upright quad reads only
    // ys[0], a flat one only zs[0].
    const float ys[2] = {placement.mUpright ? placement.mDepthY : edges[0], edges[1]};
    const float zs[2] = {placement.mUpright ? edges[0] : placement.mFlatZ, edges[1]};
    MeshVertexConstants constants = DrawableConstants(drawable, placement.mCenter.x, placement.mCenter.y);
    if (placement.mUpright)
    {
        // Both components change together, turning the default (0, 0, -1) into (0, 1, 0).
        constants.mNormal[1] = 1.0f;
        constants.mNormal[2] = 0.0f;
    }
    WriteQuadVertices(mesh, vertices, constants, xs, ys, zs, placement.mUpright, uvMin, uvMax, secondUvMin,
                      secondUvMax);
    // The transforms turn and scale about this point, so it has to be set before RotateScale runs
    // on the mesh.
    mesh.mCenter = placement.mCenter;
    // The radius reaches from the pivot to the farthest corner, taking the longer side on each
    // axis. A flat 64 by 32 sprite with origin (32, 16) gives a = 32 and b = 2 * 16 = 32, so about
    // 45.3, which passes a cull radius of 40.
    const float a = std::max(size.x - origin.x, origin.x);
    const float b = std::max(placement.mSpread * origin.y, placement.mSpread * (size.y - origin.y));
    mesh.mRadius = std::sqrt(a * a + b * b);
    mesh.mZPass = WantsZPass(drawable, mesh.mRadius);
}

void RenderMesh::BuildTexturedQuad(RenderMesh& mesh, const Drawable& drawable, ForgeTexture* texture,
                                   const Rectangle& sourceRect, Vector2 origin, Vector2 scale,
                                   ForgeTexture* secondTexture, const Rectangle& secondSourceRect)
{
    // Receives the resolved source rectangle. The size below must use it, because sourceRect may
    // hold -1 for the whole texture.
    Rectangle rect;
    Vector2 uvMin;
    Vector2 uvMax;
    ComputeUVs(texture, sourceRect, drawable.mFlip, rect, uvMin, uvMax);
    Vector2 secondUvMin;
    Vector2 secondUvMax;
    if (secondTexture)
    {
        Rectangle secondRect;
        ComputeUVs(secondTexture, secondSourceRect, drawable.mFlip, secondRect, secondUvMin, secondUvMax);
    }
    // PlaceSprite would treat any further type as upright, so a new mesh type needs its own
    // placement there first.
    VEL_CHECK(drawable.mMeshType == RenderMeshType::Flat || drawable.mMeshType == RenderMeshType::Vertical,
              "RenderMeshType::Flat == drawable.mMeshType || RenderMeshType::Vertical == drawable.mMeshType",
              nullptr, "Unhandled RenderMeshType!");
    const Vector2 size(static_cast<float>(rect.width) * scale.x, static_cast<float>(rect.height) * scale.y);
    // Origin and size scale together, which keeps the same texel on the pivot: a 128 by 64 source
    // with origin (64, 32) and scale 0.5 becomes 64 by 32 with origin (32, 16).
    const Vector2 scaledOrigin(origin.x * scale.x, origin.y * scale.y);
    const Vector4& position = drawable.mPosition;
    BuildSpriteQuad(mesh, drawable, position.x, position.y, position.z, scaledOrigin, drawable.mVerticalOffset, size,
                    texture, uvMin, uvMax, secondTexture, secondUvMin, secondUvMax);
    // Runs last because it moves the finished vertices about the centre that BuildSpriteQuad
    // stored.
    RotateScale(mesh, drawable.mPostRotateScale, drawable.mRotation);
}

void RenderMesh::BuildHullFan(RenderMesh& mesh, const Drawable& drawable, Vector2 origin, Vector2 size,
                              ForgeTexture* texture, Vector2 uvMin, Vector2 uvMax, const float* hullPoints,
                              uint32_t floatCount)
{
    mesh.mTexture = texture;
    mesh.mSecondTexture = nullptr;
    // An odd trailing float is dropped, so 7 floats give 3 points.
    const uint32_t count = floatCount / 2;
    if (count < 3)
    {
        VEL_REPORT("count >= 3", nullptr, "A hull needs at least 3 points");
        // The record may still point at geometry from an earlier use; clearing it keeps that from
        // being drawn.
        Clear(mesh);
        return;
    }
    RenderMeshVertex* vertices = AllocVertices(mesh, count);
    if (!vertices)
        return;
    // A fan over n points has n - 2 triangles of three indices each: 5 points need 9. The check
    // for three points above keeps this unsigned value from wrapping.
    uint16_t* indices = AllocIndices(mesh, 3 * count - 6);
    if (!indices)
        return;
    const Vector4& position = drawable.mPosition;
    const float height = drawable.mVerticalOffset;
    const SpritePlacement placement =
        PlaceSprite(drawable.mMeshType, position.x, position.y, position.z, origin, height);
    float left = position.x - origin.x;
    float width = size.x;
    float top = placement.mTop;
    float spread = placement.mSpread * size.y;
    // A flip mirrors the outline within the sprite's rectangle; the texture coordinates stay.
    if (drawable.mFlip & Drawable::kFlipHorizontal)
    {
        // Starting at the far edge with a negative width mirrors each point. With left 10 and
        // width 40, a point at 0.25 lands on 50 - 10 = 40 instead of 20.
        left += width;
        width = -width;
    }
    if (drawable.mFlip & Drawable::kFlipVertical)
    {
        top += spread;
        spread = -spread;
    }
    MeshVertexConstants constants = DrawableConstants(drawable, placement.mCenter.x, placement.mCenter.y);
    if (placement.mUpright)
    {
        constants.mNormal[1] = 1.0f;
        constants.mNormal[2] = 0.0f;
    }
    // The coordinates follow the unflipped hull point, so the image mirrors along with the
    // outline. UVs already swapped for the flip would cancel that mirroring.
    const Vector2 uvRange = uvMax - uvMin;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float px = hullPoints[2 * i];
        const float py = hullPoints[2 * i + 1];
        const float x = left + width * px;
        const float spreadValue = top + spread * py;
        const Vector2 uv(uvMin.x + uvRange.x * px, uvMin.y + uvRange.y * py);
        if (placement.mUpright)
            WriteMeshVertex(vertices[i], constants, x, placement.mDepthY, spreadValue, uv, Vector2());
        else
            WriteMeshVertex(vertices[i], constants, x, spreadValue, placement.mFlatZ, uv, Vector2());
    }
    // Four points give (0, 1, 2) and (0, 2, 3). Each triangle starts at point 0, so the outline
    // must be fully visible from that point, as a convex hull is. The test is written i + 2 <
    // count to avoid an unsigned subtraction. A flip on a single axis reverses the winding on
    // screen.
    for (uint32_t i = 0; i + 2 < count; ++i)
    {
        indices[3 * i] = 0;
        indices[3 * i + 1] = static_cast<uint16_t>(i + 1);
        indices[3 * i + 2] = static_cast<uint16_t>(i + 2);
    }
    mesh.mCenter = placement.mCenter;
    const float middle = placement.mUpright ? placement.mCenter.z : placement.mCenter.y;
    const float a = std::max(size.x - origin.x, origin.x);
    const float b = std::max(middle - top, top + spread - middle);
    mesh.mRadius = std::sqrt(a * a + b * b);
    mesh.mZPass = WantsZPass(drawable, mesh.mRadius);
}

RenderMesh* RenderMesh::BuildPolygon(RenderMesh& mesh, const Vector2* points, uint32_t count, ForgeTexture* texture,
                                     const Rectangle& region, const Drawable& drawable)
{
    mesh.mTexture = texture;
    mesh.mSecondTexture = nullptr;
    if (count < 3)
    {
        VEL_REPORT("false", nullptr, "Polygon must have at least 3 points. Skipping Rendermesh.");
        Clear(mesh);
        return nullptr;
    }
    VEL_ASSERT(texture);
    RenderMeshVertex* vertices = AllocVertices(mesh, count);
    if (!vertices)
        return nullptr;
    uint16_t* indices = AllocIndices(mesh, 3 * count - 6);
    if (!indices)
        return nullptr;
    // One texel, the region's centre, colours the whole polygon.
    Vector2 uv;
    // The centre is found in whole texels: x 10 and width 5 give column 12, which is u = 0.09375
    // on a texture 128 wide. The casts keep the final division from truncating to 0.
    if (texture)
        uv = Vector2(static_cast<float>(region.x + region.width / 2) / static_cast<float>(texture->mWidth),
                     static_cast<float>(region.y + region.height / 2) / static_cast<float>(texture->mHeight));
    // The Drawable's origin serves as the pivot and its position is not read, so the points must
    // already be in the same space as that origin.
    mesh.mCenter = Vector4{drawable.mOrigin.x, 2.0f * drawable.mOrigin.y, 0.0f, 0.0f};
    MeshVertexConstants constants = DrawableConstants(drawable, mesh.mCenter.x, mesh.mCenter.y);
    // The polygon overrides the Drawable's mDepth and mVertexScalar with fixed values; colour,
    // extra vector, parallax and mParam still come from it.
    constants.mW = 0.0f;
    constants.mParam2 = 1.0f;
    // Starting from the first point rather than zero keeps (0, 0) out of the bounds when the
    // polygon lies away from it.
    Vector2 low = points[0];
    Vector2 high = points[0];
    for (uint32_t i = 0; i < count; ++i)
    {
        WriteMeshVertex(vertices[i], constants, points[i].x, 2.0f * points[i].y, 0.0f, uv, Vector2());
        low = Vector2(std::min(low.x, points[i].x), std::min(low.y, points[i].y));
        high = Vector2(std::max(high.x, points[i].x), std::max(high.y, points[i].y));
    }
    // Wound the other way round from the hull fans.
    for (uint32_t i = 2; i < count; ++i)
    {
        // The index i starts at 2, so the first triangle is (0, 2, 1) and the next (0, 3, 2).
        uint16_t* triangle = indices + 3 * (i - 2);
        triangle[0] = 0;
        triangle[1] = static_cast<uint16_t>(i);
        triangle[2] = static_cast<uint16_t>(i - 1);
    }
    const Vector2 extent = high - low;
    mesh.mRadius = std::sqrt(extent.x * extent.x + extent.y * extent.y);
    // A pool record keeps the flag of the mesh it last held; a polygon never takes part.
    mesh.mZPass = false;
    return &mesh;
}

void RenderMesh::BuildShadowQuad(RenderMesh& mesh, const Drawable& drawable)
{
    // Only positions are written below; the remaining vertex fields keep whatever the arena memory
    // held, so a draw of this mesh must not read them.
    RenderMeshVertex* vertices = AllocVertices(mesh, 4);
    if (!vertices)
        return;
    uint16_t* indices = AllocIndices(mesh, 6);
    if (!indices)
        return;
    const float x = drawable.mPosition.x - drawable.mOrigin.x;
    // The vertical offset shifts the quad along the ground here instead of lifting it, as z stays
    // 0.
    const float y = drawable.mPosition.y - drawable.mOrigin.y + drawable.mVerticalOffset;
    const Vector2 size = drawable.mEffectSize;
    const Vector2 pivot = drawable.mEffectPivot;
    // The pivot is a fraction of the size: with x 100, width 40 and pivot 0.25 the quad spans 90
    // to 130.
    const float x0 = x - size.x * pivot.x;
    const float x1 = x + size.x * (1.0f - pivot.x);
    const float y0 = 2.0f * (y - size.y * pivot.y);
    const float y1 = 2.0f * (y + size.y * (1.0f - pivot.y));
    // These corners go round the outline, unlike the row by row order of WriteQuadVertices, which
    // is why the quad brings its own indices instead of the shared table.
    const float corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    for (uint32_t i = 0; i < 4; ++i)
    {
        float* position = vertices[i].mPosition;
        position[0] = corners[i][0];
        position[1] = corners[i][1];
        position[2] = 0.0f;
        // A constant 1, where the sprite builders store the Drawable's mDepth.
        position[3] = 1.0f;
    }
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way; changing
    // the corner order above means changing this table too.
    const uint16_t order[6] = {0, 1, 2, 2, 3, 0};
    std::copy(order, order + 6, indices);
}

}  // namespace vel
