// How a projectile ends: its detonation into a blast that grows over time and hits what lies
// inside it (each victim once per detonation), its death with its effects and the death trigger,
// and the spawning of the projectiles, units or obstacles its data names for detonation, death and
// dissipation.
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <cfloat>
#include <cmath>

namespace vel
{

namespace
{

constexpr const char* kDetonationOwner = "Engine.Native/Code/Combat/Projectiles/Projectile";
// A player's own blast wider than this must grow: an instant one hits the whole screen at once.
constexpr float kPlayerInstantBlastRadius = 230.0f;
// The comparison is strict, so a speed of exactly 3001 passes and anything faster is reported like
// an instant blast.
constexpr float kPlayerFastestBlastSpeed = 3001.0f;
// Live channels the detonation and dissipation sounds may fill before new ones are refused.
constexpr int32_t kDetonateSoundCap = 46;
constexpr int32_t kDissipateSoundCap = 16;
constexpr float kMilliradians = 1000.0f;

// The manager can be null, and both Detonate and Die check for that before creating effects.
AnimationManager* DetonationAnimations()
{
    return AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
}

// The projectile's look handed to an effect that outlives it.
void TakeOverLook(Animation* effect, const Projectile& projectile)
{
    // The copy comes first so that the cleared time modifier and the height set afterwards have
    // the last word.
    effect->CopyState(projectile.mAnimation, false);
    Animation::ClearTimeModifier(effect);
    Animation::SetZLocation(effect, projectile.GetZLocation(), false);
}

// Whether the thing's armour arc takes a hit travelling at `angle`.
bool ArmourCovers(const Thing& thing, float angle)
{
    // Answers for partial armour only: a thing without life, or with coverage of a full circle or
    // more, gives false.
    const LifeComponent* life = thing.mLife;
    if (life == nullptr || !(life->mArmorCoverage < kTwoPi))
        return false;
    // Adding pi turns the direction of travel into the side the hit comes from. A thing facing 0
    // struck by a hit travelling at pi is struck from the front, a difference of 0; coverage of pi
    // takes hits up to pi/2 either side.
    return AngleDifference(thing.GetAngle(), angle + kPi) <= life->mArmorCoverage * 0.5f;
}

}  // namespace

// --- Detonation and blast ---

void Projectile::Detonate()
{
    // Calls made after the last detonation change nothing.
    if (IsDoneDetonating())
        return;
    const ProjectileData::Def& def = mProjectileData.mDef;
    // The count also tells the first detonation from later ones, for its sound, and lets the debug
    // view leave a single circle per detonation.
    ++mDetonationCount;
    mDetonated = true;
    // Timer and radius start afresh for each detonation and must be set before ApplyBlast, which
    // grows the radius from here.
    mBlastTimeRemaining = def.mBlastDuration;
    mBlastRadius = def.mBlastStartRadius;
    // This only reports; the detonation goes on unchanged. A radius of 300 with a speed of 0 is
    // reported if the owner is the first player's unit.
    if (def.mDamageRadius > kPlayerInstantBlastRadius &&
        (def.mBlastSpeed <= 0.0f || def.mBlastSpeed > kPlayerFastestBlastSpeed))
    {
        const Thing* playerUnit = PlayerManager::Instance().GetFirstPlayerUnit();
        if (playerUnit != nullptr && playerUnit == Owner())
            VEL_REPORT("false", kDetonationOwner,
                       "Projectile %s with DamageRadius %f, needs a slower, non-instant BlastSpeed",
                       mProjectileData.mName.c_str(), static_cast<double>(def.mDamageRadius));
    }
    // Clearing lets a later detonation hit the same victims again; a retained record carries over
    // from one detonation to the next.
    if (!def.mRetainDetonationHitRecord)
        mBlastVictims.clear();
    if (!def.mSpawnOnDetonate.empty())
        SpawnProjectiles(def.mSpawnOnDetonate);
    const Vector2 hitLocation = GetHitLocation();
    const float fullRadius = def.mDamageRadius * mBlastRadiusModifier;
    AnimationManager* animations = DetonationAnimations();
    if (!def.mDetonateFx.empty() && animations != nullptr)
    {
        if (Animation* effect = animations->CreateAnimation(def.mDetonateFx, this, hitLocation, nullptr))
        {
            // The effect takes the full radius at once, even when the blast itself still has to
            // grow to it.
            effect->SetScaleRadius(fullRadius);
            Animation::ClearTimeModifier(effect);
            const AnimationData* data = effect->Data();
            // The offsets are meant for a reference radius and grow with the blast: an X offset of
            // 40 at a reference of 200 becomes up to 60 either way for a radius of 300. A
            // reference of 0 is skipped, as it would be the divisor.
            if (data != nullptr && data->mDef.mRandomOffsetScaleRadius != 0.0f &&
                (data->mDef.mRandomOffsetX != 0.0f || data->mDef.mRandomOffsetY != 0.0f))
            {
                const Vector2 offset(RandomFloatRange(-data->mDef.mRandomOffsetX, data->mDef.mRandomOffsetX),
                                     RandomFloatRange(-data->mDef.mRandomOffsetY, data->mDef.mRandomOffsetY));
                effect->SetLocation(hitLocation + offset * (fullRadius / data->mDef.mRandomOffsetScaleRadius));
            }
            if (mElapsedTimeMultiplier != 1.0f && def.mUseAttachedToTimeMultiplier)
                effect->AttachTimeModifier(this);
        }
    }
    if (!def.mDetonateAnimation.empty())
        SetAnimation(def.mDetonateAnimation);
    if (def.mHideGraphicOnDetonate)
    {
        // The flag goes first so that the draw grid is updated with the projectile already hidden.
        mVisible = false;
        UpdateDrawGrid();
    }
    if (def.mDetonateSound.IsValid())
        SoundCue(def.mDetonateSound).PlayAtPositionLimited(hitLocation, nullptr, kDetonateSoundCap);
    // The id is kept because Die may fade this sound out.
    if (mDetonationCount == 1 && def.mFirstDetonateSound.IsValid())
        mFirstDetonateSoundId = static_cast<uint32_t>(
            SoundCue(def.mFirstDetonateSound).PlayAtPositionLimited(hitLocation, nullptr, kDetonateSoundCap));
    // With a time step of 0, an instant blast jumps to its full radius and hits now. A growing one
    // stays at its start radius, so it hits at once only if that is above 0.
    ApplyBlast(0.0f);
    if (Owner() != nullptr && def.mCheckObstacleImpact)
    {
        ObstacleManager* obstacles = ObstacleManager::Instance();
        // The grid is asked for a square around the hit, and IsInBlast then drops what lies in its
        // corners. A radius of 150.5 rounds up to 151, which gives a square 302 wide.
        const int32_t half = static_cast<int32_t>(std::ceil(def.mDamageRadius));
        const Rectangle area(static_cast<int32_t>(std::floor(hitLocation.x)) - half,
                             static_cast<int32_t>(std::floor(hitLocation.y)) - half, half * 2, half * 2);
        for (uint32_t handle : GridManager::GetObstacles(area, false, false, true))
        {
            const Obstacle* obstacle = obstacles != nullptr ? obstacles->GetObstacle(handle) : nullptr;
            if (obstacle != nullptr && IsInBlast(obstacle))
                obstacles->AddMovementReaction(handle);
        }
    }
}

// False means the blast is over in the moment of Detonate, whose own ApplyBlast call is then the
// only one.
bool Projectile::IsBlastActive() const
{
    return mProjectileData.mDef.mBlastSpeed > 0.0f || mProjectileData.mDef.mBlastDuration > 0.0f;
}

// Moves the blast on by one time step and returns true when that ended the projectile through Die.
// The timer runs down at one of two places: before the check for being done when the blast expands
// during detonation, otherwise only after the last detonation.
bool Projectile::UpdateBlast(float dt)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (def.mExpandBlastDuringDetonation && IsBlastActive())
    {
        ApplyBlast(dt);
        mBlastTimeRemaining -= dt;
    }
    if (!IsDoneDetonating())
        return false;
    if (!def.mExpandBlastDuringDetonation)
    {
        if (IsBlastActive())
            ApplyBlast(dt);
        mBlastTimeRemaining -= dt;
    }
    if (IsBlastFinished())
    {
        // Null marks an end without a struck thing, so the dissipation effects, sound and spawns
        // run too.
        Die(nullptr);
        return true;
    }
    // While the blast lasts it follows a living parent; beams keep their own place.
    if (const Thing* parent = mParent.Get(); parent != nullptr && !parent->mDead && def.mType != ProjectileType::BEAM)
        SetLocation(parent->GetLocation());
    return false;
}

