/*
 * Checks how GroupManager turns a loose list of map groups into one flat draw order, and how
 * lookups, visibility, merging and moves act on that order. Tests build groups with MakeGroup,
 * hand them to Load and compare the resulting order as a line of text from OrderOf. Groups refer
 * to one another by interned name, so a parent and its children have to be linked from both sides
 * before loading.
 */
#include "Code/World/GroupManager.h"

#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/MapData/MapThingGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Interns the name as a side effect. A test about a name that was never interned must therefore
// pass it as plain text and not through here.
HashGuid G(const char* name)
{
    return HashGuid::Intern(name);
}

// Sets just this group's side of a link: naming a parent here does not add the group to that
// parent's children, so the tests give both, as with P {"A", "B"} and A with parent "P".
MapThingGroup MakeGroup(const char* name, std::vector<const char*> children = {}, const char* parent = nullptr,
                        BlendMode blend = BlendMode::Alpha)
{
    MapThingGroup group(G(name));
    for (const char* child : children)
    {
        group.AddChildGroup(G(child));
    }
    if (parent != nullptr)
    {
        group.SetParentGroup(G(parent));
    }
    group.mDef.mBlendMode = static_cast<int32_t>(blend);
    return group;
}

// Joins the names with single spaces in list order, back to front, without leading or trailing
// blanks.
std::string OrderOf(const GroupManager& manager)
{
    std::string order;
    for (const MapThingGroup& group : manager.GetGroups())
    {
        order += std::string(order.empty() ? "" : " ") + group.GetName().c_str();
    }
    return order;
}

TEST(GroupManagerTest, LoadPutsChildrenBeforeParentsAndEndsWithTheOverlays)
{
    GroupManager manager;
    MapThingGroup hiddenOverlay = MakeGroup("Overlay");
    hiddenOverlay.SetVisible(false);
    manager.Load(
        {MakeGroup("P", {"A", "B"}), MakeGroup("A", {}, "P"), MakeGroup("B", {}, "P"), MakeGroup("Q"), hiddenOverlay});
    // P's children come before it and in reverse, the last child first: B, A, then P.
    // ScreenOverlay was not in the input, so Load adds it.
    EXPECT_EQ(OrderOf(manager), "B A P Q Overlay ScreenOverlay");
    EXPECT_EQ(manager.GetGroupIndex(G("P")), 2);
    EXPECT_EQ(manager.GetGroupIndex(HashGuid()), -1);
    EXPECT_EQ(manager.GetGroupIndex(G("Missing")), -1);
    // The group went in hidden; Load shows it again.
    EXPECT_TRUE(manager.GetGroup(G("Overlay"))->IsVisible());

    manager.Clear();
    EXPECT_TRUE(manager.GetGroups().empty());
    // A stale name index would still answer 2 here, so this checks that Clear empties the lookup
    // along with the list.
    EXPECT_EQ(manager.GetGroupIndex(G("P")), -1);
}

// A map that lists an overlay group keeps its things there: the group still comes last, shown.
TEST(GroupManagerTest, AMapsOverlayGroupKeepsItsThings)
{
    // The group stores the address of this local, so it is declared ahead of the manager and
    // outlives it.
    MapThing marker;
    marker.mDef.mId = 7;
    MapThingGroup overlay = MakeGroup("Overlay");
    ASSERT_TRUE(overlay.AddThing(&marker));
    overlay.SetVisible(false);
    GroupManager manager;
    manager.Load({overlay, MakeGroup("A")});
    EXPECT_EQ(OrderOf(manager), "A Overlay ScreenOverlay");
    EXPECT_TRUE(manager.GetGroup(G("Overlay"))->IsVisible());
    EXPECT_EQ(manager.GetAllMapThings(), std::vector<MapThing*>{&marker});
}

TEST(GroupManagerTest, CreateShowAndHideLeaveExistingGroupsInPlace)
{
    GroupManager manager;
    manager.Load({MakeGroup("A"), MakeGroup("B")});
    MapThingGroup* a = manager.GetGroup(G("A"));
    EXPECT_EQ(manager.GetOrCreateGroup(G("A")), a);
    EXPECT_EQ(OrderOf(manager), "A B Overlay ScreenOverlay");

    manager.GetOrCreateGroup(std::string_view("NewGroupOfTest"));
    // Loading left four groups at positions 0 to 3, so the new one is appended at 4, behind the
    // overlays.
    EXPECT_EQ(manager.GetGroupIndex(G("NewGroupOfTest")), 4);
    EXPECT_EQ(manager.FindGroup("NeverInternedGroupName"), nullptr);

    // The result tells whether the visibility changed. A starts shown, so showing it gives false,
    // the first hide true and the second hide false; a missing group also gives false.
    EXPECT_FALSE(manager.ShowGroup(G("A")));
    EXPECT_TRUE(manager.HideGroup(G("A")));
    EXPECT_FALSE(manager.HideGroup(G("A")));
    EXPECT_TRUE(manager.ShowGroup(G("A")));
    EXPECT_FALSE(manager.ShowGroup(G("Missing")));
}

