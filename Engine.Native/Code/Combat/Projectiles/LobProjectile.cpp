// The lob's flight: a parabola in height over a straight ground track along the body angle, or,
// with a descent time, the parabola up to its apex, a hang, and a linear descent that meets
// nothing on its way.
#include "Code/Combat/Projectiles/LobProjectile.h"

#include "Code/Audio/SoundCue.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/BodyTransition.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"

#include <tsl/robin_set.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vel
{

namespace
{
constexpr const char* kLobOwner = "Engine.Native/Code/Combat/Projectiles/LobProjectile";
constexpr float kLobQuarterTurn = 0.7853982f;
constexpr float kLobMinimumDistance = 9.9999997e-05f;
// A landing speed below this ends the bouncing.
constexpr float kLobRestSpeed = 0.0001f;
// A push-out this much against the facing turns the lob back off an obstacle.
constexpr float kLobObstacleReflectDot = -0.30000001f;
// The smallest normal float: the start effects run on their own clock from the first step.
constexpr float kLobStartFxModifiedTime = 1.1754944e-38f;
constexpr float kLobAlphaEaseSeconds = 0.2f;

AnimationManager* LobAnimations()
{
    return AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
}

const LifeData* LobLifeDataOf(const Thing* thing)
{
    return thing != nullptr && thing->mLife != nullptr ? thing->mLife->GetData() : nullptr;
}
}  // namespace

// The result is above 0 for any record, one with a NaN included, since NaN fails the comparison as
// well. ComputeLaunch and Move divide by it without a test of their own.
float LobProjectile::GetGravity() const
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (def.mGravity > 0.0f)
        return def.mGravity;
    // One report per record: every shot of bad data would otherwise repeat it.
    static tsl::robin_set<uint32_t> sReportedGravityRecords;
    if (sReportedGravityRecords.insert(mProjectileData.mName.GetId()).second)
        VEL_REPORT("mDef.mGravity > 0", kLobOwner, "LobProjectile %s has Gravity %f; flying with %f",
                   mProjectileData.mName.c_str(), static_cast<double>(def.mGravity),
                   static_cast<double>(kMinimumGravity));
    return kMinimumGravity;
}

