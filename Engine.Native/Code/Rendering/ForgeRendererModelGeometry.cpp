// The static geometry of 3D models: each mesh is converted once into its effect's packed vertex
// layout and appended to the model buffers, which are never reset.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/GrannyMeshData.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <cstring>

namespace vel
{

namespace
{
// The first list lands in the highest byte and the last in the lowest: 1, 2, 3, 4 give 0x01020304.
// Values are not masked, so each must fit in 8 bits or it spills into its neighbour.
uint32_t PackFour(const std::vector<uint32_t> (&lists)[4], uint32_t vertex)
{
    return (lists[0][vertex] << 24) | (lists[1][vertex] << 16) | (lists[2][vertex] << 8) | lists[3][vertex];
}

// The lists the packing of one attribute reads; none for a semantic that writes nothing.
bool ListsCover(const GrannyMeshData& mesh, uint32_t semantic, uint32_t vertexCount)
{
    // Longer lists are accepted; only the first vertexCount entries are read.
    const auto covers = [vertexCount](const std::vector<uint32_t>& list) { return list.size() >= vertexCount; };
    switch (semantic)
    {
    case kSemanticPosition:
        return covers(mesh.mPositions[0]) && covers(mesh.mPositions[1]) && covers(mesh.mPositions[2]);
    case kSemanticNormal:
        return covers(mesh.mNormals);
    case kSemanticJoints:
        return covers(mesh.mBoneIndices[0]) && covers(mesh.mBoneIndices[1]) && covers(mesh.mBoneIndices[2]) &&
               covers(mesh.mBoneIndices[3]);
    case kSemanticWeights:
        return covers(mesh.mBoneWeights[0]) && covers(mesh.mBoneWeights[1]) && covers(mesh.mBoneWeights[2]) &&
               covers(mesh.mBoneWeights[3]);
    case kSemanticTexCoord0:
        return covers(mesh.mTexCoords[0]) && covers(mesh.mTexCoords[1]);
    // PackAttribute reads no list for other semantics, so there is nothing to be too short.
    default:
        return true;
    }
}

// True when the attribute has a packing; the two that have none are reported once per mesh.
bool HasPacking(uint32_t semantic)
{
    switch (semantic)
    {
    case kSemanticPosition:
    case kSemanticNormal:
    case kSemanticJoints:
    case kSemanticWeights:
    case kSemanticTexCoord0:
        return true;
    case kSemanticColor:
        VEL_REPORT("false", nullptr);
        // False does not refuse the mesh: PrepareVertexData skips the attribute and its bytes stay
        // zero.
        return false;
    default:
        VEL_LOG(kLogError, "Missing semantic in PrepareVertexData");
        VEL_REPORT("false", nullptr, "Missing semantic in PrepareVertexData");
        return false;
    }
}

void WriteWord(uint8_t* at, uint32_t word)
{
    // memcpy lets a word go to any byte offset of the vertex, aligned or not.
    memcpy(at, &word, sizeof(word));
}

// Does no bounds checks itself; PrepareVertexData runs ListsCover for every attribute before the
// first call.
void PackAttribute(const GrannyMeshData& mesh, uint32_t semantic, uint32_t vertex, uint8_t* at)
{
    switch (semantic)
    {
    case kSemanticPosition:
        // Two 16-bit components share a word, the first in the low half: 3 and 2 give 3 + 2 *
        // 65536 = 131075. The third has a second word to itself, so a position takes 8 bytes.
        WriteWord(at, mesh.mPositions[0][vertex] | (mesh.mPositions[1][vertex] << 16));
        WriteWord(at + 4, mesh.mPositions[2][vertex]);
        break;
    case kSemanticNormal:
        WriteWord(at, mesh.mNormals[vertex]);
        break;
    case kSemanticJoints:
        WriteWord(at, PackFour(mesh.mBoneIndices, vertex));
        break;
    case kSemanticWeights:
        WriteWord(at, PackFour(mesh.mBoneWeights, vertex));
        break;
    case kSemanticTexCoord0:
        WriteWord(at, mesh.mTexCoords[0][vertex] | (mesh.mTexCoords[1][vertex] << 16));
        break;
    default:
        break;
    }
}

// The model set an effect places its vertices in; null after a report.
GeometryBufferSet* ModelSetOf(ShaderEffectType effectType)
{
    const auto index = static_cast<size_t>(effectType);
    // The range test must come first, as the other two index gShaderEffects with the value.
    if (index >= kShaderEffectCount || !gShaderEffects[index].mUsesModelGeometry ||
        gShaderEffects[index].mVertexBufferIndex >= gModelGeometrySets.size())
    {
        VEL_LOG(kLogError, "Effect %u has no model geometry buffers", static_cast<uint32_t>(index));
        VEL_REPORT("false", nullptr, "Effect %u has no model geometry buffers", static_cast<uint32_t>(index));
        return nullptr;
    }
    GeometryBufferSet& set = gModelGeometrySets[gShaderEffects[index].mVertexBufferIndex];
    // Buffers that cannot be provided also give null, so the caller has a single test for a mesh
    // that cannot be placed.
    return EnsureModelGeometryBuffers(set) ? &set : nullptr;
}
}  // namespace

// On success outVertices is a VEL_ALLOC block that the caller owns, normally until it is handed to
// RequestBufferUpdate. On failure it is null.
void ForgeRenderer::PrepareVertexData(const ModelVertexSource& source, uint8_t*& outVertices,
                                      ShaderEffectType effectType)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::ForgeRenderer::PrepareVertexData", __FILE__, __LINE__);
    outVertices = nullptr;
    const auto effectIndex = static_cast<size_t>(effectType);
    if (!source.mMesh || effectIndex >= kShaderEffectCount)
    {
        VEL_REPORT("false", nullptr, "PrepareVertexData needs a mesh and a model effect");
        return;
    }
    const ShaderEffect& effect = gShaderEffects[effectIndex];
    const GpuVertexLayout& layout = effect.mVertexLayout;
    // Decided once per attribute before the vertex loop, which keeps the reports of HasPacking
    // from repeating for each vertex.
    bool packed[kGpuMaxVertexAttributes] = {};
    for (uint32_t a = 0; a < layout.mAttribCount; ++a)
    {
        const uint32_t semantic = layout.mAttribs[a].mSemantic;
        // All lists are checked before the block is allocated, so a refusal has nothing to free.
        if (!ListsCover(*source.mMesh, semantic, source.mVertexCount))
        {
            VEL_LOG(kLogError, "PrepareVertexData: the mesh's vertex lists are shorter than its %u vertices",
                    source.mVertexCount);
            VEL_REPORT("false", nullptr, "PrepareVertexData: the mesh's vertex lists are shorter than its %u vertices",
                       source.mVertexCount);
            return;
        }
        packed[a] = HasPacking(semantic);
    }
    const size_t bytes = size_t{effect.mVertexStride} * source.mVertexCount;
    // A mesh without vertices still gets a one-byte block, so that null keeps meaning failure.
    auto* block = static_cast<uint8_t*>(VEL_ALLOC(bytes == 0 ? 1 : bytes));
    // Zeroes padding between attributes and the attributes that have no packing, which the loop
    // below leaves untouched.
    memset(block, 0, bytes);
    for (uint32_t vertex = 0; vertex < source.mVertexCount; ++vertex)
    {
        // With a stride of 24, vertex 10 starts at byte 240; the attribute's own offset is added
        // to that.
        uint8_t* base = block + size_t{vertex} * effect.mVertexStride;
        for (uint32_t a = 0; a < layout.mAttribCount; ++a)
        {
            if (packed[a])
                PackAttribute(*source.mMesh, layout.mAttribs[a].mSemantic, vertex, base + layout.mAttribs[a].mOffset);
        }
    }
    outVertices = block;
}

