// Mesh preparation: each mesh of a model file becomes a GrannyMeshData whose vertices are packed
// compactly (binary16 positions and coordinates, 10-bit normals) and handed to the renderer's
// shared model buffers, with its skinning binding, its bone boxes, its kind and its texture. A
// model hot-loaded from its source also has its mesh textures created from the file, and each
// ordinary mesh gets a shadow twin.
#include "Code/Helpers/Granny3D.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3DState.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Rendering/SurfaceFormat.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vel
{

namespace
{
// Bit patterns of binary16: one sign bit, five exponent bits, ten mantissa bits. 0x7C00 is a full
// exponent with an empty mantissa, which is infinity; 0x7E00 adds the top mantissa bit, which
// makes it a quiet NaN.
constexpr uint32_t kHalfSignMask = 0x8000;
constexpr uint32_t kHalfNaN = 0x7E00;
constexpr uint32_t kHalfInfinity = 0x7C00;
constexpr uint32_t kFloatMagnitudeMask = 0x7FFFFFFF;
constexpr uint32_t kFloatInfinityBits = 0x7F800000;
// The largest finite binary16 is 65504. Because PackHalf truncates, values from there to just
// below 65536 still give 0x7BFF, so infinity starts at 65536.
constexpr uint32_t kFloatHalfOverflowBits = 0x47800000;  // 65536
constexpr uint32_t kFloatHalfMinimumBits = 0x38800000;   // 2^-14, the smallest normal binary16
// The exponent biases of the two formats differ by 127 - 15 = 112, and 112 << 23 is 0x38000000.
// The shift below drops the 23 - 10 = 13 mantissa bits that binary16 has no room for.
constexpr uint32_t kFloatToHalfExponentBias = 0x38000000;
constexpr uint32_t kFloatToHalfMantissaShift = 13;

// The largest value of a 10-bit field.
constexpr float kNormalScale = 1023.0f;
// Coordinates a little outside 0..1 come from exporters' rounding and are let through silently.
constexpr float kUvTolerance = 0.009f;

// Further levels in the file are ignored.
constexpr int32_t kMaxTextureLevels = 4;
constexpr int32_t kRgbaBytesPerPixel = 4;

// Turns a null name into an empty one, so the result can go to a string view, a log format or the
// interning without another test. The text still belongs to the mesh.
const char* MeshNameOf(const GrannyMesh* mesh)
{
    return mesh->Name != nullptr ? mesh->Name : "";
}

// The kind comes from a case-sensitive substring of the name. Outline is tested first, so a name
// holding both words is an outline.
GrannyMeshKind KindOf(const char* meshName)
{
    const std::string_view name = meshName;
    if (name.find("Outline") != std::string_view::npos)
        return GrannyMeshKind::Outline;
    if (name.find("ShadowMesh") != std::string_view::npos)
        return GrannyMeshKind::Shadow;
    return GrannyMeshKind::Ordinary;
}

// The texture of the first map of the mesh's first material; null for none.
const GrannyTexture* TextureOf(const GrannyMesh* mesh)
{
    if (mesh->MaterialBindingCount <= 0 || mesh->MaterialBindings == nullptr)
        return nullptr;
    const GrannyMaterial* material = mesh->MaterialBindings[0].Material;
    if (material == nullptr || material->MapCount <= 0 || material->Maps == nullptr)
        return nullptr;
    // A map refers to a material of its own, and the texture hangs on that one, not on the mesh's
    // material.
    const GrannyMaterial* mapMaterial = material->Maps[0].Material;
    return mapMaterial != nullptr ? mapMaterial->Texture : nullptr;
}

// The same skeleton is given as source and target, so the bone index table leads into the model's
// own skeleton. `expression` is only the text of the check, which lets each caller report under
// its own name.
void BindMesh(MeshBinding& binding, const GrannyMesh* mesh, const GrannySkeleton* skeleton, const char* expression)
{
    binding.mMeshBindingPtr = GrannyNewMeshBinding(mesh, skeleton, skeleton);
    VEL_CHECK(binding.mMeshBindingPtr != nullptr, expression, nullptr);
    binding.mBoneIndices = GrannyGetMeshBindingToBoneIndices(binding.mMeshBindingPtr);
    binding.mBindingCount = GrannyGetMeshBindingBoneCount(binding.mMeshBindingPtr);
}

// Each call allocates a new block in 16-bit form, whatever the file stores. The size is at least
// one byte, so a mesh without indices still gets a block. The caller owns it until it passes it to
// UploadGeometry.
uint16_t* CopyIndices(const GrannyMesh* mesh, int32_t indexCount)
{
    auto* indices = static_cast<uint16_t*>(VEL_ALLOC(std::max<size_t>(size_t(indexCount) * sizeof(uint16_t), 1)));
    GrannyCopyMeshIndices(mesh, sizeof(uint16_t), indices);
    return indices;
}

// Places the vertices of `source` and the indices in the effect's shared buffers; both blocks go
// to the renderer (or are freed when it refuses them).
void UploadGeometry(const GrannyMeshData& source, int32_t vertexCount, uint16_t* indices, int32_t indexCount,
                    ShaderEffectType effect, int32_t& firstVertex, int32_t& firstIndex)
{
    // Staying null is the sign of a refusal. The index block has then not been handed on, so it is
    // freed here, and firstVertex and firstIndex keep the values they came with.
    uint8_t* vertices = nullptr;
    ForgeRenderer::PrepareVertexData(
        ModelVertexSource{&source, static_cast<uint32_t>(vertexCount), static_cast<uint32_t>(indexCount)}, vertices,
        effect);
    if (vertices == nullptr)
    {
        VEL_FREE(indices);
        return;
    }
    ForgeRenderer::RequestBufferUpdate(vertices, static_cast<uint32_t>(vertexCount), indices,
                                       static_cast<uint32_t>(indexCount), effect, firstVertex, firstIndex);
}

// Run this only after the last upload that reads the lists. The mesh keeps its binding, its index
// count and its place in the shared buffers. The three members in the loop are all arrays of four
// lists, which is why one loop can walk them.
void EmptyVertexLists(GrannyMeshData& mesh)
{
    for (auto* lists : {&mesh.mPositions, &mesh.mBoneIndices, &mesh.mBoneWeights})
        for (std::vector<uint32_t>& list : *lists)
            list.clear();
    mesh.mNormals.clear();
    mesh.mTexCoords[0].clear();
    mesh.mTexCoords[1].clear();
}

// Turns the array of vertex structs into one list per component, all of the same length, so entry
// v of every filled list belongs to vertex v. The fourth position list stays empty.
void PackVertices(HashGuid modelName, GrannyModelData& modelData, GrannyMeshData& mesh,
                  const GrannySkinnedVertex* vertices, int32_t vertexCount)
{
    const auto count = static_cast<size_t>(vertexCount);
    for (int axis = 0; axis < 3; ++axis)
        mesh.mPositions[axis].resize(count);
    for (int k = 0; k < 4; ++k)
    {
        mesh.mBoneIndices[k].resize(count);
        mesh.mBoneWeights[k].resize(count);
    }
    mesh.mNormals.resize(count);
    mesh.mTexCoords[0].resize(count);
    mesh.mTexCoords[1].resize(count);
    // The axis loops reach y and z through a pointer to x, so the bounds must keep x, y and z as
    // consecutive floats in that order.
    float* boundsMin = &modelData.mBoundsMin.x;
    float* boundsMax = &modelData.mBoundsMax.x;
    for (size_t v = 0; v < count; ++v)
    {
        const GrannySkinnedVertex& vertex = vertices[v];
        for (int axis = 0; axis < 3; ++axis)
            mesh.mPositions[axis][v] = Granny3D::PackHalf(vertex.Position[axis]);
        for (int k = 0; k < 4; ++k)
        {
            mesh.mBoneWeights[k][v] = vertex.BoneWeights[k];
            mesh.mBoneIndices[k][v] = vertex.BoneIndices[k];
        }
        mesh.mNormals[v] = Granny3D::PackNormal(vertex.Normal);
        const float u = vertex.UV[0];
        const float v0 = vertex.UV[1];
        // With the tolerance, 1.005 passes and 1.02 is reported. A reported coordinate is neither
        // clamped nor skipped: it is packed below like the others.
        if (u < -kUvTolerance || u > 1.0f + kUvTolerance || v0 < -kUvTolerance || v0 > 1.0f + kUvTolerance)
        {
            VEL_ASSERT_FAIL_MSG("Detected vertex UV values that aren't in 0-1 range for mesh model %s. UV[%f , %f] at "
                                "index %d ",
                                modelName.c_str(), static_cast<double>(u), static_cast<double>(v0),
                                static_cast<int32_t>(v));
        }
        mesh.mTexCoords[0][v] = Granny3D::PackHalf(u);
        mesh.mTexCoords[1][v] = Granny3D::PackHalf(v0);
        for (int axis = 0; axis < 3; ++axis)
        {
            // The bounds are widened from the unpacked positions, so they lose nothing to
            // binary16. They belong to the whole model: each mesh, whatever its kind, extends what
            // earlier meshes left, and nothing here resets them.
            boundsMin[axis] = std::min(boundsMin[axis], vertex.Position[axis]);
            boundsMax[axis] = std::max(boundsMax[axis], vertex.Position[axis]);
        }
    }
}

// Creates the mesh's texture from the file's first image; false (after a report) when the
// texture has no image or no alpha.
bool CreateTextureFromFile(HashGuid modelName, const GrannyMesh* mesh, const GrannyTexture* texture)
{
    // An image without levels has no pixels to create a texture from either.
    if (texture->ImageCount < 1 || texture->Images == nullptr || texture->Images[0].MIPLevelCount < 1)
    {
        VEL_LOG(kLogError, "No image found in granny texture. %s::%s", modelName.c_str(), MeshNameOf(mesh));
        VEL_ASSERT_FAIL_MSG("No image found in granny texture. %s::%s", modelName.c_str(), MeshNameOf(mesh));
        return false;
    }
    if (!GrannyTextureHasAlpha(texture))
    {
        VEL_LOG(kLogError, "Texture should have an alpha channel. It won't be loaded. %s", modelName.c_str());
        VEL_ASSERT_FAIL_MSG("Texture should have an alpha channel. It won't be loaded. %s", modelName.c_str());
        return false;
    }
    if (texture->ImageCount > 1)
    {
        VEL_LOG(kLogError, "More than one image found in granny texture. Only first image will be used. %s",
                modelName.c_str());
        VEL_CHECK(false, "grannyTexture->ImageCount < 2", nullptr,
                  "More than one image found in granny texture. Only first image will be used. %s", modelName.c_str());
    }
    const GrannyTextureImage& image = texture->Images[0];
    // Only this one compressed form is passed on as it is; any other encoding is decoded to four
    // bytes per pixel by the runtime.
    const bool keepBlocks =
        texture->Encoding == GrannyS3TCTextureEncoding && texture->SubFormat == GrannyS3TCBGRA8888InterpolatedAlpha;
    // Interpolated-alpha blocks are the BC3 layout; a BC7 format would decode them into wrong colours.
    const SurfaceFormat format = keepBlocks ? SurfaceFormat::Bc3 : SurfaceFormat::Rgba8;
    const int32_t levels = std::min(image.MIPLevelCount, kMaxTextureLevels);
    // The runtime's (and the GPU's) level sizes: halved, but never below one pixel.
    const auto levelSide = [](int32_t side, int32_t level) { return std::max(side >> level, 1); };
    std::vector<size_t> levelBytes(static_cast<size_t>(std::max(levels, 0)));
    size_t totalBytes = 0;
    for (int32_t k = 0; k < levels; ++k)
    {
        // Compressed levels take their size from the file, decoded ones from the dimensions. A 256
        // x 64 texture decodes to 65536, 16384, 4096 and 1024 bytes for its four levels, 87040 in
        // all.
        levelBytes[size_t(k)] = keepBlocks ? static_cast<size_t>(std::max(image.MIPLevels[k].PixelByteCount, 0))
                                           : size_t(levelSide(texture->Width, k)) *
                                                 size_t(levelSide(texture->Height, k)) * kRgbaBytesPerPixel;
        totalBytes += levelBytes[size_t(k)];
    }
    // One block holds the levels back to back, largest first and without padding. `level` walks
    // through it by exactly the sizes computed above, so sizes and copies must stay in step.
    auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(std::max<size_t>(totalBytes, 1)));
    uint8_t* level = pixels;
    for (int32_t k = 0; k < levels; ++k)
    {
        if (keepBlocks)
        {
            memcpy(level, image.MIPLevels[k].PixelBytes, levelBytes[size_t(k)]);
        }
        else
        {
            const int32_t width = levelSide(texture->Width, k);
            // The stride is the bare row width, which keeps the rows as tight as the computed
            // level size assumes.
            GrannyCopyTextureImage(texture, 0, k, GrannyRGBA8888PixelFormat, width, levelSide(texture->Height, k),
                                   width * kRgbaBytesPerPixel, level);
        }
        level += levelBytes[size_t(k)];
    }
    if (GameAssetManager::sInstance == nullptr)
    {
        VEL_LOG(kLogError, "No asset manager to create the texture %s of model %s", texture->FromFileName,
                modelName.c_str());
        VEL_FREE(pixels);
        // Returning true lets PrepareMesh go on to name the texture after the file and build the
        // shadow twin.
        return true;
    }
    // The pixel block is given up here: unlike in the branch above, nothing in this function frees
    // it after the call.
    GameAssetManager::sInstance->CreateTextureFromPixels(texture->Width, texture->Height, format, pixels,
                                                         static_cast<uint32_t>(totalBytes), texture->FromFileName,
                                                         static_cast<uint32_t>(std::max(levels, 0)));
    return true;
}
}  // namespace

