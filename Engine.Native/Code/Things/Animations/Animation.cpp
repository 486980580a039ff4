/*
 * Carries an animation through its life: set-up from a data record, attachment to an owner thing,
 * state transfer, stopping, hot loading and disposal. BeginInit wipes the object, sets the record
 * and attaches the owner, and InitFromData then builds texture and light from that record. The tie
 * to the owner ends either in OnAttachedToPreDispose, when the owner goes first, or in Cleanup,
 * when the animation does. Animations form chains through pChildAnimation, which some methods walk
 * and others do not. Part of the state lives in components of mEntity, so code checks that the
 * entity is alive before touching them.
 */
#include "Code/Things/Animations/Animation.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/DrawGroupIds.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/EntityTransaction.h"
#include "Code/Helpers/ShakeState.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Systems/LightSystem.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <cstdio>
#include <unordered_set>
#include <vector>

namespace vel
{

namespace
{

// The ids InitFromData hands out, process-wide; InitFromData runs on the main thread.
uint32_t sNextAnimationId = 0;

// Indexed by the numeric value of the record's type in GetDebugText, so the order here has to
// follow the enum. A value past the end prints as "Unknown".
constexpr const char* kAnimationTypeNames[] = {"Book",    "Slide", "Constant", "ConstantNoUpdate", "Dataless",
                                               "Random", "Graft", "Text",     "Model"};

// Folds the alive test and the manager lookup into one pointer, so callers need a single null
// check before they touch components.
EntityManager* LiveEntitiesOf(Entity entity)
{
    return EntityManager::IsAlive(entity) ? EntityManager::ForEntity(entity) : nullptr;
}

// A component value of the entity, when it has the component.
template <typename Tag>
bool ReadComponent(EntityManager& entities, Entity entity, typename ComponentTraits<Tag>::Value& value)
{
    // On a missing component `value` keeps what the caller put there. HotLoadOne depends on this:
    // it presets values that mean "absent" and ignores most of the results.
    const void* address = entities.GetComponent(entity, ComponentManager::Get<Tag>(), nullptr);
    if (address == nullptr)
        return false;
    value = LoadComponentValue<Tag>(address);
    return true;
}

Color MultiplyChannels(Color a, Color b)
{
    // The product is computed as int, so 255 x 255 does not overflow the byte. Full white leaves
    // the other colour unchanged, and 128 with 128 gives 16384 / 255 = 64, rounded down.
    const auto product = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y) / 255); };
    return Color(product(a.Red(), b.Red()), product(a.Green(), b.Green()), product(a.Blue(), b.Blue()),
                 product(a.Alpha(), b.Alpha()));
}

}  // namespace

void Animation::ReleaseLight()
{
    if (pLight == nullptr)
        return;
    if (LightSystem* lights = World::GetLightSystem())
    {
        // MarkOwnerDirty takes the light itself, so it has to run before the light is removed. The
        // pointer is cleared even when no light system exists, which makes a second call do
        // nothing.
        lights->MarkOwnerDirty(pLight);
        lights->RemoveLight(pLight);
    }
    pLight = nullptr;
}

// Brings the object back to a blank state so that it can be set up again. It also gives back what
// the previous use held, so it is more than a list of assignments: the owner body is released
// before the fields around it are cleared.
void Animation::Defaults()
{
    mSortKey = ~uint64_t{0};
    mSortMode = static_cast<SortMode>(0);
    mSortValue = 0;
    mHighlighted = false;
    mIsoBox = IsoBox();
    mPlayBackwards = false;
    mHalted = false;
    mStopped = false;
    mScreenSpace = false;
    mStopLooping = false;
    mDrawDirty = true;
    mLightMode = 0;
    mFraction = 0.0f;
    mDrawParam = 0.0f;
    mTimeRemaining = 0.0f;
    mSoundChannel = 0;
    mFrame = 0;
    mOrigin = Vector2();
    mDrawOffset = Vector2();
    mLocation = Vector2();
    mOffset = Vector2();
    ReleaseOwnerBody();
    pData = nullptr;
    mOwner = nullptr;
    mOwnerUnitId = -1;
    pChildAnimation = nullptr;
    mDrawable = 0;
    mTexture = TextureHandle();
    mGroup = HashGuid();
    mBody.Reset();
    mTextureData = nullptr;
    mAllowDrawCache = true;
    mCreatedAnims.clear();
    mIsDisposed = false;
    mStopHidden = false;
    mStopChainLooping = false;
    mDirectionChangeAngle = 0.0f;
    mParallax = 1.0f;
    mScaleRadius = -1.0f;
    mVfxIntervalTimer = 0.0f;
    mVfxDistanceLeft = 0.0f;
    mVfxLastZ = 0.0f;
    mVfxRadialAngle = 0.0f;
    mZLocation = 0.0f;
    mWobbleZ = 0.0f;
    mShakeOffset = Vector2();
    mScriptSoundId = 0;
    mVfxSpawnCount = 0;
    mStartUpdate = 0;
    mVfxLastLocation = Vector2();
    mParentAnimation = nullptr;
    // A light still held here would never be given back: report it, then give it back.
    VEL_CHECK(pLight == nullptr, "!pLight", nullptr, "Leaking light");
    ReleaseLight();
    mChainedFrom = HashGuid();
    mModelPoseValue = 0;
    mModelPoseIndex = -1;
    mName = HashGuid();
    mOwnerEntity = Entity::Null();
    mFlashSync = true;
    // NAN equals no number, not even itself, so a plain equality test against this depth fails
    // until a real depth is stored.
    mDrawDepth = NAN;
    mDrawableExtIndex = 0;
    mEndAnimationCreated = false;
    mFinishPending = false;
}

