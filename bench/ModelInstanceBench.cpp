// Model instances per frame beside Irrlicht's animated scene nodes, on the same skeleton and keys
// (bench/Support/ModelInstanceKeys.h: 64 bones, two 2-second animations). An item is one instance
// stepped and posed for one frame of 1/60 s.
//   BM_GrannyModelTransitionAndDirectional   GrannyModel::UpdateAnimations and BuildWorldPose of
//       instances that are each in a 0.2 s transition between the two animations with a nine-entry
//       Directional locomotion (eight directions and the centre) on the new one; a finished
//       transition starts the next at once, so every frame blends
//   BM_IrrlichtTransition                    IAnimatedMeshSceneNode::animateJoints of as many
//       nodes with setTransitionTime(0.2), one node switching animation per frame
// During a transition an instance holds 22 slots of the 100-slot pool (each of the two animations
// with its locomotion and nine entries), so four instances run at once; the ratio is per instance. Our side runs on
// the headless renderer, which loading a model needs; Irrlicht runs on its null video driver.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Linux/Code/AppWindow.h"
#include "Platform/Model/ModelDemoContent.h"
#include "Platform/Model/ModelFileWriter.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Support/HeadlessBenchRenderer.h"
#include "Support/ModelInstanceIrrlicht.h"
#include "Support/ModelInstanceKeys.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace vel;
using namespace vel::bench;

constexpr uint32_t kInstanceSide = 64;
constexpr int kInstanceCount = 4;
constexpr float kInstanceFrame = 1.0f / 60.0f;
constexpr float kInstanceTransition = 0.2f;
constexpr const char* kInstanceDirections[] = {"North",     "South",     "East",      "West",  "NorthWest",
                                               "NorthEast", "SouthEast", "SouthWest", "Center"};

ModelFileContent InstanceModel(int animation)
{
    ModelFileContent content;
    ModelWriterSkeleton skeleton{"Bench", {}};
    ModelWriterTrackGroup groups[2] = {{"Bench", {}}, {"Bench", {}}};
    for (int bone = 0; bone < kInstanceBones; ++bone)
    {
        const std::string name = "Bone" + std::to_string(bone);
        skeleton.mBones.push_back(
            ModelWriterBone{name, InstanceParentOf(bone), float(kInstanceBones - bone), InstanceBoneRest(bone)});
        for (int animation = 0; animation < 2; ++animation)
        {
            ModelWriterTrack track{name, {}};
            for (int key = 0; key < kInstanceKeys; ++key)
                track.mKeys.push_back(InstanceBoneKey(animation, bone, key));
            groups[animation].mTracks.push_back(std::move(track));
        }
    }
    content.mSkeletons.push_back(std::move(skeleton));
    ModelWriterMesh mesh;
    mesh.mName = "Bench_Body";
    mesh.mVertices.resize(3, GrannySkinnedVertex{});
    for (GrannySkinnedVertex& vertex : mesh.mVertices)
        vertex.BoneWeights[0] = 255;
    mesh.mVertices[1].Position[0] = 1.0f;
    mesh.mVertices[2].Position[1] = 1.0f;
    mesh.mIndices = {0, 1, 2};
    mesh.mBindings.push_back(ModelWriterBinding{"Bone0", {-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}});
    content.mMeshes.push_back(std::move(mesh));
    content.mModels.push_back(ModelWriterModel{"Bench", 0, {0}});
    // The model file holds the first animation; the second animation's file is the same model with
    // the other keys.
    content.mAnimations.push_back(ModelWriterAnimation{animation == 0 ? "Walk" : "Run", kInstanceDuration,
                                                       1.0f / kInstanceKeysPerSecond, {groups[animation]}});
    return content;
}

void WriteInstanceFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The renderer, the fallback and the benchmark's model and animation files, and the records.
struct InstanceScene
{
    AppWindow mWindow;
    std::filesystem::path mFolder;
    std::deque<AnimationData> mRecords;
    bool mReady = false;