// Picks one of three ways to an arc. A data Speed above 0 with a usable distance fixes the speed
// and solves for the angle; otherwise a LaunchAngle above 0 with a distance fixes the angle and
// solves for the speed; with no distance both come from the data. It also restarts the clock,
// launch height and duration, which Move reads as one set.
float LobProjectile::ComputeLaunch(Vector2 target)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    const float g = GetGravity();
    const float z = GetZLocation();
    const Weapon* weapon = GetLiveWeapon();
    float distance = 0.0f;
    if (def.mAutoAdjustForTarget || weapon == nullptr)
    {
        VEL_CHECK(target != Vector2(), "targetLocation != Vector2( 0 )", kLobOwner,
                  "targetLocation should not be 0,0. check for bug earlier in callstack.");
        distance = std::max(Vector2Length(GetLocation() - target), def.mMinRange);
    }
    else
    {
        distance = weapon->GetProjectileRange(true);
    }
    distance *= def.mLaunchDistanceFraction;

    float speed = mCurrentSpeed;
    float theta = mTheta;
    if (def.mSpeed > 0.0f && distance >= kLobMinimumDistance)
    {
        speed = def.mSpeed;
        const float v2 = speed * speed;
        // The value under the root for a throw from height z, negative when the distance is out of
        // reach. With speed 100, g 100, z 0 and distance 60 it is 64,000,000, its root 8000, and
        // the angle atan(18000 / 6000), about 71.6 degrees. At distance 120 it falls to
        // -44,000,000 and the lob goes out at 45 degrees.
        const float discriminant = v2 * v2 - g * (g * distance * distance - 2.0f * z * v2);
        // The higher of the two angles that reach the distance; out of reach, the widest throw.
        if (discriminant > 0.0f && std::fabs(g * distance) > kLobMinimumDistance)
            theta = std::atan((v2 + std::sqrt(discriminant)) / (g * distance));
        else
            theta = kLobQuarterTurn;
    }
    else if (distance > 0.0f && def.mLaunchAngle > 0.0f)
    {
        mLaunchZ = z;
        theta = def.mLaunchAngle * kPi / 180.0f;
        // The speed that lands at the distance from height z; an angle too steep for it gives no
        // number at all.
        const float landingSpeed =
            distance * std::sqrt(g / 2.0f) / (std::cos(theta) * std::sqrt(z + std::tan(theta) * distance));
        // At 45 degrees, g 100, z 0 and distance 100 the landing speed is 100. A lower current
        // maximum speed wins, and the lob then comes down short.
        speed = std::min(mCurrentMaxSpeed, landingSpeed);
        // Tests landingSpeed and not speed: std::min hands back the maximum speed when its second
        // argument is NaN, which would hide the failure.
        if (!std::isfinite(landingSpeed) || landingSpeed <= 0.0f)
        {
            VEL_REPORT("std::isfinite( speed ) && speed > 0", kLobOwner,
                       "LobProjectile %s cannot reach %f at %f degrees; launching at 45 degrees",
                       mProjectileData.mName.c_str(), static_cast<double>(distance),
                       static_cast<double>(def.mLaunchAngle));
            theta = kLobQuarterTurn;
            speed = def.mSpeed;
        }
    }
    else if (def.mSpeed > 0.0f && def.mLaunchAngle > 0.0f)
    {
        speed = def.mSpeed;
        theta = def.mLaunchAngle * kPi / 180.0f;
    }
    else
    {
        VEL_REPORT("false", kLobOwner, "%s has no launch data", mProjectileData.mName.c_str());
    }
    if (std::isnan(theta))
        VEL_REPORT("!isnan( mTheta )", kLobOwner);
    else
        mTheta = theta;

    // The variance is added after the angle was solved, so shots of one record land short of the
    // distance or past it. The duration and the returned distance use the varied speed.
    mCurrentSpeed = speed + RandomFloatRange(-def.mSpeedVariance, def.mSpeedVariance);
    mCurrentSpinRate = def.mSpinRate + RandomFloatRange(-def.mSpinRateVariance, def.mSpinRateVariance);
    mFlightTime = 0.0f;
    mLaunchZ = z;
    // The duration is the later root of z + rise * t - g * t * t / 2 = 0. With rise 100 and g 100
    // it is 2 seconds from height 0 and 3 seconds from height 150.
    const float rise = mCurrentSpeed * std::sin(mTheta);
    // Below the ground the root would be imaginary: such an arc lands at once.
    mFlightDuration = (rise + std::sqrt(std::max(rise * rise + 2.0f * g * z, 0.0f))) / g;
    return GetHorizontalSpeed() * mFlightDuration;
}

void LobProjectile::Launch(Entity entity, Weapon* weapon, Vector2 location, const FireRequest& request,
                           HashGuid groupName, int32_t fireIndex, int32_t volley)
{
    // The base launch comes first: it sets the weapon and the maximum speed that ComputeLaunch
    // reads, and its own target location is then replaced below.
    Projectile::Launch(entity, weapon, location, request, groupName, fireIndex, volley);
    mTheta = 0.0f;
    mFlightTime = 0.0f;
    mFlightDuration = 0.0f;
    mLaunchZ = 0.0f;
    mLanded = false;
    mReticle = nullptr;
    mReticleEntity = Entity::Null();

    // The target's distance along the fire angle, so a scattered shot lands scattered.
    const float distance = Vector2Length(request.GetTargetLocation() - location);
    mTargetLocation = PointAtAngle(location, request.Angle, distance);
    const float landing = ComputeLaunch(mTargetLocation);

    const ProjectileData::Def& def = mProjectileData.mDef;
    if (def.mReticleGraphic.empty())
        return;
    AnimationManager* animations = LobAnimations();
    Animation* reticle = animations != nullptr
                             ? animations->CreateAnimationAtLocation(def.mReticleGraphic,
                                                                     PointAtAngle(location, request.Angle, landing))
                             : nullptr;
    VEL_CHECK(reticle != nullptr, "pReticleAnimation != nullptr", kLobOwner, "Unable to create ReticleGraphic: %s",
              def.mReticleGraphic.c_str());
    if (reticle == nullptr)
        return;
    mReticle = reticle;
    mReticleEntity = reticle->mEntity;
    reticle->SetScaleRadius(def.mDamageRadius);
}

