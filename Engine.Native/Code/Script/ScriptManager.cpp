#include "Code/Script/ScriptManager.h"

#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Things/Units/Unit.h"

#include <string>

namespace vel
{

::vel::LuaInterface ScriptManager::LuaInterface;
std::atomic<int32_t> ScriptManager::sLoadInProgress{0};
std::unordered_set<std::string> ScriptManager::sLoadedScripts;
std::atomic<bool> ScriptManager::HasCrashed{false};
LeastFormCallRecorder ScriptManager::sCallRecorder;

namespace
{

constexpr const char* kOwner = "The script host";

const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

}  // namespace

void ScriptManager::HotReloadScript(const char* name)
{
    ReportLeastFormCall(sCallRecorder, kOwner, std::string("HotReloadScript ") + OrEmpty(name));
}

void ScriptManager::CallFunction(const char* name)
{
    ReportLeastFormCall(sCallRecorder, kOwner, std::string("CallFunction ") + OrEmpty(name));
}

void ScriptManager::Reset()
{
    ReportLeastFormCall(sCallRecorder, kOwner, "Reset");
}

void ScriptManager::Update(float dt)
{
    ReportLeastFormCall(sCallRecorder, kOwner, "Update");
}

void ScriptManager::Restart()
{
    ReportLeastFormCall(sCallRecorder, kOwner, "Restart");
}

void ScriptManager::StartDevLoad(const std::string& saveName)
{
    ReportLeastFormCall(sCallRecorder, kOwner, "StartDevLoad " + saveName);
}

void ScriptManager::OnPreThingCreation(MapData* mapData)
{
    ReportLeastFormCall(sCallRecorder, kOwner,
                        "OnPreThingCreation " + (mapData != nullptr ? mapData->mName : std::string()));
}

void ScriptManager::CollectGarbage()
{
    ReportLeastFormCall(sCallRecorder, kOwner, "CollectGarbage");
}

void ScriptManager::OnTouchdown(Thing* thing)
{
    ReportLeastFormCall(sCallRecorder, kOwner, "OnTouchdown " + std::to_string(thing != nullptr ? thing->mId : -1));
}

void ScriptManager::Shutdown()
{
    ReportLeastFormCall(sCallRecorder, kOwner, "Shutdown");
}

void ScriptManager::CallFunction(const char* name, const char* text)
{
    ReportLeastFormCall(sCallRecorder, kOwner, std::string("CallFunction ") + OrEmpty(name) + " " + OrEmpty(text));
}

void ScriptManager::CallFunction(const char* name, const char* text, bool flag)
{
    ReportLeastFormCall(sCallRecorder, kOwner,
                        std::string("CallFunction ") + OrEmpty(name) + " " + OrEmpty(text) + (flag ? " 1" : " 0"));
}

bool ScriptManager::OnAnyLoad(const std::string& mapName)
{
    ReportLeastFormCall(sCallRecorder, kOwner, "OnAnyLoad " + mapName);
    return true;
}

void ScriptManager::OnUsed(Thing* thing, Unit* user, bool didAutoActivate)
{
    ReportLeastFormCall(sCallRecorder, kOwner,
                        "OnUsed " + std::to_string(thing != nullptr ? thing->mId : -1) + " " +
                            std::to_string(user != nullptr ? user->mId : -1) + " " + (didAutoActivate ? "1" : "0"));
}

void ScriptManager::OnMouseOff(Thing* thing)
{
    if (thing == nullptr)
        return;
    ReportLeastFormCall(sCallRecorder, kOwner, "OnMouseOff " + std::to_string(thing->mId));
}

}  // namespace vel