// Called with 0 by Detonate and with the frame's time by UpdateBlast. It sets the radius first,
// then the graphic, then hits, so victims are sought with the new radius.
void Projectile::ApplyBlast(float dt)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    const float fullRadius = def.mDamageRadius * mBlastRadiusModifier;
    if (def.mBlastSpeed <= 0.0f)
    {
        mBlastRadius = fullRadius;
    }
    else
    {
        // On the way back to the owner the blast shrinks to nothing instead of growing.
        const float target = IsReturningToOwner() ? 0.0f : fullRadius;
        // The modifier scales the speed as well as the radius, so the growth time stays the same:
        // from 0, a radius of 400 at speed 800 takes 0.5 seconds, and a modifier of 2 makes that
        // 800 at 1600, again 0.5.
        const float step = dt * def.mBlastSpeed * mBlastRadiusModifier;
        // The last step lands exactly on the target: at 290 with a target of 300 and a step of 20
        // the radius becomes 300, not 310. IsBlastFinished relies on the target being reached.
        if (std::fabs(target - mBlastRadius) <= step)
            mBlastRadius = target;
        else
            mBlastRadius += target > mBlastRadius ? step : -step;
    }
    // With mAnimIgnoreBlastRadius the graphic shows the full size from the start while the hits
    // still follow the growing radius.
    if (!def.mDrawAsBeam)
        SetAttachedAnimationRadius(def.mAnimIgnoreBlastRadius ? fullRadius : mBlastRadius);
    if (mBlastRadius <= 0.0f)
        return;
    HitBlastVictims();
}

