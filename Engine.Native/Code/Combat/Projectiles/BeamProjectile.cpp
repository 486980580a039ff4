/*
 * Keeps a damaging line between the projectile's location and a tip that is found again in each
 * update that reaches the scan. Update first settles the facing through UpdateAngle, then runs the
 * tick timer, and HitScan walks the grid cells under the line, moves mTip to the nearest blocker
 * and deals damage on a tick. The tip animation, the collision outline and the drawing code read
 * mTip afterwards, so the scan has to come before them. Launch must run first, since it sets the
 * timer, the target id and the tip that the later steps rely on.
 */
#include "Code/Combat/Projectiles/BeamProjectile.h"

#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/FixedHashSet32.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/ScratchArray.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vel
{

namespace
{
// Splits a flat cell index into column and row, which needs a grid height that is a power of two
// matching the shift. With a height of 64 and a shift of 6, index 133 gives column 133 >> 6 = 2
// and row 133 & 63 = 5.
SpatialHash32::Cell BeamCellOfIndex(int32_t index)
{
    const SpatialHash32& hash = GridManager::GetHash();
    return SpatialHash32::Cell{index >> hash.mGridHeightShift, index & (hash.GetGridHeight() - 1)};
}

// The angle difference moved into (-pi, pi], worked as the data's angles are.
float BeamAngleDelta(float to, float from)
{
    // fmod keeps the sign of its input and leaves less than one full turn, so a single correction
    // below is enough. Turning from 6.2 to 0.1 gives -6.1, which becomes about 0.183, the short
    // way round.
    float delta = static_cast<float>(std::fmod(static_cast<double>(to - from), 6.283185307179586));
    if (delta <= -3.1415927f)
        delta += 6.2831855f;
    else if (delta > 3.1415927f)
        delta -= 6.2831855f;
    return delta;
}

// Compares the top of the thing, not its base, with the minimum: something at height 0 with a
// tallness of 50 blocks for any minimum up to and including 50.
bool BeamBlocksAtHeight(const Thing& thing, float minimumZ)
{
    return thing.GetZLocation() + thing.mTallness >= minimumZ;
}
}  // namespace

// The base launch runs first because the spawn location, spawn angle and parent read below belong
// to it. Fields of the beam itself are all set again here, so nothing from an earlier launch of
// the same object carries over.
void BeamProjectile::Launch(Entity entity, Weapon* weapon, Vector2 location, const FireRequest& request,
                            HashGuid groupName, int32_t fireIndex)
{
    Projectile::Launch(entity, weapon, location, request, groupName, fireIndex, -1);
    const ProjectileData::Def& def = mProjectileData.mDef;
    mTurnRate = 0.0f;
    mTurnStep = 0.0f;
    Thing* target = request.Target.Get();
    mTargetId = target != nullptr ? target->mId : 0;
    // Gives the tip a valid place until the first scan; the beam has zero length up to then.
    mTip = mSpawnLocation;
    const Thing* parent = mParent.Get();
    mParentAngleOffset = def.mAttachToOwner && parent != nullptr ? parent->GetAngle() - mSpawnAngle : 0.0f;
    mTickTimer = def.mFuse;
    // Two equal points have no direction between them, so a target standing on the launch location
    // falls back to the requested angle, as does a weapon with a positive angle offset.
    const bool aimAtTarget = target != nullptr && weapon != nullptr && weapon->GetWeaponData().mDef.mAutoLock &&
                             target->GetLocation() != location &&
                             weapon->GetWeaponData().mDef.mProjectileAngleOffset <= 0.0f;
    SetAngle(aimAtTarget ? AngleTo(location, target->GetLocation()) : request.Angle);
    mTipAnimation = nullptr;
    mTipEntity = Entity::Null();
    AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    if (animations != nullptr && !def.mTipFx.empty())
    {
        mTipAnimation = animations->CreateAnimationOnThing(def.mTipFx, this);
        // The entity is kept beside the pointer so that GetTipAnimation can tell this animation
        // from another one that later occupies the same object.
        mTipEntity = mTipAnimation != nullptr ? mTipAnimation->mEntity : Entity::Null();
    }
}

void BeamProjectile::PrepareDraw()
{
    // The length comes from the tip of the last scan. At 300 units, an animation with a
    // ScaleLength of 100 is drawn at an x scale of 3.
    const float length = Vector2Length(GetLocation() - mTip);
    const float width = GetWidth();
    for (const std::vector<Animation*>* attached : {&mAttachedAnimsBack, &mAttachedAnimsFront})
    {
        for (Animation* animation : *attached)
        {
            const AnimationData* data = animation != nullptr ? animation->Data() : nullptr;
            if (data == nullptr)
                continue;
            if (data->mDef.mScaleLength > 0.0f)
                animation->mBody.SetScaleX(length / data->mDef.mScaleLength);
            if (data->mDef.mScaleWidth > 0.0f && width > 0.0f)
                animation->mBody.SetScaleY(width / data->mDef.mScaleWidth);
        }
    }
    Projectile::PrepareDraw();
}

float BeamProjectile::GetWidth() const
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (def.mArcSizeTimeThresholdMultiplier > 0.0f && mTimeThresholdRemaining <= 0.0f)
        return def.mArcSize * def.mArcSizeTimeThresholdMultiplier;
    return def.mArcSize;
}