// Returns true on the step in which the lob died and false on any other. The stages run in a fixed
// order: death request, start delay, pause, blast, blast modifier, fuse, flight, landing. A stage
// that returns early holds back those after it, so neither the fuse nor the arc advances during a
// delay or a pause.
bool LobProjectile::Update(float dt)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    dt = StepForTimeModifier(dt);
    if (mDeathRequested)
    {
        Die(nullptr);
        return true;
    }
    if (!mHasStarted)
    {
        if (Owner() == nullptr)
        {
            Die(nullptr);
            return true;
        }
        // The step that ends the delay is not shortened by what the delay took: with 0.01 s left
        // and a step of 0.016 s the lob starts and goes on with the full 0.016 s.
        mStartDelayRemaining -= dt;
        if (mStartDelayRemaining > 0.0f)
            return false;
        for (const HashGuid& name : {def.mStartFx, def.mStartFx2})
        {
            AnimationManager* animations = LobAnimations();
            Animation* effect = !name.empty() && animations != nullptr
                                    ? animations->CreateAnimationAtLocation(name, GetLocation())
                                    : nullptr;
            if (effect == nullptr || !EntityManager::IsAlive(effect->mEntity))
                continue;
            EntityManager* entities = EntityManager::ForEntity(effect->mEntity);
            entities->AddComponent(effect->mEntity, ComponentManager::ModifiedTime, &kLobStartFxModifiedTime);
            entities->AddComponent(effect->mEntity, ComponentManager::TimeModifierFraction, &mTimeModifierFraction);
        }
        mHasStarted = true;
        mFlightTime = 0.0f;
        if (mBody != nullptr)
        {
            BodyTransitionParams fadeIn;
            fadeIn.mTarget = 1.0f;
            fadeIn.mStart = 1.0f;
            fadeIn.mDuration = kLobAlphaEaseSeconds;
            mBody->StartAlphaTransition(mEntity, fadeIn);
        }
    }
    if (mPauseTimeRemaining > 0.0f)
    {
        mPauseTimeRemaining -= dt;
        if (mPauseTimeRemaining > 0.0f)
            return false;
        ResumeAnimations();
    }
    if (!mVisible && !def.mDrawDuringPause)
    {
        mVisible = true;
        UpdateDrawGrid();
    }
    // A lob that has detonated stays in place while its blast grows step by step, and dies on the
    // first step that finds the blast at full radius. With MultiDetonate the blast is applied and
    // the flight goes on below.
    if (mDetonated && !def.mDetonateOnTouchdown)
    {
        if (!def.mMultiDetonate)
        {
            if (def.mDamageRadius * mBlastRadiusModifier > mBlastRadius)
            {
                ApplyBlast(dt);
                return false;
            }
            Die(nullptr);
            return true;
        }
        ApplyBlast(dt);
    }
    if (mBlastModifierRate > 0.0f)
    {
        mBlastRadiusModifier = MoveTowards(mBlastRadiusModifier, mBlastModifierTarget, mBlastModifierRate * dt);
        if (mBlastRadiusModifier == mBlastModifierTarget)
            mBlastModifierRate = 0.0f;
        ApplyAnimationRadius();
    }
    const float g = GetGravity();
    const float rise = mCurrentSpeed * std::sin(mTheta);
    // True on the one step that crosses the apex, where the upward speed rise - g * t reaches 0.
    // With rise 100 and g 100 a step of 0.02 s from 0.99 s qualifies, as 100 lies between 99 and
    // 101. The test has to come before the clock advances.
    if (!def.mDescentStartFx.empty() && rise <= g * (mFlightTime + dt) && rise > g * mFlightTime)
        CreateEffect(def.mDescentStartFx);
    mFlightTime += dt;
    mFuseRemaining -= dt;
    if (mFuseRemaining <= 0.0f)
    {
        Detonate();
        if (def.mDamageRadius > mBlastRadius)
            return false;
        Die(nullptr);
        return true;
    }
    Move(dt);
    if (mAnimation != nullptr)
    {
        mAnimation->Update(dt);
        mAnimation->UpdateChain(dt);
    }
    if (!mLanded || def.mStartFuseOnTouchdown)
        return false;
    if (!def.mDetonateOnTouchdown)
        Detonate();
    if (def.mDamageRadius > mBlastRadius)
        return false;
    Die(nullptr);
    return true;
}

