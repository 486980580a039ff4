// The model module's start-up and teardown, its bone and mask queries, the animation slot pool,
// the decompression buffer's life and the per-frame level-of-detail error. Loading is in
// Granny3DLoad.cpp, mesh preparation in Granny3DMeshes.cpp.
#include "Code/Helpers/Granny3D.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MaskData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugHotLoad.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3DState.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/Camera.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vel
{

namespace
{
constexpr int32_t kGrannyMajorVersion = 2;
constexpr int32_t kGrannyMinorVersion = 12;
constexpr int32_t kGrannyBuildNumber = 0;
constexpr int32_t kGrannyCustomization = 14;

constexpr float kSharedCameraFovY = 2.0724f;
constexpr float kSharedCameraNear = 10.0f;
constexpr float kSharedCameraFar = 600.0f;
constexpr float kSharedCameraPhysicalAspect = 1.33f;
constexpr float kSharedCameraSide = 512.0f;

// The level-of-detail error is judged at a fixed camera: the design width seen from far away.
constexpr float kLodDesignWidth = 1920.0f;
constexpr float kLodFovDistance = 200000.0f;
constexpr float kLodErrorDistance = 100000.0f;

const char* const kBlankMeshPath = "Prop/Blank/Blank_Mesh.gr2";

// No allocation returns the address of this byte, so it marks the released buffer.
uint8_t sUncompressedDataReleased = 0;

// Gives null both for an entry without file info and for a file without skeletons, so callers
// handle the two cases with one test.
const GrannySkeleton* FirstSkeletonOf(const GrannyFileEntry& entry)
{
    if (entry.mFileInfo == nullptr || entry.mFileInfo->SkeletonCount <= 0)
        return nullptr;
    return entry.mFileInfo->Skeletons[0];
}

// The loaded model file of the name, or null after the assertion the bone queries share.
const GrannySkeleton* LoadedSkeletonOf(HashGuid modelName)
{
    GrannyFileEntry modelFile;
    Granny3D::GetModelFile(modelName, modelFile);
    VEL_CHECK(modelFile.mFileInfo != nullptr, "modelFile.mFileInfo", nullptr, "Model %s is not loaded",
              modelName.c_str());
    return FirstSkeletonOf(modelFile);
}

// Sets the weight of the bones a mask entry reaches from `start`: one shared count of bones
// left, and a depth that falls by one per step, parents or children (in bone table order)
// depending on `upwards`. Negative values never reach 0 and so never stop the walk. Iterative, so
// that a deep chain cannot exhaust the stack.
void WalkMaskBones(GrannyTrackMask* mask, const GrannyModelData& model, int32_t start, const SkeletonData& entry)
{
    // The start index is looked up in the file's skeleton, yet it indexes mBones and the mask
    // here. All three must therefore keep the same bone order.
    const auto boneCount = static_cast<int32_t>(model.mBones.size());
    int32_t remaining = entry.mBoneCount;
    struct Step
    {
        int32_t mBone;
        int32_t mDepth;
    };
    std::vector<Step> pending{Step{start, entry.mDepth}};
    while (!pending.empty())
    {
        const Step step = pending.back();
        pending.pop_back();
        // Limits are tested when a step is taken off the stack, so steps still pending once the
        // count runs out are drained without effect. A limit of exactly 0 stops the walk before
        // the start bone is weighted; leaving one limit open takes a negative value. An upward
        // walk ends when the parent index leaves the table.
        if (step.mBone < 0 || step.mBone >= boneCount || remaining == 0 || step.mDepth == 0)
            continue;
        // With mBoneCount 3, mDepth 2 and a start bone that has three children, the start and the
        // first two children get the weight: remaining goes 3, 2, 1, 0 and the third child is
        // skipped. With mBoneCount -1 all three children get it, and the depth still keeps
        // grandchildren out.
        GrannySetTrackMaskBoneWeight(mask, step.mBone, entry.mWeight);
        --remaining;
        const GrannyBone& bone = model.mBones[static_cast<size_t>(step.mBone)];
        if (entry.mUpwards)
        {
            pending.push_back(Step{bone.mParent, step.mDepth - 1});
            continue;
        }
        // Pushed last to first, so the first child is walked (with its subtree) first.
        for (auto child = bone.mChildren.rbegin(); child != bone.mChildren.rend(); ++child)
            pending.push_back(Step{*child, step.mDepth - 1});
    }
}

void FillMask(GrannyTrackMask* mask, HashGuid modelName, const GrannyModelData& model, const GrannySkeleton* skeleton,
              const MaskData& maskData)
{
    // Entries are applied in list order, so where two of them reach the same bone the later weight
    // stands.
    for (const SkeletonData& entry : maskData.mSkeleton)
    {
        const int32_t bone = Granny3D::FindBoneIndex(modelName, entry.mBoneStart);
        if (bone == -1)
        {
            VEL_LOG(kLogError, "Bone name %s not found in model %s during mask %s 's creation",
                    entry.mBoneStart.c_str(), modelName.c_str(), maskData.mName.c_str());
            VEL_ASSERT_FAIL_MSG("Bone name %s not found in model %s during mask %s 's creation",
                                entry.mBoneStart.c_str(), modelName.c_str(), maskData.mName.c_str());
            // An unknown bone drops only its own entry; the rest of the mask is still filled.
            continue;
        }
        // One positive limit is enough to select the bounded walk. Without any, the library
        // weights the whole chain from the bone in the chosen direction.
        if (entry.mBoneCount > 0 || entry.mDepth > 0)
            WalkMaskBones(mask, model, bone, entry);
        else if (entry.mUpwards)
            GrannySetSkeletonTrackMaskChainUpwards(mask, skeleton, bone, entry.mWeight);
        else
            GrannySetSkeletonTrackMaskChainDownwards(mask, skeleton, bone, entry.mWeight);
    }
}
}  // namespace

// Holds one of three values: null, the released marker below, or a heap block owned here. Code
// that frees it must rule out the first two.
uint8_t* Granny3D::sUncompressedData = nullptr;
uint8_t* const Granny3D::sUncompressedDataBadValue = &sUncompressedDataReleased;
std::vector<GrannyAnimationSlot> Granny3D::m_availableAnimations(Granny3D::kAnimationSlotCount);

Granny3DState& GetGranny3DState()
{
    // Built on the first call, so it is ready whichever caller comes first, including code that
    // runs during static initialization.
    static Granny3DState sState;
    return sState;
}

HashGuid GrannyBlankMeshName()
{
    static const HashGuid sBlankMesh = HashGuid::InternString("Blank_Mesh");
    return sBlankMesh;
}

// Frees the Granny objects the slot owns and returns its other fields to their defaults, which
// also nulls the pointers, so a second call frees nothing.
void GrannyAnimationSlot::Reset()
{
    if (mControl != nullptr)
        GrannyFreeControl(mControl);
    if (mModelInstance != nullptr)
        GrannyFreeModelInstance(mModelInstance);
    if (mLocalPose != nullptr)
        GrannyFreeLocalPose(mLocalPose);
    if (mWorldPose != nullptr)
        GrannyFreeWorldPose(mWorldPose);
    // The default assignment would clear the flag, so it is carried across. Whether the slot is
    // taken stays the caller's decision: CreateAnimation sets the flag after the reset and Dispose
    // clears it.
    const uint8_t inUse = mInUse;
    *this = GrannyAnimationSlot();
    mInUse = inUse;
}

void Granny3D::Initialize()
{
    // A mismatch is logged and asserted, but start-up carries on.
    if (!GrannyVersionsMatch_(kGrannyMajorVersion, kGrannyMinorVersion, kGrannyBuildNumber, kGrannyCustomization))
    {
        VEL_LOG(kLogError, "Granny dll and .h version does not match.");
        VEL_ASSERT_FAIL_MSG("Granny dll and .h version does not match.");
    }
    GrannySetLogFileName(nullptr, false);
    // With no log file name set, the library's messages reach the game's log and assertions
    // through this callback.
    const GrannyLogCallback callback{&Granny3D::LogCallback, nullptr};
    GrannySetLogCallback(&callback);

    // Models flagged as placeholders share this mesh's file and bindings, which is why it is
    // loaded at start-up and why Dispose frees them only once.
    const HashGuid blankMesh = GrannyBlankMeshName();
    GameDataManager::sGrannyFilePaths[blankMesh] = kBlankMeshPath;
    GameDataManager::sGrannyFileUsage[blankMesh] = GrannyFileUsage::LoadedModel;
    LoadModelData(blankMesh);

    GrannyCamera& camera = GetGranny3DState().mCamera;
    GrannyInitializeDefaultCamera(&camera);
    camera.FOVY = kSharedCameraFovY;
    camera.NearClipPlane = kSharedCameraNear;
    camera.FarClipPlane = kSharedCameraFar;
    camera.Position[0] = camera.Position[1] = camera.Position[2] = 0.0f;
    GrannySetCameraAspectRatios(&camera, kSharedCameraPhysicalAspect, kSharedCameraSide, kSharedCameraSide,
                                kSharedCameraSide, kSharedCameraSide);
    // The matrices are derived from the fields and aspect ratios set above, so they are built
    // last. A later change to those fields needs another build.
    GrannyBuildCameraMatrices(&camera);
}

void Granny3D::LogCallback(GrannyLogMessageType type, GrannyLogMessageOrigin origin, const char* sourceFile,
                           int32_t sourceLine, const char* message, void* userData)
{
    static_cast<void>(userData);
    // Notes and information go to the log, while the three error levels all raise an assertion.
    // Other message types are dropped.
    switch (type)
    {
    case GrannyNoteLogMessage:
    case GrannyInformationLogMessage:
        VEL_LOG(kLogInfo, "[Granny3D][%s] %s (%s:%d)", GrannyGetLogMessageOriginString(origin), message, sourceFile,
                sourceLine);
        break;
    case GrannyErrorLogMessage:
    case GrannySevereErrorLogMessage:
    case GrannyFatalLogMessage:
        VEL_ASSERT_FAIL_MSG("[Granny3D][%s] %s (%s:%d)", GrannyGetLogMessageOriginString(origin), message, sourceFile,
                            sourceLine);
        break;
    default:
        break;
    }
}

// Releases everything the module holds under the write lock: masks and mesh bindings first, then
// the model files they were made from, then the animation slots and the decompression buffer. The
// maps end up empty and the slot pool keeps its size, with every slot marked unused.
void Granny3D::Dispose()
{
    Granny3DState& state = GetGranny3DState();
    WriteLockScope write(state.mModelDataLock);
    for (auto& [name, entry] : state.mAnimationFiles)
        GrannyFreeFile(entry.mFile);
    state.mAnimationFiles.clear();
    for (auto& [name, model] : state.mModelData)
    {
        // The map stores bare mask pointers, so clearing it alone would leak them.
        for (auto& [maskName, mask] : model.mMasks)
            GrannyFreeTrackMask(mask);
        model.mMasks.clear();
        // A placeholder's file and bindings are "Blank_Mesh"'s, freed once with it.
        const auto file = state.mModelFiles.find(name);
        // A model without a file entry counts as the owner of its bindings. Textures are left
        // alone here, since false is passed for them.
        if (file == state.mModelFiles.end() || file->second.mPlaceholder == 0)
            ReleaseMeshes(model, false);
        model.mMeshes.clear();
    }
    state.mModelData.clear();
    for (auto& [name, entry] : state.mModelFiles)
    {
        if (entry.mPlaceholder == 0)
            GrannyFreeFile(entry.mFile);
    }
    state.mModelFiles.clear();
    // The slots' instances point into the files just freed.
    for (GrannyAnimationSlot& slot : m_availableAnimations)
    {
        slot.Reset();
        // Reset keeps the flag, so it is cleared separately. Animation indices handed out earlier
        // are no longer valid after this.
        slot.mInUse = 0;
    }
    // The marker is the address of a static byte, not a heap block, and must not reach VEL_FREE.
    if (sUncompressedData != nullptr && sUncompressedData != sUncompressedDataBadValue)
        VEL_FREE(sUncompressedData);
    sUncompressedData = nullptr;
    state.mAllowedLODError = 0.0f;
}

// Frees each mesh's binding and empties the list. It takes no lock itself; Dispose calls it with
// the write lock already held.
void Granny3D::ReleaseMeshes(GrannyModelData& modelData, bool releaseTextures)
{
    for (GrannyMeshData& mesh : modelData.mMeshes)
    {
        mesh.mBinding.mBoneBoundingBoxes.clear();
        GrannyFreeMeshBinding(mesh.mBinding.mMeshBindingPtr);
        mesh.mBinding.mMeshBindingPtr = nullptr;
        mesh.mBinding.mBoneIndices = nullptr;
        // The instance test lets meshes be released when no asset manager exists. The removal runs
        // once per mesh, so a texture named by two meshes is passed twice.
        if (releaseTextures && !mesh.mTexture.empty() && GameAssetManager::sInstance != nullptr)
            GameAssetManager::sInstance->RemoveAtlas(mesh.mTexture);
    }
    modelData.mMeshes.clear();
}

// Opens a hot-load pass by turning the released marker back into null. PostLoad closes the pass by
// freeing the buffer and restoring the marker, so each PreLoad expects a PostLoad before it.
// Outside hot loading this does nothing.
void Granny3D::PreLoad()
{
    if (!Debug::sHotLoading)
        return;
    VEL_CHECK(sUncompressedData == sUncompressedDataBadValue, "sUncompressedData == sUncompressedDataBadValue", nullptr,
              "Missing call to PostLoad() detected. PostLoad() should be called after loading granny files.");
    // A buffer left live by a missing PostLoad is freed rather than lost.
    if (sUncompressedData != nullptr && sUncompressedData != sUncompressedDataBadValue)
        VEL_FREE(sUncompressedData);
    sUncompressedData = nullptr;
}

// Whatever state the buffer is in, it ends as the released marker. Repeated calls do no harm,
// because the marker is never freed.
void Granny3D::PostLoad()
{
    if (Debug::sHotLoading && sUncompressedData == sUncompressedDataBadValue)
        return;
    if (sUncompressedData != nullptr && sUncompressedData != sUncompressedDataBadValue)
        VEL_FREE(sUncompressedData);
    sUncompressedData = sUncompressedDataBadValue;
}

GrannyModelDataMap& Granny3D::GetModelData()
{
    return GetGranny3DState().mModelData;
}

// GetModelData hands out the live map without locking it, so a caller that needs protection takes
// this lock itself.
ReadWriteLock& Granny3D::GetModelDataLock()
{
    return GetGranny3DState().mModelDataLock;
}

void Granny3D::GetModelFile(HashGuid modelName, GrannyFileEntry& out)
{
    const GrannyFileMap& files = GetGranny3DState().mModelFiles;
    const auto found = files.find(modelName);
    // An unknown name overwrites out with a default entry, so nothing from an earlier lookup
    // survives and callers can test mFileInfo for null. The copy shares the stored file's
    // pointers, which stay valid only until that file is freed.
    out = found != files.end() ? found->second : GrannyFileEntry();
}

void Granny3D::GetAnimationFile(HashGuid fileName, GrannyFileEntry& out)
{
    const GrannyFileMap& files = GetGranny3DState().mAnimationFiles;
    const auto found = files.find(fileName);
    out = found != files.end() ? found->second : GrannyFileEntry();
}

// Asks quietly: an unknown model gives false and two zero counts, where the bounds queries below
// assert.
bool Granny3D::GetModelCounts(HashGuid modelName, uint32_t& triangleCount, uint32_t& boneCount)
{
    const GrannyModelDataMap& models = GetGranny3DState().mModelData;
    const auto found = models.find(modelName);
    const bool known = found != models.end();
    triangleCount = known ? static_cast<uint32_t>(found->second.mTriangleCount) : 0;
    boneCount = known ? static_cast<uint32_t>(found->second.mBoneCount) : 0;
    return known;
}

int32_t Granny3D::GetBoneCount(HashGuid modelName)
{
    const GrannySkeleton* skeleton = LoadedSkeletonOf(modelName);
    // A result of 0 can mean a model that is not loaded, which has asserted by now, or a loaded
    // file without a skeleton, which has not.
    return skeleton != nullptr ? skeleton->BoneCount : 0;
}

HashGuid Granny3D::GetBoneName(HashGuid modelName, int32_t boneIndex)
{
    const GrannySkeleton* skeleton = LoadedSkeletonOf(modelName);
    // A null skeleton counts as having no bones. Every index is then out of range, and the
    // skeleton is not dereferenced in the return below.
    const int32_t boneCount = skeleton != nullptr ? skeleton->BoneCount : 0;
    const bool inRange = boneIndex < boneCount && boneIndex >= 0;
    VEL_CHECK(inRange, "boneIndex < modelFile.mFileInfo->Skeletons[0]->BoneCount && boneIndex >= 0", nullptr);
    return inRange ? HashGuid::Intern(skeleton->Bones[boneIndex].Name) : HashGuid();
}

// Searches the file's skeleton by name text and gives -1, without an assertion, when the model is
// not loaded or has no such bone.
int32_t Granny3D::FindBoneIndex(HashGuid modelName, HashGuid boneName)
{
    GrannyFileEntry modelFile;
    GetModelFile(modelName, modelFile);
    const GrannySkeleton* skeleton = FirstSkeletonOf(modelFile);
    if (skeleton == nullptr)
        return -1;
    int32_t found = -1;
    for (int32_t bone = 0; bone < skeleton->BoneCount; ++bone)
    {
        // The scan does not stop at a match, so the last of several equal names wins. GetBoneIndex
        // returns the first: for bones A, B, A the name A gives 2 here and 0 there.
        if (boneName.Equals(skeleton->Bones[bone].Name))
            found = bone;
    }
    return found;
}

int32_t Granny3D::GetBoneIndex(const GrannyModelData* modelData, HashGuid boneName)
{
    if (modelData == nullptr)
        return -1;
    for (size_t bone = 0; bone < modelData->mBones.size(); ++bone)
    {
        if (modelData->mBones[bone].mName == boneName)
            return static_cast<int32_t>(bone);
    }
    return -1;
}

Vector4 Granny3D::GetModelBoundsMin(HashGuid modelName)
{
    const GrannyModelDataMap& models = GetGranny3DState().mModelData;
    const auto itr = models.find(modelName);
    VEL_CHECK(itr != models.end(), "itr != mModelData.end()", nullptr, "Model %s has no model data", modelName.c_str());
    // After the assertion, an unknown model yields the bounds of a default-constructed
    // GrannyModelData. The value is returned as a copy, so it does not depend on the map entry or
    // the temporary.
    return itr != models.end() ? itr->second.mBoundsMin : GrannyModelData().mBoundsMin;
}

Vector4 Granny3D::GetModelBoundsMax(HashGuid modelName)
{
    const GrannyModelDataMap& models = GetGranny3DState().mModelData;
    const auto itr = models.find(modelName);
    VEL_CHECK(itr != models.end(), "itr != mModelData.end()", nullptr, "Model %s has no model data", modelName.c_str());
    return itr != models.end() ? itr->second.mBoundsMax : GrannyModelData().mBoundsMax;
}

void Granny3D::CreateMask(HashGuid modelName, const MaskData* maskData)
{
    VEL_CHECK(maskData != nullptr, "maskData", nullptr);
    if (maskData == nullptr)
        return;
    Granny3DState& state = GetGranny3DState();
    GrannyFileEntry modelFile;
    GetModelFile(modelName, modelFile);
    const auto model = state.mModelData.find(modelName);
    if (model == state.mModelData.end() || modelFile.mFileInfo == nullptr)
    {
        VEL_ASSERT_FAIL_MSG("Unable to create mask %s: model %s is not loaded", maskData->mName.c_str(),
                            modelName.c_str());
        return;
    }
    GrannyModelData& data = model->second;
    // Every bone starts at weight 0, so bones that no mask entry reaches stay at 0.
    GrannyTrackMask* mask = GrannyNewTrackMask(0.0f, data.mBoneCount);
    {
        WriteLockScope write(state.mModelDataLock);
        // Indexing creates a null slot for a new name, so a non-null one means that the mask is
        // being replaced. The old mask is freed under the write lock, and a pointer to it kept
        // from before must be fetched again.
        GrannyTrackMask*& slot = data.mMasks[maskData->mName];
        if (slot != nullptr)
            GrannyFreeTrackMask(slot);
        slot = mask;
    }
    FillMask(mask, modelName, data, FirstSkeletonOf(modelFile), *maskData);
}

// Takes the lowest free slot: with 0 to 2 in use and 1 freed, the next call returns 1. A full pool
// asserts and gives -1, an index that GetAnimation and FreeAnimation reject.
int32_t Granny3D::CreateAnimation()
{
    for (int32_t index = 0; index < GetAnimationSlotCount(); ++index)
    {
        GrannyAnimationSlot& slot = m_availableAnimations[static_cast<size_t>(index)];
        if (slot.mInUse == 0)
        {
            // FreeAnimation only clears the flag, so the previous user's Granny objects may still
            // be here and are freed before the slot is handed out.
            slot.Reset();
            slot.mInUse = 1;
            return index;
        }
    }
    VEL_ASSERT_FAIL_MSG("Unable to create a new animation. All animations slots are already being used.\n");
    return -1;
}

// The pointer leads into the slot vector and must not be kept across SetAnimationSlotCount, which
// rebuilds it.
GrannyAnimationSlot* Granny3D::GetAnimation(int32_t index)
{
    // The range tests come first, so a negative or too large index, such as the -1 of a failed
    // CreateAnimation, never reaches the vector.
    const bool inUse = index >= 0 && index < GetAnimationSlotCount() && m_availableAnimations[static_cast<size_t>(index)].mInUse != 0;
    VEL_CHECK(inUse, "m_availableAnimations[anim].InUse", nullptr, "Animation slot %d is not in use", index);
    return inUse ? &m_availableAnimations[static_cast<size_t>(index)] : nullptr;
}

void Granny3D::FreeAnimation(int32_t index)
{
    const bool inUse = index >= 0 && index < GetAnimationSlotCount() && m_availableAnimations[static_cast<size_t>(index)].mInUse != 0;
    VEL_CHECK(inUse, "m_availableAnimations[anim].InUse", nullptr, "Animation slot %d is not in use", index);
    // Freeing a slot twice asserts and changes nothing. The slot's Granny objects stay allocated
    // until it is reused, the pool is resized or Dispose runs.
    if (inUse)
        m_availableAnimations[static_cast<size_t>(index)].mInUse = 0;
}

void Granny3D::SetAnimationSlotCount(int32_t count)
{
    // Resizing would invalidate the indices and pointers that callers hold, so it is refused while
    // any slot is in use.
    const bool idle = GetUsedAnimationCount() == 0;
    VEL_CHECK(idle, "GetUsedAnimationCount() == 0", nullptr, "The animation slots are resized while %d are in use",
              GetUsedAnimationCount());
    if (!idle)
        return;
    // Unused slots can still own Granny objects after FreeAnimation, so they are reset before the
    // vector is cleared.
    for (GrannyAnimationSlot& slot : m_availableAnimations)
        slot.Reset();
    m_availableAnimations.clear();
    // At least one slot is kept: a count of 0 or -5 gives a pool of 1.
    m_availableAnimations.resize(static_cast<size_t>(std::max(count, 1)));
}

int32_t Granny3D::GetUsedAnimationCount()
{
    int32_t used = 0;
    for (const GrannyAnimationSlot& slot : m_availableAnimations)
        used += slot.mInUse != 0 ? 1 : 0;
    return used;
}

void Granny3D::UpdateAllowedLODError()
{
    float& allowed = GetGranny3DState().mAllowedLODError;
    const int32_t minimum = ConfigOptions::AnimationLODMinUnitCount;
    const int32_t excess = UnitManager::sLiveUnitCount - minimum;
    // At or below the minimum unit count no error is allowed, so the level of detail is not
    // reduced.
    if (excess <= 0)
    {
        allowed = 0.0f;
        return;
    }
    // Before the window has been sized the resolution scale is 0; the design scale stands in.
    float scale = Camera::Instance().GetZoom() * Resolution::sScale.x;
    // Written as a negated test so that NaN is replaced as well as zero and negative scales.
    if (!(scale > 0.0f))
        scale = 1.0f;
    // Zooming in narrows the visible width and with it the field of view: scale 1 gives a half
    // width of 960 and about 0.0096 radians, scale 2 gives 480 and about 0.0048.
    const float halfWidth = (kLodDesignWidth / scale) * 0.5f;
    const float fov = 2.0f * std::atan2(halfWidth, kLodFovDistance);
    float error = GrannyFindAllowedLODError(static_cast<float>(ConfigOptions::AnimationAllowedLODError),
                                            Resolution::sWindowWidth, fov, kLodErrorDistance);
    const int32_t range = ConfigOptions::AnimationLODMaxUnitCount - minimum;
    // The error grows in a straight line with the units above the minimum. For a minimum of 50 and
    // a maximum of 150, 100 units give half the error, 150 the full error and 250 twice the error.
    // If the maximum does not exceed the minimum, the division is skipped and the full error
    // applies.
    if (range > 0)
        error = error * static_cast<float>(excess) / static_cast<float>(range);
    allowed = error;
}

float Granny3D::GetAllowedLODError()
{
    // Gives the value of the last UpdateAllowedLODError call; nothing is recomputed here.
    return GetGranny3DState().mAllowedLODError;
}

namespace
{
// A running total that grows until ResetActiveTriangleCount is called; Dispose leaves it alone.
uint32_t sGranny3DActiveTriangles = 0;
}  // namespace

uint32_t Granny3D::GetActiveTriangleCount()
{
    return sGranny3DActiveTriangles;
}

void Granny3D::AddActiveTriangles(uint32_t count)
{
    sGranny3DActiveTriangles += count;
}

void Granny3D::ResetActiveTriangleCount()
{
    sGranny3DActiveTriangles = 0;
}

namespace
{
// Kept apart from the triangle total, with its own reset, so clearing one does not clear the
// other.
uint32_t sGranny3DActiveBones = 0;
}  // namespace

uint32_t Granny3D::GetActiveBoneCount()
{
    return sGranny3DActiveBones;
}

void Granny3D::AddActiveBones(uint32_t count)
{
    sGranny3DActiveBones += count;
}

void Granny3D::ResetActiveBoneCount()
{
    sGranny3DActiveBones = 0;
}

GrannyCamera& Granny3D::GetCamera()
{
    return GetGranny3DState().mCamera;
}

HashGuid Granny3D::MakeTextureName(const char* path)
{
    // A null path is read as empty text and yields the bare "GR2/" name.
    const std::string_view text = path != nullptr ? path : "";
    // The folder is cut before the extension is looked for, so a dot in a folder name is not
    // mistaken for one: "art.v2/Tank" gives "GR2/Tank". Both slash styles are accepted.
    const size_t folder = text.find_last_of("/\\");
    std::string_view stem = folder == std::string_view::npos ? text : text.substr(folder + 1);
    const size_t extension = stem.find_last_of('.');
    // Only the last dot counts, so "Tank.d.tga" becomes "GR2/Tank.d". Since the folder is dropped,
    // files of the same name in different folders share one texture name.
    if (extension != std::string_view::npos)
        stem = stem.substr(0, extension);
    return HashGuid::InternString(std::string("GR2/").append(stem));
}

}  // namespace vel
