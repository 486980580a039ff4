#pragma once
// The model module on the headless renderer over a temporary content tree: the model animation,
// optimized and source folders bound to it, the demo models written into it by the model writer,
// and small model files built per test. Every test ends with the module disposed and no runtime
// object alive.
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Model/ModelDemoContent.h"
#include "Platform/Model/ModelFileWriter.h"
#include "Platform/Os/FileSystem.h"
#include "Support/HeadlessRenderer.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vel::test
{

// A skeleton of named bones (each with its parent) and meshes of one triangle bound to the first
// bone; a mesh may carry a texture.
struct TestModelMesh
{
    std::string mName;
    int32_t mTexture = -1;  // index into the content's textures
    float mU = 0.5f;        // the texture coordinate u of the first vertex
};

inline ModelFileContent TestModel(const std::string& name, const std::vector<std::pair<std::string, int32_t>>& bones,
                                  const std::vector<TestModelMesh>& meshes,
                                  const std::vector<ModelWriterTexture>& textures = {})
{
    ModelFileContent content;
    ModelWriterSkeleton skeleton{name, {}};
    for (const auto& [boneName, parent] : bones)
        skeleton.mBones.push_back(ModelWriterBone{boneName, parent, 0.0f, {}});
    content.mSkeletons.push_back(skeleton);
    content.mTextures = textures;
    // Per texture a map material holding it, then the material a mesh binds.
    for (size_t t = 0; t < textures.size(); ++t)
    {
        content.mMaterials.push_back(ModelWriterMaterial{{}, static_cast<int32_t>(t)});
        content.mMaterials.push_back(ModelWriterMaterial{{static_cast<uint32_t>(2 * t)}, -1});
    }
    ModelWriterModel model{name, 0, {}};
    for (const TestModelMesh& source : meshes)
    {
        ModelWriterMesh mesh;
        mesh.mName = source.mName;
        const float corners[3][3] = {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, -1.0f}, {0.0f, 3.0f, 0.5f}};
        for (const auto& corner : corners)
        {
            GrannySkinnedVertex vertex{};
            for (int axis = 0; axis < 3; ++axis)
                vertex.Position[axis] = corner[axis];
            vertex.BoneWeights[0] = 255;
            vertex.Normal[2] = 1.0f;
            vertex.UV[0] = mesh.mVertices.empty() ? source.mU : 0.5f;
            vertex.UV[1] = 0.5f;
            mesh.mVertices.push_back(vertex);
        }
        mesh.mIndices = {0, 1, 2};
        mesh.mBindings.push_back(ModelWriterBinding{bones.front().first, {-1.0f, -2.0f, -3.0f}, {4.0f, 5.0f, 6.0f}});
        if (source.mTexture >= 0)
            mesh.mMaterials = {static_cast<uint32_t>(2 * source.mTexture + 1)};
        model.mMeshes.push_back(static_cast<uint32_t>(content.mMeshes.size()));
        content.mMeshes.push_back(std::move(mesh));
    }
    content.mModels.push_back(model);
    return content;
}

// A 4 x 4 texture with alpha: raw RGBA in two levels, or one level of interpolated-alpha blocks.
inline ModelWriterTexture TestTexture(const std::string& fromFileName, bool blocks)
{
    ModelWriterTexture texture;
    texture.mFromFileName = fromFileName;
    texture.mWidth = 4;
    texture.mHeight = 4;
    texture.mHasAlpha = true;
    if (blocks)
    {
        texture.mEncoding = GrannyS3TCTextureEncoding;
        texture.mSubFormat = GrannyS3TCBGRA8888InterpolatedAlpha;
        texture.mImages = {{std::vector<uint8_t>(16, 0x55)}};
    }
    else
    {
        texture.mImages = {{std::vector<uint8_t>(4 * 4 * 4, 0x80), std::vector<uint8_t>(2 * 2 * 4, 0x40)}};
    }
    return texture;
}

