// The gameplay layer: created once the game data has loaded, emptied again when the world exits.
#include "Code/App.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/BlinkWeapon.h"
#include "Code/Combat/Weapons/GunWeapon.h"
#include "Code/Combat/Weapons/RamWeapon.h"
#include "Code/ECS/EntityManager.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Players/PlayerManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

namespace vel
{

// World::Init must come first, since the next line uses World::Instance() without a null check.
// The screens are built from mScreenManager, so it has to exist before this call.
void App::CreateGameplayScreen()
{
    World::Init();
    World::Instance()->Init(EntityManager::GetManager(ManagerId::World));
    mScreenManager->AddScreenAt(VEL_NEW(GameplayScreen, mScreenManager), false, nullptr);
    mScreenManager->AddScreenAt(VEL_NEW(InGameUI, mScreenManager), true, nullptr);
    PlayerManager::Instance().Reset();

    Effect::InitPool();
    InitProjectilePools();
    GunWeapon::InitPool();
    BlinkWeapon::InitPool();
    RamWeapon::InitPool();
}

// Empties the same five groups of pools that CreateGameplayScreen fills, and nothing else: the
// world and the two screens are left alone. A pool added there needs its counterpart here.
void App::ClearGameplayPools()
{
    Effect::CleanUpPool();
    GunWeapon::ClearPool();
    BlinkWeapon::ClearPool();
    RamWeapon::ClearPool();
    ProjectileManager::CleanUpProjectilePools();
}

}  // namespace vel
