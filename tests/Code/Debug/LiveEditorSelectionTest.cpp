// The selection, its walkers, the attachment families and the selection history, on the editor
// fixture map.
#include "Code/Debug/LiveEditorFixture.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Support/AssertRecorder.h"

namespace vel::test
{
namespace
{

using LiveEditorSelectionTest = LiveEditorFixture;

// The ids are written directly into the selection, because 998 and 999 name no things.
TEST_F(LiveEditorSelectionTest, WalkersVisitInOrderAndSwapOutVanishedIds)
{
    LiveEditor::sSelectedIds = {101, 999, 102, 998, 103};
    std::vector<int32_t> visited;
    LiveEditor::ForEachSelected([&](Thing& thing) { visited.push_back(thing.mId); });
    // Visits follow the order the list had when the walk began, even though the list is rearranged
    // for the missing ids.
    EXPECT_EQ(visited, (std::vector<int32_t>{101, 102, 103}));
    // The last id, 103, fills the slot of 999, and 998 is then dropped from the end, so the order
    // changes to 101, 103, 102.
    EXPECT_EQ(LiveEditor::sSelectedIds, (std::vector<int32_t>{101, 103, 102}));

    RecordOf(103).mFrozen = true;
    visited.clear();
    LiveEditor::ForEachUnfrozenSelected([&](Thing& thing) { visited.push_back(thing.mId); });
    EXPECT_EQ(visited, (std::vector<int32_t>{101, 102}));
    // The count includes the frozen thing, and so does the centre below: (200 + 600 + 300) / 3.
    EXPECT_EQ(LiveEditor::GetSelectionCount(), 3);
    const Vector2 centre = LiveEditor::GetSelectionCenter();
    EXPECT_FLOAT_EQ(centre.x, (200.0f + 600.0f + 300.0f) / 3.0f);
}

TEST_F(LiveEditorSelectionTest, ClearingRecordsTheOldSelectionAndTheHistoryWalksBothWays)
{
    LiveEditor::ClearSelection(true);
    EXPECT_TRUE(LiveEditor::sSelectionHistory.GetUndoStack().empty()) << "an empty selection records nothing";
    Select({101, 102});
    // A last edit is planted, so that its removal by the new selection can be seen.
    LiveEditor::sLastEditedProperties[101] = {"Scale", Value(2.0f)};
    LiveEditor::SetSelection(std::vector<int32_t>{103});
    EXPECT_TRUE(LiveEditor::sLastEditedProperties.empty());
    EXPECT_EQ(LiveEditor::sSelectedIds, std::vector<int32_t>{103});
    // Only the replaced selection was filed; choosing the first pair over an empty selection added
    // nothing.
    EXPECT_EQ(Descriptions(LiveEditor::sSelectionHistory.GetUndoStack()), std::vector<std::string>{"PrevSelection"});
    EXPECT_TRUE(LiveEditor::sUndoRedoManager.GetUndoStack().empty()) << "selection steps never reach the edits";

    LiveEditor::UndoSelectionHistory();
    EXPECT_EQ(LiveEditor::sSelectedIds, (std::vector<int32_t>{101, 102}));
    // Stepping back files the selection it leaves as the redo step, which is how 103 can be
    // selected again.
    EXPECT_EQ(Descriptions(LiveEditor::sSelectionHistory.GetRedoStack()), std::vector<std::string>{"PrevSelection"});
    LiveEditor::RedoSelectionHistory();
    EXPECT_EQ(LiveEditor::sSelectedIds, std::vector<int32_t>{103});
    EXPECT_FALSE(LiveEditor::sUnsavedChanges);
}

TEST_F(LiveEditorSelectionTest, AnObstacleBringsItsAttachmentFamilyUnlessAttachmentModeIsOn)
{
    Select({106});
    // The requested thing comes first and its family is added behind it.
    EXPECT_EQ(LiveEditor::sSelectedIds, (std::vector<int32_t>{106, 105}));
    LiveEditor::DeselectAttachmentFamily(*ThingOf(106).cast<Obstacle>());
    // The thing passed in stays selected; only its relatives are taken out.
    EXPECT_EQ(LiveEditor::sSelectedIds, std::vector<int32_t>{106});

    ConfigOptions::AttachmentMode = true;
    Select({105});
    EXPECT_EQ(LiveEditor::sSelectedIds, std::vector<int32_t>{105});
}

TEST_F(LiveEditorSelectionTest, ParentsAndChildrenFollowTheRecordLinks)
{
    Select({105});
    // With attachment mode off, the call above also brings in the child 106. Selecting again with
    // it on leaves 105 alone, a clean start for the walk along the links.
    ConfigOptions::AttachmentMode = true;
    Select({105});
    LiveEditor::SelectChildren();
    EXPECT_EQ(LiveEditor::sSelectedIds, std::vector<int32_t>{106});
    LiveEditor::SelectDirectParent();
    EXPECT_EQ(LiveEditor::sSelectedIds, std::vector<int32_t>{105});
    // The number of steps is taken before the next Select and still holds at the end, so neither
    // that call nor the fruitless search for children files a step.
    const size_t steps = LiveEditor::sSelectionHistory.GetUndoStack().size();
    Select({101});
    LiveEditor::SelectChildren();
    EXPECT_EQ(LiveEditor::sSelectedIds, std::vector<int32_t>{101}) << "no children: nothing changes";
    EXPECT_EQ(LiveEditor::sSelectionHistory.GetUndoStack().size(), steps);
}

TEST_F(LiveEditorSelectionTest, SelectAllSkipsUnselectableAndHiddenGroupsAndByTypeKeepsTheSelection)
{
    LiveEditor::SelectAll();
    // The order of SelectAll isn't part of what is checked, so a sorted copy is compared.
    std::vector<int32_t> all = LiveEditor::sSelectedIds;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int32_t>{101, 102, 103, 105, 106}));