void Animation::BeginInit(AnimationData* data, Vector2 location, Thing* owner)
{
    // A live animation set up again would drop its light and private body: Defaults gives them back.
    VEL_CHECK(mIsDisposed, "mIsDisposed", nullptr, "initializing an existing animation, dispose first");
    Defaults();
    pData = data;
    mLocation = location;
    if (data != nullptr)
        mName = data->mName;
    // Attach comes last because it reads the record for its cancel and inherit rules, and may
    // replace the location set above with the owner's.
    if (owner != nullptr)
        Attach(owner);
}

void Animation::Init(AnimationData* data, HashGuid group, Vector2 location, Thing* owner, bool muted,
                     Animation* spawner)
{
    // Has to come before the group is stored, because the reset inside it clears mGroup.
    // InitFromData comes last so that it sees the group and the muted flag.
    BeginInit(data, location, owner);
    mMuted = muted;
    mGroup = group;
    InitFromData(spawner, true);
}

void Animation::MarkStart()
{
    const World* world = World::Instance();
    // Without a world there is no frame count, and the start is recorded as 0.
    mStartUpdate = world != nullptr ? world->mFrameCount : 0;
    if (pData != nullptr)
        VEL_CHECK(mFrame <= pData->mDef.mEndFrame, "mFrame <= pData->mDef.mEndFrame", nullptr);
}

void Animation::InitFromData(Animation* spawner, bool spawnChildren)
{
    // HotLoadOne comes through here as well, so a reloaded animation gets a new id. Ids are not
    // stable across a hot load.
    mId = sNextAnimationId++;
    MarkStart();
    mTexture = GetBaseTexture();
    SetUpFromData(pData, spawner, spawnChildren);
    ApplyOwnerInvert();
    if (pData == nullptr || pData->mDef.mLight.empty())
        return;
    // A light made again by a hot load replaces the one made at the start.
    ReleaseLight();
    if (LightSystem* lights = World::GetLightSystem())
        pLight = lights->AddLight(pData->mDef.mLight, this);
}

// Copies the invert flag of the owner's map thing. Without an owner or a map thing the present
// inversion is left alone rather than set to false.
void Animation::ApplyOwnerInvert()
{
    const MapThing* mapThing = mOwner != nullptr ? mOwner->GetMapThing() : nullptr;
    if (mapThing != nullptr)
        SetInverted(mapThing->mDef.mInvert);
}

void Animation::SetInverted(bool inverted)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
    {
        // The offset is mirrored only when the flag really changes, so repeated calls are
        // harmless. An offset y of 10 becomes -10 on the first call with true, stays -10 on the
        // second, and returns to 10 with false. Each link is compared on its own, as links may
        // differ.
        if (animation->mInverted != inverted)
            animation->mDrawOffset.y = -animation->mDrawOffset.y;
        animation->mInverted = inverted;
    }
}

// Ties the animation to an owner: it joins the owner's list, borrows its body and takes the values
// its record marks as Take. The record must be set before this call; without one only the plain
// links are made.
void Animation::Attach(Thing* owner)
{
    if (owner == nullptr)
        return;
    if (pData != nullptr && pData->mDef.mCancelAllAttached)
    {
        // Stop marks only, so the owner's lists stay as they are while they are walked.
        for (Animation* attached : owner->mSpawnedAnimations)
        {
            // The owner's main animation is spared, and so is this one, which may already be in
            // the list.
            if (attached != owner->mAnimation && attached != this)
                Stop(attached, false, false);
        }
    }
    mOwner = owner;
    mOwnerEntity = owner->mEntity;
    // Released before the pointer is overwritten, since it may be a private copy made by CopyState
    // that nothing else points to. The body assigned next belongs to the owner and is only
    // borrowed.
    ReleaseOwnerBody();
    mOwnerBody = owner->mBody;
    owner->AddSpawnedAnimation(this);
    TakeFromOwner(owner);
    if (pData != nullptr && pData->mDef.mUseAttachedTimeMultiplier)
        AttachTimeModifier(owner);
    // With the owner set, GetGroup can now answer with the owner's group, so a light made earlier
    // has to be looked at again.
    if (pData != nullptr && pData->mDef.mUseAttachedGroup && pLight != nullptr)
    {
        if (LightSystem* lights = World::GetLightSystem())
            lights->MarkOwnerDirty(pLight);
    }
}

