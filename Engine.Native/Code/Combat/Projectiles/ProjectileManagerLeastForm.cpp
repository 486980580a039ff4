// Stand-ins of the projectile manager's steps until combat is built: with no projectile ever
// fired, the update, clear and gather steps have nothing to do and no weapon has a live projectile.
// They report through ProjectileManager::sCallRecorder: "Update", "Clear", "GatherDrawables",
// "GetFirstLiveProjectile <weapon name>". The counts answer 0, silently: weapons ask every step.
#include "Code/Combat/Projectiles/ProjectileManager.h"

#include "Code/Combat/Weapons/Weapon.h"

#include <string>

namespace vel
{

LeastFormCallRecorder ProjectileManager::sCallRecorder;

namespace
{
void Report(const std::string& call)
{
    ReportLeastFormCall(ProjectileManager::sCallRecorder, "The projectile manager", call);
}
}  // namespace

void ProjectileManager::Update(float dt)
{
    Report("Update");
}

void ProjectileManager::Clear()
{
    Report("Clear");
}

Projectile* ProjectileManager::GetFirstLiveProjectile(const Weapon* weapon)
{
    Report(std::string("GetFirstLiveProjectile ") + (weapon != nullptr ? weapon->GetName().c_str() : ""));
    return nullptr;
}

uint32_t ProjectileManager::CountProjectilesFromWeapon(const Weapon*)
{
    return 0;
}

uint32_t ProjectileManager::CountProjectilesFromWeaponName(HashGuid)
{
    return 0;
}

uint32_t ProjectileManager::CountProjectilesByName(HashGuid)
{
    return 0;
}

void ProjectileManager::GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists)
{
    Report("GatherDrawables");
}

}  // namespace vel