void LobProjectile::StepHeight(float height)
{
    // A bad height keeps the last good one, so the lob still lands.
    if (!std::isfinite(height))
    {
        VEL_REPORT("IsValid( mZLocation )", kLobOwner, "invalid value at %s:%d", __FILE__, __LINE__);
        return;
    }
    SetZLocation(height);
}

// Up to the apex, or for the whole flight when DescentTime is 0, the height follows the parabola.
// After it the lob hangs for HangTime without moving and then sinks linearly to LandingZ. With
// rise 100, g 50, launch height 0, HangTime 0.5, DescentTime 1 and LandingZ 0 the apex is at 2 s
// and height 100, the descent starts at 2.5 s, and at 3 s the height is 50.
bool LobProjectile::Move(float dt)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    const float v = mCurrentSpeed;
    const float t = mFlightTime;
    const float g = GetGravity();
    const float rise = v * std::sin(mTheta);
    if (def.mDescentTime != 0.0f && g * t >= rise)
    {
        const float apexTime = rise / g;
        const float descent = t - apexTime - def.mHangTime;
        if (t > apexTime + def.mHangTime)
        {
            if (v > 0.0f)
            {
                const float apexHeight = mLaunchZ + rise * apexTime - g * apexTime * apexTime / 2.0f;
                StepHeight(apexHeight + descent / def.mDescentTime * (def.mLandingZ - apexHeight));
            }
            if (descent >= def.mDescentTime)
            {
                SetLocation(mTargetLocation);
            }
            else if (def.mLaunchDistanceFraction > 0.0f)
            {
                // The arc was shortened by LaunchDistanceFraction, and the descent makes up the
                // rest. An arc of 200 with a fraction of 0.5 stands for a total of 400; half the
                // arc, 100, counts as flown at the apex, so 300 remain, and a DescentTime of 1.5 s
                // covers them at 200 per second.
                const float total = GetHorizontalSpeed() * mFlightDuration / def.mLaunchDistanceFraction;
                const float step = (total - total * def.mLaunchDistanceFraction / 2.0f) / def.mDescentTime * dt;
                SetLocation(PointAtAngle(GetLocation(), GetAngle(), step));
            }
        }
    }
    else
    {
        // The height is computed from the start of the arc and not summed, so it does not depend
        // on the step size; the ground track is summed. A speed of 0 keeps a grounded lob where it
        // is.
        if (v > 0.0f)
            StepHeight(mLaunchZ + rise * t - g * t * t / 2.0f);
        SetLocation(PointAtAngle(GetLocation(), GetAngle(), GetHorizontalSpeed() * dt));
    }
    // Without elapsed time the lob is still at its launch height, and one launched at or below
    // LandingZ would land on the spot.
    if (t <= 0.0f)
        return false;
    if (def.mDescentTime == 0.0f)
        CollideInFlight();
    if (def.mLandingZ >= GetZLocation())
        Land();
    return false;
}

void LobProjectile::DetonateOrImpact(Thing* thing)
{
    if (HasDetonation() && !mProjectileData.mDef.mDetonateOnTouchdown)
        Detonate();
    else
        Impact(thing);
}

