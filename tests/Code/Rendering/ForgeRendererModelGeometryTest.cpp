// The static model geometry, headless: vertices packed in the model effects' layouts, placements
// consecutive per layout with one shared index range, the copies landing at the next frame begin,
// and meshes that do not fit refused whole.
#include "Code/Helpers/GrannyMeshData.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
constexpr uint32_t kGrannyStride = 24;  // POSITION 8, NORMAL, JOINTS, WEIGHTS, TEXCOORD0 4 each
constexpr uint32_t kShadowStride = 16;  // POSITION 8, JOINTS, WEIGHTS 4 each

// A mesh whose vertex v holds values derived from v, each within its packing's width.
GrannyMeshData MakeMesh(uint32_t vertexCount, int32_t indexCount)
{
    // Vertex 1 gets position 0x1001, 0x2001, 0x3001, joints 1, 11, 21, 31 and weights 101, 111,
    // 121, 131, so a swapped component or a wrong vertex shows up in the packed words. The largest
    // weight is 130 + v, which reaches the top of a byte at v = 125.
    GrannyMeshData mesh;
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        for (uint32_t k = 0; k < 3; ++k)
            mesh.mPositions[k].push_back(0x1000u * (k + 1) + v);
        for (uint32_t k = 0; k < 4; ++k)
        {
            mesh.mBoneIndices[k].push_back(10u * k + v);
            mesh.mBoneWeights[k].push_back(100u + 10u * k + v);
        }
        mesh.mNormals.push_back(0xABC00000u + v);
        mesh.mTexCoords[0].push_back(0x3C00u + v);
        mesh.mTexCoords[1].push_back(0x3800u + v);
    }
    // Just the count is set; the index values themselves are made up in Place.
    mesh.mIndexCount = indexCount;
    return mesh;
}

// The offset is in bytes and need not be aligned for a uint32_t, because the word is copied out
// instead of being read through a cast pointer.
uint32_t WordAt(const uint8_t* bytes, size_t offset)
{
    uint32_t word = 0;
    memcpy(&word, bytes + offset, sizeof(word));
    return word;
}

// Each test runs on a renderer started for it, and the expected first vertex and first index of 0
// rely on nothing having been placed before.
class ForgeRendererModelGeometryTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mRenderer.Start()); }
    // gtest calls this even when the assertion in SetUp failed, so Stop can follow a Start that
    // returned false.
    void TearDown() override { mRenderer.Stop(); }

    // Prepares and places `mesh` with indices 0, 1, 2, ...; false when refused.
    bool Place(GrannyMeshData& mesh, ShaderEffectType effect)
    {
        const auto vertexCount = static_cast<uint32_t>(mesh.mPositions[0].size());
        uint8_t* vertices = nullptr;
        ForgeRenderer::PrepareVertexData(ModelVertexSource{&mesh, vertexCount, static_cast<uint32_t>(mesh.mIndexCount)},
                                         vertices, effect);
        // One element more than the mesh has, so a mesh without indices still asks for 2 bytes and
        // not 0.
        auto* indices = static_cast<uint16_t*>(VEL_ALLOC(sizeof(uint16_t) * (mesh.mIndexCount + 1)));
        // Index i gets the value i + mIndexCount: a mesh of 6 stores 6 to 11, one of 3 stores 3 to
        // 5. The values serve as marks for the readback; nothing here draws with them.
        for (int32_t i = 0; i < mesh.mIndexCount; ++i)
            indices[i] = static_cast<uint16_t>(i + mesh.mIndexCount);
        // The call writes the placement into mFirstVertex and mFirstIndex of the mesh, both
        // counted in elements and not in bytes.
        return ForgeRenderer::RequestBufferUpdate(vertices, vertexCount, indices, static_cast<uint32_t>(mesh.mIndexCount),
                                                  effect, mesh.mFirstVertex, mesh.mFirstIndex);
    }

    static const uint8_t* VertexBytes(ShaderEffectType effect)
    {
        // The effect's record names the geometry set, so effects with the same mVertexBufferIndex
        // share one buffer.
        const ShaderEffect& record = gShaderEffects[static_cast<size_t>(effect)];
        return static_cast<const uint8_t*>(gModelGeometrySets[record.mVertexBufferIndex].mBuffers[0]->mCpuMappedAddress);
    }

    static const uint8_t* IndexBytes() { return static_cast<const uint8_t*>(gModelIndexBuffer->mCpuMappedAddress); }

    test::HeadlessRenderer mRenderer;
};

