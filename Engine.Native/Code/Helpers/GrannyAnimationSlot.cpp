// The clock and sampling of one animation slot of the model module's pool.
#include "Code/Debug/Assert.h"
#include "Code/Debug/AssetRecorder.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Granny3D.h"
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Os/Log.h"

#include <cmath>

namespace vel
{

namespace
{

// Pi / 180.
constexpr double kSlotDegreesToRadians = 0.017453292519943295;
constexpr float kSlotFramesPerSecond = 60.0f;

// The model file's first model and its skeleton, or nulls for a file without models.
const GrannyFileModel* FirstModelOfSlotFile(const GrannyFileEntry& entry)
{
    if (entry.mFileInfo == nullptr || entry.mFileInfo->ModelCount <= 0)
        return nullptr;
    return entry.mFileInfo->Models[0];
}

// The turn about the vertical axis, column-major.
void MatrixRotationY(float radians, float out[16])
{
    // The first four values are the first column. At 90 degrees the x axis (1, 0, 0) turns to (0,
    // 0, -1).
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float matrix[16] = {c, 0.0f, -s, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, s, 0.0f, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 16; ++i)
        out[i] = matrix[i];
}

}  // namespace

// Binds the slot to a model and, if there is one, an animation. Without an animation the slot
// still gets its model instance and poses but no control, so Play will not start it.
void GrannyAnimationSlot::Init(HashGuid animationName, HashGuid animationFile, HashGuid modelFile, bool reversed)
{
    AssetRecorder::RecordUse(AssetCategory::GrannyAnimation, animationFile);
    Reset();
    mAnimationName = animationName;
    mModelFileName = modelFile;

    GrannyFileEntry animationEntry;
    Granny3D::GetAnimationFile(animationFile, animationEntry);
    if (animationEntry.mFileInfo != nullptr && animationEntry.mFileInfo->AnimationCount > 0)
    {
        mAnimation = animationEntry.mFileInfo->Animations[0];
        mAnimationFile = animationFile;
    }

    GrannyFileEntry modelEntry;
    Granny3D::GetModelFile(modelFile, modelEntry);
    const GrannyFileModel* model = FirstModelOfSlotFile(modelEntry);
    if (model == nullptr || model->Skeleton == nullptr)
    {
        VEL_CHECK(false, "modelFile.mFileInfo", nullptr, "Unable to find model: %s", modelFile.c_str());
        // With mAnimation null, Restart, MarkFinished and SetTime do nothing.
        mAnimation = nullptr;
        return;
    }
    mReversed = reversed ? 1 : 0;
    mModelInstance = GrannyInstantiateModel(model);
    mLocalPose = GrannyNewLocalPose(model->Skeleton->BoneCount);
    mWorldPose = GrannyNewWorldPose(model->Skeleton->BoneCount);
    if (mAnimation == nullptr)
        return;
    if (ConfigOptions::DebugPrintAnimations)
        VEL_LOG(kLogInfo, "Playing Granny Anim: %s from file: %s", animationName.c_str(), mAnimationFile.c_str());
    mControl = GrannyPlayControlledAnimation(0.0f, mAnimation, mModelInstance);
}

// Called again on every update by GrannyModel::AdvanceAnimState, so it must not touch mTime.
// Without a control only the speed is stored.
void GrannyAnimationSlot::Play(int32_t loopCount, float speed)
{
    if (mControl != nullptr)
    {
        mPlaying = 1;
        mDuration = GrannyGetControlLocalDuration(mControl);
        GrannySetControlLoopCount(mControl, loopCount);
    }
    mSpeed = speed;
}

void GrannyAnimationSlot::Advance(float dt, float extraTime, bool clampAtEnd)
{
    if (mPlaying == 0)
        return;
    const bool looping = GrannyGetControlLoopCount(mControl) == 0;
    mPreviousTime = mTime;
    mTime = mTime + dt * mSpeed + extraTime;
    if (mTime > mDuration)
    {
        if (looping)
        {
            // mPreviousTime keeps the time before the wrap, and being greater than mTime is how
            // the caller notices the new lap.
            mTime -= mDuration;
        }
        else if (clampAtEnd)
        {
            mTime = mDuration;
            mPreviousTime = mDuration;
        }
    }
    if (mTime <= mDuration)
    {
        // A reversed slot still counts mTime upwards; only the control's clock is mirrored. At 0.5
        // of 2.0 seconds it is set to 1.5.
        GrannySetControlClock(mControl, mReversed != 0 ? mDuration - mTime : mTime);
        return;
    }
    // The overshot time stays in mPreviousTime while mTime stops at the end. The control's clock
    // is not moved on this path.
    mPreviousTime = mTime;
    mTime = mDuration;
    mFinished = 1;
}

void GrannyAnimationSlot::SamplePose(float rotationDegrees)
{
    if (mLocalPose == nullptr)
        return;
    GrannyFileEntry modelEntry;
    Granny3D::GetModelFile(mModelFileName, modelEntry);
    const GrannyFileModel* model = FirstModelOfSlotFile(modelEntry);
    VEL_CHECK(model != nullptr, "modelFile.mFileInfo", nullptr);
    if (model == nullptr || model->Skeleton == nullptr)
        return;
    const GrannySkeleton* skeleton = model->Skeleton;
    const float allowedError = Granny3D::GetAllowedLODError();
    const int32_t lodBoneCount = GrannyGetBoneCountForLOD(skeleton, allowedError);
    GrannySampleSingleModelAnimationLOD(mModelInstance, mControl, 0, lodBoneCount, mLocalPose, allowedError);
    // Without a turn the sampled pose is complete, which saves the round trip below.
    if (rotationDegrees == 0.0f)
        return;
    const auto radians = static_cast<float>(static_cast<double>(rotationDegrees) * kSlotDegreesToRadians);
    float offset[16];
    MatrixRotationY(radians, offset);
    // A local pose holds bones relative to their parents, so the turn is applied by building the
    // world pose and deriving the local pose from it again with the turn as offset.
    GrannyBuildWorldPoseLOD(skeleton, 0, skeleton->BoneCount, 0, lodBoneCount, mLocalPose, nullptr, mWorldPose);
    GrannyLocalPoseFromWorldPose(skeleton, mLocalPose, mWorldPose, offset, 0, skeleton->BoneCount);
}

bool GrannyAnimationSlot::IsFinished() const
{
    if (mPlaying == 0)
        return false;
    // The second test covers a clamped slot, which reaches its end without mFinished. A looping
    // slot finishes only by being marked.
    return mFinished != 0 || (mTime >= mDuration && GrannyGetControlLoopCount(mControl) != 0);
}

// Only the slot's own time goes back; the control's clock follows at the next Advance.
void GrannyAnimationSlot::Restart()
{
    if (mAnimation == nullptr)
        return;
    mPreviousTime = mTime;
    mTime = 0.0f;
    mFinished = 0;
}

void GrannyAnimationSlot::MarkFinished()
{
    if (mAnimation == nullptr)
        return;
    mPreviousTime = mTime;
    mFinished = 1;
}

// The time is not checked against the duration here.
void GrannyAnimationSlot::SetTime(float seconds)
{
    if (mAnimation == nullptr)
        return;
    mPreviousTime = mTime;
    mTime = seconds;
}

// Makes the last step count as zero length. GetFrame and GrannyModel::GetRemainingTime read
// mPreviousTime, so they see the change.
void GrannyAnimationSlot::SyncPreviousTime()
{
    mPreviousTime = mTime;
}

int32_t GrannyAnimationSlot::GetFrame() const
{
    if (mPlaying == 0)
        return -1;
    // 0.5 seconds is frame 30.
    return static_cast<int32_t>(mPreviousTime * kSlotFramesPerSecond);
}

GrannyAnimationSlot* GrannyAnimationSlot::GetState()
{
    return mPlaying != 0 ? this : nullptr;
}

}  // namespace vel
