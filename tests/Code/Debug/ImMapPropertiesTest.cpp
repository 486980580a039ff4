// The map properties window's setters and their undo records, on the editor fixture map: each
// record brings the value before back and its own record the change again.
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Debug/ImMapProperties.h"
#include "Code/Debug/LiveEditorFixture.h"

#include <cmath>

namespace vel::test
{
namespace
{

// Calls the map properties setters directly on the fixture's map and reads the results back from
// the map's definition. Each setter also leaves a record in the static undo manager, and the tests
// walk that stack back and forward to see both values return. The ambient colour and intensity are
// statics of the window beside the map's own data, so the tests compare the two sides. The packing
// check needs no map and runs without the fixture.
class ImMapPropertiesTest : public LiveEditorFixture
{
protected:
    void SetUp() override
    {
        LiveEditorFixture::SetUp();
        LiveEditor::sUndoRedoManager.Clear();
        LiveEditor::sUnsavedChanges = false;
        // The intensity is a static that outlives the map. TearDown puts this value back, or the
        // factor left by one test would be the starting point of the next.
        mSavedIntensity = ImMapProperties::sAmbientIntensity;
    }

    void TearDown() override
    {
        ImMapProperties::sAmbientIntensity = mSavedIntensity;
        // The records were made for this fixture's map, so they are dropped before the base class
        // tears it down.
        LiveEditor::sUndoRedoManager.Clear();
        LiveEditorFixture::TearDown();
    }

    static Map* TheMap() { return &World::Instance()->mMap; }
    static MapData* Data() { return World::Instance()->mMap.mData; }
    static Vector3 Ambient() { return Data()->mDef.mAmbientLightColor; }

    static void ExpectNear(Vector3 actual, Vector3 expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }

    float mSavedIntensity = 1.0f;
};

TEST(ImMapPropertiesPackTest, ComponentsAreClampedScaledAndTruncated)
{
    // Scaling is by 255 and cuts the fraction: 0.999 gives 254.745 and so 254, 0.5 gives 127.5 and
    // so 127. 1.5 is first held to 1 and -0.2 to 0.
    const Color packed = ImMapProperties::PackColor(0.999f, 1.5f, -0.2f, 0.5f);
    EXPECT_EQ(packed.Red(), 254);
    EXPECT_EQ(packed.Green(), 255);
    EXPECT_EQ(packed.Blue(), 0);
    EXPECT_EQ(packed.Alpha(), 127);
}

TEST_F(ImMapPropertiesTest, EachBrightnessStepIsOneRecordUndoneOneByOne)
{
    ASSERT_NE(Data(), nullptr);
    Data()->mDef.mBrightness = 0.7f;
    // Three changes of the same property in a row must stay three records and not merge into one,
    // even though their descriptions are equal.
    for (float brightness : {0.75f, 0.8f, 0.85f})
        ImMapProperties::SetMapBrightness(TheMap(), Data(), brightness);
    EXPECT_TRUE(LiveEditor::sUnsavedChanges);
    EXPECT_EQ(Descriptions(LiveEditor::sUndoRedoManager.GetUndoStack()),
              (std::vector<std::string>{"Set Map Brightness", "Set Map Brightness", "Set Map Brightness"}));
    // From 0.85 the two undos go to 0.8 and 0.75, and the redo returns to 0.8, not to the last
    // value set.
    LiveEditor::sUndoRedoManager.Undo();
    EXPECT_FLOAT_EQ(Data()->mDef.mBrightness, 0.8f);
    LiveEditor::sUndoRedoManager.Undo();
    EXPECT_FLOAT_EQ(Data()->mDef.mBrightness, 0.75f);
    LiveEditor::sUndoRedoManager.Redo();
    EXPECT_FLOAT_EQ(Data()->mDef.mBrightness, 0.8f);

    const uint32_t backdrop = Data()->mDef.mBackdropColor.ToArgb();
    ImMapProperties::SetMapBackdropColor(TheMap(), Data(), Color(1, 2, 3, 4));
    EXPECT_EQ(Data()->mDef.mBackdropColor.ToArgb(), Color(1, 2, 3, 4).ToArgb());
    LiveEditor::sUndoRedoManager.Undo();
    EXPECT_EQ(Data()->mDef.mBackdropColor.ToArgb(), backdrop);
    EXPECT_EQ(LiveEditor::sUndoRedoManager.GetRedoStack().back()->GetDescription(), "Set Map Backdrop Color");
}

TEST_F(ImMapPropertiesTest, TheIntensityScalesTheAmbientColourAndItsRecordsRestoreBothWays)
{
    const Vector3 original = Ambient();
    // The factor applied to the colour is new intensity over old, so starting at 1 makes the step
    // to 2 a doubling: 0.5, 0.25, 0.1 becomes 1, 0.5, 0.2.
    ImMapProperties::sAmbientIntensity = 1.0f;
    ImMapProperties::SetMapAmbientColor(TheMap(), Data(), Vector3(0.5f, 0.25f, 0.1f));
    ImMapProperties::SetMapAmbientIntensity(TheMap(), Data(), ImMapProperties::sAmbientColor, 2.0f);
    ExpectNear(Ambient(), Vector3(1.0f, 0.5f, 0.2f));
    // The window's colour follows the scaled one. The later calls pass it back in, so they start
    // from the scaled values.
    ExpectNear(ImMapProperties::sAmbientColor, Ambient());
    EXPECT_EQ(LiveEditor::sUndoRedoManager.GetUndoStack().back()->GetDescription(),
              "Set Map Ambient Light Color (Intensity)");

    LiveEditor::sUndoRedoManager.Undo();
    ExpectNear(Ambient(), Vector3(0.5f, 0.25f, 0.1f));
    EXPECT_FLOAT_EQ(ImMapProperties::sAmbientIntensity, 1.0f);
    LiveEditor::sUndoRedoManager.Redo();
    ExpectNear(Ambient(), Vector3(1.0f, 0.5f, 0.2f));
    EXPECT_FLOAT_EQ(ImMapProperties::sAmbientIntensity, 2.0f);

    // Down to 0 and back: there is no factor to or from 0, and nothing is divided by it.
    ImMapProperties::SetMapAmbientIntensity(TheMap(), Data(), ImMapProperties::sAmbientColor, 0.0f);
    ExpectNear(Ambient(), Vector3(1.0f, 0.5f, 0.2f));
    ImMapProperties::SetMapAmbientIntensity(TheMap(), Data(), ImMapProperties::sAmbientColor, 0.5f);
    EXPECT_TRUE(std::isfinite(Ambient().x));
    // The 0 was kept as the intensity even though the colour stayed. A step from 2 to 0.5 would
    // have multiplied by 0.25 and given 0.25, 0.125, 0.05.
    ExpectNear(Ambient(), Vector3(1.0f, 0.5f, 0.2f));
    // These two take back the steps to 0.5 and to 0. Neither changed the colour, so only the
    // intensity moves, back to 2.
    LiveEditor::sUndoRedoManager.Undo();
    LiveEditor::sUndoRedoManager.Undo();
    ExpectNear(Ambient(), Vector3(1.0f, 0.5f, 0.2f));
    EXPECT_FLOAT_EQ(ImMapProperties::sAmbientIntensity, 2.0f);
    // The last two take back the doubling and then the colour itself, which empties the test's
    // four records.
    LiveEditor::sUndoRedoManager.Undo();
    LiveEditor::sUndoRedoManager.Undo();
    ExpectNear(Ambient(), original);
    EXPECT_FLOAT_EQ(ImMapProperties::sAmbientIntensity, 1.0f);
}

}  // namespace
}  // namespace vel::test
