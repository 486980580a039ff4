/*
 * Builds quads in fixed static arenas and reshapes their vertices in place. A mesh's mCached flag
 * picks one of two slots, a long-lived cache or the current frame, and ResetArenaCounters empties
 * a slot as a whole, as single meshes are never freed. The builders take vertices first, then fill
 * texture coordinates, colour, centre and radius; RotateScale, Turn and Stretch afterwards move
 * the vertices around that centre. When a slot is full the mesh is cleared, and the later steps
 * then find no vertices and do nothing.
 */
#include "Code/Rendering/RenderMesh.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/GrannyMeshData.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderMeshBuild.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace vel
{

float RenderMesh::sZPassCullRadius = 40.0f;
// Two triangles that share the edge 1-2 and wind the same way. The indices count from the mesh's
// own first vertex, so all quads can share this one array.
const uint16_t RenderMesh::sQuadIndices[6] = {0, 1, 2, 1, 3, 2};
// A third of pi in radians, once each way. The two matrices are inverses, so with an identity
// operation OnScreen leaves positions where they were, apart from rounding.
const Matrix4 RenderMesh::sRotateXNeg60 = Matrix4::RotationX(-1.0471976f);
const Matrix4 RenderMesh::sRotateXPos60 = Matrix4::RotationX(1.0471976f);

namespace
{
constexpr uint32_t kCacheSlot = 0;
constexpr uint32_t kFrameSlot = 1;

// Zero-initialised static storage: the pages are only touched as meshes use them.
RenderMeshVertex sVertexArena[2][RenderMesh::kMaxVerticesAllowed];
uint16_t sIndexArena[2][RenderMesh::kMaxIndiciesAllowed];
std::atomic<uint32_t> sVertexCounters[2];
std::atomic<uint32_t> sIndexCounters[2];

// Per-frame meshes come out of blocks that each building thread takes from the frame slot's
// counters, so builders on several workers do not contend for one counter line per mesh. A block
// belongs to the frame slot's generation it was taken in; resetting the slot starts a new one,
// which leaves every thread's block stale (starting at 1 makes a thread's empty block stale too).
// A thread whose block is too small gives its unused tail back when no other block was taken
// after it, so one thread alone places its meshes back to back as without blocks. Once a request
// overruns the slot, every later one goes to the counter and is refused, as without blocks.
constexpr uint32_t kVertexBlock = 1024;
constexpr uint32_t kIndexBlock = 1536;

// A thread's private stretch of the frame slot: entries from mNext up to, but not including, mEnd
// are still free. The default generation 0 never equals the slot's, which starts at 1, so an empty
// block always counts as stale.
struct ArenaBlock
{
    uint32_t mNext = 0;
    uint32_t mEnd = 0;
    uint64_t mGeneration = 0;
};

// Every frame allocation reads these fields, but they are seldom written. The alignment gives them
// a cache line of their own, away from the counters that builders keep changing.
struct alignas(64) FrameSlotState
{
    std::atomic<uint64_t> mGeneration{1};
    std::atomic<bool> mVertexOverrun{false};
    std::atomic<bool> mIndexOverrun{false};
};

// One pair for each thread, so mNext can move on without atomics.
thread_local ArenaBlock tVertexBlock;
thread_local ArenaBlock tIndexBlock;
FrameSlotState sFrameSlot;

// Places `count` entries of the frame slot: from the thread's block, else from a new block while
// a whole one fits, else exactly `count` from the counter. Answers the first entry's offset; past
// `capacity` the request did not fit.
uint64_t TakeFromFrameSlot(ArenaBlock& block, std::atomic<uint32_t>& counter, std::atomic<bool>& overrun,
                           uint32_t blockSize, uint32_t capacity, uint32_t count)
{
    const uint64_t generation = sFrameSlot.mGeneration.load(std::memory_order_relaxed);
    const bool current = block.mGeneration == generation;
    // The fast path touches no shared counter. The overrun test keeps a thread with room left in
    // its block from succeeding after another request has been refused.
    if (current && block.mEnd - block.mNext >= count && !overrun.load(std::memory_order_relaxed))
    {
        const uint32_t offset = block.mNext;
        block.mNext += count;
        return offset;
    }
    if (current)
    {
        uint32_t top = block.mEnd;
        // Succeeds only while the counter still stands at this block's end. For example, a block
        // ending at 1024 with mNext at 1000 cannot hold 100 more: the counter goes back to 1000
        // and the next block starts there. If another thread has moved the counter, the exchange
        // fails and the tail stays unused until the reset.
        counter.compare_exchange_strong(top, block.mNext);
        block = ArenaBlock();
    }
    // A request larger than a block gets a block of exactly its own size, which is used up at
    // once.
    const uint32_t size = std::max(count, blockSize);
    uint32_t start = counter.load();
    // The sum is made in 64 bits so it cannot wrap before it is compared with the capacity. A
    // failed exchange reloads start, so each retry tests the current counter.
    while (!overrun.load(std::memory_order_relaxed) && uint64_t{start} + size <= capacity)
    {
        if (counter.compare_exchange_weak(start, start + size))
        {
            block = ArenaBlock{start + count, start + size, generation};
            return start;
        }
    }
    // Reached when a whole block no longer fits or the slot has overrun. The count is added even
    // if it ends past the capacity, and the counter then stays above every block's end, so no
    // thread can hand back a tail and lower it again.
    const uint64_t offset = counter.fetch_add(count);
    if (offset + count > capacity)
        overrun.store(true, std::memory_order_relaxed);
    return offset;
}

uint32_t SlotOf(const RenderMesh& mesh)
{
    return mesh.mCached ? kCacheSlot : kFrameSlot;
}

// Applies an operation in the plane of the screen, around the mesh's centre. The product reads
// from right to left: move the centre to the origin, tilt by -60 degrees, operate, tilt back, move
// back.
Matrix4 OnScreen(const Vector4& centre, const Matrix4& operation)
{
    return Matrix4::Translation(centre.x, centre.y, centre.z) * RenderMesh::sRotateXPos60 * operation *
           RenderMesh::sRotateXNeg60 * Matrix4::Translation(-centre.x, -centre.y, -centre.z);
}

// Scale(scale) x RotZ(angle), the scale only when it is not (1, 1); the radius grows with it.
Matrix4 RotateScaleOperation(RenderMesh& mesh, Vector2 scale, float angle)
{
    Matrix4 operation = Matrix4::RotationZ(angle);
    if (scale.x != 1.0f || scale.y != 1.0f)
    {
        operation = Matrix4::Scale(scale.x, scale.y, 1.0f) * operation;
        mesh.mRadius *= std::max(scale.x, scale.y);
    }
    return operation;
}

void TransformPosition(const Matrix4& m, RenderMeshVertex& vertex)
{
    // The matrix is given 1 as the fourth component so that its translation applies. The vertex's
    // own fourth component holds other data and is neither read nor written.
    float p[4] = {vertex.mPosition[0], vertex.mPosition[1], vertex.mPosition[2], 1.0f};
    TransformVector(m, p, p);
    vertex.mPosition[0] = p[0];
    vertex.mPosition[1] = p[1];
    vertex.mPosition[2] = p[2];
}

void TransformVertices(RenderMesh& mesh, const Matrix4& m)
{
    // The pointer is tested as well as the count, because InitFromModelMesh sets a count without
    // providing arena vertices.
    for (uint32_t i = 0; mesh.mVertices && i < mesh.mVertexCount; ++i)
    {
        RenderMeshVertex& vertex = mesh.mVertices[i];
        TransformPosition(m, vertex);
        // A fourth component of 0 keeps the translation out of the normal, which is a direction.
        float n[4] = {vertex.mNormal[0], vertex.mNormal[1], vertex.mNormal[2], 0.0f};
        TransformVector(m, n, n);
        vertex.mNormal[0] = n[0];
        vertex.mNormal[1] = n[1];
        vertex.mNormal[2] = n[2];
    }
}
}  // namespace

// Writes one vertex from the values shared by the whole mesh plus its own position and texture
// coordinates. Both coordinate pairs go into mTexCoords, the first in 0 and 1, the second in 2 and
// 3. Of mExtra only x, y and z are stored.
void WriteMeshVertex(RenderMeshVertex& vertex, const MeshVertexConstants& constants, float x, float y, float z,
                     Vector2 uv, Vector2 secondUv)
{
    vertex.mPosition[0] = x;
    vertex.mPosition[1] = y;
    vertex.mPosition[2] = z;
    vertex.mPosition[3] = constants.mW;
    vertex.mNormal[0] = constants.mNormal[0];
    vertex.mNormal[1] = constants.mNormal[1];
    vertex.mNormal[2] = constants.mNormal[2];
    vertex.mTexCoords[0] = uv.x;
    vertex.mTexCoords[1] = uv.y;
    vertex.mTexCoords[2] = secondUv.x;
    vertex.mTexCoords[3] = secondUv.y;
    vertex.mGlyphUvMax[0] = constants.mGlyphUvMax.x;
    vertex.mGlyphUvMax[1] = constants.mGlyphUvMax.y;
    vertex.mColor = constants.mColor;
    vertex.mExtra[0] = constants.mExtra.x;
    vertex.mExtra[1] = constants.mExtra.y;
    vertex.mExtra[2] = constants.mExtra.z;
    vertex.mCenterParams[0] = constants.mCenterX;
    vertex.mCenterParams[1] = constants.mCenterY;
    vertex.mCenterParams[2] = constants.mParam2;
    vertex.mCenterParams[3] = constants.mDepth;
    vertex.mParam = constants.mParam;
}

void WriteQuadVertices(RenderMesh& mesh, RenderMeshVertex* vertices, const MeshVertexConstants& constants,
                       const float xs[2], const float ys[2], const float zs[2], bool upright, Vector2 uvMin,
                       Vector2 uvMax, Vector2 secondUvMin, Vector2 secondUvMax)
{
    // Corners 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right; the spread axis is y for
    // flat quads and z for upright ones.
    for (uint32_t corner = 0; corner < 4; ++corner)
    {
        // The low bit picks the column and the next bit the row: corner 2 is binary 10, so column
        // 0 and row 1, the bottom-left.
        const uint32_t column = corner & 1u;
        const uint32_t row = corner >> 1u;
        const float y = upright ? ys[0] : ys[row];
        const float z = upright ? zs[row] : zs[0];
        const Vector2 uv(column ? uvMax.x : uvMin.x, row ? uvMax.y : uvMin.y);
        const Vector2 secondUv(column ? secondUvMax.x : secondUvMin.x, row ? secondUvMax.y : secondUvMin.y);
        WriteMeshVertex(vertices[corner], constants, xs[column], y, z, uv, secondUv);
    }
    // Points at the shared static array, so a quad takes nothing from the index arena.
    mesh.mIndices = RenderMesh::sQuadIndices;
    mesh.mIndexCount = 6;
}

// The arenas and counters are static storage, so there is nothing to set up here or to release in
// Exit.
void RenderMesh::Init()
{
}

void RenderMesh::Exit()
{
}

// mCached has to be set before the call, as it decides the slot. The returned vertices are not
// cleared and still hold whatever the slot had there, so the caller must fill every field it
// relies on.
RenderMeshVertex* RenderMesh::AllocVertices(RenderMesh& mesh, uint32_t count)
{
    const uint32_t slot = SlotOf(mesh);
    const uint64_t old = slot == kFrameSlot
                             ? TakeFromFrameSlot(tVertexBlock, sVertexCounters[slot], sFrameSlot.mVertexOverrun,
                                                 kVertexBlock, kMaxVerticesAllowed, count)
                             : sVertexCounters[slot].fetch_add(count);
    // Added in 64 bits, so a huge count cannot wrap round and pass the budget test.
    const uint64_t end = old + count;
    if (end > kMaxVerticesAllowed)
    {
        VEL_REPORT("end <= kMaxVerticesAllowed", nullptr, "RenderMesh Vertex Budget Exceded: %zu > %zu",
                   static_cast<size_t>(end), static_cast<size_t>(kMaxVerticesAllowed));
        Clear(mesh);
        mesh.mModelSource = nullptr;
        return nullptr;
    }
    mesh.mVertices = sVertexArena[slot] + old;
    mesh.mVertexCount = count;
    mesh.mModelSource = nullptr;
    return mesh.mVertices;
}

uint16_t* RenderMesh::AllocIndices(RenderMesh& mesh, uint32_t count)
{
    const uint32_t slot = SlotOf(mesh);
    const uint64_t old = slot == kFrameSlot
                             ? TakeFromFrameSlot(tIndexBlock, sIndexCounters[slot], sFrameSlot.mIndexOverrun,
                                                 kIndexBlock, kMaxIndiciesAllowed, count)
                             : sIndexCounters[slot].fetch_add(count);
    const uint64_t end = old + count;
    if (end > kMaxIndiciesAllowed)
    {
        VEL_REPORT("end <= kMaxIndiciesAllowed", nullptr, "RenderMesh Index Budget Exceeded: %zu > %zu",
                   static_cast<size_t>(end), static_cast<size_t>(kMaxIndiciesAllowed));
        // Drops the vertices too, so a mesh is never left with vertices but no indices.
        Clear(mesh);
        return nullptr;
    }
    uint16_t* indices = sIndexArena[slot] + old;
    mesh.mIndices = indices;
    mesh.mIndexCount = count;
    return indices;
}

// Every mesh built in the slot still points into the arena, and its memory is handed out again
// from the start, so none of them may be used after this. The counters, flags and generation
// change one after another, so no thread may be building in the slot meanwhile. The cache slot has
// no blocks and needs only its counters reset.
void RenderMesh::ResetArenaCounters(bool cached)
{
    const uint32_t slot = cached ? kCacheSlot : kFrameSlot;
    sVertexCounters[slot] = 0;
    sIndexCounters[slot] = 0;
    if (slot == kFrameSlot)
    {
        sFrameSlot.mVertexOverrun = false;
        sFrameSlot.mIndexOverrun = false;
        sFrameSlot.mGeneration.fetch_add(1);
    }
}

void RenderMesh::GetBudget(uint32_t& vertexBytes, uint32_t& indexBytes)
{
    vertexBytes = kVertexBudgetBytes;
    indexBytes = kIndexBudgetBytes;
}

// Covers the cache slot only; the meshes of the frame are not counted.
void RenderMesh::GetUsage(uint32_t& vertexBytes, uint32_t& indexBytes)
{
    vertexBytes = sVertexCounters[kCacheSlot].load() * static_cast<uint32_t>(sizeof(RenderMeshVertex));
    indexBytes = sIndexCounters[kCacheSlot].load() * static_cast<uint32_t>(sizeof(uint16_t));
}

void RenderMesh::Clear(RenderMesh& mesh)
{
    mesh.mVertices = nullptr;
    mesh.mIndices = nullptr;
    mesh.mVertexCount = 0;
    mesh.mIndexCount = 0;
}

// The transforms leave this component alone, so it can be set before or after them.
void RenderMesh::SetVertexW(RenderMesh& mesh, float w)
{
    for (uint32_t i = 0; mesh.mVertices && i < mesh.mVertexCount; ++i)
        mesh.mVertices[i].mPosition[3] = w;
}

// Copies no vertices: the mesh only refers to the model's data, which must outlive it.
void RenderMesh::InitFromModelMesh(RenderMesh& mesh, const GrannyMeshData& modelMesh)
{
    mesh.mVertexCount = static_cast<uint32_t>(modelMesh.mPositions[0].size());
    mesh.mIndexCount = static_cast<uint32_t>(modelMesh.mIndexCount);
    mesh.mModelSource = &modelMesh;
}

// Turns a pixel rectangle into texture coordinates. On a 64 x 32 texture, (16, 8, 32, 8) gives
// (0.25, 0.25) to (0.75, 0.5); flip bit 1 then swaps the two x values and bit 2 the two y values.
// A width or height of -1 selects the whole texture. Without a texture it reports, both corners
// are zero and the rectangle is returned as given.
void RenderMesh::ComputeUVs(const ForgeTexture* texture, const Rectangle& sourceRect, uint8_t flipFlags,
                            Rectangle& outRect, Vector2& outUvMin, Vector2& outUvMax)
{
    outRect = sourceRect;
    if (!texture)
    {
        VEL_REPORT("texture", nullptr);
        outUvMin = Vector2();
        outUvMax = Vector2();
        return;
    }
    const int32_t width = static_cast<int32_t>(texture->mWidth);
    const int32_t height = static_cast<int32_t>(texture->mHeight);
    if (sourceRect.width == -1 || sourceRect.height == -1)
        outRect = Rectangle(0, 0, width, height);
    const float inverseWidth = 1.0f / static_cast<float>(width);
    const float inverseHeight = 1.0f / static_cast<float>(height);
    outUvMin = Vector2(static_cast<float>(outRect.x) * inverseWidth, static_cast<float>(outRect.y) * inverseHeight);
    // The right and bottom edges are summed in 64 bits, as the sum of two int32_t values could
    // overflow.
    outUvMax = Vector2(static_cast<float>(int64_t{outRect.x} + outRect.width) * inverseWidth,
                       static_cast<float>(int64_t{outRect.y} + outRect.height) * inverseHeight);
    if (flipFlags & 2u)
        std::swap(outUvMin.y, outUvMax.y);
    if (flipFlags & 1u)
        std::swap(outUvMin.x, outUvMax.x);
}

void RenderMesh::BuildScreenQuad(RenderMesh& mesh, ForgeTexture* texture, const RectangleF& destRect,
                                 const Rectangle& sourceRect, Color colour, const Vector4& shaderVector)
{
    mesh.mTexture = texture;
    mesh.mSecondTexture = nullptr;
    RenderMeshVertex* vertices = AllocVertices(mesh, 4);
    if (!vertices)
        return;
    Rectangle resolved;
    Vector2 uvMin;
    Vector2 uvMax;
    ComputeUVs(texture, sourceRect, 0, resolved, uvMin, uvMax);
    MeshVertexConstants constants;
    constants.mW = 0.0f;
    constants.mColor = colour.mPacked;
    constants.mExtra = shaderVector;
    constants.mCenterX = destRect.x;
    constants.mCenterY = destRect.y;
    constants.mParam2 = 0.0f;
    constants.mDepth = kNoDepth;
    constants.mParam = 1.0f;
    const float xs[2] = {destRect.x, destRect.x + destRect.width};
    const float ys[2] = {destRect.y, destRect.y + destRect.height};
    const float zs[2] = {0.0f, 0.0f};
    WriteQuadVertices(mesh, vertices, constants, xs, ys, zs, false, uvMin, uvMax, Vector2(), Vector2());
    // The centre is the top-left corner, not the middle, so later turns pivot there and the radius
    // has to span the whole diagonal: 30 x 40 gives 50.
    mesh.mCenter = Vector4{destRect.x, destRect.y, 0.0f, 0.0f};
    const float w = std::max(destRect.width, 0.0f);
    const float h = std::max(destRect.height, 0.0f);
    mesh.mRadius = std::sqrt(w * w + h * h);
    // Keeps the quad out of the depth pre-pass, which draws only meshes with this flag set.
    mesh.mZPass = false;
}

void RenderMesh::BuildScreenQuad(RenderMesh& mesh, ForgeTexture* texture, const Rectangle& destRect,
                                 const Rectangle& sourceRect, Color colour, const Vector4& shaderVector)
{
    BuildScreenQuad(mesh, texture, ToRectangleF(destRect), sourceRect, colour, shaderVector);
}

void RenderMesh::BuildGlyphQuad(RenderMesh& mesh, const Vector4& position, Vector2 origin, Vector2 size, Color colour,
                                const Vector4& shaderVector, ForgeTexture* texture, Vector2 uvMin, Vector2 uvMax,
                                bool ignoreDepth, float depth)
{
    mesh.mTexture = texture;
    mesh.mSecondTexture = nullptr;
    RenderMeshVertex* vertices = AllocVertices(mesh, 4);
    if (!vertices)
        return;
    // One glyph size of margin on every side lets effects such as outlines and shadows reach
    // beyond the glyph; the vertices keep the glyph's own UV rectangle to clip to.
    const Vector2 margin = size * 1.0f;
    const float left = position.x - origin.x - margin.x;
    const float top = position.y - origin.y - margin.y;
    // The quad is three glyphs wide and high. A 10 x 20 glyph at (100, 50) with origin (0, 0)
    // spans x from 90 to 120 and y from 30 to 90.
    const float xs[2] = {left, left + size.x + 2.0f * margin.x};
    const float ys[2] = {top, top + size.y + 2.0f * margin.y};
    const float zs[2] = {0.0f, 0.0f};
    // Must use the same factor as the position margin, or the glyph would be drawn at the wrong
    // size inside its quad.
    const Vector2 uvMargin = (uvMax - uvMin) * 1.0f;
    MeshVertexConstants constants;
    constants.mW = position.w;
    constants.mGlyphUvMax = uvMax;
    constants.mColor = colour.mPacked;
    constants.mExtra = shaderVector;
    constants.mCenterX = position.x;
    constants.mCenterY = position.y;
    constants.mParam2 = 0.0f;
    constants.mDepth = ignoreDepth ? kNoDepth : depth;
    constants.mParam = 1.0f;
    // The second coordinates are uvMin at all four corners, so interpolation leaves them constant;
    // together with mGlyphUvMax each pixel knows the glyph's own rectangle.
    WriteQuadVertices(mesh, vertices, constants, xs, ys, zs, false, uvMin - uvMargin, uvMax + uvMargin, uvMin, uvMin);
    mesh.mCenter = Vector4{position.x, position.y, 0.0f, 0.0f};
    // On each axis, the distance from the origin to the farther glyph edge. A 10 x 20 glyph with
    // origin (5, 10) gives 5 and 10.
    const float a = std::max(size.x - origin.x, origin.x);
    const float b = std::max(size.y - origin.y, origin.y);
    mesh.mRadius = std::sqrt(a * a + b * b);
    mesh.mZPass = false;
}

// Returns false when the values change nothing, and the vertices are then left untouched.
bool RenderMesh::RotateScale(RenderMesh& mesh, Vector2 scale, float angle)
{
    if (angle == 0.0f && scale.x == 1.0f && scale.y == 1.0f)
        return false;
    const Matrix4 operation = RotateScaleOperation(mesh, scale, angle);
    TransformVertices(mesh, OnScreen(mesh.mCenter, operation));
    return true;
}

// Imitates a turn in depth by narrowing the mesh with the cosine of the angle and slanting it with
// the shear. At half a turn the cosine is -1 and the shear is about 0, which mirrors the mesh. An
// angle of 0 returns early, whatever the spin.
bool RenderMesh::Turn(RenderMesh& mesh, float angle, float slope, float spin)
{
    if (angle == 0.0f)
        return false;
    Matrix4 shear = Matrix4::Identity();
    shear.mColumns[0][1] = std::tan(std::sin(angle) * slope);
    // From right to left: the spin comes first, then the shear, then the narrowing.
    const Matrix4 operation = Matrix4::Scale(std::cos(angle), 1.0f, 1.0f) * shear * Matrix4::RotationZ(spin);
    TransformVertices(mesh, OnScreen(mesh.mCenter, operation));
    return true;
}

// Lengthens the mesh along one direction and then rotates and scales it in the same pass.
// RotateScale must not be called with the same values as well, or they would apply twice.
bool RenderMesh::Stretch(RenderMesh& mesh, float factor, float stretchAngle, RenderMeshType meshType, float angle,
                         float height, Vector2 scale)
{
    const float k = factor - 1.0f;
    const Vector2 direction(std::cos(stretchAngle), -std::sin(stretchAngle));
    // The shift that a point `height` above the centre would get. Subtracting it from every vertex
    // keeps that point in place while the rest stretches away from it.
    const Vector2 offset = direction * Vector2Dot(direction, Vector2(0.0f, height * k));
    const bool transformed = angle != 0.0f || scale.x != 1.0f || scale.y != 1.0f;
    const Matrix4 m = OnScreen(mesh.mCenter, RotateScaleOperation(mesh, scale, angle));
    const Vector4& centre = mesh.mCenter;
    for (uint32_t i = 0; mesh.mVertices && i < mesh.mVertexCount; ++i)
    {
        float* position = mesh.mVertices[i].mPosition;
        const float rx = (position[0] - centre.x) * k;
        const float ry = (position[1] - centre.y) * k;
        const float rz = (position[2] - centre.z) * k;
        // A flat mesh takes its vertical offset from half its y, an upright one from z. With
        // factor 1.5 and stretch angle 0, k is 0.5, the direction is (1, 0) and the offset is
        // zero, so a vertex 20 to the right of the centre moves 10 further right.
        const Vector2 p = meshType == RenderMeshType::Flat ? Vector2(rx, ry * 0.5f) : Vector2(rx, rz);
        const float d = Vector2Dot(direction, p);
        position[0] += direction.x * d - offset.x;
        position[2] += direction.y * d - offset.y;
        if (transformed)
            TransformPosition(m, mesh.mVertices[i]);
    }
    return true;
}

}  // namespace vel
