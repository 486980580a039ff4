// Locomotion blending: animations played together with the root animation and mixed by weights
// that follow how the owner moves ("Directional", "Speed") or turns ("LeanRun"), added onto the
// rest pose and laid over the root's pose.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/GrannyModel.h"
#include "Platform/Model/GrannyRuntime.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vel
{

namespace
{

// Turns the owner's movement and turning into a pose laid over the root animation's. AddLocomotion
// sets up one locomotion state with its own slot and pose, then one entry per additive, each
// tagged with a direction name. UpdateLocomotion works out weights from the movement or turn state
// and SetLocomotionWeight writes them to the entries whose direction matches. ApplyLocomotion
// reads those weights, mixes the playing entries into the locomotion's pose and blends that into
// the base pose in place. The smoothing state (move blend, last direction, lean) lives in the
// model, not in the blend state, and carries over from call to call.
constexpr double kLocomotionRadiansToDegrees = 57.29577951308232;
// A direction's weight falls from 1 to 0 over this angle, which is also the spacing of the eight
// compass directions, so a heading between two neighbours is shared by just those two.
constexpr float kDegreesPerDirection = 45.0f;
// The move blend goes from 0 to 1 in 1/8 s.
constexpr float kMoveBlendRate = 8.0f;
// In radians, since the same difference goes through std::sin.
constexpr float kLeanTurnThreshold = 0.01f;
// Right after a turn the lean lets go fast; the rate then builds back up from 1.
constexpr float kLeanFirstReleaseRate = 10.0f;

// A direction name with its heading, x pointing north and y east, close to unit length so that a
// dot product with a unit vector gives the cosine of the angle between them.
struct CompassDirection
{
    const char* mName;
    float mX;
    float mY;
};

// The rounded 0.707 makes the diagonals slightly short: moving exactly north-east gives a dot of
// about 0.99985, so about 1 degree and a weight near 0.98 instead of 1.
constexpr CompassDirection kCompassDirections[] = {
    {"North", 1.0f, 0.0f},          {"South", -1.0f, 0.0f},        {"East", 0.0f, 1.0f},
    {"West", 0.0f, -1.0f},          {"NorthWest", 0.707f, -0.707f}, {"NorthEast", 0.707f, 0.707f},
    {"SouthEast", -0.707f, 0.707f}, {"SouthWest", -0.707f, -0.707f},
};

// The names the locomotion kinds and their entries use, interned once (thread-safe start-up).
struct LocomotionNames
{
    HashGuid mDirectional = HashGuid::InternString("Directional");
    HashGuid mSpeed = HashGuid::InternString("Speed");
    HashGuid mLeanRun = HashGuid::InternString("LeanRun");
    HashGuid mCenter = HashGuid::InternString("Center");
    HashGuid mMoving = HashGuid::InternString("Moving");
    HashGuid mStanding = HashGuid::InternString("Standing");
    HashGuid mLeft = HashGuid::InternString("Left");
    HashGuid mRight = HashGuid::InternString("Right");
    // Runs parallel to kCompassDirections: index i names the same direction in both.
    HashGuid mCompass[std::size(kCompassDirections)];

    LocomotionNames()
    {
        for (size_t i = 0; i < std::size(kCompassDirections); ++i)
            mCompass[i] = HashGuid::InternString(kCompassDirections[i].mName);
    }
};

const LocomotionNames& LocomotionNamesOnce()
{
    static const LocomotionNames sLocomotionNames;
    return sLocomotionNames;
}

}  // namespace

// Replaces the root animation's locomotion with the one named. The old one is already released
// when the type and skeleton are tested, so a failure there leaves the root without its earlier
// locomotion, while a failure before that point leaves it as it was.
void GrannyModel::AddLocomotion(HashGuid animationName, HashGuid locomotionName)
{
    if (mModelFileName.empty())
        return;
    VEL_CHECK(animationName == mRootAnimation.mName, "name == RootAnimation.Name", nullptr);
    VEL_CHECK(mRootAnimation.mBaseAnim.mAppliedPose != nullptr, "RootAnimation.BaseAnim.AppliedPose", nullptr);
    const AnimationData* rootData = mRootAnimation.mBaseAnim.mAnimationData;
    if (animationName != mRootAnimation.mName || rootData == nullptr)
        return;
    const AnimationData* locomotionData = GameDataManager::GetAnimationData(locomotionName);
    if (locomotionData == nullptr)
    {
        VEL_CHECK(false, "locomotionAnimData", nullptr,
                  "Locomotion animation data %s not found. Skipping locomotion addition for %s",
                  locomotionName.c_str(), animationName.c_str());
        return;
    }
    // A second locomotion replaces the first, whose slots and entries would otherwise play on.
    GrannyAnimState& locomotion = mRootAnimation.mLocomotion;
    // Slots and poses go first: the clear and the reset below drop the ids and pointers needed to
    // release them.
    FreeSlotAndPose(locomotion);
    for (GrannyAnimState& entry : mRootAnimation.mLocomotionEntries)
        FreeSlotAndPose(entry);
    mRootAnimation.mLocomotionEntries.clear();
    locomotion = GrannyAnimState();
    locomotion.mLocomotionType = locomotionData->mDef.mLocomotionType;
    const HashGuid type = locomotion.mLocomotionType;
    if (type.empty())
    {
        VEL_CHECK(false, "!locomotionType.empty()", nullptr,
                  "LocomotionType cannot be empty. Invalid locomotion %s added to animation %s",
                  locomotionName.c_str(), animationName.c_str());
        return;
    }
    const LocomotionNames& names = LocomotionNamesOnce();
    if (type != names.mSpeed && type != names.mDirectional && type != names.mLeanRun)
    {
        VEL_CHECK(false, "validLocomotionType", nullptr,
                  "LocomotionType is invalid for locomotion %s added to animation %s", locomotionName.c_str(),
                  animationName.c_str());
        return;
    }
    const GrannySkeleton* skeleton = SkeletonOf(mModelFileName);
    VEL_CHECK(skeleton != nullptr, "modelFile.mFileInfo", nullptr);
    if (skeleton == nullptr)
        return;
    const int32_t slotIndex = Granny3D::CreateAnimation();
    // The slot carries the root animation's name and playing direction but an empty animation id;
    // the entries pass their own mGrannyAnimation here.
    if (GrannyAnimationSlot* slot = slotIndex >= 0 ? Granny3D::GetAnimation(slotIndex) : nullptr)
        slot->Init(animationName, HashGuid(), mModelFileName, rootData->mDef.mPlayBackwards);
    locomotion.mAnimInstanceId = slotIndex;
    // Weight and mask come from the root animation's data, so one locomotion can weigh differently
    // under different roots; the lean frames and speed come from the locomotion's own data.
    locomotion.mWeight = rootData->mDef.mLocomotionWeight;
    locomotion.mMask = rootData->mDef.mLocomotionMask;
    locomotion.mLeanProgressionFrames = locomotionData->mDef.mLeanProgressionFrames;
    locomotion.mLeanStartBufferFrames = locomotionData->mDef.mLeanStartBufferFrames;
    locomotion.mSpeed = locomotionData->mDef.mGrannyAnimationSpeed;
    locomotion.mAnimationData = locomotionData;
    // ApplyLocomotion mixes into this pose and returns early without it; it needs room for the
    // skeleton's full bone count.
    locomotion.mAppliedPose = GrannyNewLocalPose(skeleton->BoneCount);
    for (const AdditiveData& additive : locomotionData->mDef.mAdditiveData)
        AddLocomotionEntry(locomotionName, additive);
}

// Appends one weighted animation to the root's locomotion. Missing animation data skips just this
// entry, and the caller goes on with the next additive.
void GrannyModel::AddLocomotionEntry(HashGuid /*locomotionName*/, const AdditiveData& additive)
{
    if (mModelFileName.empty())
        return;
    const AnimationData* entryData = GameDataManager::GetAnimationData(additive.mName);
    if (entryData == nullptr)
    {
        VEL_CHECK(false, "animData", nullptr, "Additive animation data %s not found", additive.mName.c_str());
        return;
    }
    VEL_CHECK(mModelFileName == entryData->mDef.mGrannyModel, "ModelFileName == animData->mDef.mGrannyModel", nullptr,
              "%s additive animation with %s model played on Thing with incompatible model %s",
              entryData->mName.c_str(), entryData->mDef.mGrannyModel.c_str(), mModelFileName.c_str());
    const int32_t slotIndex = Granny3D::CreateAnimation();
    Granny3D::LoadAnimation(entryData->mDef.mGrannyAnimation);
    if (GrannyAnimationSlot* slot = slotIndex >= 0 ? Granny3D::GetAnimation(slotIndex) : nullptr)
        slot->Init(additive.mName, entryData->mDef.mGrannyAnimation, mModelFileName, entryData->mDef.mPlayBackwards);
    GrannyAnimState entry;
    entry.mAnimInstanceId = slotIndex;
    entry.mAnimationData = entryData;
    entry.mMask = additive.mMask;
    entry.mWeight = additive.mWeight;
    // SetLocomotionWeight finds the entry by this name. An entry whose direction matches none of
    // the names used there keeps the weight given here.
    entry.mDirection = additive.mDirection;
    mRootAnimation.mLocomotionEntries.push_back(entry);
}

// Sets the weight on every entry with this direction, so entries sharing a name get the same
// value; a direction without entries is no error.
void GrannyModel::SetLocomotionWeight(GrannyAnimBlendState& blend, HashGuid direction, float weight)
{
    VEL_CHECK(weight >= 0.0f && weight <= 1.0f, "weight >= 0.f && weight <= 1.f", nullptr);
    for (GrannyAnimState& entry : blend.mLocomotionEntries)
        if (entry.mDirection == direction)
            entry.mWeight = weight;
}

// Computes the weights for this step and stores them in the entries; no pose is touched, so it has
// to run before ApplyLocomotion for that call to see them.
void GrannyModel::UpdateLocomotion(float dt, GrannyAnimBlendState& blend)
{
    if (blend.mLocomotion.mAnimInstanceId < 0)
        return;
    const HashGuid type = blend.mLocomotion.mLocomotionType;
    const LocomotionNames& names = LocomotionNamesOnce();
    if (type == names.mDirectional)
    {
        // The blend climbs while the owner moves and falls while it stands: 1/16 s of movement
        // from rest gives 0.5, and the next line keeps it within 0 to 1.
        mMoveBlend += (mMovementAmount > 0.0f ? kMoveBlendRate : -kMoveBlendRate) * dt;
        mMoveBlend = mMoveBlend > 0.0f ? std::min(mMoveBlend, 1.0f) : 0.0f;
        if (mMovementDirection.x != 0.0f || mMovementDirection.y != 0.0f)
            mLastMovementDirection = mMovementDirection;
        else
            mMovementDirection = mLastMovementDirection;
        for (size_t i = 0; i < std::size(kCompassDirections); ++i)
        {
            const CompassDirection& compass = kCompassDirections[i];
            const float dot = mMovementDirection.x * compass.mX + mMovementDirection.y * compass.mY;
            // The angle is counted in steps of 45 degrees: a heading 22.5 degrees east of north
            // gives 0.5 for both North and NorthEast, so each gets half of mMoveBlend and the
            // other six get 0.
            auto angle = static_cast<float>(std::acos(static_cast<double>(dot)) * kLocomotionRadiansToDegrees) /
                         kDegreesPerDirection;
            // Written as a negation so that NaN, which acos returns for a dot outside -1 to 1,
            // also becomes 0.
            if (!(angle > 0.0f))
                angle = 0.0f;
            SetLocomotionWeight(blend, names.mCompass[i], (1.0f - std::min(angle, 1.0f)) * mMoveBlend);
        }
        // The centre takes what the compass directions leave, keeping the sum near 1 while the
        // owner starts or stops.
        SetLocomotionWeight(blend, names.mCenter, 1.0f - mMoveBlend);
    }
    else if (type == names.mSpeed)
    {
        // The amount is used directly as a weight, so it has to lie within 0 to 1.
        SetLocomotionWeight(blend, names.mMoving, mMovementAmount);
        SetLocomotionWeight(blend, names.mStanding, 1.0f - mMovementAmount);
    }
    else if (type == names.mLeanRun)
    {
        const float turn = mGoalAngle - mCosmeticAngle;
        // Both steps are per call, not per second: dt plays no part in the lean.
        const float buildUpStep = 1.0f / blend.mLocomotion.mLeanStartBufferFrames;
        const float leanStep = 1.0f / blend.mLocomotion.mLeanProgressionFrames;
        if (std::fabs(turn) > kLeanTurnThreshold)
        {
            mLeanReleaseRate = kLeanFirstReleaseRate;
            // The sine gives the shorter way round: a difference of 6.2 is nearly a full turn, its
            // sine is negative, and it counts as a small negative turn.
            const bool positive = std::sin(turn) > 0.0f;
            if (positive != (mLeanPositive != 0))
                mLeanBuildUp = 0.0f;
            mLeanPositive = positive ? 1 : 0;
            // The build-up is applied before it grows, so a turn starts gently. With 4 buffer
            // frames and 10 progression frames the lean moves by 0, 0.025, 0.05, 0.075 and then
            // 0.1 per call. A positive turn drives it negative, towards Left.
            mLean += positive ? -mLeanBuildUp * leanStep : mLeanBuildUp * leanStep;
            mLean = std::clamp(mLean, -1.0f, 1.0f);
            mLeanBuildUp = std::clamp(mLeanBuildUp + buildUpStep, 0.0f, 1.0f);
        }
        else
        {
            mLeanBuildUp = 0.0f;
            if (mLean > 0.0f)
                mLean = std::max(mLean - mLeanReleaseRate * leanStep, 0.0f);
            else if (mLean < 0.0f)
                mLean = std::min(mLean + mLeanReleaseRate * leanStep, 0.0f);
            // The clamp cuts the first rate of 10 to 1 after one call. With 20 progression frames
            // a lean of 0.8 goes to 0.3, then 0.25.
            mLeanReleaseRate = std::clamp(mLeanReleaseRate + buildUpStep, 0.0f, 1.0f);
        }
        SetLocomotionWeight(blend, names.mCenter, 1.0f - std::fabs(mLean));
        // Both sides are cleared first, so the side left behind keeps no weight. A lean of 0.3
        // ends as Center 0.7, Right 0.3, Left 0.
        SetLocomotionWeight(blend, names.mLeft, 0.0f);
        SetLocomotionWeight(blend, names.mRight, 0.0f);
        if (mLean > 0.0f)
            SetLocomotionWeight(blend, names.mRight, mLean);
        else if (mLean < 0.0f)
            SetLocomotionWeight(blend, names.mLeft, -mLean);
    }
    else
    {
        VEL_CHECK(false, "false", nullptr, "Unknown locomotion type : %s in animation %s", type.c_str(),
                  blend.mName.c_str());
    }
}

// Builds the locomotion's pose from its slot and entries, then writes the blend into the root's
// base pose. A missing skeleton, model, slot or pose, or a slot made for another model, leaves the
// base pose unchanged.
void GrannyModel::ApplyLocomotion(HashGuid modelName, GrannyLocalPose* modelLocalPose, GrannyAnimBlendState& blend)
{
    const GrannySkeleton* skeleton = SkeletonOf(modelName);
    VEL_CHECK(skeleton != nullptr, "modelFile.mFileInfo", nullptr);
    const auto modelData = Granny3D::GetModelData().find(modelName);
    VEL_CHECK(modelData != Granny3D::GetModelData().end(), "modelDataItr != modelData.end()", nullptr);
    GrannyAnimState& locomotion = blend.mLocomotion;
    // A pose left here from the last call would be preferred below over the newly mixed
    // mAppliedPose.
    locomotion.mOutputPose = nullptr;
    VEL_CHECK(locomotion.mAnimInstanceId != -1, "aimInstanceId != -1", nullptr);
    GrannyAnimationSlot* slot = SlotOf(locomotion);
    VEL_CHECK(slot != nullptr, "baseAnimState", nullptr);
    if (skeleton == nullptr || modelData == Granny3D::GetModelData().end() || slot == nullptr ||
        locomotion.mAppliedPose == nullptr)
        return;
    const bool sameModel = slot->mModelFileName == modelName;
    VEL_CHECK(sameModel, "anim.ModelFileName == modelFileName", nullptr, "Animation %s and Model %s are not compatible.",
              slot->mAnimationName.c_str(), modelName.c_str());
    if (!sameModel)
        return;
    const auto& masks = modelData->second.mMasks;
    // Null for an empty or unknown mask name, which makes the callers take the unmasked blend.
    const auto maskOf = [&masks](HashGuid name) -> const GrannyTrackMask* {
        const auto found = name.empty() ? masks.end() : masks.find(name);
        return found != masks.end() ? found->second : nullptr;
    };
    const int32_t boneCount = skeleton->BoneCount;

    // Only playing entries count, so that the weights actually mixed add up to 1: 0.5 and 0.25
    // become 2/3 and 1/3.
    float total = 0.0f;
    for (const GrannyAnimState& entry : blend.mLocomotionEntries)
        if (const GrannyAnimationSlot* entrySlot = SlotOf(entry); entrySlot != nullptr && entrySlot->mPlaying)
            total += entry.mWeight;
    if (total > 0.0f || IsWorldPausedOrStepping())
    {
        // The blends below accumulate in this pose, so it has to start from rest on every call.
        GrannyBuildRestLocalPose(skeleton, 0, boneCount, locomotion.mAppliedPose);
        if (slot->mControl != nullptr)
        {
            if (const GrannyTrackMask* mask = maskOf(locomotion.mMask))
                GrannyMaskedAdditiveBlend(locomotion.mAppliedPose, slot->mLocalPose, modelLocalPose, 0, boneCount,
                                          mask, 1.0f);
            else
                GrannyAdditiveBlend(locomotion.mAppliedPose, slot->mLocalPose, modelLocalPose, 0, boneCount, 1.0f);
        }
        // Paused with nothing weighted the entries add nothing: the locomotion stays the rest pose.
        for (const GrannyAnimState& entry : blend.mLocomotionEntries)
        {
            const GrannyAnimationSlot* entrySlot = SlotOf(entry);
            if (entrySlot == nullptr || entrySlot->mPlaying == 0 || !(total > 0.0f))
                continue;
            const float weight = entry.mWeight / total;
            if (const GrannyTrackMask* mask = maskOf(entry.mMask))
                GrannyMaskedAdditiveBlend(locomotion.mAppliedPose, entrySlot->mLocalPose, modelLocalPose, 0,
                                          boneCount, mask, weight);
            else
                GrannyAdditiveBlend(locomotion.mAppliedPose, entrySlot->mLocalPose, modelLocalPose, 0, boneCount,
                                    weight);
        }
    }
    else
    {
        // Points at an existing pose instead of copying it; the entries have nothing to add.
        locomotion.mOutputPose = slot->mPlaying != 0 ? slot->mLocalPose : modelLocalPose;
    }
    if (locomotion.mLocomotionType.empty())
        return;
    // This pose is both input and result, so the locomotion changes what later readers of the base
    // animation get.
    GrannyLocalPose* basePose =
        blend.mBaseAnim.mOutputPose != nullptr ? blend.mBaseAnim.mOutputPose : blend.mBaseAnim.mAppliedPose;
    const GrannyLocalPose* locomotionPose =
        locomotion.mOutputPose != nullptr ? locomotion.mOutputPose : locomotion.mAppliedPose;
    if (basePose == nullptr)
        return;
    if (const GrannyTrackMask* mask = maskOf(locomotion.mMask))
        GrannyModulationCompositeLocalPose(basePose, 0.0f, locomotion.mWeight, mask, locomotionPose);
    else
        GrannyLinearBlend(basePose, basePose, locomotionPose, std::clamp(locomotion.mWeight, 0.0f, 1.0f));
}

// Drops the lean at once instead of releasing it step by step. Equal angles also mean the next
// update sees no turn, unless they are set again first. Other locomotion types keep their state.
void GrannyModel::ClearLean(GrannyAnimBlendState& blend)
{
    if (blend.mLocomotion.mLocomotionType != LocomotionNamesOnce().mLeanRun)
        return;
    mCosmeticAngle = 0.0f;
    mGoalAngle = 0.0f;
    mLean = 0.0f;
    mLeanBuildUp = 0.0f;
    mLeanReleaseRate = 0.0f;
    mLeanPositive = 0;
}

}  // namespace vel
