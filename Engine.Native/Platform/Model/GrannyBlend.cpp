// Blends of local poses. Every input pose must have the result's bone count: a blend of poses of
// different skeletons is refused rather than read past the shorter one.
#include "Platform/Model/GrannyLog.h"
#include "Platform/Model/GrannyMath.h"
#include "Platform/Model/GrannyObjects.h"

namespace vel
{
namespace
{
using granny_math::Quat;

// A null pose ends the blend without a log line; differing bone counts are logged under the
// operation's name. The blends run this before their loops, which is what makes one bone index
// valid in all their poses.
bool PosesMatch(const char* operation, const GrannyLocalPose* result, const GrannyLocalPose* a,
                const GrannyLocalPose* b)
{
    if (result == nullptr || a == nullptr || b == nullptr)
        return false;
    if (a->mBoneCount != result->mBoneCount || b->mBoneCount != result->mBoneCount)
    {
        GRANNY_REPORT_ERROR(GrannyBlendLogMessage, "%s: poses of %d, %d and %d bones do not match", operation,
                            result->mBoneCount, a->mBoneCount, b->mBoneCount);
        return false;
    }
    return true;
}

bool MaskMatches(const char* operation, const GrannyTrackMask* mask, int32_t boneCount)
{
    if (mask == nullptr)
    {
        GRANNY_REPORT_ERROR(GrannyBlendLogMessage, "%s: no track mask", operation);
        return false;
    }
    if (mask->mBoneCount != boneCount)
    {
        GRANNY_REPORT_ERROR(GrannyBlendLogMessage, "%s: a mask of %d bones does not fit poses of %d", operation,
                            mask->mBoneCount, boneCount);
        return false;
    }
    return true;
}

// Adds the weighted change from reference to pose on top of result: the position offset is scaled,
// and the scaled turn is multiplied in front of result's own rotation. Scale is left as it was.
void AddBone(GrannyTransform& result, const GrannyTransform& pose, const GrannyTransform& reference, float weight)
{
    for (int i = 0; i < 3; ++i)
        result.Position[i] += weight * (pose.Position[i] - reference.Position[i]);
    // Pose times the inverse of reference. The conjugate is the inverse only for unit quaternions,
    // so reference rotations have to be normalized.
    Quat difference = granny_math::Multiply(granny_math::LoadQuat(pose.Orientation),
                                            granny_math::Conjugate(granny_math::LoadQuat(reference.Orientation)));
    // Scales the turn by the weight: a difference of 40 degrees at weight 0.25 becomes 10 degrees.
    // Normalizing the product keeps rounding errors from growing when several additive layers are
    // stacked on one result.
    Quat turn = granny_math::SlerpFromIdentity(difference, weight);
    Quat rotated = granny_math::Normalize(granny_math::Multiply(turn, granny_math::LoadQuat(result.Orientation)));
    granny_math::StoreQuat(rotated, result.Orientation);
}

void AdditiveBlend(const char* operation, GrannyLocalPose* result, const GrannyLocalPose* pose,
                   const GrannyLocalPose* reference, int32_t firstBone, int32_t boneCount, const GrannyTrackMask* mask,
                   float weight)
{
    if (!PosesMatch(operation, result, pose, reference))
        return;
    GrannyBoneRange range = ClipGrannyBoneRange(firstBone, boneCount, result->mBoneCount);
    for (int32_t b = range.mBegin; b < range.mEnd; ++b)
    {
        // The mask scales the overall weight per bone: weight 0.5 with a mask weight of 0.4 adds
        // 0.2 of the change.
        float boneWeight = mask ? weight * mask->mWeights[b] : weight;
        AddBone(result->mTransforms[b], pose->mTransforms[b], reference->mTransforms[b], boneWeight);
    }
}
}  // namespace

void GrannyLinearBlend(GrannyLocalPose* result, const GrannyLocalPose* poseA, const GrannyLocalPose* poseB, float t)
{
    if (!PosesMatch("Linear blend", result, poseA, poseB))
        return;
    for (int32_t b = 0; b < result->mBoneCount; ++b)
        granny_math::LerpTransform(poseA->mTransforms[b], poseB->mTransforms[b], t, result->mTransforms[b]);
}

void GrannyAdditiveBlend(GrannyLocalPose* result, const GrannyLocalPose* pose, const GrannyLocalPose* reference,
                         int32_t firstBone, int32_t boneCount, float weight)
{
    AdditiveBlend("Additive blend", result, pose, reference, firstBone, boneCount, nullptr, weight);
}

void GrannyMaskedAdditiveBlend(GrannyLocalPose* result, const GrannyLocalPose* pose, const GrannyLocalPose* reference,
                               int32_t firstBone, int32_t boneCount, const GrannyTrackMask* mask, float weight)
{
    // The result is tested here because the mask check reads its bone count. A null mask has to
    // stop here, since AdditiveBlend takes null to mean full weight on each bone.
    if (result == nullptr || !MaskMatches("Masked additive blend", mask, result->mBoneCount))
        return;
    AdditiveBlend("Masked additive blend", result, pose, reference, firstBone, boneCount, mask, weight);
}

void GrannyModulationCompositeLocalPose(GrannyLocalPose* base, float weightNone, float weightAll,
                                        const GrannyTrackMask* mask, const GrannyLocalPose* composite)
{
    if (!PosesMatch("Modulation composite", base, base, composite) ||
        !MaskMatches("Modulation composite", mask, base->mBoneCount))
        return;
    for (int32_t b = 0; b < base->mBoneCount; ++b)
    {
        // Maps the mask weight from 0..1 onto weightNone..weightAll: with 0.2 and 1.0, a mask
        // weight of 0.5 gives 0.2 + 0.8 * 0.5 = 0.6.
        float t = weightNone + (weightAll - weightNone) * mask->mWeights[b];
        // The base bone is both the first input and the output, so LerpTransform has to accept
        // that overlap.
        granny_math::LerpTransform(base->mTransforms[b], composite->mTransforms[b], t, base->mTransforms[b]);
    }
}

}  // namespace vel
