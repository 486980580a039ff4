// The extent editor on a headless ImGui context, driven as a user drives it: buttons pressed by
// their shown text, clicks, drags and keys on the canvas. The undo rings, the drag's snapshots,
// snapping, the convexity warning, Add New Point, the unsaved-changes popup and the picture.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ImAssetSwatch.h"
#include "Code/Debug/ImExtentEditor.h"
#include "Code/Debug/ImGuiShownText.h"
#include "Code/Debug/SnapshotRing.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Support/AssertRecorder.h"
#include "Support/ImGuiCapture.h"
#include "Support/TextureDrawScope.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr int kKeyS = 22;  // SDL scancodes, as the debug GUI's platform layer hands keys over
constexpr int kKeyBackspace = 42;

TEST(SnapshotRingTest, AFullRingOverwritesItsOldestAndPopsNewestFirst)
{
    // Static storage outlives the test body, so a repeated run in the same process would find old
    // entries; Clear comes first for that reason.
    static SnapshotRing ring;
    ring.Clear();
    // One push more than the ring holds. Push returns the new entry to fill in. The last value,
    // kSnapshotRingSize, lands in the slot of value 0 and moves mStart to 1, so popping yields
    // kSnapshotRingSize down to 1.
    for (int32_t i = 0; i < kSnapshotRingSize + 1; ++i)
        ring.Push().mTallness = static_cast<float>(i);
    EXPECT_EQ(ring.mCount, kSnapshotRingSize);
    EXPECT_EQ(ring.mStart, 1);
    std::vector<float> popped;
    while (!ring.IsEmpty())
        popped.push_back(ring.Pop().mTallness);
    ASSERT_EQ(popped.size(), static_cast<size_t>(kSnapshotRingSize));
    EXPECT_EQ(popped.front(), static_cast<float>(kSnapshotRingSize));
    EXPECT_EQ(popped.back(), 1.0f) << "entry 0 was overwritten";
}

class ExtentEditorTest : public testing::Test
{
protected:
    // The editor, the config flags and the asset manager pointer are globals that outlive the
    // fixture, so each test sets them to a known state here. The old asset manager is kept for
    // TearDown to put back.
    void SetUp() override
    {
        mSavedAssets = GameAssetManager::sInstance;
        GameAssetManager::sInstance = nullptr;
        ConfigOptions::EditingMode = true;
        ConfigOptions::ExtentEditorShowIsoBounds = false;
        ConfigOptions::ExtentEditorShow3DBounds = false;
        Editor() = Fresh();
        // The lambda holds this fixture's address; TearDown has to unhook it before the fixture is
        // destroyed, or later drawing would write into a dead vector.
        sImGuiTextRecorder = [this](const ImGuiShownText& text) { mTexts.push_back(text); };
        mRecord = MakeRecord("ZzOne");
        mOther = MakeRecord("ZzTwo");
    }

    void TearDown() override
    {
        sImGuiTextRecorder = nullptr;
        Editor() = Fresh();
        ConfigOptions::EditingMode = false;
        GameAssetManager::sInstance = mSavedAssets;
    }

    // This is the one editor inside the global asset swatch, not a fixture member, so its rings,
    // view and unsaved mark carry over between tests until Fresh() is assigned.
    static ImExtentEditor& Editor() { return sAssetSwatch.mExtentEditor; }
    static const ImExtentEditor& Fresh()
    {
        // Serves only as a source to copy from and is handed out const, so it keeps its default
        // state. Being static, it also keeps an object with two snapshot rings off the stack.
        static ImExtentEditor fresh;
        return fresh;
    }

    // The record gets no points and keeps the default tallness, which the editor shows as 85; the
    // undo tests count from that number.
    static std::unique_ptr<ObstacleData> MakeRecord(const char* name)
    {
        auto record = std::make_unique<ObstacleData>();
        record->mName = HashGuid::Intern(name);
        record->mOrganization = HashGuid::Intern("Zz");
        record->mDef.mThing->mDef.mGraphic = HashGuid::Intern("Zz/One");
        return record;
    }

