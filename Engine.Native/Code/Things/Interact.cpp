/*
 * Decides whether a thing can be used, carries out the use and works out where the user stands.
 * CanBeUsedBy tests the unit and the heights, then ends in IsReady, which tests the owner and the
 * cooldown against mLastUseTime. Use repeats none of these tests, so a caller has to ask first.
 * Enable, Disable and Use change mUseable together with the graphic that the owner shows, and
 * mShowsUseable records which one that is.
 */
#include "Code/Things/Interact.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <cmath>

namespace vel
{

namespace
{

// The screen lift of one unit of height on the isometric view: sin 60 degrees.
constexpr float kHeightToScreen = 0.8660254f;

}  // namespace

Interact::Interact(Thing* owner, InteractData* data) : mOwner(owner), mData(data)
{
    if (mData == nullptr)
    {
        mData = VEL_NEW(InteractData);
        mOwnsData = true;
    }
    mUseable = mData->mStartsUseable;
    // Stamping the current time makes the thing wait out one full cooldown before its first use.
    if (mData->mStartsCoolingDown && mData->mCooldown > 0.0f)
        mLastUseTime = World::CurrentTime();
}

Interact::~Interact()
{
    // A record passed to the constructor stays with its giver; only the default one made there is
    // freed.
    if (mOwnsData)
        VEL_DELETE(mData);
}

bool Interact::IsReady() const
{
    if (!mUseable || mOwner == nullptr)
        return false;
    // A thing without a body is drawn as it is: fully visible.
    if (mOwner->mBody != nullptr && !(mOwner->GetAlpha() > 0.0f))
        return false;
    if (mOwner->mPhysics != nullptr && mOwner->mPhysics->mUpwardVelocity > 0.0f)
        return false;
    if (mData->mCooldown <= 0.0f)
        return true;
    // The comparison is strict: used at time 10 with a cooldown of 3, it is not ready at 13 but is
    // just after.
    return mLastUseTime + mData->mCooldown < World::CurrentTime();
}

bool Interact::CanBeUsedBy(Unit* unit) const
{
    if (unit == nullptr || mOwner == nullptr || !unit->CanInteract())
        return false;
    const float ownerZ = mOwner->GetZLocation();
    if (ownerZ > mData->mMaxZ)
        return false;
    // A mDistanceZ of 0 switches this test off. With 50, an owner at height 120 refuses a unit at
    // 60, since they are 60 apart.
    if (mData->mDistanceZ != 0.0f && std::fabs(ownerZ - unit->GetZLocation()) > mData->mDistanceZ)
        return false;
    if (!IsAutoActivate() && unit->mAnimation != nullptr && unit->mAnimation->pData != nullptr &&
        unit->mAnimation->pData->mDef.mDisableOwnerManualInteract)
        return false;
    return IsReady();
}

void Interact::Use(Unit* user, bool didAutoActivate)
{
    // The stamp comes before the script trigger, so a script that asks IsReady during OnUsed
    // already sees the cooldown running.
    mLastUseTime = World::CurrentTime();
    ScriptManager::OnUsed(mOwner, user, didAutoActivate);
    AnimationManager* world = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    if (mOwner != nullptr && world != nullptr && !mData->mVisualFx.empty())
        world->CreateAnimation(mData->mVisualFx, mOwner, mOwner->GetLocation(), nullptr);
    // mUsedOnce is set at the end of the call, so the owner is marked dead by the first use only.
    if (!mUsedOnce && mData->mDestroyOnUse)
    {
        if (mOwner != nullptr)
            mOwner->MarkDead();
        mUseable = false;
    }
    if (mData->mDisableOnUse)
    {
        mUseable = false;
        ShowUnuseable();
    }
    mUsedOnce = true;
}

void Interact::Enable()
{
    mUseable = true;
    ShowUseable();
}

void Interact::Disable(bool notify)
{
    mUseable = false;
    ShowUnuseable();
    if (notify)
    {
        HighlightOff();
        ScriptManager::OnMouseOff(mOwner);
    }
}

void Interact::ShowUseable()
{
    if (mOwner != nullptr && !mData->mUnuseableAnimation.empty())
        mOwner->ResetToGraphic();
    mShowsUseable = true;
}

void Interact::ShowUnuseable()
{
    if (mOwner != nullptr)
        mOwner->SetAnimation(mData->mUnuseableAnimation);
    mShowsUseable = false;
}

void Interact::HighlightOn()
{
    if (mOwner != nullptr)
        mOwner->SetAnimation(mData->mHighlightOnAnimation);
}

void Interact::HighlightOff()
{
    if (mOwner != nullptr)
        mOwner->SetAnimation(mData->mHighlightOffAnimation);
}

bool Interact::IsAutoActivate() const
{
    return mData->mAutoActivate || (mData->mAutoActivateWithGamepad && !ConfigOptions::UseMouse);
}

Vector2 Interact::GetUseOffset() const
{
    Vector2 offset(mData->mOffsetX, mData->mOffsetY);
    if (mOwner == nullptr)
        return offset;
    // A body flip and an animation mirror cancel out: an x offset of 10 becomes -10 and then 10
    // again.
    if (mOwner->mBody != nullptr && mOwner->mBody->IsFlippedHorizontally())
        offset.x = -offset.x;
    if (mOwner->IsAnimationMirrored())
        offset.x = -offset.x;
    if (mOwner->mBody != nullptr && mOwner->mBody->IsFlippedVertically())
        offset.y = -offset.y;
    return offset;
}

Vector2 Interact::GetUseLocation(bool parallax) const
{
    const Vector2 offset = GetUseOffset();
    if (mOwner == nullptr)
        return offset;
    Vector2 location = mOwner->GetLocation();
    // Parallax moves the bare location first; the height lift and the use offset are added
    // afterwards and are not scaled by it.
    if (parallax)
        Camera::Instance().ApplyParallax(location, mOwner->mParallax);
    // A cursor-only use point sits where the thing is drawn: lifted by its height.
    if (mData->mCursorOnly)
        location.y -= mOwner->GetZLocation() * kHeightToScreen;
    return Vector2(location.x + offset.x, location.y + offset.y);
}

}  // namespace vel