TEST_F(ForgeRendererModelGeometryTest, VerticesArePackedInTheLayoutOfTheirEffect)
{
    // The byte offsets below are built on these strides, so a changed layout stops the test here.
    ASSERT_EQ(gShaderEffects[static_cast<size_t>(ShaderEffectType::Granny3D)].mVertexStride, kGrannyStride);
    ASSERT_EQ(gShaderEffects[static_cast<size_t>(ShaderEffectType::Shadow3D)].mVertexStride, kShadowStride);
    const GrannyMeshData mesh = MakeMesh(2, 3);
    uint8_t* granny = nullptr;
    uint8_t* shadow = nullptr;
    ForgeRenderer::PrepareVertexData(ModelVertexSource{&mesh, 2, 3}, granny, ShaderEffectType::Granny3D);
    ForgeRenderer::PrepareVertexData(ModelVertexSource{&mesh, 2, 3}, shadow, ShaderEffectType::Shadow3D);
    ASSERT_NE(granny, nullptr);
    ASSERT_NE(shadow, nullptr);
    // Vertex 1 of each.
    EXPECT_EQ(WordAt(granny, kGrannyStride + 0), 0x1001u | (0x2001u << 16)) << "x | y << 16";
    EXPECT_EQ(WordAt(granny, kGrannyStride + 4), 0x3001u) << "z";
    EXPECT_EQ(WordAt(granny, kGrannyStride + 8), 0xABC00001u) << "normal";
    // Component 0 goes into the highest byte: 1, 11, 21, 31 become 0x010B151F.
    EXPECT_EQ(WordAt(granny, kGrannyStride + 12), (1u << 24) | (11u << 16) | (21u << 8) | 31u) << "joints";
    EXPECT_EQ(WordAt(granny, kGrannyStride + 16), (101u << 24) | (111u << 16) | (121u << 8) | 131u) << "weights";
    EXPECT_EQ(WordAt(granny, kGrannyStride + 20), 0x3C01u | (0x3801u << 16)) << "u | v << 16";
    // The joints follow the 8 position bytes directly, at byte 16 + 8 = 24 for vertex 1.
    EXPECT_EQ(WordAt(shadow, kShadowStride + 8), (1u << 24) | (11u << 16) | (21u << 8) | 31u) << "no normal here";
    EXPECT_EQ(WordAt(shadow, kShadowStride + 12), (101u << 24) | (111u << 16) | (121u << 8) | 131u);
    // PrepareVertexData allocates its output, and a caller that does not pass it on frees it with
    // VEL_FREE.
    VEL_FREE(granny);
    VEL_FREE(shadow);

    // Lists shorter than the vertex count are refused, never read past.
    GrannyMeshData shortMesh = MakeMesh(2, 3);
    shortMesh.mNormals.pop_back();
    test::AssertRecorder asserts;
    // The non-null start value, never dereferenced, shows that the refusal itself writes null.
    uint8_t* refused = reinterpret_cast<uint8_t*>(1);
    ForgeRenderer::PrepareVertexData(ModelVertexSource{&shortMesh, 2, 3}, refused, ShaderEffectType::Granny3D);
    EXPECT_EQ(refused, nullptr);
    EXPECT_TRUE(asserts.Saw("shorter than its 2 vertices"));
}

