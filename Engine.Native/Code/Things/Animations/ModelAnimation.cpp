/*
 * Plays a skeletal model animation on its owner's GrannyModel, along with attachments that are
 * child models tied to the owner's bones. Init attaches the owner and SetupInitPose binds the
 * animations; then Update sets the speed and moves the model on, UpdateChain handles the events
 * this triggered and reports the end, and PrepareDraw builds the world pose and the draw records.
 * The pose, the playing animations and the children live in the owner's model, so without an owner
 * there is nothing to play or draw. PrepareDraw works once and then waits for ResetModelState.
 */
#include "Code/Things/Animations/ModelAnimation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/DebugHotLoad.h"
#include "Platform/Os/Log.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/FlashState.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vel
{

namespace
{

// Pi divided by 180. The product is taken in double and narrowed at the end, so 90 degrees become
// about 1.5707964.
constexpr double kModelDegreesToRadians = 0.017453292519943295;

float ModelRadians(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * kModelDegreesToRadians);
}

// A model that is not loaded trips the check and gives null, so callers must test the result. The
// pointer leads into the shared map and is not owned by the caller.
const GrannyModelData* FindModelData(HashGuid modelFile)
{
    GrannyModelDataMap& models = Granny3D::GetModelData();
    const auto itr = models.find(modelFile);
    VEL_CHECK(itr != models.end(), "itr != Granny3D::GetModelData().end()", nullptr);
    return itr != models.end() ? &itr->second : nullptr;
}

// The played animation of an attachment whose model the owner swapped: the first of the
// attachment's ExtraGrannyAnimations made for the model shown instead.
HashGuid FindCompatibleAttachmentAnimation(const AnimationData& attachment, HashGuid shownModel)
{
    for (HashGuid name : attachment.mDef.mExtraGrannyAnimations)
    {
        if (name.empty())
            continue;
        // Names without a record are passed over. When nothing fits, the result is empty and the
        // caller falls back to the attachment's own animation.
        const AnimationData* extra = GameDataManager::GetAnimationData(name);
        if (extra != nullptr && extra->mDef.mGrannyModel == shownModel)
            return name;
    }
    return HashGuid();
}

// Whether the record may also play on this model, because one of its extra animations was made for
// it.
bool ExtraAnimationsUseModel(const AnimationData& data, HashGuid model)
{
    for (HashGuid name : data.mDef.mExtraGrannyAnimations)
    {
        const AnimationData* extra = GameDataManager::GetAnimationData(name);
        if (extra != nullptr && extra->mDef.mGrannyModel == model)
            return true;
    }
    return false;
}

}  // namespace

// A record of another type still counts as a model's when it names a Granny animation; a null
// record does not.
bool ModelAnimation::IsModelData(const AnimationData* data)
{
    return data != nullptr && (data->mDef.mType == AnimationType::Model || !data->mDef.mGrannyAnimation.empty());
}

void ModelAnimation::Defaults()
{
    // The base reset goes first, so the outline colour set below is the one that stays.
    Animation::Defaults();
    mOutlineColor = Color::FromPacked(0xFF000000u);
}

// Needs a disposed animation. Defaults clears the old state before any field is filled, and the
// owner must be attached before SetupInitPose, which plays everything on the owner's model.
void ModelAnimation::Init(AnimationData* data, HashGuid group, Vector2 location, Thing* owner, bool muted,
                          Animation* spawner)
{
    VEL_CHECK(mIsDisposed, "mIsDisposed", nullptr, "initializing an existing animation, dispose first");
    Defaults();
    pData = data;
    mLocation = location;
    if (data != nullptr)
    {
        mName = data->mName;
        mOrigin = Vector2(data->mDef.mOriginX, data->mDef.mOriginY);
    }
    mMuted = muted;
    mGroup = group;
    mModelViewProjection = Matrix4::Identity();
    mDeathFxTime = 0.0f;
    if (owner != nullptr)
    {
        Attach(owner);
        // Set on the owner's data record, not on the owner itself, and Cleanup does not take it
        // back.
        if (ThingData* thingData = owner->GetData())
            thingData->mHasModelAnimation = true;
        if (const BodyComponent* body = owner->mBody)
        {
            VEL_ASSERT_OWNER_MSG(!body->IsFlippedHorizontally(), owner->GetDebugName(),
                                 "Cannot FlipHorizontal a ModelAnimation: %s", owner->GetDebugName());
            VEL_ASSERT_OWNER_MSG(!body->IsFlippedVertically(), owner->GetDebugName(),
                                 "Cannot FlipVertical a ModelAnimation: %s", owner->GetDebugName());
        }
    }
    VEL_CHECK(spawner == nullptr, "spawner == 0", nullptr, "Child model type animations are not permitted yet.");
    // Cleared so that SetupInitPose takes this as a first set-up and does not stop what the
    // owner's model is playing on behalf of something else.
    mPoseSetUp = false;
    SetupInitPose(data);
}

