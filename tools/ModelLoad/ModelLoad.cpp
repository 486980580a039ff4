// Loads models of a content tree through the model module on the headless renderer and prints
// what it prepared:
//   ModelLoad CONTENT NAME... [--live] [--autohotload] [--reload NAME]...
// The model animation, optimized and source folders are bound to CONTENT's "Game/Animations/Model",
// "GR2/_Optimized" and "GR2", and the source paths are found as the game data's loader finds them.
// After the start-up (which loads "Blank_Mesh") each NAME is loaded; each --reload NAME then has
// its source file touched and is loaded again. --live and --autohotload turn on LiveCreateTextures
// and AutoHotLoad. Log lines and assertions are printed as they come ("assert: ..."), then per
// model ("Blank_Mesh" first) a "model" line, a "mesh" line per prepared mesh and a "texture" line
// per mesh texture made from the file's pixels; a reloaded model is printed again after its reload.
#include "../Common/HeadlessToolRenderer.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/SurfaceFormat.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr uint32_t kSwapChainSide = 64;

struct Arguments
{
    std::string mContent;
    std::vector<std::string> mNames;
    std::vector<std::string> mReloads;
    bool mLive = false;
    bool mAutoHotLoad = false;
};

bool ParseArguments(int argc, char** argv, Arguments& out)
{
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--live") == 0)
            out.mLive = true;
        else if (strcmp(argv[i], "--autohotload") == 0)
            out.mAutoHotLoad = true;
        else if (strcmp(argv[i], "--reload") == 0 && i + 1 < argc)
            out.mReloads.emplace_back(argv[++i]);
        else if (argv[i][0] == '-')
            return false;
        else if (out.mContent.empty())
            out.mContent = argv[i];
        else
            out.mNames.emplace_back(argv[i]);
    }
    return !out.mContent.empty() && !out.mNames.empty();
}

void PrintLogLine(void*, uint32_t, const char* line, size_t length)
{
    fwrite(line, 1, length, stdout);
}

bool PrintAssertion(const char* expression, const char* message, const char*, uint32_t, const char*)
{
    printf("assert: %s\n", message != nullptr ? message : (expression != nullptr ? expression : ""));
    return true;
}

// The code a texture made from pixels was created with, from its GPU format; -1 when unknown.
int32_t SurfaceCodeOf(const ForgeTexture* texture)
{
    const GpuTexture* resource = texture != nullptr ? texture->GetTextureResource() : nullptr;
    if (resource == nullptr)
        return -1;
    for (SurfaceFormat format : {SurfaceFormat::Rgba8, SurfaceFormat::Bc3})
    {
        if (resource->mFormat == GetSurfacePlatformFormat(format))
            return static_cast<int32_t>(format);
    }
    return -1;
}

void PrintModel(HashGuid name, const GameAssetManager& assets)
{
    GrannyFileEntry entry;
    Granny3D::GetModelFile(name, entry);
    const auto found = Granny3D::GetModelData().find(name);
    if (found == Granny3D::GetModelData().end())
    {
        printf("model %s missing\n", name.c_str());
        return;
    }
    const GrannyModelData& model = found->second;
    printf("model %s placeholder %d meshes %zu triangles %d bones %d shadow %d bounds %g %g %g %g %g %g\n",
           name.c_str(), entry.mPlaceholder, model.mMeshes.size(), model.mTriangleCount, model.mBoneCount,
           model.mHasShadowMesh ? 1 : 0, static_cast<double>(model.mBoundsMin.x),
           static_cast<double>(model.mBoundsMin.y), static_cast<double>(model.mBoundsMin.z),
           static_cast<double>(model.mBoundsMax.x), static_cast<double>(model.mBoundsMax.y),
           static_cast<double>(model.mBoundsMax.z));
    for (size_t i = 0; i < model.mMeshes.size(); ++i)
    {
        const GrannyMeshData& mesh = model.mMeshes[i];
        const bool kept = !mesh.mPositions[0].empty();
        printf("mesh %zu %s kind %d effect %s first %d %d count %d texture %s arrays %s\n", i,
               mesh.mName.empty() ? "-" : mesh.mName.c_str(), static_cast<int>(mesh.mKind),
               mesh.mKind == GrannyMeshKind::Shadow ? "Shadow3D" : "Granny3D", mesh.mFirstVertex, mesh.mFirstIndex,
               mesh.mIndexCount, mesh.mTexture.empty() ? "-" : mesh.mTexture.c_str(), kept ? "kept" : "empty");
        const TextureData* slot = TextureHandleManager::Get(assets.FindPendingHotloadHandle(mesh.mTexture));
        if (slot != nullptr && slot->mTexturePtr != nullptr)
            printf("texture %s code %d\n", mesh.mTexture.c_str(), SurfaceCodeOf(slot->mTexturePtr));
    }
}

