/*
 * Works out where, how high, how large and at what angle an animation is drawn, and from that
 * whether the camera sees it. Most results start from the animation's own values and add what its
 * record says to take from the owner, the parent or the last child; without a record or owner they
 * fall back to the own values or a neutral one. Location, height and parallax feed the bounds, and
 * the bounds feed the view tests. Changes to height, scale and parallax are passed down the child
 * chain so that linked animations stay together.
 */
#include "Code/Things/Animations/Animation.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/IsoBox.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Components/ShakeComponent.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/GridManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vel
{

namespace
{

constexpr float kPlacementTwoPi = 6.2831855f;
constexpr float kPlacementPi = 3.1415927f;
// A quarter turn and three quarters of a turn: between the two an animation faces the left half of
// the circle and IsMirrored flips it.
constexpr float kMirrorFrom = 1.5707964f;
constexpr float kMirrorTo = 4.712389f;

}  // namespace

namespace
{

// The height now, and the entity's ZLocation when the command buffer plays back (an update job may
// set it).
void WriteZLocation(Animation& animation, float z)
{
    animation.mZLocation = z;
    if (EntityManager::IsAlive(animation.mEntity))
        EntityManager::ForEntity(animation.mEntity)->mCommandBuffer.SetComponent(animation.mEntity,
                                                                                 ComponentManager::ZLocation, &z);
}

bool IsModelAnimation(const Animation* animation)
{
    // Null gives false, which GetLocation relies on when an owner has no main animation.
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

// The record picks one rule: marker, then the firer's point, then the projectile's tip. A rule
// that is picked but finds nothing does not try the next one; it falls through to the last line,
// which uses the owner's location or the stored one.
Vector2 Animation::GetLocation() const
{
    // Without a record there is no owner rule to read: the stored location holds.
    if (mOwner == nullptr || pData == nullptr)
        return mLocation;
    const auto& def = pData->mDef;
    // Null when the owner is not a projectile; the firer and tip rules both test for that.
    const Projectile* projectile = vel::cast<Projectile>(mOwner);
    if (FollowsMarker(*this, *pData))
    {
        const Animation* main = mOwner->mAnimation;
        // An owner without a main animation also returns here, so main is not null further down.
        // The owner's main animation itself is kept out of both marker lookups, since it would be
        // asking for a point on itself.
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
            // The firer's kind decides which name is used: a model looks up the marker name, any
            // other the attached point name.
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
            // Scales the tip's vertical distance from the owner and leaves x alone: with the owner
            // at y 100, the tip at 60 and a scale of 0.5, the tip moves to 100 + 0.5 * (60 - 100)
            // = 80. A scale of 0 or less leaves the tip where it is.
            const float ownY = mOwner->mLocation.y;
            tip.y = ownY + def.mAttachedTipLocationScaleY * (tip.y - ownY);
        }
        return tip + mOffset;
    }
    return def.mLocationFromOwner == OwnerInheritMode::Maintain ? mOwner->GetLocation() + mOffset : mLocation;
}

// The name is ignored: every point of a plain animation is its location.
Vector2 Animation::GetPointLocation(HashGuid pointName) const
{
    static_cast<void>(pointName);
    return GetLocation();
}

// Rounds to the nearest direction by adding half a step before the cut. With 4 directions a step
// is about 1.571: an angle of 0.7 gives 0.95 and index 0, while 0.8 gives 1.01 and index 1, so
// about 1.571 is returned. The step is written only if the caller passes a place for it.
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

// A body set directly in mOwnerBody wins over the owner's own. The result can be null, so each
// caller has to test it.
const BodyComponent* Animation::GetOwnerBody() const
{
    return mOwnerBody != nullptr ? mOwnerBody : (mOwner != nullptr ? mOwner->mBody : nullptr);
}

float Animation::GetOwnerSkewScale() const
{
    const BodyComponent* ownerBody = GetOwnerBody();
    return ownerBody != nullptr ? ownerBody->GetSkewScale() : 1.0f;
}

float Animation::GetOwnerSkewAngle() const
{
    const BodyComponent* ownerBody = GetOwnerBody();
    return ownerBody != nullptr ? ownerBody->GetSkewAngle() : 0.0f;
}

// A negative mScaleRadius means none is set, while 0 is in force and scales to nothing. With a
// radius of 150 over a record radius of 100 the plain form returns 1.5 and ignores body and owner;
// the multiplicative form multiplies by 1.5, so a body scale of 2 gives 3.
float Animation::GetDrawScale() const
{
    const bool radiusInForce = pData != nullptr && mScaleRadius >= 0.0f && pData->mDef.mScaleRadius > 0.0f;
    if (radiusInForce && !pData->mDef.mMultiplicativeScaleRadius)
        return mScaleRadius / pData->mDef.mScaleRadius;
    float scale = mBody.GetScale() * mBody.GetScaleTransitionValue();
    const BodyComponent* ownerBody = GetOwnerBody();
    if (ownerBody != nullptr && pData != nullptr && pData->mDef.mScaleFromOwner == OwnerInheritMode::Maintain)
        scale *= ownerBody->GetScale() * ownerBody->GetScaleTransitionValue();
    if (radiusInForce)
        scale *= mScaleRadius / pData->mDef.mScaleRadius;
    return scale;
}

// Unlike GetDrawScale it leaves the transition values out and divides by the record's scales too:
// a radius of 150 over 100 * 1.5 * 1 multiplies by 1.
float Animation::GetScale() const
{
    float scale = mBody.GetScale();
    if (pData == nullptr)
        return scale;
    const auto& def = pData->mDef;
    const BodyComponent* ownerBody = GetOwnerBody();
    if (ownerBody != nullptr && def.mScaleFromOwner == OwnerInheritMode::Maintain)
        scale *= ownerBody->GetScale();
    // A record scaled to nothing has no radius to fit.
    const float radiusBase = def.mScaleRadius * def.mScale * def.mEndScale;
    if (mScaleRadius >= 0.0f && def.mScaleRadius > 0.0f && radiusBase != 0.0f)
        scale *= mScaleRadius / radiusBase;
    return scale;
}

Vector2 Animation::GetDrawScaleVector() const
{
    Vector2 scale = mBody.GetScaleXY();
    scale.x *= mBody.GetScaleXTransitionValue();
    scale.y *= mBody.GetScaleYTransitionValue();
    if (pData == nullptr)
        return scale;
    const auto& def = pData->mDef;
    const BodyComponent* ownerBody = GetOwnerBody();
    if (ownerBody != nullptr && def.mScaleVectorFromOwner == OwnerInheritMode::Maintain)
    {
        const Vector2 owner = ownerBody->GetScaleXY();
        scale.x *= owner.x * ownerBody->GetScaleXTransitionValue();
        scale.y *= owner.y * ownerBody->GetScaleYTransitionValue();
    }
    const bool fitsText = def.mAttachedTextScalarX > 0.0f || def.mAttachedTextScalarY > 0.0f;
    if (mOwner == nullptr || mOwner->mText == nullptr || !fitsText)
        return scale;
    // Starting from 0 means that an owner text without boxes scales the fitted axis to nothing.
    float widest = 0.0f;
    float tallest = 0.0f;
    for (const TextBoxMeasure& box : mOwner->mText->GetTextBoxMeasures())
    {
        if (def.mAttachedTextScalarX > 0.0f)
            widest = std::max(widest, box.mWidestLineWidth / def.mAttachedTextScalarX);
        if (def.mAttachedTextScalarY > 0.0f)
            tallest = std::max(tallest, box.mTotalHeight / def.mAttachedTextScalarY);
    }
    if (def.mAttachedTextScalarX > 0.0f)
        scale.x *= widest;
    if (def.mAttachedTextScalarY > 0.0f)
        scale.y *= tallest;
    return scale;
}

void Animation::SetZLocation(Animation* animation, float z, bool includeChildren)
{
    if (animation == nullptr)
        return;
    // Without includeChildren the chain stops after the first link.
    for (Animation* link = animation; link != nullptr; link = includeChildren ? link->pChildAnimation : nullptr)
        WriteZLocation(*link, z);
    if (!includeChildren)
        return;
    // Covers what the first animation created; those created by its children are not visited.
    for (Animation* created : animation->GetLiveCreatedAnimations())
        WriteZLocation(*created, z);
}

// Calls itself for children and created animations, so the radius reaches everything below them
// too. A created animation takes part only if this record names it, in mCreateAnimation or in the
// list.
void Animation::SetScaleRadius(float radius)
{
    if (pChildAnimation != nullptr)
        pChildAnimation->SetScaleRadius(radius);
    if (pData != nullptr)
    {
        const std::vector<HashGuid>& listed = pData->mDef.mCreateAnimations;
        for (Animation* created : GetLiveCreatedAnimations())
        {
            const AnimationData* data = created->pData;
            if (data != nullptr && (data->mName == pData->mDef.mCreateAnimation ||
                                    std::find(listed.begin(), listed.end(), data->mName) != listed.end()))
                created->SetScaleRadius(radius);
        }
    }
    mScaleRadius = radius;
}

void Animation::SetScale(float scale)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
        animation->mBody.SetScale(scale);
}

// The parent's part is its full height, with its own offsets and, if flagged, its own parent's.
// For example offset 10, height 20 and a parent at 30 add up to 60 before any owner height.
float Animation::GetZLocation() const
{
    float z = mOffsetZ + mZLocation + GetShiftOffsetZ() + mWobbleZ;
    if (pData == nullptr)
        return z;
    const auto& def = pData->mDef;
    if (pChildAnimation != nullptr && def.mUseChildZWobble)
        z += GetLastChildWobble();
    if (mParentAnimation != nullptr && def.mOffsetFromParentZ)
        z += mParentAnimation->GetZLocation();
    if (mOwner != nullptr && def.mLocationZFromOwner == OwnerInheritMode::Maintain)
        z += mOwner->GetZLocation();
    return z;
}

// Shake is added to the location unscaled, while the offset is scaled by both the given scale and
// the owner's. An x offset of 4 with a shift of 1, a scale of 2 and an owner scale of 1.5 moves
// the drawing by (4 + 1) * 2 * 1.5 = 15.
Vector2 Animation::GetDrawLocation(Vector2 location, float scale) const
{
    Vector2 at = location + GetTotalShakeOffset();
    const AnimationDef* def = pData != nullptr ? &pData->mDef : nullptr;
    if (def != nullptr && mOwner != nullptr && mOwner->mShake != nullptr && def->mUseAttachedShake &&
        def->mLocationFromOwner == OwnerInheritMode::Maintain)
        at += mOwner->mShake->GetOffset();
    Vector2 offset = mDrawOffset;
    if (def != nullptr && def->mUseParentOffset && mParentAnimation != nullptr)
        offset += mParentAnimation->mDrawOffset;
    const BodyComponent* ownerBody = GetOwnerBody();
    // Must stay ahead of the shift: parallax scales only the draw offsets, not the shift added
    // after it.
    if (ownerBody != nullptr && ownerBody->GetMeshType() == MeshType::Flat)
        offset = offset * mParallax;
    offset.y += GetShiftOffsetY();
    offset.x += GetShiftOffsetX();
    offset = offset * scale;
    if (ownerBody != nullptr)
        offset = offset * (ownerBody->GetScale() * ownerBody->GetScaleTransitionValue());
    return at + offset;
}

// A record with several angles has a picture for each direction, so turning the picture as well
// would count the angle twice. Body angles are subtracted, so a body at 0.5 with no entity
// rotation draws at -0.5.
float Animation::GetDrawRotation() const
{
    if (pData != nullptr && pData->mDef.mNumAngles > 1)
        return 0.0f;
    float rotation = 0.0f;
    if (EntityManager::IsAlive(mEntity))
    {
        if (const void* address =
                EntityManager::ForEntity(mEntity)->GetComponent(mEntity, ComponentManager::Rotation, nullptr))
            rotation = LoadComponentValue<Rotation>(address);
    }
    if (pData == nullptr)
        return rotation;
    if (pData->mDef.mUseOwnAngle)
        rotation -= mBody.GetAngle() + mBody.GetAngleTransitionValue();
    const BodyComponent* ownerBody = GetOwnerBody();
    if (ownerBody != nullptr && pData->mDef.mAngleFromOwner == OwnerInheritMode::Maintain)
        rotation -= ownerBody->GetAngle() + ownerBody->GetAngleTransitionValue();
    return rotation;
}

// Flags are combined with OR, so a flip asked for by both the owner and the mirroring stays one
// flip; the two do not cancel out.
uint8_t Animation::GetSpriteEffects() const
{
    uint8_t flips = mBody.GetFlipFlags();
    const BodyComponent* ownerBody = GetOwnerBody();
    if (ownerBody != nullptr && pData != nullptr && pData->mDef.mUseAttachedSpriteEffects)
        flips |= ownerBody->GetFlipFlags();
    if (IsMirrored())
        flips |= BodyComponent::kFlippedHorizontally;
    return flips;
}

float Animation::GetParallax() const
{
    return mOwner != nullptr ? mParallax * mOwner->GetScale() : mParallax;
}

// Additive keeps the differences along the chain: adding 0.2 to links at 1.0 and 0.5 gives 1.2 and
// 0.7, while setting 0.2 makes both 0.2.
void Animation::SetParallax(float parallax, bool additive)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->pChildAnimation)
        animation->mParallax = additive ? animation->mParallax + parallax : parallax;
}

