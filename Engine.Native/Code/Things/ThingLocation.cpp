/*
 * Keeps a thing's place, height, angle, scale and outline in step with each other and with the
 * systems that draw and light it. An attached thing's location and height are resolved through its
 * parent on each read, while mLocation and mZLocation hold the thing's own values. Changes of
 * place and angle adjust the existing outline in mGeometry, whereas UpdateGeometry rebuilds it
 * from its source and applies skew, scale, flips and rotation in a fixed order. Setters drop the
 * cached light bounds where these depend on the change, and the moving and turning ones end in
 * AddToDrawSystems. The physics entry points at the end re-register the physics component when a
 * force, gravity or a landing concerns the thing.
 */
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/LightOccluderComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Components/ShakeComponent.h"
#include "Code/Things/Systems/LightSystem.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cmath>

namespace vel
{
namespace
{

// The facing-left half-plane: the open interval from pi/2 to 3pi/2.
constexpr float kFacingLeftStart = 1.5707964f;
constexpr float kFacingLeftEnd = 4.712389f;
// Projectiles (and their kinds) are never filed in the draw grid.
constexpr uint32_t kProjectileType = 0x211;
// The channel limit of a touchdown sound.
constexpr int32_t kTouchdownSoundLimit = 28;
constexpr float kScaleTolerance = 0.0001f;

// A thing at this scale is drawn no larger than it stands, so its visible rectangle is its draw
// rectangle.
bool IsDrawnAtSize(float scale)
{
    // The tolerance lets a scale such as 1.00005, left by float rounding, count as 1 and take the
    // cheap path in GetVisibleRect.
    return scale <= 1.0f || NearlyEqual(scale, 1.0f, kScaleTolerance);
}

// Leaves out the running transition, unlike TotalBodyScale; a thing without a body counts as scale
// 1 in both.
float BodyScale(const BodyComponent* body)
{
    return body != nullptr ? body->GetScale() : 1.0f;
}

// The body scale times its running scale transition.
float TotalBodyScale(const BodyComponent* body)
{
    return body != nullptr ? body->GetScale() * body->GetScaleTransitionValue() : 1.0f;
}

}  // namespace

// Resolves up the whole chain of parents, so a thing attached to an attached thing adds each
// offset on the way. mLocation is not read while a parent is alive.
Vector2 Thing::GetLocation() const
{
    if (const Thing* parent = mParent.Get())
        return parent->GetLocation() + mAttachOffset;
    return mLocation;
}

// Point name 0 stands for no point and, like a missing animation, falls back to the thing's own
// location.
Vector2 Thing::GetPointLocation(uint32_t pointName) const
{
    if (mAnimation == nullptr || pointName == 0)
        return GetLocation();
    return mAnimation->GetPointLocation(HashGuid::FromId(pointName));
}

float Thing::GetZLocation() const
{
    if (const Thing* parent = mParent.Get())
        return parent->GetZLocation() + mAttachOffsetZ;
    return mZLocation;
}

void Thing::SetZLocation(float z)
{
    // For an attached thing the offset is what gets stored, so that GetZLocation answers z again:
    // with the parent at 50 and z at 80, the offset becomes 30.
    if (const Thing* parent = mParent.Get())
        mAttachOffsetZ = z - parent->GetZLocation();
    else
        mZLocation = z;
    ForgetLightBounds();
    VEL_ASSERT_VALID(z);
}

void Thing::SetLocation(Vector2 location)
{
    // The old location must be read before it is overwritten, because the outline is moved from
    // the old place to the new one.
    const Vector2 old = mLocation;
    mLocation = location;
    ForgetLightBounds();
    if (mGeometry.has_value())
    {
        mGeometry->Move(old, location, 0.0f);
        // With no fixed size in the data, the bounds have to be taken from the moved points again.
        if (mData != nullptr && mData->mDef.mSize == Vector2())
        {
            mBounds = Polygon::CalcBounds(mGeometry->mPoints);
        }
        else
        {
            // The bounds keep their size; their integer centre follows the location.
            const Vector2 centre = mBounds.GetCenter();
            // The shift is measured from the rectangle's present centre on each call, so the
            // fraction lost by truncation does not add up. A distance of 3.7 moves the bounds by
            // 3, and the remaining 0.7 is part of the next call's distance.
            mBounds.x += TruncateToInt32(location.x - centre.x);
            mBounds.y += TruncateToInt32(location.y - centre.y);
        }
    }
    AddToDrawSystems();
}

void Thing::MoveBy(Vector2 delta)
{
    if (delta == Vector2())
        return;
    SetLocation(GetLocation() + delta);
}

// Places the thing so that its scaled data offset lands on the point: for point x 100, offset 10
// and body scale 2, the location's x becomes 80.
void Thing::SetLocationByOrigin(Vector2 point)
{
    const Vector2 offset = mData != nullptr ? mData->mDef.mOffset : Vector2();
    SetLocation(point - offset * BodyScale(mBody));
}

void Thing::RefreshSortAndDraw()
{
    // For an attached thing this copies the resolved location into mLocation and carries the
    // outline along after the parent has moved.
    SetLocation(GetLocation());
    AddToDrawSystems();
}

Vector2 Thing::GetOffsetLocation(Vector2 location, float parallaxFactor)
{
    // A thing placed in screen coordinates gets its location back untouched, without shake or data
    // offset.
    if (mUseScreenLocation)
        return location;
    Vector2 result = location;
    if (mShake != nullptr && mShake->IsShaking())
        result += mShake->GetOffset();
    if (mData != nullptr)
    {
        Vector2 offset = mData->mDef.mOffset * BodyScale(mBody);
        // Only the data offset of flat meshes is scaled by parallax; the shake offset added above
        // is not.
        if (mData->mDef.mMeshType == MeshType::Flat)
            offset *= parallaxFactor;
        result += offset;
    }
    return result;
}

Vector2 Thing::GetOffsetLocationOfSelf(float parallaxFactor)
{
    return GetOffsetLocation(GetLocation(), parallaxFactor);
}

float Thing::GetDrawOffsetY() const
{
    if (mData == nullptr || mBody == nullptr)
        return 0.0f;
    return -(mData->mDef.mOffset.y * mBody->GetScale());
}

// Tests against the extended view rectangle, where IsInView uses the plain one. Both ask for the
// visible rectangle at minimum zoom, so the answer does not depend on growth at the current zoom.
bool Thing::IsOnScreen()
{
    return Rectangle::Intersects(GetVisibleRect(true), Camera::Instance().mExtendedViewRect);
}

bool Thing::IsInView()
{
    return Rectangle::Intersects(GetVisibleRect(true), Camera::Instance().mViewRect);
}

void Thing::UpdateDrawGrid()
{
    // All bits of kProjectileType must be set to be left out; a type sharing just some of them is
    // still queued.
    if ((GetType() & kProjectileType) != kProjectileType)
        DrawGridManager::QueueRefile(ThingHandle(this));
}

float Thing::ScaleParallax(float factor)
{
    mParallax *= factor;
    ForgetDrawGridRect();
    ForgetLightBounds();
    return mParallax;
}

void Thing::OffsetZLocation(float delta, bool validate)
{
    // A zero delta skips the checks and the refile as well, even with validate set.
    if (delta == 0.0f)
        return;
    mZLocation += delta;
    ForgetLightBounds();
    if (validate)
    {
        // The limit is tested on the resolved height, which includes the parent's, while the
        // validity check below looks at the thing's own value.
        VEL_CHECK(GetZLocation() < PhysicsComponent::MAX_Z_LOCATION, "GetZLocation() < PhysicsComponent::MAX_Z_LOCATION",
                  nullptr, "High z-location Detected: %f (the limit is %f) on %s", GetZLocation(),
                  PhysicsComponent::MAX_Z_LOCATION, GetDebugName());
        VEL_CHECK(IsValid(mZLocation), "IsValid( mZLocation )", nullptr, "invalid value at %s:%d", __FILE__, __LINE__);
    }
    UpdateDrawGrid();
}

// True at or below the rest height, which is the data's mOffsetZ or 0 without data. OnTouchdown
// sets mZLocation to that same value, so a landed thing passes.
bool Thing::IsAtRestHeight() const
{
    const float restHeight = mData != nullptr ? mData->mDef.mOffsetZ : 0.0f;
    return restHeight >= mZLocation;
}

float Thing::GetAngle() const
{
    return mBody != nullptr ? mBody->GetAngle() : 0.0f;
}

// Both ends are excluded, so straight up and straight down do not count as left. The angle is
// compared as given, without wrapping, and is expected in the range from 0 to 2pi.
bool Thing::FacesLeft(float angle)
{
    return angle > kFacingLeftStart && angle < kFacingLeftEnd;
}

void Thing::SetAngle(float angle)
{
    VEL_ASSERT_VALID(angle);
    if (mData != nullptr && mGeometry.has_value())
    {
        // The old angle has to be read before the body gets the new one, since the outline is
        // turned by the difference.
        const float old = GetAngle();
        const Vector2 location = GetLocation();
        const float scaleY = mData->mDef.mGeometryScaleY;
        // UpdateGeometry squashes the outline after rotating it, so an existing outline is
        // stretched back, turned and squashed again. With a vertical scale of 0.5 it is scaled by
        // 2, rotated and scaled by 0.5.
        if (mData->mDef.mRotateGeometry)
        {
            // The rotation works on the unsquashed outline.
            if (scaleY > 0.0f)
                mGeometry->ScaleY(location, 1.0f / scaleY);
            // UpdateGeometry rotates by minus the angle, so going from -old to -angle is a turn of
            // old - angle.
            mGeometry->Rotate(location, old - angle);
            if (scaleY > 0.0f)
                mGeometry->ScaleY(location, scaleY);
            mBounds = Polygon::CalcBounds(mGeometry->mPoints);
        }
        else if (mData->mDef.mMirrorGeometry && FacesLeft(old) != FacesLeft(angle))
        {
            // A mirrored outline changes only when the facing side does; a turn within one
            // half-plane leaves it alone.
            mGeometry->FlipHorizontal(location);
            mBounds = Polygon::CalcBounds(mGeometry->mPoints);
        }
    }
    BodyComponent* body = EnsureBody();
    body->SetAngle(angle);
    // The direction is taken from the angle the body now holds, not from the argument.
    mDirection = DirectionFromAngle(body->GetAngle());
    AddToDrawSystems();
}

void Thing::RotateBy(float delta)
{
    if (delta == 0.0f)
        return;
    // The outline is turned before the body's angle changes, with the same sign as in SetAngle:
    // old minus new.
    const float old = GetAngle();
    const float newAngle = old + delta;
    VEL_ASSERT_VALID(newAngle);
    if (mData != nullptr && mGeometry.has_value())
    {
        const Vector2 location = GetLocation();
        if (mData->mDef.mRotateGeometry)
            mGeometry->Rotate(location, old - newAngle);
        else if (mData->mDef.mMirrorGeometry && FacesLeft(old) != FacesLeft(newAngle))
            mGeometry->FlipHorizontal(location);
    }
    BodyComponent* body = EnsureBody();
    body->SetAngle(newAngle);
    mDirection = DirectionFromAngle(body->GetAngle());
    AddToDrawSystems();
}

void Thing::SetAttachOffset(Vector2 offset)
{
    mAttachOffset = offset;
    ForgetLightBounds();
    // Writes the newly resolved location into mLocation and moves the outline there, since
    // changing the offset alone touches neither.
    SetLocation(GetLocation());
    AddToDrawSystems();
}

void Thing::AttachTo(Thing* parent, Vector2 offset)
{
    VEL_CHECK(parent != nullptr, "parent != nullptr", nullptr, "AttachTo needs a parent thing");
    if (parent == nullptr)
        return;
    // Leaving the old parent's list first also covers attaching again to the same parent, which
    // would otherwise list this child twice.
    if (Thing* oldParent = mParent.Get())
        std::erase(oldParent->mChildIds, mId);
    // The handle is stored only if it resolves at this moment; otherwise the thing counts as
    // having no parent.
    if (ThingHandle(parent, parent->mEntity).Get() != nullptr)
        mParent = ThingHandle(parent, parent->mEntity);
    else
        mParent.Clear();
    ForgetLightBounds();
    parent->mChildIds.push_back(mId);
    // Must follow the parent change, because SetAttachOffset resolves the location through
    // mParent.
    SetAttachOffset(offset);
    RefreshSortAndDraw();
}

void Thing::Detach()
{
    Thing* parent = mParent.Get();
    if (parent == nullptr)
        return;
    // Location and height are read while the parent still counts, then written back as the thing's
    // own, so it stays where it was. With the parent at x 100 and an offset of 10, it keeps x 110.
    const Vector2 location = GetLocation();
    const float z = GetZLocation();
    std::erase(parent->mChildIds, mId);
    mParent.Clear();
    mAttachOffset = Vector2();
    mAttachOffsetZ = 0.0f;
    ForgetLightBounds();
    SetLocation(location);
    SetZLocation(z);
    if (mPhysics != nullptr)
    {
        // Physics starts afresh after release: it is halted first, then put back under gravity and
        // registered.
        mPhysics->Halt();
        ObeyGravity();
    }
}

// Starts from the untransformed source each time, so repeated calls do not compound scale or
// rotation. Bounds and the light occluder's copy are taken only once the outline is final.
void Thing::UpdateGeometry()
{
    const Vector2 location = GetLocation();
    const bool fromAnimation = BuildBaseGeometry(location);
    ApplyGeometryTransforms(location, fromAnimation);

    // BuildBaseGeometry sets mGeometry on each of its paths, so it can be dereferenced here. A
    // concave outline is reported but still used.
    if (!mGeometry->IsConvex())
        VEL_REPORT("mGeometry->IsConvex()", nullptr, "%s has concave extents", GetDebugName());
    mBounds = Polygon::CalcBounds(mGeometry->mPoints);
    if (mLightOccluder != nullptr && mData != nullptr)
        mLightOccluder->mPolygon = LightOccluderComponent::CopyOwnerGeometry(*this);
    UpdateTallness();
    AddToDrawSystems();
}

// The first source that exists wins: map points, data points, data size, animation bounds, then a
// 2 by 2 square. True is returned only for animation bounds, which tells ApplyGeometryTransforms
// to skip scaling.
bool Thing::BuildBaseGeometry(Vector2 location)
{
    if (mMapThing != nullptr && !mMapThing->mDef.mPoints.empty())
    {
        mGeometry = Polygon::FromPoints(location, mMapThing->mDef.mPoints, 0.0f);
        return false;
    }
    if (mData != nullptr && !mData->mDef.mPoints.empty())
    {
        mGeometry = Polygon::FromPoints(location, mData->mDef.mPoints, 0.0f);
        return false;
    }
    if (mData != nullptr && mData->mDef.mSize != Vector2())
    {
        mGeometry = Polygon::FromRect(RectangleCentered(location, mData->mDef.mSize));
        return false;
    }
    if (mAnimation != nullptr)
    {
        // The animation's bounds already carry its scale.
        mGeometry = Polygon::FromRect(mAnimation->GetLocalBounds(location, 0.0f, 1.0f));
        return true;
    }
    mGeometry = Polygon::FromRect(RectangleCentered(location, 2, 2));
    return false;
}

void Thing::ApplyGeometryTransforms(Vector2 location, bool fromAnimation)
{
    Polygon& geometry = *mGeometry;
    // The order matters: skew and scale work on the unrotated outline, then come the flips, then
    // the rotation, and the vertical squash last so that it acts along the world's vertical.
    if (mBody != nullptr && mBody->GetSkewScale() != 1.0f)
        geometry.ScaleAlongDirection(location, mBody->GetSkewScale(), mBody->GetSkewAngle(), 0.0f);

    if (!fromAnimation)
    {
        const float scale = TotalBodyScale(mBody);
        if (scale != 1.0f)
            geometry.Scale(location, scale);
        if (mData != nullptr)
        {
            const float extentScale = mData->mDef.mExtentScale;
            const float relativeExtentScale = mData->mDef.mRelativeExtentScale;
            if (extentScale > 0.0f)
                geometry.Scale(location, extentScale);
            // Only part of the body scale reaches the outline.
            if (relativeExtentScale > 0.0f && scale > 0.0f)
                geometry.Scale(location, (scale - (1.0f - relativeExtentScale)) / scale);
        }
    }

    const float angle = GetAngle();
    // The body's flip takes precedence over mirroring by angle, so that the two do not cancel out.
    if (mBody != nullptr && mBody->IsFlippedHorizontally())
        geometry.FlipHorizontal(location);
    else if (mData != nullptr && mData->mDef.mMirrorGeometry && FacesLeft(angle))
        geometry.FlipHorizontal(location);
    if (mBody != nullptr && mBody->IsFlippedVertically())
        geometry.FlipVertical(location);

    if (mData != nullptr && mData->mDef.mRotateGeometry)
    {
        geometry.Rotate(location, -angle);
        if (mData->mDef.mGeometryScaleY > 0.0f)
            geometry.ScaleY(location, mData->mDef.mGeometryScaleY);
    }
}

// Without rebuild the outline keeps its old size until UpdateGeometry next runs.
void Thing::SetScale(float scale, bool rebuild)
{
    EnsureBody()->SetScale(scale);
    if (rebuild)
        UpdateGeometry();
}

void Thing::MultiplyScale(float factor, bool rebuild)
{
    EnsureBody()->MultiplyScale(factor);
    if (rebuild)
        UpdateGeometry();
}

void Thing::SyncGeometryToLocation()
{
    if (mGeometry.has_value())
    {
        // Works from the outline's own centre rather than from mLocation, so it mends a gap
        // however it arose.
        const Vector2 delta = GetLocation() - mGeometry->mCenter;
        if (delta != Vector2())
            mGeometry->Offset(delta);
    }
    AddToDrawSystems();
}

void Thing::UpdateTallness()
{
    if (mData == nullptr)
        return;
    // A non-zero tallness in the map record is taken as it stands; only the data's tallness is
    // multiplied by the body scale and its transition.
    if (mMapThing != nullptr && mMapThing->mDef.mTallness != 0.0f)
        mTallness = mMapThing->mDef.mTallness;
    else
        mTallness = mData->mDef.mTallness * TotalBodyScale(mBody);
}

Rectangle Thing::GetExtentsAt(Vector2 location) const
{
    return RectangleCenteredScaled(location, mBounds.width, mBounds.height, 1.0f);
}

Rectangle Thing::GetVisibleRect(bool useMinZoom) const
{
    const float scale = GetScale();
    if (IsDrawnAtSize(scale))
        return GetDrawRect();
    Rectangle rect = GetDrawRect();
    // A thing drawn larger than it stands may reach into the view from further away.
    const Camera& camera = Camera::Instance();
    const float zoom = useMinZoom ? camera.mMinZoom : camera.GetZoom();
    // For scale 1.5, zoom 0.5, a viewport 1920 wide and a rectangle 100 wide, k is 1 and the
    // growth is 1920 + 50 + 1 = 1971. Half goes to each side. A lower zoom gives more growth, so
    // the minimum zoom yields the widest rectangle.
    const float k = (scale - 1.0f) / zoom;
    const int32_t growWidth = TruncateToInt32(static_cast<float>(camera.mViewportWidth) * k +
                                              static_cast<float>(rect.width) * (scale - 1.0f) + 1.0f);
    const int32_t growHeight = TruncateToInt32(static_cast<float>(camera.mViewportHeight) * k +
                                               static_cast<float>(rect.height) * (scale - 1.0f) + 1.0f);
    rect.x -= growWidth / 2;
    rect.width += growWidth;
    rect.y -= growHeight / 2;
    rect.height += growHeight;
    return rect;
}

bool Thing::IsVisibleRectSettled() const
{
    // Above scale 1 the visible rectangle also depends on the camera, so a settled draw rectangle
    // is not enough.
    return IsDrawRectSettled() && IsDrawnAtSize(GetScale());
}

void Thing::ForgetLightBounds()
{
    // The exchange hands the pointer to a single caller, so the kept bounds are forgotten once
    // even if several threads get here together.
    if (LightSystem* system = mLightBoundsKeptBy.exchange(nullptr, std::memory_order_relaxed))
        system->ForgetKeptBounds(mLight);
}

void Thing::ForgetDrawGridRect()
{
    // The flag makes repeated calls cheap: the grid is told once for each rectangle it keeps.
    if (!mDrawGridKeepsRect)
        return;
    mDrawGridKeepsRect = false;
    DrawGridManager::ForgetVisibleRect(ThingHandle(this, mEntity));
}

Rectangle Thing::GetExtentsAtUnion(bool useMinZoom) const
{
    Rectangle rect = GetVisibleRect(useMinZoom);
    if (const Obstacle* obstacle = cast<Obstacle>())
    {
        // Child handles that no longer resolve are skipped. The call recurses through each child's
        // own children, so these links must not form a loop.
        for (uint32_t childHandle : obstacle->mChildren)
        {
            if (Obstacle* child = ObstacleManager::Instance()->GetObstacle(childHandle))
                rect = Rectangle::Union(rect, child->GetExtentsAtUnion(useMinZoom));
        }
    }
    return rect;
}

void Thing::WakePhysics(float unused)
{
    if (mPhysics == nullptr)
        return;
    VEL_CHECK(IsValid(mZLocation), "IsValid( mZLocation )", nullptr, "invalid value at %s:%d", __FILE__, __LINE__);
    AddComponent(mPhysics);
}

void Thing::RegisterPhysics()
{
    if (mPhysics != nullptr)
        AddComponent(mPhysics);
}

void Thing::ObeyGravity()
{
    if (mPhysics == nullptr)
        return;
    // Cleared before the component is registered, so it is already under gravity when it is next
    // stepped.
    mPhysics->mIgnoreGravity = false;
    AddComponent(mPhysics);
}

void Thing::OnForce(float unused, bool silent, bool noFx)
{
    if (mPhysics == nullptr)
        return;
    if (mData != nullptr && !silent)
    {
        const float now = World::CurrentTime();
        // The effect needs more than the cooldown since the last one: with a cooldown of 0.5 and
        // the last at 10.0, a force at 10.3 shows nothing and one at 10.6 does.
        if (!mDead && !noFx && mData->mDef.mImpulsedFxCooldown < now - mLastImpulsedFxTime)
        {
            if (AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)])
                animations->CreateAnimation(mData->mDef.mImpulsedFx, this, GetLocation(), nullptr);
            mLastImpulsedFxTime = now;
        }
        if (ConfigOptions::DebugPrintCollisions)
            VEL_LOG(kLogDebug, "OnForce: %s", GetDebugName());
    }
    // Reached for silent forces too; silent and noFx suppress the effect, not the physics.
    AddComponent(mPhysics);
}

