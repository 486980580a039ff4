#pragma once
// The insides of the runtime's opaque handles, shared by the files that make and use them.
#include "Platform/Model/GrannyRuntime.h"

namespace vel
{

struct GrannyMeshBinding
{
    int32_t mBoneCount = 0;
    int32_t* mToBoneIndices = nullptr;
};

struct GrannyTrackMask
{
    int32_t mBoneCount = 0;
    float* mWeights = nullptr;
};

struct GrannyLocalPose
{
    int32_t mBoneCount = 0;
    GrannyTransform* mTransforms = nullptr;
};

struct GrannyWorldPose
{
    int32_t mBoneCount = 0;
    float* mWorld = nullptr;      // 16 floats per bone
    float* mComposite = nullptr;  // 16 floats per bone
};

struct GrannyModelInstance
{
    const GrannyFileModel* mModel = nullptr;
    GrannyControl* mFirstControl = nullptr;  // the controls it plays, freed with it
};

struct GrannyControl
{
    GrannyModelInstance* mInstance = nullptr;
    GrannyControl* mPrevious = nullptr;
    GrannyControl* mNext = nullptr;
    const GrannyAnimation* mAnimation = nullptr;
    const GrannyTrackGroup* mTrackGroup = nullptr;  // null: every bone rests
    int32_t* mBoneTracks = nullptr;                 // per skeleton bone, its track or -1
    int32_t mBoneCount = 0;
    float mStartTime = 0.0f;
    float mClock = 0.0f;
    int32_t mLoopCount = 1;
};

// [begin, end) of [first, first + count) that lies inside [0, total).
struct GrannyBoneRange
{
    int32_t mBegin = 0;
    int32_t mEnd = 0;
};
GrannyBoneRange ClipGrannyBoneRange(int32_t first, int32_t count, int32_t total);

}  // namespace vel