    void Frame()
    {
        // Texts are gathered per frame: Shows and Press see just what the latest frame drew.
        // Clearing also invalidates any pointer into mTexts taken before.
        mTexts.clear();
        mCapture.Frame([] { Editor().Draw(); });
    }

    // Matches a whole shown text, not a part of it.
    bool Shows(const std::string& text) const
    {
        for (const ImGuiShownText& shown : mTexts)
        {
            if (shown.mText == text)
                return true;
        }
        return false;
    }

    void MoveTo(Vector2 at)
    {
        ImGui::GetIO().MousePos = ImVec2(at.x, at.y);
        Frame();
    }

    // The mouse over the widget of that text, then a left click over two frames.
    void Press(const std::string& text)
    {
        Frame();
        const ImGuiShownText* found = nullptr;
        // There is no early exit, but the first match is kept, so of several widgets with the same
        // text the one recorded first is pressed.
        for (const ImGuiShownText& shown : mTexts)
            found = found == nullptr && shown.mText == text ? &shown : found;
        // A fatal assertion leaves only this helper; the calling test goes on, with the failure
        // recorded.
        ASSERT_NE(found, nullptr) << text;
        // The target is computed before MoveTo draws its frame. That frame refills mTexts, so
        // found must not be read after this call.
        MoveTo(Vector2(found->mX + found->mWidth / 2.0f, found->mY + found->mHeight / 2.0f));
        // An ImGui button by default reports its click on release while hovered, so hover, press
        // and release each need their own frame. With the search frame, one Press costs four
        // frames.
        ImGui::GetIO().MouseDown[0] = true;
        Frame();
        ImGui::GetIO().MouseDown[0] = false;
        Frame();
    }

    // A left click on the canvas at an extent point.
    void ClickAt(Vector2 extent)
    {
        MoveTo(Editor().ExtentToCanvas(extent));
        ImGui::GetIO().MouseDown[0] = true;
        Frame();
        ImGui::GetIO().MouseDown[0] = false;
        Frame();
    }

    // A fresh editor open on the record with these points, shown for two frames.
    void OpenWith(std::vector<Vector2> points)
    {
        // The reset drops unsaved edits of an earlier case; otherwise OpenFor would wait for the
        // unsaved-changes popup. The points have to be on the record before OpenFor, which copies
        // them. Since they are passed by value, the caller's own vector survives the move.
        Editor() = Fresh();
        mRecord->mDef.mThing->mDef.mPoints = std::move(points);
        Editor().OpenFor(*mRecord);
        Frame();
        Frame();
    }

