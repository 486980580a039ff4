#pragma once
// GrannyModel: one animated instance of a loaded model file. It owns a local pose (the rest pose)
// and a world pose of the model's skeleton, plays a main animation (RootAnimation) with an
// optional locomotion blend, fades the previous animation (TransitionAnimation) out over a
// transition time, follows the frame data of what it plays (speed changes, stops, events queued in
// TriggeredEvents for the owner) and builds the world pose the renderer skins with.
//
// Every playing animation holds one slot of the model module's pool (Granny3D, 100 slots). When
// the pool is exhausted a state keeps AnimInstanceId -1: it plays nothing and the model shows its
// local pose; nothing ever indexes the pool with -1.
//
// Lifetime: Init binds a new or disposed instance to a model that Granny3D::LoadModelData has
// loaded; Dispose (and the destructor) frees the poses, the slots and the child models and makes
// it new again; dispose instances before the model module. The owner (its thing and model
// animation) keeps its own values here too. Main thread only.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector4.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vel
{

class AnimationData;
struct AdditiveData;
struct FrameData;
struct GrannyAnimationSlot;
struct GrannyLocalPose;
struct GrannySkeleton;
struct GrannyWorldPose;

// One played animation: the root's base animation, a locomotion state or a locomotion entry.
struct GrannyAnimState
{
    int32_t mAnimInstanceId = -1;  // slot of the pool, -1 for none
    const AnimationData* mAnimationData = nullptr;
    HashGuid mLocomotionType;  // locomotion state only
    HashGuid mDirection;       // locomotion entries only
    float mLeanStartBufferFrames = 0.0f;
    float mLeanProgressionFrames = 0.0f;
    HashGuid mMask;  // a track mask of the model, empty for none
    float mWeight = 1.0f;
    float mSpeed = 1.0f;
    uint8_t mIgnoreFrameData = 0;
    int32_t mLastFrame = -1;  // last frame whose frame data was applied
    float mFrameSpeed = 1.0f;
    GrannyLocalPose* mAppliedPose = nullptr;  // owned
    GrannyLocalPose* mOutputPose = nullptr;   // borrowed: this build's result
};

// The root or the fading animation with its locomotion.
struct GrannyAnimBlendState
{
    HashGuid mName;
    float mRotation = 0.0f;  // degrees about the vertical axis, written by the owner
    float mTransitionWeight = 1.0f;
    float mTransitionTime = 0.0f;
    float mTransitionDuration = 0.0f;  // 0: no transition
    GrannyAnimState mBaseAnim;
    GrannyAnimState mLocomotion;
    std::vector<GrannyAnimState> mLocomotionEntries;
};

class alignas(16) GrannyModel
{
public:
    GrannyModel();
    ~GrannyModel();
    GrannyModel(const GrannyModel&) = delete;
    GrannyModel& operator=(const GrannyModel&) = delete;

    // A new instance in a tagged 16-byte-aligned block, its storage cleared first; freed by Free.
    static GrannyModel* Create(const char* file, int line, const char* tag);
    static void Free(GrannyModel* model);

    // Binds the instance to the loaded model `modelFile`; `childName` is not used. A model that is
    // not loaded is reported and leaves the instance unbound.
    void Init(HashGuid childName, HashGuid modelFile);
    void AddChildModel(HashGuid childName, HashGuid modelFile);
    // A missing child is reported and gives null.
    GrannyModel* GetChildModel(HashGuid childName) const;

    bool IsAnimationCompatible(HashGuid animationName, const AnimationData* data) const;
    void PlayAnimation(HashGuid animationName, const AnimationData* data);
    // Plays the animation and fades the current one out over `seconds`; false (and no change) when
    // nothing plays, the animation already plays or it does not fit the model.
    bool PlayAnimationWithTransition(HashGuid animationName, const AnimationData* data, float seconds,
                                     bool ignoreFrameData, float rotation);
    void SetAnimationSpeed(HashGuid animationName, float speed);
    void RestartAnimations();
    // Frames follow the animation's own clock: setting one does nothing.
    void SetFrame(HashGuid animationName, int32_t frame);
    void StopAnimation();

    void UpdateAnimations(float dt);
    void AdvanceAnimState(float dt, GrannyAnimState& state, float speed, float rotation, bool isRoot);
    void BuildWorldPose();
    void ApplyBaseAnimation(GrannyAnimBlendState& blend);

    // Locomotion blending (GrannyModelLocomotion.cpp).
    void AddLocomotion(HashGuid animationName, HashGuid locomotionName);
    void AddLocomotionEntry(HashGuid locomotionName, const AdditiveData& additive);
    void SetLocomotionWeight(GrannyAnimBlendState& blend, HashGuid direction, float weight);
    void UpdateLocomotion(float dt, GrannyAnimBlendState& blend);
    void ApplyLocomotion(HashGuid modelName, GrannyLocalPose* modelLocalPose, GrannyAnimBlendState& blend);
    void ClearLean(GrannyAnimBlendState& blend);

    bool IsAnimationFinished() const;
    float GetRemainingTime() const;
    void SyncAnimationTimes();
    bool HasShadowMesh() const;
    int32_t GetBoneCount() const;
    // A bone outside the skeleton is reported and answers the zero matrix and (0, 0, 0, 1).
    Matrix4 GetBoneMatrix(int32_t boneIndex) const;
    Vector4 GetBonePosition(int32_t boneIndex) const;
    // The bone count's composite matrices; null without a model.
    const float* GetWorldPoseMatrices() const;

    void AppendDebugText(std::string& text) const;

    void ReleaseAnimState(GrannyAnimBlendState& blend, bool clearLean);
    void Dispose();
    // Back to the constructor's values except the texture override and the spotlight-disable flag;
    // frees nothing (children are forgotten, not disposed).
    void Reset();

    // Moves every phase by dt * speed * direction, turning it back once it reaches 1 or 0.
    void AdvancePhases(float dt);

    struct Phase
    {
        float mValue = 0.0f;
        float mSpeed = 0.0f;
        float mDirection = 1.0f;  // +1 rising, -1 falling
    };
    static constexpr int kPhaseCount = 2;  // the mask pulse, then the mask band
    static constexpr float kDefaultMaskBandWidth = 0.2f;

    GrannyWorldPose* mWorldPose = nullptr;
    GrannyLocalPose* mLocalPose = nullptr;  // the rest pose
    HashGuid mModelFileName;

    // The owner's values: the thing and its model animation read and write them.
    int32_t mAttachBoneIndex = -1;  // bone of the parent's skeleton a child hangs from
    int32_t mDrawableIndex = -1;    // Drawable prepared this frame, -1 for none
    HashGuid mTextureOverride;      // empty: the model's own textures
    std::unordered_map<HashGuid, HashGuid, HashGuidHash> mActiveAttachments;  // model -> model shown
    Matrix4 mAttachOffset = Matrix4::Identity();
    int32_t mDisableSpotlight = 0;
    float mMaskAlpha = 1.0f;
    Phase mPhases[kPhaseCount];
    float mMaskBandWidth = kDefaultMaskBandWidth;
    float mMaskParameter = 0.0f;
    RectangleF mBoundsRect;
    RectangleF mTallBoundsRect;
    float mModelHeight = 0.0f;
    float mModelBottom = 0.0f;

    // Locomotion inputs, set by the owner every frame.
    Vector2 mMovementDirection;
    Vector2 mLastMovementDirection;
    float mMovementAmount = 0.0f;  // 0..1
    float mMoveBlend = 0.0f;       // 0..1

    float mVerticalMask = 1.0f;

    // The lean record: the facing shown and the one turned to (radians), the lean (-1..1,
    // positive to the right) and how it builds up and releases.
    float mCosmeticAngle = 0.0f;
    float mGoalAngle = 0.0f;
    float mLean = 0.0f;
    float mLeanBuildUp = 0.0f;
    float mLeanReleaseRate = 0.0f;
    uint8_t mLeanPositive = 0;

    std::vector<FrameData> mTriggeredEvents;  // the owner consumes and empties it
    std::unordered_map<HashGuid, GrannyModel*, HashGuidHash> mChildModels;  // owned

    GrannyAnimBlendState mRootAnimation;
    GrannyAnimBlendState mTransitionAnimation;

private:
    // The first model's skeleton of a loaded model file, or null.
    static const GrannySkeleton* SkeletonOf(HashGuid modelFile);
    // The state's slot, or null for a state left without one.
    static GrannyAnimationSlot* SlotOf(const GrannyAnimState& state);
    static void FreeSlotAndPose(GrannyAnimState& state);
    // The world's pause, including a single step taken while paused.
    static bool IsWorldPausedOrStepping();

    void ResetOwnerValues();
    void ResetLocomotionInputs();
    void SetVerticalMask(const AnimationData& data, int32_t frame);
    void AppendStateText(std::string& text, const GrannyAnimBlendState& blend) const;
};

}  // namespace vel