// Handles only the Take mode, which copies a value once at attachment. Values in Maintain mode are
// folded in later, by OnAttachedToPreDispose, when the owner goes away.
void Animation::TakeFromOwner(Thing* owner)
{
    if (owner == nullptr || pData == nullptr)
        return;
    const auto& def = pData->mDef;
    const BodyComponent* ownerBody = owner->mBody;
    if (def.mLocationFromOwner == OwnerInheritMode::Take)
        SetLocation(owner->GetLocation());
    if (def.mLocationZFromOwner == OwnerInheritMode::Take)
        SetZLocation(this, owner->GetZLocation(), true);
    // Location and height come from the thing itself and are already taken. Everything below reads
    // the owner's body, so an owner without one stops here.
    if (ownerBody == nullptr)
        return;
    if (def.mAngleFromOwner == OwnerInheritMode::Take)
    {
        // The body angle is the default; the direction of movement replaces it when asked for, and
        // the facing angle of the owner's main animation comes second. A velocity of (0, 5) gives
        // atan2(5, 0), about 1.57 radians. The test against `this` keeps the main animation from
        // asking itself.
        float angle = ownerBody->GetAngle();
        if (def.mUseVelocityAngleFromOwner && owner->mPhysics != nullptr)
            angle = std::atan2(owner->mPhysics->mVelocity.y, owner->mPhysics->mVelocity.x);
        else if (def.mUseFrameAngleFromOwner && owner->mAnimation != nullptr && owner->mAnimation != this)
            angle = owner->mAnimation->GetFacingAngle();
        mBody.AddAngle(angle);
    }
    // Scale combines with what the body already has: an own scale of 2 on an owner scaled 1.5
    // gives 3.
    if (def.mScaleFromOwner == OwnerInheritMode::Take)
        mBody.MultiplyScale(ownerBody->GetScale());
    if (def.mScaleVectorFromOwner == OwnerInheritMode::Take)
        mBody.MultiplyScaleXY(ownerBody->GetScaleXY());
    if (def.mColorFromOwner == OwnerInheritMode::Take)
    {
        // The base colour is multiplied, so it can only get darker or stay the same, while the
        // additive colour is summed channel by channel.
        mBody.SetColor(MultiplyChannels(mBody.GetColor(), ownerBody->GetColor()));
        const Vector4 own = mBody.GetAddColor();
        const Vector4 owners = ownerBody->GetAddColor();
        mBody.SetAddColor(Vector4{own.x + owners.x, own.y + owners.y, own.z + owners.z, own.w + owners.w});
    }
}

// Cuts an animation loose from an owner that is about to go. One that dies with its owner is only
// marked as stopped; any other gets the owner's maintained values written into its own fields,
// because they can no longer be read through mOwner afterwards.
void Animation::OnAttachedToPreDispose(Animation* animation)
{
    if (animation == nullptr)
        return;
    const bool alive = EntityManager::IsAlive(animation->mEntity);
    if (animation->pData == nullptr || !alive)
    {
        VEL_LOG(kLogError, "AnimationData invalid! Entity IsAlive: %s", alive ? "True" : "False");
        return;
    }
    const auto& def = animation->pData->mDef;
    Thing* owner = animation->mOwner;
    if (def.mDieWithOwner)
    {
        Stop(animation, false, false);
        animation->mUpdateResult = 0;
    }
    else if (owner != nullptr)
    {
        if (def.mLocationFromOwner == OwnerInheritMode::Maintain)
        {
            animation->mLocation = owner->GetLocation();
            animation->mScreenSpace = owner->mUseScreenLocation;
        }
        // Angle and scale are combined with the animation's own rather than replacing them: angle
        // 0.5 on an owner at 1.0 goes on at 1.5.
        if (owner->mBody != nullptr && def.mAngleFromOwner == OwnerInheritMode::Maintain)
            animation->mBody.AddAngle(owner->mBody->GetAngle());
        if (owner->mBody != nullptr && def.mScaleFromOwner == OwnerInheritMode::Maintain)
            animation->mBody.MultiplyScale(owner->mBody->GetScale());
        // GetGroup falls back to the owner only while there is one, so the group is stored now. A
        // group of its own is kept.
        if (animation->mGroup.empty() && def.mUseAttachedGroup)
            animation->mGroup = owner->GetGroup();
        // Applies only to an animation in sort mode 1. It continues with the owner's key, box and
        // value, and an owner that is itself in mode 1 hands on mode 0, so the animation always
        // leaves mode 1 here. The world is told after all sort fields are in place.
        if (animation->mSortMode == static_cast<SortMode>(1) && def.mSortFromOwner != OwnerInheritMode::Ignore)
        {
            animation->mSortMode =
                owner->mSortMode == static_cast<SortMode>(1) ? static_cast<SortMode>(0) : owner->mSortMode;
            animation->mSortKey = owner->mSortKey;
            animation->mIsoBox = owner->GetIsoBox();
            animation->mSortValue = owner->mSortValue;
            if (World* world = World::Instance())
                world->AddToSortScoreSystem(animation);
        }
    }
    animation->mOwner = nullptr;
    animation->mOwnerEntity = Entity::Null();
    animation->mOwnerUnitId = -1;
    animation->ReleaseOwnerBody();
    // The time multiplier tie is a component, so clearing the pointers above does not end it.
    if (EntityManager* entities = LiveEntitiesOf(animation->mEntity))
    {
        if (entities->HasComponent(animation->mEntity, ComponentManager::AttachedToTimeMultiplier))
            entities->RemoveComponent(animation->mEntity, ComponentManager::AttachedToTimeMultiplier);
    }
}

