/*
 * Decides what a hit does to the owning thing and reports it to the scripts. Hit tests the
 * invulnerable arc first and may end there as a block; otherwise it settles armour, rounded
 * damage, invulnerability and the gun's volley mark, then raises OnHit. RollDodge and PlayHitFx
 * are separate steps that Hit does not call. Init copies the starting values out of the life data,
 * and both the copies and the data can later be changed by name. The hit and effect counters are
 * static, so all life components share them.
 */
#include "Code/Things/Components/LifeComponent.h"

#include "Code/Audio/SoundCue.h"
#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/ArcProjectile.h"
#include "Code/Combat/Weapons/GunWeapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/StringHash.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace vel
{

// Each frame number belongs to the count after it; CountOfThisFrame compares it with the world's
// frame and restarts the count when they differ.
int32_t LifeComponent::sHitFrame = 0;
int32_t LifeComponent::sHitsThisFrame = 0;
int32_t LifeComponent::sMaxHitsPerFrame = 0;
int32_t LifeComponent::sHitFxFrame = 0;
int32_t LifeComponent::sHitFxThisFrame = 0;

namespace
{

constexpr float kHalfPi = kPi * 0.5f;

// The count kept for `frame`, restarted at 0 when the world has moved on to another frame.
int32_t& CountOfThisFrame(int32_t& frame, int32_t& count)
{
    const World* world = World::Instance();
    // Without a world the frame counts as 0, so calls made then share one running count.
    const int32_t current = world != nullptr ? world->mFrameCount : 0;
    if (current != frame)
    {
        frame = current;
        count = 0;
    }
    return count;
}

// The active effects of a unit; none for any other thing.
const std::vector<Effect*>* EffectsOf(const Thing* thing)
{
    const Unit* unit = thing != nullptr ? thing->cast<Unit>() : nullptr;
    return unit != nullptr ? &unit->mStatus.mEffects : nullptr;
}

struct LifeProperty
{
    uint32_t mHash;
    const char* mName;
    TypeId mType;
};

// The order must match the address array in GetLifeProperty, which is indexed by the position
// found here. A new entry needs its address at the same place there, and the type must be that of
// the field.
constexpr LifeProperty kLifeProperties[] = {
    {HashStringFnv1a("Targetable"), "Targetable", TypeId::Bool},
    {HashStringFnv1a("IsInvulnerable"), "IsInvulnerable", TypeId::Bool},
    {HashStringFnv1a("ConsecutiveHits"), "ConsecutiveHits", TypeId::Int32},
    {HashStringFnv1a("InvulnerableCoverage"), "InvulnerableCoverage", TypeId::Float},
    {HashStringFnv1a("DodgeChance"), "DodgeChance", TypeId::Float},
    {HashStringFnv1a("ArmorCoverage"), "ArmorCoverage", TypeId::Float},
    {HashStringFnv1a("ConsecutiveHitWindow"), "ConsecutiveHitWindow", TypeId::Float},
    {HashStringFnv1a("Reflection"), "Reflection", TypeId::Float},
};

}  // namespace

void LifeComponent::Reset()
{
    mData = nullptr;
    mIsInvulnerable = false;
    mArmorCoverage = kFullCircle;
    mReflection = 0.0f;
    mTargetable = true;
    mPlayerControlled = false;
}

void LifeComponent::Init(LifeData* data, MapThing* mapThing)
{
    static_cast<void>(mapThing);
    VEL_ASSERT(data != nullptr);
    mData = data;
    if (data == nullptr)
        return;
    // These are copies: SetLifeProperty changes this component alone, while SetLifeDataValue
    // writes to the data and leaves the copies as they are.
    mArmorCoverage = data->mArmorCoverage;
    mInvulnerableCoverage = data->mInvulnerableCoverage;
    mCoverageOffset = data->mInvulnerableCoverageOffset;
    mIsInvulnerable = data->mInvulnerable;
    mReflection = data->mReflection;
}

bool LifeComponent::IsInCoverage(float angleDistance) const
{
    if (mInvulnerableCoverage <= 0.0f)
        return false;
    const Animation* animation = mOwner != nullptr ? mOwner->mAnimation : nullptr;
    // The owner's current animation can switch the arc off for as long as it is the one set.
    if (animation != nullptr && animation->pData != nullptr && animation->pData->mDef.mOwnerNoInvulnerableCoverage)
        return false;
    // The arc is centred on its direction, so a coverage of 2 radians reaches 1 radian to either
    // side, edge included.
    return angleDistance <= mInvulnerableCoverage / 2.0f;
}

// An owner that is invulnerable as a whole does not block by arc. Its hits go on through Hit and
// reach OnHit with the invulnerable flag set, instead of ending in a block event.
bool LifeComponent::IsCoverageBlocking(float angleDistance) const
{
    if (mOwner != nullptr && mOwner->IsInvulnerable())
        return false;
    return IsInCoverage(angleDistance);
}

bool LifeComponent::RollDodge(const Projectile* projectile) const
{
    if (projectile != nullptr && projectile->IsUndodgeable())
        return false;
    const Unit* unit = mOwner != nullptr ? mOwner->cast<Unit>() : nullptr;
    if (unit == nullptr || !unit->mStatus.CanDodge())
        return false;
    // Each of the owner's effects adds its dodge chance once, whatever its stack count, unlike the
    // attacker's miss chance below.
    float chance = mDodgeChance;
    for (const Effect* effect : unit->mStatus.mEffects)
        chance += effect->mData.mDef.mDodgeChance;
    float attackerBonus = 0.0f;
    if (const std::vector<Effect*>* attackerEffects = EffectsOf(projectile != nullptr ? projectile->Owner() : nullptr))
    {
        for (const Effect* effect : *attackerEffects)
        {
            // Miss chance grows with the stacks: 0.1 at 3 stacks adds 0.3. Values of 0 or less are
            // skipped, so they cannot lower the sum.
            if (effect->mData.mDef.mMissChance > 0.0f)
                attackerBonus += effect->mData.mDef.mMissChance * static_cast<float>(effect->GetStackCount());
        }
    }
    // Two separate rolls, the second made only if the first fails. Chances of 0.2 and 0.5
    // therefore combine to 1 - 0.8 * 0.5 = 0.6, not 0.7.
    return RandomChance(attackerBonus) || RandomChance(chance);
}

void LifeComponent::PlayHitFx(float damage, const Projectile* projectile, Vector2 location, float z, float angle)
{
    if ((projectile != nullptr && projectile->SuppressesHitFx()) || damage <= 0.0f || mData == nullptr)
        return;
    int32_t& madeThisFrame = CountOfThisFrame(sHitFxFrame, sHitFxThisFrame);
    AnimationManager* manager = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    // Scales both caps below, the one on living animations and the one on effects per frame; at 0
    // no hit animation is made.
    const float multiplier = ConfigOptions::VfxManagerCapMultiplier;
    if (manager != nullptr && static_cast<float>(manager->GetAnimationCount()) < kHitFxAnimationCap * multiplier &&
        static_cast<float>(madeThisFrame) < kHitFxFrameCap * multiplier)
    {
        if (Animation* animation = manager->CreateAnimation(mData->mHitFx, mOwner, location, nullptr))
        {
            Animation::SetZLocation(animation, z, true);
            Animation::AddAngle(animation, angle + kPi);
            Animation::ClearTimeModifier(animation);
        }
        // Counts the attempt even if no animation came back. The reference points at the static
        // counter, so this carries over to other things hit in the same frame.
        ++madeThisFrame;
    }
    // Outside the cap test on purpose of order: a hit whose animation was capped is still heard,
    // limited only by the sound's own cap.
    SoundCue(mData->mHitSound).PlayOnThing(mOwner, nullptr, kHitFxSoundCap);
}

// Angular distance between the centre of the invulnerable arc and the direction the hit came from,
// or -1 when the arc does not apply. Callers must test for >= 0 before using it. The owner must
// not be null; Hit checks that beforehand.
float LifeComponent::CoverageDistance(const Projectile* projectile, Vector2 impactLocation, float hitDirection,
                                      bool withSideOffset) const
{
    const Vector2 ownerLocation = mOwner->GetLocation();
    // An impact or spawn point exactly on the owner gives no usable direction, so such hits are
    // never measured against the arc.
    if (projectile == nullptr || projectile->IgnoresCoverage() || mInvulnerableCoverage <= 0.0f ||
        impactLocation == ownerLocation || projectile->mSpawnLocation == ownerLocation)
        return -1.0f;
    float sideOffset = 0.0f;
    // A sweeping projectile strikes from the side it sweeps toward.
    if (const ArcProjectile* arc = projectile->cast<ArcProjectile>();
        withSideOffset && arc != nullptr && !arc->IgnoresCoverageSideOffset())
    {
        // A sweep from 0 to 1 radian adds a quarter turn, one from 1 to 0 subtracts it, and equal
        // angles leave the direction alone.
        if (arc->GetStartArcAngle() < arc->GetTargetArcAngle())
            sideOffset = kHalfPi;
        else if (arc->GetStartArcAngle() > arc->GetTargetArcAngle())
            sideOffset = -kHalfPi;
    }
    return AngleDifference(mOwner->GetAngle() + mCoverageOffset, hitDirection + sideOffset);
}

// Needs a projectile. Hit guarantees one, because CoverageDistance gives -1 without it and the
// block branch is then not taken.
void LifeComponent::RaiseBlock(Projectile* projectile, Weapon* weapon, float impactAngle) const
{
    if (const std::vector<Effect*>* effects = EffectsOf(mOwner))
    {
        for (const Effect* effect : *effects)
        {
            // The first invulnerability effect whose angle equals the current coverage is named as
            // the blocker. In that case the event carries the effect's name and an angle of 0;
            // otherwise it carries the weapon's name and the impact angle.
            if (effect->GetType() == EffectType::INVULNERABLE && effect->mData.mDef.mAngleCoverage == mInvulnerableCoverage)
            {
                ScriptManager::OnProjectileBlock(projectile->GetLocation(), projectile->Owner(), mOwner,
                                                 effect->GetName(), HashGuid(), 0.0f);
                return;
            }
        }
    }
    ScriptManager::OnProjectileBlock(projectile->GetLocation(), projectile->Owner(), mOwner,
                                     weapon != nullptr ? weapon->GetName() : HashGuid(), HashGuid(), impactAngle);
}

void LifeComponent::CountHit()
{
    const int32_t hits = ++CountOfThisFrame(sHitFrame, sHitsThisFrame);
    sMaxHitsPerFrame = std::max(sMaxHitsPerFrame, hits);
}

// Two early ways out raise no OnHit and count no hit: a block, which returns the all-zero result,
// and a hit without damage that nothing allows, which returns its damage unrounded with multiplier
// 1.
HitResult LifeComponent::Hit(float damage, Thing* attacker, bool vulnerabilityFlag, Weapon* weapon,
                             Projectile* projectile, Effect* effect, int32_t extra, Vector2 impactLocation,
                             float impactZ, float impactAngle)
{
    HitResult result;
    if (mOwner == nullptr)
        return result;
    const Vector2 ownerLocation = mOwner->GetLocation();
    // Turned by half a circle, the impact angle points back to where the hit came from and can be
    // compared with the owner's facing: 0 becomes pi.
    const float hitDirection = kPi + impactAngle;

    if (damage > 0.0f)
    {
        const float distance = CoverageDistance(projectile, impactLocation, hitDirection, true);
        if (distance >= 0.0f && IsCoverageBlocking(distance))
        {
            RaiseBlock(projectile, weapon, impactAngle);
            return result;
        }
    }

    result.mDamage = damage;
    result.mDamageMultiplier = 1.0f;
    const bool takesHitsWithoutDamage = mData != nullptr && mData->mAlwaysTakeHitsWithoutDamage;
    if (damage <= 0.0f && !takesHitsWithoutDamage && (projectile == nullptr || !projectile->CanHitWithoutDamage()))
        return result;

    if (mArmorCoverage < kFullCircle)
    {
        bool hitArmor = impactLocation != ownerLocation &&
                        AngleDifference(mOwner->GetAngle(), hitDirection) <= mArmorCoverage / 2.0f;
        // Decided before the projectile test below. A hit inside the armoured arc that ignores
        // coverage, or has no projectile, thus counts neither as armour nor as vulnerability.
        if (!hitArmor && vulnerabilityFlag)
            result.mHitVulnerability = 1;
        if (projectile == nullptr || projectile->IgnoresCoverage())
            hitArmor = false;
        result.mHitArmor = hitArmor ? 1 : 0;
    }

    // Stays -1 when there is no projectile owner or the impact location is the default vector, so
    // a real distance of 0 can be told apart.
    float distanceSquared = -1.0f;
    const Thing* projectileOwner = projectile != nullptr ? projectile->Owner() : nullptr;
    if (projectileOwner != nullptr && impactLocation != Vector2())
        distanceSquared = Vector2LengthSquared(impactLocation - projectileOwner->GetLocation());

    float dealt = result.mDamage * result.mDamageMultiplier + (projectile != nullptr ? projectile->GetDamageAddition() : 0.0f);
    // The addition goes in before rounding: 2.4 plus 0.2 gives 2.6, which becomes 2 when rounded
    // down and 3 otherwise.
    dealt = projectile != nullptr && projectile->RoundsDamageDown() ? std::floor(dealt) : std::round(dealt);
    result.mDamage = dealt;

    bool invulnerable = mOwner->IsInvulnerable();
    const float coverageCentreDistance = AngleDifference(mOwner->GetAngle() + mCoverageOffset, hitDirection);
    const bool inCoverage = IsInCoverage(coverageCentreDistance);
    // Catches hits that passed the block test above: those without damage, which skipped it, and
    // sweeps whose side offset moved them out of the arc. Measured without the offset they can
    // still lie inside, and then count as striking an invulnerable target.
    if (CoverageDistance(projectile, impactLocation, hitDirection, false) >= 0.0f &&
        IsCoverageBlocking(coverageCentreDistance))
        invulnerable = true;

    // Only the first hit of a gun's volley deals damage or a control effect; the mark tells the
    // later ones, whichever target they strike.
    bool dealsDamage = true;
    GunWeapon* gun = cast<GunWeapon>(weapon);
    const bool uniqueVolleys = weapon != nullptr && weapon->GetWeaponData().mDef.mTreatProjectilesAsUniqueVolleys;
    if (projectile != nullptr && gun != nullptr && !uniqueVolleys && projectile->mVolley >= 0)
    {
        // The mark has to be read before it is set, or the first hit would find its own. It is set
        // whether or not the target is invulnerable, so such a hit also uses up the volley.
        if (gun->HasVolleyHit(projectile->mVolley))
            dealsDamage = false;
        gun->SetVolleyHit(projectile->mVolley, true);
    }

    CountHit();
    if (ConfigOptions::DrawExtents)
    {
        if (projectile != nullptr && attacker != nullptr)
            VEL_LOG(kLogDebug, "Hit on: %s from %s (Id: %d) fired by %s", mOwner->GetDebugName(),
                    projectile->GetName().c_str(), projectile->mId, attacker->GetDebugName());
        else
            VEL_LOG(kLogDebug, "Hit on: %s from", mOwner->GetDebugName());
    }

    if (!invulnerable && result.mDamage > 0.0f && mData != nullptr)
        SoundCue(mData->mHitSound).PlayOnThing(mOwner, nullptr, kHitSoundCap);

    // The damage in the result is not zeroed for an invulnerable target or a later hit of a
    // volley; only the flags passed here tell the receiver.
    ScriptManager::OnHit(mOwner, weapon, invulnerable, attacker, result, effect, projectile, impactAngle, impactZ,
                         distanceSquared, inCoverage, extra != 0, dealsDamage);
    return result;
}

float LifeComponent::GetReflection() const
{
    float reflection = mReflection;
    if (const std::vector<Effect*>* effects = EffectsOf(mOwner))
    {
        for (const Effect* effect : *effects)
            reflection += effect->mData.mDef.mReflectAddition;
    }
    return reflection;
}

PropertyInfo LifeComponent::GetLifeProperty(const char* name)
{
    if (name == nullptr)
        return PropertyInfo{};
    // Same order as kLifeProperties. The addresses point into this component, so the returned info
    // is valid only while the component lives.
    void* const addresses[] = {&mTargetable,  &mIsInvulnerable, &mConsecutiveHits,      &mInvulnerableCoverage,
                               &mDodgeChance, &mArmorCoverage,  &mConsecutiveHitWindow, &mReflection};
    const uint32_t hash = HashStringFnv1a(name);
    for (size_t i = 0; i < std::size(kLifeProperties); ++i)
    {
        // The hash is a quick filter; the string comparison keeps two names with the same hash
        // apart.
        if (kLifeProperties[i].mHash == hash && std::strcmp(kLifeProperties[i].mName, name) == 0)
            return PlainFieldInfo(kLifeProperties[i].mType, addresses[i]);
    }
    return PropertyInfo{};
}

void LifeComponent::SetLifeProperty(const char* name, const Value& value, ValueChangeType change)
{
    const PropertyInfo info = GetLifeProperty(name);
    if (info.mType == TypeId::None)
    {
        VEL_REPORT("!useAssert", nullptr, "Property does not exist: %s", name != nullptr ? name : "");
        return;
    }
    if (info.mType == TypeId::Enum8 || info.mType == TypeId::Enum32)
        return;
    ReflectionHelper::ApplyValueChange(info, value, change);
}

void LifeComponent::SetLifeDataValue(const char* name, const Value& value, ValueChangeType change)
{
    if (mData == nullptr)
    {
        VEL_LOG(kLogError, "SetLifeDataValue %s: the life component has no data", name != nullptr ? name : "");
        return;
    }
    const char* text = nullptr;
    // The text "Default", in any letter case, asks for the registry's value; anything else is
    // applied as given.
    if (!value.TryGetCString(text) || strcasecmp(text, "Default") != 0)
    {
        ReflectionHelper::SetPropertyByName(mData, name, value, change, true);
        return;
    }
    // The record is looked up by the owner's data type and name, so a component without an owner
    // cannot restore a default and ends in the log below.
    GameData* record = mOwner != nullptr ? GameDataManager::GetData(mOwner->GetDataType(), mOwner->GetName()) : nullptr;
    LifeData* pristine = record != nullptr ? record->GetLifeData() : nullptr;
    if (pristine == nullptr)
    {
        VEL_LOG(kLogError, "SetLifeDataValue %s: no registry record holds the default", name != nullptr ? name : "");
        return;
    }
    const Value defaultValue = ReflectionHelper::GetValue(pristine->GetFieldByName(name));
    ReflectionHelper::SetPropertyByName(mData, name, defaultValue, change, true);
}

}  // namespace vel