// With an owner its flag alone decides, and the animation's own mScreenSpace is not read.
bool Animation::IsScreenSpace() const
{
    return mOwner != nullptr ? mOwner->mUseScreenLocation : mScreenSpace;
}

const TextureData* Animation::GetTextureData() const
{
    return TextureHandleManager::Get(mTexture);
}

// Centred on the stored mLocation, not on GetLocation, and in unscaled source size: a 64 by 32
// texture at (100, 50) gives x 68 and y 34. No texture gives a default rectangle.
Rectangle Animation::GetDrawRect() const
{
    const TextureData* texture = GetTextureData();
    if (texture == nullptr)
        return Rectangle();
    const int32_t width = texture->mAtlasEntry.mSourceWidth;
    const int32_t height = texture->mAtlasEntry.mSourceHeight;
    return Rectangle(TruncateToInt32(mLocation.x - static_cast<float>(width) / 2.0f),
                     TruncateToInt32(mLocation.y - static_cast<float>(height) / 2.0f), width, height);
}

// Returns the share of the length that is free, for shortening a beam at an obstacle: with a full
// length of 400 and a hit 100 away it is 0.25. Whenever there is nothing to measure the result is
// 1, the full length.
float Animation::GetObstacleScaleX(Vector2 location, float angle, float lengthScale) const
{
    if (mOwner == nullptr || pData == nullptr || !pData->mDef.mScaleXByObstacleCollision)
        return 1.0f;
    const TextureData* texture = GetTextureData();
    if (texture == nullptr)
        return 1.0f;
    const float length =
        pData->mDef.mScaleLength != 0.0f ? pData->mDef.mScaleLength : static_cast<float>(GetDrawRect().width);
    const Vector2 end =
        location + Vector2(std::cos(angle), std::sin(angle)) * (texture->mAtlasEntry.mScale.x * length * lengthScale);
    const float full = Vector2Length(end - location);
    // The length test comes first because the result is divided by it.
    if (full <= 0.0f || !GridManager::IsLineBlocked(location, end, true, false, true, false, false, false))
        return 1.0f;
    const Vector2 hit = GridManager::GetClosestStopsProjectilesIntersection(location, end, mOwner, -FLT_MAX, FLT_MAX,
                                                                           0.0f, 0, false, nullptr);
    // Capped at 1, so a hit beyond the end cannot stretch the animation.
    return std::min(Vector2Length(hit - location) / full, 1.0f);
}

