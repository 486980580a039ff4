#pragma once
// GrannyMeshData: one mesh of a loaded model file as the renderer sees it. The model module
// (Granny3D) fills it when it prepares a model: per-vertex lists of 32-bit words in the renderer's
// packing (binary16 positions and texture coordinates in the low 16 bits, bone index and weight
// bytes, normals as three 10-bit fields), which live only until the renderer has copied them into
// its shared model buffers; the mesh's place in those buffers; its skinning binding with the
// per-bone boxes the culling reads; its texture, name and kind.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector4.h"

#include <cstdint>
#include <vector>

namespace vel
{

struct GrannyMeshBinding;

// Outlines and shadow meshes are drawn by their own passes and count no triangles.
enum class GrannyMeshKind : uint8_t
{
    Ordinary = 0,
    Outline = 1,
    Shadow = 2,
};

// The runtime binding of a mesh to its model's skeleton. The bone index table belongs to the
// binding and goes with it.
struct MeshBinding
{
    GrannyMeshBinding* mMeshBindingPtr = nullptr;
    const int32_t* mBoneIndices = nullptr;  // one skeleton bone per bone binding
    int32_t mBindingCount = 0;
    // Two corners per bone binding, in bone space: its box's maximum, then its minimum.
    std::vector<Vector4> mBoneBoundingBoxes;
};

struct GrannyMeshData
{
    std::vector<uint32_t> mPositions[4];  // x, y, z; the fourth list is not read by the renderer
    std::vector<uint32_t> mBoneIndices[4];
    std::vector<uint32_t> mBoneWeights[4];
    std::vector<uint32_t> mNormals;       // packed normals
    std::vector<uint32_t> mTexCoords[2];  // u, v
    MeshBinding mBinding;
    int32_t mFirstVertex = 0;  // in the static vertex buffer of the mesh's effect
    int32_t mFirstIndex = 0;   // in the shared static index buffer
    int32_t mIndexCount = 0;
    HashGuid mTexture;  // empty for none
    HashGuid mName;
    GrannyMeshKind mKind = GrannyMeshKind::Ordinary;
};

// What the renderer converts: the mesh holding the lists, its vertex and index counts.
struct ModelVertexSource
{
    const GrannyMeshData* mMesh = nullptr;
    uint32_t mVertexCount = 0;
    uint32_t mIndexCount = 0;
};

}  // namespace vel
