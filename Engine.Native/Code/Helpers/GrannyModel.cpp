// A model instance's life, its animations' clocks and frame data, and its world pose. Locomotion
// blending is in GrannyModelLocomotion.cpp.
#include "Code/Helpers/GrannyModel.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/AssetRecorder.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/World/World.h"
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace vel
{

namespace
{

// Frame numbers in the animation data count at this rate, whatever the update rate is.
constexpr float kModelFramesPerSecond = 60.0f;
// A frame speed this high holds the clock where it is.
constexpr float kFrozenFrameSpeed = 999.0f;
// A frame entry with this value says nothing about the mask. It is compared exactly, so it has to
// be stored as exactly -1.
constexpr float kNoVerticalMask = -1.0f;

}  // namespace

// Looks the file up at each use; the instance keeps only the file's name, not the skeleton. Null
// means the file is not there or holds no model.
const GrannySkeleton* GrannyModel::SkeletonOf(HashGuid modelFile)
{
    GrannyFileEntry entry;
    Granny3D::GetModelFile(modelFile, entry);
    if (entry.mFileInfo == nullptr || entry.mFileInfo->ModelCount <= 0)
        return nullptr;
    return entry.mFileInfo->Models[0]->Skeleton;
}

// States hold an index into the module's slot pool, with a negative index for no slot, so a null
// result is normal and callers test for it.
GrannyAnimationSlot* GrannyModel::SlotOf(const GrannyAnimState& state)
{
    return state.mAnimInstanceId >= 0 ? Granny3D::GetAnimation(state.mAnimInstanceId) : nullptr;
}

// Both members are reset after the release, so a second call on the same state frees nothing.
void GrannyModel::FreeSlotAndPose(GrannyAnimState& state)
{
    if (state.mAnimInstanceId >= 0)
        Granny3D::FreeAnimation(state.mAnimInstanceId);
    state.mAnimInstanceId = -1;
    if (state.mAppliedPose != nullptr)
        GrannyFreeLocalPose(state.mAppliedPose);
    state.mAppliedPose = nullptr;
}

bool GrannyModel::IsWorldPausedOrStepping()
{
    const World* world = World::Instance();
    // Without a world the model counts as running.
    return world != nullptr && (world->mIsPaused || world->mStepOneFrame);
}

GrannyModel::GrannyModel() = default;

// An owner that never disposed its instance still gives the slots and poses back.
GrannyModel::~GrannyModel()
{
    Dispose();
}

// Returns null when the allocation fails. The file, line and tag only label the allocation.
GrannyModel* GrannyModel::Create(const char* file, int line, const char* tag)
{
    void* block = TaggedMemalign(alignof(GrannyModel), sizeof(GrannyModel), file, line, tag);
    if (block == nullptr)
        return nullptr;
    std::memset(block, 0, sizeof(GrannyModel));
    return new (block) GrannyModel();
}

void GrannyModel::Free(GrannyModel* model)
{
    VEL_DELETE(model);
}

void GrannyModel::ResetOwnerValues()
{
    mAttachBoneIndex = -1;
    mDrawableIndex = -1;
    mActiveAttachments.clear();
    mAttachOffset = Matrix4::Identity();
    mMaskAlpha = 1.0f;
    for (Phase& phase : mPhases)
        phase = Phase();
    mMaskBandWidth = kDefaultMaskBandWidth;
    mMaskParameter = 0.0f;
    mBoundsRect = RectangleF();
    mTallBoundsRect = RectangleF();
    mModelHeight = 0.0f;
    mModelBottom = 0.0f;
}

void GrannyModel::ResetLocomotionInputs()
{
    mMovementAmount = 0.0f;
    mMoveBlend = 0.0f;
    // 1 is also the value SetVerticalMask falls back to when no frame entries apply.
    mVerticalMask = 1.0f;
    mCosmeticAngle = 0.0f;
    mGoalAngle = 0.0f;
    mLean = 0.0f;
    mLeanBuildUp = 0.0f;
    mLeanReleaseRate = 0.0f;
    mLeanPositive = 0;
}

// Forgets the poses and children without freeing them, so whatever the instance holds must be
// released first; Dispose does this and then calls Reset itself.
void GrannyModel::Reset()
{
    mChildModels.clear();
    mModelFileName = HashGuid();
    mWorldPose = nullptr;
    mLocalPose = nullptr;
    ResetOwnerValues();
    ResetLocomotionInputs();
    mTriggeredEvents.clear();
}

// Binds the instance only when both the skeleton and the model data exist. After a failure
// mModelFileName stays empty, which the other methods test to do nothing on an unbound instance.
void GrannyModel::Init(HashGuid /*childName*/, HashGuid modelFile)
{
    AssetRecorder::RecordUse(AssetCategory::GrannyModel, modelFile);
    // A bound instance gives back what it holds before it binds again.
    Dispose();
    Reset();
    const GrannySkeleton* skeleton = SkeletonOf(modelFile);
    if (skeleton == nullptr)
    {
        VEL_CHECK(false, "modelFile.mFileInfo", nullptr, "Unable to get model file for '%s'", modelFile.c_str());
        return;
    }
    const bool hasData = Granny3D::GetModelData().count(modelFile) != 0;
    VEL_CHECK(hasData, "itr != modelData.end()", nullptr);
    if (!hasData)
        return;
    mModelFileName = modelFile;
    mWorldPose = GrannyNewWorldPose(skeleton->BoneCount);
    mLocalPose = GrannyNewLocalPose(skeleton->BoneCount);
    // The rest pose is what the model shows until an animation supplies one, and it is the base
    // the additive blends are measured against.
    GrannyBuildRestLocalPose(skeleton, 0, skeleton->BoneCount, mLocalPose);
}

void GrannyModel::AddChildModel(HashGuid childName, HashGuid modelFile)
{
    // A name already in use keeps its first model; the new file is ignored.
    if (mChildModels.count(childName) != 0)
        return;
    GrannyModel* child = Create(__FILE__, __LINE__, "GrannyModel::AddChildModel");
    if (child == nullptr)
        return;
    child->Init(childName, modelFile);
    // The child is stored even when its Init failed. It then stays unbound and its updates do
    // nothing. From here the map owns it until Dispose.
    mChildModels[childName] = child;
}

GrannyModel* GrannyModel::GetChildModel(HashGuid childName) const
{
    const auto found = mChildModels.find(childName);
    VEL_CHECK(found != mChildModels.end(), "itr != ChildModels.end()", nullptr, "Child model %s not found",
              childName.c_str());
    return found != mChildModels.end() ? found->second : nullptr;
}

// An animation fits when one of its track groups has exactly the name of the file's first model,
// letter case included. Asking has a side effect: the animation file is loaded.
bool GrannyModel::IsAnimationCompatible(HashGuid animationName, const AnimationData* data) const
{
    if (mModelFileName.empty() || data == nullptr)
        return false;
    const HashGuid animationFile = data->mDef.mGrannyAnimation;
    Granny3D::LoadAnimation(animationFile);
    GrannyFileEntry modelEntry;
    Granny3D::GetModelFile(mModelFileName, modelEntry);
    VEL_CHECK(modelEntry.mFileInfo != nullptr, "modelFile.mFileInfo", nullptr);
    if (modelEntry.mFileInfo == nullptr || modelEntry.mFileInfo->ModelCount <= 0)
        return false;
    GrannyFileEntry animationEntry;
    Granny3D::GetAnimationFile(animationFile, animationEntry);
    if (animationEntry.mFileInfo == nullptr || animationEntry.mFileInfo->AnimationCount <= 0)
        return false;
    const GrannyAnimation* animation = animationEntry.mFileInfo->Animations[0];
    if (animation->TrackGroupCount <= 0)
    {
        VEL_CHECK(false, "animation->TrackGroupCount > 0", nullptr,
                  "Animation: %s in GR2: %s found without any valid Track group. This is likely an error that must "
                  "be fixed on the content side. Skipping animation.",
                  animationName.c_str(), animationFile.c_str());
        return false;
    }
    const char* modelName = modelEntry.mFileInfo->Models[0]->Name;
    for (int32_t i = 0; i < animation->TrackGroupCount; ++i)
    {
        const char* groupName = animation->TrackGroups[i]->Name;
        // Either name may be null, and a null name matches nothing.
        if (groupName != nullptr && modelName != nullptr && std::strcmp(groupName, modelName) == 0)
            return true;
    }
    return false;
}

// Cuts straight to the animation: the playing one and any fade are released first. The slot is
// only bound here; its clock starts in AdvanceAnimState at the next update.
void GrannyModel::PlayAnimation(HashGuid animationName, const AnimationData* data)
{
    if (mModelFileName.empty() || data == nullptr)
        return;
    if (mRootAnimation.mBaseAnim.mAppliedPose != nullptr)
        ReleaseAnimState(mRootAnimation, true);
    if (mTransitionAnimation.mBaseAnim.mAppliedPose != nullptr)
        ReleaseAnimState(mTransitionAnimation, false);

    Granny3D::LoadAnimation(data->mDef.mGrannyAnimation);
    const GrannySkeleton* skeleton = SkeletonOf(mModelFileName);
    VEL_CHECK(skeleton != nullptr, "modelFile.mFileInfo", nullptr);
    if (skeleton == nullptr)
        return;

    mRootAnimation = GrannyAnimBlendState();
    mRootAnimation.mName = animationName;
    // A pose in mAppliedPose marks a blend state as in use. The release and transition code tests
    // this pointer, not the slot, so it is set even if no slot can be had.
    mRootAnimation.mBaseAnim.mAppliedPose = GrannyNewLocalPose(skeleton->BoneCount);

    // A negative index means no slot was available. The state then has a pose but no slot, and
    // BuildWorldPose shows the local pose instead.
    const int32_t slotIndex = Granny3D::CreateAnimation();
    if (GrannyAnimationSlot* slot = slotIndex >= 0 ? Granny3D::GetAnimation(slotIndex) : nullptr)
    {
        // An animation that does not fit is replaced by an empty file name, while the slot is
        // still bound to the model.
        const HashGuid file = IsAnimationCompatible(animationName, data) ? data->mDef.mGrannyAnimation : HashGuid();
        slot->Init(animationName, file, mModelFileName, data->mDef.mPlayBackwards);
    }
    mRootAnimation.mBaseAnim.mAnimInstanceId = slotIndex;
    mRootAnimation.mBaseAnim.mAnimationData = data;
    mRootAnimation.mBaseAnim.mSpeed = data->mDef.mGrannyAnimationSpeed;
}

// Returns false and leaves the playing animation as it is when there is none to fade from, when
// the name is already playing, or when the new animation does not fit the model.
bool GrannyModel::PlayAnimationWithTransition(HashGuid animationName, const AnimationData* data, float seconds,
                                              bool ignoreFrameData, float rotation)
{
    if (mRootAnimation.mBaseAnim.mAppliedPose == nullptr || animationName == mRootAnimation.mName ||
        !IsAnimationCompatible(animationName, data))
        return false;
    // The playing animation, with its slots and poses, becomes the one that fades out.
    GrannyAnimBlendState fading = std::move(mRootAnimation);
    // The root must look empty before PlayAnimation runs, or that call would free the slot and
    // poses that `fading` has taken over. PlayAnimation also releases an older fade, so at most
    // one animation fades out at a time.
    mRootAnimation = GrannyAnimBlendState();
    PlayAnimation(animationName, data);
    mRootAnimation.mTransitionDuration = seconds;
    mRootAnimation.mTransitionTime = 0.0f;
    // This has to follow PlayAnimation, which releases whatever mTransitionAnimation holds.
    mTransitionAnimation = std::move(fading);
    mTransitionAnimation.mTransitionDuration = seconds;
    mTransitionAnimation.mTransitionTime = 0.0f;
    mTransitionAnimation.mRotation = rotation;
    if (ignoreFrameData)
    {
        // Puts the clock back to where it stood before its last step.
        if (GrannyAnimationSlot* slot = SlotOf(mTransitionAnimation.mBaseAnim))
            slot->SetTime(slot->mPreviousTime);
        // From now on the fading animation triggers no events and ignores the speeds in its frame
        // entries.
        mTransitionAnimation.mBaseAnim.mIgnoreFrameData = 1;
    }
    return true;
}

// The speed applies to the fading animation as well, if there is one.
void GrannyModel::SetAnimationSpeed(HashGuid /*animationName*/, float speed)
{
    mRootAnimation.mBaseAnim.mSpeed = speed;
    if (mTransitionAnimation.mBaseAnim.mAppliedPose != nullptr)
        mTransitionAnimation.mBaseAnim.mSpeed = speed;
}

void GrannyModel::RestartAnimations()
{
    if (mModelFileName.empty())
        return;
    GrannyAnimationSlot* root = SlotOf(mRootAnimation.mBaseAnim);
    if (root == nullptr)
        return;
    root->Restart();
    // Frame entries change this speed and it persists between updates, so a restart has to put it
    // back to normal.
    mRootAnimation.mBaseAnim.mFrameSpeed = 1.0f;
    for (GrannyAnimState& entry : mRootAnimation.mLocomotionEntries)
    {
        if (GrannyAnimationSlot* slot = SlotOf(entry))
            slot->Restart();
        entry.mFrameSpeed = 1.0f;
    }
    if (mTransitionAnimation.mBaseAnim.mAppliedPose != nullptr)
    {
        // A restart ends a running fade at once. The zero duration keeps UpdateAnimations out of
        // its fade branch, and the weight of 1 shows the root in full.
        ReleaseAnimState(mTransitionAnimation, false);
        mRootAnimation.mTransitionDuration = 0.0f;
        mRootAnimation.mTransitionTime = 0.0f;
        mRootAnimation.mTransitionWeight = 1.0f;
    }
    // A zero-length update samples the start pose right away, so the next BuildWorldPose does not
    // show the old one.
    UpdateAnimations(0.0f);
}

void GrannyModel::SetFrame(HashGuid /*animationName*/, int32_t /*frame*/) {}

void GrannyModel::StopAnimation() {}

// Gives back all slots and poses of a blend state and leaves it empty; an empty state may be
// passed. Callers ask for the lean to be cleared only when releasing the root animation.
void GrannyModel::ReleaseAnimState(GrannyAnimBlendState& blend, bool clearLean)
{
    // An unbound instance holds no animation, as PlayAnimation refuses to start one. Dispose
    // therefore has to call this before the file name is cleared.
    if (mModelFileName.empty())
        return;
    FreeSlotAndPose(blend.mBaseAnim);
    // ClearLean is given the blend while its locomotion entries still exist, so it comes before
    // the list is emptied.
    if (clearLean && !blend.mLocomotionEntries.empty())
        ClearLean(blend);
    for (GrannyAnimState& entry : blend.mLocomotionEntries)
        FreeSlotAndPose(entry);
    blend.mLocomotionEntries.clear();
    FreeSlotAndPose(blend.mLocomotion);
    blend = GrannyAnimBlendState();
}

// Moves fades, locomotion and clocks on by dt, but builds no world pose; BuildWorldPose uses what
// is left here.
void GrannyModel::UpdateAnimations(float dt)
{
    if (mModelFileName.empty())
        return;
    if (mRootAnimation.mTransitionDuration > 0.0f)
    {
        const bool hasFading = mTransitionAnimation.mBaseAnim.mAppliedPose != nullptr;
        VEL_CHECK(hasFading, "TransitionAnimation.BaseAnim.AppliedPose", nullptr);
        const float time = mRootAnimation.mTransitionTime;
        const float duration = mRootAnimation.mTransitionDuration;
        // The weights use the time before dt is added, so a fade starts with the root at 0. With a
        // duration of 0.25 and steps of 0.1 the root gets 0, then 0.4; the third step passes the
        // end, and its 0.8 is replaced by 1.
        mRootAnimation.mTransitionWeight = time / duration;
        mTransitionAnimation.mTransitionWeight = 1.0f - time / duration;
        mRootAnimation.mTransitionTime = time + dt;
        // A fade without its pose ends at once instead of reading the missing pose.
        if (time + dt > duration || !hasFading)
        {
            mRootAnimation.mTransitionDuration = 0.0f;
            mRootAnimation.mTransitionWeight = 1.0f;
            ReleaseAnimState(mTransitionAnimation, false);
        }
        // After a fade has just ended this meets an emptied state and returns.
        AdvanceAnimState(dt, mTransitionAnimation.mBaseAnim, mTransitionAnimation.mBaseAnim.mSpeed,
                         mTransitionAnimation.mRotation, false);
    }
    // Both blends get their locomotion update before the clocks of this block move.
    UpdateLocomotion(dt, mRootAnimation);
    UpdateLocomotion(dt, mTransitionAnimation);
    for (GrannyAnimState& entry : mRootAnimation.mLocomotionEntries)
        AdvanceAnimState(dt, entry, entry.mSpeed, mRootAnimation.mRotation, false);
    // Only the root's base animation is passed as the root, so it alone decides the vertical mask.
    AdvanceAnimState(dt, mRootAnimation.mBaseAnim, mRootAnimation.mBaseAnim.mSpeed, mRootAnimation.mRotation, true);
    for (auto& [name, child] : mChildModels)
        child->UpdateAnimations(dt);
}

// Finds the mask for a frame from the entries around it. It relies on entries in ascending frame
// order: `before` ends as the last earlier one and `after` is the first later one. With 1.0 at
// frame 10 and 0.2 at frame 20, frame 15 gives 0.6.
void GrannyModel::SetVerticalMask(const AnimationData& data, int32_t frame)
{
    const FrameData* before = nullptr;
    const FrameData* after = nullptr;
    for (const FrameData& entry : data.mDef.mFrameData)
    {
        if (entry.mVerticalMask == kNoVerticalMask)
            continue;
        if (entry.mFrame == frame)
        {
            mVerticalMask = entry.mVerticalMask;
            return;
        }
        if (entry.mFrame < frame)
            before = &entry;
        else if (entry.mFrame > frame && after == nullptr)
            after = &entry;
    }
    // Ahead of the first mask entry and behind the last there is nothing to interpolate, and the
    // mask is neutral.
    if (before == nullptr || after == nullptr)
    {
        mVerticalMask = 1.0f;
        return;
    }
    // The span cannot be zero, since `before` lies below the frame and `after` above it.
    const float span = static_cast<float>(after->mFrame - before->mFrame);
    const float t = static_cast<float>(frame - before->mFrame) / span;
    mVerticalMask = before->mVerticalMask + (after->mVerticalMask - before->mVerticalMask) * t;
}

// One step of one slot: find the frame the clock stands on, let the frame entries set the speed
// and trigger events, move the clock, then sample the pose. The entries must be in ascending frame
// order.
void GrannyModel::AdvanceAnimState(float dt, GrannyAnimState& state, float speed, float rotation, bool isRoot)
{
    if (state.mAnimationData == nullptr)
        return;
    GrannyAnimationSlot* slot = SlotOf(state);
    if (slot == nullptr)
        return;
    const AnimationData& data = *state.mAnimationData;
    // This is what starts a newly bound slot. Repeating it on each update is harmless to the clock
    // and keeps the speed current. A loop count of 0 loops forever, 1 plays once.
    slot->Play(data.mDef.mLoop ? 0 : 1, speed);
    if (slot->mPlaying == 0)
        return;

    // Taken before the clock moves and rounded down: 0.51 seconds is frame 30.
    const auto frame = static_cast<int32_t>(slot->mTime * kModelFramesPerSecond);
    // Without a new entry the speed of the last applied one stays in force.
    float frameSpeed = state.mFrameSpeed;
    bool stopped = false;
    int32_t stopFrame = 0;
    int32_t resumeGap = 0;
    if (state.mIgnoreFrameData == 0)
    {
        for (const FrameData& entry : data.mDef.mFrameData)
        {
            // An earlier entry has stopped the clock, so the search goes on for an entry that sets
            // it running again. With speed 0 at frame 30 and speed 1 at frame 45, the gap is 15
            // frames, and the clock skips them in this update.
            if (stopped)
            {
                frameSpeed = entry.mFrameSpeed;
                if (frameSpeed > 0.0f)
                {
                    // The resuming entry may lie at or before the current frame when updates came
                    // late; then there is nothing to skip.
                    resumeGap = std::max(0, entry.mFrame - stopFrame);
                    break;
                }
            }
            if (entry.mFrame == frame)
            {
                frameSpeed = entry.mFrameSpeed;
                // Several updates can fall within one frame, for example two at 120 updates per
                // second. Remembering the frame makes its event trigger once.
                if (state.mLastFrame != frame)
                {
                    state.mLastFrame = frame;
                    // A state blended in at zero weight triggers nothing, but the frame still
                    // counts as seen.
                    if (state.mWeight > 0.0f)
                        mTriggeredEvents.push_back(entry);
                }
            }
            else if (entry.mFrame < frame && entry.mFrame > state.mLastFrame)
            {
                if (ConfigOptions::DebugPrintAnimations)
                    VEL_LOG(kLogInfo,
                            "Missed frame %d on animation %s. Applying missed frame data to running animation at "
                            "current frame %d",
                            entry.mFrame, slot->mAnimationName.c_str(), frame);
                // A skipped entry still sets its speed, so a stop or a slowdown is not lost at a
                // low update rate. Its event is not triggered.
                frameSpeed = entry.mFrameSpeed;
                state.mLastFrame = entry.mFrame;
            }
            else
            {
                continue;
            }
            // A positive speed settles this update, and later entries wait. Only a speed of zero
            // or less keeps the search going.
            if (frameSpeed > 0.0f)
                break;
            stopped = true;
            stopFrame = frame;
        }
    }
    if (isRoot)
    {
        if (state.mIgnoreFrameData == 0)
            SetVerticalMask(data, frame);
        else
            mVerticalMask = 1.0f;
    }

    float extraTime = 0.0f;
    if (stopped)
    {
        // No later entry restarts the clock. A held animation stays on this pose and goes on
        // playing; any other is marked finished. Either way nothing is sampled, so the slot keeps
        // its last pose.
        if (frameSpeed == 0.0f)
        {
            if (data.mDef.mHoldLastFrame)
                slot->SyncPreviousTime();
            else
                slot->MarkFinished();
            return;
        }
        // The skipped frames become seconds: 15 frames are 0.25. Advance adds them unscaled by any
        // speed.
        extraTime = static_cast<float>(resumeGap) / kModelFramesPerSecond;
    }
    if (frameSpeed >= kFrozenFrameSpeed)
    {
        // Returning here leaves state.mFrameSpeed at its earlier value, so the freezing speed is
        // not carried over to later frames.
        slot->SyncPreviousTime();
        return;
    }
    // The slot multiplies by its own speed as well: a step of 0.016 at frame speed 0.5 and
    // animation speed 2 moves the clock by 0.016.
    slot->Advance(dt * frameSpeed, extraTime, data.mDef.mHoldLastFrame);
    state.mFrameSpeed = frameSpeed;
    // The time went back, by a loop or by running over the end of a one-shot. Forgetting the last
    // frame lets the entries take effect again on the next lap, and the sync removes the stale or
    // overshot previous time.
    if (slot->mTime < slot->mPreviousTime)
    {
        state.mLastFrame = -1;
        slot->SyncPreviousTime();
    }
    slot->SamplePose(rotation);
}

// Chooses the pose BuildWorldPose will use. While the world runs, that is the slot's own pose
// without a copy. While it is paused or stepping, the pose is put together in mAppliedPose, so
// blending does not write into the slot's pose.
void GrannyModel::ApplyBaseAnimation(GrannyAnimBlendState& blend)
{
    GrannyAnimState& base = blend.mBaseAnim;
    // Null tells BuildWorldPose to take mAppliedPose instead.
    base.mOutputPose = nullptr;
    GrannyAnimationSlot* slot = SlotOf(base);
    if (slot == nullptr)
        return;
    const bool sameModel = slot->mModelFileName == mModelFileName;
    VEL_CHECK(sameModel, "anim.ModelFileName == modelFileName", nullptr, "Animation %s and Model %s are not compatible.",
              slot->mAnimationName.c_str(), mModelFileName.c_str());
    if (!sameModel)
        return;
    if (!IsWorldPausedOrStepping())
    {
        base.mOutputPose = slot->mPlaying != 0 ? slot->mLocalPose : mLocalPose;
        return;
    }
    const GrannySkeleton* skeleton = SkeletonOf(mModelFileName);
    if (skeleton == nullptr || base.mAppliedPose == nullptr)
        return;
    GrannyBuildRestLocalPose(skeleton, 0, skeleton->BoneCount, base.mAppliedPose);
    // A slot without an animation leaves the rest pose just built.
    if (slot->mControl == nullptr)
        return;
    // The lookup throws for an unknown model; BuildWorldPose has already checked that the entry
    // exists.
    const GrannyModelData& modelData = Granny3D::GetModelData().at(mModelFileName);
    // No mask and an unknown mask name end the same way, with a blend over the whole skeleton.
    const auto mask = base.mMask.empty() ? modelData.mMasks.end() : modelData.mMasks.find(base.mMask);
    // Adds the difference between the slot's pose and mLocalPose onto the rest pose at full
    // weight.
    if (mask != modelData.mMasks.end())
        GrannyMaskedAdditiveBlend(base.mAppliedPose, slot->mLocalPose, mLocalPose, 0, skeleton->BoneCount,
                                  mask->second, 1.0f);
    else
        GrannyAdditiveBlend(base.mAppliedPose, slot->mLocalPose, mLocalPose, 0, skeleton->BoneCount, 1.0f);
}

// Combines the poses left by UpdateAnimations into mWorldPose, which the bone and matrix getters
// read. The base pose comes first, then locomotion on top, then the fade.
void GrannyModel::BuildWorldPose()
{
    if (mModelFileName.empty())
        return;
    const GrannySkeleton* skeleton = SkeletonOf(mModelFileName);
    VEL_CHECK(skeleton != nullptr, "modelFile.mFileInfo", nullptr);
    const bool hasData = Granny3D::GetModelData().count(mModelFileName) != 0;
    VEL_CHECK(hasData, "modelDataItr != modelData.end()", nullptr);
    if (skeleton == nullptr || !hasData)
        return;

    ApplyBaseAnimation(mRootAnimation);
    if (mRootAnimation.mLocomotion.mAnimInstanceId >= 0)
        ApplyLocomotion(mModelFileName, mLocalPose, mRootAnimation);
    // A root left without a slot (a full pool) shows the local pose and takes no fade.
    GrannyLocalPose* rootPose = nullptr;
    if (mRootAnimation.mBaseAnim.mAnimInstanceId >= 0)
        rootPose = mRootAnimation.mBaseAnim.mOutputPose != nullptr ? mRootAnimation.mBaseAnim.mOutputPose
                                                                   : mRootAnimation.mBaseAnim.mAppliedPose;
    if (mTransitionAnimation.mBaseAnim.mAppliedPose != nullptr)
    {
        ApplyBaseAnimation(mTransitionAnimation);
        if (mTransitionAnimation.mLocomotion.mAnimInstanceId >= 0)
            ApplyLocomotion(mModelFileName, mLocalPose, mTransitionAnimation);
        // This is the fading animation's share: at 1 only the fading pose shows, at 0 only the
        // root's.
        const float weight = mTransitionAnimation.mTransitionWeight;
        VEL_CHECK(weight >= 0.0f && weight <= 1.0f,
                  "TransitionAnimation.TransitionWeight >= 0.f && TransitionAnimation.TransitionWeight <= 1.f", nullptr,
                  "Animation %s Transition %s Weight %f", mRootAnimation.mName.c_str(),
                  mTransitionAnimation.mName.c_str(), static_cast<double>(weight));
        GrannyLocalPose* fadingPose = mTransitionAnimation.mBaseAnim.mOutputPose != nullptr
                                          ? mTransitionAnimation.mBaseAnim.mOutputPose
                                          : mTransitionAnimation.mBaseAnim.mAppliedPose;
        // The result is written over the root's pose. The clamp keeps the blend in range even when
        // the check above has reported a bad weight.
        if (rootPose != nullptr)
            GrannyLinearBlend(rootPose, rootPose, fadingPose, std::clamp(weight, 0.0f, 1.0f));
    }
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "GrannyBuildWorldPose", __FILE__, __LINE__);
        const GrannyLocalPose* pose = rootPose != nullptr ? rootPose : mLocalPose;
        // Uses the same allowed error as SamplePose, so the bones built here are the ones that
        // were sampled.
        const int32_t lodBones = GrannyGetBoneCountForLOD(skeleton, Granny3D::GetAllowedLODError());
        GrannyBuildWorldPoseLOD(skeleton, 0, skeleton->BoneCount, 0, lodBones, pose, nullptr, mWorldPose);
    }
    // No bone matrix is handed down, so each child's pose is in the space of its own model.
    for (auto& [name, child] : mChildModels)
        child->BuildWorldPose();
}