TEST(GroupManagerTest, FindGroupNameAnswersOnlyNamesOfExistingGroupsWithoutInterning)
{
    GroupManager manager;
    manager.Load({MakeGroup("Door")});
    EXPECT_EQ(manager.FindGroupName("Door"), G("Door"));
    EXPECT_EQ(manager.FindGroupName("NameOfNoGroupNeverInterned").GetId(), 0u);
    // Asked after the lookup above on purpose: an id of 0 shows that looking for the name did not
    // intern it.
    EXPECT_EQ(HashGuid::FindString("NameOfNoGroupNeverInterned").GetId(), 0u);
    // Interned for something else, but no group of that name.
    EXPECT_EQ(manager.FindGroupName(G("InternedButNotAGroup").c_str()).GetId(), 0u);
    EXPECT_EQ(manager.FindGroupName("").GetId(), 0u);
}

TEST(GroupManagerTest, MergeGroupsDrawIntoTheNearestEarlierBaseGroup)
{
    GroupManager manager;
    // The value 2 neither merges nor serves as a base here. From Merge the walk back skips
    // Additive and stops at G.
    manager.Load({MakeGroup("Add", {}, nullptr, BlendMode::AdditiveMerge), MakeGroup("G"),
                  MakeGroup("Additive", {}, nullptr, static_cast<BlendMode>(2)),
                  MakeGroup("Merge", {}, nullptr, BlendMode::ScreenMerge)});
    EXPECT_EQ(manager.GetDrawGroup(G("Merge")), G("G"));
    EXPECT_EQ(manager.GetDrawGroup(G("Additive")), G("Additive"));
    // Add merges but has nothing before it, so it falls back to itself; an unknown name is
    // likewise handed back as it came.
    EXPECT_EQ(manager.GetDrawGroup(G("Add")), G("Add"));
    EXPECT_EQ(manager.GetDrawGroup(G("Missing")), G("Missing"));
}

TEST(GroupManagerTest, CollectGroupNamesListsChildrenLevelByLevel)
{
    GroupManager manager;
    manager.Load({MakeGroup("A", {"B", "K"}), MakeGroup("B", {"D", "E"}, "A"), MakeGroup("K", {"F"}, "A"),
                  MakeGroup("D", {}, "B"), MakeGroup("E", {}, "B"), MakeGroup("F", {}, "K")});
    std::vector<HashGuid> names;
    ASSERT_TRUE(manager.CollectGroupNames("A", names));
    // Breadth first: A, then B and K, then their children. Going depth first would give A B D E K
    // F.
    const std::vector<HashGuid> expected = {G("A"), G("B"), G("K"), G("D"), G("E"), G("F")};
    EXPECT_EQ(names, expected);
    // The size counts the group itself: A, two children and three grandchildren.
    EXPECT_EQ(manager.GetSubtreeSize(*manager.GetGroup(G("A"))), 6);
    EXPECT_FALSE(manager.CollectGroupNames("Missing", names));
}

TEST(GroupManagerTest, InsertGroupMovesTheSubtreeAndAdoptsTheDestinationsParent)
{
    GroupManager manager;
    manager.Load({MakeGroup("X", {"X1"}), MakeGroup("X1", {}, "X"), MakeGroup("P", {"Y", "Z"}), MakeGroup("Y", {}, "P"),
                  MakeGroup("Z", {}, "P")});
    // The moves below are traced from this order, so a wrong start ends the test.
    ASSERT_EQ(OrderOf(manager), "X1 X Z Y P Overlay ScreenOverlay");

    // After X's subtree is taken out, Y sits at position 1; in front of it means position 2.
    manager.InsertGroup(G("X"), G("Y"), false);
    EXPECT_EQ(OrderOf(manager), "Z Y X1 X P Overlay ScreenOverlay");
    EXPECT_EQ(manager.GetGroup(G("X"))->GetParentGroup(), G("P"));
    // Child lists run opposite to the draw order. X is drawn after Y, so it stands before Y in the
    // list.
    const std::vector<HashGuid> inFront = {G("X"), G("Y"), G("Z")};
    EXPECT_EQ(manager.GetGroup(G("P"))->GetChildGroups(), inFront);

    // Without X's subtree the order is Z Y P and Z sits at 0. Behind it means position 0, so X1
    // and X go to the very front and X becomes the last child.
    manager.InsertGroup(G("X"), G("Z"), true);
    EXPECT_EQ(OrderOf(manager), "X1 X Z Y P Overlay ScreenOverlay");
    const std::vector<HashGuid> behind = {G("Y"), G("Z"), G("X")};
    EXPECT_EQ(manager.GetGroup(G("P"))->GetChildGroups(), behind);

    // With an unknown destination the order stays as it is, but X is still detached: its parent
    // becomes empty and P is left with two children.
    manager.InsertGroup(G("X"), G("Missing"), true);
    EXPECT_EQ(OrderOf(manager), "X1 X Z Y P Overlay ScreenOverlay");
    EXPECT_EQ(manager.GetGroup(G("X"))->GetParentGroup(), HashGuid());
    EXPECT_EQ(manager.GetGroup(G("P"))->GetChildGroups().size(), 2u);
    EXPECT_EQ(manager.GetGroupIndex(G("P")), 4);
}

}  // namespace
}  // namespace vel