// Binds the record to the owner's model: the root animation first, then each attachment as a child
// on a bone, then a step of no time and the first world pose. It can run again on a live animation
// to change the record. On a first set-up an early return leaves mPoseSetUp false, and PrepareDraw
// and Cleanup then leave the model alone.
void ModelAnimation::SetupInitPose(AnimationData* data)
{
    VEL_CHECK(data != nullptr, "data", nullptr);
    VEL_CHECK(data == nullptr || !data->mDef.mGrannyModel.empty(), "!data->mDef.mGrannyModel.empty()", nullptr);
    VEL_CHECK(mOwner != nullptr, "pAttachedTo", nullptr);
    // Without a record or an owner there is nothing to bind; the animation stays unprepared.
    if (data == nullptr || mOwner == nullptr)
        return;
    pData = data;
    mAnimationSpeed = data->mDef.mGrannyAnimationSpeed;
    GrannyModel& model = mOwner->mGrannyModel;
    if (model.mModelFileName.empty())
    {
        VEL_ASSERT_FAIL_MSG("Cannot play animation %s on Thing %s without a valid model", data->mName.c_str(),
                            mOwner->GetDebugName());
        return;
    }
    // A mismatch is only reported and set-up goes on. A record made for model A may play on model
    // B without a report if one of its extra animations names B.
    if (model.mModelFileName != data->mDef.mGrannyModel && !ExtraAnimationsUseModel(*data, model.mModelFileName) &&
        !Debug::sHotLoading)
        VEL_ASSERT_FAIL_MSG("Animation %s needs model %s but Thing %s is currently using model %s. Specify any model "
                            "changes via ExtraGrannyAnimations param.",
                            data->mName.c_str(), data->mDef.mGrannyModel.c_str(), mOwner->GetDebugName(),
                            model.mModelFileName.c_str());
    // A repeated set-up first stops the root and the children of the last one. The children are
    // found through the names in the list, so the list can be emptied only afterwards.
    if (mPoseSetUp)
    {
        model.StopAnimation();
        for (const AttachmentAnim& attachment : mAttachmentAnims)
        {
            if (GrannyModel* child = model.GetChildModel(attachment.mChildModelName))
                child->StopAnimation();
        }
        mAttachmentAnims.clear();
    }
    PlayModelAnimation(&model, data, mOwner->mAnimation, data->mDef.mBlendData, false);
    // Looked up by the model the owner shows now, which may differ from the record's, so that
    // meshes and bone names match what is drawn.
    mModelData = FindModelData(model.mModelFileName);
    VEL_CHECK(mAttachmentAnims.empty(), "AttachmentAnims.empty()", nullptr);
    mAttachmentAnims.clear();
    const ThingData* thingData = mOwner->GetData();
    for (const AttachmentData& attachment : data->mDef.mAttachments)
    {
        const HashGuid name = attachment.mDef.mName;
        // An inactive attachment is used only when the owner's data names it as the active one; an
        // owner without data gets just the attachments marked active.
        if (!attachment.mDef.mActive &&
            (thingData == nullptr || thingData->mDef.mActiveGrannyAttachment != name))
            continue;
        const AnimationData* attachmentData = GameDataManager::GetAnimationData(name);
        if (attachmentData == nullptr)
        {
            VEL_REPORT("false", mOwner->GetDebugName(), "Unknown model attachment data %s", name.c_str());
            continue;
        }
        HashGuid childName = attachmentData->mDef.mGrannyModel;
        HashGuid played;
        // The owner may show another model in this one's place. If the map leads from Sword to
        // Axe, the child becomes Axe and plays the first extra animation made for Axe; if there is
        // none, the attachment's own animation is played after the check.
        const auto swapped = model.mActiveAttachments.find(childName);
        if (swapped != model.mActiveAttachments.end() && swapped->second != childName)
        {
            childName = swapped->second;
            played = FindCompatibleAttachmentAnimation(*attachmentData, childName);
            VEL_CHECK(!played.empty() || Debug::sHotLoading, "foundcompatibleModel", nullptr,
                      "Animation %s needs attachment model %s which is not defined compatible using "
                      "ExtraGrannyAnimations param",
                      attachmentData->mName.c_str(), childName.c_str());
        }
        // The child binds to its model file when it is made, so the file must be loaded first.
        Granny3D::LoadModelData(childName);
        // The model name doubles as the child's key, the same name the entry keeps for later
        // lookups.
        model.AddChildModel(childName, childName);
        GrannyModel* child = model.GetChildModel(childName);
        // A child the model could not make is reported by GetChildModel; the entry is left out, so no
        // later walk meets it.
        if (child == nullptr)
            continue;
        const AnimationData* playedData = played.empty() ? attachmentData : GameDataManager::GetAnimationData(played);
        // Children take the blend data of the main record, not their own, so they blend in the way
        // the root does.
        PlayModelAnimation(child, playedData, mOwner->mAnimation, data->mDef.mBlendData, true);
        child->mAttachBoneIndex = Granny3D::GetBoneIndex(mModelData, attachment.mDef.mToBone);
        VEL_CHECK(child->mAttachBoneIndex != -1, "boneIndex != -1", nullptr,
                  "Bone %s not found on model %s for attachment %s", attachment.mDef.mToBone.c_str(),
                  data->mDef.mGrannyModel.c_str(), name.c_str());
        child->mAttachOffset = MakeAttachOffset(attachment);
        // Read from the attachment's own record even when a compatible animation is played in its
        // place, as the mask textures are in PrepareAttachments.
        child->mDisableSpotlight = attachmentData->mDef.mDisable3DSpotlight ? 1 : 0;
        const GrannyModelData* childData = FindModelData(child->mModelFileName);
        if (childData == nullptr)
            continue;
        // The child is kept by name and not by pointer; each later walk looks it up again and
        // skips it if it is gone.
        mAttachmentAnims.push_back({childName, name, played.empty() ? name : played, childData});
    }
    mModelBoundsMin = Granny3D::GetModelBoundsMin(data->mDef.mGrannyModel);
    mModelBoundsMax = Granny3D::GetModelBoundsMax(data->mDef.mGrannyModel);
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "SetupInitPose", __FILE__, __LINE__);
        // A step of zero time sets the play speed on the root and the children without moving the
        // animation on, before the first pose is built.
        Update(0.0f);
        model.BuildWorldPose();
        // The set-up step must not trigger the events of the first frame again.
        model.SyncAnimationTimes();
    }
    // Set last, because PrepareDraw and Cleanup take it as proof that the model is bound.
    mPoseSetUp = true;
}

