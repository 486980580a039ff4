// The group editor's rows on the editor fixture map (crates 101 and 102 in "Walls", pillar 103 and
// the unselectable barrel 104 among "Props"): their summaries, numbers, selection, the drops and the
// hand-over of a changed list. The list: "Empty", "Yard" (children "Walls" and "Props"), "Walls",
// "Props", "Standing".
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Debug/ImGroupEditor.h"
#include "Code/Debug/LiveEditorFixture.h"

#include <map>

namespace vel::test
{
namespace
{

class ImGroupEditorRowsTest : public LiveEditorFixture
{
protected:
    void SetUp() override
    {
        LiveEditorFixture::SetUp();
        ImGroupEditor::ClearRows();
        LiveEditor::sUndoRedoManager.Clear();
        // The map's own groups (which own its records) with two more in front: "Empty" and "Yard",
        // the parent of "Walls" and "Props".
        const std::vector<MapThingGroup>& mapGroups = World::Instance()->mMap.mData->mDef.mThingGroups;
        ASSERT_EQ(mapGroups.size(), 3u);
        MapThingGroup yard(HashGuid("Yard"));
        yard.AddChildGroup(HashGuid("Walls"));
        yard.AddChildGroup(HashGuid("Props"));
        LiveEditor::sThingGroups = {MapThingGroup(HashGuid("Empty")), yard};
        for (const MapThingGroup& group : mapGroups)
        {
            LiveEditor::sThingGroups.push_back(group);
            if (group.GetName() != HashGuid("Standing"))
                LiveEditor::sThingGroups.back().SetParentGroup(HashGuid("Yard"));
        }
        RecordOf(101).mFrozen = true;
        ImGroupEditor::RefreshRows();
        LiveEditor::sUnsavedChanges = false;
    }

    void TearDown() override
    {
        ImGroupEditor::ClearRows();
        ImGroupEditor::sGroupsChanged = true;
        LiveEditor::sUndoRedoManager.Clear();
        LiveEditorFixture::TearDown();
    }