    // Hiding the group takes 103, 105 and 106 out of reach, and what is left is the two things in
    // Walls.
    mWorld->GetGroupManager()->HideGroup(HashGuid("Props"));
    LiveEditor::SelectAll();
    all = LiveEditor::sSelectedIds;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int32_t>{101, 102}));
    // The group is shown again, or the selection by type would miss the same three things.
    mWorld->GetGroupManager()->ShowGroup(HashGuid("Props"));

    Select({103, 101});
    LiveEditor::SelectAllBySelectedType();
    all = LiveEditor::sSelectedIds;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int32_t>{101, 102, 103, 105, 106}));
    // The things added by type go behind the existing selection, so the one chosen first stays
    // first.
    EXPECT_EQ(LiveEditor::sSelectedIds[0], 103);
}

TEST_F(LiveEditorSelectionTest, TheFirstSelectedThingIsTheFirstThatStillExists)
{
    EXPECT_EQ(LiveEditor::GetFirstSelectedThing(), nullptr);
    LiveEditor::sSelectedIds = {999, 102, 101};
    // 999 doesn't resolve and is passed over, so the second entry counts as the first.
    EXPECT_EQ(LiveEditor::GetFirstSelectedThing(), &ThingOf(102));
    LiveEditor::sSelectedIds = {998};
    EXPECT_EQ(LiveEditor::GetFirstSelectedThing(), nullptr);
    // The lookup also drops ids that no longer resolve, which leaves this list empty.
    EXPECT_TRUE(LiveEditor::sSelectedIds.empty());
}

// Spawning selects the new thing and files the selection it replaced in the selection history, so
// that stepping back selects the old one again; the spawn itself is one edit step.
TEST_F(LiveEditorSelectionTest, SpawningRecordsTheSelectionItReplaces)
{
    // With the swatch off, the type, name and group of the new thing are taken from the copy
    // fields set here.
    LiveEditor::sSpawnFromSwatch = false;
    LiveEditor::sCopySpawnType = static_cast<uint8_t>(GameDataType::Obstacle);
    LiveEditor::sCopySpawnName = HashGuid("Pillar");
    LiveEditor::sCopySpawnGroup = HashGuid("Props");
    Select({101});
    {
        // Without a player the cursor stands at the origin, where a map record reports its place.
        AssertRecorder asserts;
        LiveEditor::SpawnNewThing();
        EXPECT_TRUE(asserts.Saw("moved to (0,0)"));
    }
    // The copy fields are static, so they are emptied again and don't carry over into another
    // test.
    LiveEditor::sCopySpawnName = HashGuid();
    LiveEditor::sCopySpawnGroup = HashGuid();
    // The new thing gets the id after the fixture's highest, 106. The record lookup below needs it
    // to exist, hence the assertion.
    ASSERT_EQ(LiveEditor::sSelectedIds, std::vector<int32_t>{107});
    EXPECT_EQ(RecordOf(107).mName, HashGuid("Pillar"));
    // The two histories are kept apart: the replaced selection goes into one and the spawn into
    // the other.
    EXPECT_EQ(Descriptions(LiveEditor::sSelectionHistory.GetUndoStack()), std::vector<std::string>{"PrevSelection"});
    EXPECT_EQ(Descriptions(LiveEditor::sUndoRedoManager.GetUndoStack()), std::vector<std::string>{"Unspawn"});

    LiveEditor::UndoSelectionHistory();
    EXPECT_EQ(LiveEditor::sSelectedIds, std::vector<int32_t>{101});
    LiveEditor::RedoSelectionHistory();
    // Stepping through selections doesn't undo the spawn, so 107 still exists and can be selected
    // again.
    EXPECT_EQ(LiveEditor::sSelectedIds, std::vector<int32_t>{107});
}

}  // namespace
}  // namespace vel::test