void LobProjectile::CollideInFlight()
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (!mGeometry.has_value())
        return;
    CollisionParameters query;
    query.mPoint = GetLocation();
    query.mBounds = mBounds;
    query.mPolygon = *mGeometry;
    query.mObstacleCheck = def.mObstacleCollisionCheck;
    query.mUnitCheck = def.mUnitCollisionCheck;
    query.mCheckUnits = def.mCheckUnitImpact;
    query.mCheckObstacles = def.mCheckObstacleImpact;
    query.mIgnoreAllies = !AffectsFriends();
    query.mIgnoreEnemies = !AffectsEnemies();
    query.mRequireStopsProjectiles = true;
    query.mSource = Owner();
    if (!AffectsSelf())
        query.Ignore(query.mSource);
    query.mMaximumZ = def.mMaxVictimZ;
    query.mMinimumZ = GetZLocation();
    const GridManager::CollisionResult result = GridManager::DetectCollisions(query);
    // The push-out belongs to the query as a whole, so the units and obstacles below share one
    // normal. Without a push it is the zero vector: Reflect then turns the lob right round, and
    // the obstacle test further down fails because the dot product is 0.
    const float pushLength = Vector2Length(result.mTranslation);
    const Vector2 normal = pushLength > 0.0f ? result.mTranslation / pushLength : Vector2();
    const Vector2 facing = Vector2Normalize(mDirection);

    for (Thing* unit : result.mUnits)
    {
        const LifeData* life = LobLifeDataOf(unit);
        if (unit->mDead || (life != nullptr && life->mProjectilesAlwaysPenetrate))
            continue;
        if (mJumpsRemaining > 0)
        {
            DetonateOrImpact(unit);
            if (Thing* next = FindJumpTarget(facing))
            {
                // The height must be set before ComputeLaunch, which starts the new arc from
                // GetZLocation.
                SetZLocation(next->GetZLocation());
                ComputeLaunch(next->GetLocation());
            }
            else
            {
                mLanded = true;
            }
            return;
        }
        if (def.mCanBeReflected && ReflectsProjectile(unit, GetAngle()))
        {
            Reflect(unit, true, normal);
            continue;
        }
        if (def.mDetonateOnImpact)
        {
            mLanded = true;
            if (def.mDamageRadius <= 0.0f)
                Impact(unit);
            return;
        }
    }
    for (Thing* thing : result.mObstacles)
    {
        const Obstacle* obstacle = thing->cast<Obstacle>();
        if (thing->mDead || obstacle == nullptr || !obstacle->mData.mDef.mReflectLobProjectiles)
            continue;
        const LifeData* life = LobLifeDataOf(thing);
        if (life != nullptr && life->mProjectilesAlwaysPenetrate && obstacle->mData.mDef.mUseCollisionShift)
            DetonateOrImpact(thing);
        // Facing (1, 0) against a wall with normal (-1, 0) gives -1 and turns the lob back; a wall
        // grazed sideways with normal (0, 1) gives 0 and lets it pass.
        if (Vector2Dot(normal, facing) < kLobObstacleReflectDot)
        {
            Reflect(thing, false, normal);
            break;
        }
    }
}

void LobProjectile::Land()
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    StepHeight(std::max(GetZLocation(), 0.0f));
    if (def.mJumpSpeedMultiplier > 0.0f && !def.mStartFuseOnTouchdown)
    {
        Bounce(def.mJumpSpeedMultiplier);
        if (def.mDetonateOnTouchdown)
            Detonate();
        // Read after Bounce, which spends the jump. With 2 jumps the first touchdown leaves 1 and
        // the lob flies on; the second leaves 0 and it lands.
        if (mCurrentSpeed < kLobRestSpeed || mJumpsRemaining <= 0)
            mLanded = true;
        return;
    }
    // Move comes back here on each step spent on the ground; without this test the touchdown fuse
    // would be refilled each time and never run out.
    if (mLanded)
        return;
    if (def.mStartFuseOnTouchdown)
    {
        mFuseRemaining = def.mFuse;
        mCurrentSpeed = 0.0f;
    }
    if (const ThingData* thingData = GetData())
    {
        AnimationManager* animations = LobAnimations();
        if (!thingData->mDef.mOnTouchdownFxAnim.empty() && animations != nullptr)
        {
            if (Animation* effect = animations->CreateAnimationOnThing(thingData->mDef.mOnTouchdownFxAnim, this))
                effect->SetScaleRadius(def.mDamageRadius);
        }
        if (!thingData->mDef.mTouchdownGraphic.empty())
            SetAnimation(thingData->mDef.mTouchdownGraphic);
    }
    mLanded = true;
}

