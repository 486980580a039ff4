#pragma once
// The pooled thing a weapon fires (mask 0x211): it carries its own copy of a projectile record,
// flies, hits things and dies. Objects are constructed once per pool slot and reused: Launch
// resets every per-shot field, Dispose lets go of the world's resources before the slot goes back.
// Units are pixels and seconds; angles are radians on screen (Y grows downward, so they run
// counter-clockwise). Main thread only, inside the projectile manager's step.
#include "Code/DataStructures/ProjectileData.h"
#include "Code/Helpers/Pool.h"
#include "Code/Things/Thing.h"

#include <tsl/robin_set.h>

#include <cfloat>
#include <cstdint>
#include <vector>

namespace vel
{

class FixedHashSet32;
class Weapon;
struct FireRequest;

class Projectile : public Thing
{
public:
    static constexpr uint32_t kType = 0x211;
    // A re-arming fuse may tick at most 8 times a second (a beam's 10): faster ticks are reported.
    static constexpr float kTickRateBudget = 0.12f;
    static constexpr float kBeamTickRateBudget = 0.09f;
    // The movement walk never takes more steps than this in one update, whatever the speed.
    static constexpr int32_t kMaxMoveSteps = 256;

    explicit Projectile(uint32_t type = kType);

    // --- Flight ---
    // Starts a flight from a pooled object: every per-shot field is reset from the data copy.
    virtual void Launch(Entity entity, Weapon* weapon, Vector2 location, const FireRequest& request,
                        HashGuid groupName, int32_t fireIndex, int32_t volley);
    // One step; true when the projectile is finished and goes back to its pool.
    bool Update(float dt) override;
    // Moves by the current speed; true when finished.
    virtual bool Move(float dt);
    // Walks from `from` to `to` in steps of half the geometry's extent, checking collisions at each.
    bool MoveInSteps(Vector2 from, Vector2 to);
    void UpdateSpeed(float dt);
    // The current speed, slowed inside the zones of enemy projectiles.
    float GetEffectiveSpeed() const;
    virtual void Detonate();
    // Advances the blast; true when the projectile is finished by it.
    bool UpdateBlast(float dt);
    // Damages the units the current blast reaches, each once per detonation.
    void HitBlastVictims();
    virtual void Die(Thing* hitThing);
    virtual Vector2 GetTipLocation() const;
    virtual Vector2 GetHitLocation() const { return GetLocation(); }
    // Moves to the owner's start marker (while UseStartMarker allows it) and, for the first
    // projectile of a fire, creates the data's start effects.
    void PlayStartFx();
    // The body grows to the data's MaxSize over SizeDuration, the geometry following.
    void StartGrowth();
    // Advances the main animation; a finished one gives way to its follow-up, else the data's
    // graphic, else none.
    void UpdateMainAnimation(float dt);
    // Stands still for `seconds` with its animations frozen; 0 or less unpauses at once.
    void Pause(float seconds);
    void Unpause();
    // Lets the main and attached animations run again.
    void ResumeAnimations();
    // Every attached animation's scale radius follows the damage radius and the blast modifier.
    void ApplyAnimationRadius();
    // Pushes each attached animation that asks for it out from the body by a random distance.
    void ApplyRadialOffsets();
    void DrawDebug() override;

    // --- Collision, hits and damage ---
    // False when the projectile must stop; `hitThing` gets what stopped it (may stay null).
    virtual bool CheckCollisions(Thing*& hitThing);
    void Impact(Thing* thing);
    void DealDamage(Thing* thing);
    float GetDamage(const Thing* thing) const;
    float GetDamageMultiplier() const;
    // True when the entity is still immune to this projectile's key; otherwise opens a window.
    bool CheckImmunity(Entity entity);
    bool CanAffect(const Thing* unit) const;
    bool AffectsFriends() const;
    bool AffectsEnemies() const;
    bool AffectsSelf() const;
    bool CanPenetrate(const Thing* thing) const;
    bool IsInBlast(const Thing* thing) const;
    virtual bool Reflect(Thing* reflector, bool playEffects, Vector2 direction);
    virtual float GetImpactAngle(const Thing* victim) const;
    virtual Vector2 GetTargetLocation(const Thing* victim) const;
    virtual void UpdateProjectileDefense();
    // The nearest eligible unit within the jump range, turned toward and spent a jump on; without
    // one, a random turn when the data asks for it. Null when there is no target.
    virtual Thing* FindJumpTarget(Vector2 direction);
    void CheckProjectileImpacts();
    // Whether a defense at `defenderLocation` catches this projectile. `facing` -1 takes the
    // defender owner's body angle; an arc of 0 or less defends all round.
    bool IsAffectedByProjectileDefense(Thing* defenderOwner, Vector2 defenderLocation, float radius, bool deflect,
                                       const Projectile* defender, float arc, float facing) const;
    bool IsArmedExpiration() const;
    HashGuid GetImmunityKey() const;
    // Where the last touch met the thing: the mean of the crossings of the two outlines, or the
    // projectile's location when they do not cross.
    Vector2 ComputeImpactPoint(const Thing* thing) const;
    void SpawnImpactFx(Thing* thing, Vector2 point, float z, float angle);
    // The data's effects on a damaged unit, then its trigger effect.
    void ApplyOnHitEffects(Thing* unit, float damageDealt, float angle);
    // The best homing or beam target within range, scored by distance and turn; null when none.
    // `ignoredIds` holds thing ids (null for none).
    Thing* FindClosestTarget(const FixedHashSet32* ignoredIds);
    bool IsValidHomingTarget(const Thing* thing) const;
    bool MatchesAllegiance(const Thing* unit, ProjectileAllegiance mode) const;

