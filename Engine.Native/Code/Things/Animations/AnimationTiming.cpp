/*
 * Handles an animation's duration, time modifiers, freezing, flashing, effect blocking, restarting
 * and draw colours. Much of this state is kept as components on the animation's entity, reached
 * through a lookup that gives null once the entity is dead, so the component work is then skipped.
 * Several setters walk the chain of child animations, while time modifiers are attached by
 * recursing through the animations this one created. Lighting and colour queries are worked out on
 * each call from the animation, its record and its owner's body.
 */
#include "Code/Things/Animations/Animation.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Thing.h"

namespace vel
{

namespace
{

constexpr float kAnimationDurationFramesPerSecond = 60.0f;

EntityManager* LiveManagerOf(Entity entity)
{
    return EntityManager::IsAlive(entity) ? EntityManager::ForEntity(entity) : nullptr;
}

}  // namespace

// The comparisons take in frames past the limit, so a step that jumps over the last frame still
// counts as the end. For a range of 10 to 20, playing backwards ends at 10 or below. Without a
// record both limits are 0.
bool Animation::IsAtEndFrame() const
{
    const int32_t start = pData != nullptr ? pData->mDef.mStartFrame : 0;
    const int32_t end = pData != nullptr ? pData->mDef.mEndFrame : 0;
    return mPlayBackwards ? mFrame <= start : mFrame >= end;
}

void Animation::SetDuration(float seconds)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
    {
        // Set even when the entity is dead, whereas the components need a live one. GetDuration
        // reads the component and not this field.
        animation->mTimeRemaining = seconds;
        if (EntityManager* entities = LiveManagerOf(animation->mEntity))
        {
            entities->AddComponent(animation->mEntity, ComponentManager::Duration, &seconds);
            entities->AddComponent(animation->mEntity, ComponentManager::TimeRemaining, &seconds);
        }
    }
}

float Animation::GetDuration() const
{
    float duration = 0.0f;
    if (EntityManager* entities = LiveManagerOf(mEntity))
    {
        if (const void* address = entities->GetComponent(mEntity, ComponentManager::Duration, nullptr))
            duration = LoadComponentValue<Duration>(address);
    }
    if (duration > 0.0f)
        return duration;
    // Reached when the component is missing or not above 0. The length then comes from the record
    // at 60 frames a second: 90 frames give 1.5 seconds, and no record gives 0.
    const int32_t frames = pData != nullptr ? pData->mDef.mNumFrames : 0;
    return static_cast<float>(frames) / kAnimationDurationFramesPerSecond;
}

std::vector<Animation*> Animation::GetLiveCreatedAnimations() const
{
    std::vector<Animation*> live;
    for (const CreatedAnimation& created : mCreatedAnims)
    {
        // The order matters: the animation is read only after its recorded entity has proved to be
        // alive. The last test leaves out an object that now carries a different entity from the
        // one recorded at creation.
        if (created.mAnimation != nullptr && EntityManager::IsAlive(created.mEntity) &&
            created.mAnimation->mEntity == created.mEntity)
            live.push_back(created.mAnimation);
    }
    return live;
}

void Animation::AttachTimeModifier(Thing* source)
{
    if (EntityManager* entities = LiveManagerOf(mEntity))
    {
        const float none = 0.0f;
        entities->AddComponent(mEntity, ComponentManager::ModifiedTime, &none);
        // The value handed over is the pointer to the source, not a copy of the Thing.
        entities->AddComponent(mEntity, ComponentManager::AttachedToTimeMultiplier, &source);
    }
    // Runs even if this animation's own entity is dead, so animations it created that still live
    // are reached.
    for (Animation* created : GetLiveCreatedAnimations())
        created->AttachTimeModifier(source);
}

// Accepts null, in which case nothing happens.
void Animation::ClearTimeModifier(Animation* animation)
{
    for (; animation != nullptr; animation = animation->pChildAnimation)
    {
        // A fraction of 0 or more in the record is the animation's own setting and is kept; a
        // negative one means none was given. The walk still goes on to the children.
        if (animation->pData != nullptr && animation->pData->mDef.mTimeModifierFraction >= 0.0f)
            continue;
        EntityManager* entities = LiveManagerOf(animation->mEntity);
        if (entities == nullptr)
            continue;
        const float none = 0.0f;
        entities->AddComponent(animation->mEntity, ComponentManager::ModifiedTime, &none);
        entities->AddComponent(animation->mEntity, ComponentManager::TimeModifierFraction, &none);
    }
}

