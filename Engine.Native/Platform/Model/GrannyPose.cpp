// Local and world poses. A world pose keeps both matrix arrays contiguous, so the composite array
// goes to the renderer as it is.
#include "Platform/Model/GrannyLog.h"
#include "Platform/Model/GrannyMath.h"
#include "Platform/Model/GrannyObjects.h"
#include "Platform/Os/Memory.h"

#include <cstring>

namespace vel
{
namespace
{
constexpr size_t kMatrixFloats = 16;

// Runs before anything is allocated, so the size calculations that follow work on a count between
// 0 and kGrannyMaxBoneCount.
bool PoseBoneCountAllowed(int32_t boneCount, const char* what)
{
    if (boneCount >= 0 && boneCount <= kGrannyMaxBoneCount)
        return true;
    GRANNY_REPORT_ERROR(GrannyPoseLogMessage, "A %s cannot have %d bones", what, boneCount);
    return false;
}

// Reads the skeleton without testing it, so callers check for null earlier in the same condition.
bool PoseFitsSkeleton(int32_t poseBones, const GrannySkeleton* skeleton, const char* operation)
{
    if (poseBones == skeleton->BoneCount)
        return true;
    GRANNY_REPORT_ERROR(GrannyPoseLogMessage, "%s: a pose of %d bones does not fit skeleton \"%s\" of %d", operation,
                        poseBones, skeleton->Name, skeleton->BoneCount);
    return false;
}

// A root bone has no parent matrix; it hangs from the caller's offset, or from the identity when
// none is given. The result points at one of the arguments and lives only as long as they do.
const float* RootParent(const float* offset4x4, const float* identity)
{
    return offset4x4 ? offset4x4 : identity;
}
}  // namespace

GrannyLocalPose* GrannyNewLocalPose(int32_t boneCount)
{
    if (!PoseBoneCountAllowed(boneCount, "local pose"))
        return nullptr;
    GrannyLocalPose* pose = VEL_NEW(GrannyLocalPose);
    // Room for one transform is taken even for a pose of no bones, so null means only that memory
    // ran out.
    auto* transforms = static_cast<GrannyTransform*>(
        VEL_MEMALIGN(16, size_t(boneCount > 0 ? boneCount : 1) * sizeof(GrannyTransform)));
    if (pose == nullptr || transforms == nullptr)
    {
        VEL_FREE(transforms);
        VEL_DELETE(pose);
        GRANNY_REPORT_ERROR(GrannyMemoryLogMessage, "Out of memory for a local pose of %d bones", boneCount);
        return nullptr;
    }
    // The memory comes uninitialised. Each bone starts with no translation, no rotation and unit
    // scale, which makes the pose usable before it is sampled.
    for (int32_t b = 0; b < boneCount; ++b)
        transforms[b] = GrannyTransform{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
    pose->mBoneCount = boneCount;
    pose->mTransforms = transforms;
    GrannyCountMade(GrannyHandleKind::LocalPose);
    return pose;
}

void GrannyFreeLocalPose(GrannyLocalPose* pose)
{
    if (pose == nullptr)
        return;
    VEL_FREE(pose->mTransforms);
    VEL_DELETE(pose);
    GrannyCountFreed(GrannyHandleKind::LocalPose);
}

int32_t GrannyGetLocalPoseBoneCount(const GrannyLocalPose* pose)
{
    return pose ? pose->mBoneCount : 0;
}

// The pointer leads into the pose itself, so writing through it changes the pose. It ends with the
// pose, and an index out of range gives null.
GrannyTransform* GrannyGetLocalPoseTransform(GrannyLocalPose* pose, int32_t boneIndex)
{
    if (pose == nullptr || boneIndex < 0 || boneIndex >= pose->mBoneCount)
        return nullptr;
    return &pose->mTransforms[boneIndex];
}

// Copies the skeleton's own transforms for the bones in the range and leaves the others in the
// pose as they were.
void GrannyBuildRestLocalPose(const GrannySkeleton* skeleton, int32_t firstBone, int32_t boneCount,
                              GrannyLocalPose* result)
{
    if (skeleton == nullptr || result == nullptr || !PoseFitsSkeleton(result->mBoneCount, skeleton, "Rest pose"))
        return;
    GrannyBoneRange range = ClipGrannyBoneRange(firstBone, boneCount, skeleton->BoneCount);
    for (int32_t b = range.mBegin; b < range.mEnd; ++b)
        result->mTransforms[b] = skeleton->Bones[b].LocalTransform;
}

GrannyWorldPose* GrannyNewWorldPose(int32_t boneCount)
{
    if (!PoseBoneCountAllowed(boneCount, "world pose"))
        return nullptr;
    GrannyWorldPose* pose = VEL_NEW(GrannyWorldPose);
    size_t floats = size_t(boneCount > 0 ? boneCount : 1) * kMatrixFloats;
    auto* world = static_cast<float*>(VEL_MEMALIGN(16, floats * sizeof(float)));
    auto* composite = static_cast<float*>(VEL_MEMALIGN(16, floats * sizeof(float)));
    // The three allocations are checked together, so whichever succeeded are released in one
    // place.
    if (pose == nullptr || world == nullptr || composite == nullptr)
    {
        VEL_FREE(world);
        VEL_FREE(composite);
        VEL_DELETE(pose);
        GRANNY_REPORT_ERROR(GrannyMemoryLogMessage, "Out of memory for a world pose of %d bones", boneCount);
        return nullptr;
    }
    // Both arrays start as identities, so a bone that no build has reached yet leaves vertices
    // where they are.
    for (int32_t b = 0; b < boneCount; ++b)
    {
        granny_math::SetIdentity(world + size_t(b) * kMatrixFloats);
        granny_math::SetIdentity(composite + size_t(b) * kMatrixFloats);
    }
    pose->mBoneCount = boneCount;
    pose->mWorld = world;
    pose->mComposite = composite;
    GrannyCountMade(GrannyHandleKind::WorldPose);
    return pose;
}

void GrannyFreeWorldPose(GrannyWorldPose* pose)
{
    if (pose == nullptr)
        return;
    VEL_FREE(pose->mWorld);
    VEL_FREE(pose->mComposite);
    VEL_DELETE(pose);
    GrannyCountFreed(GrannyHandleKind::WorldPose);
}

int32_t GrannyGetWorldPoseBoneCount(const GrannyWorldPose* pose)
{
    return pose ? pose->mBoneCount : 0;
}

// Chains local transforms down the skeleton into world matrices, then derives the composites from
// them. Bones outside the valid local range use their rest transform, so a pose sampled for few
// bones can still fill a larger range.
void GrannyBuildWorldPoseLOD(const GrannySkeleton* skeleton, int32_t firstBone, int32_t boneCount,
                             int32_t firstValidLocalBone, int32_t validLocalBoneCount, const GrannyLocalPose* localPose,
                             const float* offset4x4, GrannyWorldPose* result)
{
    if (skeleton == nullptr || localPose == nullptr || result == nullptr ||
        !PoseFitsSkeleton(localPose->mBoneCount, skeleton, "World pose from local pose") ||
        !PoseFitsSkeleton(result->mBoneCount, skeleton, "World pose"))
        return;
    float identity[kMatrixFloats];
    granny_math::SetIdentity(identity);
    GrannyBoneRange range = ClipGrannyBoneRange(firstBone, boneCount, skeleton->BoneCount);
    GrannyBoneRange valid = ClipGrannyBoneRange(firstValidLocalBone, validLocalBoneCount, skeleton->BoneCount);
    // Goes upwards because a bone reads its parent's finished world matrix from result. Parents
    // must therefore come before their children in the skeleton, and when firstBone is above 0,
    // parents below it must already have been built into the same result.
    for (int32_t b = range.mBegin; b < range.mEnd; ++b)
    {
        const GrannySkeletonBone& bone = skeleton->Bones[b];
        bool isValid = b >= valid.mBegin && b < valid.mEnd;
        // With a valid range of 0 to 20 and a build range of 0 to 60, bones 20 to 59 follow their
        // parents rigidly in their rest transform.
        const GrannyTransform& local = isValid ? localPose->mTransforms[b] : bone.LocalTransform;
        float localMatrix[kMatrixFloats];
        granny_math::TransformToMatrix(local, localMatrix);
        float* world = result->mWorld + size_t(b) * kMatrixFloats;
        const float* parent = bone.ParentIndex >= 0 ? result->mWorld + size_t(bone.ParentIndex) * kMatrixFloats
                                                    : RootParent(offset4x4, identity);
        // A parent at height 1 with a child whose local height is 0.5 puts the child at 1.5, if
        // neither is rotated or scaled.
        granny_math::MultiplyByAffine(parent, localMatrix, world);
        // The inverse is applied first: it takes a vertex from model space into the bone's space,
        // and the world matrix then carries it to where the bone is now.
        granny_math::MultiplyByAffine(world, bone.InverseWorld4x4, result->mComposite + size_t(b) * kMatrixFloats);
    }
}

// The reverse of GrannyBuildWorldPoseLOD: takes each bone's parent out of its world matrix and
// splits what is left into a transform. The offset must be the one the world pose was built with,
// or the roots come out displaced. The world pose is only read, so the order of bones does not
// matter here.
void GrannyLocalPoseFromWorldPose(const GrannySkeleton* skeleton, GrannyLocalPose* result,
                                  const GrannyWorldPose* worldPose, const float* offset4x4, int32_t firstBone,
                                  int32_t boneCount)
{
    if (skeleton == nullptr || result == nullptr || worldPose == nullptr ||
        !PoseFitsSkeleton(result->mBoneCount, skeleton, "Local pose from world pose") ||
        !PoseFitsSkeleton(worldPose->mBoneCount, skeleton, "Local pose from world pose"))
        return;
    float identity[kMatrixFloats];
    granny_math::SetIdentity(identity);
    GrannyBoneRange range = ClipGrannyBoneRange(firstBone, boneCount, skeleton->BoneCount);
    for (int32_t b = range.mBegin; b < range.mEnd; ++b)
    {
        int32_t parentIndex = skeleton->Bones[b].ParentIndex;
        // The parent may lie outside the range; its world matrix is still read and has to be
        // current.
        const float* parent = parentIndex >= 0 ? worldPose->mWorld + size_t(parentIndex) * kMatrixFloats
                                               : RootParent(offset4x4, identity);
        float inverseParent[kMatrixFloats];
        // The result is not tested. A parent flattened to zero scale leaves the identity here, and
        // the bone's local transform then equals its world transform.
        granny_math::Invert4x4(parent, inverseParent);
        float local[kMatrixFloats];
        // Multiplying from the left cancels the parent: with the parent at height 1 and the bone
        // at 1.5, the local height is 0.5 again.
        granny_math::Multiply4x4(inverseParent, worldPose->mWorld + size_t(b) * kMatrixFloats, local);
        // Shear, which an unevenly scaled parent can cause in a rotated child, does not survive
        // this step, so building the world pose again may not give exactly the same matrices.
        granny_math::MatrixToTransform(local, result->mTransforms[b]);
    }
}

// Gives the 16 floats of one bone inside the pose's array, valid until the pose is freed and
// changed by the next build. An index out of range gives null.
const float* GrannyGetWorldPose4x4(const GrannyWorldPose* pose, int32_t boneIndex)
{
    if (pose == nullptr || boneIndex < 0 || boneIndex >= pose->mBoneCount)
        return nullptr;
    return pose->mWorld + size_t(boneIndex) * kMatrixFloats;
}

// The matrices lie in bone order, 16 floats each, so bone 3 starts at float 48. The array stays
// the pose's own.
const float* GrannyGetWorldPoseComposite4x4Array(const GrannyWorldPose* pose)
{
    return pose ? pose->mComposite : nullptr;
}

}  // namespace vel
