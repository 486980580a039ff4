#pragma once
// Render meshes: the small indexed triangle meshes the render thread builds for its draws (sprite
// quads lying flat or standing upright, hull fans, polygons, padded glyphs, screen quads, model
// shadow quads, and handles on the geometry of 3D model parts), and the transforms applied to them
// after building.
//
// Mesh space: x is screen x, y the ground's depth axis (a flat point at screen height h has
// y = 2h), z height (negative up; an upright sprite spreads over z by 1.154701 per pixel). The
// isometric view turns this space about x by -60 degrees, and the transforms act as seen on
// screen: they turn a mesh by -60 degrees about its centre, apply their operation, and turn back.
//
// Storage: vertices and indices come from two static arenas of two slots each: slot 0 holds the
// cached (static) meshes, slot 1 the meshes of the frame being replayed. A mesh with mCached set
// allocates from slot 0. Allocation is one atomic add on the cache slot's counter; in the frame
// slot each building thread takes blocks of entries with one atomic operation and places its
// meshes in them, so any number of builders may allocate at once without sharing a counter per
// mesh. ResetArenaCounters runs only while none allocates. Near the end of the frame slot, where
// no whole block is left, requests go to the counter one by one as in the cache slot. An
// allocation that would pass a slot's budget is reported ("RenderMesh Vertex Budget Exceded" /
// "RenderMesh Index Budget Exceeded"), nothing is written past the arena and the mesh is left
// without geometry; the counter keeps the overrun until the slot is reset (a thread may still
// finish its block meanwhile). Quads share one six-entry index table.
//
// A per-frame mesh is valid until its slot's counters are reset after the frame's replay; a cached
// mesh until the cache is reset. Each mesh record is written by one builder at a time.
//
// sZPassCullRadius is the radius from which an opaque sprite also draws in the Z pre-pass: 40.0
// at start, set from the option ZPassCullRadius when options are applied (main thread, between
// frames).
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Rendering/RenderMeshType.h"

#include <cstdint>

namespace vel
{

class ForgeTexture;
struct Color;
struct Drawable;
struct GrannyMeshData;
struct Matrix4;
struct Rectangle;
struct RectangleF;

// Twenty-two 32-bit slots. Batch drawing converts them into the effects' vertex inputs.
struct RenderMeshVertex
{
    float mPosition[4];  // x, y, z, w
    float mNormal[3];
    float mTexCoords[4];     // u, v of the main texture, then of the second (glyphs: own UV minimum)
    float mGlyphUvMax[2];    // glyphs: their own UV maximum; 0 otherwise
    uint32_t mColor;         // packed Color
    float mExtra[3];         // the Drawable's extra vertex vector (a caller's shader vector)
    float mCenterParams[4];  // centre x, centre y, second vertex parameter, depth (-1: none)
    float mParam;            // the vertex parameter
};
static_assert(sizeof(RenderMeshVertex) == 88, "batch drawing reads 88-byte vertices");

class RenderMesh
{
public:
    static constexpr uint32_t kMaxVerticesAllowed = 381300;
    static constexpr uint32_t kMaxIndiciesAllowed = 571951;
    static constexpr uint32_t kVertexBudgetBytes = 0x1FFFFE0;
    static constexpr uint32_t kIndexBudgetBytes = kMaxIndiciesAllowed * 2;
    static constexpr float kNoDepth = -1.0f;
    static constexpr float kUprightScale = 1.154701f;  // 2 / sqrt(3): upright pixels along z

    RenderMeshVertex* mVertices = nullptr;  // in an arena; null for a model mesh
    const uint16_t* mIndices = nullptr;     // in an arena, or the shared quad index table
    uint32_t mVertexCount = 0;
    uint32_t mIndexCount = 0;
    Vector4 mCenter;  // pivot in mesh space (x, y, z, 0)
    ForgeTexture* mTexture = nullptr;
    ForgeTexture* mSecondTexture = nullptr;
    float mRadius = 0.0f;                          // bounding radius about the centre
    bool mZPass = false;                           // also drawn in the replay's Z pre-pass
    bool mCached = false;                          // a static mesh: allocates from the cache slots
    const GrannyMeshData* mModelSource = nullptr;  // a model part whose own buffers hold the geometry

    static float sZPassCullRadius;
    static const uint16_t sQuadIndices[6];
    static const Matrix4 sRotateXNeg60;
    static const Matrix4 sRotateXPos60;

    // Nothing to do: the arenas are static.
    static void Init();
    static void Exit();

