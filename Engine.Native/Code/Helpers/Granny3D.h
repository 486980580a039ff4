#pragma once
// Granny3D: the module (no instance) that owns every model file and animation file the game uses.
// It opens them through the model runtime (Platform/Model/GrannyRuntime.h), keeps them in three
// registries keyed by name, prepares each model for the renderer (meshes packed and placed in the
// shared model buffers, a bone table, bounds and track masks) and answers bone queries. It also
// owns the pool of 100 animation slots, the decompression buffer shared by optimized loads, a
// shared runtime camera, the runtime's log callback and the per-frame level-of-detail error.
//
// Files: a model is read from "<name>.gr2.lz4" in the optimized directory (one raw LZ4 block of
// the whole file) or else from its ".gr2" source, whose path relative to the source directory
// GameDataManager::sGrannyFilePaths gives. A model that cannot be opened gets a placeholder: a
// copy of "Blank_Mesh" (loaded by Initialize) marked as such, sharing that model's runtime
// objects and buffer ranges; the next load of the name replaces it. With LiveCreateTextures on, a
// source newer than what was read replaces the model (a hot load).
//
// Ownership: the registries own the files, bindings and masks of real entries; a placeholder owns
// only its arrays, so Dispose and a hot load never free what belongs to "Blank_Mesh".
//
// Threads: everything runs on the main thread except the render thread's reads of the model data.
// Model records live at stable addresses (a node-based map); every insertion, rebuild and Dispose
// holds the write side of GetModelDataLock, whose read side such a reader takes.
#include "Code/Helpers/GrannyMeshData.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Helpers/Vector4.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vel
{

struct GrannyAnimation;
struct GrannyCamera;
struct GrannyControl;
struct GrannyFile;
struct GrannyFileInfo;
struct GrannyLocalPose;
struct GrannyMesh;
struct GrannyModelInstance;
struct GrannySkeleton;
struct GrannyTrackMask;
struct GrannyWorldPose;
struct MaskData;
enum GrannyLogMessageType : int32_t;
enum GrannyLogMessageOrigin : int32_t;
class ReadWriteLock;

// One loaded runtime file; all zero means absent.
struct GrannyFileEntry
{
    GrannyFile* mFile = nullptr;
    GrannyFileInfo* mFileInfo = nullptr;  // null: not loaded
    int64_t mModificationTime = 0;        // seconds, of the file that was read
    uint8_t mPlaceholder = 0;             // a copy of "Blank_Mesh" standing in for a missing model
};

struct GrannyBone
{
    HashGuid mName;
    int32_t mParent = -1;
    std::vector<int32_t> mChildren;  // increasing bone indices
};

constexpr float kGrannyBoundsStart = 3.4028235e38f;

// The prepared data of one model.
struct alignas(16) GrannyModelData
{
    // The file's meshes in order, each followed by its shadow twin when one was made.
    std::vector<GrannyMeshData> mMeshes;
    int32_t mTriangleCount = 0;                                           // of the ordinary meshes
    int32_t mBoneCount = 0;                                               // of the first model's skeleton
    std::unordered_map<HashGuid, GrannyTrackMask*, HashGuidHash> mMasks;  // owned
    std::vector<GrannyBone> mBones;
    Vector4 mBoundsMin{kGrannyBoundsStart, kGrannyBoundsStart, kGrannyBoundsStart, 0.0f};
    Vector4 mBoundsMax{-kGrannyBoundsStart, -kGrannyBoundsStart, -kGrannyBoundsStart, 0.0f};
    bool mHasShadowMesh = false;
};

using GrannyModelDataMap = std::unordered_map<HashGuid, GrannyModelData, HashGuidHash>;

// One playing animation of a model instance. The pool hands slots out; Reset frees the runtime
// objects a slot holds.
struct GrannyAnimationSlot
{
    uint8_t mInUse = 0;
    HashGuid mModelFileName;
    HashGuid mAnimationName;
    HashGuid mAnimationFile;
    const GrannyAnimation* mAnimation = nullptr;
    GrannyControl* mControl = nullptr;
    uint8_t mPlaying = 0;
    uint8_t mFinished = 0;
    uint8_t mReversed = 0;
    float mTime = 0.0f;
    float mPreviousTime = 0.0f;
    float mDuration = 0.0f;
    float mSpeed = 1.0f;
    GrannyModelInstance* mModelInstance = nullptr;
    GrannyLocalPose* mLocalPose = nullptr;
    GrannyWorldPose* mWorldPose = nullptr;

    // Frees what exists and returns every field but mInUse to its default.
    void Reset();

    // Operations of a slot in use (GrannyAnimationSlot.cpp). Time is in seconds; frames are 1/60 s.
    // Binds the slot to the model and, when `animationFile` is loaded, to its first animation; a
    // slot without an animation never plays.
    void Init(HashGuid animationName, HashGuid animationFile, HashGuid modelFile, bool reversed);
    // Starts playing (with an animation); a loop count of 0 loops forever.
    void Play(int32_t loopCount, float speed);
    // Moves the clock by dt x speed + extra; a looping slot wraps once, a clamped one stops at the
    // end; a slot still past its end is finished.
    void Advance(float dt, float extraTime, bool clampAtEnd);
    // Samples the local pose at the clock, turned by `rotationDegrees` about the vertical axis.
    void SamplePose(float rotationDegrees);
    bool IsFinished() const;
    void Restart();
    void MarkFinished();
    void SetTime(float seconds);
    void SyncPreviousTime();
    // The frame of the previous time; -1 when not playing.
    int32_t GetFrame() const;
    // The slot while it plays, else null.
    GrannyAnimationSlot* GetState();
};

class Granny3D
{
public:
    // The pool's size unless SetAnimationSlotCount gave another.
    static constexpr int32_t kAnimationSlotCount = 100;
    static constexpr int32_t kMaxBoneBindings = 90;
    static constexpr size_t kPathBufferSize = 512;
    static constexpr size_t sUncompressedDataSize = 0x1400000;
    // The decompression buffer: null (made at the next optimized load), a live buffer, or this
    // value, which no allocation returns, once PostLoad has released it.
    static uint8_t* sUncompressedData;
    static uint8_t* const sUncompressedDataBadValue;

    // Start-up (from the draw manager): the runtime's version and log, "Blank_Mesh" registered
    // and loaded, the shared camera.
    static void Initialize();
    // Frees every file, binding and mask and empties the registries (from the draw manager's exit).
    static void Dispose();
    // The runtime's messages: notes and information are logged, errors raise an assertion.
    static void LogCallback(GrannyLogMessageType type, GrannyLogMessageOrigin origin, const char* sourceFile,
                            int32_t sourceLine, const char* message, void* userData);

    // Makes sure the model is loaded and prepared; a loaded model is left as it is.
    static void LoadModelData(HashGuid modelName);
    // Makes sure the animation file is loaded; the empty name does nothing. A file that cannot be
    // opened stays unregistered.
    static void LoadAnimation(HashGuid animationName);
    // Builds (or rebuilds) the model's track mask named by the mask, from its bone ranges.
    static void CreateMask(HashGuid modelName, const MaskData* maskData);
    // Bracket a batch of model loading by the game data: PreLoad makes the next optimized load
    // allocate the decompression buffer, PostLoad releases it.
    static void PreLoad();
    static void PostLoad();

    static GrannyModelDataMap& GetModelData();
    static ReadWriteLock& GetModelDataLock();
    // Copies the entry; all zero when the name is absent.
    static void GetModelFile(HashGuid modelName, GrannyFileEntry& out);
    static void GetAnimationFile(HashGuid fileName, GrannyFileEntry& out);
    // The triangles and bones of a prepared model; false (and zeros) for a model without data.
    static bool GetModelCounts(HashGuid modelName, uint32_t& triangleCount, uint32_t& boneCount);

    // Bone queries on the model file's first skeleton; a model not loaded is reported and answers
    // 0, the empty name or -1.
    static int32_t GetBoneCount(HashGuid modelName);

    // Triangles of ordinary model meshes recorded in the frame so far (main thread): model drawing
    // adds each model's count and reports a frame that reaches kMaxTriangleCount; the application's
    // draw sets it back to 0 at the start of every frame.
    static constexpr uint32_t kMaxTriangleCount = 160000;
    static uint32_t GetActiveTriangleCount();
    static void AddActiveTriangles(uint32_t count);
    static void ResetActiveTriangleCount();
    // Bones of the model animations post-updated in this update step (main thread): each model
    // animation adds its model's and its attachments' bones and reports a step that reaches
    // kMaxBoneCount; the application's update sets it back to 0 right after the model update.
    static constexpr uint32_t kMaxBoneCount = 1200;
    static uint32_t GetActiveBoneCount();
    static void AddActiveBones(uint32_t count);
    static void ResetActiveBoneCount();
    static HashGuid GetBoneName(HashGuid modelName, int32_t boneIndex);
    // The last bone of that name; -1 when none.
    static int32_t FindBoneIndex(HashGuid modelName, HashGuid boneName);
    // The first bone of that name in the model's bone table; -1 when none or without a model.
    static int32_t GetBoneIndex(const GrannyModelData* modelData, HashGuid boneName);
    // A model without data is reported and answers the bounds' start values.
    static Vector4 GetModelBoundsMin(HashGuid modelName);
    static Vector4 GetModelBoundsMax(HashGuid modelName);

    // The first free slot, reset and in use; -1 (after a report) when all are in use.
    static int32_t CreateAnimation();
    // The slot in use at that index; null (after a report) for an index out of range or a free slot.
    static GrannyAnimationSlot* GetAnimation(int32_t index);
    // Returns the slot to the pool; its runtime objects go at its next Reset. An index out of range
    // or a free slot is reported and changes nothing.
    static void FreeAnimation(int32_t index);
    // Sizes the pool of animation slots (at least 1), for the tools and benchmarks that play more
    // models at once than the game's kAnimationSlotCount; only while no slot is in use (reported
    // and left as it is otherwise).
    static void SetAnimationSlotCount(int32_t count);
    static int32_t GetAnimationSlotCount() { return static_cast<int32_t>(m_availableAnimations.size()); }
    static int32_t GetUsedAnimationCount();

    // Once per frame: the error allowed when sampling, from the active units beyond
    // AnimationLODMinUnitCount and the camera.
    static void UpdateAllowedLODError();
    static float GetAllowedLODError();
    static GrannyCamera& GetCamera();

    // "GR2/" followed by the file name without folders ("/" or "\") and extension.
    static HashGuid MakeTextureName(const char* path);
    // Binary16 bits of a float: sign kept, NaN 0x7E00, 65536 and above 0x7C00, below 2^-14 a
    // signed zero, the mantissa truncated.
    static uint32_t PackHalf(float value);
    // Each component clamped to 0..1 as 10 bits: x << 20 | y << 10 | z.
    static uint32_t PackNormal(const float* normal);

    // Internal steps, open to the tests.
    static bool IsSourceNewer(HashGuid name, const GrannyFileEntry& entry);
    static void OpenOptimizedGrannyFile(HashGuid name, GrannyFileEntry& out);
    static void OpenGrannyFile(HashGuid name, GrannyFileEntry& out);

private:
    // Appends the prepared mesh (and its shadow twin) to the model's meshes.
    static void PrepareMesh(HashGuid modelName, GrannyModelData& modelData, const GrannyMesh* mesh,
                            const GrannySkeleton* skeleton, bool loadedFromSource);
    static void FillModelData(HashGuid modelName, GrannyModelData& modelData, const GrannyFileEntry& entry,
                              bool loadedFromSource);
    static void ReleaseMeshes(GrannyModelData& modelData, bool releaseTextures);

    static std::vector<GrannyAnimationSlot> m_availableAnimations;
};

}  // namespace vel