// Angles are in degrees. Matrix products do not commute, so the order of the factors decides
// whether the offset is itself turned and scaled; it must stay in keeping with PrepareAttachments,
// which puts the bone matrix on the left.
Matrix4 ModelAnimation::MakeAttachOffset(const AttachmentData& attachment)
{
    const auto& def = attachment.mDef;
    return Matrix4::Translation(def.mOffsetX, def.mOffsetY, def.mOffsetZ) *
           Matrix4::RotationX(ModelRadians(def.mRotationX)) * Matrix4::RotationY(ModelRadians(def.mRotationY)) *
           Matrix4::RotationZ(ModelRadians(def.mRotationZ)) * Matrix4::Scale(def.mScaleX, def.mScaleY, def.mScaleZ);
}

// Leaves its outcome in mUpdateResult for UpdateChain: the updated flag says that this step ran,
// and the alive flag is dropped once the animation has finished. The child is updated even when
// the owner's conditions end the step early.
void ModelAnimation::Update(float dt)
{
    if (pChildAnimation != nullptr)
        pChildAnimation->Update(dt);
    if (CheckOwnerConditions())
        return;
    mUpdateResult |= kUpdateUpdated;
    // Tested before the model moves on, so an animation that reaches its end in this step is
    // stopped by the next Update.
    if (IsFinished())
    {
        Stop(this, false, false);
        mUpdateResult &= static_cast<uint8_t>(~kUpdateAlive);
        OnFinished();
        return;
    }
    mUpdateResult |= kUpdateAlive;
    AdvanceDeathFx(dt);
    float speed = mAnimationSpeed;
    // The component multiplies the record's speed: 1.5 with a multiplier of 2 plays at 3. Without
    // a live entity or the component, the record's speed stands.
    if (EntityManager::IsAlive(mEntity))
    {
        if (const void* address =
                EntityManager::ForEntity(mEntity)->GetComponent(mEntity, ComponentManager::PlaySpeedMultiplier, nullptr))
            speed *= LoadComponentValue<PlaySpeedMultiplier>(address);
    }
    // Must come before UpdateAnimations, so that this step already runs at the new speed.
    ApplyPlaySpeed(speed);
    if (mOwner != nullptr)
        mOwner->mGrannyModel.UpdateAnimations(dt);
}