// Takes over the state of another animation. Location, height, parallax, offset, scale and flip
// flags are copied in every case; body, group, frame, children and angle depend on transfer flags
// in the two records. The order matters in places, as noted at the steps.
void Animation::CopyState(const Animation* from, bool withOwnerBody)
{
    if (from == nullptr)
        return;
    VEL_CHECK(mEntity.mManager == from->mEntity.mManager, "( mEntity.mManager == fromAnim->mEntity.mManager )",
              nullptr, "Entity manager mismatch");
    const AnimationDef* own = pData != nullptr ? &pData->mDef : nullptr;
    const AnimationDef* source = from->pData != nullptr ? &from->pData->mDef : nullptr;
    // A flag set in either of the two records is enough, and a missing record counts as not set.
    const auto either = [&](bool AnimationDef::*flag) {
        return (own != nullptr && own->*flag) || (source != nullptr && source->*flag);
    };

    SetLocation(from->GetLocation());
    SetZLocation(this, from->mZLocation, true);
    mOffsetZ = from->mOffsetZ;
    SetParallax(from->mParallax);

    // Both entities must be alive and in the same manager, because CopyComponent works within one
    // manager. Otherwise the component values are skipped and the rest is still copied.
    EntityManager* entities = LiveEntitiesOf(mEntity);
    if (entities != nullptr && EntityManager::IsAlive(from->mEntity) &&
        EntityManager::ForEntity(from->mEntity) == entities)
    {
        for (const ComponentType type : {ComponentManager::Rotation, ComponentManager::PlaySpeedMultiplier,
                                         ComponentManager::TimeModifierFraction, ComponentManager::ModifiedTime})
        {
            // A component the source lacks is not removed here, so this animation keeps its own
            // value for it.
            if (entities->HasComponent(from->mEntity, type))
                entities->CopyComponent(type, from->mEntity, mEntity);
        }
    }
    SetScaleRadius(from->mScaleRadius);
    mOffset = from->mOffset;

    if (withOwnerBody && from->mOwnerBody != nullptr && either(&AnimationDef::mTransferCopyBody))
    {
        // The copy is made before the old body is released, because both animations may point to
        // the same body. The owning flag marks the copy as this animation's to release, unlike a
        // body borrowed in Attach.
        BodyComponent* body = NewOwnerBodyCopy(*from->mOwnerBody);
        ReleaseOwnerBody();
        mOwnerBody = body;
        mOwnsOwnerBody = true;
    }

    mBody.SetScale(from->mBody.GetScale());
    mBody.SetScaleVector(from->mBody.GetScaleXY());
    mBody.SetFlipFlags(from->mBody.GetFlipFlags());

    if (either(&AnimationDef::mTransferDrawLayer))
        mGroup = from->mGroup;
    // These flags have a direction, so `either` does not fit: this record must say "to this", or
    // the source's record "from this".
    if ((own != nullptr && own->mTransferFrameToThis) || (source != nullptr && source->mTransferFrameFromThis))
        CopyFrame(from);
    if (either(&AnimationDef::mTransferChildren))
    {
        // The children move and are not copied, since a link can have only one parent. The source
        // is left without children although it is passed as const, and a disposed child is
        // detached but not taken over.
        Animation* child = const_cast<Animation*>(from)->DetachChild();
        if (child != nullptr && !child->mIsDisposed)
            AppendChild(child);
    }
    // Runs after the children have moved, and SetAngle walks the child chain, so the children
    // taken over are turned too.
    if (either(&AnimationDef::mTransferAngle))
        SetAngle(this, from->mBody.GetAngle(), false);
    if (either(&AnimationDef::mTransferPlaySpeedMultiplier) && entities != nullptr)
    {
        float speed = 1.0f;
        const EntityManager* fromEntities = LiveEntitiesOf(from->mEntity);
        if (fromEntities != nullptr &&
            ReadComponent<PlaySpeedMultiplier>(*const_cast<EntityManager*>(fromEntities), from->mEntity, speed))
        {
            // This animation got the speed with the components above; here it is passed on to the
            // animations it created.
            for (Animation* created : GetLiveCreatedAnimations())
            {
                if (EntityManager* createdEntities = LiveEntitiesOf(created->mEntity))
                    createdEntities->AddComponent(created->mEntity, ComponentManager::PlaySpeedMultiplier, &speed);
            }
        }
    }
}

// Safe to repeat through the flag. Cleanup runs first, while the entity and owner links it needs
// are still set. BeginInit expects mIsDisposed to be true before the object is used again.
void Animation::Dispose()
{
    if (mIsDisposed)
        return;
    Cleanup(true);
    mBody.Reset();
    ReleaseOwnerBody();
    mIsDisposed = true;
    mTextureData = nullptr;
    // Drops the valid bit and sets the rebuild bit, leaving the other bits of the key alone, so
    // the cached drawable is not taken as current.
    mCachedDrawable.mMeshCacheKey = (mCachedDrawable.mMeshCacheKey & ~kCachedDrawableValid) | kCachedDrawableRebuild;
}

