// The editor's per-frame input driven through the platform input system's records on the editor
// fixture world: the pan, the select box, the drags' limits and axis, the nudge, the lassos and a
// non-finite move. Picking on drawn things is covered by the LiveEdit tool's tests, which run the
// demo's pictures.
#include "Code/Debug/ImThingSelectBox.h"
#include "Code/Debug/LiveEditorFixture.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Support/AssertRecorder.h"

#include "../GUI/Input/InputFrames.h"

#include <cmath>
#include <initializer_list>

namespace vel::test
{
namespace
{
using namespace KeyboardButtonId;

// Every update advances the editor by this same step. A press, a move and a release take a frame
// each, as the editor carries its drag state from one update to the next.
constexpr float kFrame = 1.0f / 60.0f;

class LiveEditorInputTest : public LiveEditorFixture
{
protected:
    void SetUp() override
    {
        LiveEditorFixture::SetUp();
        ConfigOptions::EditingMode = true;
        LiveEditor::INITIALIZED = true;
        Camera& camera = Camera::Instance();
        // The camera is a shared instance that outlives the test, so its viewport and location are
        // kept here for TearDown to put back.
        mViewportWidth = camera.mViewportWidth;
        mViewportHeight = camera.mViewportHeight;
        mCameraLocation = camera.GetLocation();
        camera.SetViewportSize(1920, 1080);
        camera.SetLocation(Vector2(300.0f, 0.0f));
    }

    void TearDown() override
    {
        // An empty frame releases every key and button before the platform state is cleared, so
        // nothing stays held into the next test.
        InputFrame({});
        ClearPlatformInputState();
        Camera& camera = Camera::Instance();
        camera.SetViewportSize(mViewportWidth, mViewportHeight);
        camera.SetLocation(mCameraLocation);
        LiveEditor::INITIALIZED = false;
        ConfigOptions::EditingMode = false;
        LiveEditorFixture::TearDown();
    }

    // One update with exactly these keys and buttons down and the cursor at the screen point.
    bool Frame(Vector2 cursor, std::initializer_list<KeyCode> keys, std::initializer_list<MouseButtonCode> buttons = {})
    {
        mInput.mCursor.SetPosition(cursor);
        // A button left out of the list counts as released, so a call with empty lists is how the
        // tests end a drag.
        InputFrame(keys, buttons);
        return LiveEditor::HandleInput(mInput, kFrame);
    }

    static Vector2 LocationOf(int32_t id) { return RecordOf(id).mLocation; }

