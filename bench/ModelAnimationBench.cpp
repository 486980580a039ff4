// Model animations per frame beside Irrlicht's scene manager, on the demo figure's skeleton and walk
// (Content/GR2: four bones, the walk's keys every 1/30 s over 1 s) with the lantern held in the
// hand. An item is one figure's frame of 1/60 s; each iteration steps 200 figures.
//   BM_ModelAnimationFrame     the World animation manager's step of 200 things showing the figure's
//       walk with the lantern attached to Hand (the update jobs, then the serial post-update with
//       the frame events: a sound, a footstep and a rumble every 10 frames), then the preparation
//       of every model in parallel jobs (the world pose, the bounds and the Drawables of the figure
//       and its lantern)
//   BM_IrrlichtAnimatedNodes   Irrlicht's scene manager animating 200 IAnimatedMeshSceneNodes of a
//       skinned mesh made in memory from the same skeleton and keys (a box per bone), each with a
//       cube node held by its Hand joint: the joints are posed, the mesh skinned and the held node
//       placed
// Our side runs on the headless renderer, which loading the models needs, with the job system on
// all processors but one; Irrlicht runs on its null video driver on the calling thread. Sounds
// find no running audio and rumbles no player, so each event costs its checks; footsteps are
// queued and dropped each frame, as the sample has no ground.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/AttachmentData.h"
#include "Code/DataStructures/FrameData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/JobSystemParallelFor.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/Systems/FootstepFxSystem.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Linux/Code/AppWindow.h"
#include "Platform/Model/ModelDemoContent.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Support/BenchEntities.h"
#include "Support/HeadlessBenchRenderer.h"
#include "Support/ModelAnimationIrrlicht.h"
#include "Support/Processors.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace vel;
using namespace vel::bench;

constexpr int32_t kFigureSide = 64;
constexpr int kFigureCount = 200;
constexpr int kFigureColumns = 20;
constexpr float kFigureSpacing = 40.0f;
constexpr float kFigureFrame = 1.0f / 60.0f;
constexpr int32_t kFigureEventEvery = 10;
constexpr int32_t kFigureWalkFrames = 60;
constexpr uint64_t kFigurePrepareGrain = 20;
constexpr int32_t kFigureSlots = 2;

bool PassFigureReport(const char*, const char*, const char*, uint32_t, const char*)
{
    return true;
}

std::filesystem::path FigureContentFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "Content";
}

// The renderer, the models and the records, and 200 things walking with the lantern.
struct FigureField
{
    AppWindow mWindow;
    std::deque<AnimationData> mRecords;
    ThingData mThingData;
    std::deque<Thing> mThings;
    std::vector<ModelAnimation*> mAnimations;
    bool mStarted = false;
    bool mReady = false;

    FigureField()
    {
        Log::SetConsoleLevels(kLogError);
        SetAssertHandler(PassFigureReport);
        const std::filesystem::path content = FigureContentFolder();
        FileSystem::SetResourceDirectory(kResourceOptimisedModels, (content / "GR2/_Optimized").string());
        FileSystem::SetResourceDirectory(kResourceModels, (content / "GR2").string());
        if (!StartHeadlessRenderer(mWindow, "Model animations", kFigureSide, kFigureSide))
            return;
        const Rectangle viewport(0, 0, kFigureSide, kFigureSide);
        Resolution::sFullViewport = viewport;
        Resolution::sViewport = viewport;
        TextureHandleManager::Init();
        DrawManager::Init(viewport, viewport, nullptr);
        RenderCommands::CreateSyncObjects();
        mStarted = true;
        Granny3D::Initialize();
        // Every figure plays its walk and its lantern in slots of their own.
        Granny3D::SetAnimationSlotCount(Granny3D::kAnimationSlotCount + kFigureSlots * kFigureCount);
        const HashGuid figure("DemoFigure");
        const HashGuid lantern("DemoLantern");
        Granny3D::LoadModelData(figure);
        Granny3D::LoadModelData(lantern);
        if (Granny3D::GetModelData().count(figure) == 0 || Granny3D::GetModelData().count(lantern) == 0)
            return;

        // The camera sees the whole field, so every figure is measured.
        Camera& camera = Camera::Instance();
        camera.mHasUpdated = true;
        camera.mViewportWidth = 1920;
        camera.mViewportHeight = 1080;
        camera.mZoom = 1.0f;
        camera.mViewRect = Rectangle(0, 0, 1920, 1080);
        camera.mExtendedViewRect = Rectangle(-240, -135, 2400, 1350);

        AnimationData& held = Record("BenchLantern", lantern, HashGuid());
        AnimationData& walk = Record("BenchWalk", figure, HashGuid("DemoFigure_Walk"));
        AttachmentData attachment;
        attachment.mDef.mName = held.mName;
        attachment.mDef.mToBone = HashGuid("Hand");
        attachment.mDef.mOffsetX = 1.5f;
        attachment.mDef.mOffsetY = -2.0f;
        attachment.mDef.mRotationZ = 15.0f;
        walk.mDef.mAttachments = {attachment};
        for (int32_t frame = 0; frame < kFigureWalkFrames; frame += kFigureEventEvery)
        {
            FrameData event;
            event.mFrame = frame;
            event.mSound = SoundCue(nullptr, HashGuid("/SFX/DemoStep"));
            event.mSoundPlayChance = 1.0f;
            (frame / kFigureEventEvery % 2 == 0 ? event.mFootstepFxL : event.mFootstepFxR) = HashGuid("DemoFoot");
            event.mRumble = 0.5f;
            walk.mDef.mFrameData.push_back(event);
        }
        mThingData.mDef.mGrannyModel = figure;

        EntityManager::GetManager(ManagerId::World).GetSystemsManager()->Initialize();
        AnimationManager::Init();
        ConfigOptions::VfxManagerCapMultiplier = 4.0f;
        AnimationManager& manager = *AnimationManager::sManagers[0];
        for (int i = 0; i < kFigureCount; ++i)
        {
            Thing& thing = mThings.emplace_back();
            thing.mData = &mThingData;
            thing.mLocation =
                Vector2(float(i % kFigureColumns) * kFigureSpacing, float(i / kFigureColumns) * kFigureSpacing);
            thing.mGrannyModel.Init(HashGuid(), figure);
            Animation* made = manager.CreateFromData(&walk, thing.mLocation, &thing, false, nullptr);
            auto* model = made != nullptr ? made->cast<ModelAnimation>() : nullptr;
            if (model == nullptr || !manager.Register(made))
                return;
            // Each figure starts at its own point of the walk.
            thing.mGrannyModel.UpdateAnimations(float(i % kFigureWalkFrames) * kFigureFrame);
            thing.mAnimation = model;
            mAnimations.push_back(model);
        }
        mReady = true;
    }