// Undoes the ties to sound, components, light, created animations, owner and world. The record is
// left in place, so the name can still be read afterwards.
void Animation::Cleanup(bool disposing)
{
    static_cast<void>(disposing);
    const AnimationDef* def = pData != nullptr ? &pData->mDef : nullptr;
    if (def != nullptr && def->mStopSoundOnFinishFade > 0.0f)
        AudioManager::FadeOutSound(static_cast<int32_t>(mSoundChannel), def->mStopSoundOnFinishFade);
    // Only an owner whose entity still lives is reached: an owner may be freed before its
    // animations.
    Thing* const liveOwner = mOwner != nullptr && EntityManager::IsAlive(mOwnerEntity) ? mOwner : nullptr;
    const World* world = World::Instance();
    const AnimationManager* manager = AnimationManager::ForEntity(mEntity);
    // The end sound is held back while the manager or the world is being cleared and before the
    // first frame, or a mass clean-up would play one for every animation.
    if (def != nullptr && def->mEndSound.IsValid() && (manager == nullptr || !manager->mIsClearing) &&
        world != nullptr && !world->mIsClearing && world->mFrameCount > 0)
    {
        // Played from a copy, so whatever playing changes in the cue does not reach the shared
        // record.
        SoundCue cue = def->mEndSound;
        if (liveOwner != nullptr)
            cue.PlayOnThing(liveOwner);
        else
            cue.Play();
    }
    if (EntityManager* entities = LiveEntitiesOf(mEntity))
    {
        // The component's storage is read into a value, changed and written back as a whole.
        // Components that are missing are skipped and none is added.
        if (void* address = entities->GetComponent(mEntity, ComponentManager::FlasherComponent, nullptr))
        {
            FlasherComponent value = LoadComponentValue<FlasherComponent>(address);
            value.mFlashState.Init();
            StoreComponentValue<FlasherComponent>(address, value);
        }
        if (void* address = entities->GetComponent(mEntity, ComponentManager::WobbleOffsetZ, nullptr))
            StoreComponentValue<WobbleOffsetZ>(address, WobbleOffsetZ{});
        if (void* address = entities->GetComponent(mEntity, ComponentManager::ShakeOffset, nullptr))
        {
            ShakeState shake = LoadComponentValue<ShakeOffset>(address);
            shake.Reset();
            StoreComponentValue<ShakeOffset>(address, shake);
        }
    }
    ReleaseLight();
    StopCreatedAnims();
    if (liveOwner != nullptr)
        liveOwner->RemoveAnimation(this);
    if (World* running = World::Instance())
        running->RemoveRenderComponent(this);
    // Cleared last: the manager lookup and the component resets above go through mEntity, and the
    // owner is told while the links still stand.
    mEntity = Entity::Null();
    mOwner = nullptr;
    mOwnerEntity = Entity::Null();
    mOwnerUnitId = -1;
}

void Animation::HotLoad(const char* key)
{
    static_cast<void>(key);
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
        animation->HotLoadOne();
}

void Animation::HotLoadOne()
{
    // Falls back to the stored name, so an animation that had no record can pick one up when it
    // appears. If the lookup finds nothing, the animation stays as it was.
    const HashGuid name = pData != nullptr ? pData->mName : mName;
    AnimationData* data = GameDataManager::GetAnimationData(name);
    if (data == nullptr)
        return;
    pData = data;
    mBody.Reset();
    if (EntityManager* entities = LiveEntitiesOf(mEntity))
    {
        AnimHandle handle{};
        float zLocation = 0.0f;
        AnimFrame frame{};
        SlideFrame slide{};
        float cameraDistance = 0.0f;
        DistancePerFrame distance{};
        // A speed of 0 is a valid value that must survive, so -1 stands for "absent" here and the
        // test below is >= 0. The two distances use 0 for absent and are put back only when above
        // 0.
        float speedMultiplier = -1.0f;
        DataPlaySpeed playSpeed{};
        playSpeed.mPlaySpeed = -1.0f;
        ReadComponent<vel::AnimHandle>(*entities, mEntity, handle);
        ReadComponent<ZLocation>(*entities, mEntity, zLocation);
        // These values have no spare setting that could mean "absent", so presence is kept in a
        // separate flag. Adding a default one would give the entity a component it did not have.
        const bool hasFrame = ReadComponent<vel::AnimFrame>(*entities, mEntity, frame);
        const bool hasSlide = ReadComponent<vel::SlideFrame>(*entities, mEntity, slide);
        ReadComponent<CameraDistancePerFrame>(*entities, mEntity, cameraDistance);
        ReadComponent<vel::DistancePerFrame>(*entities, mEntity, distance);
        ReadComponent<PlaySpeedMultiplier>(*entities, mEntity, speedMultiplier);
        ReadComponent<vel::DataPlaySpeed>(*entities, mEntity, playSpeed);

        // Wipes everything the old record brought, so all values worth keeping must have been read
        // before this line. The transaction then puts them back in one commit, before set-up from
        // the new record starts.
        entities->RemoveAllComponents(mEntity);
        EntityTransaction transaction(mEntity);
        transaction.Add<vel::AnimHandle>(handle);
        transaction.Add<ZLocation>(zLocation);
        if (hasFrame)
            transaction.Add<vel::AnimFrame>(frame);
        if (hasSlide)
            transaction.Add<vel::SlideFrame>(slide);
        if (cameraDistance > 0.0f)
            transaction.Add<CameraDistancePerFrame>(cameraDistance);
        if (distance.mDistancePerFrame > 0.0f)
            transaction.Add<vel::DistancePerFrame>(distance);
        if (speedMultiplier >= 0.0f)
            transaction.Add<PlaySpeedMultiplier>(speedMultiplier);
        if (playSpeed.mPlaySpeed >= 0.0f)
            transaction.Add<vel::DataPlaySpeed>(playSpeed);
        transaction.Commit();
    }
    // No spawner is passed and no children are asked for: the chain already exists, and HotLoad
    // reloads each link itself.
    InitFromData(nullptr, false);
    ApplyData(data);
    if (mOwner != nullptr && mOwner->mAnimation == this)
    {
        if (const ThingData* thingData = mOwner->GetData())
            mDrawOffset += thingData->mDef.mOffset;
        // The new record may make its owner's main animation a model, which the draw grid keeps.
        mOwner->ForgetDrawGridRect();
    }
}

