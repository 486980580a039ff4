// The editor's undo records through the operations that push and run them, on the editor fixture
// map: what each step holds, what running it restores, and the walks that skip vanished things.
#include "Code/Debug/LiveEditorFixture.h"
#include "Code/Debug/LiveEditorRecords.h"
#include "Code/Helpers/Random.h"
#include "Code/World/GroupManager.h"

namespace vel::test
{
namespace
{

using LiveEditorRecordsTest = LiveEditorFixture;

// Describes the newest record, which sits at the back of the stack, as one line of text with its
// ids. A dash stands for an empty stack, so a test can compare without checking first.
std::string TopUndo()
{
    const std::vector<IUndoRedoRecord*>& stack = LiveEditor::sUndoRedoManager.GetUndoStack();
    return stack.empty() ? std::string("-") : LiveEditor::DescribeRecord(*stack.back());
}

std::string TopRedo()
{
    const std::vector<IUndoRedoRecord*>& stack = LiveEditor::sUndoRedoManager.GetRedoStack();
    return stack.empty() ? std::string("-") : LiveEditor::DescribeRecord(*stack.back());
}

// Removal is queued, so the flush is needed before FindThing stops returning the thing. The id
// must name an existing thing, as the result is used unchecked.
void Destroy(int32_t id)
{
    World::FindThing(id)->QueueRemoval();
    LiveEditor::FlushRemovals();
}

// Records name things by id and look them up when they run, so an id that no longer resolves is
// passed over and the others are still restored.
TEST_F(LiveEditorRecordsTest, AChangeListSkipsVanishedThingsAndItsReverseHoldsTheRest)
{
    Select({101, 102, 103});
    LiveEditor::ColorSelectionDown();
    // The colour is copied, because the record it comes from changes on Undo.
    const Color edited = RecordOf(101).mColor;
    EXPECT_EQ(TopUndo(), "MapThingChanged changes 101,102,103");
    Destroy(102);
    LiveEditor::Undo();
    EXPECT_NE(RecordOf(101).mColor, edited);
    EXPECT_EQ(RecordOf(103).mColor, RecordOf(101).mColor);
    // The reverse is built from the things that were really restored, so a later Redo won't look
    // for 102 again.
    EXPECT_EQ(TopRedo(), "MapThingsChanged changes 101,103");

    // A list whose things are all gone still leaves its (empty) reverse and the unsaved mark.
    LiveEditor::sUnsavedChanges = false;
    // No thing has the id 999, so this list restores nothing at all.
    LiveEditor::ApplyMapThingChanges({MapThingChange{MapThing(), 999}});
    EXPECT_EQ(TopUndo(), "MapThingsChanged changes -");
    EXPECT_TRUE(LiveEditor::sUnsavedChanges);
}

TEST_F(LiveEditorRecordsTest, DeletingNothingRecordsNothingAndADeletedChildReturnsToItsPlace)
{
    LiveEditor::DeleteMapThings({});
    EXPECT_TRUE(LiveEditor::sUndoRedoManager.GetUndoStack().empty());

    LiveEditor::DeleteMapThings({&ThingOf(106)});
    // The deletion only queues the removal, so the thing has to be flushed out before its absence
    // can be checked.
    LiveEditor::FlushRemovals();
    // The step is a composite of two parts, one for the attachment to 105 and one for the thing
    // itself, so a single Undo brings back both.
    EXPECT_EQ(TopUndo(), "UndoDeleteThings{Detach detach 106 105 0; UndoDeleteThings things 106}");
    EXPECT_EQ(World::FindThing(106), nullptr);
    // The parent's list drops the child's id as well; otherwise it would name a thing that is
    // gone.
    EXPECT_TRUE(RecordOf(105).mAttachedIDs.empty());
    LiveEditor::Undo();
    // A missing thing would make the next lines use a null pointer, so the test ends here in that
    // case.
    ASSERT_NE(World::FindThing(106), nullptr);
    EXPECT_EQ(RecordOf(106).mAttachToID, 105);
    EXPECT_EQ(RecordOf(105).mAttachedIDs, std::vector<int32_t>{106});
    // The reverse composite again has one part for the thing and one for its link, and running it
    // must leave the same undo step as the first deletion did.
    EXPECT_EQ(TopRedo(), "UndoDeleteThings{DeleteThings things 106; Attach thing 106}");
    LiveEditor::Redo();
    LiveEditor::FlushRemovals();
    EXPECT_EQ(World::FindThing(106), nullptr);
    EXPECT_EQ(TopUndo(), "UndoDeleteThings{Detach detach 106 105 0; UndoDeleteThings things 106}");
}

TEST_F(LiveEditorRecordsTest, RenamingAGroupReachesRecordsParentsAndChildrenAndUndoesWithSwappedNames)
{
    const HashGuid walls("Walls");
    const HashGuid fences("Fences");
    GroupManager& groups = *World::Instance()->GetGroupManager();
    LiveEditor::RenameGroup(walls, fences);
    // The record stores the arguments of the rename that would undo this one, from Fences to
    // Walls. Running it swaps them, as the redo description below shows.
    EXPECT_EQ(TopUndo(), "RenameGroup names Fences Walls");
    EXPECT_EQ(RecordOf(101).mGroupNames, std::vector<HashGuid>{fences});
    EXPECT_EQ(ThingOf(102).GetGroup(), fences);
    EXPECT_NE(groups.GetGroup(fences), nullptr);
    // The manager's group is moved to the new name and not copied, so the old name finds nothing.
    EXPECT_EQ(groups.GetGroup(walls), nullptr);
    EXPECT_EQ(LiveEditor::FindThingGroupIndex(walls), -1);
    EXPECT_GE(LiveEditor::FindThingGroupIndex(fences), 0);
    // 103 belongs to Props and must be left alone by a rename of Walls.
    EXPECT_EQ(RecordOf(103).mGroupNames, std::vector<HashGuid>{HashGuid("Props")});

    LiveEditor::Undo();
    EXPECT_EQ(TopRedo(), "RenameGroup names Walls Fences");
    EXPECT_EQ(RecordOf(101).mGroupNames, std::vector<HashGuid>{walls});
    EXPECT_NE(groups.GetGroup(walls), nullptr);

    // Parent and child links follow the name.
    std::vector<MapThingGroup> list(2);
    list[0].mDef.mId = walls;
    // The group lists its own name among its children, so one entry tests both its name and its
    // child list, and the renamed child must keep its second position.
    list[0].mDef.mChildGroups = {HashGuid("Props"), walls};
    list[1].mDef.mId = HashGuid("Props");
    list[1].mDef.mParentGroup = walls;
    // This works only on the list it is given, so the links can be checked without the editor's
    // own groups.
    LiveEditor::ReplaceGroupName(list, walls, fences);
    EXPECT_EQ(list[0].GetName(), fences);
    EXPECT_EQ(list[0].mDef.mChildGroups, (std::vector<HashGuid>{HashGuid("Props"), fences}));
    EXPECT_EQ(list[1].GetParentGroup(), fences);
}

TEST_F(LiveEditorRecordsTest, TheRandomFlipMayKeepNoneAndAlwaysGivesTheSelectionBack)
{
    // A seed whose first three flips all come up false.
    uint64_t seed = 0;
    // The search has no upper limit. It relies on about one seed in eight giving three false
    // flips, so it ends after a few tries.
    for (;; ++seed)
    {
        SeedCoinFlip(seed);
        if (!RandomCoinFlip() && !RandomCoinFlip() && !RandomCoinFlip())
            break;
    }
    Select({101, 102, 103});
    // The search used up the flips it tested, so the generator is seeded again to replay the same
    // three.
    SeedCoinFlip(seed);
    LiveEditor::FlipHorizontalRandom();
    EXPECT_EQ(LiveEditor::sSelectedIds, (std::vector<int32_t>{101, 102, 103}));
    EXPECT_FALSE(RecordOf(101).mFlipHorizontal);
    EXPECT_FALSE(RecordOf(102).mFlipHorizontal);
    EXPECT_FALSE(RecordOf(103).mFlipHorizontal);
    // With nothing kept there was no narrowed selection to step forward to, so the history has no
    // redo entry.
    EXPECT_TRUE(LiveEditor::sSelectionHistory.GetRedoStack().empty());

    // Whatever the coin keeps is flipped and named by the history's redo step.
    SeedCoinFlip(seed + 1);
    // The outcome for this seed isn't known in advance, so the expected text is built from the
    // flip flags. None was set by the first call, so those found now are from this one.
    LiveEditor::FlipHorizontalRandom();
    std::string flipped;
    for (int32_t id : {101, 102, 103})
    {
        if (RecordOf(id).mFlipHorizontal)
            flipped += (flipped.empty() ? "" : ",") + std::to_string(id);
    }
    // The narrowed selection stays reachable as the redo step, with its ids in selection order; a
    // dash on both sides covers the case where the coin kept nothing.
    const std::vector<IUndoRedoRecord*>& redo = LiveEditor::sSelectionHistory.GetRedoStack();
    EXPECT_EQ(redo.empty() ? std::string("-") : LiveEditor::DescribeRecord(*redo.back()),
              flipped.empty() ? std::string("-") : "PrevSelection ids " + flipped);
}

TEST_F(LiveEditorRecordsTest, TheAlignmentsLeaveFrozenThingsWhereTheyAre)
{
    Select({101, 102, 103});
    RecordOf(103).mFrozen = true;
    LiveEditor::AlignHorizontal();
    // The snapshot lists the whole selection, the frozen 103 included, although only the other two
    // are moved.
    EXPECT_EQ(TopUndo(), "MapThingChanged changes 101,102,103");
    EXPECT_FLOAT_EQ(RecordOf(103).mLocation.y, 200.0f);
    EXPECT_FLOAT_EQ(RecordOf(101).mLocation.y, RecordOf(102).mLocation.y);
    LiveEditor::AlignVertical();
    EXPECT_FLOAT_EQ(RecordOf(103).mLocation.x, 600.0f);
    EXPECT_FLOAT_EQ(RecordOf(101).mLocation.x, RecordOf(102).mLocation.x);
    // Each alignment pushed its own step, so two undos are needed, the vertical one being reversed
    // first.
    LiveEditor::Undo();
    LiveEditor::Undo();
    EXPECT_FLOAT_EQ(RecordOf(101).mLocation.x, 200.0f);
    EXPECT_FLOAT_EQ(RecordOf(102).mLocation.x, 300.0f);
}

}  // namespace
}  // namespace vel::test