    // Declared ahead of the handler, so the input system is set up before it and torn down after
    // it.
    InputSystemScope mInputSystem;
    InputHandler mInput{0};
    int32_t mViewportWidth = 0;
    int32_t mViewportHeight = 0;
    Vector2 mCameraLocation;
};

TEST_F(LiveEditorInputTest, TheRightButtonPansInProportionAndAStillClickDeselects)
{
    Camera& camera = Camera::Instance();
    ConfigOptions::EditorCameraScrollSpeed = 0.25f;
    const float zoom = camera.GetZoom();
    Frame({1000.0f, 540.0f}, {}, {1});
    const Vector2 start = camera.GetLocation();
    Frame({1100.0f, 540.0f}, {}, {1});
    // 100 pixels from the press point at speed 0.25 give 25 units a frame, divided by the zoom.
    EXPECT_NEAR(camera.GetLocation().x - start.x, 25.0f / zoom, 1e-3f);
    // The anchor stays: the camera keeps moving while the cursor stays away from the press point.
    Frame({1100.0f, 540.0f}, {}, {1});
    EXPECT_NEAR(camera.GetLocation().x - start.x, 50.0f / zoom, 1e-3f);
    Frame({1100.0f, 540.0f}, {});

    Select({101});
    LiveEditor::ArmSpawn();
    // Press and release at one point count as a click, which clears the selection and also disarms
    // the spawn.
    Frame({700.0f, 500.0f}, {}, {1});
    Frame({700.0f, 500.0f}, {});
    EXPECT_EQ(LiveEditor::GetSelectionCount(), 0);
    EXPECT_FALSE(LiveEditor::sSpawnArmed);
}

TEST_F(LiveEditorInputTest, CtrlRightClickOpensTheSelectBoxAndHoldsThePan)
{
    Camera& camera = Camera::Instance();
    EXPECT_TRUE(Frame({1000.0f, 540.0f}, {LeftControl}, {1}));
    EXPECT_TRUE(sThingSelectBox.mOpen);
    // The box opens with one picked entry for each candidate.
    EXPECT_EQ(sThingSelectBox.mPicked.size(), sThingSelectBox.mCandidates.size());
    sThingSelectBox.Close();
    // Closing the box does not clear this flag. It lasts until the right button is up, which is
    // what keeps the held button from turning into a pan.
    EXPECT_TRUE(LiveEditor::sSelectBoxOpened);
    const Vector2 start = camera.GetLocation();
    Frame({1300.0f, 540.0f}, {}, {1});
    EXPECT_EQ(camera.GetLocation(), start) << "no pan while the box's button is held";
    Frame({1300.0f, 540.0f}, {});
    EXPECT_FALSE(LiveEditor::sSelectBoxOpened);
}

TEST_F(LiveEditorInputTest, AScaleDragNeverShrinksBelowTheLeastFactor)
{
    Frame({960.0f, 300.0f}, {LeftControl}, {0});
    // Selecting after the press leaves exactly 101 selected, whatever the press itself picked. The
    // drag tests below do the same.
    Select({101});
    Frame({960.0f, 1000.0f}, {LeftControl}, {0});
    // The raw factor would be -0.4, which would turn the scale negative.
    EXPECT_FLOAT_EQ(RecordOf(101).mScale, 1e-4f) << "1 - 700 / 500 is raised to the least factor";
    Frame({960.0f, 1000.0f}, {LeftControl});
    // The whole drag is one undo step, counted after the button is released.
    EXPECT_EQ(LiveEditor::sUndoRedoManager.GetUndoStack().size(), 1u);
}

TEST_F(LiveEditorInputTest, AConstrainedDragPicksTheIsometricAxisPastTheThreshold)
{
    const float zoom = Camera::Instance().GetZoom();
    Frame({900.0f, 500.0f}, {KeyI}, {0});
    Select({101});
    const Vector2 start = LocationOf(101);
    // 30 pixels from the press point is still short of the threshold.
    Frame({930.0f, 500.0f}, {KeyI}, {0});
    EXPECT_EQ(LocationOf(101), start) << "inside the 50-unit circle nothing moves";
    Frame({990.0f, 500.0f}, {KeyI}, {0});
    // Right on screen is the first quadrant: the axis at atan(1/2), y flipped.
    const Vector2 moved = LocationOf(101) - start;
    // The cursor is now 90 pixels from the press, but only the 60 since the last frame count; the
    // 30 spent inside the circle are not made up. At zoom 1 the crate moves by about (53.7,
    // -26.8).
    const float length = 60.0f / zoom;
    EXPECT_NEAR(moved.x, length * std::cos(LiveEditor::kIsoDirection), 1e-2f);
    EXPECT_NEAR(moved.y, -length * std::sin(LiveEditor::kIsoDirection), 1e-2f);
    // Locked: a later move up and to the left goes back along the same axis.
    Frame({960.0f, 490.0f}, {KeyI}, {0});
    const Vector2 back = LocationOf(101) - start - moved;
    EXPECT_LT(back.x, 0.0f);
    // Going back, x falls while y rises, so the slope keeps its sign at -1/2 and the crate stays
    // on the line it came along.
    EXPECT_NEAR(back.y / back.x, -std::tan(LiveEditor::kIsoDirection), 1e-3f);
    Frame({960.0f, 490.0f}, {});
    // -1 means that no axis is locked, so the next constrained drag chooses its own.
    EXPECT_EQ(LiveEditor::sDragAngle, -1.0f);
}

TEST_F(LiveEditorInputTest, ArrowsNudgeEveryFrameAsOneUndoStepButNotWithShift)
{
    const float zoom = Camera::Instance().GetZoom();
    Select({101});
    const Vector2 start = LocationOf(101);
    for (int frame = 0; frame < 3; ++frame)
        Frame({960.0f, 540.0f}, {Left, Down});
    // Each frame moves 2 units sideways and 1 down, divided by the zoom: three frames give -6 and
    // 3.
    EXPECT_NEAR(LocationOf(101).x - start.x, -6.0f / zoom, 1e-3f);
    EXPECT_NEAR(LocationOf(101).y - start.y, 3.0f / zoom, 1e-3f);
    // Nudges in consecutive frames join into one step, so a held arrow does not flood the undo
    // stack.
    EXPECT_EQ(LiveEditor::sUndoRedoManager.GetUndoStack().size(), 1u);
    const Vector2 nudged = LocationOf(101);
    Frame({960.0f, 540.0f}, {LeftShift, Left});
    EXPECT_EQ(LocationOf(101), nudged);
}

TEST_F(LiveEditorInputTest, ANonFiniteMoveIsReportedAndDropped)
{
    Frame({960.0f, 540.0f}, {}, {0});
    Select({101});
    const Vector2 start = LocationOf(101);
    AssertRecorder asserts;
    // The cursor's shift from the last frame becomes NaN. Added to a location it would stay there
    // for good, as no later sum turns NaN back into a number.
    Frame({std::nanf(""), 540.0f}, {}, {0});
    EXPECT_TRUE(asserts.Saw("invalid value at")) << "IsValid( shiftVal )";
    EXPECT_EQ(LocationOf(101), start);
}

TEST_F(LiveEditorInputTest, TheLassoPolygonRunsAlongTheDiagonals)
{
    LiveEditor::sLassoStart = Vector2(900.0f, 0.0f);
    LiveEditor::sLassoEnd = Vector2(-300.0f, 0.0f);
    const std::vector<Vector2> diamond = LiveEditor::GetLassoPolygon();
    ASSERT_EQ(diamond.size(), 4u);
    // The two corners are opposite ends, 1200 apart, and the sides have slope 1/2. They meet
    // halfway, 600 along, so the other corners lie 300 above and below. The list begins at the
    // lasso's end.
    const Vector2 expected[] = {{-300.0f, 0.0f}, {300.0f, 300.0f}, {900.0f, 0.0f}, {300.0f, -300.0f}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(diamond[i].x, expected[i].x, 0.05f) << i;
        EXPECT_NEAR(diamond[i].y, expected[i].y, 0.05f) << i;
    }
    // Corners along the other diagonal, up and to the right: the same parallelogram rule.
    LiveEditor::sLassoStart = Vector2(0.5f, 0.0f);
    // The start above has x = 0.5 because exactly (0, 0) would count as unset.
    LiveEditor::sLassoEnd = Vector2(100.0f, -100.0f);
    EXPECT_EQ(LiveEditor::GetLassoPolygon().size(), 4u);

    // A corner at (0, 0) is unset; equal corners make no lasso.
    LiveEditor::sLassoStart = Vector2();
    EXPECT_TRUE(LiveEditor::GetLassoPolygon().empty());
    LiveEditor::sLassoStart = Vector2(5.0f, 5.0f);
    LiveEditor::sLassoEnd = Vector2(5.0f, 5.0f);
    EXPECT_TRUE(LiveEditor::GetLassoPolygon().empty());
    // The corners are static, so they are unset again to leave no lasso for a later test.
    LiveEditor::sLassoStart = Vector2();
    LiveEditor::sLassoEnd = Vector2();
}

TEST_F(LiveEditorInputTest, LassosHonourShiftAltHiddenGroupsAndN)
{
    const std::vector<Vector2> all = {
        {-1000.0f, -1000.0f}, {2000.0f, -1000.0f}, {2000.0f, 2000.0f}, {-1000.0f, 2000.0f}};
    // Asks for each id in a fixed order, so the results do not depend on the order in which things
    // were selected.
    auto selected = [] {
        std::vector<int32_t> ids;
        for (int32_t id : {101, 102, 103, 104, 105, 106})
        {
            if (LiveEditor::IsSelected(ThingOf(id)))
                ids.push_back(id);
        }
        return ids;
    };
    LiveEditor::SelectInLasso(mInput, all);
    EXPECT_EQ(selected(), (std::vector<int32_t>{101, 102, 103, 105, 106})) << "not the unselectable barrel";

    // The lasso calls read the modifiers from the input system, so a frame with the key down is
    // enough and HandleInput is not run.
    InputFrame({LeftAlt});
    LiveEditor::SelectInLasso(mInput, all);
    EXPECT_EQ(selected().size(), 6u) << "Alt takes the unselectable too";

    // Without Shift a lasso starts afresh; with it the selection stays. A hidden group is skipped.
    World::Instance()->GetGroupManager()->GetGroup(HashGuid("Walls"))->SetVisible(false);
    InputFrame({});
    Select({103});
    InputFrame({LeftShift});
    // 101 and 102 stand inside this rectangle, as the deselection at the end shows, so only their
    // hidden group keeps them out.
    LiveEditor::SelectInLasso(mInput, {{150.0f, -50.0f}, {350.0f, -50.0f}, {350.0f, 50.0f}, {150.0f, 50.0f}});
    EXPECT_EQ(selected(), std::vector<int32_t>{103});
    World::Instance()->GetGroupManager()->GetGroup(HashGuid("Walls"))->SetVisible(true);
    // The group is visible again, so now the missing points alone are the reason. Shift is still
    // held, which keeps 103.
    LiveEditor::SelectInLasso(mInput, {{150.0f, -50.0f}, {350.0f, -50.0f}});
    EXPECT_EQ(selected(), std::vector<int32_t>{103}) << "fewer than three points select nothing";

    Select({101, 102, 103});
    LiveEditor::DeselectInLasso(mInput, {{150.0f, -50.0f}, {350.0f, -50.0f}, {350.0f, 50.0f}, {150.0f, 50.0f}});
    // 103 lies outside the rectangle and stays selected.
    EXPECT_EQ(selected(), std::vector<int32_t>{103});
}

}  // namespace
}  // namespace vel::test