bool Projectile::IsBlastFinished() const
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (mBlastTimeRemaining > 0.0f)
        return false;
    if (def.mBlastSpeed <= 0.0f)
        return true;
    if (mBlastRadius >= def.mDamageRadius * mBlastRadiusModifier)
        return true;
    return IsReturningToOwner() && mBlastRadius <= 0.0f;
}

// --- Death ---

void Projectile::Die(Thing* hitThing)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    const Vector2 location = GetLocation();
    AnimationManager* animations = DetonationAnimations();
    // Silence covers the visual effects only; sounds, spawns and the trigger still run.
    if (!mSilent && animations != nullptr)
    {
        if (hitThing == nullptr && !def.mDissipateFx.empty())
        {
            if (Animation* effect = animations->CreateAnimation(def.mDissipateFx, nullptr, location, nullptr))
            {
                TakeOverLook(effect, *this);
                // Effects can be chained through their child animations, and each link needs the
                // look, or only the first would match the projectile.
                for (Animation* child = effect->pChildAnimation; child != nullptr; child = child->pChildAnimation)
                {
                    TakeOverLook(child, *this);
                    if (child->Data() != nullptr && child->Data()->mDef.mUseAttachedGroup)
                        child->mGroup = GetGroup();
                }
            }
        }
        // When the projectile is armed, the armed effect replaces the plain one instead of adding
        // to it.
        const bool armedEffect = !def.mArmedDeathFx.empty() && mArmed;
        if (!def.mDeathFx.empty() || armedEffect)
        {
            const HashGuid name = armedEffect ? def.mArmedDeathFx : def.mDeathFx;
            if (Animation* effect = animations->CreateAnimation(name, nullptr, location, nullptr))
                TakeOverLook(effect, *this);
        }
    }
    if (hitThing == nullptr)
    {
        // The sound does not depend on the spawn: it plays even if SpawnProjectiles then refuses
        // by chance or for want of arming.
        if (def.mSpawnOnDissipateSound.IsValid())
            SoundCue(def.mSpawnOnDissipateSound).PlayAtPositionLimited(location, nullptr, kDissipateSoundCap);
        SpawnProjectiles(def.mSpawnOnDissipate);
    }
    // Runs for hits and dissipation alike, and rolls its own spawn chance apart from the call
    // above.
    SpawnProjectiles(def.mSpawnOnDeath);

    if (Thing* owner = Owner())
    {
        if (!def.mOnDeathFiredByAnimation.empty())
            owner->SetAnimation(def.mOnDeathFiredByAnimation);
        if (!mOwnerDeathAnimation.empty())
            owner->SetAnimation(mOwnerDeathAnimation);
        if (Unit* unit = owner->cast<Unit>())
        {
            Weapon* weapon = GetLiveWeapon();
            // Fire-end effects wait for the death of the projectile flagged for them, and are
            // dropped if the weapon is no longer live.
            if (mFireEndProjectile && weapon != nullptr)
            {
                weapon->ApplyTriggeredEffects(unit, unit->GetAngle(), EffectTrigger::FireEnd);
                const HashGuid fireEndControl = weapon->GetWeaponData().mDef.mAddControlOnFireEnd;
                if (!fireEndControl.empty())
                    if (Weapon* control = unit->mWeapons.GetWeapon(fireEndControl))
                        unit->mWeapons.AddControl(control);
            }
            // A control is added only if the unit holds a weapon of that name.
            for (HashGuid name : {def.mAddControlOnDeath, def.mAddControlOnDeath2})
                if (!name.empty())
                    if (Weapon* control = unit->mWeapons.GetWeapon(name))
                        unit->mWeapons.AddControl(control);
        }
    }

    bool blocked = false;
    // With nothing struck now, the last thing hit in flight is used, so a projectile that passed
    // through something can still report a block. If that thing no longer exists, the death counts
    // as not blocked.
    const Thing* struck = hitThing;
    float angle = 0.0f;
    if (struck != nullptr)
    {
        angle = GetImpactAngle(struck);
    }
    else if (!mHitThings.empty())
    {
        World* world = World::Instance();
        struck = world != nullptr ? world->GetThing(static_cast<int32_t>(mHitThings.back())) : nullptr;
        // The direction from that thing to the projectile's present place stands in for the
        // direction of travel.
        if (struck != nullptr)
            angle = AngleTo(struck->GetLocation(), location);
    }
    // Invulnerability blocks from any side. The armour arc needs two different locations, since
    // there is no direction between equal ones.
    if (struck != nullptr)
        blocked = struck->IsInvulnerable() ||
                  (struck->GetLocation() != location && !def.mIgnoreCoverageAngles && ArmourCovers(*struck, angle));

    // Dying during a pause would otherwise leave the attached animations marked to skip their
    // updates.
    if (mPauseTimeRemaining > 0.0f)
    {
        for (const std::vector<Animation*>* list : {&mAttachedAnimsFront, &mAttachedAnimsBack})
            for (Animation* animation : *list)
                if (EntityManager* entities = EntityManager::ForEntity(animation->mEntity))
                    entities->RemoveComponent(animation->mEntity, ComponentManager::SkipUpdate);
    }
    if (def.mStopSoundOnFinishFade > 0.0f)
        AudioManager::FadeOutSound(static_cast<int32_t>(mFirstDetonateSoundId), def.mStopSoundOnFinishFade);
    // The death trigger reports whether this death has a hit thing and whether the projectile was
    // turned back, whatever it met earlier in its flight.
    mHasImpact = hitThing != nullptr;
    mDeflected = mReflected;
    // Called last, so that a script reading the projectile finds both flags above already set.
    ScriptManager::OnProjectileDeath(this, hitThing, blocked);
}

