#pragma once
// The world of the property, reader and method action tests: the player unit's world (player 0
// steering a "Hero"), a turret carrying the "Pistol" and the "Charger", a "Spark" projectile record
// (100 px/s, range 300, damage radius 40) fired as live projectiles, and action arguments from Lua
// table text in which TURRET, HERO and the words a test names stand for thing ids.
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Things/Units/PlayerUnitTestSupport.h"

#include <lua.hpp>

#include <map>
#include <string>

namespace vel::test
{

class ScriptPropertyFixture : public PlayerUnitFixture
{
protected:
    void SetUp() override
    {
        // Other tests of this program may have cleaned up the world manager's systems.
        EntityManager::InitializeSystems();
        PlayerUnitFixture::SetUp();
        ProjectileData* spark = VEL_NEW(ProjectileData);
        spark->mName = HashGuid("Spark");
        spark->GetThingData()->mDef.mSize = Vector2(8.0f, 8.0f);
        spark->mDef.mSpeed = 100.0f;
        spark->mDef.mMaxSpeed = 100.0f;
        spark->mDef.mRange = 300.0f;
        spark->mDef.mDamageRadius = 40.0f;
        GameDataManager::sProjectileDataMap[spark->mName] = spark;
        mTurret = &ArmedUnit({"Pistol", "Charger"}, Vector2(1500.0f, 1000.0f));
        NameId("TURRET", mTurret->mId);
        NameId("HERO", mPlayer->mId);
    }

    void NameId(const std::string& word, int32_t id) { mWords[word] = id; }

    // Arguments of a Lua table expression, its named words replaced by their ids.
    ScriptActionArgs Call(std::string expression)
    {
        for (const auto& [word, id] : mWords)
        {
            for (size_t at = expression.find(word); at != std::string::npos; at = expression.find(word))
                expression.replace(at, word.size(), std::to_string(id));
        }
        EXPECT_EQ(luaL_dostring(mLua, ("return " + expression).c_str()), 0) << expression;
        return ScriptActionArgs(LuaTable(mLua));
    }

    // A live "Spark" at the location, fired by the owner (none for null).
    Projectile* FireSpark(Thing* owner, Vector2 location = Vector2(2000.0f, 2000.0f))
    {
        Projectile* projectile = ProjectileManager::CreateProjectile(*GameDataManager::GetProjectileData(HashGuid("Spark")));
        if (projectile == nullptr)
            return nullptr;
        FireRequest request;
        request.OwnerId = owner != nullptr ? owner->mId : -1;
        if (!ProjectileManager::FireProjectile(projectile, nullptr, location, request, 0, 0, nullptr))
            return nullptr;
        return projectile;
    }

    // Fired projectiles wait for the projectile manager's next step to join the live list.
    void ActivateProjectiles() { mWorld->mProjectileManager->Update(0.0f); }

    Unit* mTurret = nullptr;
    std::map<std::string, int32_t> mWords;
};

}  // namespace vel::test
