#pragma once
// The projectile tests' world: the unit fixture with the projectile pools initialised, a few
// projectile records (the registry owns them), victims whose hits reach the scripts, and helpers
// that fire a record for a shooter and step the world's projectile manager at 60 Hz.
//
//   "Dart"      straight, 600 px/s, range 300, damage 10, a square of 8 px.
//   "Fused"     straight, 100 px/s, no range, a total fuse of 0.5 s.
//   "Piercer"   a Dart that passes through two penetrable units.
//   "Mirror"    a Dart that reflectors turn back.
//   "Hopper"    a Dart with one jump among units only.
//   "Blocker"   a projectile defense of radius 100 around a still projectile.
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/RandomNumberGenerator.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Units/UnitTestSupport.h"
#include "Support/TriggerRecorder.h"

#include <memory>
#include <string>

namespace vel::test
{

class ProjectileFixture : public UnitFixture
{
protected:
    static constexpr float kDartSpeed = 600.0f;
    static constexpr float kDartRange = 300.0f;
    static constexpr float kDartDamage = 10.0f;

    void SetUp() override
    {
        UnitFixture::SetUp();
        InitProjectilePools();
        AddProjectileRecords();
        mScripts = std::make_unique<TriggerRecorder>(
            std::initializer_list<Trigger>{Trigger::OnHit, Trigger::OnProjectileDeath, Trigger::OnDodge,
                                           Trigger::OnProjectileArm});
        mShooter = &SpawnUnitNamed("Walker", Vector2(3900.0f, 2900.0f));
    }

    void TearDown() override
    {
        mScripts.reset();
        UnitFixture::TearDown();
        ProjectileManager::CleanUpProjectilePools();
    }

    static ProjectileData& AddProjectileData(const char* name)
    {
        ProjectileData* record = VEL_NEW(ProjectileData);
        record->mName = HashGuid(name);
        record->GetThingData()->mDef.mSize = Vector2(8.0f, 8.0f);
        GameDataManager::sProjectileDataMap[record->mName] = record;
        return *record;
    }

    static ProjectileData& AddDart(const char* name)
    {
        ProjectileData& dart = AddProjectileData(name);
        dart.mDef.mSpeed = kDartSpeed;
        dart.mDef.mMaxSpeed = kDartSpeed;
        dart.mDef.mRange = kDartRange;
        dart.mDef.mDamage = kDartDamage;
        dart.mDef.mMinVictimZ = 0.0f;
        return dart;
    }

    static void AddProjectileRecords()
    {
        AddDart("Dart");
        ProjectileData& fused = AddDart("Fused");
        fused.mDef.mSpeed = 100.0f;
        fused.mDef.mRange = 0.0f;
        fused.mDef.mTotalFuse = 0.5f;
        AddDart("Piercer").mDef.mNumPenetrations = 2;
        AddDart("Mirror").mDef.mCanBeReflected = true;
        ProjectileData& hopper = AddDart("Hopper");
        hopper.mDef.mNumJumps = 1;
        hopper.mDef.mJumpType = ProjectileJumpType::UNIT_ONLY;
        ProjectileData& blocker = AddProjectileData("Blocker");
        blocker.mDef.mProjectileDefenseRadius = 100.0f;
        blocker.mDef.mCheckUnitImpact = false;
    }

    static ProjectileData& Record(const char* name) { return *GameDataManager::GetProjectileData(HashGuid(name)); }

    // Fires the record from `location` at `angle` for the owner (the shooter when not given, none
    // for null); null when the pool had nothing to give.
    Projectile* Fire(const char* name, Vector2 location, float angle)
    {
        return Fire(name, location, angle, mShooter);
    }

    Projectile* Fire(const char* name, Vector2 location, float angle, Thing* owner)
    {
        Projectile* projectile = ProjectileManager::CreateProjectile(Record(name));
        if (projectile == nullptr)
            return nullptr;
        FireRequest request;
        request.OwnerId = owner != nullptr ? owner->mId : -1;
        request.Angle = angle;
        if (!ProjectileManager::FireProjectile(projectile, nullptr, location, request, 0, 0, nullptr))
            return nullptr;
        return projectile;
    }

    // A unit on no side (so the shooter's projectiles affect it) that stops projectiles and whose
    // hits reach the scripts (its life data asks for them), its script table attached so OnHit is
    // recorded.
    Unit& SpawnVictim(Vector2 location, const char* name = "Turret")
    {
        Unit& unit = SpawnUnitNamed(name, location);
        unit.mUnitData->mDef.mNoAllegiance = true;
        unit.mUnitData->GetThingData()->mDef.mStopsProjectiles = true;
        if (unit.mLife != nullptr && unit.mLife->GetData() != nullptr)
            unit.mLife->GetData()->mTriggerOnHit = true;
        mScripts->AttachTable(unit);
        return unit;
    }

    void Step(int32_t steps = 1)
    {
        for (int32_t i = 0; i < steps; ++i)
        {
            // As the world step does: the systems drive the animations' frames before the things
            // update, and the animations play on after them.
            mWorld->mEntityManager->mQueryRecordCount = 0;
            mWorld->mEntityManager->GetSystemsManager()->RunSystems(kStep);
            mWorld->mThingManagers[1]->Update(kStep);
            AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)]->Update(kStep);
            mWorld->mEntityManager->GetSystemsManager()->PostUpdate();
            GridManager::Update();
        }
    }

    // The damage amounts of the recorded hits, in order.
    std::vector<std::string> HitDamages() const
    {
        std::vector<std::string> damages;
        for (const TriggerCall& call : mScripts->Calls())
        {
            if (call.mTrigger == "OnHit")
                damages.push_back(call.Field("DamageAmount"));
        }
        return damages;
    }

    size_t CountCalls(const char* trigger) const
    {
        size_t count = 0;
        for (const TriggerCall& call : mScripts->Calls())
            count += call.mTrigger == trigger ? 1 : 0;
        return count;
    }

    std::unique_ptr<TriggerRecorder> mScripts;
    // A unit far from the action that owns the fired projectiles.
    Unit* mShooter = nullptr;
};

}  // namespace vel::test