bool GrannyModel::IsAnimationFinished() const
{
    if (mModelFileName.empty())
        return true;
    const GrannyAnimationSlot* slot = SlotOf(mRootAnimation.mBaseAnim);
    // A model with no slot counts as finished, but a slot that has been bound and not yet updated
    // does not.
    return slot == nullptr || slot->IsFinished();
}

float GrannyModel::GetRemainingTime() const
{
    const GrannyAnimationSlot* slot = SlotOf(mRootAnimation.mBaseAnim);
    if (slot == nullptr || slot->mPlaying == 0)
        return 0.0f;
    // Measured in animation time, not divided by the speed: at 1.5 of 2.0 seconds the answer is
    // 0.5 even at double speed. An overshot previous time would make it negative, hence the floor
    // of zero.
    const float remaining = slot->mDuration - slot->mPreviousTime;
    return remaining >= 0.0f ? remaining : 0.0f;
}

// Covers the root and its locomotion entries; a fading animation is left alone.
void GrannyModel::SyncAnimationTimes()
{
    if (GrannyAnimationSlot* slot = SlotOf(mRootAnimation.mBaseAnim))
        slot->SyncPreviousTime();
    for (const GrannyAnimState& entry : mRootAnimation.mLocomotionEntries)
        if (GrannyAnimationSlot* slot = SlotOf(entry))
            slot->SyncPreviousTime();
}