Rectangle Animation::GetBounds(float parallax) const
{
    return GetLocalBounds(GetLocation(), GetZLocation(), parallax);
}

Rectangle Animation::GetSortArea() const
{
    if (pData == nullptr || !pData->mDef.mUseBoundsForSortDrawArea)
        return GetBounds(GetParallax());
    // Edges to the nearest pixel: the box's projection carries float error either way.
    const RectangleF screen = IsoBox::GetScreenBounds(GetIsoBox());
    const int32_t left = static_cast<int32_t>(std::lround(screen.x));
    const int32_t top = static_cast<int32_t>(std::lround(screen.y));
    // Size is taken between rounded edges: x 10.4 with width 5.2 gives edges 10 and 16 and a width
    // of 6, where rounding the width alone would give 5 and cut off the last column.
    return Rectangle(left, top, static_cast<int32_t>(std::lround(screen.x + screen.width)) - left,
                     static_cast<int32_t>(std::lround(screen.y + screen.height)) - top);
}

// One visible link is enough, so a chain stays drawn while any child reaches into the extended
// view. The parallax of the first animation is used for all links.
bool Animation::IsOnScreen() const
{
    const float parallax = GetParallax();
    const Camera& camera = Camera::Instance();
    for (const Animation* link = this; link != nullptr; link = link->pChildAnimation)
    {
        if (camera.IntersectsExtendedView(link->GetBounds(parallax)))
            return true;
    }
    return false;
}