void ModelAnimation::AdvanceDeathFx(float dt)
{
    // Counts plain time, untouched by the play speed, and only for records with a death effect.
    if (pData != nullptr && pData->mDef.mDeathFxFrameDuration != 0)
        mDeathFxTime += dt;
}

// Applied on every step to whatever animation is the root at that moment, so one started by an
// event gets the speed too. Children get the same speed, which keeps them in step with the owner.
void ModelAnimation::ApplyPlaySpeed(float speed)
{
    if (mOwner == nullptr)
        return;
    GrannyModel& model = mOwner->mGrannyModel;
    model.SetAnimationSpeed(model.mRootAnimation.mName, speed);
    for (const AttachmentAnim& attachment : mAttachmentAnims)
    {
        if (GrannyModel* child = model.GetChildModel(attachment.mChildModelName))
            child->SetAnimationSpeed(child->mRootAnimation.mName, speed);
    }
}

// The order matters: a stop always ends the animation, while holding the last frame overrides the
// timer, a lost owner and the end of the model's animation. A remaining time of exactly 0 is not
// yet the end.
bool ModelAnimation::IsFinished() const
{
    if (mStopped)
        return true;
    if (pData != nullptr && pData->mDef.mHoldLastFrame)
        return false;
    return mTimeRemaining < 0.0f || mOwner == nullptr || mOwner->mGrannyModel.IsAnimationFinished();
}

// Must follow Update, whose flags it reads. The result of the child's chain is not passed on; only
// this animation's alive flag decides the return value.
int32_t ModelAnimation::UpdateChain(float dt)
{
    if (pChildAnimation != nullptr)
        pChildAnimation->UpdateChain(dt);
    if ((mUpdateResult & kUpdateUpdated) != 0 && !IsFinished() && mOwner != nullptr)
    {
        GrannyModel& model = mOwner->mGrannyModel;
        // Newest first: an event may replace what the model plays, and the latest one decides.
        while (!model.mTriggeredEvents.empty())
        {
            // Copied and removed before it is handled, because the handler may change the list and
            // a reference into it would not survive.
            const FrameData event = model.mTriggeredEvents.back();
            model.mTriggeredEvents.pop_back();
            HandleTriggeredEvent(event);
        }
        const std::string mapName = World::GetCurrentMapName();
        // The bones of the root and its children are added up: 60 with attachments of 12 and 8
        // make 80. They are added to the shared count even where the budget test below does not
        // apply.
        uint32_t bones = static_cast<uint32_t>(model.GetBoneCount());
        for (const AttachmentAnim& attachment : mAttachmentAnims)
        {
            if (const GrannyModel* child = model.GetChildModel(attachment.mChildModelName))
                bones += static_cast<uint32_t>(child->GetBoneCount());
        }
        Granny3D::AddActiveBones(bones);
        // Going over budget is only reported; the animation keeps playing. Steps of zero time,
        // such as the one in set-up, owners without collision and maps whose name contains
        // Hub_Main are left out of the test. Reaching the maximum exactly already counts as over.
        if (dt > 0.0f && (pData == nullptr || !pData->mDef.mOwnerHasNoCollision) &&
            mapName.find("Hub_Main") == std::string::npos &&
            Granny3D::GetActiveBoneCount() >= Granny3D::kMaxBoneCount)
        {
            VEL_LOG(kLogError, "Active bone count is over budget for Model Animations MAX: %u",
                    Granny3D::kMaxBoneCount);
            VEL_CHECK(Granny3D::GetActiveBoneCount() < Granny3D::kMaxBoneCount,
                      "Granny3D::GetActiveBoneCount() < Granny3D::kMaxBoneCount", nullptr,
                      "Active bone count is over budget for Model Animations MAX: %u", Granny3D::kMaxBoneCount);
        }
    }
    return (mUpdateResult & kUpdateAlive) == 0 ? kChainFinished : 0;
}