    InstanceScene()
    {
        setenv("LP_NUM_THREADS", "0", 1);
        Log::SetConsoleLevels(kLogError);
        if (!bench::StartHeadlessRenderer(mWindow, "Model instances", kInstanceSide, kInstanceSide))
            return;
        TextureHandleManager::Init();
        DrawManager::Load();

        mFolder = std::filesystem::temp_directory_path() / ("model-instance-bench-" + std::to_string(getpid()));
        for (const ModelDemoFile& file : BuildDemoModelFiles(false))
        {
            if (file.mPath.find("Blank_Mesh") != std::string::npos)
                WriteInstanceFile(mFolder / "GR2" / OptimizedModelPath(file.mPath),
                                  ModelFileWriter::Compress(file.mBytes));
        }
        WriteInstanceFile(mFolder / "GR2/_Optimized/Bench.gr2.lz4",
                          ModelFileWriter::Compress(ModelFileWriter::Write(InstanceModel(0))));
        WriteInstanceFile(mFolder / "GR2/_Optimized/BenchRun.gr2.lz4",
                          ModelFileWriter::Compress(ModelFileWriter::Write(InstanceModel(1))));
        FileSystem::SetResourceDirectory(kResourceOptimisedModels, (mFolder / "GR2/_Optimized").string());
        FileSystem::SetResourceDirectory(kResourceModels, (mFolder / "GR2").string());
        Granny3D::Initialize();
        Granny3D::LoadModelData(HashGuid("Bench"));

        Record("BenchWalk", "Bench").mDef.mLoop = true;
        Record("BenchRun", "BenchRun").mDef.mLoop = true;
        Record("BenchEntry", "Bench").mDef.mLoop = true;
        AnimationData& directional = Record("BenchDirectional", "");
        directional.mDef.mLocomotionType = HashGuid("Directional");
        for (const char* direction : kInstanceDirections)
        {
            AdditiveData entry;
            entry.mName = HashGuid("BenchEntry");
            entry.mDirection = HashGuid(direction);
            directional.mDef.mAdditiveData.push_back(entry);
        }
        mReady = true;
    }

    ~InstanceScene()
    {
        for (const AnimationData& record : mRecords)
            GameDataManager::sAnimationDataMap.erase(record.mName);
        Granny3D::Dispose();
        std::error_code error;
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder, error);
    }

    AnimationData& Record(const char* name, const char* file)
    {
        AnimationData& record = mRecords.emplace_back();
        record.mName = HashGuid(name);
        record.mDef.mType = AnimationType::Model;
        record.mDef.mGrannyModel = HashGuid("Bench");
        if (file[0] != '\0')
            record.mDef.mGrannyAnimation = HashGuid(file);
        GameDataManager::sAnimationDataMap[record.mName] = &record;
        return record;
    }
};

InstanceScene& GetInstanceScene()
{
    static InstanceScene sScene;
    return sScene;
}

// Starts the transition to the animation the instance is not showing, with the locomotion on it.
void SwitchAnimation(GrannyModel& model, const InstanceScene& scene)
{
    const AnimationData& next = model.mRootAnimation.mName == scene.mRecords[0].mName ? scene.mRecords[1]
                                                                                     : scene.mRecords[0];
    model.PlayAnimationWithTransition(next.mName, &next, kInstanceTransition, false, 0.0f);
    model.AddLocomotion(next.mName, scene.mRecords[3].mName);
}

void BM_GrannyModelTransitionAndDirectional(benchmark::State& state)
{
    InstanceScene& scene = GetInstanceScene();
    if (!scene.mReady)
    {
        state.SkipWithError("the headless renderer did not start");
        return;
    }
    std::vector<std::unique_ptr<GrannyModel>> models;
    for (int i = 0; i < kInstanceCount; ++i)
    {
        auto& model = models.emplace_back(std::make_unique<GrannyModel>());
        model->Init(HashGuid(), HashGuid("Bench"));
        model->PlayAnimation(scene.mRecords[0].mName, &scene.mRecords[0]);
        model->UpdateAnimations(float(i) * 0.1f);
        SwitchAnimation(*model, scene);
        model->mMovementAmount = 1.0f;
        model->mMovementDirection = Vector2(std::cos(float(i)), std::sin(float(i)));
    }
    for (auto _ : state)
    {
        for (auto& model : models)
        {
            if (model->mTransitionAnimation.mBaseAnim.mAnimInstanceId < 0)
                SwitchAnimation(*model, scene);
            model->UpdateAnimations(kInstanceFrame);
            model->BuildWorldPose();
            benchmark::DoNotOptimize(model->GetWorldPoseMatrices()[16 * (kInstanceBones - 1)]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstanceCount);
    for (auto& model : models)
        model->Dispose();
}
BENCHMARK(BM_GrannyModelTransitionAndDirectional);

void BM_IrrlichtTransition(benchmark::State& state)
{
    IrrlichtBlendScene scene(kInstanceCount, kInstanceTransition);
    int frame = 0;
    // One switch per node every 0.2 s keeps every node blending, as on our side.
    const int framesPerTransition = int(kInstanceTransition / kInstanceFrame);
    for (auto _ : state)
    {
        const int switchNode = (frame % framesPerTransition) * kInstanceCount / framesPerTransition;
        scene.Step(kInstanceFrame, frame % (framesPerTransition / kInstanceCount + 1) == 0 ? switchNode : -1);
        benchmark::DoNotOptimize(scene.Probe());
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * kInstanceCount);
}
BENCHMARK(BM_IrrlichtTransition);

}  // namespace
