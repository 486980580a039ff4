// Model instances and the animation controls they play. A control finds, once, the track of each
// skeleton bone in the track group named after the instance's model; sampling then reads keys at
// uniform steps and interpolates between the two around the time.
#include "Platform/Model/GrannyLog.h"
#include "Platform/Model/GrannyMath.h"
#include "Platform/Model/GrannyObjects.h"
#include "Platform/Os/Memory.h"

#include <cmath>
#include <cstring>

namespace vel
{
namespace
{
// Names must match exactly, and the first group of that name wins. Null means that the animation
// does not move this model.
const GrannyTrackGroup* FindTrackGroup(const GrannyAnimation& animation, const char* modelName)
{
    for (int32_t g = 0; g < animation.TrackGroupCount; ++g)
    {
        if (strcmp(animation.TrackGroups[g]->Name, modelName) == 0)
            return animation.TrackGroups[g];
    }
    return nullptr;
}

int32_t FindTrack(const GrannyTrackGroup& group, const char* boneName)
{
    for (int32_t t = 0; t < group.TransformTrackCount; ++t)
    {
        if (strcmp(group.TransformTracks[t].Name, boneName) == 0)
            return t;
    }
    return -1;
}

// Takes the control out of its instance's doubly linked list. A control without a previous one is
// the head, so the instance's own pointer has to move on instead.
void UnlinkControl(GrannyControl* control)
{
    GrannyModelInstance* instance = control->mInstance;
    if (control->mPrevious != nullptr)
        control->mPrevious->mNext = control->mNext;
    else if (instance != nullptr)
        instance->mFirstControl = control->mNext;
    if (control->mNext != nullptr)
        control->mNext->mPrevious = control->mPrevious;
}

// Frees the control without touching its neighbours, so the caller must have taken it out of the
// list before.
void DeleteControl(GrannyControl* control)
{
    VEL_FREE(control->mBoneTracks);
    VEL_DELETE(control);
    GrannyCountFreed(GrannyHandleKind::Control);
}

// The track's transform at `time`, keys `step` seconds apart; past the last key it holds.
void SampleTrack(const GrannyTransformTrack& track, float time, float step, GrannyTransform& out)
{
    // In units of keys: at time 0.3125 with keys 0.125 apart the position is 2.5, which blends
    // keys 2 and 3 half and half.
    float position = time / step;
    int32_t last = track.KeyCount - 1;
    // Taking the last key here keeps key + 1 below inside the array. A track with a single key
    // always ends here, and so does a NaN position, since the comparison is negated.
    if (!(position < float(last)))
    {
        out = track.Keys[last];
        return;
    }
    int32_t key = position > 0.0f ? static_cast<int32_t>(position) : 0;
    float fraction = position - float(key);
    granny_math::LerpTransform(track.Keys[key], track.Keys[key + 1], fraction, out);
}
}  // namespace

GrannyModelInstance* GrannyInstantiateModel(const GrannyFileModel* model)
{
    if (model == nullptr || model->Skeleton == nullptr)
    {
        GRANNY_REPORT_ERROR(GrannyPlaybackLogMessage, "An instance needs a model with a skeleton");
        return nullptr;
    }
    GrannyModelInstance* instance = VEL_NEW(GrannyModelInstance);
    if (instance == nullptr)
    {
        GRANNY_REPORT_ERROR(GrannyMemoryLogMessage, "Out of memory for an instance of model \"%s\"", model->Name);
        return nullptr;
    }
    instance->mModel = model;
    GrannyCountMade(GrannyHandleKind::ModelInstance);
    return instance;
}

// Frees the controls still playing on the instance along with it. Handles to them are dead
// afterwards and must not be given to GrannyFreeControl.
void GrannyFreeModelInstance(GrannyModelInstance* instance)
{
    if (instance == nullptr)
        return;
    while (instance->mFirstControl != nullptr)
    {
        GrannyControl* control = instance->mFirstControl;
        // The head moves on before the control is deleted, because its mNext cannot be read
        // afterwards. The back links need no care, as the whole list is going.
        instance->mFirstControl = control->mNext;
        DeleteControl(control);
    }
    VEL_DELETE(instance);
    GrannyCountFreed(GrannyHandleKind::ModelInstance);
}

const GrannySkeleton* GrannyGetSourceSkeleton(const GrannyModelInstance* instance)
{
    return instance ? instance->mModel->Skeleton : nullptr;
}

// Matches the animation to the instance by name and links the new control in at the head of the
// instance's list. The control keeps pointers to the animation and its track group, so the
// animation must outlive it.
GrannyControl* GrannyPlayControlledAnimation(float startTime, const GrannyAnimation* animation,
                                             GrannyModelInstance* instance)
{
    if (animation == nullptr || instance == nullptr)
    {
        GRANNY_REPORT_ERROR(GrannyPlaybackLogMessage, "A control needs an animation and an instance");
        return nullptr;
    }
    const GrannySkeleton& skeleton = *instance->mModel->Skeleton;
    GrannyControl* control = VEL_NEW(GrannyControl);
    // At least one entry is asked for, so a null result means a failed allocation even for a
    // skeleton without bones.
    size_t trackBytes = size_t(skeleton.BoneCount > 0 ? skeleton.BoneCount : 1) * sizeof(int32_t);
    auto* boneTracks = static_cast<int32_t*>(VEL_ALLOC(trackBytes));
    if (control == nullptr || boneTracks == nullptr)
    {
        VEL_FREE(boneTracks);
        VEL_DELETE(control);
        GRANNY_REPORT_ERROR(GrannyMemoryLogMessage, "Out of memory for a control of animation \"%s\"", animation->Name);
        return nullptr;
    }
    control->mInstance = instance;
    control->mAnimation = animation;
    // May be null; the control is still made, and sampling it gives the rest pose.
    control->mTrackGroup = FindTrackGroup(*animation, instance->mModel->Name);
    control->mBoneTracks = boneTracks;
    control->mBoneCount = skeleton.BoneCount;
    control->mStartTime = startTime;
    // The clock begins at the start time, so a control that is sampled before its clock is set
    // shows the first key.
    control->mClock = startTime;
    // Compares names for each pair of bone and track, which is why it is done once here and not
    // when sampling. A bone without a track gets -1 and rests.
    for (int32_t b = 0; b < skeleton.BoneCount; ++b)
        boneTracks[b] = control->mTrackGroup ? FindTrack(*control->mTrackGroup, skeleton.Bones[b].Name) : -1;

    control->mNext = instance->mFirstControl;
    if (instance->mFirstControl != nullptr)
        instance->mFirstControl->mPrevious = control;
    instance->mFirstControl = control;
    GrannyCountMade(GrannyHandleKind::Control);
    return control;
}

float GrannyGetControlLocalDuration(const GrannyControl* control)
{
    return control ? control->mAnimation->Duration : 0.0f;
}

void GrannySetControlLoopCount(GrannyControl* control, int32_t loopCount)
{
    if (control != nullptr)
        control->mLoopCount = loopCount;
}

int32_t GrannyGetControlLoopCount(const GrannyControl* control)
{
    return control ? control->mLoopCount : 0;
}

// Takes absolute time on the same scale as startTime, not time since the start. Sampling subtracts
// the start time itself.
void GrannySetControlClock(GrannyControl* control, float seconds)
{
    if (control != nullptr)
        control->mClock = seconds;
}

void GrannyFreeControl(GrannyControl* control)
{
    if (control == nullptr)
        return;
    UnlinkControl(control);
    DeleteControl(control);
}

// Writes the pose at the control's clock: bones inside the range are sampled from their tracks and
// bones after it are set to rest. Bones before firstBone keep what the pose already held.
void GrannySampleSingleModelAnimationLOD(const GrannyModelInstance* instance, const GrannyControl* control,
                                         int32_t firstBone, int32_t boneCount, GrannyLocalPose* result,
                                         float allowedError)
{
    // The error only chose the caller's bone count: keys are exact, so there is nothing left to skip.
    (void)allowedError;
    if (instance == nullptr || control == nullptr || result == nullptr)
        return;
    const GrannySkeleton& skeleton = *instance->mModel->Skeleton;
    // The control's track array has one entry per bone of its own instance's skeleton, and the
    // pose is written by the same index. A mismatch in either would run past an array, so it is
    // refused.
    if (control->mInstance != instance || result->mBoneCount != skeleton.BoneCount)
    {
        GRANNY_REPORT_ERROR(GrannyPlaybackLogMessage,
                            "Sampling model \"%s\" of %d bones: the control or the pose of %d bones is another's",
                            instance->mModel->Name, skeleton.BoneCount, result->mBoneCount);
        return;
    }
    const GrannyAnimation& animation = *control->mAnimation;
    float time = control->mClock - control->mStartTime;
    // A clock before the start holds the first key; the negated comparison sends NaN there too.
    if (!(time > 0.0f))
        time = 0.0f;
    // Past the end the last moment is held. A control started at 10 with its clock at 12.5 and a
    // duration of 2 is sampled at 2, not at 2.5.
    if (time > animation.Duration)
        time = animation.Duration;

    GrannyBoneRange range = ClipGrannyBoneRange(firstBone, boneCount, skeleton.BoneCount);
    // Runs to the end of the skeleton, not of the range. With 60 bones, a first bone of 0 and a
    // count of 20, bones 0 to 19 are sampled and 20 to 59 get their rest transform, so no stale
    // values from an earlier sample remain there.
    for (int32_t b = range.mBegin; b < skeleton.BoneCount; ++b)
    {
        int32_t track = b < range.mEnd ? control->mBoneTracks[b] : -1;
        // This also covers a control without a track group: all its entries are -1, so the null
        // group is never read below.
        if (track < 0)
            result->mTransforms[b] = skeleton.Bones[b].LocalTransform;
        else
            SampleTrack(control->mTrackGroup->TransformTracks[track], time, animation.TimeStep, result->mTransforms[b]);
    }
}

}  // namespace vel