float ModelAnimation::GetTimeRemaining() const
{
    // The model keeps the clock here, so the answer comes from it and not from mTimeRemaining.
    return mOwner != nullptr ? mOwner->mGrannyModel.GetRemainingTime() : 0.0f;
}

// No separate outline animation is made: the colour is stored on this one, which is returned to
// the caller.
Animation* ModelAnimation::DrawOutline(Color colour, float thickness, float value, int32_t noDepth)
{
    mOutlineColor = colour;
    return this;
}

// While the flag is set PrepareDraw returns at once, so this must run before each new pose and
// draw record.
void ModelAnimation::ResetModelState()
{
    mWorldPoseBuilt = false;
}

// Stops the model only if set-up was completed, since otherwise it may be playing something that
// is not this animation's. This happens before the list is emptied and before the base cleanup,
// because it needs both the names and the owner.
void ModelAnimation::Cleanup(bool disposing)
{
    if (mOwner != nullptr && mPoseSetUp)
    {
        GrannyModel& model = mOwner->mGrannyModel;
        model.StopAnimation();
        for (const AttachmentAnim& attachment : mAttachmentAnims)
        {
            if (GrannyModel* child = model.GetChildModel(attachment.mChildModelName))
                child->StopAnimation();
        }
    }
    mAttachmentAnims.clear();
    Animation::Cleanup(disposing);
    mPoseSetUp = false;
}

}  // namespace vel

