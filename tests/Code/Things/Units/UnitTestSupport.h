#pragma once
// The unit tests' world: the headless world fixture with its unit records registered, the live
// editor marked as set up (so units do without script tables), the thread's generator seeded, and
// a Lua state for script-action arguments. The weapon pools, which units' weapons fill, are emptied
// after the world, and the players a player unit adds go with it.
#include "Code/Combat/Weapons/BlinkWeapon.h"
#include "Code/Combat/Weapons/GunWeapon.h"
#include "Code/Combat/Weapons/RamWeapon.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/RandomNumberGenerator.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Support/LuaTestState.h"
#include "Support/WorldFixture.h"

#include <lua.hpp>

#include <functional>

namespace vel::test
{

class UnitFixture : public WorldFixture
{
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override
    {
        WorldFixture::SetUp();
        AddUnitRecords();
        LiveEditor::INITIALIZED = true;
        RandomNumberGenerator::SeedThread(62);
        mLua = test::OpenLuaTestState();
    }

    void TearDown() override
    {
        LiveEditor::INITIALIZED = false;
        WorldFixture::TearDown();
        GunWeapon::ClearPool();
        BlinkWeapon::ClearPool();
        RamWeapon::ClearPool();
        PlayerManager::Instance().ShutDown();
        // Last: the things, weapons and players above hold references into the state.
        test::CloseLuaTestState(mLua);
    }

    // Script-action arguments filled by `fill` on a fresh table.
    ScriptActionArgs Args(const std::function<void(const LuaTable&)>& fill = nullptr)
    {
        lua_newtable(mLua);
        const LuaTable table(mLua);
        if (fill)
            fill(table);
        return ScriptActionArgs(table);
    }

    // A fresh list table of the texts, for list arguments.
    LuaTable List(std::initializer_list<const char*> texts)
    {
        lua_newtable(mLua);
        const LuaTable table(mLua);
        int32_t index = 1;
        for (const char* text : texts)
            table.SetString(index++, text);
        return table;
    }

    static void SetVelocity(Unit& unit, Vector2 velocity) { unit.mPhysics->mVelocity = velocity; }

    // An effect record of that name and kind lasting `duration` seconds.
    static EffectData EffectRecord(const char* name, EffectType type, float duration)
    {
        EffectData record;
        record.mName = HashGuid(name);
        record.mDef.mType = type;
        record.mDef.mDuration = duration;
        return record;
    }

    lua_State* mLua = nullptr;
};

}  // namespace vel::test
