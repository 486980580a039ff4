// Skeleton queries: level of detail, and the track masks that weigh bones in blends.
#include "Platform/Model/GrannyLog.h"
#include "Platform/Model/GrannyObjects.h"
#include "Platform/Os/Memory.h"

#include <cmath>
#include <vector>

namespace vel
{
namespace
{
// A null mask or skeleton is refused silently, while a bone count mismatch is also logged under
// the operation's name. The chain functions index the weights by skeleton bone, so they rely on
// the two counts being equal.
bool MaskFitsSkeleton(const GrannyTrackMask* mask, const GrannySkeleton* skeleton, const char* operation)
{
    if (mask == nullptr || skeleton == nullptr)
        return false;
    if (mask->mBoneCount != skeleton->BoneCount)
    {
        GRANNY_REPORT_ERROR(GrannyTrackMaskLogMessage, "%s: a mask of %d bones does not fit skeleton \"%s\" of %d",
                            operation, mask->mBoneCount, skeleton->Name, skeleton->BoneCount);
        return false;
    }
    return true;
}
}  // namespace

GrannyBoneRange ClipGrannyBoneRange(int32_t first, int32_t count, int32_t total)
{
    int64_t begin = first < 0 ? 0 : first;
    // Summed in 64 bits, because first + count can exceed the int32_t range. A negative count is
    // taken as zero. The end is exclusive and is cut to the total: first 8, count 5, total 10
    // gives 8 to 10.
    int64_t end = int64_t(first) + (count < 0 ? 0 : count);
    if (end > total)
        end = total;
    if (begin > end)
        begin = end;
    return GrannyBoneRange{static_cast<int32_t>(begin), static_cast<int32_t>(end < 0 ? 0 : end)};
}

int32_t GrannyGetBoneCountForLOD(const GrannySkeleton* skeleton, float allowedError)
{
    if (skeleton == nullptr)
        return 0;
    // Written as a negated comparison so that a NaN error also keeps every bone.
    if (!(allowedError > 0.0f))
        return skeleton->BoneCount;
    int32_t count = 0;
    // Stopping at the first bone below the error is enough only because errors never increase
    // along the array. Stored errors 8, 3, 3, 1 with an allowed error of 3 give 3 bones.
    while (count < skeleton->BoneCount && skeleton->Bones[count].LODError >= allowedError)
        ++count;
    return count;
}

float GrannyFindAllowedLODError(float errorInPixels, int32_t viewportSizeInPixels, float fovY, float distanceFromCamera)
{
    // Avoids dividing by zero; an error of 0 makes GrannyGetBoneCountForLOD keep every bone.
    if (viewportSizeInPixels <= 0)
        return 0.0f;
    // The view is 2 x distance x tan(fovY / 2) units high, so this is units per pixel times the
    // pixels. With a 90 degree view, distance 10, 1000 pixels and an error of 2 pixels, it is
    // 0.04.
    return errorInPixels * 2.0f * distanceFromCamera * std::tan(fovY * 0.5f) / float(viewportSizeInPixels);
}

GrannyTrackMask* GrannyNewTrackMask(float defaultWeight, int32_t boneCount)
{
    if (boneCount < 0 || boneCount > kGrannyMaxBoneCount)
    {
        GRANNY_REPORT_ERROR(GrannyTrackMaskLogMessage, "A track mask cannot have %d bones", boneCount);
        return nullptr;
    }
    GrannyTrackMask* mask = VEL_NEW(GrannyTrackMask);
    // At least one float is requested, so an empty mask never asks for zero bytes.
    float* weights = static_cast<float*>(VEL_ALLOC(size_t(boneCount > 0 ? boneCount : 1) * sizeof(float)));
    if (mask == nullptr || weights == nullptr)
    {
        // Either allocation may have succeeded alone, so both are released.
        VEL_FREE(weights);
        VEL_DELETE(mask);
        GRANNY_REPORT_ERROR(GrannyMemoryLogMessage, "Out of memory for a track mask of %d bones", boneCount);
        return nullptr;
    }
    for (int32_t b = 0; b < boneCount; ++b)
        weights[b] = defaultWeight;
    mask->mBoneCount = boneCount;
    mask->mWeights = weights;
    // Counted only once the mask is complete; GrannyFreeTrackMask takes it off again.
    GrannyCountMade(GrannyHandleKind::TrackMask);
    return mask;
}

void GrannySetTrackMaskBoneWeight(GrannyTrackMask* mask, int32_t boneIndex, float weight)
{
    if (mask != nullptr && boneIndex >= 0 && boneIndex < mask->mBoneCount)
        mask->mWeights[boneIndex] = weight;
}

float GrannyGetTrackMaskBoneWeight(const GrannyTrackMask* mask, int32_t boneIndex)
{
    if (mask == nullptr || boneIndex < 0 || boneIndex >= mask->mBoneCount)
        return 0.0f;
    return mask->mWeights[boneIndex];
}

void GrannySetSkeletonTrackMaskChainUpwards(GrannyTrackMask* mask, const GrannySkeleton* skeleton,
                                            int32_t chainLeafBoneIndex, float weight)
{
    // An out-of-range leaf changes nothing, and a root's parent of -1 ends the walk.
    if (!MaskFitsSkeleton(mask, skeleton, "Chain upwards"))
        return;
    // Parents come before their children, so the walk ends within the bone count.
    for (int32_t bone = chainLeafBoneIndex; bone >= 0 && bone < skeleton->BoneCount;
         bone = skeleton->Bones[bone].ParentIndex)
        mask->mWeights[bone] = weight;
}

void GrannySetSkeletonTrackMaskChainDownwards(GrannyTrackMask* mask, const GrannySkeleton* skeleton,
                                              int32_t chainRootBoneIndex, float weight)
{
    if (!MaskFitsSkeleton(mask, skeleton, "Chain downwards") || chainRootBoneIndex < 0 ||
        chainRootBoneIndex >= skeleton->BoneCount)
        return;
    // Descendants follow their ancestors, so one pass from the chain's root finds them all.
    std::vector<bool> inChain(size_t(skeleton->BoneCount), false);
    inChain[size_t(chainRootBoneIndex)] = true;
    mask->mWeights[chainRootBoneIndex] = weight;
    // Bones before the chain's root cannot descend from it. With parents -1, 0, 1, 0, 2 and root
    // 1, bones 1, 2 and 4 are set; bone 3 hangs from bone 0 and keeps its weight.
    for (int32_t bone = chainRootBoneIndex + 1; bone < skeleton->BoneCount; ++bone)
    {
        int32_t parent = skeleton->Bones[bone].ParentIndex;
        if (parent >= 0 && inChain[size_t(parent)])
        {
            inChain[size_t(bone)] = true;
            mask->mWeights[bone] = weight;
        }
    }
}

void GrannyFreeTrackMask(GrannyTrackMask* mask)
{
    if (mask == nullptr)
        return;
    // The weights go first, since their pointer is held in the mask.
    VEL_FREE(mask->mWeights);
    VEL_DELETE(mask);
    GrannyCountFreed(GrannyHandleKind::TrackMask);
}

}  // namespace vel