namespace vel
{

namespace
{

constexpr float kModelCos30 = 0.8660254f;
constexpr uint8_t kModelAddColorDrawMode = 7;
constexpr uint8_t kModelFlashDrawMode = 5;
constexpr float kModelDeathFxFramesPerSecond = 60.0f;

// A DrawableExt with a model's defaults: no textures, full mask alpha, masks off.
DrawableExt* AllocModelDrawableExt(uint32_t& index)
{
    DrawableExt* ext = DrawManager::AllocDrawableExt(index);
    ext->Reset();
    return ext;
}

}  // namespace

// A cubic Bezier curve over t from 0 to 1, with the two ease values as its inner control points;
// it starts at 0 and ends at 1 whatever they are. At t 0.5, eases of 0 and 1 give 0.5, while eases
// of 0 and 0 give 0.125, or 0.875 in reverse.
float ModelAnimation::DeathFxProgress(float t, float easeIn, float easeOut, bool reverse)
{
    const float u = 1.0f - t;
    const float progress = 3.0f * t * u * u * easeIn + 3.0f * t * t * u * easeOut + t * t * t;
    return reverse ? 1.0f - progress : progress;
}

// Builds the pose and the draw records at most once between two calls of ResetModelState. The pose
// must be built first, because the attachments read their bone matrices from it.
void ModelAnimation::PrepareDraw()
{
    if (!mPoseSetUp || mWorldPoseBuilt)
        return;
    VEL_CHECK(mOwner != nullptr, "pAttachedTo != nullptr", nullptr);
    // An owner-less model was reported at set-up; there is no model to pose.
    if (mOwner == nullptr || pData == nullptr)
        return;
    // Set before the colour is tested, so a fully transparent model costs neither a pose nor a
    // record and is not tried again until the next reset.
    mWorldPoseBuilt = true;
    const Color colour = GetDrawColor();
    if (colour.Alpha() == 0)
        return;
    ProfileZone zone;
    ProfileZone::Begin(zone, "BuildModelWorldPose", __FILE__, __LINE__);
    GrannyModel& model = mOwner->mGrannyModel;
    model.BuildWorldPose();
    const AnimationDef& def = pData->mDef;
    const float drawScale = GetScale();
    VEL_CHECK(!std::isnan(drawScale), "!isnan( drawScale )", nullptr);
    Vector2 position;
    // On screen only the offsets place the model; its world location plays no part.
    if (mScreenSpace)
        position = mDrawOffset + mOffset + Vector2(GetShiftOffsetX(), GetShiftOffsetY());
    else
        position = GetDrawLocation(GetLocation(), 1.0f);
    // A height of 100 moves the model up by about 86.6, and the same value becomes the z of the
    // record.
    const float height = GetZLocation() * kModelCos30;
    position.y -= height;
    const float parallax = GetParallax();
    // Comes after the height is taken off, so parallax acts on the raised position. A factor of 1
    // is skipped.
    if (parallax != 1.0f)
        Camera::Instance().ApplyParallax(position, parallax);
    const float angle = GetModelAngle();

    Drawable* drawable = DrawManager::AllocDrawable(mDrawable);
    model.mDrawableIndex = static_cast<int32_t>(mDrawable);
    mPrepped.fetch_add(1, std::memory_order_relaxed);
    *drawable = DrawManager::kDefaultDrawable;
    drawable->mDisableSpotlight = def.mDisable3DSpotlight ? 1 : 0;
    // A shadow needs the consent of the record and of the owner, as well as a shadow mesh in the
    // model.
    drawable->mCastsShadow = def.mEnable3DShadow && mOwner->mUse3DShadow && model.HasShadowMesh() ? 1 : 0;
    drawable->mPosition = Vector4{position.x, position.y, height, 0.0f};
    drawable->mNoParallax = IsScreenSpace() ? 1 : 0;
    drawable->mOrigin = mOrigin;
    drawable->mScale = Vector2(drawScale, drawScale);
    drawable->mPostRotateScale = Vector2(def.mPostRotateScaleX, def.mPostRotateScaleY);
    drawable->mShaderParams[0] = GetDrawRotation();
    drawable->mColor = colour;
    drawable->mShaderParams[1] = angle;
    drawable->mRotation3D = Vector4{def.mGrannyRotationX, def.mGrannyRotationY, def.mGrannyRotationZ, 0.0f};
    // The sign is turned: an offset of 10 at scale 2 is stored as -20.
    drawable->mVerticalOffset = -mOffsetZ * drawScale;
    drawable->mDrawMode = UsesAddColor() ? kModelAddColorDrawMode : 0;

    DrawableExt* ext = AllocModelDrawableExt(mDrawableExtIndex);
    drawable->mDrawableExtIndex = mDrawableExtIndex;
    FlashState flash;
    // A running flash replaces the add-colour draw mode chosen above. Its strength travels as the
    // alpha of the blend colour.
    if (GetActiveFlashCountingIdle(flash) && flash.mRemaining >= 0.0f)
    {
        drawable->mDrawMode = kModelFlashDrawMode;
        drawable->mColor = GetDrawColor();
        ext->mLerpColor = Color::WithAlpha(flash.mColor, flash.GetValue());
    }
    // The test also keeps the division below from meeting a zero duration. With 90 frames and 0.75
    // seconds gone, t is 0.5; the clamp holds the effect at its end once the time has run out.
    if (def.mDeathFxFrameDuration > 0)
    {
        drawable->mEffectTexture = LoadDeathFxTexture(def.mDeathFxTexture);
        const float duration = static_cast<float>(def.mDeathFxFrameDuration) / kModelDeathFxFramesPerSecond;
        const float t = std::clamp(mDeathFxTime / duration, 0.0f, 1.0f);
        drawable->mEffectProgress = DeathFxProgress(t, def.mDeathFxEaseIn, def.mDeathFxEaseOut, def.mDeathFxReverse);
        drawable->mEffectOutlineColor = def.mDeathFxColor;
        drawable->mEffectOutlineThickness = def.mDeathFxThickness;
    }
    // The place of this call matters: each child copies both records as they stand now. It thus
    // takes over the flash and the death effect, but not the main model's textures and mask
    // values, which are written afterwards.
    PrepareAttachments(mDrawable, mDrawableExtIndex);
    VEL_CHECK(mModelData != nullptr, "mModelData != nullptr", nullptr);
    if (mModelData != nullptr)
        FillTextures(*ext, *mModelData, model.mTextureOverride, def.mGrannyModelMaskTextures);
    const GrannyModel::Phase& pulse = model.mPhases[0];
    const GrannyModel::Phase& band = model.mPhases[1];
    // The band's start and end, then the mask parameters.
    ext->mMaskAnimation.x = band.mSpeed != 0.0f ? band.mValue : 0.0f;
    // The end is capped at 1: a band at 0.9 with a width of 0.2 runs from 0.9 to 1. When the band
    // stands still, start and end are both 0.
    ext->mMaskAnimation.y = band.mSpeed != 0.0f ? std::min(band.mValue + model.mMaskBandWidth, 1.0f) : 0.0f;
    ext->mMaskAnimation.z = 1.0f;
    ext->mMaskAnimation.w = model.mMaskParameter;
    // A running pulse scales the mask: 0.8 at a pulse of 0.5 gives 0.4. Without one the model's
    // own alpha is used unchanged.
    ext->mMaskAlpha = model.mMaskAlpha * (pulse.mSpeed > 0.0f ? pulse.mValue : 1.0f);
    ObbBounds(angle);
}

// Gives each child still present its own pair of records, copied from the main model's and then
// changed where the child differs. Needs the owner's world pose of this frame.
void ModelAnimation::PrepareAttachments(uint32_t mainIndex, uint32_t mainExtIndex)
{
    GrannyModel& model = mOwner->mGrannyModel;
    for (const AttachmentAnim& attachment : mAttachmentAnims)
    {
        GrannyModel* child = model.GetChildModel(attachment.mChildModelName);
        if (child == nullptr)
            continue;
        uint32_t index = 0;
        Drawable* drawable = DrawManager::AllocDrawable(index);
        child->mDrawableIndex = static_cast<int32_t>(index);
        const Drawable* main = DrawManager::GetDrawable(mainIndex);
        *drawable = *main;
        // A child on a missing bone gets the zero matrix: it shows nothing rather than reading past
        // the owner's pose.
        drawable->mTransform = child->mAttachBoneIndex >= 0
                                   ? model.GetBoneMatrix(child->mAttachBoneIndex) * child->mAttachOffset
                                   : Matrix4();
        drawable->mDisableSpotlight = child->mDisableSpotlight;
        // The child needs an extension of its own: writing its textures into the shared one would
        // change the main model too.
        uint32_t extIndex = 0;
        DrawableExt* ext = AllocModelDrawableExt(extIndex);
        *ext = *DrawManager::GetDrawableExt(mainExtIndex);
        drawable->mDrawableExtIndex = extIndex;
        VEL_CHECK(attachment.mModelData != nullptr, "attachmentName.mModelData != nullptr", nullptr);
        const AnimationData* base = GameDataManager::GetAnimationData(attachment.mBaseAnimation);
        if (attachment.mModelData != nullptr)
            FillTextures(*ext, *attachment.mModelData, child->mTextureOverride,
                         base != nullptr ? base->mDef.mGrannyModelMaskTextures : std::vector<HashGuid>());
    }
}

// Gives each ordinary mesh the next texture slot, passing over the other kinds. With ordinary,
// outline and ordinary meshes, the third takes slot 1 and the second mask texture. Needs an owner,
// which PrepareDraw has already made sure of; without an asset manager the slots stay as they are.
void ModelAnimation::FillTextures(DrawableExt& ext, const GrannyModelData& modelData, HashGuid textureOverride,
                                  const std::vector<HashGuid>& maskTextures) const
{
    GameAssetManager* assets = GameAssetManager::sInstance;
    if (assets == nullptr)
        return;
    const char* requester = mOwner->GetDebugName();
    TextureHandle overrideTexture;
    if (!textureOverride.empty())
        overrideTexture = assets->GetTexture(textureOverride, requester);
    size_t slot = 0;
    for (const GrannyMeshData& mesh : modelData.mMeshes)
    {
        if (mesh.mKind != GrannyMeshKind::Ordinary)
            continue;
        // A seventh textured mesh has no slot; the model's draw shows it untextured.
        if (slot >= DrawableExt::kModelTextures)
        {
            VEL_REPORT("modelTextureIndex < ArrayCount( ext.mModelTextures )", nullptr,
                       "Currently supporting models with %zu meshes (excluding outline and shadow meshes).",
                       static_cast<size_t>(DrawableExt::kModelTextures));
            return;
        }
        // A valid override goes into every slot in place of the meshes' own textures; one that
        // gives no valid texture is ignored.
        if (overrideTexture.IsValid())
            ext.mModelTextures[slot] = overrideTexture;
        else if (!mesh.mTexture.empty())
            ext.mModelTextures[slot] = assets->GetTexture(mesh.mTexture, requester);
        if (slot < maskTextures.size() && !maskTextures[slot].empty())
            ext.mModelSecondTextures[slot] = assets->GetTexture(maskTextures[slot], requester);
        // Moves on even when the mesh has no texture, so that later meshes keep their place in the
        // list of mask textures.
        ++slot;
    }
}

}  // namespace vel