    // Reserves `count` vertices (indices) in the slot the mesh's cached flag chooses and sets the
    // pointer and count; AllocVertices also clears the model source. Null after a budget report,
    // the mesh then has no geometry (see the top of this file).
    static RenderMeshVertex* AllocVertices(RenderMesh& mesh, uint32_t count);
    static uint16_t* AllocIndices(RenderMesh& mesh, uint32_t count);
    // true: the cache slot's counters, false: the per-frame slot's.
    static void ResetArenaCounters(bool cached);
    // The byte size of one vertex slot and one index slot.
    static void GetBudget(uint32_t& vertexBytes, uint32_t& indexBytes);
    // The bytes the cache slot uses.
    static void GetUsage(uint32_t& vertexBytes, uint32_t& indexBytes);
    // Zeroes the vertex and index pointers and counts; the other fields stay.
    static void Clear(RenderMesh& mesh);
    // Writes w into every vertex (a cached mesh drawn again with a new w).
    static void SetVertexW(RenderMesh& mesh, float w);
    // The geometry of a 3D model part: its vertex count (the length of its first per-vertex list)
    // and index count. The caller sets the textures.
    static void InitFromModelMesh(RenderMesh& mesh, const GrannyMeshData& modelMesh);

    // Texture coordinates of a source rectangle (width or height -1: the whole texture, returned
    // in outRect); flip bit 0 swaps u, bit 1 swaps v. A null texture is reported ("texture") and
    // gives zeros.
    static void ComputeUVs(const ForgeTexture* texture, const Rectangle& sourceRect, uint8_t flipFlags,
                           Rectangle& outRect, Vector2& outUvMin, Vector2& outUvMax);

    // Builders. Each sets the mesh's textures (the second null unless given), except the shadow
    // quad, which writes positions only.
    static void BuildScreenQuad(RenderMesh& mesh, ForgeTexture* texture, const RectangleF& destRect,
                                const Rectangle& sourceRect, Color colour, const Vector4& shaderVector);
    static void BuildScreenQuad(RenderMesh& mesh, ForgeTexture* texture, const Rectangle& destRect,
                                const Rectangle& sourceRect, Color colour, const Vector4& shaderVector);
    // x, y, z and height place the quad; origin and size are already scaled.
    static void BuildSpriteQuad(RenderMesh& mesh, const Drawable& drawable, float x, float y, float z, Vector2 origin,
                                float height, Vector2 size, ForgeTexture* texture, Vector2 uvMin, Vector2 uvMax,
                                ForgeTexture* secondTexture, Vector2 secondUvMin, Vector2 secondUvMax);
    static void BuildTexturedQuad(RenderMesh& mesh, const Drawable& drawable, ForgeTexture* texture,
                                  const Rectangle& sourceRect, Vector2 origin, Vector2 scale,
                                  ForgeTexture* secondTexture, const Rectangle& secondSourceRect);
    // hullPoints: `floatCount` floats, (x, y) pairs in the unit square of the sprite's rectangle;
    // callers pass at least three points.
    static void BuildHullFan(RenderMesh& mesh, const Drawable& drawable, Vector2 origin, Vector2 size,
                             ForgeTexture* texture, Vector2 uvMin, Vector2 uvMax, const float* hullPoints,
                             uint32_t floatCount);
    // The mesh, or null (reported) for fewer than three points. The region's centre texel colours
    // the whole polygon.
    static RenderMesh* BuildPolygon(RenderMesh& mesh, const Vector2* points, uint32_t count, ForgeTexture* texture,
                                    const Rectangle& region, const Drawable& drawable);
    // A glyph padded by its own size on every side; the vertices also carry its own UV rectangle.
    static void BuildGlyphQuad(RenderMesh& mesh, const Vector4& position, Vector2 origin, Vector2 size, Color colour,
                               const Vector4& shaderVector, ForgeTexture* texture, Vector2 uvMin, Vector2 uvMax,
                               bool ignoreDepth, float depth);
    static void BuildShadowQuad(RenderMesh& mesh, const Drawable& drawable);

    // Transforms, as seen on screen; each returns whether it changed anything.
    static bool RotateScale(RenderMesh& mesh, Vector2 scale, float angle);
    static bool Turn(RenderMesh& mesh, float angle, float slope, float spin);
    static bool Stretch(RenderMesh& mesh, float factor, float stretchAngle, RenderMeshType meshType, float angle,
                        float height, Vector2 scale);
};

}  // namespace vel
