// The template editor's grab, apply and written text on the editor fixture map (crates 101 and 102
// in "Walls", pillar 103).
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/ImTemplateEditor.h"
#include "Code/Debug/LiveEditorFixture.h"

#include <array>

namespace vel::test
{
namespace
{

// Moves values between map thing records and the template editor's static template: grabbing fills
// the template from the selection, applying writes it to the selected things with undo records,
// and WriteTemplate changes one record and returns the matching text. Nine static config switches
// decide which fields take part. The fixture saves those switches and resets the window and the
// template source around each test, because applying depends on both.
class ImTemplateEditorTest : public LiveEditorFixture
{
protected:
    // Saving and restoring pair the switches by index, so the order here must be the same on every
    // call, and the array size must match mSwitches.
    static std::array<bool*, 9> Switches()
    {
        return {&ConfigOptions::ImTemplateEditorEnableColor,
                &ConfigOptions::ImTemplateEditorEnableGrabAlphaFromSelection,
                &ConfigOptions::ImTemplateEditorEnableApplyAlphaToSelection,
                &ConfigOptions::ImTemplateEditorEnableScale,
                &ConfigOptions::ImTemplateEditorEnableAngle,
                &ConfigOptions::ImTemplateEditorEnableAmbient,
                &ConfigOptions::ImTemplateEditorEnableHue,
                &ConfigOptions::ImTemplateEditorEnableSaturation,
                &ConfigOptions::ImTemplateEditorEnableValue};
    }

    void SetUp() override
    {
        LiveEditorFixture::SetUp();
        for (size_t i = 0; i < mSwitches.size(); ++i)
            mSwitches[i] = *Switches()[i];
        LiveEditor::sUndoRedoManager.Clear();
        // With the window closed and no source, a test starts with nothing to apply until it grabs
        // a template itself.
        sTemplateEditor.Close();
        ImTemplateEditor::sTemplateSource = nullptr;
    }

    void TearDown() override
    {
        for (size_t i = 0; i < mSwitches.size(); ++i)
            *Switches()[i] = mSwitches[i];
        sTemplateEditor.Close();
        ImTemplateEditor::sTemplateSource = nullptr;
        LiveEditor::sUndoRedoManager.Clear();
        LiveEditorFixture::TearDown();
    }

    static void AllSwitches(bool on)
    {
        for (bool* option : Switches())
            *option = on;
    }

    static void SetTemplateColor(float r, float g, float b, float a)
    {
        // Components are floats from 0 to 1 in the order red, green, blue, alpha, while the
        // records hold bytes.
        ImTemplateEditor::sTemplateColor[0] = r;
        ImTemplateEditor::sTemplateColor[1] = g;
        ImTemplateEditor::sTemplateColor[2] = b;
        ImTemplateEditor::sTemplateColor[3] = a;
    }