// Picks one source of turning in a fixed order: target tracking, then spin, then the parent's
// angle. With mAutoAdjustForTarget set, the other two are not reached, even while no target is
// alive. The angle is changed in place and the caller applies it.
bool BeamProjectile::UpdateAngle(float dt, float& angle)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (def.mAutoAdjustForTarget)
    {
        const Thing* target = World::FindThing(mTargetId);
        if (target != nullptr && !target->mDead)
        {
            const float toTarget = AngleTo(GetLocation(), target->GetLocation());
            const float delta = BeamAngleDelta(toTarget, angle);
            if (def.mAdjustRateAcceleration > 0.0f)
            {
                // The rate itself changes by the acceleration, and the sign of the difference
                // decides which way. At 10 radians per second squared and a step of 0.1 s, a beam
                // at rest reaches 1 radian per second and turns 0.1 radians in that step.
                if (delta > 0.0f)
                    mTurnRate += dt * def.mAdjustRateAcceleration;
                else if (delta < 0.0f)
                    mTurnRate -= dt * def.mAdjustRateAcceleration;
                mTurnRate = std::clamp(mTurnRate, -std::fabs(def.mMaxAdjustRate), std::fabs(def.mMaxAdjustRate));
                mTurnStep = dt * mTurnRate;
                // The accelerated turn carries its momentum: it may swing past the target and back.
                angle = WrapAngle(angle + mTurnStep);
            }
            else
            {
                mTurnStep = dt * def.mMaxAdjustRate;
                // Without acceleration the step is a plain limit on the turn toward the target: 2
                // radians per second over 0.1 s allows 0.2 radians.
                angle = RotateTowards(angle, toTarget, mTurnStep);
            }
            return true;
        }
        if (def.mBeamDieOnTargetLost)
            return false;
        // A replacement takes effect from the next update, as this step returns without turning.
        // When none is found the old id stays and the search repeats on the next step.
        if (const Thing* next = FindClosestTarget(nullptr))
            mTargetId = next->mId;
        return true;
    }
    if (mCurrentSpinRate != 0.0f)
    {
        angle += dt * mCurrentSpinRate;
        return true;
    }
    Thing* parent = mParent.Get();
    if (def.mAttachToOwner && parent != nullptr && Owner() != nullptr)
    {
        angle = parent->GetAngle() + mParentAngleOffset;
        // Attaches again on each step because the fire offset depends on the angle, so the beam's
        // origin follows the weapon as the parent turns.
        AttachTo(Owner(), mWeapon != nullptr ? mWeapon->GetFireOffset(angle) : Vector2());
    }
    return true;
}

// Returns true once the beam is over, be it by a requested death, a lost target, or an owner that
// is gone, dead or changed in allegiance. Otherwise the base update decides.
bool BeamProjectile::Update(float dt)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (mDeathRequested)
    {
        Die(nullptr);
        return true;
    }
    float angle = GetAngle();
    if (!UpdateAngle(dt, angle))
        return true;
    // GetImpactAngle reports mSpawnAngle, so it has to follow the current facing; otherwise hits
    // would carry the launch angle after the beam had turned.
    mSpawnAngle = angle;
    SetAngle(angle);

    bool tick = false;
    const ThingData* thingData = GetData();
    const AnimationData* mainData = mAnimation != nullptr ? mAnimation->Data() : nullptr;
    // While the thing's own start graphic is still playing, the tick timer stands still. The scan
    // below goes on without a tick, so the beam has its right length but does no damage yet.
    const bool startGraphicShows = def.mBeamStartAnimSkipsImpact && mainData != nullptr && thingData != nullptr &&
                                   mainData->mName == thingData->mDef.mGraphic;
    if (!startGraphicShows)
    {
        mTickTimer -= dt;
        if (mTickTimer < 0.0f)
        {
            tick = true;
            // Adding the fuse keeps the overshoot. With a fuse of 0.1 and steps of 0.04 the timer
            // goes 0.06, 0.02, -0.02, ticks and restarts at 0.08. One update yields at most one
            // tick, however long the step.
            mTickTimer += def.mFuse;
        }
    }
    HitScan(tick);
    if (Animation* tip = GetTipAnimation())
        tip->SetLocation(mTip);

    const Thing* owner = Owner();
    if (owner == nullptr || owner->mDead)
        return true;
    const Unit* ownerUnit = owner->cast<Unit>();
    // Ends the beam when the owner's charmed state no longer equals the one held in
    // mOwnerIsTraitor, unless the data ignores allegiance.
    if (!def.mIgnoreOwnerAllegiance && ownerUnit != nullptr && ownerUnit->mStatus.mCharmed != mOwnerIsTraitor)
        return true;
    if (mGeometry.has_value())
        mGeometry->SetFromLine(GetLocation(), mTip, std::max(GetWidth(), kMinimumOutlineWidth));
    if (World* world = World::Instance())
        world->AddToSortScoreSystem(this);
    return Projectile::Update(dt);
}