std::string Animation::GetDebugText() const
{
    const int32_t type = pData != nullptr ? static_cast<int32_t>(pData->mDef.mType) : -1;
    const char* typeName = type >= 0 && type < static_cast<int32_t>(std::size(kAnimationTypeNames))
                               ? kAnimationTypeNames[type]
                               : "Unknown";
    char text[256];
    // The text is cut at 255 characters, so a long name costs the end of the line but cannot
    // overrun the buffer. The owner's part is added to a string and is not cut.
    std::snprintf(text, sizeof(text), "Animation Name = %s, Id = %d, Type = %s", GetName(), static_cast<int32_t>(mId),
                  typeName);
    std::string line = text;
    if (mOwner != nullptr)
        line += std::string(", ") + mOwner->GetDebugName();
    return line;
}

const char* Animation::GetName() const
{
    return pData != nullptr ? pData->mName.c_str() : mName.c_str();
}

void Animation::ConsumePrepared()
{
    VEL_CHECK(mPrepped.load(std::memory_order_acquire) > 0, "tfrg_atomic32_load_acquire( &mPrepped ) > 0", nullptr,
              "%s not prepped for draw", GetDebugText().c_str());
    // A submission without preparation leaves the count at 0, so the next preparation still counts.
    int32_t prepared = mPrepped.load(std::memory_order_relaxed);
    // A failed exchange reloads `prepared`, so the test for > 0 runs again on the fresh count. If
    // two threads submit with a count of 1, one takes it to 0 and the other then leaves the loop,
    // so the count never drops below zero.
    while (prepared > 0 && !mPrepped.compare_exchange_weak(prepared, prepared - 1, std::memory_order_acq_rel))
    {
    }
}

bool Animation::IsLooping() const
{
    return !mStopLooping && pData != nullptr && (pData->mDef.mLoop || pData->mDef.mLoopFramesOnly);
}

// ConstantNoUpdate decides first, even for an animation in screen space.
bool Animation::AlwaysUpdate() const
{
    if (pData != nullptr && pData->mDef.mType == AnimationType::ConstantNoUpdate)
        return false;
    if (mScreenSpace)
        return true;
    // Both flags are needed to skip updates. An animation marked as visible-only that does not
    // loop still runs, so it can reach its end unseen.
    return pData == nullptr || !(pData->mDef.mOnlyWhenVisible && pData->mDef.mLoop);
}

bool Animation::NeedsUpdate() const
{
    // Without a record there are no frames to advance.
    if (pData == nullptr || pData->mDef.mType == AnimationType::ConstantNoUpdate)
        return false;
    // Only an unstopped animation that holds its last frame can go idle; a stopped one still needs
    // updates.
    if (mStopped || !pData->mDef.mHoldLastFrame)
        return true;
    // A busy child keeps its parent updating, even when the parent already rests on its last
    // frame.
    if (pChildAnimation != nullptr && pChildAnimation->NeedsUpdate())
        return true;
    if (mTimeRemaining < 0.0f)
        return false;
    // The last frame gets its full time: with end frame 9, position 9.5 still needs updates and
    // 10.0 does not.
    return mFramePosition < static_cast<float>(pData->mDef.mEndFrame + 1);
}

// Stops the animation when its owner is dead, no longer shows the required main animation, or has
// lost the required weapon charge. Returns true only if it stopped it; each condition counts only
// when the record asks for it.
bool Animation::CheckOwnerConditions()
{
    if (mOwner == nullptr || pData == nullptr)
        return false;
    const auto& def = pData->mDef;
    const Animation* ownerMain = mOwner->mAnimation;
    // A missing main animation, one without a record and one with another name all count as
    // missing.
    const bool ownerMainMissing =
        !def.mDieWithoutOwnerAnimation.empty() && (ownerMain == nullptr || ownerMain->pData == nullptr ||
                                                   !(ownerMain->pData->mName == def.mDieWithoutOwnerAnimation));
    bool chargeMissing = false;
    if (!def.mDieWithoutWeaponCharge.empty())
    {
        // Without a steered unit there is no charge to lose.
        if (const Unit* unit = GetOwnerUnit())
        {
            const Weapon* weapon = unit->mWeapons.GetWeapon(def.mDieWithoutWeaponCharge);
            chargeMissing = weapon == nullptr || weapon->GetChargeFraction() <= 0.0f;
        }
    }
    if (!(def.mDieWithOwner && mOwner->mDead) && !ownerMainMissing && !chargeMissing)
        return false;
    Stop(this, false, false);
    mUpdateResult = 0;
    return true;
}

bool Animation::GetMarkerLocation(HashGuid name, Vector2& location, bool& behind) const
{
    // Leaves `location` and `behind` untouched, so callers must check the result before reading
    // them.
    return false;
}