bool GrannyModel::HasShadowMesh() const
{
    if (mModelFileName.empty())
        return false;
    const auto found = Granny3D::GetModelData().find(mModelFileName);
    VEL_CHECK(found != Granny3D::GetModelData().end(), "itr != Granny3D::GetModelData().end()", nullptr);
    // The flag is set while the meshes are prepared, for a shadow mesh in the file as well as for
    // a twin made on a hot load.
    return found != Granny3D::GetModelData().end() && found->second.mHasShadowMesh;
}

int32_t GrannyModel::GetBoneCount() const
{
    const auto found = Granny3D::GetModelData().find(mModelFileName);
    VEL_CHECK(found != Granny3D::GetModelData().end(), "itr != Granny3D::GetModelData().end()", nullptr);
    return found != Granny3D::GetModelData().end() ? found->second.mBoneCount : 0;
}

Matrix4 GrannyModel::GetBoneMatrix(int32_t boneIndex) const
{
    // An unbound model or a bone outside the skeleton gives this zero matrix, and GetBonePosition
    // then returns the origin.
    Matrix4 result;  // all zero
    if (mModelFileName.empty())
        return result;
    const float* data = GrannyGetWorldPose4x4(mWorldPose, boneIndex);
    VEL_CHECK(data != nullptr, "data", nullptr, "Bone %d is outside model %s", boneIndex, mModelFileName.c_str());
    if (data != nullptr)
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                result.mColumns[column][row] = data[column * 4 + row];
    return result;
}

