// Fuzzes the model runtime with arbitrary bytes as a model file. When a file info results, every
// record is walked and checked against the file's rules, every mesh is bound to the first
// skeleton, every texture level copied, and the first model plays every animation: sampled at the
// start, the middle and the end, with a world pose built from each sample and a local pose built
// back from that. The runtime reports bad input through its log callback, which is not a finding;
// a sanitizer report, a broken invariant or a handle left alive is.
#include "FuzzSupport.h"

#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Os/Log.h"

#include <vector>

namespace
{
using namespace vel;
using fuzz::Check;

// Parents have to precede their children, so one forward pass over the bones can build a pose and
// no chain of parents can loop. Bone 0 can therefore only have -1, no parent, while bone 3 may
// name -1, 0, 1 or 2.
void CheckSkeleton(const GrannySkeleton& skeleton)
{
    Check(skeleton.Name != nullptr && skeleton.BoneCount >= 0 && skeleton.BoneCount <= kGrannyMaxBoneCount,
          "a skeleton has a name and a bone count in range");
    for (int32_t b = 0; b < skeleton.BoneCount; ++b)
    {
        const GrannySkeletonBone& bone = skeleton.Bones[b];
        Check(bone.Name != nullptr && bone.ParentIndex >= -1 && bone.ParentIndex < b, "a bone's parent comes first");
    }
}

// Dereferences the primary vertex data without a null test, so each mesh in the file info must
// have it.
void CheckMesh(const GrannyMesh& mesh)
{
    const GrannyVertexData& data = *mesh.PrimaryVertexData;
    for (int32_t c = 0; c < data.VertexComponentNameCount; ++c)
        Check(data.VertexComponentNames[c] != nullptr, "a vertex component has a name");
    for (int32_t i = 0; i < mesh.IndexCount; ++i)
        Check(mesh.Indices[i] < data.VertexCount, "an index names a vertex");
    // A mesh without bone bindings counts as having one, so its vertices may only hold bone index
    // 0.
    int32_t bindings = mesh.BoneBindingCount > 0 ? mesh.BoneBindingCount : 1;
    for (int32_t v = 0; v < data.VertexCount; ++v)
    {
        // Every index slot of the vertex is checked, whatever its weight, since code that reads
        // the slots may not look at the weights first.
        for (uint8_t bone : data.Vertices[v].BoneIndices)
            Check(bone < bindings, "a vertex names a bone binding");
    }
    for (int32_t b = 0; b < mesh.BoneBindingCount; ++b)
        Check(mesh.BoneBindings[b].BoneName != nullptr, "a binding names a bone");
    for (int32_t m = 0; m < mesh.MaterialBindingCount; ++m)
        Check(mesh.MaterialBindings[m].Material != nullptr, "a material binding has a material");
}

// The caller sizes the destination for each copy, so this repeats the halving of the mip chain and
// checks the base size before using it.
void CopyEveryLevel(const GrannyTexture& texture)
{
    Check(texture.FromFileName != nullptr && texture.Width > 0 && texture.Height > 0, "a texture has a size");
    std::vector<uint8_t> pixels;
    for (int32_t image = 0; image < texture.ImageCount; ++image)
    {
        for (int32_t level = 0; level < texture.Images[image].MIPLevelCount; ++level)
        {
            // Each level halves the size and stops at 1. A 256 x 64 texture at level 7 gives 256
            // >> 7 = 2 and 64 >> 7 = 0, raised to 1, so the level is 2 x 1.
            int32_t width = texture.Width >> level > 0 ? texture.Width >> level : 1;
            int32_t height = texture.Height >> level > 0 ? texture.Height >> level : 1;
            // Widening to size_t before multiplying keeps a large texture from overflowing 32
            // bits. The factor 4 is the bytes of one RGBA8888 pixel and matches the row stride of
            // width * 4 passed below.
            pixels.assign(size_t(width) * size_t(height) * 4, 0);
            GrannyCopyTextureImage(&texture, image, level, GrannyRGBA8888PixelFormat, width, height, width * 4,
                                   pixels.data());
        }
    }
}

// The same skeleton is passed for both skeleton arguments, so one bound covers every bone index
// that comes back.
void BindEveryMesh(const GrannyFileInfo& info)
{
    if (info.SkeletonCount == 0)
        return;
    const GrannySkeleton* skeleton = info.Skeletons[0];
    for (int32_t m = 0; m < info.MeshCount; ++m)
    {
        GrannyMeshBinding* binding = GrannyNewMeshBinding(info.Meshes[m], skeleton, skeleton);
        const int32_t* bones = GrannyGetMeshBindingToBoneIndices(binding);
        for (int32_t b = 0; b < GrannyGetMeshBindingBoneCount(binding); ++b)
            Check(bones[b] >= 0 && bones[b] < skeleton->BoneCount, "a binding names a bone of the skeleton");
        // Freed within the loop, because a binding left over would fail NoHandleAlive at the end
        // of the input.
        GrannyFreeMeshBinding(binding);
    }
}

// Must run after Walk, which checks that each model has a skeleton; the pointer is used here
// without another test. The bone count may be 0, and the poses are then created for no bones.
void PlayEveryAnimation(const GrannyFileInfo& info)
{
    if (info.ModelCount == 0)
        return;
    const GrannySkeleton* skeleton = info.Models[0]->Skeleton;
    int32_t bones = skeleton->BoneCount;
    GrannyModelInstance* instance = GrannyInstantiateModel(info.Models[0]);
    GrannyLocalPose* local = GrannyNewLocalPose(bones);
    // The pose recovered from the world pose gets its own buffer, so it doesn't overwrite the
    // sampled one.
    GrannyLocalPose* back = GrannyNewLocalPose(bones);
    GrannyWorldPose* world = GrannyNewWorldPose(bones);
    // Fills the whole local pose before the first sample, since a sample may be asked for fewer
    // bones than the skeleton has.
    GrannyBuildRestLocalPose(skeleton, 0, bones, local);
    for (int32_t a = 0; a < info.AnimationCount; ++a)
    {
        const GrannyAnimation* animation = info.Animations[a];
        GrannyControl* control = GrannyPlayControlledAnimation(0.0f, animation, instance);
        // A duration of 2 gives the times 0, 1 and 2; a duration of 0, which Walk allows, samples
        // time 0 three times.
        for (float time : {0.0f, animation->Duration * 0.5f, animation->Duration})
        {
            GrannySetControlClock(control, time);
            // The time doubles as the allowed error, so the bone counts vary with the file.
            int32_t lodBones = GrannyGetBoneCountForLOD(skeleton, time);
            GrannySampleSingleModelAnimationLOD(instance, control, 0, lodBones, local, time);
            GrannyBuildWorldPoseLOD(skeleton, 0, bones, 0, lodBones, local, nullptr, world);
            GrannyLocalPoseFromWorldPose(skeleton, back, world, nullptr, 0, bones);
        }
        // Each control is freed before the next animation starts, so the instance has one control
        // at a time and none when it is freed itself.
        GrannyFreeControl(control);
    }
    // Also reached when the file has no animations, so the array must exist even for a world pose
    // that was never built.
    const float* composites = GrannyGetWorldPoseComposite4x4Array(world);
    Check(bones == 0 || composites != nullptr, "a world pose has its composites");
    GrannyFreeWorldPose(world);
    GrannyFreeLocalPose(back);
    GrannyFreeLocalPose(local);
    GrannyFreeModelInstance(instance);
}

// Runs before the binding and playing steps, which rely on what it checks.
void Walk(const GrannyFileInfo& info)
{
    for (int32_t s = 0; s < info.SkeletonCount; ++s)
        CheckSkeleton(*info.Skeletons[s]);
    for (int32_t m = 0; m < info.MeshCount; ++m)
        CheckMesh(*info.Meshes[m]);
    for (int32_t m = 0; m < info.ModelCount; ++m)
        Check(info.Models[m]->Skeleton != nullptr, "a model has a skeleton");
    for (int32_t t = 0; t < info.TextureCount; ++t)
        CopyEveryLevel(*info.Textures[t]);
    for (int32_t a = 0; a < info.AnimationCount; ++a)
    {
        const GrannyAnimation& animation = *info.Animations[a];
        // Both comparisons are false for NaN, so a NaN duration or step fails here as well.
        Check(animation.Duration >= 0.0f && animation.TimeStep > 0.0f, "an animation has a duration and a step");
        for (int32_t g = 0; g < animation.TrackGroupCount; ++g)
        {
            for (int32_t t = 0; t < animation.TrackGroups[g]->TransformTrackCount; ++t)
                Check(animation.TrackGroups[g]->TransformTracks[t].KeyCount > 0, "a track has keys");
        }
    }
}

// The counts belong to the whole runtime, not to one file, so they can only be zero once the input
// has freed everything. A new kind of handle has to be added here to be covered.
bool NoHandleAlive()
{
    GrannyLiveCounts counts = GrannyGetLiveCounts();
    return counts.Files == 0 && counts.MeshBindings == 0 && counts.ModelInstances == 0 && counts.Controls == 0 &&
           counts.LocalPoses == 0 && counts.WorldPoses == 0 && counts.TrackMasks == 0;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vel::Log::SetConsoleLevels(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader takes a signed 32-bit size, and a larger one would not survive the cast below.
    if (size > size_t(INT32_MAX))
        return 0;
    GrannyFile* file = GrannyReadEntireFileFromMemory(static_cast<int32_t>(size), data);
    if (GrannyFileInfo* info = GrannyGetFileInfo(file))
    {
        Walk(*info);
        BindEveryMesh(*info);
        PlayEveryAnimation(*info);
    }
    // Runs whether or not a file info came out, so a file that was read but gave no info is
    // released too.
    GrannyFreeFile(file);
    Check(NoHandleAlive(), "every handle is freed");
    return 0;
}