    std::array<bool, 9> mSwitches{};
};

TEST_F(ImTemplateEditorTest, TheTextNamesExactlyWhatTheSwitchesLetIntoTheRecord)
{
    // WriteTemplate edits this record as well as returning text, so each step below starts from
    // what the step before left in it.
    MapThingDef& record = RecordOf(101);
    record.mColor = Color(10, 20, 30, 40);
    SetTemplateColor(1.0f, 0.5f, 0.0f, 0.5f);
    ImTemplateEditor::sTemplateScale = 2.0f;

    AllSwitches(false);
    // The template already holds a colour and a scale, yet with the switches off neither reaches
    // the text or the record.
    EXPECT_EQ(ImTemplateEditor::WriteTemplate(*ThingOf(101).GetMapThing()), "{\n}");
    EXPECT_EQ(record.mColor.ToArgb(), Color(10, 20, 30, 40).ToArgb());
    EXPECT_FLOAT_EQ(record.mScale, 1.0f);

    // The alpha alone keeps the colour.
    ConfigOptions::ImTemplateEditorEnableApplyAlphaToSelection = true;
    // The template's 0.5 becomes 127, since 127.5 is cut and not rounded.
    EXPECT_EQ(ImTemplateEditor::WriteTemplate(*ThingOf(101).GetMapThing()), "{\n  Alpha = 127\n}");
    EXPECT_EQ(record.mColor.ToArgb(), Color(10, 20, 30, 127).ToArgb());

    // The colour without the alpha keeps the alpha; the fields follow in their order.
    ConfigOptions::ImTemplateEditorEnableApplyAlphaToSelection = false;
    ConfigOptions::ImTemplateEditorEnableColor = true;
    ConfigOptions::ImTemplateEditorEnableScale = true;
    ConfigOptions::ImTemplateEditorEnableValue = true;
    ImTemplateEditor::sTemplateValue = -0.25f;
    // The alpha of 127 is the one the previous step put in the record. Numbers other than colour
    // bytes are written with six decimals.
    EXPECT_EQ(ImTemplateEditor::WriteTemplate(*ThingOf(101).GetMapThing()),
              "{\n  Color = { 255, 127, 0, 127 }\n  Scale = 2.000000\n  Value = -0.250000\n}");
    EXPECT_FLOAT_EQ(record.mScale, 2.0f);
    EXPECT_FLOAT_EQ(record.mValue, -0.25f);
}

TEST_F(ImTemplateEditorTest, GrabbingTakesTheAlphaOnlyWhenAskedAndNeedsASelectedThing)
{
    // 51 of 255 is exactly the 0.2 expected once the alpha is grabbed too.
    RecordOf(102).mColor = Color(255, 0, 0, 51);
    RecordOf(102).mAngle = 45.0f;
    SetTemplateColor(1.0f, 1.0f, 1.0f, 1.0f);
    ConfigOptions::ImTemplateEditorEnableGrabAlphaFromSelection = false;
    // The order of selection counts, not the id: 102 comes first here and so becomes the source.
    Select({102, 101});
    ImTemplateEditor::GrabTemplate();
    EXPECT_TRUE(sTemplateEditor.mOpen);
    EXPECT_EQ(ImTemplateEditor::sTemplateSource, ThingOf(102).GetMapThing()) << "the first selected";
    // Green fell from 1 to 0, so the colour was taken, while the alpha kept the template's 1.
    EXPECT_FLOAT_EQ(ImTemplateEditor::sTemplateColor[1], 0.0f);
    EXPECT_FLOAT_EQ(ImTemplateEditor::sTemplateColor[3], 1.0f);
    EXPECT_FLOAT_EQ(ImTemplateEditor::sTemplateAngle, 45.0f);

    ConfigOptions::ImTemplateEditorEnableGrabAlphaFromSelection = true;
    ImTemplateEditor::GrabTemplate();
    EXPECT_FLOAT_EQ(ImTemplateEditor::sTemplateColor[3], 0.2f);

    // Nothing selected: the source is gone, the values stay, and applying does nothing.
    Select({});
    ImTemplateEditor::GrabTemplate();
    EXPECT_EQ(ImTemplateEditor::sTemplateSource, nullptr);
    EXPECT_FLOAT_EQ(ImTemplateEditor::sTemplateAngle, 45.0f);
    // Selecting a thing again does not bring the source back. Only a new grab would, so the apply
    // leaves no undo record.
    Select({101});
    ImTemplateEditor::ApplyTemplate();
    EXPECT_TRUE(LiveEditor::sUndoRedoManager.GetUndoStack().empty());
}

TEST_F(ImTemplateEditorTest, ApplyingTakesOneSnapshotPerThingAndOnlyWhileTheWindowIsOpen)
{
    AllSwitches(false);
    ConfigOptions::ImTemplateEditorEnableColor = true;
    Select({101});
    ImTemplateEditor::GrabTemplate();
    // This must follow the grab, which overwrites the template with the values of 101.
    SetTemplateColor(1.0f, 0.0f, 0.0f, 1.0f);
    RecordOf(102).mColor = Color(255, 255, 255, 100);
    RecordOf(103).mColor = Color(255, 255, 255, 128);

    sTemplateEditor.Close();
    Select({102, 103});
    ImTemplateEditor::ApplyTemplate();
    EXPECT_TRUE(LiveEditor::sUndoRedoManager.GetUndoStack().empty()) << "closed";

    // Reopening is enough to apply again. The earlier grab still counts and needs no repeat.
    sTemplateEditor.Open();
    ImTemplateEditor::ApplyTemplate();
    EXPECT_EQ(Descriptions(LiveEditor::sUndoRedoManager.GetUndoStack()),
              (std::vector<std::string>{"MapThingChanged", "MapThingChanged"}));
    // The alpha switch is off, so each thing takes the red but keeps its own alpha, 100 and 128,
    // instead of the template's 1.
    EXPECT_EQ(RecordOf(102).mColor.ToArgb(), Color(255, 0, 0, 100).ToArgb());
    EXPECT_EQ(RecordOf(103).mColor.ToArgb(), Color(255, 0, 0, 128).ToArgb());
    EXPECT_EQ(LiveEditor::sLastEditedProperties[102].mName, "ApplyTemplate");
    // Each thing has its own record, so undoing one apply over two things takes two steps.
    LiveEditor::sUndoRedoManager.Undo();
    LiveEditor::sUndoRedoManager.Undo();
    EXPECT_EQ(RecordOf(102).mColor.ToArgb(), Color(255, 255, 255, 100).ToArgb());
    EXPECT_EQ(RecordOf(103).mColor.ToArgb(), Color(255, 255, 255, 128).ToArgb());
}

}  // namespace
}  // namespace vel::test
