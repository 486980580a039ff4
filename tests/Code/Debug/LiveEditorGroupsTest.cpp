// The editor's group-list operations on the editor fixture map (crates 101 and 102 among "Walls",
// pillar 103 and barrel 104 among "Props"): deleting a group and handing the list to the world.
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Debug/LiveEditorFixture.h"
#include "Code/World/GroupManager.h"

#include <algorithm>

namespace vel::test
{
namespace
{

class LiveEditorGroupsTest : public LiveEditorFixture
{
protected:
    void SetUp() override
    {
        LiveEditorFixture::SetUp();
        LiveEditor::sUndoRedoManager.Clear();
        // "Yard" holds "Walls", "Nook" and "Props"; "Nook" holds the empty "Corner".
        std::vector<MapThingGroup> list;
        MapThingGroup yard(HashGuid("Yard"));
        yard.mDef.mChildGroups = Names({"Walls", "Nook", "Props"});
        list.push_back(yard);
        for (const MapThingGroup& group : LiveEditor::sThingGroups)
        {
            list.push_back(group);
            if (group.GetName() != HashGuid("Standing"))
                list.back().SetParentGroup(HashGuid("Yard"));
        }
        MapThingGroup nook(HashGuid("Nook"));
        nook.SetParentGroup(HashGuid("Yard"));
        nook.mDef.mChildGroups = Names({"Corner"});
        list.push_back(nook);
        MapThingGroup corner(HashGuid("Corner"));
        corner.SetParentGroup(HashGuid("Nook"));
        list.push_back(corner);
        LiveEditor::SyncWorldGroups(list);
        LiveEditor::sUnsavedChanges = false;
    }

    static std::vector<HashGuid> Names(std::initializer_list<const char*> names)
    {
        std::vector<HashGuid> out;
        for (const char* name : names)
            out.push_back(HashGuid(name));
        return out;
    }

    static const MapThingGroup* Entry(const char* name)
    {
        const int32_t index = LiveEditor::FindThingGroupIndex(HashGuid(name));
        return index >= 0 ? &LiveEditor::sThingGroups[static_cast<size_t>(index)] : nullptr;
    }

    // The world's groups in draw order, back to front.
    static std::vector<std::string> WorldOrder()
    {
        std::vector<std::string> names;
        for (const MapThingGroup& group : World::Instance()->GetGroupManager()->GetGroups())
            names.push_back(group.GetName().c_str());
        return names;
    }
};

TEST_F(LiveEditorGroupsTest, TheWorldDrawsTheHandedListsTreesAndKeepsGroupsTheGameMadeItself)
{
    // Each top-level group after its subtree, the overlays last.
    EXPECT_EQ(WorldOrder(), (std::vector<std::string>{"Props", "Corner", "Nook", "Walls", "Yard", "Standing", "Overlay",
                                                      "ScreenOverlay"}));
    // The world's member tables reach the map's list: the crates are still filed under "Walls".
    const std::vector<MapThingGroup>& mapGroups = World::Instance()->mMap.mData->mDef.mThingGroups;
    const auto walls = std::find_if(mapGroups.begin(), mapGroups.end(),
                                    [](const MapThingGroup& group) { return group.GetName() == HashGuid("Walls"); });
    ASSERT_NE(walls, mapGroups.end());
    EXPECT_EQ(walls->mDef.mThings.size(), 2u);

    // Groups the game made for itself stay drawn: one a script blended joins the map's list, any
    // other (here a projectile's) stays the world's alone.
    World::Instance()->GetGroupManager()->GetOrCreateGroup(HashGuid("Glow"))->mDef.mBlendSet = true;
    World::Instance()->GetGroupManager()->GetOrCreateGroup(HashGuid("Sparks"));
    std::vector<MapThingGroup> list = LiveEditor::sThingGroups;
    std::reverse(list.begin(), list.end());
    LiveEditor::SyncWorldGroups(list);
    EXPECT_EQ(WorldOrder(), (std::vector<std::string>{"Standing", "Props", "Corner", "Nook", "Walls", "Yard", "Glow",
                                                      "Sparks", "Overlay", "ScreenOverlay"}));
    EXPECT_EQ(LiveEditor::FindThingGroupIndex(HashGuid("Glow")), -1);
    const auto inMap = [&mapGroups](const char* name) {
        return std::any_of(mapGroups.begin(), mapGroups.end(),
                           [name](const MapThingGroup& group) { return group.GetName() == HashGuid(name); });
    };
    EXPECT_TRUE(inMap("Glow"));
    EXPECT_FALSE(inMap("Sparks"));
}

TEST_F(LiveEditorGroupsTest, DeletingAGroupRefusesOneWithThingsAndHandsItsChildrenToItsParent)
{
    const std::vector<MapThingGroup> before = LiveEditor::sThingGroups;
    for (const char* kept : {"Walls", "NoSuchGroup"})
    {
        LiveEditor::DeleteThingGroup(HashGuid(kept));
        EXPECT_EQ(LiveEditor::sThingGroups.size(), before.size()) << kept;
        EXPECT_FALSE(LiveEditor::sUnsavedChanges) << kept;
    }

    LiveEditor::DeleteThingGroup(HashGuid("Nook"));
    EXPECT_EQ(Entry("Nook"), nullptr);
    ASSERT_NE(Entry("Corner"), nullptr);
    EXPECT_EQ(Entry("Corner")->GetParentGroup(), HashGuid("Yard"));
    EXPECT_EQ(Entry("Yard")->mDef.mChildGroups, Names({"Walls", "Corner", "Props"}));
    EXPECT_TRUE(LiveEditor::sUnsavedChanges);
    // The world keeps the group until the list is handed on.
    EXPECT_NE(World::Instance()->GetGroupManager()->GetGroup(HashGuid("Nook")), nullptr);
    LiveEditor::SyncWorldGroups(LiveEditor::sThingGroups);
    EXPECT_EQ(World::Instance()->GetGroupManager()->GetGroup(HashGuid("Nook")), nullptr);

    // A top-level group's children become top-level.
    LiveEditor::DeleteThingGroup(HashGuid("Yard"));
    for (const char* child : {"Walls", "Corner", "Props"})
    {
        ASSERT_NE(Entry(child), nullptr) << child;
        EXPECT_EQ(Entry(child)->GetParentGroup(), HashGuid()) << child;
    }
}

}  // namespace
}  // namespace vel::test
