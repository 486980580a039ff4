#pragma once
// The world of the tests of the actions that spawn, move and place things: the weapon tests' world
// (units, obstacles and projectiles), two obstacle records ("Crate", a 32 pixel prop that blocks
// nothing; "Wall", a 128 pixel block that stops units and projectiles) and script arguments
// written as the text of a Lua table.
#include "Code/Combat/Weapons/WeaponTestSupport.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Things/Obstacles/Obstacle.h"

#include "Support/AssertRecorder.h"

#include <lua.hpp>

#include <string>

namespace vel::test
{

class ScriptActionWorldFixture : public WeaponFixture
{
protected:
    void SetUp() override
    {
        // Other tests of this program may have cleaned up the world manager's systems.
        EntityManager::InitializeSystems();
        WeaponFixture::SetUp();
        AddObstacleData("Crate", false, false, 32.0f);
        AddObstacleData("Wall", true, true, 128.0f);
    }

    // The arguments of a Lua table expression ("{ Id = 5 }").
    ScriptActionArgs Lua(const std::string& expression)
    {
        const std::string chunk = "return " + expression;
        EXPECT_EQ(luaL_dostring(mLua, chunk.c_str()), 0) << expression;
        return ScriptActionArgs(LuaTable(mLua));
    }

    Obstacle& SpawnObstacleAt(const char* name, Vector2 location) { return ObstacleOf(Spawn(name, location)); }

    static std::string IdOf(const Thing& thing) { return std::to_string(thing.mId); }
};

// Three crates in an L (mean (133.3, 200)) and a fourth crate to send them to.
class CratesInAnLFixture : public ScriptActionWorldFixture
{
protected:
    void SetUp() override
    {
        ScriptActionWorldFixture::SetUp();
        mA = &SpawnObstacleAt("Crate", Vector2(100, 100));
        mB = &SpawnObstacleAt("Crate", Vector2(200, 100));
        mC = &SpawnObstacleAt("Crate", Vector2(100, 400));
        mDestination = &SpawnObstacleAt("Crate", Vector2(1000, 1000));
    }

    std::string Movers() const { return "Ids = { " + IdOf(*mA) + ", " + IdOf(*mB) + ", " + IdOf(*mC) + " }"; }

    Obstacle* mA = nullptr;
    Obstacle* mB = nullptr;
    Obstacle* mC = nullptr;
    Obstacle* mDestination = nullptr;
};

}  // namespace vel::test
