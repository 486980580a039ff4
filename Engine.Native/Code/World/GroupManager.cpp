/*
 * Flattens a map's tree of thing groups into one vector and keeps a hash index from name to
 * position beside it. Load fills the vector tree by tree and indexes it at the end; later lookups
 * go through GetGroupIndex. Whatever changes positions or names must be followed by RebuildIndex,
 * while appending needs just one new index entry. Pointers to groups point into the vector, so
 * adding or moving groups can invalidate them.
 */
#include "Code/World/GroupManager.h"

#include "Code/Debug/Assert.h"

#include <algorithm>

namespace vel
{

namespace
{

const HashGuid kOverlayGroup = HashGuid::Intern("Overlay");
const HashGuid kScreenOverlayGroup = HashGuid::Intern("ScreenOverlay");

bool IsMergeBlend(int32_t mode)
{
    switch (static_cast<BlendMode>(mode))
    {
    case BlendMode::AdditiveMerge:
    case BlendMode::Multiplicative2xMerge:
    case BlendMode::ScreenMerge:
    case BlendMode::DisplacementMerge:
        return true;
    default:
        return false;
    }
}

bool IsBaseBlend(int32_t mode)
{
    return mode == static_cast<int32_t>(BlendMode::Alpha) || mode == static_cast<int32_t>(BlendMode::Opaque);
}

// Scans the list instead of the index, because the index is still empty while Load adds the trees.
bool ValidateUniqueGroups(HashGuid name, const std::vector<MapThingGroup>& groups)
{
    return std::none_of(groups.begin(), groups.end(), [name](const MapThingGroup& g) { return g.GetName() == name; });
}

}  // namespace

// Starts a tree at each group without a parent. A group that names a parent is reached only
// through child lists, so the order of the input matters just between top-level trees.
void GroupManager::Load(const std::vector<MapThingGroup>& groups)
{
    Clear();
    for (const MapThingGroup& group : groups)
    {
        const HashGuid name = group.GetName();
        if (group.GetParentGroup() == HashGuid() && name != kOverlayGroup && name != kScreenOverlayGroup)
        {
            AddGroupTree(group, groups);
        }
    }
    // The two overlay groups come last, so they draw over every tree; a map that lists one keeps
    // its things in it.
    for (HashGuid overlay : {kOverlayGroup, kScreenOverlayGroup})
    {
        const MapThingGroup* listed = FindInList(overlay, groups);
        if (listed != nullptr && GetGroup(overlay) == nullptr)
        {
            mGroups.push_back(*listed);
            // The entry is made by hand because GetOrCreateGroup looks in the index next; without
            // it, a second, empty overlay would be appended.
            mIndex[overlay] = static_cast<int32_t>(mGroups.size() - 1);
        }
        GetOrCreateGroup(overlay)->SetVisible(true);
    }
    // Groups pushed by AddGroupTree have no index entry until this call.
    RebuildIndex();
}

// Children go in before their group and in reverse list order. A group A with children B and C is
// stored as C, B, A, so A draws over B and B over C. Child names absent from the list are skipped.
void GroupManager::AddGroupTree(const MapThingGroup& group, const std::vector<MapThingGroup>& list)
{
    const std::vector<HashGuid>& children = group.mDef.mChildGroups;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
    {
        if (const MapThingGroup* found = FindInList(*child, list))
        {
            AddGroupTree(*found, list);
        }
    }
    VEL_CHECK(ValidateUniqueGroups(group.mDef.mId, mGroups), "ValidateUniqueGroups(group.mDef.mId, mGroups)", nullptr,
              "Adding group '%s' more than once!", group.GetName().c_str());
    mGroups.push_back(group);
}

const MapThingGroup* GroupManager::FindInList(HashGuid name, const std::vector<MapThingGroup>& list)
{
    auto it = std::find_if(list.begin(), list.end(), [name](const MapThingGroup& g) { return g.GetName() == name; });
    return it == list.end() ? nullptr : &*it;
}

// Swapping with empty vectors gives their memory back, which clear() would not do.
void GroupManager::Clear()
{
    std::vector<MapThingGroup>().swap(mGroups);
    std::vector<MapThingGroup>().swap(mScratch);
    mIndex.clear();
}

int32_t GroupManager::GetGroupIndex(HashGuid name) const
{
    if (name == HashGuid())
    {
        return -1;
    }
    auto it = mIndex.find(name);
    return it == mIndex.end() ? -1 : it->second;
}

// The pointer stays good only until groups are added, removed or moved.
MapThingGroup* GroupManager::GetGroup(HashGuid name)
{
    const int32_t index = GetGroupIndex(name);
    return index < 0 ? nullptr : &mGroups[static_cast<size_t>(index)];
}

bool GroupManager::IsGroupVisible(HashGuid name) const
{
    const int32_t index = GetGroupIndex(name);
    return index >= 0 && mGroups[static_cast<size_t>(index)].IsVisible();
}

MapThingGroup* GroupManager::FindGroup(std::string_view name)
{
    return GetGroup(HashGuid::FindString(name));
}

// A text can have an id without naming a group, so the index is asked as well.
HashGuid GroupManager::FindGroupName(std::string_view name) const
{
    const HashGuid id = HashGuid::FindString(name);
    return id.GetId() != 0 && mIndex.count(id) != 0 ? id : HashGuid();
}

// Appending leaves the positions of the other groups as they were, so no rebuild is needed.
MapThingGroup* GroupManager::GetOrCreateGroup(HashGuid name)
{
    if (MapThingGroup* group = GetGroup(name))
    {
        return group;
    }
    mGroups.emplace_back(name);
    mIndex[name] = static_cast<int32_t>(mGroups.size() - 1);
    return &mGroups.back();
}

MapThingGroup* GroupManager::GetOrCreateGroup(std::string_view name)
{
    if (MapThingGroup* group = FindGroup(name))
    {
        return group;
    }
    // Only a name with no group gets this far, so lookups of existing groups intern nothing.
    return GetOrCreateGroup(HashGuid::InternString(name));
}

bool GroupManager::ShowGroup(HashGuid name)
{
    MapThingGroup* group = GetGroup(name);
    if (group == nullptr || group->IsVisible())
    {
        return false;
    }
    group->SetVisible(true);
    return true;
}

bool GroupManager::HideGroup(HashGuid name)
{
    MapThingGroup* group = GetGroup(name);
    if (group == nullptr || !group->IsVisible())
    {
        return false;
    }
    group->SetVisible(false);
    return true;
}

HashGuid GroupManager::GetDrawGroup(HashGuid name) const
{
    const int32_t index = GetGroupIndex(name);
    if (index < 0 || !IsMergeBlend(mGroups[static_cast<size_t>(index)].GetBlendMode()))
    {
        return name;
    }
    // Walks toward the back past other merge groups. With an alpha group, an additive merge and a
    // screen merge in that order, both merges draw into the alpha group. Visibility plays no part.
    for (int32_t i = index - 1; i >= 0; --i)
    {
        const MapThingGroup& earlier = mGroups[static_cast<size_t>(i)];
        if (IsBaseBlend(earlier.GetBlendMode()))
        {
            return earlier.GetName();
        }
    }
    return name;
}

bool GroupManager::CollectGroupNames(std::string_view name, std::vector<HashGuid>& names) const
{
    const int32_t index = GetGroupIndex(HashGuid::FindString(name));
    if (index < 0)
    {
        return false;
    }
    const MapThingGroup& group = mGroups[static_cast<size_t>(index)];
    names.push_back(group.GetName());
    AppendDescendants(group, names);
    return true;
}

// All direct children are named before any grandchild. If A has children B and C, and B has child
// D, the names added for A are B, C, D. A child without a group is still named but not descended
// into.
void GroupManager::AppendDescendants(const MapThingGroup& group, std::vector<HashGuid>& names) const
{
    const std::vector<HashGuid>& children = group.mDef.mChildGroups;
    names.insert(names.end(), children.begin(), children.end());
    for (HashGuid child : children)
    {
        const int32_t index = GetGroupIndex(child);
        if (index >= 0)
        {
            AppendDescendants(mGroups[static_cast<size_t>(index)], names);
        }
    }
}

// Counts the group itself plus the descendants that exist. Absent children take no place in the
// order, so counting them would make InsertGroup move too long a run.
int32_t GroupManager::GetSubtreeSize(const MapThingGroup& group) const
{
    int32_t size = 1;
    for (HashGuid child : group.mDef.mChildGroups)
    {
        const int32_t index = GetGroupIndex(child);
        if (index >= 0)
        {
            size += GetSubtreeSize(mGroups[static_cast<size_t>(index)]);
        }
    }
    return size;
}

// Works in three steps: unlink the group from its parent, move its run within the vector, then
// link it to the destination's parent. An unknown name changes nothing.
void GroupManager::InsertGroup(HashGuid name, HashGuid destination, bool behind)
{
    MapThingGroup* group = GetGroup(name);
    if (group == nullptr)
    {
        return;
    }
    if (MapThingGroup* parent = GetGroup(group->GetParentGroup()))
    {
        std::vector<HashGuid>& siblings = parent->GetChildGroups();
        siblings.erase(std::remove(siblings.begin(), siblings.end(), name), siblings.end());
    }
    group->SetParentGroup(HashGuid());

    // The subtree is the run of groups that ends at the group.
    const int32_t last = GetGroupIndex(name);
    // A group at position 5 with a subtree of 3 gives the run 3 to 5. The size must be taken
    // before the erase, while the index and the group pointer still hold.
    const int32_t first = std::max(0, last - GetSubtreeSize(*group) + 1);
    auto runBegin = mGroups.begin() + first;
    auto runEnd = mGroups.begin() + last + 1;
    mScratch.assign(std::make_move_iterator(runBegin), std::make_move_iterator(runEnd));
    mGroups.erase(runBegin, runEnd);

    // The index is out of date after the erase, so the destination is searched by name. A
    // destination inside the moved subtree is no longer in the list and counts as missing.
    auto target = std::find_if(mGroups.begin(), mGroups.end(),
                               [destination](const MapThingGroup& g) { return g.GetName() == destination; });
    const bool found = target != mGroups.end();
    size_t at = 0;
    if (found)
    {
        // With the destination at position 4, behind inserts at 4 and pushes it forward; otherwise
        // the run goes in at 5.
        at = static_cast<size_t>(target - mGroups.begin()) + (behind ? 0 : 1);
    }
    mGroups.insert(mGroups.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(mScratch.begin()),
                   std::make_move_iterator(mScratch.end()));
    mScratch.clear();
    RebuildIndex();
    if (!found)
    {
        return;
    }

    // Groups are looked up afresh, since the erase and insert moved them and the earlier pointers
    // no longer apply.
    MapThingGroup* destGroup = GetGroup(destination);
    MapThingGroup* parent = destGroup == nullptr ? nullptr : GetGroup(destGroup->GetParentGroup());
    if (parent == nullptr)
    {
        // Beside a top-level destination the group stays top-level, as its parent was cleared
        // above.
        return;
    }
    GetGroup(name)->SetParentGroup(parent->GetName());
    // The child list runs front to back while the order runs back to front.
    std::vector<HashGuid>& siblings = parent->GetChildGroups();
    auto place = std::find(siblings.begin(), siblings.end(), destination);
    if (place == siblings.end())
    {
        siblings.push_back(name);
        return;
    }
    // Behind therefore means later in the child list: for children P, D, Q and destination D, the
    // name goes between D and Q, otherwise between P and D.
    siblings.insert(behind ? place + 1 : place, name);
}

// A thing held by several groups appears once for each of them, so callers that need distinct
// things must filter.
std::vector<MapThing*> GroupManager::GetAllMapThings() const
{
    std::vector<MapThing*> things;
    for (const MapThingGroup& group : mGroups)
    {
        for (const auto& entry : group.mDef.mThings)
        {
            things.push_back(entry.second);
        }
    }
    return things;
}

// The search starts at 0, which is also the answer when there are no things.
int32_t GroupManager::GetMaxMapThingId() const
{
    int32_t maxId = 0;
    for (const MapThingGroup& group : mGroups)
    {
        for (const auto& entry : group.mDef.mThings)
        {
            maxId = std::max(maxId, entry.first);
        }
    }
    return maxId;
}

// Searches from back to front, so the rearmost group that has the id answers.
MapThing* GroupManager::FindMapThing(int32_t id) const
{
    for (const MapThingGroup& group : mGroups)
    {
        if (MapThing* thing = group.FindThing(id))
        {
            return thing;
        }
    }
    return nullptr;
}

// Old entries are cleared first, or names that were changed or removed would still lead to a
// position. The returned count is of distinct names, so it falls below the group count when names
// repeat.
size_t GroupManager::RebuildIndex()
{
    mIndex.clear();
    for (size_t i = 0; i < mGroups.size(); ++i)
    {
        mIndex[mGroups[i].GetName()] = static_cast<int32_t>(i);
    }
    return mIndex.size();
}

}  // namespace vel