    // --- Small operations ---
    // The unit that fired it, else the unit that spawned that one, else null.
    Thing* Owner() const;
    void Kill(bool silent);
    void Arm();
    void MultiplySpeed(float factor);
    void MultiplyMaxSpeed(float factor);
    void MultiplyRange(float factor);
    void MultiplyDamage(float factor) { mDamageScale *= factor; }
    void SetDamageMultiplier(float factor) { mDamageScale = factor; }
    void RestartTotalFuse();
    void MakeNextDetonationFinal();
    bool IsReturningToOwner() const;
    bool IsDoneDetonating() const;
    bool IsBlastFinished() const;
    bool HasDetonation() const;
    bool IsReflected() const { return mReflected; }
    float GetDamageAddition() const;
    void SetWeapon(Weapon* weapon) { mWeapon = weapon; }
    bool CanBeReflected() const { return mProjectileData.mDef.mCanBeReflected; }
    // The firing weapon while it still belongs to the owner it fired for; null otherwise.
    Weapon* GetLiveWeapon() const;
    // Whether caps that fizzle the oldest projectile first take this one before `other`: spawned
    // earlier, or at the same time with more of its start pause left.
    bool IsOlderThan(const Projectile& other) const;
    // Its data's flags.
    bool IgnoresCoverage() const { return mProjectileData.mDef.mIgnoreCoverageAngles; }
    bool IgnoresCoverageSideOffset() const { return mProjectileData.mDef.mIgnoreCoverageAngleAdjustment; }
    bool RoundsDamageDown() const { return mProjectileData.mDef.mRoundDamageDown; }
    bool CanHitWithoutDamage() const { return mProjectileData.mDef.mCanHitWithoutDamage; }
    bool IsUndodgeable() const { return mProjectileData.mDef.mIgnoreDodge; }
    bool SuppressesHitFx() const { return mProjectileData.mDef.mSilentImpactOnInvulnerable; }
    bool IsArmed() const { return mArmed; }

    // Script refreshes. ApplyFuse restarts the fuse at the data's "Fuse" when the data has one.
    // Refresh gives a flying projectile its data's times anew: the total fuse when "TotalFuse" is
    // above 0 (RestartTotalFuse) and a fuse already burning; a fuse still waiting for touchdown
    // keeps waiting.
    void ApplyFuse();
    void Refresh();

    // --- Thing slots ---
    bool Dispose(bool fromPublicDispose) override;
    void SetLocation(Vector2 location) override;
    void Detach() override;
    HashGuid GetName() const override { return mProjectileData.mName; }
    // "Projectile = <data name>, Owner = <owner's or weapon's debug name, or null>", rebuilt at
    // each launch.
    const char* GetDebugName() const override;
    // The reflected fields by name; type None for any other name. "OwnerId" and "RangeSqrd" are
    // read-only: a write through the result is refused by the property setter.
    PropertyInfo GetFieldByName(const char* name);

    // Distance falloff: 1 at a == b, `edge` at `radius` and beyond, linear between.
    static float Falloff(float edge, Vector2 a, Vector2 b, float radius);

    // --- Detonation, death and spawning (ProjectileDetonation.cpp) ---
    // The blast grows or shrinks while its speed or duration is above 0.
    bool IsBlastActive() const;
    // Moves the blast radius by dt toward its full size (toward 0 while returning to the owner),
    // sizes the attached animations and hits what the blast reaches.
    void ApplyBlast(float dt);
    // Spawns the projectiles, units or obstacles the name stands for (the data's SpawnType says
    // which); nothing for the empty name or when the data's chance and arming rules say no.
    void SpawnProjectiles(HashGuid name);
    // The angle (radians) snapped to the nearest multiple of `degrees`, worked in whole
    // milliradians.
    static float SnapSpawnAngle(float angle, float degrees);

