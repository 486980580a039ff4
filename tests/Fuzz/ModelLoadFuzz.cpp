// Fuzzes the model module's loading with arbitrary bytes as a model file in a temporary content
// tree on the headless renderer. The first byte chooses the road: even bytes write the rest as the
// optimized "_Optimized/Fuzz.gr2.lz4", odd bytes as the source "Fuzz.gr2" with its path registered.
// The model is then loaded, a two-entry mask built on it (a walk from its first bone and the
// runtime's upward chain from its last) and every bone query asked. The module reports bad input
// through assertions, which are not findings; a sanitizer report, a broken invariant or a runtime
// object left alive after the module is disposed is. Each input starts from a fresh start-up (which
// loads the fallback model copied from the build's content) over empty model buffers.
#include "FuzzSupport.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MaskData.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/ProgramPath.h"
#include "Support/HeadlessRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
using namespace vel;

std::string sFolder;
HashGuid sFuzzName;
test::HeadlessRenderer* sRenderer = nullptr;

bool AcceptModelReports(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return fuzz::AcceptReportsFrom({"Granny3D", "ForgeRendererModelGeometry"}, expression, message, file, line);
}

void CopyFallbackModel()
{
    const std::filesystem::path content =
        std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content";
    std::error_code error;
    std::filesystem::create_directories(sFolder + "/GR2/_Optimized", error);
    std::filesystem::create_directories(sFolder + "/Game/Animations/Model", error);
    std::filesystem::copy_file(content / "GR2/_Optimized/Blank_Mesh.gr2.lz4",
                               sFolder + "/GR2/_Optimized/Blank_Mesh.gr2.lz4",
                               std::filesystem::copy_options::overwrite_existing, error);
    fuzz::Check(!error, "the fallback model is copied from the build's content");
}

MaskData TwoEntryMask(const GrannyModelData* model)
{
    MaskData mask;
    mask.mName = HashGuid("FuzzMask");
    SkeletonData walk;
    SkeletonData chain;
    if (model != nullptr && !model->mBones.empty())
    {
        walk.mBoneStart = model->mBones.front().mName;
        chain.mBoneStart = model->mBones.back().mName;
    }
    walk.mBoneCount = 3;
    walk.mWeight = 1.0f;
    chain.mBoneCount = 0;
    chain.mDepth = 0;
    chain.mUpwards = true;
    chain.mWeight = 0.5f;
    mask.mSkeleton = {walk, chain};
    return mask;
}

void AskBoneQueries(const GrannyModelData* model)
{
    const int32_t boneCount = Granny3D::GetBoneCount(sFuzzName);
    for (int32_t bone : {0, boneCount - 1, boneCount})
    {
        const HashGuid name = Granny3D::GetBoneName(sFuzzName, bone);
        const int32_t last = Granny3D::FindBoneIndex(sFuzzName, name);
        fuzz::Check(last >= -1 && last < boneCount, "a found bone is a bone of the skeleton");
        const int32_t first = Granny3D::GetBoneIndex(model, name);
        fuzz::Check(model == nullptr || first < static_cast<int32_t>(model->mBones.size()), "a bone of the table");
    }
    const Vector4 low = Granny3D::GetModelBoundsMin(sFuzzName);
    const Vector4 high = Granny3D::GetModelBoundsMax(sFuzzName);
    fuzz::Check(model == nullptr || (low == model->mBoundsMin && high == model->mBoundsMax), "the record's bounds");
}

bool NoModelObjectAlive()
{
    const GrannyLiveCounts counts = GrannyGetLiveCounts();
    return counts.Files == 0 && counts.MeshBindings == 0 && counts.TrackMasks == 0;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(AcceptModelReports);
    Log::SetConsoleLevels(0);
    static test::HeadlessRenderer sHeadless;
    if (!sHeadless.Start())
    {
        fprintf(stderr, "the headless renderer did not start\n");
        abort();
    }
    sRenderer = &sHeadless;
    sFolder = fuzz::MakeTemporaryFolder("model-load-fuzz");
    CopyFallbackModel();
    FileSystem::SetResourceDirectory(kResourceModelAnimations, sFolder + "/Game/Animations/Model");
    FileSystem::SetResourceDirectory(kResourceOptimisedModels, sFolder + "/GR2/_Optimized");
    FileSystem::SetResourceDirectory(kResourceModels, sFolder + "/GR2");
    sFuzzName = HashGuid("Fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool sourceRoad = (data[0] & 1) != 0;
    const std::string optimized = sFolder + "/GR2/_Optimized/Fuzz.gr2.lz4";
    const std::string source = sFolder + "/GR2/Fuzz.gr2";
    std::remove(optimized.c_str());
    std::remove(source.c_str());
    GameDataManager::sGrannyFilePaths.erase(sFuzzName);
    if (sourceRoad)
    {
        fuzz::WriteFile(source, data + 1, size - 1);
        GameDataManager::sGrannyFilePaths[sFuzzName] = "Fuzz.gr2";
    }
    else
    {
        fuzz::WriteFile(optimized, data + 1, size - 1);
    }

    Granny3D::Initialize();
    Granny3D::LoadModelData(sFuzzName);
    const auto found = Granny3D::GetModelData().find(sFuzzName);
    const GrannyModelData* model = found != Granny3D::GetModelData().end() ? &found->second : nullptr;
    fuzz::Check(model != nullptr || Granny3D::GetModelData().empty(), "a load leaves a record unless nothing loads");
    const MaskData mask = TwoEntryMask(model);
    Granny3D::CreateMask(sFuzzName, &mask);
    AskBoneQueries(model);
    Granny3D::Dispose();
    fuzz::Check(NoModelObjectAlive(), "every runtime object is freed");
    // The queued copies run and the model buffers start empty again, so every input is placed.
    sRenderer->RunFrame();
    gModelIndexCursor = 0;
    for (GeometryBufferSet& set : gModelGeometrySets)
        set.mVertexCursor = 0;
    return 0;
}
