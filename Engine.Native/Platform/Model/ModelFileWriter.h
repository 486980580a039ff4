#pragma once
// Builds model files (ModelFileFormat.md) in memory from plain structures, for the tools and the
// tests; the game never links it. It writes what it is given without judging it, so a test can
// describe a file the reader must refuse (a parent after its child, a mesh naming a missing
// material) as easily as a good one. Indices in the structures are positions in the content's
// arrays; strings are stored once each.
#include "Platform/Model/GrannyRuntime.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

struct ModelWriterTransform
{
    std::array<float, 3> mTranslation{0.0f, 0.0f, 0.0f};
    std::array<float, 4> mRotation{0.0f, 0.0f, 0.0f, 1.0f};  // (x, y, z, w)
    std::array<float, 3> mScale{1.0f, 1.0f, 1.0f};
};

struct ModelWriterBone
{
    std::string mName;
    int32_t mParent = -1;
    float mLodError = 0.0f;
    ModelWriterTransform mRest;
};

struct ModelWriterSkeleton
{
    std::string mName;
    std::vector<ModelWriterBone> mBones;
};

struct ModelWriterModel
{
    std::string mName;
    uint32_t mSkeleton = 0;
    std::vector<uint32_t> mMeshes;
};

struct ModelWriterBinding
{
    std::string mBoneName;
    std::array<float, 3> mMin{0.0f, 0.0f, 0.0f};
    std::array<float, 3> mMax{0.0f, 0.0f, 0.0f};
};

// The names of the skinned layout's five components.
std::vector<std::string> SkinnedVertexComponentNames();

struct ModelWriterMesh
{
    std::string mName;
    std::vector<std::string> mComponentNames = SkinnedVertexComponentNames();
    std::vector<GrannySkinnedVertex> mVertices;
    std::vector<uint16_t> mIndices;
    std::vector<ModelWriterBinding> mBindings;
    std::vector<uint32_t> mMaterials;
};

struct ModelWriterMaterial
{
    std::vector<uint32_t> mMaps;  // materials
    int32_t mTexture = -1;
};

struct ModelWriterTexture
{
    std::string mFromFileName;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mEncoding = GrannyRawTextureEncoding;
    uint32_t mSubFormat = 0;
    bool mHasAlpha = false;
    // Images, each a list of levels, each its bytes.
    std::vector<std::vector<std::vector<uint8_t>>> mImages;
};

struct ModelWriterTrack
{
    std::string mBoneName;
    std::vector<ModelWriterTransform> mKeys;
};

struct ModelWriterTrackGroup
{
    std::string mName;
    std::vector<ModelWriterTrack> mTracks;
};

struct ModelWriterAnimation
{
    std::string mName;
    float mDuration = 0.0f;
    float mTimeStep = 1.0f / 30.0f;
    std::vector<ModelWriterTrackGroup> mGroups;
};

struct ModelFileContent
{
    std::vector<ModelWriterSkeleton> mSkeletons;
    std::vector<ModelWriterModel> mModels;
    std::vector<ModelWriterMesh> mMeshes;
    std::vector<ModelWriterMaterial> mMaterials;
    std::vector<ModelWriterTexture> mTextures;
    std::vector<ModelWriterAnimation> mAnimations;
    // When larger than the file, zero bytes after the sections make the file this long.
    uint32_t mPaddedSize = 0;
};

class ModelFileWriter
{
public:
    // The file's bytes. Sections without records are left out.
    static std::vector<uint8_t> Write(const ModelFileContent& content);
    // The optimized form: the whole file as one raw LZ4 block.
    static std::vector<uint8_t> Compress(const std::vector<uint8_t>& file);
};

}  // namespace vel