    bool mDecelerating = false;
    bool mHasStarted = false;
    bool mUseStartMarker = false;
    bool mForceOwnerReturn = false;
    bool mDetonated = false;
    bool mBlockSpawns = false;
    bool mBlinkBoosted = false;
    bool mFireEndProjectile = false;
    int32_t mOwnerId = 0;
    int32_t mFireIndex = 0;
    int32_t mVolley = 0;
    int32_t mWaveIndex = 0;
    bool mBonusProjectileWave = false;
    int32_t mWaveSlot = 0;
    int32_t mOwnerSpawnedById = 0;
    int32_t mJumpsRemaining = 0;
    bool mArmed = false;
    float mInheritedElapsedTimeMultiplier = 1.0f;
    bool mOwnerIsTraitor = false;
    float mRange = 0.0f;
    float mRangeSqrd = 0.0f;
    float mBlastRadius = 0.0f;
    float mBlastTimeRemaining = 0.0f;
    float mBlastRadiusModifier = 1.0f;
    float mBlastModifierTarget = 1.0f;
    float mBlastModifierRate = 0.0f;
    float mObstacleIgnoreTimeRemaining = 0.0f;
    float mReturnTimer = 0.0f;
    float mPauseTimeRemaining = 0.0f;
    float mSpawnAngle = 0.0f;
    Vector2 mImpactLocation;
    Vector2 mTargetLocation;
    HashGuid mOwnerDeathAnimation;
    ProjectileData mProjectileData;
    Weapon* mWeapon = nullptr;
    std::vector<uint32_t> mHitThings;
    std::vector<uint32_t> mImpactedProjectiles;
    tsl::robin_set<uint32_t> mTouchedThings;
    tsl::robin_set<uint32_t> mBlastVictims;
    bool mReflected = false;
    // Death was asked for (Kill); the next update runs Die. (Thing::mDead marks the finished thing.)
    bool mDeathRequested = false;
    bool mSilent = false;
    int32_t mDamageBonus = 0;
    int32_t mPenetrationsRemaining = 0;
    int32_t mDetonationCount = 0;
    uint32_t mFirstDetonateSoundId = 0;
    float mDamageScale = 1.0f;
    float mTravelledDistanceSqrd = 0.0f;
    float mCurrentSpeed = 0.0f;
    float mCurrentSpinRate = 0.0f;
    float mCurrentMaxSpeed = 0.0f;
    float mCurrentAcceleration = 0.0f;
    float mTotalFuseRemaining = 0.0f;
    float mFuseRemaining = 0.0f;
    float mTimeThresholdRemaining = 0.0f;
    float mLastDefenseTime = 0.0f;
    float mMoveIntervalTimer = 0.0f;
    float mStartDelayRemaining = 0.0f;
    Thing* mReflector = nullptr;
    Vector2 mPreviousLocation;
    HashGuid mOwnerName;

    // Height gained per unit of ground travelled along the direction (0 for a flat flight).
    float mDirectionZSlope = 0.0f;

    // What the scripts' triggers report of a flight and the firing gun stores with it.
    float mMaxNumProjectiles = 0.0f;
    // 0 to 1: how far its body has grown towards the data's MaxSize.
    float mSizeProgress = 0.0f;
    bool mHasImpact = false;
    bool mDeflected = false;

protected:
    // Whether the thing turns this projectile back when met at `angle`: its own reflection, or a
    // projectile defense effect of a unit that blocks it.
    bool ReflectsProjectile(Thing* thing, float angle);
    // The step as this projectile lives it: a time-modifier fraction of 0 ignores a slowed world
    // entirely, 1 follows it.
    float StepForTimeModifier(float dt) const;
    // Counts down the start delay (then the start effects, and growth when `grow`) and a pause
    // (then the animations resume, through Unpause when `resetOnUnpause`); true while waiting.
    bool WaitForStartAndPause(float dt, bool grow, bool resetOnUnpause);

private:
    bool UpdateTimers(float dt);
    bool StepMovement(float dt);
    void ReturnCrossing();
    // Launch's steps that read the owner and the weapon: the owner's on-attack effects, a gun's
    // charge multipliers, the boosts of the owner's running blinks, and the owner's velocity for
    // speed and spin. The owner may be null.
    void ApplyOwnerAtLaunch(Thing* owner, Weapon* weapon, const FireRequest& request);
    void FlashBeforeExpiry();
    void ApplyVacuum();
    void SetAttachedAnimationRadius(float radius);
    // Queues the movement reactions of the obstacles the projectile's outline holds.
    void TriggerObstacleReactions();
    // Whether the line to the victim, from the projectile or from the owner, is clear.
    bool CanSeeForImpact(Thing* victim, bool fromOwner, float stopShort) const;
    void HitBlastObstacles(const Rectangle& area);
    void LeaveInstantBlastCircle();
    // Units found by the collision query, in order; false when one stops the projectile.
    bool CollideWithUnits(const std::vector<Thing*>& units, Vector2 normal, Thing*& hitThing);
    bool CollideWithObstacles(const std::vector<Thing*>& obstacles, Vector2 normal, Thing*& hitThing);
    void ApplyKnockback(Thing* thing, float angle);

    // The detonation the debug view last left a blast circle for.
    int32_t mDebugCircleDetonation = 0;
};

template <>
struct PoolName<Projectile>
{
    static constexpr const char* kName = "Projectile";
};

}  // namespace vel
