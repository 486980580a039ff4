#pragma once
// LifeComponent: how a thing receives hits. It decides whether the thing is invulnerable, whether a
// projectile is blocked by its invulnerable coverage arc, whether a hit strikes its armour, whether
// it dodges, what damage finally counts, and which effect, sound and script trigger follow. It
// stores no hit points: the damage of every hit goes to the scripts through the OnHit trigger.
//
// Angles are radians; a hit comes from π + its impact angle. The coverage arc is centred on the
// body angle plus mCoverageOffset and is mInvulnerableCoverage wide (0 or less: no arc); the armour
// arc is centred on the body angle and is mArmorCoverage wide (2π or more: no armour test).
//
// mConsecutiveHits and mConsecutiveHitWindow are written by name from outside; LifeSystem runs the
// window down and clears the count when it runs out. Main thread only.
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Components/HitResult.h"
#include "Code/Things/Components/ThingComponent.h"

#include <cstdint>

namespace vel
{

class Effect;
class MapThing;
class Projectile;
class Value;
class Weapon;
struct LifeData;
struct PropertyInfo;
enum class ValueChangeType : uint8_t;

class LifeComponent : public ThingComponent
{
public:
    static constexpr float kFullCircle = 6.2831855f;
    // Hit sounds may play while fewer channels than these are live.
    static constexpr int32_t kHitSoundCap = 32;
    static constexpr int32_t kHitFxSoundCap = 26;
    // Hit effects are made while the world's animations and this frame's hit effects stay under
    // these, each times VfxManagerCapMultiplier.
    static constexpr float kHitFxAnimationCap = 300.0f;
    static constexpr float kHitFxFrameCap = 14.0f;

    explicit LifeComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Life; }
    // The data is forgotten, invulnerability and reflection cleared, armour back to the full
    // circle, the thing targetable; the other values stay.
    void Reset() override;

    // Keeps the data and copies its armour, coverage, invulnerability and reflection. A null record
    // is reported and stored.
    void Init(LifeData* data, MapThing* mapThing = nullptr);
    void SetInvulnerable() { mIsInvulnerable = true; }
    void ClearInvulnerable() { mIsInvulnerable = false; }
    LifeData* GetData() const { return mData; }

    // --- Hits ---
    // Within the coverage arc: an arc exists, the main animation does not suspend it, and the
    // distance from its centre is at most half its width.
    bool IsInCoverage(float angleDistance) const;
    // IsInCoverage, unless the owner is invulnerable anyway.
    bool IsCoverageBlocking(float angleDistance) const;
    // Whether the owner, a unit, dodges the projectile: the attacker's effects may make it miss,
    // else the unit's own dodge chance decides.
    bool RollDodge(const Projectile* projectile) const;
    // The data's hit effect at the location, turned to face the hit, and the hit sound, when the
    // damage is above 0 and the projectile does not suppress them. The effect is skipped while the
    // world has too many animations or this frame has made too many hit effects.
    void PlayHitFx(float damage, const Projectile* projectile, Vector2 location, float z, float angle);
    // Decides what the hit does (see the header comment) and raises OnProjectileBlock for a blocked
    // projectile, else OnHit. `extra` goes to OnHit alone.
    HitResult Hit(float damage, Thing* attacker, bool vulnerabilityFlag, Weapon* weapon, Projectile* projectile,
                  Effect* effect, int32_t extra, Vector2 impactLocation, float impactZ, float impactAngle);

    // mReflection, plus the reflection bonus of each active effect of a unit owner.
    float GetReflection() const;

    // --- Properties by name ---
    // "Targetable", "IsInvulnerable" (Bool), "ConsecutiveHits" (Int32), "InvulnerableCoverage",
    // "DodgeChance", "ArmorCoverage", "ConsecutiveHitWindow", "Reflection" (Float); other names
    // answer type None.
    PropertyInfo GetLifeProperty(const char* name);
    // Applies the value to the named property; an unknown name is reported and changes nothing.
    void SetLifeProperty(const char* name, const Value& value, ValueChangeType change);
    // The same on the data record the component points to. The text "Default" (any case) applies
    // the value that property has in the registry's own record for the owner's data.
    void SetLifeDataValue(const char* name, const Value& value, ValueChangeType change);

    // Hits counted in the world frame sHitFrame, and the most of any frame since the start.
    static int32_t sHitFrame;
    static int32_t sHitsThisFrame;
    static int32_t sMaxHitsPerFrame;
    // Hit effects made in the world frame sHitFxFrame; apart from the animation runtime's budget.
    static int32_t sHitFxFrame;
    static int32_t sHitFxThisFrame;

    bool mTargetable = true;
    // The owner is steered by a player (its unit data's "PlayerControlled").
    bool mPlayerControlled = false;
    bool mIsInvulnerable = false;
    int32_t mConsecutiveHits = 0;
    float mInvulnerableCoverage = 0.0f;
    float mCoverageOffset = 0.0f;
    float mDodgeChance = 0.0f;
    float mArmorCoverage = kFullCircle;
    float mConsecutiveHitWindow = 0.0f;
    float mReflection = 0.0f;

private:
    // d from the coverage arc's centre to the hit direction, when a projectile that heeds coverage
    // struck away from the owner's location; negative otherwise.
    float CoverageDistance(const Projectile* projectile, Vector2 impactLocation, float hitDirection,
                           bool withSideOffset) const;
    void RaiseBlock(Projectile* projectile, Weapon* weapon, float impactAngle) const;
    static void CountHit();

    LifeData* mData = nullptr;
};

}  // namespace vel
