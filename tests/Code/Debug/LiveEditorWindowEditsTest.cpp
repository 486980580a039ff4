// The tool windows' edits of the selection: clamps, relative and absolute mode, one snapshot per
// slider drag, and edits by name from text.
#include "Code/Debug/ImGroupEditor.h"
#include "Code/Debug/ImPhysicalProperties.h"
#include "Code/Debug/LiveEditorFixture.h"
#include "Code/World/Camera.h"
#include "Support/AssertRecorder.h"

namespace vel::test
{
namespace
{

// The tests switch ValueRelativeEditing, a static option that outlives the fixture, so teardown
// sets it back to true.
class LiveEditorWindowEditsTest : public LiveEditorFixture
{
protected:
    void TearDown() override
    {
        // Left at false, the next test's relative edits would be stored as absolute values.
        ConfigOptions::ValueRelativeEditing = true;
        LiveEditorFixture::TearDown();
    }
};

TEST_F(LiveEditorWindowEditsTest, ChannelsSkewAndIntensityClampInBothModes)
{
    // The first edit runs in relative mode: the thing starts at full alpha, and channel 0 adds 0.5
    // to it.
    Select({103});
    LiveEditor::SetSelectionColorChannel(0, 0.5f);
    EXPECT_EQ(RecordOf(103).mColor.Alpha(), 255) << "1.5 is clamped to 1";
    // Clearing the flag ends the drag, so the next edit takes a second snapshot. The skew edits
    // further down leave the flag alone and share that snapshot, which gives the stack size of 2.
    LiveEditor::sPropertyEditStarted = false;
    ConfigOptions::ValueRelativeEditing = false;
    LiveEditor::SetSelectionColorChannel(0, 0.5f);
    // In absolute mode 0.5 replaces the alpha: 0.5 * 255 = 127.5, cut to 127.
    EXPECT_EQ(RecordOf(103).mColor.Alpha(), 127);
    EXPECT_EQ(LiveEditor::sLastEditedProperties[103].mName, "OPACITY");
    EXPECT_STREQ(LiveEditor::GetColorChannelName(7), "UNKNOWN");

    // Skew scale is held within 1 to 3, so 5 ends at 3 and -1 ends at 1.
    LiveEditor::SetSelectionSkewScale(5.0f);
    EXPECT_FLOAT_EQ(RecordOf(103).mSkewScale, 3.0f);
    LiveEditor::SetSelectionSkewScale(-1.0f);
    EXPECT_FLOAT_EQ(RecordOf(103).mSkewScale, 1.0f);
    // One drag so far: one snapshot for both channel edits and the skews.
    EXPECT_EQ(LiveEditor::sUndoRedoManager.GetUndoStack().size(), 2u);

    // Set absolutely to 0.9, then raised relatively by 0.3: the sum 1.2 is clamped to 1 in the
    // record, while the note keeps 1.2.
    LiveEditor::SetSelectionIntensity(0.9f, 0.0f, 1.0f);
    ConfigOptions::ValueRelativeEditing = true;
    LiveEditor::SetSelectionIntensity(0.3f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(RecordOf(103).mIntensity, 1.0f);
    float note = 0.0f;
    EXPECT_TRUE(LiveEditor::sLastEditedProperties[103].mValue.TryGetFloat(note));
    EXPECT_FLOAT_EQ(note, 1.2f) << "the note shows the value before the clamp";
}

TEST_F(LiveEditorWindowEditsTest, TextEditsParseByTheFieldsType)
{
    Select({103, 102});
    RecordOf(102).mFrozen = true;
    struct Case
    {
        const char* mName;
        const char* mText;
        int32_t mExpected;
    };
    // A number is read from its leading digits. Collision becomes true only for the exact text
    // "True", whereas CreatesShadows stores 2 for either spelling and StopsLight stores 1 for
    // "false".
    const Case cases[] = {{"SortIndex", "12abc", 12},    {"Collision", "true", 0},      {"Collision", "True", 1},
                          {"CreatesShadows", "True", 2}, {"CreatesShadows", "true", 2}, {"StopsLight", "false", 1}};
    for (const Case& c : cases)
    {
        LiveEditor::SetSelectionPropertyText(c.mName, c.mText);
        const Value value = ReflectionHelper::GetValue(ThingOf(102).GetMapThing()->GetFieldByName(c.mName));
        // A bool has to be read with ToBool. Widening it to an integer lets one expected column
        // serve every field type.
        const int32_t stored = value.GetType() == TypeId::Bool ? int32_t{value.ToBool()} : value.ToInt32();
        EXPECT_EQ(stored, c.mExpected) << c.mName << " " << c.mText << " (frozen things too)";
    }
    // Text edits are not joined like a slider drag: each of the six calls adds its own snapshot.
    EXPECT_EQ(LiveEditor::sUndoRedoManager.GetUndoStack().size(), std::size(cases));

    AssertRecorder asserts;
    LiveEditor::SetSelectionPropertyText("Comments", "no");
    EXPECT_TRUE(asserts.Saw("does not exist with name Comments"));
    LiveEditor::AdjustSelectionProperty("NoSuchField", 1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(asserts.Saw("Property does not exist: NoSuchField"));
    // A float is refused for this field, and the refusal comes back as the return value.
    EXPECT_FALSE(LiveEditor::SetMapThingProperty(*ThingOf(103).GetMapThing(), "CreatesShadows", Value(3.0f)));

    // Taken before the edit, so that the zero afterwards is proved to be a change: an unknown
    // material name resets the ambient value.
    const float before = RecordOf(103).mAmbient;
    LiveEditor::SetSelectionMaterial("NoSuchMaterial");
    EXPECT_FLOAT_EQ(RecordOf(103).mAmbient, 0.0f);
    EXPECT_NE(before, 0.0f);
}

TEST_F(LiveEditorWindowEditsTest, TheSummaryGroupsTheSelectionByNameAndAveragesItsLook)
{
    // Only this thing gets a parallax amount, so it alone appears in the parallax groups, although
    // 101 shares its name.
    RecordOf(102).mParallaxAmount = 0.5f;
    // One thing at 0.5 and two at 1 average to 2.5 / 3 = 0.833.
    RecordOf(101).mIntensity = 0.5f;
    Select({101, 103, 102});
    const int32_t sent = LiveEditor::sSelectionDataSent;
    LiveEditor::SendSelectionData();
    EXPECT_EQ(LiveEditor::sSelectionDataSent, sent + 1);
    const ImGroupEditor& groups = ImGroupEditor::Get();
    ASSERT_EQ(groups.mIdsByName.size(), 2u);
    EXPECT_EQ(groups.mIdsByName.at(HashGuid("Crate")), (std::vector<int32_t>{101, 102}));
    EXPECT_EQ(groups.mIdsByName.at(HashGuid("Pillar")), std::vector<int32_t>{103});
    ASSERT_EQ(groups.mParallaxIdsByName.size(), 1u);
    EXPECT_EQ(groups.mParallaxIdsByName.at(HashGuid("Crate")), std::vector<int32_t>{102});
    const PhysicalPropertyValues& values = ImPhysicalProperties::sCurrentValues;
    EXPECT_FLOAT_EQ(values.mSkewAngle, 20.0f / 3.0f);
    EXPECT_FLOAT_EQ(values.mIntensity, 1.0f) << "the average 0.833 is raised to the slider's 1";
    EXPECT_EQ(values.mColor, Color(255, 255, 255, 255));

    // The delay sends one summary for a burst of changes.
    LiveEditor::QueueSendSelectionData();
    LiveEditor::QueueSendSelectionData();
    // Ten updates of 1/60 s make about 0.17 s, in which the delay must run out once. The two
    // queued requests add one send to the direct one above.
    for (int i = 0; i < 10; ++i)
        LiveEditor::UpdateSelectionData(1.0f / 60.0f);
    EXPECT_EQ(LiveEditor::sSelectionDataSent, sent + 2);
}

TEST_F(LiveEditorWindowEditsTest, VertexSnapMovesACornerOntoTheNearestNeighboursCorner)
{
    Camera& camera = Camera::Instance();
    // The camera is a shared instance, so its location and viewport are saved here and put back
    // once the snapping cases are done.
    const Vector2 cameraBefore = camera.GetLocation();
    const int32_t widthBefore = camera.mViewportWidth;
    const int32_t heightBefore = camera.mViewportHeight;
    camera.SetViewportSize(1920, 1080);
    camera.SetLocation(Vector2(300.0f, 0.0f));
    Select({101});
    // The cursor near 102's left edge: 101's right corners land on 102's left ones.
    const Vector2 offset = LiveEditor::GetVertexSnapOffset(Vector2(270.0f, 20.0f), ThingOf(101));
    // The horizontal distance is fixed, but which pair of corners wins is left open: level corners
    // give y 0, a top corner on a bottom one gives 48 up or down.
    EXPECT_FLOAT_EQ(offset.x, 52.0f);
    EXPECT_TRUE(offset.y == 0.0f || offset.y == 48.0f || offset.y == -48.0f) << offset.y;

    // A selected neighbour is no target, nor one whose location is out of the camera's view.
    Select({101, 102});
    // A zero offset is the answer when no target is found.
    EXPECT_EQ(LiveEditor::GetVertexSnapOffset(Vector2(270.0f, 20.0f), ThingOf(101)), Vector2());
    Select({101});
    camera.SetLocation(Vector2(300.0f, 5000.0f));
    EXPECT_EQ(LiveEditor::GetVertexSnapOffset(Vector2(270.0f, 20.0f), ThingOf(101)), Vector2());
    camera.SetViewportSize(widthBefore, heightBefore);
    camera.SetLocation(cameraBefore);

    // Nothing of the selection's groups to snap to.
    Select({103});
    RecordOf(104).mGroupNames = {HashGuid("Standing")};
    RecordOf(105).mGroupNames = {HashGuid("Standing")};
    EXPECT_EQ(LiveEditor::GetVertexSnapOffset(Vector2(600.0f, 200.0f), ThingOf(103)), Vector2());
    // The origin lies outside the polygon of 103, so the distance is above zero.
    EXPECT_GT(LiveEditor::DistanceToPolygon(Vector2(0.0f, 0.0f), ThingOf(103)), 0.0f);
}

}  // namespace
}  // namespace vel::test