bool Animation::IsFinished() const
{
    if (mStopped)
        return true;
    // An animation that holds its last frame does not end by running out of time; only the stop
    // mark tested above finishes it.
    if (pData != nullptr && pData->mDef.mHoldLastFrame)
        return false;
    // Exactly 0 seconds left is not finished yet; the time has to drop below zero.
    return mTimeRemaining < 0.0f;
}

Vector2 Animation::GetTipLocation() const
{
    // The question goes down the chain, and a link without a child answers with the zero vector.
    return pChildAnimation != nullptr ? pChildAnimation->GetTipLocation() : Vector2();
}

void Animation::CopyFrame(const Animation* other)
{
    if (other != nullptr)
        SetFrame(static_cast<float>(other->mFrame));
}

// The animation's own group wins, then the owner's if the record allows it, then the default. The
// result can therefore change when an owner is attached or lost.
HashGuid Animation::GetGroup() const
{
    if (!mGroup.empty())
        return mGroup;
    if (mOwner != nullptr && pData != nullptr && pData->mDef.mUseAttachedGroup)
        return mOwner->GetGroup();
    return kDefaultDrawGroup;
}

IsoBox Animation::GetIsoBox() const
{
    // While attached, the box is read live from the owner. OnAttachedToPreDispose can copy it into
    // mIsoBox, which answers once the owner is gone.
    if (mOwner != nullptr && pData != nullptr && pData->mDef.mSortFromOwner != OwnerInheritMode::Ignore)
        return mOwner->GetIsoBox();
    return mIsoBox;
}

// Clears the link in both directions and hands the child to the caller, together with everything
// chained below it.
Animation* Animation::DetachChild()
{
    Animation* child = pChildAnimation;
    pChildAnimation = nullptr;
    if (child != nullptr)
        child->mParentAnimation = nullptr;
    return child;
}

void Animation::AppendChild(Animation* animation)
{
    Animation* last = this;
    while (last->pChildAnimation != nullptr)
        last = last->pChildAnimation;
    // Linking the last link to itself would close a loop, and the walks over the chain would not
    // end. Only the last link is compared, so the animation must not already stand higher in this
    // chain; its own children come along with it.
    if (animation == last || animation == nullptr)
        return;
    last->pChildAnimation = animation;
    animation->mParentAnimation = last;
}

void Animation::SetColor(Color colour, HashGuid nameFilter, bool keepAlpha, bool includeChildren)
{
    // Children are coloured before the filter is tested, so a parent whose name does not match
    // does not keep the colour from them.
    if (includeChildren && pChildAnimation != nullptr)
        pChildAnimation->SetColor(colour, nameFilter, keepAlpha, true);
    const HashGuid recordName = pData != nullptr ? pData->mName : mName;
    if (!nameFilter.empty() && !(nameFilter == recordName))
        return;
    // With keepAlpha, a body at alpha 100 given a colour of alpha 255 stays at 100.
    mBody.SetColor(keepAlpha ? Color::WithAlphaByte(colour, mBody.GetColor().Alpha()) : colour);
}

// Only sets marks and frees nothing, so it can be called while a list of animations is being
// walked.
void Animation::Stop(Animation* animation, bool hide, bool stopChainLooping)
{
    if (animation == nullptr)
        return;
    animation->mStopped = true;
    // Both options only add up: once hiding was asked for, a later stop without it does not take
    // it back.
    animation->mStopHidden = animation->mStopHidden || hide;
    animation->mStopChainLooping = animation->mStopChainLooping || stopChainLooping;
    if (animation->mOwnerUnitId == -1 || animation->pData == nullptr || !animation->pData->mDef.mDisableOwnerInput)
        return;
    // Gives back the input that SetOwnerUnit took away. The unit is looked up by id, so one that
    // no longer exists is skipped.
    if (Unit* unit = animation->GetOwnerUnit())
        unit->EnableInput();
}

Unit* Animation::GetOwnerUnit() const
{
    return UnitManager::GetUnit(mOwnerUnitId);
}

void Animation::SetOwnerUnit(Unit* unit)
{
    const AnimationDef* def = pData != nullptr ? &pData->mDef : nullptr;
    if (unit != nullptr && def != nullptr && def->mDisableOwnerInput)
        unit->DisableInput();
    // Children are told before the comparison below can return, as a child may hold another unit
    // than its parent.
    if (pChildAnimation != nullptr)
        pChildAnimation->SetOwnerUnit(unit);
    const int32_t unitId = unit != nullptr ? unit->mId : -1;
    // Snapping and cancelling charges happen only when the unit changes, not each time the same
    // one is set.
    if (unitId == mOwnerUnitId)
        return;
    mOwnerUnitId = unitId;
    if (unit == nullptr || def == nullptr)
        return;
    if (def->mSnapOwnerToCurrentAngle)
        unit->SnapToAngle(unit->GetAngle());
    if (def->mCancelWeaponCharges)
    {
        for (Weapon* weapon : unit->mWeapons.mWeaponList)
            weapon->CancelCharge();
    }
}

void Animation::MarkDirty(Animation* animation)
{
    for (; animation != nullptr; animation = animation->pChildAnimation)
        animation->mDrawDirty = true;
}

