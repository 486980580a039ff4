#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/DrawGroupIds.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/World.h"

namespace vel
{

void Animation::Defaults()
{
    mSortKey = 0;
    mSortMode = SortMode::Isometric;
    mSortValue = kNoSortValue;
    mHighlighted = false;
    mIsoBox = IsoBox();
    mName = HashGuid();
    mLocation = Vector2();
    mAngle = 0.0f;
    mScale = 1.0f;
    mScaleRadius = -1.0f;
    mColor = Color{0xFFFFFFFFu};
    mData = nullptr;
    mOwner = nullptr;
    mOwnerUnitId = -1;
    mChild = nullptr;
    mParentAnimation = nullptr;
    mBody.Reset();
    mStopped = false;
    mStopLooping = false;
    mStopHidden = false;
    mStopChainLooping = false;
    mVfxBlocked = false;
    mVfxSpawnCount = 0;
    mAllowDrawCache = true;
    mHalted = false;
    mRenderParamsDirty = false;
    mPlayBackwards = false;
    mFlashSync = true;
    mOffset = Vector2();
    mInverted = false;
    mFrame = 0;
    mChainedFrom = HashGuid();
    mGroup = HashGuid();
    mTexture = TextureHandle();
    mScale2D = Vector2(1.0f, 1.0f);
    mParallax = 1.0f;
    mShadowMode = 0;
    mDrawDepth = NAN;
    mDrawableIndex = 0;
    mDrawableExtIndex = 0;
    mDrawnByLight = false;
    mModelPoseValue = 0;
    mModelPoseIndex = -1;
    mPrepped.store(0, std::memory_order_relaxed);
    mCreatedAnims.clear();
    mTimeRemaining = 0.0f;
    mFraction = 0.0f;
    mZLocation = 0.0f;
    mWobbleZ = 0.0f;
    mShakeOffset = Vector2();
    mFramePosition = 0.0f;
    mIsDisposed = false;
    mTimeRun = 0.0f;
    mAdvanced = false;
    mAngleOffset = 0.0f;
    // The set-up and spawning state; the muted flag, height offset and effect cap are kept.
    mScreenSpace = false;
    mSoundChannel = 0;
    mOrigin = Vector2();
    mDrawOffset = Vector2();
    mTextureData = nullptr;
    mStartUpdate = 0;
    mVfxIntervalTimer = 0.0f;
    mVfxDistanceLeft = 0.0f;
    mVfxLastZ = 0.0f;
    mVfxRadialAngle = 0.0f;
    mVfxLastLocation = Vector2();
}

void Animation::Dispose()
{
    if (mIsDisposed)
        return;
    Cleanup(true);
    mBody.Reset();
    mIsDisposed = true;
}

void Animation::Cleanup(bool disposing)
{
    static_cast<void>(disposing);
    StopCreatedAnims();
    // The owner is not told: an owner may be gone without having detached its animations first,
    // and it forgets them on its own disposal.
    if (World* world = World::Instance())
        world->RemoveRenderComponent(this);
    mEntity = Entity::Null();
    mOwner = nullptr;
}

void Animation::PrepareDraw()
{
    mPrepped.fetch_add(1, std::memory_order_relaxed);
    mDrawableExtIndex = 0;
    Drawable* drawable = DrawManager::AllocDrawable(mDrawableIndex);
    *drawable = DrawManager::kDefaultDrawable;
    drawable->mTexture = mTexture;
    const Vector2 at = mLocation + mOffset;
    drawable->mPosition = Vector4{at.x, at.y, mZLocation, 0.0f};
    drawable->mColor = mColor;
    drawable->mScale = Vector2(mScale2D.x * mScale, mScale2D.y * mScale);
    drawable->mRotation = GetAngle();
    drawable->mParallax = mParallax;
}

void Animation::Draw(float depth)
{
    VEL_CHECK(mPrepped.load(std::memory_order_acquire) > 0, "tfrg_atomic32_load_acquire( &mPrepped ) > 0", nullptr,
              "%s not prepped for draw", mName.c_str());
    // A submission without preparation leaves the count at 0, so the next preparation still counts.
    if (mPrepped.load(std::memory_order_relaxed) > 0)
        mPrepped.fetch_sub(1, std::memory_order_relaxed);
    mDrawDepth = depth;
    if (mDrawableIndex != 0)
        DrawManager::SubmitDrawableWithDepth(mDrawableIndex, depth);
    mDrawableIndex = 0;
}

HashGuid Animation::GetGroup() const
{
    if (!mGroup.empty())
        return mGroup;
    if (mOwner != nullptr && mData != nullptr && mData->mDef.mUseAttachedGroup)
        return mOwner->GetGroup();
    return kDefaultDrawGroup;
}

Color Animation::GetCurrentColor() const
{
    if (mOwner != nullptr && mOwner->mBody != nullptr)
        return Color::Multiply(mColor, mOwner->mBody->GetColor());
    return mColor;
}

void Animation::Restart()
{
    mStopLooping = false;
    mHalted = false;
    mStopped = false;
}

void Animation::CopyState(const Animation* from, bool withOwnerBody)
{
    if (from == nullptr)
        return;
    mLocation = from->mLocation;
    mOffset = from->mOffset;
    mZLocation = from->mZLocation;
    mAngle = from->mAngle;
    mFrame = from->mFrame;
    mFramePosition = from->mFramePosition;
    mColor = from->mColor;
    mScale = from->mScale;
}

Animation* Animation::DetachChild()
{
    Animation* child = mChild;
    mChild = nullptr;
    if (child != nullptr)
        child->mParentAnimation = nullptr;
    return child;
}

void Animation::AppendChild(Animation* animation)
{
    Animation* last = this;
    while (last->mChild != nullptr)
        last = last->mChild;
    if (animation == last || animation == nullptr)
        return;
    last->mChild = animation;
    animation->mParentAnimation = last;
}

void Animation::SetColor(Color colour, HashGuid nameFilter, bool keepAlpha, bool includeChildren)
{
    if (includeChildren && mChild != nullptr)
        mChild->SetColor(colour, nameFilter, keepAlpha, true);
    const HashGuid recordName = mData != nullptr ? mData->mName : mName;
    if (!nameFilter.empty() && !(nameFilter == recordName))
        return;
    mColor = keepAlpha ? Color::WithAlphaByte(colour, mColor.Alpha()) : colour;
}

void Animation::Stop(Animation* animation, bool hide, bool stopChainLooping)
{
    if (animation == nullptr)
        return;
    animation->mStopped = true;
    animation->mStopHidden = animation->mStopHidden || hide;
    animation->mStopChainLooping = animation->mStopChainLooping || stopChainLooping;
    if (animation->mOwnerUnitId == -1 || animation->mData == nullptr || !animation->mData->mDef.mDisableOwnerInput)
        return;
    if (Unit* unit = animation->GetOwnerUnit())
        unit->EnableInput();
}

Unit* Animation::GetOwnerUnit() const
{
    return UnitManager::GetUnit(mOwnerUnitId);
}

void Animation::SetOwnerUnit(Unit* unit)
{
    const AnimationDef* def = mData != nullptr ? &mData->mDef : nullptr;
    if (unit != nullptr && def != nullptr && def->mDisableOwnerInput)
        unit->DisableInput();
    if (mChild != nullptr)
        mChild->SetOwnerUnit(unit);
    const int32_t unitId = unit != nullptr ? unit->mId : -1;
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
    for (; animation != nullptr; animation = animation->mChild)
        animation->mRenderParamsDirty = true;
}

void Animation::ClearFlashSync(Animation* animation)
{
    for (; animation != nullptr; animation = animation->mChild)
        animation->mFlashSync = false;
}

bool Animation::DiesWithOwner() const
{
    return mData != nullptr && mData->mDef.mDieWithOwner;
}

Rectangle Animation::GetChainBounds(Vector2 location, float zLocation, float parallax) const
{
    Rectangle bounds = GetLocalBounds(location, zLocation, parallax);
    for (const Animation* child = mChild; child != nullptr; child = child->mChild)
        bounds = Rectangle::Union(bounds, child->GetLocalBounds(location, zLocation, parallax));
    return bounds;
}

void Animation::AddOffset(Animation* animation, Vector2 offset)
{
    if (animation != nullptr)
        animation->mOffset += offset;
}

void Animation::SetInverted(bool inverted)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->mChild)
    {
        if (animation->mInverted != inverted)
            animation->mOffset.y = -animation->mOffset.y;
        animation->mInverted = inverted;
    }
}