// Takes over both arrays whatever the outcome: they are freed here on refusal, or queued as owned
// sources. The two outputs are written only when the result is true.
bool ForgeRenderer::RequestBufferUpdate(uint8_t* vertices, uint32_t vertexCount, uint16_t* indices,
                                        uint32_t indexCount, ShaderEffectType effectType, int32_t& outFirstVertex,
                                        int32_t& outFirstIndex)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::ForgeRenderer::RequestBufferUpdate", __FILE__, __LINE__);
    GeometryBufferSet* set = ModelSetOf(effectType);
    // Cursors count elements while offsets count bytes: a cursor of 300 gives offset 600, and 90
    // indices add 180 bytes, ending at 780. The arithmetic is widened to 64 bits before
    // multiplying.
    const uint64_t indexOffset = uint64_t{gModelIndexCursor} * sizeof(uint16_t);
    const uint64_t indexSize = uint64_t{indexCount} * sizeof(uint16_t);
    bool fits = set != nullptr;
    // The end must stay strictly below the buffer size, so a mesh that would end exactly on the
    // last byte is refused too.
    if (fits && indexOffset + indexSize >= gModelIndexBuffer->mSize)
    {
        VEL_LOG(kLogError, "Ran out of memory  for 3d model index buffer!");
        VEL_REPORT("bufferUpdate.mDstOffset + bufferUpdate.mSize < indexBuffer->mSize", nullptr);
        fits = false;
    }
    // The set may be null once fits is false, so stride and offset fall back to 0 instead of
    // reading it.
    const uint32_t stride = fits ? gShaderEffects[static_cast<size_t>(effectType)].mVertexStride : 0;
    const uint64_t vertexOffset = fits ? uint64_t{set->mVertexCursor} * stride : 0;
    const uint64_t vertexSize = uint64_t{vertexCount} * stride;
    if (fits && vertexOffset + vertexSize >= set->mBuffers[0]->mSize)
    {
        VEL_LOG(kLogError, "Ran out of memory for 3D model geometry buffers!");
        VEL_REPORT("bufferUpdate.mDstOffset + bufferUpdate.mSize < vertexBuffer->mSize", nullptr);
        fits = false;
    }
    // A mesh that does not fit is refused whole: nothing is copied past a buffer and the cursors
    // stay where they are, so the next mesh that fits is placed as usual.
    if (!fits)
    {
        VEL_FREE(vertices);
        VEL_FREE(indices);
        return false;
    }
    outFirstIndex = static_cast<int32_t>(gModelIndexCursor);
    // The bytes are copied at a later frame begin, but the cursor moves now, so the next mesh is
    // given the range after this one even while the copy is pending.
    QueueBufferUpdate(gModelIndexBuffer, indexOffset, indexSize, indices, true);
    gModelIndexCursor += indexCount;
    // Read before the cursor advances: the caller gets the position of its first vertex, counted
    // in vertices and not in bytes.
    outFirstVertex = static_cast<int32_t>(set->mVertexCursor);
    QueueBufferUpdate(set->mBuffers[0], vertexOffset, vertexSize, vertices, true);
    set->mVertexCursor += vertexCount;
    return true;
}

}  // namespace vel