// Marks the whole chain as frozen and sets its modified time to 0. Unfreeze takes away the mark
// but does not put back the earlier modified time.
void Animation::Freeze()
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
    {
        EntityManager* entities = LiveManagerOf(animation->mEntity);
        if (entities == nullptr)
            continue;
        const float none = 0.0f;
        const uint8_t frozen = 1;
        entities->AddComponent(animation->mEntity, ComponentManager::ModifiedTime, &none);
        entities->AddComponent(animation->mEntity, ComponentManager::TimeFreeze, &frozen);
    }
}

void Animation::Unfreeze()
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
    {
        EntityManager* entities = LiveManagerOf(animation->mEntity);
        if (entities != nullptr && entities->HasComponent(animation->mEntity, ComponentManager::TimeFreeze))
            entities->RemoveComponent(animation->mEntity, ComponentManager::TimeFreeze);
    }
}

// A negative ambient means "not set", while 0 is a real value. With -1 in the record and 0.4 on
// the owner's body the result is 0.4; with both negative it is 1.
float Animation::GetAmbient() const
{
    if (pData != nullptr && pData->mDef.mAmbient >= 0.0f)
        return pData->mDef.mAmbient;
    if (mOwner != nullptr && mOwner->mBody != nullptr && mOwner->mBody->GetAmbient() >= 0.0f)
        return mOwner->mBody->GetAmbient();
    return 1.0f;
}

MeshType Animation::GetMeshType() const
{
    // The owner's mesh type is used while its body has an ambient of 0 or more; otherwise the
    // answer is Vertical, even when there is a body.
    if (mOwner != nullptr && mOwner->mBody != nullptr && mOwner->mBody->GetAmbient() >= 0.0f)
        return mOwner->mBody->GetMeshType();
    return MeshType::Vertical;
}

float Animation::GetOwnerIntensity() const
{
    return mOwner != nullptr && mOwner->mBody != nullptr ? mOwner->mBody->GetIntensity() : 1.0f;
}

// Applies to this animation alone; UpdateFlash is the one that goes down the child chain.
void Animation::Flash(Color colour, float rate, float minimum, float maximum, float duration, bool oneShot)
{
    FlashState state;
    state.Init();
    state.mColor = colour;
    state.mActive = true;
    state.mSpeed = rate;
    state.mMinValue = minimum;
    state.mMaxValue = maximum;
    state.mRemaining = duration;
    state.mExpireAfterCycle = oneShot;
    SetFlash(state);
}

void Animation::SetFlash(const FlashState& state)
{
    VEL_CHECK(!mEntity.IsNull(), "mEntity", nullptr, "Null entity");
    EntityManager* entities = LiveManagerOf(mEntity);
    if (entities == nullptr)
        return;
    const ComponentType type = ComponentManager::FlasherComponent;
    // The component is added by type first and filled in afterwards, through a load, a change and
    // a store at its address.
    entities->AddComponents(mEntity, &type, 1);
    void* address = entities->GetComponent(mEntity, type, nullptr);
    if (address == nullptr)
        return;
    FlasherComponent value = LoadComponentValue<FlasherComponent>(address);
    value.mAnimation = this;
    CopyFlashState(value.mFlashState, state);
    StoreComponentValue<FlasherComponent>(address, value);
}