// Works in two passes that share the nearest blocker found so far: obstacles first, then units.
// The tip is recomputed on every call, while damage needs a tick.
void BeamProjectile::HitScan(bool tick)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    const Vector2 start = GetLocation();
    // A zero direction cannot be normalized, so the beam points along +x in that case.
    const Vector2 direction = mDirection != Vector2() ? Vector2Normalize(mDirection) : Vector2(1.0f, 0.0f);
    const Vector2 end = start + direction * mRange;
    GridManager::RecordRay("HitScan", start, end);

    uint32_t examinedBuckets[kExaminedBuckets];
    FixedHashSet32 examined;
    examined.Init(examinedBuckets, kExaminedBuckets);
    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    // Gives the cell list's scratch memory back when the scan returns, by whichever path.
    ScratchScope scope(allocator);
    const int32_t capacity = GridManager::GetLineCellCapacity();
    ScratchArray<int32_t> cells(allocator, static_cast<uint64_t>(std::max(capacity, 1)));
    const float width = GetWidth();
    const int32_t count = width > 0.0f ? GridManager::RayCastWide(start, end, width, cells.Data(), capacity)
                                       : GridManager::RayCast(start, end, cells.Data(), capacity);

    Thing* nearest = nullptr;
    float best = FLT_MAX;
    ObstacleManager* obstacles = ObstacleManager::Instance();
    for (int32_t i = 0; i < count && obstacles != nullptr; ++i)
    {
        for (uint32_t handle : GridManager::GetCellIds(GridCategory::StopsProjectileObstacles, BeamCellOfIndex(cells[i])))
        {
            Obstacle* obstacle = obstacles->GetObstacle(handle);
            // A thing that spans several cells turns up in several lists; inserting its id first
            // means it is tested once. The insert comes before the height and geometry tests, so a
            // rejected obstacle is not looked at again either.
            if (obstacle == nullptr || !examined.Insert(static_cast<uint32_t>(obstacle->mId)) ||
                !BeamBlocksAtHeight(*obstacle, def.mMinVictimZ) || !obstacle->mGeometry.has_value())
                continue;
            const Vector2 crossing = obstacle->mGeometry->GetClosestSegmentIntersection(start, end);
            // A zero vector stands for no crossing.
            if (crossing == Vector2())
                continue;
            // Squared distances sort the same way as real ones, so the root is taken once, at the
            // end.
            const float distance = Vector2LengthSquared(start - crossing);
            if (nearest != nullptr && distance >= best)
                continue;
            const LifeData* life = obstacle->mLife != nullptr ? obstacle->mLife->GetData() : nullptr;
            // An obstacle of this kind takes its impact but is not stored as nearest, so the beam
            // runs on through it.
            if (life != nullptr && life->mProjectilesAlwaysPenetrate)
            {
                if (tick)
                    Impact(obstacle);
                continue;
            }
            nearest = obstacle;
            best = distance;
        }
    }
    // Units are measured against the distance left by the obstacle pass, so a unit behind a
    // blocking obstacle is skipped and cannot be hit through it.
    for (int32_t i = 0; i < count; ++i)
    {
        for (uint32_t id : GridManager::GetCellIds(GridCategory::Units, BeamCellOfIndex(cells[i])))
        {
            if (!examined.Insert(id))
                continue;
            Unit* unit = UnitManager::GetUnit(static_cast<int32_t>(id));
            const ThingData* data = unit != nullptr ? unit->GetData() : nullptr;
            if (data == nullptr || !data->mDef.mStopsProjectiles || unit->mDead || !CanAffect(unit) ||
                !BeamBlocksAtHeight(*unit, def.mMinVictimZ) || (unit->IsAnimationFlagSet() && !def.mHashedFlagA82200A5) ||
                !unit->mGeometry.has_value())
                continue;
            const Vector2 crossing = unit->mGeometry->GetClosestSegmentIntersection(start, end);
            if (crossing == Vector2())
                continue;
            const float distance = Vector2LengthSquared(start - crossing);
            if (nearest != nullptr && distance >= best)
                continue;
            if (def.mUnlimitedUnitPenetration)
            {
                // The set of victims lets a unit be hit once for as long as its id stays in it,
                // and unlimited penetration leaves the tip where it is.
                if (tick && mBlastVictims.insert(static_cast<uint32_t>(unit->mId)).second)
                    Impact(unit);
                continue;
            }
            nearest = unit;
            best = distance;
        }
    }
    // Nothing stopped the beam, so it reaches its full range. Things it passed through have
    // already had their impacts above.
    if (nearest == nullptr)
    {
        mTip = end;
        return;
    }
    if (tick)
    {
        LifeComponent* life = nearest->mLife;
        // Reflection is tested before the dodge roll, and either one spares the target this tick.
        // Reflect does nothing for a beam, so the line still ends at the reflecting thing.
        if (life != nullptr && (ReflectsProjectile(nearest, GetAngle()) || life->GetReflection() > 0.0f))
        {
            Reflect(nearest, false, Vector2());
        }
        else if (life != nullptr && life->RollDodge(this))
        {
            CheckImmunity(nearest->mEntity);
            ScriptManager::OnDodge(nearest, this);
        }
        else if (mBlastVictims.insert(static_cast<uint32_t>(nearest->mId)).second)
        {
            Impact(nearest);
        }
    }
    // best holds a squared distance: 2500 puts the tip 50 units along the line. This runs without
    // a tick too, so the beam shortens at once when something steps into it.
    mTip = start + direction * std::sqrt(best);
}