Vector4 GrannyModel::GetBonePosition(int32_t boneIndex) const
{
    const Matrix4 matrix = GetBoneMatrix(boneIndex);
    // The fourth column holds the translation.
    return Vector4{matrix.mColumns[3][0], matrix.mColumns[3][1], matrix.mColumns[3][2], 1.0f};
}

// The matrices lie inside mWorldPose: the next BuildWorldPose overwrites them and Dispose frees
// them, so a caller must not keep the pointer.
const float* GrannyModel::GetWorldPoseMatrices() const
{
    if (mModelFileName.empty())
        return nullptr;
    const float* matrices = GrannyGetWorldPoseComposite4x4Array(mWorldPose);
    VEL_CHECK(matrices != nullptr, "src", nullptr);
    return matrices;
}

void GrannyModel::AppendStateText(std::string& text, const GrannyAnimBlendState& blend) const
{
    char line[256];
    // snprintf returns the length the full text would have had, so a 300-character name is cut to
    // the 255 that fit in the buffer. An error returns a negative number and adds nothing.
    const auto append = [&text, &line](int written) {
        if (written > 0)
            text.append(line, std::min(static_cast<size_t>(written), sizeof(line) - 1));
    };
    const GrannyAnimationSlot* slot = SlotOf(blend.mBaseAnim);
    const AnimationData* data = blend.mBaseAnim.mAnimationData;
    if (slot != nullptr && slot->mPlaying != 0)
    {
        append(std::snprintf(line, sizeof(line), "  AnimName = %s", slot->mAnimationName.c_str()));
        append(std::snprintf(line, sizeof(line), ", Speed = %1.2f", static_cast<double>(blend.mBaseAnim.mSpeed)));
        append(std::snprintf(line, sizeof(line), ", Weight = %1.2f", static_cast<double>(blend.mTransitionWeight)));
        append(std::snprintf(line, sizeof(line), ", Time = %1.2f / %1.2f", static_cast<double>(slot->mPreviousTime),
                             static_cast<double>(slot->mDuration)));
        append(std::snprintf(line, sizeof(line), ", Frame = %d",
                             static_cast<int32_t>(slot->mPreviousTime * kModelFramesPerSecond)));
        append(std::snprintf(line, sizeof(line), ", IsLooping = %s",
                             data != nullptr && data->mDef.mLoop ? "true" : "false"));
        if (!blend.mBaseAnim.mMask.empty())
            append(std::snprintf(line, sizeof(line), ", Mask = %s", blend.mBaseAnim.mMask.c_str()));
        append(std::snprintf(line, sizeof(line), ", GrannyAnimation = %s",
                             slot->mAnimationFile.empty() ? "Nil" : slot->mAnimationFile.c_str()));
    }
    else
    {
        append(std::snprintf(line, sizeof(line), "  AnimName = %s", blend.mName.c_str()));
        text.append("  No Granny Animation Data Found ");
    }
    if (blend.mLocomotion.mAnimInstanceId < 0)
        return;
    text.append("\n  LOCOMOTION BLEND  \n");
    for (const GrannyAnimState& entry : blend.mLocomotionEntries)
    {
        const GrannyAnimationSlot* entrySlot = SlotOf(entry);
        if (entrySlot == nullptr)
            continue;
        append(std::snprintf(line, sizeof(line), "  AnimName = %s", entrySlot->mAnimationName.c_str()));
        append(std::snprintf(line, sizeof(line), ", Speed = %1.2f", static_cast<double>(blend.mLocomotion.mSpeed)));
        // The weight shown is the entry's effective share: 0.4 within a blend at 0.5 prints 0.20.
        append(std::snprintf(line, sizeof(line), ", Add. Weight = %1.2f",
                             static_cast<double>(blend.mTransitionWeight * entry.mWeight)));
        append(std::snprintf(line, sizeof(line), ", Time = %1.2f / %1.2f",
                             static_cast<double>(entrySlot->mPreviousTime), static_cast<double>(entrySlot->mDuration)));
        append(std::snprintf(line, sizeof(line), ", Frame = %d \n",
                             static_cast<int32_t>(entrySlot->mPreviousTime * kModelFramesPerSecond)));
    }
}