void Animation::UpdateFlash(Color colour, float rate, float duration, float minimum, float maximum)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
    {
        EntityManager* entities = LiveManagerOf(animation->mEntity);
        const ComponentType type = ComponentManager::FlasherComponent;
        const void* found = entities != nullptr ? entities->GetComponent(animation->mEntity, type, nullptr) : nullptr;
        // A flash that is missing or inactive is started first, with the limits that Init gives
        // it, so that the step below has something to update.
        if (found == nullptr || !LoadComponentValue<FlasherComponent>(found).mFlashState.mActive)
        {
            FlashState start;
            start.Init();
            start.mColor = colour;
            start.mActive = true;
            animation->SetFlash(start);
        }
        // Looked up again because SetFlash may just have added the component, in which case the
        // earlier lookup found nothing.
        void* address = entities != nullptr ? entities->GetComponent(animation->mEntity, type, nullptr) : nullptr;
        if (address != nullptr)
        {
            FlasherComponent value = LoadComponentValue<FlasherComponent>(address);
            const FlashState current = value.mFlashState;
            CopyFlashState(value.mFlashState, current);
            value.mFlashState.mColor = colour;
            value.mFlashState.mSpeed = rate;
            value.mFlashState.mRemaining = duration;
            // Both limits must be 0 or more to be applied; if either is negative, the flash keeps
            // the pair it has.
            if (minimum >= 0.0f && maximum >= 0.0f)
            {
                value.mFlashState.mMinValue = minimum;
                value.mFlashState.mMaxValue = maximum;
            }
            StoreComponentValue<FlasherComponent>(address, value);
        }
        // The limits are meant for the first animation. From here on the children get the colour,
        // rate and duration but keep their own limits.
        minimum = -1.0f;
        maximum = -1.0f;
    }
}

bool Animation::HasFlasher() const
{
    EntityManager* entities = LiveManagerOf(mEntity);
    return entities != nullptr && entities->HasComponent(mEntity, ComponentManager::FlasherComponent);
}

// MaySpawnVfx tests this flag before either spawning step, so the interval timer and the distance
// left stand still while blocked and carry on from there afterwards.
void Animation::BlockVfx()
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
        animation->mVfxBlocked = true;
}

void Animation::UnblockVfx(bool resetCount)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
    {
        animation->mVfxBlocked = false;
        // Gives the animation its full mVfxCap again. Without the reset, one that had used up its
        // cap stays silent after unblocking.
        if (resetCount)
            animation->mVfxSpawnCount = 0;
    }
}

// The state flags are cleared in every case, but the sound and the play direction are renewed only
// if the record allows a restart. The current frame is not touched here.
void Animation::Restart()
{
    mStopLooping = false;
    mHalted = false;
    mStopped = false;
    mEndAnimationCreated = false;
    mFinishPending = false;
    if (pData == nullptr || !pData->mDef.mAllowRestart)
        return;
    auto& def = pData->mDef;
    // Must come before the new sound is played, since that overwrites the channel number needed
    // for the fade.
    if (def.mStopSoundOnFinishFade > 0.0f)
        AudioManager::FadeOutSound(mSoundChannel, def.mStopSoundOnFinishFade);
    mSoundChannel = def.mSound.PlayOnThing(mOwner);
    if (mSoundChannel != 0)
        DebugPrintf(static_cast<uint32_t>(DebugDisplayCategory::Audio), "   |---> from Animation %s",
                    pData->mName.c_str());
    mPlayBackwards = def.mPlayBackwards;
}

Color Animation::GetDrawColor() const
{
    Color colour = Color::Multiply(mBody.GetColor(), mBody.GetCurrentColor());
    const BodyComponent* ownerBody = GetOwnerBody();
    // The owner's colour is mixed in at draw time for Maintain alone, so later changes to the
    // owner show up at once.
    if (ownerBody == nullptr || pData == nullptr || pData->mDef.mColorFromOwner != OwnerInheritMode::Maintain)
        return colour;
    // The owner can fade the animation without tinting it: a red owner at half alpha halves the
    // alpha and leaves the hue alone.
    if (pData->mDef.mMaintainAlphaOnly)
        return Color::MultiplyAlpha(Color::MultiplyAlpha(colour, ownerBody->GetColor()), ownerBody->GetCurrentColor());
    return Color::Multiply(Color::Multiply(colour, ownerBody->GetColor()), ownerBody->GetCurrentColor());
}

Vector4 Animation::GetDrawAddColor() const
{
    Vector4 add = mBody.GetAddColor();
    const BodyComponent* ownerBody = GetOwnerBody();
    if (ownerBody == nullptr || pData == nullptr || pData->mDef.mColorFromOwner != OwnerInheritMode::Maintain)
        return add;
    // Bodies have no add-colour transitions yet, so the owner's add colour is its whole share.
    const Vector4 owner = ownerBody->GetAddColor();
    // Added part by part, where GetDrawColor multiplies, so an owner with zero add colour changes
    // nothing. The sum is not clamped here and may exceed 1.
    return Vector4{add.x + owner.x, add.y + owner.y, add.z + owner.z, add.w + owner.w};
}

}  // namespace vel