// Makes the name's source file newer than anything read before this run's reload.
void TouchSource(HashGuid name)
{
    const auto path = GameDataManager::sGrannyFilePaths.find(name);
    if (path == GameDataManager::sGrannyFilePaths.end())
    {
        printf("no source file for %s\n", name.c_str());
        return;
    }
    std::error_code error;
    const std::filesystem::path file = FileSystem::ResolvePath(kResourceModels, path->second);
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(2),
                                     error);
    if (error)
        printf("cannot touch %s\n", file.c_str());
}
}  // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments))
    {
        fprintf(stderr, "usage: ModelLoad CONTENT NAME... [--live] [--autohotload] [--reload NAME]...\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    SetAssertHandler(&PrintAssertion);

    int result = 0;
    {
        HeadlessToolRenderer renderer;
        if (!renderer.Open("ModelLoad", kSwapChainSide, kSwapChainSide))
        {
            fprintf(stderr, "the headless renderer could not start\n");
            return 1;
        }
        TextureHandleManager::Init();
        DrawManager::Load();
        const std::filesystem::path content(arguments.mContent);
        FileSystem::SetResourceDirectory(kResourceModelAnimations, (content / "Game/Animations/Model").string());
        FileSystem::SetResourceDirectory(kResourceOptimisedModels, (content / "GR2/_Optimized").string());
        FileSystem::SetResourceDirectory(kResourceModels, (content / "GR2").string());
        GameDataManager::ReadAllGrannyFilePaths();
        ConfigOptions::LiveCreateTextures = arguments.mLive;
        ConfigOptions::AutoHotLoad = arguments.mAutoHotLoad;
        GameAssetManager assets;
        GameAssetManager::Initialize(&assets, kResourcePackages1080);
        GameAssetManager::sInstance = &assets;

        // The renderer's own start-up lines are left out.
        const int sink = Log::AddSink(&PrintLogLine, nullptr);
        Granny3D::Initialize();
        for (const std::string& name : arguments.mNames)
            Granny3D::LoadModelData(HashGuid::InternString(name));
        PrintModel(HashGuid::InternString("Blank_Mesh"), assets);
        for (const std::string& name : arguments.mNames)
            PrintModel(HashGuid::InternString(name), assets);
        for (const std::string& name : arguments.mReloads)
        {
            const HashGuid id = HashGuid::InternString(name);
            TouchSource(id);
            Granny3D::LoadModelData(id);
            PrintModel(id, assets);
        }

        Granny3D::Dispose();
        const GrannyLiveCounts live = GrannyGetLiveCounts();
        if (live.Files != 0 || live.MeshBindings != 0 || live.TrackMasks != 0)
        {
            printf("left alive: %d files, %d bindings, %d masks\n", live.Files, live.MeshBindings, live.TrackMasks);
            result = 1;
        }
        Log::RemoveSink(sink);
        GameAssetManager::sInstance = nullptr;
        assets.Dispose();
    }
    return result;
}
