#pragma once
// A script host for the tests of script actions: the real Lua state with every binding of the
// host, loaded from a scripts folder of the test's own; a world with real things in groups; and
// arguments built from Lua table text. One host at a time: the script host and the world are
// process-wide.
#include "Code/ECS/EntityTestSupport.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Code/Script/ScriptActionArgs.h"

#include "Support/TempDir.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vel
{

class Thing;
class World;

namespace test
{

class ScriptTestHost
{
public:
    // `roomLogic` is the text of the scripts' "RoomLogic.lua"; the default gives the position
    // hook the call log reads ("Room.lua", line 12, depth 1).
    explicit ScriptTestHost(const char* roomLogic = nullptr);
    ~ScriptTestHost();
    ScriptTestHost(const ScriptTestHost&) = delete;
    ScriptTestHost& operator=(const ScriptTestHost&) = delete;

    World& GetWorld() const;
    // A live thing of the id in each of the groups (created when missing); a thing needs one.
    // Each per-thing action that reaches it is told to sSetPropertyRecorder as "SetProperty
    // <action name> <id>" before the thing runs it.
    Thing& AddThing(int32_t id, const std::vector<std::string>& groups);
    static std::function<void(const std::string& call)> sSetPropertyRecorder;

    // Arguments around the table a Lua expression gives ("{ Id = 5 }"), called from the main
    // state; an expression that gives no table makes invalid arguments, as a call with a number.
    ScriptActionArgs MakeArgs(const std::string& expression) const;
    // The table of a Lua expression.
    LuaTable MakeTable(const std::string& expression) const;
    // Runs a chunk; false when it did not compile or raised an error.
    bool Run(const std::string& chunk) const;
    // A Lua expression's value as a boolean.
    bool Holds(const std::string& expression) const;
    // A Lua expression's value as text (tostring); "" when it raised an error.
    std::string Text(const std::string& expression) const;
    // Gives the thing a live entity of the world's process-wide manager, so that handles to it
    // resolve.
    void GiveEntity(Thing& thing);
    // Writes a script file into the host's scripts folder.
    void WriteScript(const std::string& name, const std::string& text) const;

private:
    ScopedJobSystem mJobs{1};
    TestEntityManager mEntities;
    // Handles resolve through the process-wide managers, so the entities things are given live
    // there, whatever earlier tests left in them.
    EntityScope mHandleEntities;
    TempDir mScripts;
    std::string mSavedScriptsFolder;
    std::vector<std::unique_ptr<Thing>> mThings;
};

}  // namespace test
}  // namespace vel