void Animation::SetZLocation(Animation* animation, float z, bool includeChildren)
{
    for (; animation != nullptr; animation = includeChildren ? animation->mChild : nullptr)
        animation->mZLocation = z;
}

void Animation::AddAngle(Animation* animation, float delta)
{
    if (animation != nullptr)
        animation->mAngle += delta;
}

void Animation::HotLoad(const char* key)
{
    mData = GameDataManager::GetAnimationData(mName);
    // The new data may make its owner's main animation a model, which the draw grid keeps.
    if (mOwner != nullptr && mOwner->mAnimation == this)
        mOwner->ForgetDrawGridRect();
}

float Animation::GetAngle() const
{
    if (mOwner != nullptr && mOwner->mBody != nullptr)
        return mOwner->mBody->GetAngle();
    return mAngle;
}

void Animation::SetAngle(Animation* animation, float angle, bool alsoAttached)
{
    for (; animation != nullptr; animation = animation->mChild)
    {
        animation->mBody.SetAngle(angle);
        animation->mAngle = animation->mBody.GetAngle();
    }
}

void Animation::OffsetLocation(Vector2 offset)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->mChild)
        animation->mLocation += offset;
}

void Animation::OnAttachedToPreDispose(Animation* animation)
{
    if (animation == nullptr)
        return;
    if (animation->DiesWithOwner())
        Stop(animation, false, false);
    else
        animation->mOwner = nullptr;
}

void Animation::Flash(const FlashState& flash)
{
    EntityManager* manager = EntityManager::IsAlive(mEntity) ? EntityManager::ForEntity(mEntity) : nullptr;
    if (manager == nullptr)
        return;
    FlasherComponent value;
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
    for (; animation != nullptr; animation = animation->mChild)
    {
        EntityManager* manager =
            EntityManager::IsAlive(animation->mEntity) ? EntityManager::ForEntity(animation->mEntity) : nullptr;
        void* address =
            manager != nullptr ? manager->GetComponent(animation->mEntity, ComponentManager::FlasherComponent, nullptr)
                               : nullptr;
        if (address == nullptr)
            continue;
        FlasherComponent value = LoadComponentValue<FlasherComponent>(address);
        value.mFlashState.Init();
        StoreComponentValue<FlasherComponent>(address, value);
    }
}

}  // namespace vel