TEST_F(ForgeRendererModelGeometryTest, PlacementsAreConsecutivePerLayoutWithOneSharedIndexRangeAndLandAtFrameBegin)
{
    // Granny3D hands out vertices 0 to 2 and 3 to 6, Shadow3D 0 and 1, while the index ranges
    // follow one another in call order: 0 to 5, 6 to 8, 9 to 11.
    GrannyMeshData first = MakeMesh(3, 6);
    GrannyMeshData between = MakeMesh(2, 3);
    GrannyMeshData second = MakeMesh(4, 3);
    ASSERT_TRUE(Place(first, ShaderEffectType::Granny3D));
    ASSERT_TRUE(Place(between, ShaderEffectType::Shadow3D));
    ASSERT_TRUE(Place(second, ShaderEffectType::Granny3D));
    EXPECT_EQ(first.mFirstVertex, 0);
    EXPECT_EQ(first.mFirstIndex, 0);
    EXPECT_EQ(between.mFirstVertex, 0) << "a layout of its own";
    EXPECT_EQ(between.mFirstIndex, 6);
    EXPECT_EQ(second.mFirstVertex, 3) << "the other layout does not move this one's range";
    EXPECT_EQ(second.mFirstIndex, 9);

    const uint8_t* grannyBytes = VertexBytes(ShaderEffectType::Granny3D);
    const uint8_t* shadowBytes = VertexBytes(ShaderEffectType::Shadow3D);
    ASSERT_NE(grannyBytes, nullptr);
    ASSERT_NE(shadowBytes, nullptr);
    // Byte 76 is the z word of the second mesh's vertex 0, which is 0x3000 once copied. No z used
    // here is 0, so reading 0 means nothing has arrived.
    EXPECT_EQ(WordAt(grannyBytes, 3 * kGrannyStride + 4), 0u) << "nothing is copied before the frame begins";
    // The addresses taken above are read again after the frame, so the buffers have to stay mapped
    // where they are.
    mRenderer.RunFrame();
    // The second mesh's vertex 1 sits at vertex 3 + 1 of the Granny3D buffer.
    EXPECT_EQ(WordAt(grannyBytes, 4 * kGrannyStride + 4), 0x3001u);
    EXPECT_EQ(WordAt(grannyBytes, 2 * kGrannyStride + 4), 0x3002u) << "the first mesh's last vertex";
    EXPECT_EQ(WordAt(shadowBytes, kShadowStride + 0), 0x1001u | (0x2001u << 16));
    std::vector<uint16_t> indices(12);
    memcpy(indices.data(), IndexBytes(), indices.size() * sizeof(uint16_t));
    EXPECT_EQ(indices, (std::vector<uint16_t>{6, 7, 8, 9, 10, 11, 3, 4, 5, 3, 4, 5}));
}

TEST_F(ForgeRendererModelGeometryTest, AMeshThatDoesNotFitIsReportedAndRefusedWithTheCursorsUnchanged)
{
    GrannyMeshData placed = MakeMesh(1, 3);
    ASSERT_TRUE(Place(placed, ShaderEffectType::Granny3D));
    const uint64_t indexBytes = gModelIndexBuffer->mSize;
    const uint64_t vertexBytes =
        gModelGeometrySets[gShaderEffects[static_cast<size_t>(ShaderEffectType::Granny3D)].mVertexBufferIndex]
            .mBuffers[0]->mSize;
    {
        // The buffer's end is not reachable: a mesh that would end exactly there is refused too.
        GrannyMeshData tooManyIndices = MakeMesh(1, static_cast<int32_t>(indexBytes / 2 - 3));
        test::AssertRecorder asserts;
        LogCapture errors(kLogError);
        // With 3 indices placed, a buffer of N bytes would be filled to 6 + (N - 6) = N, and the
        // strict comparison refuses that. The mesh's single vertex would have fitted.
        EXPECT_FALSE(Place(tooManyIndices, ShaderEffectType::Granny3D));
        // Both spaces after "memory" belong to the logged text.
        EXPECT_TRUE(errors.Contains("Ran out of memory  for 3d model index buffer!"));
        EXPECT_TRUE(asserts.Saw("bufferUpdate.mDstOffset + bufferUpdate.mSize < indexBuffer->mSize"));
    }
    {
        // One vertex is already placed, so N / 24 more, even rounded down, end past N bytes
        // whatever the buffer size. The 3 indices would fit but must not be taken either.
        GrannyMeshData tooManyVertices = MakeMesh(static_cast<uint32_t>(vertexBytes / kGrannyStride), 3);
        test::AssertRecorder asserts;
        LogCapture errors(kLogError);
        EXPECT_FALSE(Place(tooManyVertices, ShaderEffectType::Granny3D));
        EXPECT_TRUE(errors.Contains("Ran out of memory for 3D model geometry buffers!"));
        EXPECT_TRUE(asserts.Saw("bufferUpdate.mDstOffset + bufferUpdate.mSize < vertexBuffer->mSize"));
    }
    GrannyMeshData next = MakeMesh(2, 3);
    ASSERT_TRUE(Place(next, ShaderEffectType::Granny3D));
    // Vertex 1 and index 3 come straight after the first mesh, so neither refused mesh moved a
    // cursor, not even for the half that had room.
    EXPECT_EQ(next.mFirstVertex, 1);
    EXPECT_EQ(next.mFirstIndex, 3);
    mRenderer.RunFrame();
    // Vertex 1 of the buffer is vertex 0 of the last mesh, hence z 0x3000 and not 0x3001.
    EXPECT_EQ(WordAt(VertexBytes(ShaderEffectType::Granny3D), kGrannyStride + 4), 0x3000u);
}

}  // namespace
}  // namespace vel
