#pragma once
// GrannyMeshData: one mesh of a loaded model file as the renderer sees it. Present so far: the
// per-vertex component lists the model loader fills (32-bit words whose values must fit the
// renderer's packing: 16 bits for positions and texture coordinates, 8 bits for joints and
// weights), the index count, and the mesh's placement in the renderer's static model buffers.
// The loader, which fills the lists from a model file, comes with the model system.
#include <cstdint>
#include <vector>

namespace vel
{

struct GrannyMeshData
{
    std::vector<uint32_t> mPositions[4];  // x, y, z; the fourth list is not read by the renderer
    std::vector<uint32_t> mBoneIndices[4];
    std::vector<uint32_t> mBoneWeights[4];
    std::vector<uint32_t> mNormals;       // packed normals
    std::vector<uint32_t> mTexCoords[2];  // u, v
    int32_t mFirstVertex = 0;             // in the static vertex buffer of the mesh's effect
    int32_t mFirstIndex = 0;              // in the shared static index buffer
    int32_t mIndexCount = 0;
};

// What the renderer converts: the mesh holding the lists, its vertex and index counts.
struct ModelVertexSource
{
    const GrannyMeshData* mMesh = nullptr;
    uint32_t mVertexCount = 0;
    uint32_t mIndexCount = 0;
};

}  // namespace vel