uint32_t Granny3D::PackHalf(float value)
{
    uint32_t bits = 0;
    // Copying the bytes reads the bit pattern without breaking the aliasing rules.
    memcpy(&bits, &value, sizeof(bits));
    const uint32_t sign = (bits >> 16) & kHalfSignMask;
    const uint32_t magnitude = bits & kFloatMagnitudeMask;
    // A magnitude above the infinity pattern is a NaN. This test has to precede the next one,
    // which would turn a NaN into infinity.
    if (magnitude > kFloatInfinityBits)
        return sign | kHalfNaN;
    if (magnitude >= kFloatHalfOverflowBits)
        return sign | kHalfInfinity;
    // There are no subnormal results: anything smaller than 2^-14, about 0.000061, becomes a zero
    // of the same sign. This also keeps the subtraction below from wrapping.
    if (magnitude < kFloatHalfMinimumBits)
        return sign;
    return sign | ((magnitude - kFloatToHalfExponentBias) >> kFloatToHalfMantissaShift);
}

// Puts x in bits 20 to 29, y in bits 10 to 19 and z in bits 0 to 9. The normal (0, 0.5, 1) gives
// the fields 0, 512 and 1023, packed as 0x803FF.
uint32_t Granny3D::PackNormal(const float* normal)
{
    uint32_t packed = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        // The clamp keeps each field within its ten bits: 1.0 becomes 1023.5 and truncates to
        // 1023, so nothing spills into the neighbouring field. Negative components and NaN both
        // become 0, as neither passes the comparison.
        const float clamped = normal[axis] >= 0.0f ? std::min(normal[axis], 1.0f) : 0.0f;
        packed = (packed << 10) | static_cast<uint32_t>(clamped * kNormalScale + 0.5f);
    }
    return packed;
}