// Same walk as IsOnScreen, but against the view itself and not the extended one.
bool Animation::IsInView() const
{
    const float parallax = GetParallax();
    const Camera& camera = Camera::Instance();
    for (const Animation* link = this; link != nullptr; link = link->pChildAnimation)
    {
        if (camera.IntersectsView(link->GetBounds(parallax)))
            return true;
    }
    return false;
}

bool Animation::HasVisualFx() const
{
    for (const Animation* link = this; link != nullptr; link = link->pChildAnimation)
    {
        if (link->pData != nullptr && !link->pData->mDef.mVisualFx.empty())
            return true;
    }
    return false;
}

// Channel 0 stands for no sound. Sounds are placed in the world, so a screen-space location is
// converted first.
void Animation::UpdateSoundLocation() const
{
    if (mSoundChannel == 0)
        return;
    const Vector2 location = GetLocation();
    AudioManager::SetSoundSource(mSoundChannel, mOwner,
                                 mScreenSpace ? Camera::Instance().ScreenToWorld(location) : location);
}

void Animation::SetUseScreenLocation(Animation* animation)
{
    for (; animation != nullptr; animation = animation->pChildAnimation)
    {
        // Set before the sound is moved, because UpdateSoundLocation reads this flag to choose the
        // conversion.
        animation->mScreenSpace = true;
        animation->UpdateSoundLocation();
    }
}

// Changes the flag only; the sound source stays where it was until UpdateSoundLocation runs again.
void Animation::ClearUseScreenLocation(Animation* animation)
{
    for (; animation != nullptr; animation = animation->pChildAnimation)
        animation->mScreenSpace = false;
}

}  // namespace vel
