// Fuzzes the model module's loading with arbitrary bytes as a model file in a temporary content
// tree on the headless renderer. The first byte chooses the road: even bytes write the rest as the
// optimized "_Optimized/Fuzz.gr2.lz4", odd bytes as the source "Fuzz.gr2" with its path registered.
// The model is then loaded, a two-entry mask built on it (a walk from its first bone and the
// runtime's upward chain from its last) and every bone query asked. The module reports bad input
// through assertions, which are not findings; a sanitizer report, a broken invariant or a runtime
// object left alive after the module is disposed is. Each input starts from a fresh start-up (which
// loads the fallback model copied from the build's content) over empty model buffers.
// A model that loads then gets an instance: the file's first animation plays, a second record of
// it takes over with a 0.2 s transition and a Directional locomotion on the same file, and the
// instance is stepped with step times and movement taken from the input's last bytes, its world
// pose built every step.
#include "FuzzSupport.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MaskData.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/ProgramPath.h"
#include "Support/HeadlessRenderer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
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
    return fuzz::AcceptReportsFrom({"Granny3D", "GrannyModel", "GrannyAnimationSlot", "ForgeRendererModelGeometry"},
                                   expression, message, file, line);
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

// The records the instance plays, all of the fuzzed file: two to transition between, a Directional
// locomotion and its nine entries.
std::deque<AnimationData>& InstanceRecords()
{
    static std::deque<AnimationData> sRecords;
    if (!sRecords.empty())
        return sRecords;
    const auto add = [](const char* name) -> AnimationData& {
        AnimationData& record = sRecords.emplace_back();
        record.mName = HashGuid::InternString(name);
        record.mDef.mType = AnimationType::Model;
        record.mDef.mGrannyModel = HashGuid("Fuzz");
        record.mDef.mGrannyAnimation = HashGuid("Fuzz");
        GameDataManager::sAnimationDataMap[record.mName] = &record;
        return record;
    };
    add("FuzzFirst").mDef.mLoop = true;
    AnimationData& second = add("FuzzSecond");
    second.mDef.mFrameData.resize(2);
    second.mDef.mFrameData[0].mFrame = 2;
    second.mDef.mFrameData[0].mFrameSpeed = 0.0f;
    second.mDef.mFrameData[0].mVerticalMask = 0.0f;
    second.mDef.mFrameData[1].mFrame = 6;
    second.mDef.mFrameData[1].mVerticalMask = 1.0f;
    AnimationData& locomotion = add("FuzzDirectional");
    locomotion.mDef.mGrannyAnimation = HashGuid();
    locomotion.mDef.mLocomotionType = HashGuid("Directional");
    for (const char* direction : {"North", "South", "East", "West", "NorthWest", "NorthEast", "SouthEast",
                                  "SouthWest", "Center"})
    {
        AdditiveData entry;
        entry.mName = HashGuid("FuzzEntry");
        entry.mDirection = HashGuid::InternString(direction);
        locomotion.mDef.mAdditiveData.push_back(entry);
    }
    add("FuzzEntry");
    return sRecords;
}

// One byte as a value in [low, high].
float ByteIn(uint8_t byte, float low, float high)
{
    return low + (high - low) * static_cast<float>(byte) / 255.0f;
}

void PlayAnInstance(const uint8_t* data, size_t size)
{
    std::deque<AnimationData>& records = InstanceRecords();
    Granny3D::LoadAnimation(sFuzzName);
    GrannyModel model;
    model.Init(HashGuid(), sFuzzName);
    model.PlayAnimation(records[0].mName, &records[0]);
    model.UpdateAnimations(0.0f);
    model.PlayAnimationWithTransition(records[1].mName, &records[1], 0.2f, (data[0] & 2) != 0, ByteIn(data[0], -180, 180));
    model.AddLocomotion(records[1].mName, records[2].mName);
    constexpr size_t kStepBytes = 4;
    const size_t steps = std::min<size_t>(size / kStepBytes, 8);
    for (size_t step = 0; step < steps; ++step)
    {
        const uint8_t* bytes = data + size - (step + 1) * kStepBytes;
        model.mMovementDirection = Vector2(ByteIn(bytes[0], -1.0f, 1.0f), ByteIn(bytes[1], -1.0f, 1.0f));
        model.mMovementAmount = ByteIn(bytes[2], 0.0f, 1.0f);
        model.UpdateAnimations(ByteIn(bytes[3], 0.0f, 0.25f));
        model.BuildWorldPose();
        fuzz::Check(std::isfinite(model.mMoveBlend) && model.mMoveBlend >= 0.0f && model.mMoveBlend <= 1.0f,
                    "the move blend stays in 0..1");
    }
    std::string text;
    model.AppendDebugText(text);
    model.Dispose();
    fuzz::Check(Granny3D::GetUsedAnimationCount() == 0, "a disposed instance holds no slot");
}

bool NoModelObjectAlive()
{
    const GrannyLiveCounts counts = GrannyGetLiveCounts();
    return counts.Files == 0 && counts.MeshBindings == 0 && counts.TrackMasks == 0 && counts.ModelInstances == 0 &&
           counts.Controls == 0 && counts.LocalPoses == 0 && counts.WorldPoses == 0;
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
    GrannyFileEntry entry;
    Granny3D::GetModelFile(sFuzzName, entry);
    if (model != nullptr && entry.mFileInfo != nullptr && entry.mPlaceholder == 0)
        PlayAnInstance(data, size);
    Granny3D::Dispose();
    fuzz::Check(NoModelObjectAlive(), "every runtime object is freed");
    // The queued copies run and the model buffers start empty again, so every input is placed.
    sRenderer->RunFrame();
    gModelIndexCursor = 0;
    for (GeometryBufferSet& set : gModelGeometrySets)
        set.mVertexCursor = 0;
    return 0;
}