bool BeamProjectile::Reflect(Thing* reflector, bool playEffects, Vector2 direction)
{
    static_cast<void>(reflector);
    static_cast<void>(playEffects);
    static_cast<void>(direction);
    return false;
}

float BeamProjectile::GetImpactAngle(const Thing* victim) const
{
    static_cast<void>(victim);
    return mSpawnAngle;
}

// Forgets the tip animation after stopping it, so a second call finds none to stop.
void BeamProjectile::Die(Thing* hitThing)
{
    Projectile::Die(hitThing);
    if (Animation* tip = GetTipAnimation())
        Animation::Stop(tip, false, false);
    mTipAnimation = nullptr;
    mTipEntity = Entity::Null();
}

void BeamProjectile::DrawDebug()
{
    if (!ConfigOptions::DrawExtents || LiveEditor::sHideExtentThings)
        return;
    const ProjectileData::Def& def = mProjectileData.mDef;
    const Vector2 location = GetLocation();
    const Color colour(kDebugColour);
    DrawManager::DrawLine(location, mTip, kDebugThickness, colour, false, 1.0f, 0.0f);
    if (const float width = GetWidth(); width > 0.0f)
    {
        Polygon band;
        band.SetFromLine(location, mTip, width);
        // The modulo joins the last corner to the first and closes the outline.
        for (size_t i = 0; i < band.mPoints.size(); ++i)
            DrawManager::DrawLine(band.mPoints[i], band.mPoints[(i + 1) % band.mPoints.size()], kDebugThickness,
                                  colour, false, 1.0f, 0.0f);
    }
    if (def.mDamageRadius > 0.0f)
        DrawManager::DrawEllipse(mTip, def.mDamageRadius, def.mDamageRadiusScaleX, def.mDamageRadiusScaleY,
                                 kDebugSegments, colour, false);
}

Rectangle BeamProjectile::GetDrawRect() const
{
    const Vector2 location = GetLocation();
    const int32_t x = static_cast<int32_t>(std::min(location.x, mTip.x));
    const int32_t y = static_cast<int32_t>(std::min(location.y, mTip.y));
    const int32_t right = static_cast<int32_t>(std::max(location.x, mTip.x));
    const int32_t bottom = static_cast<int32_t>(std::max(location.y, mTip.y));
    return Rectangle(x, y, right - x, bottom - y);
}

// A live entity alone is not enough: the animation must still carry the entity stored at launch,
// or the pointer now refers to a different effect.
Animation* BeamProjectile::GetTipAnimation() const
{
    if (mTipAnimation == nullptr || !EntityManager::IsAlive(mTipEntity) || mTipAnimation->mEntity != mTipEntity)
        return nullptr;
    return mTipAnimation;
}

}  // namespace vel
