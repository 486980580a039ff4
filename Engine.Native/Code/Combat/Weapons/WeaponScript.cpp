// What scripts and the rest of the game read of a weapon rather than drive: its methods and fields
// by name, the search for a nearby danger reported with every fire, and the recall and arming of
// the weapon's projectiles.
#include "Code/Combat/Weapons/Weapon.h"

#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Geometry.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/StringHash.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"

#include <cstring>

namespace vel
{

namespace
{

// Lets scripts run weapon methods and reach weapon fields by name, and steers projectiles the
// weapon has already fired. A method call goes through a name table into a switch that runs the
// matching member; a field lookup hashes the name, confirms the text and hands back an address
// inside the weapon with its type and a read-only mark. Starting and ending a recall share one
// flag on each projectile, mForceOwnerReturn, and clear hit records through the same helper. The
// danger search uses its own projectile test first and turns to units only when no projectile
// matches.
constexpr const char* kWeaponScriptOwner = "Engine.Native/Code/Combat/Weapons/Weapon";

// The projectile's hit records cleared so that it may hit again on its way back.
void AllowRepeatHits(Projectile& projectile)
{
    // Without mRepeatHitOnReturn in its data, a projectile keeps its records when it is turned
    // round by a recall or by the end of one.
    if (!projectile.mProjectileData.mDef.mRepeatHitOnReturn)
        return;
    projectile.mHitThings.clear();
    projectile.mTouchedThings.clear();
}

// Measures plain distance while there is no growing blast and a scaled ellipse around the blast
// front while there is one. With a blast radius of 100, a danger distance of 50 and scales of 1
// and 0.5, the ellipse test gets 150 and 75.
bool IsProjectileDanger(const Projectile& projectile, const Unit& owner)
{
    const ProjectileData::Def& def = projectile.mProjectileData.mDef;
    const float danger = def.mDangerDistance;
    // The negated comparison turns away zero, negative and NaN distances alike. CanAffect then
    // drops projectiles that cannot affect this owner.
    if (!(danger > 0.0f) || !projectile.CanAffect(&owner))
        return false;
    const Vector2 location = owner.GetLocation();
    // With no positive blast speed, or once the blast is over, only the distance to the projectile
    // counts. The bound is strict: an owner exactly 50 away from a danger distance of 50 is not in
    // danger.
    if (!(def.mBlastSpeed > 0.0f) || projectile.IsBlastFinished())
        return Vector2Length(location - projectile.GetLocation()) < danger;
    // The radius changes as the blast grows, so the answer can differ from one call to the next.
    // For a ring with a band of 20 and a radius of 100, an owner inside the unwidened ellipse is
    // not in danger; while the band is at least the radius, that exception does not apply.
    const float radius = projectile.mBlastRadius;
    // The margin is added before scaling, so it is squashed with the blast: a danger distance of
    // 50 reaches only 25 further along an axis scaled by 0.5.
    const float reach = radius + danger;
    if (!IsPointInEllipse(location, projectile.GetLocation(), reach * def.mDamageRadiusScaleX,
                          reach * def.mDamageRadiusScaleY))
        return false;
    // Inside the hollow of a ring blast nothing reaches the owner yet.
    return !(def.mHollowBlastRadiusBand > 0.0f) || def.mHollowBlastRadiusBand >= radius ||
           !IsPointInEllipse(location, projectile.GetLocation(), radius * def.mDamageRadiusScaleX,
                             radius * def.mDamageRadiusScaleY);
}

// Links a row of kWeaponMethods to its case in RunScriptMethod. A new method needs a value here, a
// row and a case; a value without a case would fall through the switch and quietly do nothing.
enum class WeaponMethod : uint8_t
{
    Update,
    SetPerfectChargeWindow,
    ForceCooldown,
    SetAimLineAlpha,
    ForceReload,
    CancelCharge,
    ForceControlRelease,
    RecallProjectiles,
    EndRecallProjectiles,
    ArmProjectiles,
    CalcVelocityMultiplier,
};

struct WeaponMethodEntry
{
    const char* mName;
    WeaponMethod mMethod;
    // When true, RunScriptMethod demands at least one parameter and converts the first to float.
    // Further parameters are ignored.
    bool mTakesParameter;
};

// Names are compared with exact case, and the mixed casing is what scripts have to write:
// "forceReload" is found, "ForceReload" is not. Renaming a row breaks the scripts that use it.
constexpr WeaponMethodEntry kWeaponMethods[] = {
    {"Update", WeaponMethod::Update, true},
    {"setPerfectChargeWindow", WeaponMethod::SetPerfectChargeWindow, true},
    {"forceCooldown", WeaponMethod::ForceCooldown, true},
    {"SetAimlineAlpha", WeaponMethod::SetAimLineAlpha, true},
    {"forceReload", WeaponMethod::ForceReload, false},
    {"cancelCharge", WeaponMethod::CancelCharge, false},
    {"ForceControlRelease", WeaponMethod::ForceControlRelease, false},
    {"RecallProjectiles", WeaponMethod::RecallProjectiles, false},
    {"EndRecallProjectiles", WeaponMethod::EndRecallProjectiles, false},
    {"ArmProjectiles", WeaponMethod::ArmProjectiles, false},
    {"CalcVelocityMultiplier", WeaponMethod::CalcVelocityMultiplier, true},
};

}  // namespace

// Finds the table row, checks the parameter, then dispatches. CalcVelocityMultiplier is the one
// method that returns a result; the others, an unknown name and a missing parameter all give a
// default Value, so the return value does not tell a caller whether anything ran.
Value Weapon::RunScriptMethod(const char* name, const std::vector<Value>& params)
{
    const WeaponMethodEntry* entry = nullptr;
    // A null name matches no row. The loop does not stop at a match, so a duplicate name would
    // resolve to its last row.
    for (const WeaponMethodEntry& candidate : kWeaponMethods)
        if (name != nullptr && std::strcmp(candidate.mName, name) == 0)
            entry = &candidate;
    if (entry == nullptr)
    {
        VEL_REPORT("false", kWeaponScriptOwner, "Method Name Not Found: %s", name != nullptr ? name : "");
        return Value();
    }
    // A missing parameter is reported and the method left alone rather than run on a made-up value.
    VEL_CHECK(!entry->mTakesParameter || !params.empty(), "params.size() >= 1", kWeaponScriptOwner);
    // This return must stay ahead of params[0], since indexing an empty vector is undefined.
    if (entry->mTakesParameter && params.empty())
        return Value();
    // Methods without a parameter get 0 here and their cases do not use it.
    const float parameter = entry->mTakesParameter ? params[0].ToFloat() : 0.0f;
    switch (entry->mMethod)
    {
    case WeaponMethod::Update:
        Update(parameter);
        break;
    case WeaponMethod::SetPerfectChargeWindow:
        SetPerfectChargeWindow(parameter);
        break;
    case WeaponMethod::ForceCooldown:
        ForceCooldown(parameter);
        break;
    case WeaponMethod::SetAimLineAlpha:
        SetAimLineAlpha(parameter);
        break;
    case WeaponMethod::ForceReload:
        StartReload();
        break;
    case WeaponMethod::CancelCharge:
        CancelCharge();
        break;
    case WeaponMethod::ForceControlRelease:
        ForceControlRelease();
        break;
    case WeaponMethod::RecallProjectiles:
        RecallProjectiles();
        break;
    case WeaponMethod::EndRecallProjectiles:
        EndRecallProjectiles();
        break;
    case WeaponMethod::ArmProjectiles:
        ArmProjectiles();
        break;
    case WeaponMethod::CalcVelocityMultiplier:
        return Value(CalcVelocityMultiplier(parameter));
    }
    return Value();
}

// The description is built from the address of the member itself, so it is good only while this
// weapon lives. A null or unknown name gives a default PropertyInfo.
PropertyInfo Weapon::GetFieldByName(const char* name)
{
    if (name == nullptr)
        return PropertyInfo();
    NamedField field;
    // The case labels are hashed at compile time, so two field names with the same hash would fail
    // to build rather than shadow each other.
    switch (HashStringFnv1a(name))
    {
    case HashStringFnv1a("ReloadPaused"):
        // The address carries no type of its own, so in each case the TypeId has to agree with the
        // member's declared type.
        field = {"ReloadPaused", TypeId::Bool, &mReloadPaused};
        break;
    case HashStringFnv1a("RequireControlRelease"):
        field = {"RequireControlRelease", TypeId::Bool, &mRequireControlRelease};
        break;
    case HashStringFnv1a("WasLastFirePerfectCharge"):
        field = {"WasLastFirePerfectCharge", TypeId::Bool, &mWasLastFirePerfectCharge};
        break;
    case HashStringFnv1a("DisableOnNextFire"):
        field = {"DisableOnNextFire", TypeId::Bool, &mDisableOnNextFire};
        break;
    case HashStringFnv1a("Charging"):
        field = {"Charging", TypeId::Bool, &mCharging};
        break;
    case HashStringFnv1a("OutOfManaHintCache"):
        field = {"OutOfManaHintCache", TypeId::Bool, &mOutOfManaHintCache};
        break;
    case HashStringFnv1a("MaxChargeStageCache"):
        field = {"MaxChargeStageCache", TypeId::Bool, &mMaxChargeStageCache};
        break;
    case HashStringFnv1a("LastFireTime"):
        field = {"LastFireTime", TypeId::Float, &mLastFireTime};
        break;
    case HashStringFnv1a("ControlTime"):
        field = {"ControlTime", TypeId::Float, &mControlTime};
        break;
    case HashStringFnv1a("CooldownTimeRemaining"):
        field = {"CooldownTimeRemaining", TypeId::Float, &mCooldownTimeRemaining};
        break;
    case HashStringFnv1a("ChargeTimeRemaining"):
        field = {"ChargeTimeRemaining", TypeId::Float, &mChargeTimeRemaining};
        break;
    case HashStringFnv1a("OwnerId"):
        field = {"OwnerId", TypeId::Int32, &mOwnerId};
        break;
    case HashStringFnv1a("Volley"):
        field = {"Volley", TypeId::Int32, &mVolley};
        break;
    case HashStringFnv1a("OverrideFireRequestTarget"):
        field = {"OverrideFireRequestTarget", TypeId::Int32, &mOverrideFireRequestTarget};
        break;
    case HashStringFnv1a("OverrideWeaponFire"):
        field = {"OverrideWeaponFire", TypeId::String, &mOverrideWeaponFire};
        break;
    case HashStringFnv1a("ValidProjectileData"):
        field = {"ValidProjectileData", TypeId::Bool, &mValidProjectileData};
        break;
    case HashStringFnv1a("ValidSpawnedProjectileData"):
        field = {"ValidSpawnedProjectileData", TypeId::Bool, &mValidSpawnedProjectileData};
        break;
    case HashStringFnv1a("IsDisposed"):
        field = {"IsDisposed", TypeId::Bool, &mIsDisposed};
        break;
    case HashStringFnv1a("NextClipRegenTime"):
        field = {"NextClipRegenTime", TypeId::Float, &mNextClipRegenTime};
        break;
    case HashStringFnv1a("ReloadTimeRemaining"):
        field = {"ReloadTimeRemaining", TypeId::Float, &mReloadTimeRemaining};
        break;
    case HashStringFnv1a("Scatter"):
        field = {"Scatter", TypeId::Float, &mScatter};
        break;
    case HashStringFnv1a("BlastRadiusModifier"):
        field = {"BlastRadiusModifier", TypeId::Float, &mBlastRadiusModifier};
        break;
    case HashStringFnv1a("ClipShotsRemaining"):
        field = {"ClipShotsRemaining", TypeId::Int32, &mClipShotsRemaining};
        break;
    case HashStringFnv1a("CachedOwnerName"):
        field = {"CachedOwnerName", TypeId::StringId, &mCachedOwnerName};
        break;
    default:
        break;
    }
    // An unknown name can share a hash with a listed one, so the text is compared too before an
    // address is given out.
    if (!field.Matches(name))
        return PropertyInfo();
    PropertyInfo info = PlainFieldInfo(field.mType, field.mAddress);
    // Bookkeeping a script must not change: a disposed flag would leak or double-free the pool
    // slot, an owner id would make the weapon act for another unit, and the validity flags and
    // the owner's name follow the records and the owner.
    info.mReadOnly = field.mAddress == &mIsDisposed || field.mAddress == &mOwnerId ||
                     field.mAddress == &mValidProjectileData || field.mAddress == &mValidSpawnedProjectileData ||
                     field.mAddress == &mCachedOwnerName;
    return info;
}

// Every call is refused, whatever the names, and the weapon is left unchanged.
bool Weapon::SetEnumProperty(const char*, const char*)
{
    return false;
}

// Returns the id of the unit behind the danger: the projectile's owner or the threatening unit
// itself. 0 means no danger, or a weapon without an owner. The first match wins, not the nearest,
// so a distant projectile is reported ahead of a closer unit.
int32_t Weapon::FindNearbyDanger() const
{
    const Unit* owner = Owner();
    if (owner == nullptr)
        return 0;
    for (const Projectile* projectile : ProjectileManager::GetActiveProjectiles())
        if (IsProjectileDanger(*projectile, *owner))
            return projectile->mOwnerId;
    for (const Unit* unit : UNITS)
    {
        // A unit on no side is not of its own allegiance: it is still no danger to itself.
        if (unit == owner || unit->IsSameAllegiance(owner))
            continue;
        // A unit without an animation or animation data gets a danger distance of 0, which the
        // test below rejects.
        const AnimationData* data = unit->mAnimation != nullptr ? unit->mAnimation->Data() : nullptr;
        const float danger = data != nullptr ? data->mDef.mDangerDistance : 0.0f;
        if (danger > 0.0f && Vector2Length(unit->GetLocation() - owner->GetLocation()) < danger)
            return unit->mId;
    }
    return 0;
}

void Weapon::RecallProjectiles()
{
    ProjectileManager::ProjectileSet projectiles;
    ProjectileManager::GetProjectilesFromWeapon(this, projectiles);
    for (Projectile* projectile : projectiles)
    {
        // Projectiles already on their way back keep their hit records; clearing them again
        // mid-return could let them hit the same things once more.
        if (projectile->IsReturningToOwner())
            continue;
        projectile->mForceOwnerReturn = true;
        AllowRepeatHits(*projectile);
    }
}

// Undoes a recall for projectiles still on their way back by dropping the flag and turning them
// round.
void Weapon::EndRecallProjectiles()
{
    ProjectileManager::ProjectileSet projectiles;
    ProjectileManager::GetProjectilesFromWeapon(this, projectiles);
    for (Projectile* projectile : projectiles)
    {
        // A projectile that is not returning must be skipped, or the half turn below would send it
        // backwards.
        if (!projectile->IsReturningToOwner())
            continue;
        projectile->mForceOwnerReturn = false;
        // Adds half a turn: an angle of 0 becomes about 3.14. The sum is not wrapped here.
        projectile->SetAngle(projectile->GetAngle() + kPi);
        // The new outward leg counts as another pass, so the records are cleared again where the
        // data allows it.
        AllowRepeatHits(*projectile);
    }
}

// A projectile name in the weapon data takes precedence, and the lookup then gets that name alone,
// with no weapon or owner. Otherwise the projectiles come from the owner's linked weapons. With
// neither a name nor an owner the set stays empty and nothing is armed.
void Weapon::ArmProjectiles()
{
    const HashGuid toArm = mWeaponData->mDef.mProjectileToArm;
    ProjectileManager::ProjectileSet projectiles;
    if (!toArm.empty())
    {
        ProjectileManager::GetProjectilesByName(toArm.c_str(), projectiles);
    }
    else if (Unit* owner = Owner())
    {
        // Linked names for which the owner has no weapon are passed over. Arming waits until every
        // linked weapon has been asked.
        for (HashGuid name : GetLinkedWeaponNames())
            if (const Weapon* linked = owner->mWeapons.GetWeapon(name))
                ProjectileManager::GetProjectilesFromWeapon(linked, projectiles);
    }
    for (Projectile* projectile : projectiles)
        projectile->Arm();
}

}  // namespace vel