void LobProjectile::Bounce(float factor)
{
    // The clock and the launch height change together, as Move measures the new arc from both;
    // resetting only one would make the height jump.
    mFlightTime = 0.0f;
    StepHeight(std::max(GetZLocation(), 0.0f));
    mLaunchZ = GetZLocation();
    mCurrentSpeed *= factor;
    if (const Weapon* weapon = GetLiveWeapon())
    {
        // The new arc aims at the weapon's full range along the present heading, not at the old
        // target. Without a live weapon the lob goes on at the same launch angle with the scaled
        // speed.
        const float range = weapon->GetProjectileRange(true);
        if (range > 0.0f)
            ComputeLaunch(PointAtAngle(GetLocation(), GetAngle(), range));
    }
    --mJumpsRemaining;
    CreateEffect(mProjectileData.mDef.mBounceFx);
    if (const ThingData* thingData = GetData())
    {
        SoundCue touchdown = thingData->mDef.mTouchdownSound;
        touchdown.PlayOnThing(this);
    }
}

// The arc goes on with its clock and launch height. The heading changes to the push-out direction,
// or by half a turn when that is zero. Units reflect with effects and obstacles without, so an
// obstacle leaves mReflected false.
bool LobProjectile::Reflect(Thing* reflector, bool playEffects, Vector2 direction)
{
    mReflected = playEffects;
    SetAngle(direction != Vector2() ? AngleTo(Vector2(), direction) : WrapAngle(GetAngle() + kPi));
    if (Animation* reticle = GetReticle())
        reticle->SetLocation(PredictLanding(kReticleStep));
    if (playEffects)
    {
        ScriptManager::OnProjectileReflect(Owner(), reflector != nullptr ? reflector->cast<Unit>() : nullptr);
        CreateEffect(mProjectileData.mDef.mReflectFx);
    }
    if (const LifeData* life = LobLifeDataOf(reflector))
    {
        if (!life->mReflectionAnimation.empty())
            reflector->SetAnimation(life->mReflectionAnimation);
        if (life->mLobReflectionSpeedMultiplier > 0.0f)
            MultiplySpeed(life->mLobReflectionSpeedMultiplier);
    }
    return true;
}

// Walks the parabola from the present location until the height is below 0. A speed or step that
// is 0, negative or NaN returns the present location, since the loop could make no headway. The
// step limit covers about 166 seconds of flight at kReticleStep.
Vector2 LobProjectile::PredictLanding(float step) const
{
    const float v = mCurrentSpeed;
    Vector2 point = GetLocation();
    if (!(v > 0.0f) || !(step > 0.0f))
        return point;
    const float g = GetGravity();
    const float rise = v * std::sin(mTheta);
    const float ground = GetHorizontalSpeed() * step;
    float time = mFlightTime;
    float height = 0.0f;
    int32_t steps = 0;
    for (; height >= 0.0f && steps < kMaxPredictionSteps; ++steps)
    {
        height = mLaunchZ + rise * time - g * time * time / 2.0f;
        time += step;
        point = PointAtAngle(point, GetAngle(), ground);
    }
    VEL_CHECK(height < 0.0f, "steps < kMaxPredictionSteps", kLobOwner,
              "LobProjectile %s: no landing within %d steps", mProjectileData.mName.c_str(), kMaxPredictionSteps);
    return point;
}

void LobProjectile::Detonate()
{
    RemoveReticle();
    UpdateProjectileDefense();
    Projectile::Detonate();
}

// The reticle was made at a location and not attached to the lob, so it is stopped here by hand
// before the base disposes of the rest.
bool LobProjectile::Dispose(bool fromPublicDispose)
{
    RemoveReticle();
    return Projectile::Dispose(fromPublicDispose);
}

void LobProjectile::RemoveReticle()
{
    if (Animation* reticle = GetReticle())
        Animation::Stop(reticle, false, false);
    mReticle = nullptr;
    mReticleEntity = Entity::Null();
}

Animation* LobProjectile::GetReticle() const
{
    if (mReticle == nullptr || !EntityManager::IsAlive(mReticleEntity) || mReticle->mEntity != mReticleEntity)
        return nullptr;
    return mReticle;
}

float LobProjectile::GetHorizontalSpeed() const
{
    return mCurrentSpeed * std::cos(mTheta);
}

void LobProjectile::CreateEffect(HashGuid name)
{
    AnimationManager* animations = LobAnimations();
    if (!name.empty() && animations != nullptr)
        animations->CreateAnimation(name, this, GetLocation(), nullptr);
}

}  // namespace vel
