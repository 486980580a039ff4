// The Visible, Selectable and Frozen flags of the selection, of groups and of the whole map, on the
// editor fixture map.
#include "Code/Debug/LiveEditorFixture.h"

namespace vel::test
{
namespace
{

using LiveEditorFlagsTest = LiveEditorFixture;

// Collects the ids of the records for which the flag function holds, across all groups, so a test
// can compare the whole map at once.
std::vector<int32_t> RecordIdsWith(bool (*flag)(const MapThingDef&))
{
    std::vector<int32_t> ids;
    for (const MapThing* record : World::Instance()->GetGroupManager()->GetAllMapThings())
    {
        if (flag(record->mDef))
            ids.push_back(record->mDef.mId);
    }
    // Sorted so that the expected lists do not depend on the order of the groups or of their
    // members.
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool IsVisibleRecord(const MapThingDef& def)
{
    return def.mVisible;
}

bool IsSelectableRecord(const MapThingDef& def)
{
    return def.mSelectable;
}

TEST_F(LiveEditorFlagsTest, SelectionTogglesNoteEachThingAndOnlyFrozenMarksUnsaved)
{
    Select({101, 102});
    // Only 102 starts frozen, so a toggle that set one common value for the selection would fail
    // on one of the two.
    RecordOf(102).mFrozen = true;
    LiveEditor::ToggleVisible();
    EXPECT_FALSE(RecordOf(101).mVisible);
    EXPECT_FALSE(ThingOf(101).mVisible) << "Visible is applied to the thing";
    // Checked before the Frozen toggle, so the mark seen later can come only from that one.
    EXPECT_FALSE(LiveEditor::sUnsavedChanges);
    LiveEditor::ToggleFrozen();
    EXPECT_TRUE(RecordOf(101).mFrozen);
    EXPECT_FALSE(RecordOf(102).mFrozen) << "each thing is inverted on its own";
    EXPECT_TRUE(LiveEditor::sUnsavedChanges);
    EXPECT_EQ(LiveEditor::sLastEditedProperties[102].mName, "Frozen");
    // Neither toggle leaves an undo step.
    EXPECT_TRUE(LiveEditor::sUndoRedoManager.GetUndoStack().empty());
    LiveEditor::VisibleAll();
    EXPECT_EQ(RecordIdsWith(IsVisibleRecord), (std::vector<int32_t>{101, 102, 103, 104, 105, 106}));
}

TEST_F(LiveEditorFlagsTest, MapWideSelectability)
{
    LiveEditor::SelectableNone();
    EXPECT_TRUE(RecordIdsWith(IsSelectableRecord).empty());
    LiveEditor::SelectableAll();
    EXPECT_EQ(RecordIdsWith(IsSelectableRecord).size(), 6u);
    EXPECT_EQ(LiveEditor::sLastEditedProperties[104].mName, "Selectable");

    Select({103});
    LiveEditor::FocusSelectableCurrentGroups();
    // Only 103 is selected, yet its whole group becomes selectable. Everything was selectable
    // before, so the missing 101 and 102 show that the call also clears the flag elsewhere.
    EXPECT_EQ(RecordIdsWith(IsSelectableRecord), (std::vector<int32_t>{103, 104, 105, 106}));
    LiveEditor::ClearSelection(false);
    LiveEditor::FocusSelectableCurrentGroups();
    EXPECT_TRUE(RecordIdsWith(IsSelectableRecord).empty()) << "nothing selected: nothing selectable";
}

TEST_F(LiveEditorFlagsTest, GroupSettersFollowChildGroupsAndEndOnACycle)
{
    GroupManager& groups = *mWorld->GetGroupManager();
    // "Walls" and "Props" now contain each other, so a walk that did not remember visited groups
    // would never end. The third link names a group that does not exist and has to be skipped.
    groups.GetGroup(HashGuid("Walls"))->AddChildGroup(HashGuid("Props"));
    groups.GetGroup(HashGuid("Props"))->AddChildGroup(HashGuid("Walls"));
    groups.GetGroup(HashGuid("Props"))->AddChildGroup(HashGuid("NoSuchGroup"));
    LiveEditor::SetGroupVisible(HashGuid("Walls"), false);
    // 101 and 102 are reached directly, the other four through "Props".
    EXPECT_TRUE(RecordIdsWith(IsVisibleRecord).empty());
    LiveEditor::SetGroupFrozen(HashGuid("Props"), true);
    EXPECT_TRUE(RecordOf(101).mFrozen);
    EXPECT_TRUE(RecordOf(106).mFrozen);
    EXPECT_TRUE(LiveEditor::sUnsavedChanges);
    LiveEditor::sUnsavedChanges = false;
    LiveEditor::SetGroupSelectable(HashGuid("Unknown"), false);
    // Five and not six, because barrel 104 is unselectable from the start.
    EXPECT_EQ(RecordIdsWith(IsSelectableRecord).size(), 5u) << "an unknown group changes nothing";

    LiveEditor::HideAllButGroups({HashGuid("Walls")});
    // Everything was hidden above, so all is shown again to let the next call prove what it hides.
    LiveEditor::VisibleAll();
    LiveEditor::HideAllButGroups({HashGuid("Walls")});
    // "Props" is still a child of "Walls" but gets hidden: unlike the setters above, this call
    // does not keep the children of a named group.
    EXPECT_EQ(RecordIdsWith(IsVisibleRecord), (std::vector<int32_t>{101, 102}));
    LiveEditor::HideAllButGroups({});
    EXPECT_TRUE(RecordIdsWith(IsVisibleRecord).empty());
}

}  // namespace
}  // namespace vel::test
