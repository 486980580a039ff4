#include "Code/Things/Animations/Animation.h"

#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Thing.h"

#include <algorithm>

namespace vel
{

namespace
{

constexpr float kPlacementTwoPi = 6.2831855f;
constexpr float kPlacementPi = 3.1415927f;
constexpr float kMirrorFrom = 1.5707964f;
constexpr float kMirrorTo = 4.712389f;

}  // namespace

namespace
{

bool IsModelAnimation(const Animation* animation)
{
    return animation != nullptr && (animation->GetType() & Animation::kModelType) == Animation::kModelType;
}

// Marker mode: the record names a marker, and a stopped animation with nothing to chain to no
// longer follows it.
bool FollowsMarker(const Animation& animation, const AnimationData& data)
{
    const bool named =
        !data.mDef.mUseAttachedMarkerLocation.empty() || !data.mDef.mGrannyAttachedMarkerLocation.empty();
    return named && !(animation.mStopped && data.mDef.mChainTo.empty());
}

}  // namespace

Vector2 Animation::GetLocation() const
{
    // Without a record there is no owner rule to read: the stored location holds.
    if (mOwner == nullptr || pData == nullptr)
        return mLocation;
    const auto& def = pData->mDef;
    const Projectile* projectile = vel::cast<Projectile>(mOwner);
    if (FollowsMarker(*this, *pData))
    {
        const Animation* main = mOwner->mAnimation;
        if (main != this && !IsModelAnimation(main))
            return mOwner->GetPointLocation(def.mUseAttachedMarkerLocation.GetId()) + mOffset;
        Vector2 marker;
        bool behind = false;
        if (main != this && !def.mGrannyAttachedMarkerLocation.empty() &&
            main->GetMarkerLocation(def.mGrannyAttachedMarkerLocation, marker, behind))
            return marker + mOffset;
    }
    else if (!def.mAttachedPointName.empty() || !def.mGrannyAttachedFiredByMarkerLocation.empty())
    {
        if (const Thing* firer = projectile != nullptr ? projectile->Owner() : nullptr)
        {
            const HashGuid point =
                IsModelAnimation(firer->mAnimation) ? def.mGrannyAttachedFiredByMarkerLocation : def.mAttachedPointName;
            return firer->GetPointLocation(point.GetId()) + mOffset;
        }
    }
    else if (def.mUseAttachedTipLocation)
    {
        if (projectile == nullptr)
            return mOwner->GetLocation() + mOffset;
        Vector2 tip = projectile->GetTipLocation();
        if (def.mAttachedTipLocationScaleY > 0.0f)
        {
            const float ownY = mOwner->mLocation.y;
            tip.y = ownY + def.mAttachedTipLocationScaleY * (tip.y - ownY);
        }
        return tip + mOffset;
    }
    return def.mLocationFromOwner == OwnerInheritMode::Maintain ? mOwner->GetLocation() + mOffset : mLocation;
}

Vector2 Animation::GetPointLocation(HashGuid pointName) const
{
    static_cast<void>(pointName);
    return GetLocation();
}

float Animation::SnapAngle(float angle, float* step) const
{
    // A record with no direction would divide by zero: it has the one.
    const int32_t directions = std::max(pData != nullptr ? pData->mDef.mNumAngles : 1, 1);
    const float size = kPlacementTwoPi / static_cast<float>(directions);
    int32_t index = static_cast<int32_t>((angle + size / 2.0f) / size);
    index = std::clamp(index, 0, directions - 1);
    if (step != nullptr)
        *step = size;
    return static_cast<float>(index) * size;
}

bool Animation::IsMirrored() const
{
    if (pData == nullptr || !pData->mDef.mMirror)
        return false;
    float angle = mBody.GetAngle();
    if (mOwner != nullptr && mOwner->mBody != nullptr)
        angle += mOwner->mBody->GetAngle();
    if (pData->mDef.mMirrorInverted)
        angle += kPlacementPi;
    angle = WrapAngle(angle);
    return angle > kMirrorFrom && angle < kMirrorTo;
}

float Animation::GetDrawScale() const
{
    const bool radiusInForce = pData != nullptr && mScaleRadius >= 0.0f && pData->mDef.mScaleRadius > 0.0f;
    if (!radiusInForce)
        return mBody.GetScale();
    const float radiusScale = mScaleRadius / pData->mDef.mScaleRadius;
    return pData->mDef.mMultiplicativeScaleRadius ? mBody.GetScale() * radiusScale : radiusScale;
}

}  // namespace vel