void GrannyModel::AppendDebugText(std::string& text) const
{
    if (mRootAnimation.mBaseAnim.mAnimInstanceId < 0)
        return;
    AppendStateText(text, mRootAnimation);
    if (mTransitionAnimation.mBaseAnim.mAnimInstanceId < 0)
        return;
    text.append("\n  TRANSITION OUT  \n");
    AppendStateText(text, mTransitionAnimation);
}

// Gives back everything the instance holds and leaves it unbound. It may run repeatedly, as Init
// and the destructor both call it. The animation states go first because ReleaseAnimState does
// nothing once the file name is empty.
void GrannyModel::Dispose()
{
    ReleaseAnimState(mRootAnimation, true);
    ReleaseAnimState(mTransitionAnimation, false);
    // Children hang on unbound instances too (their owner's model file may have failed to load).
    for (auto& [name, child] : mChildModels)
        Free(child);
    mChildModels.clear();
    // Init creates the two poses only after setting the name, so an unbound instance has none to
    // free.
    if (mModelFileName.empty())
        return;
    if (mLocalPose != nullptr)
        GrannyFreeLocalPose(mLocalPose);
    if (mWorldPose != nullptr)
        GrannyFreeWorldPose(mWorldPose);
    // Clears the name and the freed pointers, so another Dispose finds nothing to release.
    Reset();
}

void GrannyModel::AdvancePhases(float dt)
{
    for (Phase& phase : mPhases)
    {
        phase.mValue += dt * phase.mSpeed * phase.mDirection;
        if (phase.mValue >= 1.0f)
            phase.mDirection = -1.0f;
        else if (phase.mValue <= 0.0f)
            phase.mDirection = 1.0f;
    }
}

}  // namespace vel