    void Key(int key, bool ctrl)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = ctrl;
        // Held for one frame and released in the next, with Ctrl let go as well, so that neither
        // affects later input.
        io.KeysDown[key] = true;
        Frame();
        io.KeysDown[key] = false;
        io.KeyCtrl = false;
        Frame();
    }

    static bool WindowMarkedUnsaved()
    {
        // ImGui has no window of that name until it is first drawn, which counts as not marked.
        // The flags are those given when the window was last begun.
        const ImGuiWindow* window = ImGui::FindWindowByName(ImExtentEditor::kTitle);
        return window != nullptr && (window->Flags & ImGuiWindowFlags_UnsavedDocument) != 0;
    }

    test::ImGuiCapture mCapture;
    std::vector<ImGuiShownText> mTexts;
    // The editor refers to the record by address, as GetRecord shows, so both records have to stay
    // alive as long as the editor uses them.
    std::unique_ptr<ObstacleData> mRecord;
    std::unique_ptr<ObstacleData> mOther;
    GameAssetManager* mSavedAssets = nullptr;
};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what)
{
    // The tolerance applies to each coordinate on its own, not to the distance between the points.
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(ExtentEditorTest, OpeningCopiesTheRecordsExtentsAndNeedsEditingMode)
{
    mRecord->mInheritFrom = HashGuid::Intern("ZzBase");
    mRecord->mDef.mThing->mDef.mOffset = Vector2(3.0f, 4.0f);
    mRecord->mDef.mThing->mDef.mTallness = 40.0f;
    ConfigOptions::EditingMode = false;
    {
        // The inner block ends the recorder before the rest of the test runs.
        test::AssertRecorder asserts;
        Editor().OpenFor(*mRecord);
        EXPECT_TRUE(asserts.Saw("Must be in editing mode to access Extent Editor for ZzOne"));
    }
    EXPECT_FALSE(ImExtentEditor::IsOpen());

    ConfigOptions::EditingMode = true;
    OpenWith({{1.0f, 2.0f}, {5.0f, 6.0f}});
    EXPECT_TRUE(ImExtentEditor::IsOpen());
    EXPECT_EQ(ImExtentEditor::GetRecord(), mRecord.get());
    const ExtentsSnapshot& current = Editor().mCurrent;
    EXPECT_EQ(current.mNumPoints, 2);
    ExpectNear(current.mPoints[1], {5.0f, 6.0f}, "point 1");
    ExpectNear(current.mOffset, {3.0f, 4.0f}, "offset");
    EXPECT_EQ(current.mTallness, 40.0f);
    EXPECT_EQ(current.mInheritFrom, HashGuid("ZzBase"));
    const ImGuiWindow* window = ImGui::FindWindowByName(ImExtentEditor::kTitle);
    ASSERT_NE(window, nullptr);
    EXPECT_GE(window->Size.x, ImExtentEditor::kMinWidth);
    EXPECT_GE(window->Size.y, ImExtentEditor::kMinHeight);
    EXPECT_TRUE(Shows("ZzOne"));
    EXPECT_FALSE(Editor().mUnsavedChanges);

    // Leaving the editing mode closes the window.
    ConfigOptions::EditingMode = false;
    // The flag alone closes nothing; the editor reacts to it when it is next drawn.
    Frame();
    EXPECT_FALSE(ImExtentEditor::IsOpen());
}

TEST_F(ExtentEditorTest, AddNewPointPlacesTheFirstThreeFromTheOffsetAndStopsAtThirtyTwo)
{
    OpenWith({});
    EXPECT_TRUE(Shows("Click to Add Points"));
    for (int i = 0; i < 3; ++i)
        Press("Add New Point");
    const ExtentsSnapshot& current = Editor().mCurrent;
    ASSERT_EQ(current.mNumPoints, 3);
    // The second point keeps the first one's x and is 17.888544 higher in y, half of 35.777088.
    // The third takes the mean of both: y = (0 + 17.888544) / 2 = 8.944272.
    ExpectNear(current.mPoints[0], {35.777088f, 0.0f}, "n = 0");
    ExpectNear(current.mPoints[1], {35.777088f, 17.888544f}, "n = 1");
    ExpectNear(current.mPoints[2], {35.777088f, 8.944272f}, "n >= 2: the middle of the first and last");
    EXPECT_EQ(Editor().mUndoStack.mCount, 3);
    EXPECT_TRUE(Editor().mUnsavedChanges);
    EXPECT_TRUE(WindowMarkedUnsaved());

    // A full outline takes no further point, from the button or from a canvas click.
    std::vector<Vector2> full;
    // The step is a 32nd of a full turn, so the points lie evenly on a circle of radius 60:
    // full[0] is (60, 0) and full[8] about (0, 60). The click at (0, 45) falls inside that
    // outline.
    for (int i = 0; i < 32; ++i)
        full.push_back(Vector2(std::cos(i * 0.19634954f) * 60.0f, std::sin(i * 0.19634954f) * 60.0f));
    OpenWith(full);
    Press("Add New Point");
    ClickAt({0.0f, 45.0f});
    EXPECT_EQ(Editor().mCurrent.mNumPoints, 32);
    // The count alone would not reveal a new point written over the last one.
    ExpectNear(Editor().mCurrent.mPoints[31], full[31], "the last slot");
}

TEST_F(ExtentEditorTest, UndoAndRedoMoveWholeSnapshotsAndUndoingEverythingClearsTheUnsavedMark)
{
    // Tallness starts at 85 and "+" adds 1. The first Undo takes back only that step, so the point
    // added before it stays.
    OpenWith({});
    Press("Add New Point");
    Press("+");
    EXPECT_EQ(Editor().mCurrent.mTallness, 86.0f);
    Press("Undo");
    EXPECT_EQ(Editor().mCurrent.mTallness, 85.0f);
    EXPECT_EQ(Editor().mCurrent.mNumPoints, 1);
    Press("Redo");
    EXPECT_EQ(Editor().mCurrent.mTallness, 86.0f);

    // A new edit after an Undo keeps the redo entries.
    Press("Undo");
    Press("Add New Point");
    EXPECT_EQ(Editor().mRedoStack.mCount, 1);
    EXPECT_EQ(Editor().mCurrent.mNumPoints, 2);

    while (Editor().mUndoStack.mCount > 0)
        Press("Undo");
    // Window flags are set when the window begins, before its buttons are handled, so the title
    // mark follows the last Undo one frame later.
    Frame();
    EXPECT_EQ(Editor().mCurrent.mNumPoints, 0);
    EXPECT_FALSE(Editor().mUnsavedChanges);
    EXPECT_FALSE(WindowMarkedUnsaved());
}

TEST_F(ExtentEditorTest, OnlyTheLast949ChangesCanBeUndone)
{
    OpenWith({});
    for (int i = 0; i < kSnapshotRingSize + 1; ++i)
        Press("+");
    // Each entry holds the state before a change: 85, 86 and so on. The 950th push overwrites 85,
    // so 949 undos lead from 1035 back to 86. Whole numbers of this size are exact in a float, so
    // plain equality works.
    EXPECT_EQ(Editor().mCurrent.mTallness, 85.0f + kSnapshotRingSize + 1);
    // Undo is called directly here, which spares the four frames of each Press.
    for (int i = 0; i < kSnapshotRingSize; ++i)
        Editor().Undo();
    EXPECT_EQ(Editor().mCurrent.mTallness, 86.0f) << "the first change fell out of the ring";
    Press("Undo");
    EXPECT_EQ(Editor().mCurrent.mTallness, 86.0f) << "the 950th Undo does nothing";
    // An empty undo ring is thus not enough to clear the unsaved mark.
    EXPECT_TRUE(Editor().mUnsavedChanges) << "the state still differs from the record";
}

TEST_F(ExtentEditorTest, RemovingFromNoPointsStillRecords)
{
    OpenWith({});
    Press("Delete Last Point");
    Press("Clear Points!");
    // Backspace acts on the outline only while the mouse is over the canvas.
    MoveTo(Editor().ExtentToCanvas({0.0f, 45.0f}));
    Key(kKeyBackspace, false);
    EXPECT_EQ(Editor().mUndoStack.mCount, 3);
    EXPECT_EQ(Editor().mCurrent.mNumPoints, 0);
}

TEST_F(ExtentEditorTest, APointDragRecordsInItsFirstAnd61stAnd121stFrame)
{
    OpenWith({{0.0f, 30.0f}});
    MoveTo(Editor().ExtentToCanvas({0.0f, 30.0f}));
    ImGui::GetIO().MouseDown[0] = true;
    Frame();  // the click picks the point
    ASSERT_EQ(Editor().mDragMode, ImExtentEditor::kDragPoint);
    std::vector<int> recordingFrames;
    // The mouse stays still throughout, so snapshots follow the count of drag frames, one every
    // 60, and not movement. Comparing counts works because the ring is far from full; in a full
    // ring a push would leave mCount unchanged.
    for (int frame = 1; frame <= 121; ++frame)
    {
        const int32_t before = Editor().mUndoStack.mCount;
        Frame();
        if (Editor().mUndoStack.mCount != before)
            recordingFrames.push_back(frame);
    }
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(recordingFrames, (std::vector<int>{1, 61, 121}));
    ImGui::GetIO().MouseDown[0] = false;
    Frame();
    EXPECT_EQ(Editor().mDragMode, ImExtentEditor::kDragNone);
}

TEST_F(ExtentEditorTest, ConcaveOutlinesWarnAndDisableApply)
{
    struct Case
    {
        const char* name;
        std::vector<Vector2> points;
        bool concave;
    };
    // The sign of the turn at each corner decides. In "one corner turned" the cross products at
    // (10, 0) and (3, 3) are 30 and -40, so the signs differ. A straight corner gives 0, which
    // goes with the negative turns: it is concave among positive ones, but not among negative ones
    // or when all are 0.
    const Case cases[] = {
        {"three points on one line", {{0, 0}, {5, 0}, {10, 0}}, false},
        {"a square of positive turns", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false},
        {"one corner turned", {{0, 0}, {10, 0}, {3, 3}, {0, 10}}, true},
        {"a point on a side, other turns positive", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
        {"a point on a side, other turns negative", {{0, 10}, {10, 10}, {10, 0}, {5, 0}, {0, 0}}, false},
    };
    for (const Case& c : cases)
    {
        OpenWith(c.points);
        // Raising the tallness gives each case an unsaved edit without touching the outline under
        // test.
        Press("+");
        EXPECT_EQ(Shows("WARNING: Extents are concave"), c.concave) << c.name;
        EXPECT_EQ(Editor().IsApplyDisabled(), c.concave) << c.name;
    }
}

TEST_F(ExtentEditorTest, CtrlSSavesAlsoAConcaveOrUnchangedOutline)
{
    OpenWith({{0, 0}, {10, 0}, {3, 3}, {0, 10}});
    Press("Set Center");  // focuses the window
    Editor().mDragMode = ImExtentEditor::kDragNone;
    // Created after the button press, so it hears only what the key causes. The failed write is
    // the proof that saving was attempted despite the concave outline.
    test::AssertRecorder asserts;
    Key(kKeyS, true);
    EXPECT_TRUE(asserts.Saw("Unable to save changes to")) << "the save ran (there is no file to write here)";
}

TEST_F(ExtentEditorTest, ShiftSnapsTheDraggedPointToItsNeighboursIsometricLines)
{
    const Vector2 previous = ImExtentEditor::FromIso({0.0f, 0.0f});
    const Vector2 next = ImExtentEditor::FromIso({30.0f, -10.0f});
    const Vector2 start = ImExtentEditor::FromIso({20.0f, 10.0f});
    struct Case
    {
        const char* name;
        Vector2 target;
        Vector2 expected;
    };
    // (u 28, v 2): v joins the previous point's, then u the next one's (the second step wins).
    const Case cases[] = {
        {"both neighbours", ImExtentEditor::FromIso({28.0f, 2.0f}), ImExtentEditor::FromIso({30.0f, 0.0f})},
        {"onto the previous point itself", previous, ImExtentEditor::FromIso({0.0f, -10.0f})},
    };
    for (const Case& c : cases)
    {
        OpenWith({previous, start, next});
        MoveTo(Editor().ExtentToCanvas(start));
        // The point is picked before Shift goes down, so Shift affects only the drag.
        ImGui::GetIO().MouseDown[0] = true;
        Frame();
        ImGui::GetIO().KeyShift = true;
        MoveTo(Editor().ExtentToCanvas(c.target));
        ImGui::GetIO().MouseDown[0] = false;  // the release frame still drags: Shift stays held
        Frame();
        ImGui::GetIO().KeyShift = false;
        const Vector2 moved = Editor().mCurrent.mPoints[1];
        ASSERT_FALSE(std::isnan(moved.x) || std::isnan(moved.y)) << c.name;
        EXPECT_NEAR(moved.x, c.expected.x, 0.05f) << c.name;
        EXPECT_NEAR(moved.y, c.expected.y, 0.05f) << c.name;
    }
}

TEST_F(ExtentEditorTest, OfTwoPointsAtTheSameDistanceTheLaterIsPicked)
{
    OpenWith({{-10.0f, 40.0f}, {10.0f, 40.0f}});
    // (0, 40) is exactly 10 from both points, so only the tie rule decides between them.
    MoveTo(Editor().ExtentToCanvas({0.0f, 40.0f}));
    ImGui::GetIO().MouseDown[0] = true;
    Frame();
    EXPECT_EQ(Editor().mSelectedPoint, 1);
    ImGui::GetIO().MouseDown[0] = false;
    Frame();
    EXPECT_EQ(Editor().mCurrent.mNumPoints, 2) << "a pick adds no point";
}

TEST_F(ExtentEditorTest, OutsideTheCanvasTheMouseDoesNothingButAReleaseEndsADrag)
{
    OpenWith({{0.0f, 30.0f}});
    const RectangleF canvas = Editor().mCanvasRect;
    const Vector2 outside(canvas.x - 40.0f, canvas.y + canvas.height / 2.0f);
    const float zoom = Editor().mZoom;
    ImGuiIO& io = ImGui::GetIO();
    MoveTo(outside);
    // ImGui clears the wheel value at the end of a frame, so it acts once and needs no reset.
    io.MouseWheel = 2.0f;
    Frame();
    // The right button is held during a move of (5, 5), which must leave mViewPan as it was.
    io.MouseDown[1] = true;
    MoveTo(outside + Vector2(5.0f, 5.0f));
    io.MouseDown[1] = false;
    Key(kKeyBackspace, false);
    EXPECT_EQ(Editor().mZoom, zoom);
    ExpectNear(Editor().mViewPan, {0.0f, 0.0f}, "pan");
    EXPECT_EQ(Editor().mCurrent.mNumPoints, 1);
    EXPECT_EQ(Editor().mUndoStack.mCount, 0);

    // Inside, the wheel zooms; a drag that leaves the canvas ends with the release outside.
    MoveTo(Editor().ExtentToCanvas({0.0f, 30.0f}));
    io.MouseWheel = 1.0f;
    Frame();
    EXPECT_NEAR(Editor().mZoom, zoom + 0.1f, 1e-5f);
    io.MouseDown[0] = true;
    Frame();
    ASSERT_EQ(Editor().mDragMode, ImExtentEditor::kDragPoint);
    MoveTo(outside);
    io.MouseDown[0] = false;
    Frame();
    EXPECT_EQ(Editor().mDragMode, ImExtentEditor::kDragNone);
}

TEST_F(ExtentEditorTest, ClosingWithUnsavedChangesAsksFirst)
{
    OpenWith({});
    Press("Add New Point");
    Editor().mOpen = false;  // the window's close button
    // The popup comes from drawing the editor after mOpen went false; its text is looked for after
    // the second frame.
    Frame();
    Frame();
    EXPECT_TRUE(Shows("Would you like to save before closing?"));
    Press("Cancel");
    EXPECT_TRUE(Editor().mOpen);
    EXPECT_TRUE(Editor().mUnsavedChanges);

    // A concave outline cannot be saved: the popup says so, and "No" drops the edits for good.
    OpenWith({{0, 0}, {10, 0}, {3, 3}, {0, 10}});
    Press("+");
    Editor().mOpen = false;
    Frame();
    Frame();
    EXPECT_TRUE(Shows("Must fix errors in order to save"));
    Press("No");
    Frame();
    EXPECT_FALSE(Editor().mUnsavedChanges);
    // Draw is called here outside a capture frame, so a closed editor has to return false without
    // submitting a window.
    EXPECT_FALSE(Editor().Draw());
    // ImGui keeps the window object after its last use; Active tells whether the latest frame
    // still drew it.
    EXPECT_EQ(ImGui::FindWindowByName(ImExtentEditor::kTitle)->Active, false);
}

TEST_F(ExtentEditorTest, AnotherRecordWaitsForTheUnsavedPopupAndStartsWithEmptyRings)
{
    OpenWith({});
    Press("Add New Point");
    // With edits pending, OpenFor leaves the current record in place; the switch to the other one
    // happens once "No" is pressed.
    Editor().OpenFor(*mOther);
    EXPECT_EQ(ImExtentEditor::GetRecord(), mRecord.get()) << "the edits are not dropped unasked";
    Frame();
    Frame();
    EXPECT_TRUE(Shows("Would you like to save before closing?"));
    Press("No");
    EXPECT_EQ(ImExtentEditor::GetRecord(), mOther.get());
    EXPECT_EQ(Editor().mUndoStack.mCount, 0);
    EXPECT_EQ(Editor().mCurrent.mNumPoints, 0);
    // Snapshots carry no protection against a change of record, so an entry left over in the ring
    // would put the first record's outline onto this one.
    Press("Undo");
    EXPECT_EQ(Editor().mCurrent.mNumPoints, 0) << "nothing of the first record comes back";
}

TEST_F(ExtentEditorTest, ThePictureIsTheGraphicElseOneRandomStepElseTheMissingTexture)
{
    test::TextureDrawScope textures;
    textures.MakeTexture("Zz/One", 40, 20);
    textures.MakeTexture("Dev/Missing", 64, 32);
    AnimationData outer;
    outer.mName = HashGuid::Intern("ZzOuter");
    outer.mDef.mType = AnimationType::Random;
    // With a single entry the random choice is fixed. It leads to ZzInner, itself random and with
    // an empty list, so no graphic is found and the 64 by 32 missing texture is used. The two
    // textures differ in size, so the frame size tells which was taken.
    outer.mDef.mRandom = {HashGuid::Intern("ZzInner")};
    AnimationData inner;
    inner.mName = HashGuid::Intern("ZzInner");
    inner.mDef.mType = AnimationType::Random;
    // The maps receive addresses of local objects, so the entries have to be erased before the
    // test returns. The checks in the loop are non-fatal, which lets a failing case still reach
    // that cleanup.
    GameDataManager::sAnimationDataMap[outer.mName] = &outer;
    GameDataManager::sAnimationDataMap[inner.mName] = &inner;
    struct Case
    {
        const char* graphic;
        Vector2 frame;
    };
    const Case cases[] = {{"Zz/One", {40.0f, 20.0f}}, {"ZzOuter", {64.0f, 32.0f}}};
    for (const Case& c : cases)
    {
        mRecord->mDef.mThing->mDef.mGraphic = HashGuid::Intern(c.graphic);
        // The editor stays the same over both cases; a pending unsaved mark would make OpenFor
        // wait instead of opening the record.
        Editor().mUnsavedChanges = false;
        Editor().OpenFor(*mRecord);
        const ImExtentEditor::PreviewImage image = Editor().GetPreviewImage();
        ExpectNear(image.mFrameSize, c.frame, c.graphic);
        EXPECT_EQ(Editor().mImageScale, 1.0f) << c.graphic;
        EXPECT_EQ(Editor().mZoom, 1.0f) << c.graphic;
    }
    GameDataManager::sAnimationDataMap.erase(outer.mName);
    GameDataManager::sAnimationDataMap.erase(inner.mName);
    // Resets the editor while the textures of this scope still exist.
    Editor() = Fresh();
}

}  // namespace
}  // namespace vel
