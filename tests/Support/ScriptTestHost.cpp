/*
 * Runs a world and the script manager on a temporary scripts folder holding a minimal framework.
 * The constructor redirects the folder, writes the scripts, sets up the systems and the world and
 * then resets the script manager. Run, Holds, Text and MakeTable all evaluate Lua in the one state
 * of ScriptManager::LuaInterface and pop what a failed call leaves on its stack. The world, the
 * script manager and the random number registry are process-wide, so two hosts must not overlap.
 */
#include "Support/ScriptTestHost.h"

#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/RandomNumberGenerator.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"

#include <lua.h>

namespace vel::test
{

namespace
{

// What the host caches from the scripts' framework.
constexpr const char* kHostMain = R"(
function update() end
function dispatch( handler, args ) return handler( args ) end
)";

constexpr const char* kHostRoomLogic = R"(
function SetCurrentLine() _currentLine = 12; _currentStackLevel = 1; _currentFileName = "Scripts/Room.lua" end
)";

class RecordingThing : public Thing
{
public:
    void SetProperty(ScriptActionType action, ScriptActionArgs& args) override
    {
        // Recorded before the base class acts, so calls it sets off in turn appear after this one.
        // Thing 7 gives "SetProperty", the action's name and "7".
        if (ScriptTestHost::sSetPropertyRecorder)
            ScriptTestHost::sSetPropertyRecorder(std::string("SetProperty ") + ScriptAction::GetName(action) + " " +
                                                 std::to_string(mId));
        Thing::SetProperty(action, args);
    }
};

}  // namespace

// Shared by all recording things; the host neither sets nor clears it.
std::function<void(const std::string& call)> ScriptTestHost::sSetPropertyRecorder;

ScriptTestHost::ScriptTestHost(const char* roomLogic)
{
    mSavedScriptsFolder = FileSystem::GetResourceDirectory(kResourceScripts);
    FileSystem::SetResourceDirectory(kResourceScripts, mScripts.Path());
    RandomNumberGenerator::ResetRegistry();
    RandomNumberGenerator::Create(1);
    mScripts.Write("Main.lua", kHostMain);
    // A test's own text replaces the default script whole.
    mScripts.Write("RoomLogic.lua", roomLogic != nullptr ? roomLogic : kHostRoomLogic);
    mEntities->GetSystemsManager()->Initialize();
    World::Init();
    World::Instance()->Init(*mEntities);
    World::Instance()->Clear(true);
    ScriptManager::Reset();
}

// The world goes before the scripts, as at the game's exit: its events still call into the state
// and release their argument tables when they are killed.
ScriptTestHost::~ScriptTestHost()
{
    World::Exit();
    ScriptManager::ClearState();
    ScriptManager::LuaInterface.Close();
    mEntities->GetSystemsManager()->CleanUp();
    // The world was given plain pointers to these things, so they are freed only after it has
    // gone.
    mThings.clear();
    RandomNumberGenerator::ResetRegistry();
    FileSystem::SetResourceDirectory(kResourceScripts, mSavedScriptsFolder);
}

World& ScriptTestHost::GetWorld() const
{
    return *World::Instance();
}

Thing& ScriptTestHost::AddThing(int32_t id, const std::vector<std::string>& groups)
{
    // The host owns the thing. It is held by pointer, so references returned earlier stay valid
    // when the vector grows.
    mThings.push_back(std::make_unique<RecordingThing>());
    Thing& thing = *mThings.back();
    thing.mId = id;
    for (const std::string& group : groups)
    {
        const HashGuid name(group.c_str());
        thing.mGroupNames.push_back(name);
        GetWorld().GetGroupManager()->GetOrCreateGroup(name);
    }
    // Comes after the id and the groups are in place, so the thing enters the world complete.
    GetWorld().ActivateThing(&thing);
    return thing;
}

LuaTable ScriptTestHost::MakeTable(const std::string& expression) const
{
    const LuaInterface& lua = ScriptManager::LuaInterface;
    // "{ a = 1 }" is compiled as "return { a = 1 }", which leaves the table as the call's one
    // result.
    lua.Push(lua.CompileString(("return " + expression).c_str(), "TestArgs"));
    if (lua.PCall(0, 1) != 0)
    {
        lua.Pop(1);
        return LuaTable();
    }
    // An expression of another type ends like one that raised an error: its value is popped and a
    // default LuaTable is returned.
    if (lua_type(lua.GetState(), -1) != LUA_TTABLE)
    {
        lua.Pop(1);
        return LuaTable();
    }
    return LuaTable(lua.GetState());
}

ScriptActionArgs ScriptTestHost::MakeArgs(const std::string& expression) const
{
    return ScriptActionArgs(MakeTable(expression), ScriptManager::LuaInterface.GetState());
}

bool ScriptTestHost::Run(const std::string& chunk) const
{
    return ScriptManager::LuaInterface.RunString(chunk.c_str(), "Test") == 0;
}

bool ScriptTestHost::Holds(const std::string& expression) const
{
    const LuaInterface& lua = ScriptManager::LuaInterface;
    lua.Push(lua.CompileString(("return " + expression).c_str(), "Test"));
    // An error also counts as false, so to check that something is untrue, pass the negated
    // expression and expect true.
    if (lua.PCall(0, 1) != 0)
    {
        lua.Pop(1);
        return false;
    }
    const bool holds = lua.ToBool(-1);
    lua.Pop(1);
    return holds;
}

std::string ScriptTestHost::Text(const std::string& expression) const
{
    const LuaInterface& lua = ScriptManager::LuaInterface;
    // tostring lets any single value be compared as text: nil gives "nil", while an error gives an
    // empty string.
    lua.Push(lua.CompileString(("return tostring( " + expression + " )").c_str(), "Test"));
    if (lua.PCall(0, 1) != 0)
    {
        lua.Pop(1);
        return std::string();
    }
    // Copied before the pop, after which Lua may collect its string.
    std::string text = lua.ToString(-1);
    lua.Pop(1);
    return text;
}

void ScriptTestHost::GiveEntity(Thing& thing)
{
    // Created in mHandleEntities, not in the mEntities the world was initialised with.
    thing.mEntity = mHandleEntities.Create();
}

void ScriptTestHost::WriteScript(const std::string& name, const std::string& text) const
{
    // Goes to the folder that kResourceScripts names while the host lives.
    mScripts.Write(name, text);
}

}  // namespace vel::test
