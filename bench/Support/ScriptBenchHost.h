#pragma once
// The script host started for a benchmark on a scripts folder of its own ("Main.lua" empty, the
// given room logic), with a world; taken down at the end in the game's order (the world before the
// scripts), and the folder removed.
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"

#include <lua.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vel::bench
{

constexpr const char* kPlainRoomLogic = "function update( worldTime, unmodifiedTime ) end\n"
                                        "function dispatch( handler, args ) return handler( args ) end\n";

class ScriptBenchHost
{
public:
    explicit ScriptBenchHost(const std::string& roomLogic = kPlainRoomLogic)
    {
        char folderTemplate[] = "/tmp/orvane-bench-XXXXXX";
        const char* folder = mkdtemp(folderTemplate);
        mFolder = folder != nullptr ? folder : "";
        std::ofstream(mFolder + "/Main.lua") << "";
        std::ofstream(mFolder + "/RoomLogic.lua") << roomLogic;
        FileSystem::SetResourceDirectory(kResourceScripts, mFolder);
        World::Init();
        ScriptManager::Reset();
    }

    ~ScriptBenchHost()
    {
        World::Exit();
        ScriptManager::ClearState();
        ScriptManager::LuaInterface.Close();
        if (!mFolder.empty())
        {
            std::error_code error;
            std::filesystem::remove_all(mFolder, error);
        }
    }

    ScriptBenchHost(const ScriptBenchHost&) = delete;
    ScriptBenchHost& operator=(const ScriptBenchHost&) = delete;

    lua_State* State() const { return ScriptManager::LuaInterface.GetState(); }

private:
    std::string mFolder;
};

}  // namespace vel::bench
