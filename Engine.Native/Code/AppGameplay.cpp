// The gameplay layer: created once the game data has loaded, emptied again when the world exits.
#include "App.h"

#include "Combat/Effects/Effect.h"
#include "Combat/Projectiles/ProjectileManager.h"
#include "Combat/Weapons/BlinkWeapon.h"
#include "Combat/Weapons/GunWeapon.h"
#include "Combat/Weapons/RamWeapon.h"
#include "ECS/EntityManager.h"
#include "GUI/ScreenManager/ScreenManager.h"
#include "GUI/ScreenManager/Screens/GameplayScreen.h"
#include "GUI/ScreenManager/Screens/InGameUI.h"
#include "Platform/Os/Memory.h"
#include "Players/PlayerManager.h"
#include "World/World.h"

namespace vel
{

void App::CreateGameplayScreen()
{
    World::Init();
    World::Instance()->Init(EntityManager::GetManager(ManagerId::World));
    mScreenManager->AddScreenAt(VEL_NEW(GameplayScreen), false, nullptr);
    mScreenManager->AddScreenAt(VEL_NEW(InGameUI), true, nullptr);
    PlayerManager::Instance().Reset();

    Effect::InitPool();
    InitProjectilePools();
    GunWeapon::InitPool();
    BlinkWeapon::InitPool();
    RamWeapon::InitPool();
}

void App::ClearGameplayPools()
{
    Effect::ClearPool();
    GunWeapon::ClearPool();
    BlinkWeapon::ClearPool();
    RamWeapon::ClearPool();
    ProjectileManager::CleanUpProjectilePools();
}

}  // namespace vel
