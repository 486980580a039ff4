#pragma once
// The world the script queries and waits are tested in: the player unit's world (units, weapons,
// projectiles, obstacles, player 0 steering a "Hero" through controller 0) with the demo game's own
// scripts loaded, so that script text calls the actions and waits with the demo's wait framework.
// Steps run the world's own step at 60 Hz.
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Units/PlayerUnitTestSupport.h"
#include "Code/World/World.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Support/TempDir.h"

#include <lua.hpp>

#include <string>

namespace vel::test
{

class ScriptQueryWorldFixture : public PlayerUnitFixture
{
protected:
    void SetUp() override
    {
        PlayerUnitFixture::SetUp();
        mSavedScriptsFolder = FileSystem::GetResourceDirectory(kResourceScripts);
        FileSystem::SetResourceDirectory(kResourceScripts, DataPath("../../Content/Scripts"));
        ScriptManager::Reset();
        ASSERT_FALSE(ScriptManager::HasCrashed);
    }

    // The waits go before the scripts: killing them calls into the state and releases their
    // argument tables.
    void TearDown() override
    {
        mWorld->ClearGameEvents();
        ScriptManager::ClearState();
        ScriptManager::LuaInterface.Close();
        FileSystem::SetResourceDirectory(kResourceScripts, mSavedScriptsFolder);
        PlayerUnitFixture::TearDown();
    }

    void StepWorld(int32_t steps = 1)
    {
        for (int32_t i = 0; i < steps; ++i)
            mWorld->Update(kStep);
    }

    // Runs a chunk; false when it did not compile or raised an error.
    static bool Run(const std::string& chunk)
    {
        return ScriptManager::LuaInterface.RunString(chunk.c_str(), "Test") == 0;
    }

    // A Lua expression's value as text (tostring); "" when it raised an error.
    static std::string Text(const std::string& expression)
    {
        const LuaInterface& lua = ScriptManager::LuaInterface;
        lua.Push(lua.CompileString(("return tostring( " + expression + " )").c_str(), "Test"));
        if (lua.PCall(0, 1) != 0)
        {
            lua.Pop(1);
            return std::string();
        }
        std::string text = lua.ToString(-1);
        lua.Pop(1);
        return text;
    }

    static std::string Id(const Thing& thing) { return std::to_string(thing.mId); }

    std::string mSavedScriptsFolder;
};

}  // namespace vel::test