    static GroupRow& Row(const char* name) { return *ImGroupEditor::FindRow(HashGuid(name)); }
    static std::map<std::string, int32_t> Orders()
    {
        std::map<std::string, int32_t> orders;
        for (const MapThingGroup& group : LiveEditor::sThingGroups)
            orders[group.GetName().c_str()] = Row(group.GetName().c_str()).mOrder;
        return orders;
    }
    static const MapThingGroup& Group(const char* name)
    {
        for (const MapThingGroup& group : LiveEditor::sThingGroups)
        {
            if (group.GetName() == HashGuid(name))
                return group;
        }
        static const MapThingGroup kNone(HashGuid("None"));
        return kNone;
    }
    static std::vector<HashGuid> Names(std::initializer_list<const char*> names)
    {
        std::vector<HashGuid> out;
        for (const char* name : names)
            out.push_back(HashGuid(name));
        return out;
    }
};

TEST_F(ImGroupEditorRowsTest, RowsSumUpTheirThingsWithTheDirectChildrenAndNumberBreadthFirstFromTheEnd)
{
    // Top-level groups from the last entry to the first, each followed by its descendants.
    EXPECT_EQ(Orders(),
              (std::map<std::string, int32_t>{{"Standing", 0}, {"Yard", 1}, {"Walls", 2}, {"Props", 3}, {"Empty", 4}}));
    const GroupRow& walls = Row("Walls");
    EXPECT_EQ(walls.mNumThings, 2);
    EXPECT_EQ(walls.mFrozenState, 1) << "101 of the two";
    EXPECT_EQ(walls.mSelectableState, 2);
    const GroupRow& yard = Row("Yard");
    EXPECT_EQ(yard.mNumThings, walls.mNumThings + Row("Props").mNumThings) << "its things are its children's";
    EXPECT_EQ(yard.mFrozenState, 1);
    EXPECT_EQ(yard.mSelectableState, 1) << "the barrel";
    EXPECT_EQ(Row("Props").mFrozenState, 0);
    const GroupRow& empty = Row("Empty");
    EXPECT_EQ(empty.mNumThings, 0);
    EXPECT_EQ((std::vector<int32_t>{empty.mFrozenState, empty.mSelectableState, empty.mVisibleState}),
              (std::vector<int32_t>{2, 2, 2}));
    EXPECT_TRUE(LiveEditor::sUndoRedoManager.GetUndoStack().empty()) << "a whole tree needs no repair";
}

TEST_F(ImGroupEditorRowsTest, ClicksToggleSelectAloneOrTakeTheRangeOfNumbers)
{
    ImGroupEditor::ClickRow(Row("Standing"), false, false);
    ImGroupEditor::ClickRow(Row("Props"), false, true);
    EXPECT_EQ(ImGroupEditor::GetSelectedRows().size(), 4u) << "Standing 0 to Props 3";
    EXPECT_EQ(ImGroupEditor::GetSelectedRows().count(&Row("Empty")), 0u);
    ImGroupEditor::ClickRow(Row("Yard"), true, false);
    EXPECT_EQ(ImGroupEditor::GetSelectedRows().count(&Row("Yard")), 0u);
    ImGroupEditor::RightReleaseRow(Row("Walls"));
    EXPECT_EQ(ImGroupEditor::GetSelectedRows().size(), 3u) << "a selected row keeps the selection";
    ImGroupEditor::RightReleaseRow(Row("Empty"));
    EXPECT_EQ(ImGroupEditor::GetSelectedRows().size(), 1u);
    ImGroupEditor::ClickRow(Row("Walls"), false, false);
    EXPECT_EQ(ImGroupEditor::GetSelectedRows().count(&Row("Walls")), 1u);
    EXPECT_EQ(ImGroupEditor::GetSelectedRows().size(), 1u);
    ImGroupEditor::ClearRows();
    EXPECT_TRUE(ImGroupEditor::GetSelectedRows().empty());
}

TEST_F(ImGroupEditorRowsTest, DropsMoveGroupsInTheTreeAndNeverIntoTheirOwnSubtree)
{
    // Refused: onto itself, into its own subtree (onto a child, before a child).
    EXPECT_FALSE(ImGroupEditor::DropOntoGroup(HashGuid("Yard"), HashGuid("Yard")));
    EXPECT_FALSE(ImGroupEditor::DropOntoGroup(HashGuid("Yard"), HashGuid("Walls")));
    EXPECT_FALSE(ImGroupEditor::DropBeforeGroup(HashGuid("Yard"), HashGuid("Props")));
    EXPECT_TRUE(LiveEditor::sUndoRedoManager.GetUndoStack().empty());

    // Onto a name: the last child, one undo step.
    ASSERT_TRUE(ImGroupEditor::DropOntoGroup(HashGuid("Standing"), HashGuid("Yard")));
    EXPECT_EQ(Group("Yard").mDef.mChildGroups, Names({"Walls", "Props", "Standing"}));
    EXPECT_EQ(Group("Standing").GetParentGroup(), HashGuid("Yard"));
    EXPECT_EQ(Descriptions(LiveEditor::sUndoRedoManager.GetUndoStack()).size(), 1u);
    EXPECT_TRUE(LiveEditor::sUnsavedChanges);
    // Onto its own parent's name: to the end of the parent's children.
    ASSERT_TRUE(ImGroupEditor::DropOntoGroup(HashGuid("Walls"), HashGuid("Yard")));
    EXPECT_EQ(Group("Yard").mDef.mChildGroups, Names({"Props", "Standing", "Walls"}));

    // Before a nested group: its sibling, just before it.
    ASSERT_TRUE(ImGroupEditor::DropBeforeGroup(HashGuid("Empty"), HashGuid("Standing")));
    EXPECT_EQ(Group("Yard").mDef.mChildGroups, Names({"Props", "Empty", "Standing", "Walls"}));
    EXPECT_EQ(Group("Empty").GetParentGroup(), HashGuid("Yard"));
    EXPECT_EQ(Row("Empty").mOrder + 1, Row("Standing").mOrder);

    // Below the last row: top-level and last, without an undo step.
    const size_t steps = LiveEditor::sUndoRedoManager.GetUndoStack().size();
    ImGroupEditor::DropBelowLastRow(HashGuid("Walls"));
    EXPECT_EQ(Group("Walls").GetParentGroup(), HashGuid());
    EXPECT_EQ(Group("Yard").mDef.mChildGroups, Names({"Props", "Empty", "Standing"}));
    EXPECT_EQ(LiveEditor::sUndoRedoManager.GetUndoStack().size(), steps);

    // Handed on: sorted by decreasing number, into the map's data.
    ImGroupEditor::sGroupsChanged = true;
    ImGroupEditor::ApplyChangedGroups();
    EXPECT_FALSE(ImGroupEditor::sGroupsChanged);
    EXPECT_EQ(LiveEditor::sThingGroups.front().GetName(), HashGuid("Walls"));
    for (size_t i = 1; i < LiveEditor::sThingGroups.size(); ++i)
        EXPECT_GE(Row(LiveEditor::sThingGroups[i - 1].GetName().c_str()).mOrder,
                  Row(LiveEditor::sThingGroups[i].GetName().c_str()).mOrder);
    const std::vector<MapThingGroup>& mapGroups = World::Instance()->mMap.mData->mDef.mThingGroups;
    ASSERT_EQ(mapGroups.size(), LiveEditor::sThingGroups.size());
    EXPECT_EQ(mapGroups.front().GetName(), HashGuid("Walls"));
}

TEST_F(ImGroupEditorRowsTest, GroupsTheTopCannotReachAreMadeTopLevelOnce)
{
    // "Walls" and "Props" name each other as parent and child, and "Yard" lets go of them.
    for (MapThingGroup& group : LiveEditor::sThingGroups)
    {
        if (group.GetName() == HashGuid("Yard"))
            group.GetChildGroups().clear();
        if (group.GetName() == HashGuid("Walls"))
        {
            group.SetParentGroup(HashGuid("Props"));
            group.AddChildGroup(HashGuid("Props"));
        }
        if (group.GetName() == HashGuid("Props"))
        {
            group.SetParentGroup(HashGuid("Walls"));
            group.AddChildGroup(HashGuid("Walls"));
        }
    }
    ImGroupEditor::NumberRows();
    EXPECT_EQ(Group("Walls").GetParentGroup(), HashGuid());
    EXPECT_EQ(Group("Props").GetParentGroup(), HashGuid());
    EXPECT_TRUE(Group("Walls").mDef.mChildGroups.empty());
    EXPECT_TRUE(Group("Props").mDef.mChildGroups.empty());
    EXPECT_EQ(LiveEditor::sUndoRedoManager.GetUndoStack().size(), 1u);
    EXPECT_TRUE(LiveEditor::sUnsavedChanges);
    EXPECT_TRUE(ImGroupEditor::sGroupsChanged);
    // Every group has its own number now, and numbering again repairs nothing.
    std::vector<int32_t> orders;
    for (const auto& [name, order] : Orders())
        orders.push_back(order);
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(orders, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    ImGroupEditor::NumberRows();
    EXPECT_EQ(LiveEditor::sUndoRedoManager.GetUndoStack().size(), 1u);
}

}  // namespace
}  // namespace vel::test
