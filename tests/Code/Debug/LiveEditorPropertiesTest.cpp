// The property edits of the selection, their undo steps and the records they leave, on the editor
// fixture map.
#include "Code/Debug/LiveEditorFixture.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Support/AssertRecorder.h"

#include <cmath>
#include <fstream>

namespace vel::test
{
namespace
{

using LiveEditorPropertiesTest = LiveEditorFixture;

// The edit makes a full round of the stacks: the flip pushes one record for both things, Undo pops
// it, restores the old values and leaves a counterpart on the redo stack, and Redo does the same
// in the other direction.
TEST_F(LiveEditorPropertiesTest, FlippingMirrorsAboutTheCentreAndUndoRedoPairUp)
{
    Select({101, 102});
    LiveEditor::FlipSelectionHorizontal();
    // The pair stands at x 200 and 300, so the centre is 250 and 101 lands on 2 * 250 - 200 = 300,
    // while 102 takes the 200 that 101 left.
    EXPECT_FLOAT_EQ(RecordOf(101).mLocation.x, 300.0f);
    // The angle is mirrored as 360 - 30 = 330 and the skew as 180 - 20 = 160, which is also why
    // the skew of 0 on 102 becomes 180.
    EXPECT_FLOAT_EQ(RecordOf(101).mAngle, 330.0f);
    EXPECT_FLOAT_EQ(RecordOf(101).mSkewAngle, 160.0f);
    EXPECT_TRUE(RecordOf(101).mFlipHorizontal);
    EXPECT_FLOAT_EQ(RecordOf(102).mLocation.x, 200.0f);
    EXPECT_FLOAT_EQ(RecordOf(102).mSkewAngle, 180.0f);
    EXPECT_FLOAT_EQ(ThingOf(101).GetLocation().x, 300.0f) << "the record is applied to the live thing";
    EXPECT_TRUE(ThingOf(101).mBody->IsFlippedHorizontally());
    EXPECT_EQ(Descriptions(LiveEditor::sUndoRedoManager.GetUndoStack()), std::vector<std::string>{"MapThingChanged"});
    EXPECT_TRUE(LiveEditor::sUnsavedChanges);
    EXPECT_EQ(LiveEditor::sLastEditedProperties[101].mName, "FlipHorizontal");

    LiveEditor::Undo();
    EXPECT_FLOAT_EQ(RecordOf(101).mLocation.x, 200.0f);
    EXPECT_FLOAT_EQ(RecordOf(101).mAngle, 30.0f);
    EXPECT_FALSE(RecordOf(101).mFlipHorizontal);
    EXPECT_FALSE(ThingOf(101).mBody->IsFlippedHorizontally());
    EXPECT_TRUE(LiveEditor::sUndoRedoManager.GetUndoStack().empty());
    // Running a record leaves a counterpart described as MapThingsChanged, while the edit itself
    // pushed MapThingChanged, so the undo stack after the Redo doesn't read as it did after the
    // flip.
    EXPECT_EQ(Descriptions(LiveEditor::sUndoRedoManager.GetRedoStack()), std::vector<std::string>{"MapThingsChanged"});
    LiveEditor::Redo();
    EXPECT_FLOAT_EQ(RecordOf(101).mLocation.x, 300.0f);
    EXPECT_EQ(Descriptions(LiveEditor::sUndoRedoManager.GetUndoStack()), std::vector<std::string>{"MapThingsChanged"});

    // Twice restores both angles.
    LiveEditor::FlipSelectionHorizontal();
    // The mirror is its own inverse: 360 - 330 = 30 and 180 - 160 = 20.
    EXPECT_FLOAT_EQ(RecordOf(101).mAngle, 30.0f);
    EXPECT_FLOAT_EQ(RecordOf(101).mSkewAngle, 20.0f);
    EXPECT_TRUE(LiveEditor::sUndoRedoManager.GetRedoStack().empty());
}

// The same call is made with several things and relative editing on, with it switched off, and
// with a single thing; the scale changes in each case, the place only in the first.
TEST_F(LiveEditorPropertiesTest, ScalingMovesAboutTheCentreOnlyForSeveralThingsWithRelativeEditing)
{
    Select({101, 102});
    // The second argument asks ScaleSelection to push its own undo record; the later calls pass
    // false and the stack stays at one.
    LiveEditor::ScaleSelection(2.0f, true);
    EXPECT_FLOAT_EQ(RecordOf(101).mScale, 2.0f);
    // About the centre at 250 the offsets of -50 and 50 double, giving 250 - 100 = 150 and 250 +
    // 100 = 350.
    EXPECT_FLOAT_EQ(RecordOf(101).mLocation.x, 150.0f);
    EXPECT_FLOAT_EQ(RecordOf(102).mLocation.x, 350.0f);
    EXPECT_EQ(LiveEditor::sUndoRedoManager.GetUndoStack().size(), 1u);

    ConfigOptions::SelectionRelativeEditing = false;
    LiveEditor::ScaleSelection(2.0f, false);
    // Factors multiply the stored scale, so the second doubling gives 2 * 2 = 4.
    EXPECT_FLOAT_EQ(RecordOf(101).mScale, 4.0f);
    EXPECT_FLOAT_EQ(RecordOf(101).mLocation.x, 150.0f);
    EXPECT_EQ(LiveEditor::sUndoRedoManager.GetUndoStack().size(), 1u) << "the caller takes the snapshot";

    ConfigOptions::SelectionRelativeEditing = true;
    Select({103});
    LiveEditor::ScaleSelection(3.0f, false);
    EXPECT_FLOAT_EQ(RecordOf(103).mLocation.x, 600.0f) << "a single thing never moves";

    // The recorder is set up just ahead of the one call that is expected to raise an assert.
    AssertRecorder asserts;
    LiveEditor::ScaleSelection(0.0f, false);
    EXPECT_TRUE(asserts.Saw("bad scalar"));
    // A factor of 0 is raised to kMinScaleFactor before it is applied, so the scale of 3 shrinks
    // but doesn't reach 0, from which no later factor could bring it back.
    EXPECT_FLOAT_EQ(RecordOf(103).mScale, 3.0f * LiveEditor::kMinScaleFactor);
}

TEST_F(LiveEditorPropertiesTest, RotationWrapsTheStoredAngleAndZeroDoesNothing)
{
    Select({102});
    LiveEditor::RotateSelection(0.0f);
    // A zero rotation returns before the last edited property is noted, so a null drag leaves no
    // trace there.
    EXPECT_TRUE(LiveEditor::sLastEditedProperties.empty());
    RecordOf(102).mAngle = 350.0f;
    // RotateSelection takes radians while the record stores degrees: the 20 degrees passed here
    // make 350 + 20 = 370, stored as 10. The tolerance allows for the rounding in the conversion.
    LiveEditor::RotateSelection(20.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(RecordOf(102).mAngle, 10.0f, 1e-3f);
}

TEST_F(LiveEditorPropertiesTest, ColourStepsSkipFrozenThingsAndTheResetClearsTheAdjustment)
{
    Select({101, 102});
    // The flag is written straight to the record, which pushes no undo step; the two steps counted
    // at the end come from the two colour calls alone.
    RecordOf(102).mFrozen = true;
    LiveEditor::ColorSelectionDown();
    // One step down takes 5 from red, green and blue and leaves alpha at 255.
    EXPECT_EQ(RecordOf(101).mColor, Color(250, 250, 250, 255));
    EXPECT_EQ(RecordOf(102).mColor, Color(255, 255, 255, 255));
    std::string note;
    EXPECT_TRUE(LiveEditor::sLastEditedProperties[101].mValue.TryGetString(note));
    EXPECT_EQ(note, "(Red: 250 Green: 250 Blue: 250 Alpha: 255)");
    // Each edit restarts the countdown after which the selection summary is sent.
    EXPECT_FLOAT_EQ(LiveEditor::sSelectionDataDelay, LiveEditor::kSelectionDataDelay);
    // A hue is set by hand because the reset has to clear this adjustment as well as the colour.
    RecordOf(101).mHue = 0.2f;
    LiveEditor::ResetSelectionColor();
    EXPECT_EQ(RecordOf(101).mColor, Color(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(RecordOf(101).mHue, 0.0f);
    EXPECT_EQ(Descriptions(LiveEditor::sUndoRedoManager.GetUndoStack()),
              (std::vector<std::string>{"MapThingChanged", "MapThingChanged"}));
}

// The limit is applied after the step: 0.005 less a step of 0.01 is below zero and becomes 1,
// while the next step from 1 gives a plain 0.99.
TEST_F(LiveEditorPropertiesTest, AParallaxOfZeroOrBelowBecomesOne)
{
    Select({103});
    RecordOf(103).mParallaxAmount = 0.005f;
    LiveEditor::SelectionParallaxDown();
    EXPECT_FLOAT_EQ(RecordOf(103).mParallaxAmount, 1.0f);
    // The amount held before the step is kept next to the new one, even when the limit replaced
    // the result.
    EXPECT_FLOAT_EQ(RecordOf(103).mPrevParallaxAmount, 0.005f);
    LiveEditor::SelectionParallaxDown();
    EXPECT_FLOAT_EQ(RecordOf(103).mParallaxAmount, 0.99f);
}

// The list runs Walls, Props, Standing. Up moves towards its end and Down towards its start, and
// neither wraps round.
TEST_F(LiveEditorPropertiesTest, GroupStepsWalkTheEditorsGroupList)
{
    Select({101});
    LiveEditor::SelectionGroupUp();
    EXPECT_EQ(RecordOf(101).mGroupNames, std::vector<HashGuid>{HashGuid("Props")});
    // The step has to reach the live thing as well as its record, or the two would name different
    // groups.
    EXPECT_EQ(ThingOf(101).GetGroup(), HashGuid("Props"));
    LiveEditor::SelectionGroupDown();
    EXPECT_EQ(RecordOf(101).mGroupNames, std::vector<HashGuid>{HashGuid("Walls")});
    LiveEditor::SelectionGroupDown();
    EXPECT_EQ(RecordOf(101).mGroupNames, std::vector<HashGuid>{HashGuid("Walls")}) << "the first group stays";
    LiveEditor::SelectionGroupStanding();
    EXPECT_EQ(RecordOf(101).mGroupNames, std::vector<HashGuid>{HashGuid("Standing")});
    LiveEditor::SelectionGroupUp();
    EXPECT_EQ(RecordOf(101).mGroupNames, std::vector<HashGuid>{HashGuid("Standing")}) << "the last group stays";
    // Membership in the group manager moves with the name: the new group finds 101 and the one it
    // started in no longer does.
    EXPECT_TRUE(mWorld->GetGroupManager()->GetGroup(HashGuid("Standing"))->FindThing(101) != nullptr);
    EXPECT_TRUE(mWorld->GetGroupManager()->GetGroup(HashGuid("Walls"))->FindThing(101) == nullptr);

    RecordOf(102).mGroupNames = {HashGuid("Elsewhere")};
    // The record was changed by hand, so it is applied to bring the live thing into line before
    // the steps run.
    LiveEditor::ApplyMapThing(ThingOf(102));
    Select({102});
    LiveEditor::SelectionGroupDown();
    // A group outside the editor's list has no place to step down from, so the name is kept.
    EXPECT_EQ(RecordOf(102).mGroupNames, std::vector<HashGuid>{HashGuid("Elsewhere")});
    LiveEditor::SelectionGroupUp();
    // Stepping up from an unlisted group enters the list at its first entry, as adding one to the
    // -1 that FindThingGroupIndex gives for an unknown name would.
    EXPECT_EQ(RecordOf(102).mGroupNames, std::vector<HashGuid>{HashGuid("Walls")});
}

TEST_F(LiveEditorPropertiesTest, AlignmentNeedsTwoThingsAndMovesOnlyUnfrozenOnes)
{
    Select({103});
    LiveEditor::AlignHorizontal();
    // With one thing selected the call leaves before it takes a snapshot, so no empty step lands
    // on the undo stack.
    EXPECT_TRUE(LiveEditor::sUndoRedoManager.GetUndoStack().empty());

    Select({101, 103, 102});
    RecordOf(102).mFrozen = true;
    LiveEditor::AlignHorizontal();
    EXPECT_FLOAT_EQ(RecordOf(101).mLocation.y, 100.0f);
    EXPECT_FLOAT_EQ(RecordOf(103).mLocation.y, 100.0f);
    EXPECT_FLOAT_EQ(RecordOf(102).mLocation.y, 0.0f);

    // Three points on a rising line of slope 0.3 end on the diagonal of slope 0.5 through the centre.
    RecordOf(102).mFrozen = false;
    const float xs[] = {0.0f, 100.0f, 200.0f};
    const int32_t ids[] = {101, 102, 103};
    for (int i = 0; i < 3; ++i)
    {
        // Both the record and the live thing are moved; setting the record alone would leave the
        // thing at its old place.
        MapThing& record = *ThingOf(ids[i]).GetMapThing();
        record.SetLocation({xs[i], 0.3f * xs[i] + 10.0f});
        LiveEditor::ApplyMapThing(ThingOf(ids[i]));
    }
    LiveEditor::AlignIsometric();
    // The points (0,10), (100,40) and (200,70) have their centre at (100,40). The diagonal through
    // it is y = 0.5x - 10, so 101 ends at -10 and 103 at 90.
    EXPECT_NEAR(RecordOf(101).mLocation.y, 0.5f * 0.0f + (40.0f - 50.0f), 1e-3f);
    EXPECT_NEAR(RecordOf(103).mLocation.y, 0.5f * 200.0f + (40.0f - 50.0f), 1e-3f);

    // All on one x: the fitted line has no slope and nothing is written.
    for (int32_t id : ids)
    {
        // Each thing gets its own id as its y, so a write that levelled them would show in the
        // checks below.
        ThingOf(id).GetMapThing()->SetLocation({50.0f, static_cast<float>(id)});
        LiveEditor::ApplyMapThing(ThingOf(id));
    }
    LiveEditor::AlignToFittedLine();
    EXPECT_FLOAT_EQ(RecordOf(101).mLocation.y, 101.0f);
    EXPECT_FLOAT_EQ(RecordOf(103).mLocation.y, 103.0f);
}

TEST_F(LiveEditorPropertiesTest, TallnessResetLeavesAttachedThingsAlone)
{
    // 106 is attached to 105, so the pair covers both a free thing and an attached one in a single
    // call.
    Select({105, 106});
    RecordOf(105).mTallness = 30.0f;
    RecordOf(106).mTallness = 30.0f;
    LiveEditor::ResetSelectionTallness();
    EXPECT_FLOAT_EQ(RecordOf(105).mTallness, 0.0f);
    EXPECT_FLOAT_EQ(RecordOf(106).mTallness, 30.0f);
}

TEST_F(LiveEditorPropertiesTest, TheGroupListStepsAreUndoneAsOne)
{
    const std::vector<MapThingGroup> before = LiveEditor::sThingGroups;
    // The index 3 expected for the added group rests on this count, so a different fixture stops
    // the test here.
    ASSERT_EQ(before.size(), 3u);
    // The snapshot must be taken before the list changes, since undoing puts back the list as it
    // was at this call.
    LiveEditor::RecordThingGroupsChange();
    LiveEditor::AddThingGroup("Extra");
    EXPECT_EQ(LiveEditor::FindThingGroupIndex(HashGuid("Extra")), 3);
    LiveEditor::Undo();
    EXPECT_EQ(LiveEditor::sThingGroups.size(), 3u);
    EXPECT_EQ(LiveEditor::FindThingGroupIndex(HashGuid("Extra")), -1);
    EXPECT_EQ(Descriptions(LiveEditor::sUndoRedoManager.GetRedoStack()), std::vector<std::string>{"ThingGroupChanged"});
}

TEST_F(LiveEditorPropertiesTest, ReplacingTextWritesOnlyTheFirstFileThatHoldsIt)
{
    TempDir dir;
    const std::string first = dir.Path() + "/a.sjson";
    const std::string second = dir.Path() + "/b.sjson";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(first) << "Scale = 1";
    std::ofstream(second) << "Graphic = \"Old\" Graphic = \"Old\"";
    // The first file doesn't hold the text and is passed over; in the second, both occurrences are
    // replaced.
    EXPECT_TRUE(LiveEditor::ReplaceTextInFirstFile({first, second}, "Old", "New"));
    std::ifstream in(second);
    // The extra parentheses round the first iterator keep the line from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "Graphic = \"New\" Graphic = \"New\"");
    EXPECT_FALSE(LiveEditor::ReplaceTextInFirstFile({first, second}, "Missing", "X"));
}

// The tool windows read the selection's values again after an undo or a redo: both queue the
// selection summary, as the edit they reverse did.
TEST_F(LiveEditorPropertiesTest, UndoAndRedoQueueTheSelectionSummary)
{
    Select({101});
    LiveEditor::ColorSelectionDown();
    EXPECT_EQ(RecordOf(101).mColor, Color(250, 250, 250, 255));
    // The countdown is set to zero by hand before each step, so a full delay afterwards can only
    // come from that step.
    LiveEditor::sSelectionDataDelay = 0.0f;
    LiveEditor::Undo();
    EXPECT_EQ(RecordOf(101).mColor, Color(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(LiveEditor::sSelectionDataDelay, LiveEditor::kSelectionDataDelay);
    LiveEditor::sSelectionDataDelay = 0.0f;
    LiveEditor::Redo();
    EXPECT_FLOAT_EQ(LiveEditor::sSelectionDataDelay, LiveEditor::kSelectionDataDelay);
    LiveEditor::sSelectionDataDelay = 0.0f;
    LiveEditor::Redo();  // an empty stack only logs
    // The earlier Redo used up the only record, so this one changes nothing and must not queue a
    // summary either.
    EXPECT_FLOAT_EQ(LiveEditor::sSelectionDataDelay, 0.0f);
}

}  // namespace
}  // namespace vel::test