void Thing::OnTouchdown(float unused, float verticalSpeed)
{
    VEL_CHECK(mData != nullptr, "mData", nullptr, "OnTouchdown needs thing data: %s", GetDebugName());
    if (mData == nullptr)
        return;
    const ThingData::Def& def = mData->mDef;
    mZLocation = def.mOffsetZ;
    ForgetLightBounds();
    VEL_CHECK(IsValid(mZLocation), "IsValid( mZLocation )", nullptr, "invalid value at %s:%d", __FILE__, __LINE__);
    // Only a landing from above shows and sounds; a thing bounced up lands quietly.
    if (!IsAttached() && !(verticalSpeed > 0.0f))
    {
        if (!def.mTouchdownGraphic.empty())
            SetAnimation(def.mTouchdownGraphic, false, true, false, HashGuid());
        AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
        if (animations != nullptr && !def.mOnTouchdownFxAnim.empty())
            animations->CreateAnimationAtLocation(def.mOnTouchdownFxAnim, GetLocation());
        SoundCue(def.mTouchdownSound).PlayOnThing(this, nullptr, kTouchdownSoundLimit);
    }
    if (def.mDieOnTouchdown)
        MarkDead();
    // The script is told last, so it finds the height settled and the thing already marked dead
    // where the data asks for it.
    ScriptManager::OnTouchdown(this);
}

}  // namespace vel