    ~FigureField()
    {
        // The things let their animations go before the managers free them.
        mThings.clear();
        if (AnimationManager::sManagers[0] != nullptr)
            AnimationManager::Exit();
        ClearBenchEntities();
        for (const AnimationData& record : mRecords)
            GameDataManager::sAnimationDataMap.erase(record.mName);
        if (mStarted)
        {
            Granny3D::Dispose();
            Granny3D::SetAnimationSlotCount(Granny3D::kAnimationSlotCount);
            DrawManager::Exit();
            TextureHandleManager::Exit();
        }
        mWindow.Destroy();
        SetAssertHandler(nullptr);
    }
    FigureField(const FigureField&) = delete;
    FigureField& operator=(const FigureField&) = delete;

    AnimationData& Record(const char* name, HashGuid model, HashGuid file)
    {
        AnimationData& record = mRecords.emplace_back();
        record.mName = HashGuid(name);
        record.mDef.mType = AnimationType::Model;
        record.mDef.mGrannyModel = model;
        record.mDef.mGrannyAnimation = file;
        record.mDef.mLoop = true;
        GameDataManager::sAnimationDataMap[record.mName] = &record;
        return record;
    }
};

FigureField& GetFigureField()
{
    static FigureField sField;
    return sField;
}

struct PrepareFigures
{
    void operator()(ModelAnimation** animations, uint64_t begin, uint64_t end) const
    {
        for (uint64_t i = begin; i < end; ++i)
        {
            animations[i]->ResetModelState();
            animations[i]->PrepareDraw();
        }
    }
};

void BM_ModelAnimationFrame(benchmark::State& state)
{
    FigureField& field = GetFigureField();
    if (!field.mReady)
    {
        state.SkipWithError("the headless renderer or the demo models did not start");
        return;
    }
    const uint32_t workers = std::max(1u, UsableProcessors() - 1);
    JobSystem::Initialize(workers, workers + 2);
    AnimationManager& manager = *AnimationManager::sManagers[0];
    for (auto _ : state)
    {
        Granny3D::ResetActiveBoneCount();
        manager.Update(kFigureFrame);
        FootstepFxSystem::Reset();
        Job* prepare = JobSystem::ParallelFor(field.mAnimations.data(), field.mAnimations.size(), PrepareFigures{},
                                              kFigurePrepareGrain, "Prepare figures");
        JobSystem::Run(prepare);
        JobSystem::Wait(prepare);
        benchmark::DoNotOptimize(field.mThings.back().mGrannyModel.GetWorldPoseMatrices()[12]);
        // The frame's Drawables are given back, as the end of a recorded frame does.
        DrawManager::EndFrameRecording();
    }
    state.SetItemsProcessed(state.iterations() * kFigureCount);
    JobSystem::Cleanup();
}
BENCHMARK(BM_ModelAnimationFrame)->UseRealTime();

void BM_IrrlichtAnimatedNodes(benchmark::State& state)
{
    ModelWriterSkeleton skeleton;
    ModelWriterAnimation walk;
    for (const ModelDemoContent& file : BuildDemoModelContents(false))
    {
        if (file.mPath == "Demo/DemoFigure.gr2")
            skeleton = file.mContent.mSkeletons.front();
        else if (file.mPath == "Demo/DemoFigure_Walk.gr2")
            walk = file.mContent.mAnimations.front();
    }
    IrrlichtFigureScene scene(skeleton, walk, "Hand", kFigureCount);
    for (auto _ : state)
    {
        scene.Step(kFigureFrame);
        benchmark::DoNotOptimize(scene.Probe());
    }
    state.SetItemsProcessed(state.iterations() * kFigureCount);
}
BENCHMARK(BM_IrrlichtAnimatedNodes)->UseRealTime();

}  // namespace