class Granny3DFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRenderer.Start());
        for (size_t i = 0; i < std::size(kDirectories); ++i)
        {
            mSavedDirectories[i] = FileSystem::GetResourceDirectory(kDirectories[i].mDirectory);
            std::filesystem::create_directories(mRoot.File(kDirectories[i].mFolder));
            FileSystem::SetResourceDirectory(kDirectories[i].mDirectory, mRoot.File(kDirectories[i].mFolder));
        }
        mSavedPaths = GameDataManager::sGrannyFilePaths;
        mSavedUsage = GameDataManager::sGrannyFileUsage;
        mSavedLiveCreate = ConfigOptions::LiveCreateTextures;
        mSavedAutoHotLoad = ConfigOptions::AutoHotLoad;
        GameAssetManager::Initialize(&mAssets, kResourcePackages1080);
        GameAssetManager::sInstance = &mAssets;
        for (const ModelDemoFile& file : BuildDemoModelFiles(false))
        {
            WriteBytes("GR2/" + file.mPath, file.mBytes);
            WriteBytes("GR2/" + OptimizedModelPath(file.mPath), ModelFileWriter::Compress(file.mBytes));
            const std::string stem = std::filesystem::path(file.mPath).stem().string();
            GameDataManager::sGrannyFilePaths[HashGuid::InternString(stem)] = file.mPath;
        }
    }

    void TearDown() override
    {
        Granny3D::Dispose();
        const GrannyLiveCounts live = GrannyGetLiveCounts();
        EXPECT_EQ(live.Files, 0);
        EXPECT_EQ(live.MeshBindings, 0);
        EXPECT_EQ(live.TrackMasks, 0);
        GameAssetManager::sInstance = nullptr;
        mAssets.Dispose();
        ConfigOptions::LiveCreateTextures = mSavedLiveCreate;
        ConfigOptions::AutoHotLoad = mSavedAutoHotLoad;
        GameDataManager::sGrannyFilePaths = mSavedPaths;
        GameDataManager::sGrannyFileUsage = mSavedUsage;
        for (size_t i = 0; i < std::size(kDirectories); ++i)
            FileSystem::SetResourceDirectory(kDirectories[i].mDirectory, mSavedDirectories[i]);
        mRenderer.Stop();
    }

    void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        const std::filesystem::path path = mRoot.File(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The source form under "GR2/<folder>/<name>.gr2", registered as the data loader would.
    void WriteSource(const std::string& name, const ModelFileContent& content, const std::string& folder = "Test")
    {
        const std::string path = folder + "/" + name + ".gr2";
        WriteBytes("GR2/" + path, ModelFileWriter::Write(content));
        GameDataManager::sGrannyFilePaths[HashGuid::InternString(name)] = path;
    }

    void WriteOptimized(const std::string& name, const ModelFileContent& content) const
    {
        WriteBytes("GR2/_Optimized/" + name + ".gr2.lz4", ModelFileWriter::Compress(ModelFileWriter::Write(content)));
    }

    // Moves a file's modification time by whole seconds, so that the source/optimized order is
    // decided without waiting.
    void Age(const std::string& relative, int seconds) const
    {
        const std::filesystem::path path = mRoot.File(relative);
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(seconds));
    }

    static const GrannyModelData* ModelData(const char* name)
    {
        const auto found = Granny3D::GetModelData().find(HashGuid(name));
        return found != Granny3D::GetModelData().end() ? &found->second : nullptr;
    }

    struct BoundDirectory
    {
        uint32_t mDirectory;
        const char* mFolder;
    };
    static constexpr BoundDirectory kDirectories[] = {
        {kResourceModelAnimations, "Game/Animations/Model"},
        {kResourceOptimisedModels, "GR2/_Optimized"},
        {kResourceModels, "GR2"},
    };

    HeadlessRenderer mRenderer;
    TempDir mRoot;
    GameAssetManager mAssets;
    std::string mSavedDirectories[std::size(kDirectories)];
    std::unordered_map<HashGuid, std::string, HashGuidHash> mSavedPaths;
    std::unordered_map<HashGuid, GrannyFileUsage, HashGuidHash> mSavedUsage;
    bool mSavedLiveCreate = false;
    bool mSavedAutoHotLoad = false;
};

}  // namespace vel::test