// --- Spawning ---

float Projectile::SnapSpawnAngle(float angle, float degrees)
{
    const int32_t step = static_cast<int32_t>(degrees * kPi / 180.0f * kMilliradians);
    const int32_t value = static_cast<int32_t>(angle * kMilliradians);
    // A step under one milliradian cannot snap anything.
    if (step <= 0)
        return angle;
    const int32_t lower = (value / step) * step;
    const int32_t snapped = (lower + step - value) < (value - lower) ? lower + step : lower;
    return static_cast<float>(snapped) / kMilliradians;
}

// What the name refers to depends on mSpawnType: a unit, an obstacle, or otherwise a projectile.
// The gates below apply to the whole batch, so one chance roll decides for all its spawns.
void Projectile::SpawnProjectiles(HashGuid name)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (name.empty() || mBlockSpawns)
        return;
    // A chance of 0 or less means no roll at all, and the spawn goes ahead.
    if (def.mSpawnChance > 0.0f && !RandomChance(def.mSpawnChance))
        return;
    if (def.mSpawnIfArmed && !mArmed)
        return;
    Thing* owner = Owner();
    Unit* ownerUnit = owner != nullptr ? owner->cast<Unit>() : nullptr;
    Weapon* weapon = GetLiveWeapon();
    // Makes room for one more under the cap: with 3 alive and a cap of 3, 3 - 3 + 1 = 1 is
    // removed; with 2 alive, none.
    if (def.mFizzleOldSpawnsOnDetonate && owner != nullptr)
    {
        const int32_t fizzles =
            static_cast<int32_t>(UnitManager::CountUnitsByName(name, owner, false)) - def.mSpawnCap + 1;
        for (int32_t i = 0; i < fizzles; ++i)
        {
            // A cap of 0 or less asks for more than there are: stop when none is left.
            Unit* oldest = UnitManager::GetOldestUnitByName(name, owner);
            if (oldest == nullptr)
                break;
            // A unit with a script table is left to its script to end; any other is marked dead
            // directly.
            if (oldest->mScriptTable.IsValid())
                ScriptManager::CallFunction("FizzleOldSpawn", oldest->mScriptTable);
            else
                oldest->MarkDead();
        }
    }
    // The offset serves units and obstacles; projectiles start from the plain location.
    const Vector2 spawnPoint = GetLocation() + Vector2(0.0f, def.mSpawnOffsetY);
    // The fixed count holds only while both bounds are 0; otherwise a random count replaces it.
    int32_t count = def.mSpawnCount;
    if (def.mSpawnCountMin != 0 || def.mSpawnCountMax != 0)
        count = RandomIntRange(def.mSpawnCountMin, def.mSpawnCountMax);
    const auto isBlocked = [](Vector2 point) {
        return GridManager::IsLocationBlocked(point, false, true, true, true, false, true);
    };

    if (def.mSpawnType == GameDataType::Unit || def.mSpawnType == GameDataType::Obstacle)
    {
        HashGuid groupName;
        if (!def.mSpawnGroup.empty())
        {
            // The group is made sure of before the loop, so it exists when the first spawn joins
            // it.
            if (World* world = World::Instance(); world != nullptr && world->GetGroupManager() != nullptr)
                world->GetGroupManager()->GetOrCreateGroup(def.mSpawnGroup);
            groupName = def.mSpawnGroup;
        }
        for (int32_t i = 0; i < count; ++i)
        {
            VEL_CHECK(!mGroupNames.empty(), "GetGroupNames().size()", kDetonationOwner,
                      "(GetGroupNames().size() == 0) ");
            if (def.mSpawnType == GameDataType::Obstacle)
            {
                ObstacleManager* obstacles = ObstacleManager::Instance();
                if (obstacles == nullptr)
                    return;
                uint32_t handle = 0;
                // An obstacle takes the projectile's groups only when no spawn group is named.
                // Units go by mSpawnsInheritGroups instead.
                const std::vector<HashGuid> groups = groupName.empty() ? mGroupNames : std::vector<HashGuid>();
                obstacles->Create(handle, name, spawnPoint, groups, groupName, true);
                const Obstacle* obstacle = handle != 0 ? obstacles->GetObstacle(handle) : nullptr;
                // The weapon keeps the ids of what its projectiles spawned, units as well as
                // obstacles.
                if (obstacle != nullptr && weapon != nullptr)
                    weapon->mOwnedThingIds.push_back(obstacle->mId);
                continue;
            }
            if (def.mSkipSpawnsIfBlocked && isBlocked(spawnPoint))
                continue;
            const std::vector<HashGuid> groups = def.mSpawnsInheritGroups ? mGroupNames : std::vector<HashGuid>();
            Unit* unit = UnitManager::CreateEnemyUnitByName(name, spawnPoint, groups, groupName, true, ownerUnit);
            if (unit == nullptr)
                continue;
            // This tests where the unit really stands after creation, while the skip above tests
            // the intended point and creates nothing. A unit marked dead here is still turned and
            // recorded below.
            if (def.mDestroySpawnsIfBlocked && isBlocked(unit->GetLocation()))
                unit->MarkDead();
            float angle = GetAngle();
            if (def.mSpawnSnapToNearestAngle > 0.0f)
                angle = SnapSpawnAngle(angle, def.mSpawnSnapToNearestAngle);
            // The goal turns too, or the unit's first step would turn it back.
            unit->SnapToAngle(angle);
            // A projectile that was turned back brings its units over to the first player's side,
            // with the longest duration a float can hold.
            if (mReflected)
                unit->mStatus.ToggleCharm(FLT_MAX, PlayerManager::Instance().GetFirstPlayer());
            if (weapon != nullptr)
                weapon->mOwnedThingIds.push_back(unit->mId);
        }
        return;
    }

    // The weapon's own data wins when its name matches, ahead of the shared data of that name. The
    // name "this" repeats the projectile's own data.
    const ProjectileData* data = nullptr;
    if (weapon != nullptr && weapon->GetSpawnedProjectileData() != nullptr &&
        weapon->GetSpawnedProjectileData()->mName == name)
        data = weapon->GetSpawnedProjectileData();
    else if (name == HashGuid("this"))
        data = &mProjectileData;
    else
        data = GameDataManager::GetProjectileData(name);
    VEL_CHECK(data != nullptr, "data != nullptr", kDetonationOwner, "Projectile does not exist: %s", name.c_str());
    if (data == nullptr)
        return;
    const float baseAngle = GetAngle();
    const Thing* parent = mParent.Get();
    const bool attachedToLiveParent = parent != nullptr && !parent->mDead;
    for (int32_t i = 0; i < count; ++i)
    {
        float angle = baseAngle;
        // An arc of 1.2 with 4 even spawns gives -0.6, -0.2, 0.2 and 0.6 around the base angle;
        // count > 1 keeps the divisor above 0. Without an arc, 4 even spawns stand pi/2 apart,
        // divided by the full count because the first and last would otherwise coincide. The
        // remaining cases are random.
        if (def.mSpawnArc != 0.0f && count > 1)
            angle = def.mSpawnsEvenlySpaced ? baseAngle - def.mSpawnArc / 2.0f +
                                                  static_cast<float>(i) * def.mSpawnArc / static_cast<float>(count - 1)
                                            : baseAngle - def.mSpawnArc / 2.0f + RandomFloatRange(0.0f, def.mSpawnArc);
        else if (def.mSpawnsEvenlySpaced)
            angle = baseAngle + static_cast<float>(i) * kTwoPi / static_cast<float>(count);
        else
            angle = RandomFloat(kTwoPi);
        // A projectile without an owner spawns no further projectiles.
        if ((def.mSkipSpawnsIfBlocked && isBlocked(GetLocation())) || Owner() == nullptr)
            continue;
        FireRequest request;
        request.OwnerId = mOwnerId;
        request.Angle = angle;
        // An exhausted pool has reported; the spawn is skipped.
        Projectile* projectile = ProjectileManager::CreateProjectile(*data);
        if (projectile == nullptr ||
            !ProjectileManager::FireProjectile(projectile, weapon, GetLocation(), request, mFireIndex, -1, this))
            continue;
        // The new projectile carries on the state of this one: spawns of a reflected projectile
        // count as reflected too, and their blasts keep the same radius modifier.
        projectile->mUseStartMarker = mUseStartMarker;
        projectile->mReflected = mReflected;
        projectile->mBlastRadiusModifier = mBlastRadiusModifier;
        if (attachedToLiveParent && def.mSpawnsInheritAttach)
            projectile->AttachTo(mParent.Get(), Vector2());
        // Flattens a ring of spawns into an ellipse: with a scale of 0.5, one flying at angle 0
        // keeps its full speed and one at pi/2 gets half.
        if (def.mSpawnsSpeedModifierScaleY > 0.0f)
            projectile->MultiplySpeed(1.0f + std::fabs(std::sin(angle)) * (def.mSpawnsSpeedModifierScaleY - 1.0f));
        if (def.mSpawnsInheritIgnores)
            projectile->mTouchedThings = mTouchedThings;
    }
}

}  // namespace vel
