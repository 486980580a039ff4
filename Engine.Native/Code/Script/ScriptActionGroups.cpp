// Script actions on the map's thing groups: creating them, showing and hiding them, moving them in
// the draw order (each with its descendants), testing for them, and adding things to them or taking
// things out. Names are looked up without being interned, except where a group is created.
#include "Code/Script/ScriptAction.h"

#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <string>
#include <vector>

namespace vel
{
namespace
{

GroupManager* GetScriptGroups()
{
    const World* world = World::Instance();
    return world != nullptr ? world->GetGroupManager() : nullptr;
}

void InsertNamedGroups(ScriptActionArgs& args, bool behind)
{
    GroupManager* groups = GetScriptGroups();
    if (groups == nullptr)
        return;
    const std::string destinationName = args.GetString("DestinationName", "");
    const HashGuid destination = groups->FindGroupName(destinationName);
    for (const std::string& name : args.GetNames())
    {
        const HashGuid group = groups->FindGroupName(name);
        if (group.empty())
        {
            LuaAssert(args, false, "Cannot insert group '%s' %s '%s'. '%s' could not be found or does not exist yet.",
                      name.c_str(), behind ? "behind" : "in front of", destinationName.c_str(), name.c_str());
            continue;
        }
        groups->InsertGroup(group, destination, behind);
    }
}

}  // namespace

bool ScriptAction::SetGroupVisibility(ScriptActionArgs& args)
{
    GroupManager* groups = GetScriptGroups();
    if (groups == nullptr)
        return false;
    const bool visible = args.GetBool("Visible", true);
    bool changed = false;
    for (const std::string& name : args.GetNames())
    {
        const HashGuid group = groups->FindGroupName(name);
        changed |= visible ? groups->ShowGroup(group) : groups->HideGroup(group);
    }
    return changed;
}

void ScriptAction::InsertGroupBehind(ScriptActionArgs& args)
{
    InsertNamedGroups(args, true);
}

void ScriptAction::InsertGroupInFront(ScriptActionArgs& args)
{
    InsertNamedGroups(args, false);
}

void ScriptAction::CreateGroup(ScriptActionArgs& args)
{
    GroupManager* groups = GetScriptGroups();
    if (groups == nullptr)
        return;
    // An unknown name leaves the mode at alpha, as an absent one does.
    int32_t blendMode = 0;
    if (args.HasKey("BlendMode"))
        BlendModeFromName(args.GetString("BlendMode", ""), blendMode);
    for (const std::string& name : args.GetNames())
    {
        // The empty id means "no group"; a group under it would be one nothing can name.
        if (!LuaAssert(args, !name.empty(), "CreateGroup of an empty name"))
            continue;
        MapThingGroup* group = groups->GetOrCreateGroup(std::string_view(name));
        group->mDef.mBlendMode = blendMode;
        group->mDef.mBlendSet = true;
    }
}

bool ScriptAction::HasGroup(ScriptActionArgs& args)
{
    GroupManager* groups = GetScriptGroups();
    const std::vector<std::string>& names = args.GetNames();
    return groups != nullptr && !names.empty() && groups->FindGroup(names.front()) != nullptr;
}

void ScriptAction::AddToGroup(ScriptActionArgs& args)
{
    World* world = World::Instance();
    const std::vector<std::string>& names = args.GetNames();
    if (world == nullptr || names.empty())
        return;
    const bool drawGroup = args.GetBool("DrawGroup", false);
    GroupManager* groups = world->GetGroupManager();
    for (const std::string& name : names)
    {
        const HashGuid group(name.c_str());
        if (!group.empty() && groups != nullptr)
            groups->GetOrCreateGroup(group);
        for (int32_t id : args.GetIds())
            world->AddToGroup(id, group, nullptr, drawGroup);
    }
}

void ScriptAction::RemoveFromGroup(ScriptActionArgs& args)
{
    World* world = World::Instance();
    GroupManager* groups = GetScriptGroups();
    if (world == nullptr || groups == nullptr)
        return;
    for (int32_t id : args.GetIds())
    {
        for (const std::string& name : args.GetNames())
            world->RemoveFromGroup(id, groups->FindGroupName(name));
    }
}

}  // namespace vel
