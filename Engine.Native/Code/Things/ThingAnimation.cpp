/*
 * Changes a Thing's main animation and keeps the lists of animations attached to it or spawned by
 * it. SetAnimation is the way in by name: it can load a new model first, then uses
 * SetAnimationFromData if the name has an AnimationData record and SetTextureAnimation if not.
 * Both put the new animation in mAnimation before ReplaceOldAnimation copies state from the old
 * one, stops it and destroys it. The other methods mostly read mAnimation for bounds, scale,
 * visibility and flags, and have to cope with it being null. Debug names are built once per Thing
 * and cached under a shared lock.
 */
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/DrawGroupIds.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Thing.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"

namespace vel
{

namespace
{

// Guards the fill of every thing's debug-name cache.
std::mutex sDebugNameLock;

// The entry can be null, so the callers here test the result before using it.
AnimationManager* WorldAnimations()
{
    return AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
}

// A null animation and one without a record both give the default HashGuid, which lets callers
// compare names without null tests of their own.
HashGuid DataNameOf(const Animation* animation)
{
    return animation != nullptr && animation->Data() != nullptr ? animation->Data()->mName : HashGuid();
}

bool Contains(const std::vector<HashGuid>& names, HashGuid name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether the record may follow the animation named `current`.
bool AcceptsPredecessor(const AnimationData& record, HashGuid current)
{
    const AnimationDef& def = record.mDef;
    // An empty required list sets no condition. The blocking list wins when a name is in both:
    // with required {A, B} and blocking {B}, A is accepted, while B and C are refused.
    if (!def.mRequiredOwnerAnimations.empty() && !Contains(def.mRequiredOwnerAnimations, current))
        return false;
    return !Contains(def.mBlockingOwnerAnimations, current);
}

void StopNamed(const std::vector<Animation*>& animations, HashGuid name, bool flag)
{
    // An empty name would equal the name of an animation that has no record, and so stop
    // animations nobody asked for.
    if (name.empty())
        return;
    for (Animation* animation : animations)
    {
        // The mChainedFrom test also catches an animation that took over from the named one;
        // ReplaceOldAnimation fills that field with the name of its predecessor.
        if (DataNameOf(animation) == name || animation->mChainedFrom == name)
            Animation::Stop(animation, flag, false);
    }
}

void Attach(std::vector<Animation*>& list, Animation* animation)
{
    if (animation == nullptr || std::find(list.begin(), list.end(), animation) != list.end())
        return;
    list.push_back(animation);
    animation->mGroup = kOwnerDrawGroup;
}

}  // namespace

void Thing::StopSpawnedAnimationsWithoutBone(HashGuid model)
{
    // Spawned effects that follow a bone of the old model have nothing to follow on the new one.
    for (Animation* spawned : mSpawnedAnimations)
    {
        const AnimationData* data = spawned != nullptr ? spawned->Data() : nullptr;
        // An index of -1 means the new model lacks the bone. Effects whose record names no marker
        // location are left running.
        if (data != nullptr && !data->mDef.mGrannyAttachedMarkerLocation.empty() &&
            Granny3D::FindBoneIndex(model, data->mDef.mGrannyAttachedMarkerLocation) == -1)
            Animation::Stop(spawned, true, true);
    }
}

// A null result means the name was empty or the change was refused, not that the Thing has no
// animation: mAnimation keeps what it had. The model switch comes first and stays in force even if
// the animation is then refused.
Animation* Thing::SetAnimation(HashGuid name, bool silent, bool silentWhenInvisible, bool keepState, HashGuid model)
{
    if (name.empty())
        return nullptr;
    if (silentWhenInvisible && !IsBodyVisible())
        silent = true;

    bool modelSwitched = false;
    if (!model.empty())
    {
        if (!mGrannyModel.mModelFileName.empty())
        {
            StopSpawnedAnimationsWithoutBone(model);
            mGrannyModel.Dispose();
        }
        Granny3D::LoadModelData(model);
        mGrannyModel.Init(HashGuid(), model);
        // Passed on so that a request for the animation already playing is not answered with a
        // mere restart.
        modelSwitched = true;
    }

    // Kept for pointer comparison only, since the calls below may destroy the object. The
    // replacement is created while the old one still exists, so the two addresses differ.
    Animation* const old = mAnimation;
    const HashGuid swapped = AnimationManager::GetSwappedAnimation(name);
    Animation* result = nullptr;
    if (AnimationData* data = GameDataManager::GetAnimationData(swapped))
        result = SetAnimationFromData(data, silent, keepState, modelSwitched);
    else
        result = SetTextureAnimation(swapped, keepState);

    // A new pointer needs its draw offset, draw system entry and grid update. The same pointer,
    // returned after a restart, a graft or a failed creation, needs nothing here, and null only
    // refreshes the grid.
    if (result != nullptr && result != old)
    {
        if (mData != nullptr)
            Animation::AddDrawOffset(result, mData->mDef.mOffset);
        AddToDrawSystems();
        UpdateDrawGrid();
    }
    else if (result == nullptr)
    {
        UpdateDrawGrid();
    }
    return result;
}

Animation* Thing::SetTextureAnimation(HashGuid texture, bool keepState)
{
    // Before the application makes its asset manager there is no texture to look up; the
    // animation is made all the same.
    if (GameAssetManager* assets = GameAssetManager::sInstance)
    {
        const TextureHandle handle = assets->GetTexture(texture, mName.empty() ? "Thing" : mName.c_str());
        VEL_CHECK(handle != TextureHandle(), "texture != TextureHandle()", nullptr,
                  "Missing AnimationData or Texture: %s", texture.c_str());
    }

    Animation* const old = mAnimation;
    Animation* children = nullptr;
    // Children must leave the old animation before it is destroyed; if no replacement can be made,
    // they are put back below.
    if (keepState && old != nullptr && old->Data() != nullptr && old->Data()->mDef.mTransferChildren)
        children = old->DetachChild();

    AnimationManager* animations = WorldAnimations();
    Animation* created = animations != nullptr ? animations->NewDatalessAnimationOnThing(texture, this, Vector2()) : nullptr;
    if (created == nullptr)
    {
        // Children are non-null only when they came from old, so old needs no test here.
        if (children != nullptr)
            old->AppendChild(children);
        return mAnimation;
    }
    // Set before the old animation is destroyed, so mAnimation does not point at a dead object in
    // between.
    mAnimation = created;
    OnAnimationSet(created);
    if (old != nullptr)
        ReplaceOldAnimation(old, created, keepState, children, true);
    return mAnimation;
}

// Both animations must be non-null, and old must not be used after the call. Children are appended
// only under keepState, which is also the only case in which the callers detach them.
void Thing::ReplaceOldAnimation(Animation* old, Animation* replacement, bool keepState, Animation* children,
                                bool withOwnerBody)
{
    if (keepState)
    {
        // All reads from old belong before the stop and destroy below.
        replacement->mChainedFrom = DataNameOf(old);
        replacement->CopyState(old, withOwnerBody);
        if (children != nullptr)
            replacement->AppendChild(children);
        replacement->SetScaleRadius(old->mScaleRadius);
    }
    Animation::Stop(old, false, false);
    if (AnimationManager* animations = WorldAnimations())
        animations->DestroyAnimation(old);
}

// Returns null when the change is refused, the current animation when it was restarted, grafted or
// could not be replaced, and otherwise the new one.
Animation* Thing::SetAnimationFromData(AnimationData* data, bool silent, bool keepState, bool modelSwitched)
{
    if (mAnimFreeze)
        return nullptr;
    // The swap is resolved first, so the random choice is made from the swapped record. The checks
    // below use the final record, not the one passed in.
    AnimationData* resolved =
        data != nullptr
            ? AnimationManager::ResolveRandomData(AnimationManager::ResolveSwappedData(data), Vector2(), this)
            : nullptr;
    if (resolved == nullptr)
    {
        VEL_LOG(kLogDebug, "Unable to setAnimation %s", data != nullptr ? data->mName.c_str() : "");
        return mAnimation;
    }

    Animation* const current = mAnimation;
    const AnimationData* currentData = current != nullptr ? current->Data() : nullptr;
    if (current != nullptr)
    {
        // Tested only when something is playing: a record that requires animation A is still
        // accepted on a Thing with no animation.
        if (!AcceptsPredecessor(*resolved, DataNameOf(current)))
            return nullptr;
        // Standing before the restart branch, this also refuses a restart of the blocking
        // animation itself.
        if (currentData != nullptr && currentData->mDef.mBlockNewOwnerAnims)
            return nullptr;
    }

    const bool isModel = resolved->mDef.mType == AnimationType::Model;
    if (!modelSwitched && current != nullptr && resolved->mName == DataNameOf(current))
    {
        // A stopped sprite animation of the same name has ended its run: it is replaced, not revived.
        if (!current->mStopped || isModel)
        {
            // With mCancelOnRestart, asking for the animation again switches it off. It stays in
            // mAnimation and is returned, so the caller sees no change.
            if (currentData != nullptr && currentData->mDef.mCancelOnRestart)
                Animation::Stop(current, false, false);
            else
                current->Restart();
            return current;
        }
    }
    if (current != nullptr && resolved->mDef.mType == AnimationType::Graft)
    {
        // A graft puts its record into the running animation instead of creating one. Without a
        // current animation, the graft record goes through normal creation below.
        current->SetUpFromData(resolved, nullptr, false);
        // The pointer stays the same, so SetAnimation will not call UpdateDrawGrid for this
        // change.
        ForgetDrawGridRect();
        return current;
    }

    Animation* children = nullptr;
    if (keepState && currentData != nullptr && currentData->mDef.mTransferChildren)
        children = current->DetachChild();

    AnimationManager* animations = WorldAnimations();
    Animation* created =
        animations != nullptr ? animations->CreateFromData(resolved, GetLocation(), this, silent, nullptr) : nullptr;
    if (created != nullptr)
    {
        mAnimation = created;
        OnAnimationSet(created);
        if (current != nullptr)
            ReplaceOldAnimation(current, created, keepState, children, false);
        if (mElapsedTimeMultiplier != 1.0f)
            created->AttachTimeModifier(this);
        if (ConfigOptions::DebugPrintAnimations && GetDataType() == GameDataType::Unit)
            VEL_LOG(kLogDebug, "%s played on %s", created->mName.c_str(), GetDebugName());
    }
    else
    {
        // The detached children go back to the animation that stays.
        if (children != nullptr)
            current->AppendChild(children);
        VEL_LOG(kLogDebug, "Unable to setAnimation %s", resolved->mName.c_str());
    }

    if (const Animation* animation = mAnimation; animation != nullptr && animation->Data() != nullptr)
    {
        const AnimationDef& def = animation->Data()->mDef;
        VEL_CHECK(animation->GetFrame() <= def.mEndFrame || def.mType == AnimationType::Model,
                  "pAnim->GetCurrentFrame() <= pAnim->Data()->mDef.mEndFrame || pAnim->Data()->mDef.mType == "
                  "AnimationType::Model",
                  nullptr);
    }
    return mAnimation;
}

void Thing::OnAnimationSet(Animation* animation)
{
    if (animation != nullptr && animation->GetType() == Animation::kModelType)
        animation->OnAnimationSet();
}

void Thing::AttachAnimationFront(Animation* animation)
{
    Attach(mAttachedAnimsFront, animation);
}

void Thing::AttachAnimationBack(Animation* animation)
{
    Attach(mAttachedAnimsBack, animation);
}

void Thing::StopBackAttachedAnimationsNamed(HashGuid name, bool flag)
{
    StopNamed(mAttachedAnimsBack, name, flag);
}

void Thing::StopFrontAttachedAnimationsNamed(HashGuid name, bool flag)
{
    StopNamed(mAttachedAnimsFront, name, flag);
}

// Takes the animation out of the lists without stopping or destroying it, and leaves mAnimation
// alone. Repeated entries go too, which matters because AddSpawnedAnimation does not check for
// duplicates.
void Thing::RemoveAnimation(Animation* animation)
{
    for (std::vector<Animation*>* list : {&mAttachedAnimsBack, &mAttachedAnimsFront, &mSpawnedAnimations})
        list->erase(std::remove(list->begin(), list->end(), animation), list->end());
}

void Thing::AddSpawnedAnimation(Animation* animation)
{
    mSpawnedAnimations.push_back(animation);
}

HashGuid Thing::GetAnimationName() const
{
    return DataNameOf(mAnimation);
}

bool Thing::IsAnimationFlagSet() const
{
    return mAnimation != nullptr && mAnimation->Data() != nullptr && mAnimation->Data()->mDef.mOwnerHasNoCollision;
}

bool Thing::IsAnimationMirrored() const
{
    return mAnimation != nullptr && mAnimation->IsMirrored();
}

void Thing::ResetToGraphic()
{
    if (mData != nullptr)
        SetAnimation(mData->mDef.mGraphic, false, true, false, HashGuid());
}

// True means the name matched, even if SetAnimation then refused the graphic.
bool Thing::ResetToGraphicIf(HashGuid name)
{
    if (mAnimation == nullptr || !(name == DataNameOf(mAnimation)))
        return false;
    ResetToGraphic();
    return true;
}

void Thing::StopMainAnimationLoop(HashGuid name)
{
    // An empty name matches whatever is playing. Only the flag is set here; the animation is not
    // stopped by this call.
    if (mAnimation != nullptr && (name.empty() || name == DataNameOf(mAnimation)))
        mAnimation->mStopLooping = true;
}

void Thing::SetAnimationDrawParams(uint64_t value, uint32_t value2)
{
    // Without an animation the values are dropped, not stored for a later one.
    if (mAnimation == nullptr)
        return;
    mAnimation->mModelPoseValue = value;
    mAnimation->mModelPoseIndex = static_cast<int32_t>(value2);
}

void Thing::ForwardModelReset()
{
    if (mAnimation != nullptr)
        mAnimation->ResetModelState();
}

void Thing::PrepareModelDraw()
{
    if (mAnimation != nullptr)
        mAnimation->SubmitModel(false);
}

RectangleF Thing::GetAnimationScreenBounds() const
{
    if (mAnimation == nullptr)
        return RectangleF();
    // Uses the Thing's own location and a fixed scale of 1, whereas GetDrawRect uses the
    // animation's location, its chain bounds and GetScale.
    const Rectangle bounds = mAnimation->GetLocalBounds(GetLocation(), GetZLocation(), 1.0f);
    return RectangleF(static_cast<float>(bounds.x), static_cast<float>(bounds.y), static_cast<float>(bounds.width),
                      static_cast<float>(bounds.height));
}

Rectangle Thing::GetDrawRect() const
{
    if (mAnimation == nullptr)
    {
        VEL_LOG(kLogError, "Invisible object got into draw systems: %s", GetDebugName());
        VEL_REPORT("pAnim", nullptr, "Invisible object got into draw systems: %s", GetDebugName());
        return Rectangle();
    }
    return mAnimation->GetChainBounds(mAnimation->GetLocation(), mAnimation->GetZLocation(), GetScale());
}

float Thing::GetScale() const
{
    // An mParallax of 0.5 with a map amount of 0.8 gives 0.4.
    return mMapThing != nullptr ? mParallax * mMapThing->mDef.mParallaxAmount : mParallax;
}

bool Thing::IsBodyVisible() const
{
    // A Thing without a body counts as visible, so SetAnimation does not silence it.
    if (mBody == nullptr)
        return true;
    return mBody->GetColor().Alpha() > 0 && mBody->GetScale() > 0.0f;
}

bool Thing::HasVisibleColor() const
{
    return IsBodyVisible() && mAnimation != nullptr && mAnimation->GetDrawScale() > 0.0f &&
           mAnimation->GetDrawColor().Alpha() > 0;
}

Thing::ScaleInfo Thing::GetScaleInfo() const
{
    ScaleInfo info;
    info.mMapScale = mMapThing != nullptr ? mMapThing->mDef.mScale : 1.0f;
    const float bodyScale = mBody != nullptr ? mBody->GetScale() : 1.0f;
    const float bodyTransition = mBody != nullptr ? mBody->GetScaleTransitionValue() : 1.0f;
    // The map scale is divided out so that the two factors multiply back to the body's scale: 3 on
    // a map scale of 2 is stored as 1.5.
    info.mBodyScale = bodyScale / info.mMapScale;
    info.mTransition = bodyTransition;
    if (mAnimation != nullptr)
    {
        info.mAnimationBodyScale = mAnimation->mBody.GetScale();
        info.mTransition = bodyTransition * mAnimation->mBody.GetScaleTransitionValue();
        info.mAnimationScale = mAnimation->GetDrawScale();
    }
    return info;
}

const char* Thing::GetDebugName() const
{
    return KeepDebugName([](const Thing& thing) {
        char text[256];
        // Text beyond 255 characters is cut off.
        std::snprintf(text, sizeof(text), "Thing mId: %d, Entity: %d, Name: %s", thing.mId,
                      static_cast<int32_t>(thing.mEntity.ToWord()), thing.GetName().c_str());
        return std::string(text);
    });
}

// The name is built once, so later changes to the id, entity or name do not show in it. Building
// happens outside the lock, which all Things share and which is not recursive: a builder that
// asked for a debug name while it was held would deadlock.
const char* Thing::KeepDebugName(std::string (*build)(const Thing& thing)) const
{
    {
        std::lock_guard<std::mutex> lock(sDebugNameLock);
        if (!mDebugName.empty())
            return mDebugName.c_str();
    }
    std::string name = build(*this);
    // Another caller may have filled it meanwhile: the first name stays, so every pointer handed
    // out stays valid.
    std::lock_guard<std::mutex> lock(sDebugNameLock);
    if (mDebugName.empty())
        mDebugName = std::move(name);
    return mDebugName.c_str();
}

}  // namespace vel
