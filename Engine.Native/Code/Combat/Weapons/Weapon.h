#pragma once
// Weapon: the base of what a unit fires or swings. A weapon belongs to one owner unit, found by id
// through the unit manager (never held as a pointer), and turns fire requests into fires:
// RequestFire stores an accepted request, Update advances the charge and fires (TryFire) or fires
// on the trigger's release (HandleFireRequest), and each fire runs Fire (the kind's work) and then
// PostFire (control, cooldown, clip, scatter, triggers). Cooldown, reload, clip regeneration,
// scatter and the retained aim location are timers advanced by Update.
//
// Objects live only in the kinds' pools (GunWeapon, BlinkWeapon, RamWeapon: 32 each) and are
// reused: Create binds one to an owner, Dispose hands it back. Each object owns private copies of
// its weapon record and of its two projectile records, allocated once at construction, so changes
// made at run time touch only this weapon. Angles are radians; a direction at angle a is
// (cos a, -sin a). Main thread only.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Rtti.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/ThingHandle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vel
{

class Control;
class EffectData;
class ProjectileData;
class Thing;
class Unit;
class WeaponData;
enum class EffectTrigger : uint32_t;
enum class EffectType : uint32_t;

class Weapon;

// One request to fire, as the weapon stored it.
struct FireRequest
{
    // The location of the target while its entity lives, else TargetLocation.
    Vector2 GetTargetLocation() const;
    // Origin unless it is (0, 0); else the owner's location plus the weapon's fire offset at Angle
    // (with both given); else the target location.
    Vector2 GetFireOrigin(const Thing* owner, const Weapon* weapon) const;

    int32_t OwnerId = -1;
    ThingHandle Target;
    // (0, 0): derived from the owner.
    Vector2 Origin;
    Vector2 TargetLocation;
    float Angle = 0.0f;
    // The fire may root the owner and apply the weapon's "Fire" effects to it.
    bool AffectOwner = false;
};

class Weapon : public Rtti
{
public:
    static constexpr uint32_t kType = 0x02;

    ~Weapon() override;
    Weapon(const Weapon&) = delete;
    Weapon& operator=(const Weapon&) = delete;

    // --- Creation and binding ---
    // A pooled weapon of the record's "Type" bound to the owner; null for the empty name, a name
    // without a record ("%s is missing weapon %s"), an exhausted pool or a missing owner. The first
    // call initialises the three pools.
    static Weapon* Create(HashGuid name, Unit* owner);
    // The by-type step of Create; null for a null record ("weapon data can't be null").
    static Weapon* CreateByType(WeaponData* data, Unit* owner);
    // Binds the record's copy and the owner and starts the timers. False, after the report
    // "Weapons must have an owner.", without an owner: the caller gives the object back.
    virtual bool Init(WeaponData* data, Unit* owner);
    // Clears the run-time state (not the perfect-charge window, scatter, volley or debug name).
    virtual void Reset();
    // Hands the object back to its kind's pool; nothing when it is back already.
    void Dispose();
    virtual void ReleaseToPool(bool flag) = 0;
    // The owner unit; null when unbound or gone.
    Unit* Owner() const;

    // --- The fire road ---
    // Stores the request when accepted; a negative angle means the owner's facing.
    bool RequestFire(float angle, Vector2 targetLocation, Thing* target, bool affectOwner, Vector2 origin);
    virtual bool CanFire();
    virtual void Update(float dt);
    bool TryFire(FireRequest& request, float dt);
    // True when charged enough to fire.
    bool UpdateCharge(float dt);
    // The trigger was released with this request held.
    virtual bool HandleFireRequest(float dt, FireRequest& request);
    virtual bool Fire(FireRequest& request);
    virtual void PostFire(float dt);
    void ApplySelfVelocity(Unit* owner, float angle);

    // --- Commands ---
    virtual void Cancel();
    void CancelCharge();
    void CancelChargeFor(Unit* owner, bool postFire);
    void ForceCooldown(float seconds);
    void StartCooldown(float seconds);
    float GetCooldownDuration() const;
    void StartReload();
    void RefillClip();
    void ReloadInstantly();
    void ForceControlRelease();
    void SetAimLineAlpha(float alpha) { mAimLineAlpha = alpha; }
    void SetPerfectChargeWindow(float seconds);
    void RefreshControl();
    void ApplyTriggeredEffects(Unit* owner, float angle, EffectTrigger trigger);
    void ClearTriggeredEffects(Unit* owner, EffectTrigger trigger);
    // Re-copies the weapon and projectile records whose data group ("Organization") is named in
    // the hot-loaded path; a projectile without a record marks the projectile copy invalid.
    void HotLoad(const char* path);

    // --- Run-time changes of this weapon's copies (WeaponDataChanges.cpp) ---
    // Scripts change one weapon of one unit: the shared records and other weapons keep their
    // values. An unknown property is reported and changes nothing.
    // A property of the weapon copy; "Projectile" re-copies the projectile records, "ClipSize"
    // refills the clip and "Control" re-binds the control.
    void SetDataProperty(const char* name, const Value& value, ValueChangeType change);
    // A property of the projectile copies: the main copy when `projectileName` is empty or its
    // name (exactly), the spawned copy when `projectileName` is empty or its name and
    // `excludeName` is not (letter case ignored). A spawn key re-copies or invalidates the spawned copy.
    void SetProjectileProperty(const char* name, const Value& value, ValueChangeType change,
                               const char* projectileName, const char* excludeName);
    void SetProjectilePropertyAll(const char* name, const Value& value, ValueChangeType change);
    // One property of one projectile copy: its own field, else a field of its thing block.
    void ApplyProjectileProperty(ProjectileData& copy, const char* name, const Value& value,
                                 ValueChangeType change);
    // A property of every effect named `effectName` of the weapon and its projectile copies.
    void SetEffectProperty(HashGuid effectName, const char* name, const Value& value, ValueChangeType change);
    // The projectile copies from the records the weapon copy names; a missing record changes nothing.
    void RefreshProjectileData();

    // --- Queries ---
    HashGuid GetName() const;
    const WeaponData& GetWeaponData() const { return *mWeaponData; }
    WeaponData& GetWeaponData() { return *mWeaponData; }
    // Null unless the projectile copy holds a record.
    ProjectileData* GetProjectileData() const;
    // Null unless the spawned-projectile copy holds a record.
    ProjectileData* GetSpawnedProjectileData() const;
    float GetChargeTime() const;
    float GetChargeFraction() const;
    bool IsCoolingDown() const { return mCooldownTimeRemaining > 0.0f; }
    bool IsReloading() const { return mReloadTimeRemaining > 0.0f; }
    bool IsClipEmpty() const;
    bool IsClipFull() const;
    bool IsAwaitingRelease() const;
    bool IsInPerfectChargeWindow() const { return mPerfectChargeWindowTimeRemaining > 0.0f; }
    bool IsDisposed() const { return mIsDisposed; }
    float CalcVelocityMultiplier(float fraction) const;
    float GetRangeMultiplier(bool allowPerfect) const;
    // The charge multipliers a projectile reads from its weapon at launch (GunWeapon.cpp). Damage
    // takes the owner's damage output; speed the owner's projectile speed.
    float GetDamageMultiplier() const;
    float GetSpeedMultiplier() const;
    float GetBlastRadiusMultiplier(bool allowPerfect) const;
    float GetScaleMultiplier() const;
    float GetSpread() const;
    Vector2 GetFireOffset(float angle) const;
    float GetRange(bool useCurrentCharge, bool gunCharge, bool includeBlast) const;
    float GetProjectileRange(bool gunCharge) const;
    float GetOutOfRangeDistance() const;
    bool CanFireOnRelease();
    bool CanBeForceReleased() const;
    bool HasPiercingProjectile() const;
    bool DealsDamage() const;
    bool AffectsTargets() const;
    bool DisablesTargets() const;
    EffectData* FindEffect(EffectType type) const;
    std::vector<HashGuid> GetLinkedWeaponNames() const;
    const char* GetDebugName();
    // The owner of the first active projectile that threatens the owner (within its data's
    // "DangerDistance", measured from the edge of a growing blast), else the first unit of another
    // side within its main animation's "DangerDistance"; 0 for none.
    int32_t FindNearbyDanger() const;
    // The target of the request held now (pending, else previous); null when none or gone.
    Thing* GetRequestTarget() const;
    // --- Script surface (WeaponScript.cpp) ---
    // Runs the named script method with its parameters; "CalcVelocityMultiplier" answers a
    // number, the others nothing. An unknown name is reported ("Method Name Not Found: %s") and a
    // method short of its parameter is reported ("params.size() >= 1"); neither changes anything.
    Value RunScriptMethod(const char* name, const std::vector<Value>& params);
    // The run-time field of that exact name (type None for any other). "IsDisposed", "OwnerId",
    // "ValidProjectileData", "ValidSpawnedProjectileData" and "CachedOwnerName" are read-only.
    PropertyInfo GetFieldByName(const char* name);
    // A weapon has no enumeration fields: every write by text is refused (false).
    bool SetEnumProperty(const char* name, const char* value);
    // Turns every projectile of this weapon that is not returning back toward the owner.
    void RecallProjectiles();
    // Sends every returning projectile of this weapon away from the owner again.
    void EndRecallProjectiles();
    // Arms the projectiles named by "ProjectileToArm" (pending ones too), else the active
    // projectiles of the owner's linked weapons.
    void ArmProjectiles();
    // Shows the free aim line for the request at the charge fraction, as the data asks.
    void UpdateAimLine(const FireRequest& request, float fraction);

    // --- State, in the order the scripts and the player's input know it ---
    bool mReloadPaused = false;
    bool mRequireControlRelease = false;
    bool mWasLastFirePerfectCharge = false;
    bool mDisableOnNextFire = false;
    bool mCharging = false;
    bool mOutOfManaHintCache = false;
    bool mMaxChargeStageCache = false;
    bool mTurboReleasePending = false;
    float mLastFireTime = 0.0f;
    float mControlTime = 0.0f;
    float mRetainAimTimeRemaining = 0.0f;
    float mCooldownTimeRemaining = 0.0f;
    float mChargeTimeRemaining = 0.0f;
    float mTurboReleaseTimeRemaining = -1.0f;
    float mAimLineAlpha = 1.0f;
    int32_t mOwnerId = -1;
    int32_t mVolley = 0;
    int32_t mOverrideFireRequestTarget = -1;
    Vector2 mRetainedAimLocation;
    Control* mControl = nullptr;
    float mChargeAnimationTime = -1.0f;
    // Another weapon of the same owner: the first of the chain of swaps that led here.
    Weapon* mSwappedFromWeapon = nullptr;
    // Things this weapon's projectiles spawned.
    std::vector<int32_t> mOwnedThingIds;
    std::optional<FireRequest> mPendingRequest;
    // The pending request as it was at the end of the last step; alone it means a release.
    std::optional<FireRequest> mPreviousRequest;
    // Non-empty: a fire on release is made by the owner's weapon of that name.
    std::string mOverrideWeaponFire;
    bool mValidProjectileData = false;
    bool mValidSpawnedProjectileData = false;
    bool mIsDisposed = true;
    float mNextClipRegenTime = 0.0f;
    float mReloadTimeRemaining = 0.0f;
    // Radians.
    float mScatter = 0.0f;
    float mBlastRadiusModifier = 1.0f;
    int32_t mClipShotsRemaining = 0;
    int32_t mFireSoundId = 0;
    std::string mDebugName;
    int32_t mChargeSoundId = 0;
    float mPerfectChargeWindowTimeRemaining = 0.0f;
    HashGuid mCachedOwnerName;

protected:
    // A weapon of a pooled kind bound to its owner; one that cannot be bound goes back to its pool.
    template <typename Kind, typename PoolOfKind>
    static Kind* CreateFromPool(PoolOfKind& pool, WeaponData* data, Unit* owner)
    {
        Kind* weapon = pool.Allocate();
        if (weapon == nullptr)
            return nullptr;
        if (!weapon->Init(data, owner))
        {
            weapon->mIsDisposed = true;
            pool.Free(weapon);
            return nullptr;
        }
        return weapon;
    }

    // The kinds pass their masks; the three record copies are made here.
    explicit Weapon(uint32_t type);

    // Animations at the fire origin after a fire.
    void CreateFireEffects(const FireRequest& request);
    // Sets the owner's main animation; nothing for the empty name.
    static void SetOwnerAnimation(Unit* owner, HashGuid name);
    // Cancels the owner's disables this weapon may cancel and raises OnEffectCanceled for them.
    void CancelOwnerDisables(Unit* owner);
    void AddControlByName(Unit* owner, HashGuid name);
    void RemoveControlByName(Unit* owner, HashGuid name);
    // Copies the spawn the main projectile copy names, when it spawns a projectile; a spawn name
    // without a record marks the spawned copy invalid. The number of spawn keys copied.
    int32_t CopySpawnedProjectileData();
    // After a change of a spawn key of the main copy: the spawned copy from the record it now
    // names, or invalid for a None value, another "SpawnType" or a name without a record.
    void ApplySpawnKeyChange(const char* name, const Value& value);
    // Clears what a pooled object must not carry into its next binding.
    void ClearForNewOwner();

    WeaponData* mWeaponData = nullptr;
    ProjectileData* mProjectileData = nullptr;
    ProjectileData* mSpawnedProjectileData = nullptr;
};

}  // namespace vel