void Animation::ClearFlashSync(Animation* animation)
{
    for (; animation != nullptr; animation = animation->pChildAnimation)
        animation->mFlashSync = false;
}

bool Animation::DiesWithOwner() const
{
    return pData != nullptr && pData->mDef.mDieWithOwner;
}

Rectangle Animation::GetChainBounds(Vector2 location, float zLocation, float parallax) const
{
    Rectangle bounds = GetLocalBounds(location, zLocation, parallax);
    // Every link is measured at the location, height and parallax passed in, not at its own stored
    // ones.
    for (const Animation* child = pChildAnimation; child != nullptr; child = child->pChildAnimation)
        bounds = Rectangle::Union(bounds, child->GetLocalBounds(location, zLocation, parallax));
    return bounds;
}

void Animation::AddDrawOffset(Animation* animation, Vector2 offset)
{
    // Moves this link only; SetOffset and OffsetLocation walk the whole chain.
    if (animation != nullptr)
        animation->mDrawOffset += offset;
}

void Animation::SetOffset(float x, float y)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
        animation->mOffset = Vector2(x, y);
}

void Animation::AddOffsetZ(float dz, bool propagate)
{
    if (dz == 0.0f)
        return;
    if (!propagate)
    {
        mOffsetZ += dz;
        return;
    }
    // Children and created animations can reach an animation twice (a created graph may loop):
    // each is raised once.
    std::vector<Animation*> pending{this};
    std::unordered_set<Animation*> seen{this};
    while (!pending.empty())
    {
        Animation* animation = pending.back();
        pending.pop_back();
        animation->mOffsetZ += dz;
        // This is a separate list, so the child can be added to it without changing the created
        // animations. A null child is filtered out in the loop.
        std::vector<Animation*> below = animation->GetLiveCreatedAnimations();
        below.push_back(animation->pChildAnimation);
        for (Animation* next : below)
        {
            // Marked as seen when queued, not when handled. If a child and a created animation
            // both lead to the same third one, that one is queued once and raised by dz once.
            if (next != nullptr && seen.insert(next).second)
                pending.push_back(next);
        }
    }
}

void Animation::MultiplyScale(float factor)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
        animation->mBody.MultiplyScale(factor);
}

void Animation::MultiplyScaleX(float factor)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
        animation->mBody.MultiplyScaleXY(Vector2(factor, 1.0f));
}

void Animation::MultiplyScaleY(float factor)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
        animation->mBody.MultiplyScaleXY(Vector2(1.0f, factor));
}

void Animation::AddAngle(Animation* animation, float delta)
{
    if (animation != nullptr)
        animation->mBody.AddAngle(delta);
}

float Animation::GetAngle() const
{
    // An attached animation reports its owner's angle, so a value written by SetAngle or AddAngle
    // shows here only when there is no owner body.
    if (mOwner != nullptr && mOwner->mBody != nullptr)
        return mOwner->mBody->GetAngle();
    return mBody.GetAngle();
}

void Animation::SetAngle(Animation* animation, float angle, bool alsoCreated)
{
    if (animation == nullptr)
        return;
    // A created graph may loop: each animation whose created ones are turned is visited once.
    std::vector<Animation*> pending{animation};
    std::unordered_set<Animation*> seen{animation};
    while (!pending.empty())
    {
        Animation* root = pending.back();
        pending.pop_back();
        // The angle is absolute and the same for the whole child chain.
        for (Animation* link = root; link != nullptr; link = link->pChildAnimation)
            link->mBody.SetAngle(angle);
        if (!alsoCreated)
            continue;
        // Only the root's created animations are followed, not those of its children.
        for (Animation* created : root->GetLiveCreatedAnimations())
        {
            if (seen.insert(created).second)
                pending.push_back(created);
        }
    }
}

void Animation::OffsetLocation(Vector2 offset)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
        animation->mLocation += offset;
}

void Animation::Flash(const FlashState& flash)
{
    EntityManager* manager = LiveEntitiesOf(mEntity);
    if (manager == nullptr)
        return;
    FlasherComponent value;
    // The component points back to its animation, and the flash is made active whatever the passed
    // state says.
    value.mAnimation = this;
    value.mFlashState = flash;
    value.mFlashState.mActive = true;
    const ComponentType type = ComponentManager::FlasherComponent;
    manager->AddComponents(mEntity, &type, 1);
    // Stored as it is: an explicit component set would restart the flash and drop its one-cycle flag.
    if (void* address = manager->GetComponent(mEntity, type, nullptr))
        StoreComponentValue<FlasherComponent>(address, value);
}

void Animation::StopFlashing(Animation* animation)
{
    for (; animation != nullptr; animation = animation->pChildAnimation)
    {
        EntityManager* manager = LiveEntitiesOf(animation->mEntity);
        void* address =
            manager != nullptr ? manager->GetComponent(animation->mEntity, ComponentManager::FlasherComponent, nullptr)
                               : nullptr;
        if (address == nullptr)
            continue;
        FlasherComponent value = LoadComponentValue<FlasherComponent>(address);
        // The component stays on the entity with its state reset. Links with a dead entity or
        // without the component are skipped, and the walk goes on to the next child.
        value.mFlashState.Init();
        StoreComponentValue<FlasherComponent>(address, value);
    }
}

}  // namespace vel
