#pragma once
// GroupManager: the running map's thing groups in draw order, back to front (the last group is
// front-most), with a name index. A group's subtree (its children, their children, ...) sits
// directly before it in the order, so moving a group moves the run that ends at it. Load builds the
// order from the map data and always ends it with the empty "Overlay" and "ScreenOverlay" groups.
// Lookups of absent names answer false, null, -1 or the name itself; only GetOrCreateGroup creates.
// Main thread only.
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Rendering/BlendMode.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vel
{

class MapThing;

class GroupManager
{
public:
    void Load(const std::vector<MapThingGroup>& groups);
    void Clear();

    // Position in the order; -1 when absent or for the empty id.
    int32_t GetGroupIndex(HashGuid name) const;
    // Looks the text up among the existing ids without interning it.
    MapThingGroup* FindGroup(std::string_view name);
    // The id of the group of that name, looked up without interning; the empty id when no group
    // has it.
    HashGuid FindGroupName(std::string_view name) const;
    MapThingGroup* GetGroup(HashGuid name);
    // False for an absent group.
    bool IsGroupVisible(HashGuid name) const;
    // A new group goes to the front of the order (the end of the list).
    MapThingGroup* GetOrCreateGroup(HashGuid name);
    MapThingGroup* GetOrCreateGroup(std::string_view name);
    // False when the group is absent or already in that state.
    bool ShowGroup(HashGuid name);
    bool HideGroup(HashGuid name);
    // A merge-blended group draws into the nearest earlier alpha or opaque group; any other group,
    // an absent name or a merge group with no such predecessor draws into itself.
    HashGuid GetDrawGroup(HashGuid name) const;
    // Appends the group's name, then its children in list order, then each child's descendants the
    // same way; false when no group has the name.
    bool CollectGroupNames(std::string_view name, std::vector<HashGuid>& names) const;
    int32_t GetSubtreeSize(const MapThingGroup& group) const;
    // Moves the group and its subtree just behind (before) or in front of (after) the destination
    // and makes it a child of the destination's parent. A missing destination puts the run at the
    // back of the order as a top-level group.
    void InsertGroup(HashGuid name, HashGuid destination, bool behind);
    std::vector<MapThing*> GetAllMapThings() const;
    int32_t GetMaxMapThingId() const;
    MapThing* FindMapThing(int32_t id) const;
    // Re-enters every group with its position; a later duplicate name wins.
    size_t RebuildIndex();

    const std::vector<MapThingGroup>& GetGroups() const { return mGroups; }
    // For edits that keep the order (renaming): RebuildIndex must follow a change of a name.
    std::vector<MapThingGroup>& GetGroups() { return mGroups; }

private:
    void AddGroupTree(const MapThingGroup& group, const std::vector<MapThingGroup>& list);
    void AppendDescendants(const MapThingGroup& group, std::vector<HashGuid>& names) const;
    static const MapThingGroup* FindInList(HashGuid name, const std::vector<MapThingGroup>& list);

    std::vector<MapThingGroup> mGroups;
    std::vector<MapThingGroup> mScratch;
    std::unordered_map<HashGuid, int32_t, HashGuidHash> mIndex;
};

}  // namespace vel
