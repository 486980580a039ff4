// Stand-ins of the model operations until the model system is built. No model is loaded, so the
// level-of-detail error has nothing to act on and every bone is absent. A batch of model loading
// has nothing to load: PreLoad and PostLoad report through Granny3D::sCallRecorder and check only
// that each batch is closed before the next opens. Loading a model or an animation and making a
// mask load nothing and report through the recorder ("LoadModelData <model>", "LoadAnimation
// <animation>", "CreateMask <model> <mask>"); so do the model data's start-up and teardown
// ("Initialize", "Dispose"), which have nothing to make or free. A model's triangle and bone
// counts are known only once recorded (tests record them); any other model answers 0 and 0.
#include "Code/Helpers/Granny3D.h"

#include "Code/DataStructures/MaskData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/HashGuidHash.h"

#include <atomic>
#include <string>
#include <unordered_map>
#include <utility>

namespace vel
{

LeastFormCallRecorder Granny3D::sCallRecorder;

namespace
{
std::atomic<bool> sBatchOpen{false};
// No model is prepared here, so only what SetModelCounts recorded is known (main thread).
std::unordered_map<HashGuid, std::pair<uint32_t, uint32_t>, HashGuidHash> sModelCounts;
}  // namespace

bool Granny3D::GetModelCounts(HashGuid modelName, uint32_t& triangleCount, uint32_t& boneCount)
{
    const auto found = sModelCounts.find(modelName);
    triangleCount = found != sModelCounts.end() ? found->second.first : 0;
    boneCount = found != sModelCounts.end() ? found->second.second : 0;
    return found != sModelCounts.end();
}

void Granny3D::SetModelCounts(HashGuid modelName, uint32_t triangleCount, uint32_t boneCount)
{
    sModelCounts[modelName] = std::make_pair(triangleCount, boneCount);
}

void Granny3D::Initialize()
{
    ReportLeastFormCall(sCallRecorder, "The model system", "Initialize");
}

void Granny3D::Dispose()
{
    ReportLeastFormCall(sCallRecorder, "The model system", "Dispose");
}

void Granny3D::UpdateLodError(float cameraZoom)
{
}

int32_t Granny3D::FindBoneIndex(HashGuid modelName, HashGuid boneName)
{
    return -1;
}

void Granny3D::LoadModelData(HashGuid modelName)
{
    ReportLeastFormCall(sCallRecorder, "The model system", std::string("LoadModelData ") + modelName.c_str());
}

void Granny3D::LoadAnimation(HashGuid animationName)
{
    if (animationName.empty())
        return;
    ReportLeastFormCall(sCallRecorder, "The model system", std::string("LoadAnimation ") + animationName.c_str());
}

void Granny3D::CreateMask(HashGuid modelName, const MaskData* mask)
{
    std::string call = std::string("CreateMask ") + modelName.c_str() + " " + (mask ? mask->mName.c_str() : "");
    ReportLeastFormCall(sCallRecorder, "The model system", call);
}

void Granny3D::PreLoad()
{
    VEL_ASSERT_MSG(!sBatchOpen.exchange(true),
                   "Missing call to PostLoad() detected. PostLoad() should be called after loading granny files.");
    ReportLeastFormCall(sCallRecorder, "The model system", "PreLoad");
}

void Granny3D::PostLoad()
{
    sBatchOpen = false;
    ReportLeastFormCall(sCallRecorder, "The model system", "PostLoad");
}

}  // namespace vel