// Appends one entry to the model's meshes, or two when a shadow twin is made. The lists must be
// packed before an upload and emptied only after the last one.
void Granny3D::PrepareMesh(HashGuid modelName, GrannyModelData& modelData, const GrannyMesh* mesh,
                           const GrannySkeleton* skeleton, bool loadedFromSource)
{
    VEL_CHECK(mesh->BoneBindingCount <= kMaxBoneBindings, "meshes[i]->BoneBindingCount <= 90", nullptr,
              "Cannot create mesh with more than %d bones", kMaxBoneBindings);
    const int32_t vertexCount = GrannyGetMeshVertexCount(mesh);
    const GrannySkinnedVertex* vertices = GrannyGetMeshVertices(mesh);
    const int32_t indexCount = GrannyGetMeshIndexCount(mesh);
    uint16_t* indices = CopyIndices(mesh, indexCount);

    const size_t meshIndex = modelData.mMeshes.size();
    modelData.mMeshes.emplace_back();
    // This reference points into the vector, so nothing may be appended to mMeshes while it is
    // still in use.
    GrannyMeshData& prepared = modelData.mMeshes[meshIndex];
    BindMesh(prepared.mBinding, mesh, skeleton, "meshBinding.mMeshBindingPtr");
    prepared.mKind = KindOf(MeshNameOf(mesh));
    // Outlines do neither: they set no flag and add no triangles to the model's count.
    if (prepared.mKind == GrannyMeshKind::Shadow)
        modelData.mHasShadowMesh = true;
    else if (prepared.mKind == GrannyMeshKind::Ordinary)
        modelData.mTriangleCount += GrannyGetMeshTriangleCount(mesh);
    VEL_CHECK(mesh->BoneBindingCount == prepared.mBinding.mBindingCount,
              "meshes[i]->BoneBindingCount == meshBinding.mBindingCount", nullptr);
    for (int32_t b = 0; b < mesh->BoneBindingCount; ++b)
    {
        const GrannyBoneBinding& binding = mesh->BoneBindings[b];
        // Boxes go in pairs, so bone binding b has its maximum at index 2b and its minimum at 2b +
        // 1.
        prepared.mBinding.mBoneBoundingBoxes.push_back(
            Vector4{binding.OBBMax[0], binding.OBBMax[1], binding.OBBMax[2], 0.0f});
        prepared.mBinding.mBoneBoundingBoxes.push_back(
            Vector4{binding.OBBMin[0], binding.OBBMin[1], binding.OBBMin[2], 0.0f});
    }
    prepared.mName = HashGuid::Intern(MeshNameOf(mesh));
    PackVertices(modelName, modelData, prepared, vertices, vertexCount);

    prepared.mIndexCount = indexCount;
    const ShaderEffectType effect =
        prepared.mKind == GrannyMeshKind::Shadow ? ShaderEffectType::Shadow3D : ShaderEffectType::Granny3D;
    UploadGeometry(prepared, vertexCount, indices, indexCount, effect, prepared.mFirstVertex, prepared.mFirstIndex);

    if (const GrannyTexture* texture = TextureOf(mesh))
    {
        // This name stands unless a hot load creates the texture from the file; then the plain
        // file name replaces it below. A textured mesh gets past this block only in that case.
        prepared.mTexture = MakeTextureName(texture->FromFileName);
        // An optimized model's textures come from the packages; only a hot load reads the file's.
        if (!ConfigOptions::AutoHotLoad || !loadedFromSource)
            return;
        if (!CreateTextureFromFile(modelName, mesh, texture))
            return;
        prepared.mTexture = HashGuid::Intern(texture->FromFileName);
    }

    // A mesh without a texture reaches this point in either kind of load, so the source test is
    // needed again.
    if (!loadedFromSource || prepared.mKind != GrannyMeshKind::Ordinary)
    {
        EmptyVertexLists(prepared);
        return;
    }
    modelData.mHasShadowMesh = true;
    // The twin has its own skeleton binding and its own place in the buffers. Its name and texture
    // stay empty, and its triangles are not counted.
    GrannyMeshData twin;
    twin.mKind = GrannyMeshKind::Shadow;
    twin.mIndexCount = indexCount;
    BindMesh(twin.mBinding, mesh, skeleton, "shadowMeshBinding.mMeshBindingPtr");
    twin.mBinding.mBoneBoundingBoxes = prepared.mBinding.mBoneBoundingBoxes;
    // The vertices are read from `prepared`, because the twin's lists are empty. The indices are
    // copied afresh, because the first block went away with the first upload.
    UploadGeometry(prepared, vertexCount, CopyIndices(mesh, indexCount), indexCount, ShaderEffectType::Shadow3D,
                   twin.mFirstVertex, twin.mFirstIndex);
    EmptyVertexLists(prepared);
    // Appending may move the vector's storage and leave `prepared` dangling, so it comes last.
    modelData.mMeshes.push_back(std::move(twin));
}

}  // namespace vel
