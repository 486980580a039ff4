/*
 * Checks how the useable manager files interactable things into a grid of square cells and answers
 * queries by point, by rectangle and over the whole set. A thing goes through two stages:
 * MarkDirty puts it in a pending set, and Update works out its use rectangle and files it in the
 * cells that rectangle touches. The manager is static, so each test starts from Init and leaves
 * nothing filed behind. The second fixture draws the debug window in a headless ImGui frame and
 * compares its text and the recorded draw requests with the things the test filed.
 */
#include "Code/World/UseableManager.h"

#include "Code/DataStructures/InteractData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Systems/TextSystem.h"
#include "Code/Things/ThingTestSupport.h"
#include "Code/World/Camera.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/ImGuiCapture.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// A 4096 x 4096 map: 1024-unit cells, 5 columns and 8 rows.
constexpr Rectangle kUseableMapArea(0, 0, 4096, 4096);

// Owns the things while the manager refers to them by raw pointer. Each thing sits in its own
// unique_ptr, so its address stays the same when the vector grows and the references AddUseable
// returned earlier remain valid.
class UseableManagerTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        UseableManager::Init(kUseableMapArea);
    }

    void TearDown() override
    {
        // The things go first, while the base fixture's state is still up, because freeing a thing
        // also takes it out of the manager.
        mThings.clear();
        ThingFixture::TearDown();
    }

    // A live thing at `location` with an interaction of its own record, used within `distance`.
    Thing& AddUseable(int32_t id, Vector2 location, float distance = 40.0f)
    {
        mThings.push_back(std::make_unique<Thing>());
        Thing& thing = *mThings.back();
        MakeLive(thing, id);
        thing.mLocation = location;
        thing.mInteract = VEL_NEW(Interact, &thing, nullptr);
        thing.mInteract->mData->mDistance = distance;
        // This leaves the thing pending. A test must call Update before a cell query can find it.
        UseableManager::MarkDirty(&thing);
        return thing;
    }

    // The set holds non-const pointers, so the cast is needed for the lookup. The thing itself is
    // not changed.
    static bool Holds(const UseableManager::ThingSet& set, const Thing& thing)
    {
        return set.contains(const_cast<Thing*>(&thing));
    }

    std::vector<std::unique_ptr<Thing>> mThings;
};

// The grid reaches past the map: column 4 starts at x = 4096 and rows 4 to 7 start at y = 4096 or
// below, so things outside the map area still have cells of their own.
TEST_F(UseableManagerTest, TheMapAreaSizesTheGridToDoubleTheRequestedSquare)
{
    const SpatialHash32& grid = UseableManager::GetGrid();
    EXPECT_EQ(grid.GetSquareSize(), 1024);
    EXPECT_EQ(grid.mGridWidth, 5);
    EXPECT_EQ(grid.GetGridHeight(), 8);
}

TEST_F(UseableManagerTest, CellQueriesFindThingsAcrossBordersAndRoundAtTheEdge)
{
    // Use rectangle (984, 460, 80, 80): columns 0 and 1 of row 0.
    const Thing& straddler = AddUseable(1, Vector2(1024.0f, 500.0f));
    // Use rectangle (460, 1460, 80, 80): column 0 of row 1 only.
    const Thing& inside = AddUseable(2, Vector2(500.0f, 1500.0f));
    EXPECT_TRUE(UseableManager::GetUseablesAt(Vector2(1000.0f, 500.0f)).empty()) << "nothing is filed before Update";
    UseableManager::Update();

    // A point query answers with the whole cell, not with the things under the point: (10, 10) is
    // far from the use rectangle but shares column 0 of row 0 with it.
    EXPECT_TRUE(Holds(UseableManager::GetUseablesAt(Vector2(10.0f, 10.0f)), straddler));
    EXPECT_TRUE(Holds(UseableManager::GetUseablesAt(Vector2(2000.0f, 900.0f)), straddler));
    // 2048 is the first x of column 2, one past the last cell the straddler touches.
    EXPECT_TRUE(UseableManager::GetUseablesAt(Vector2(2048.0f, 500.0f)).empty());
    // A coordinate is rounded half up before it picks its cell.
    EXPECT_TRUE(Holds(UseableManager::GetUseablesAt(Vector2(1023.4f, 1500.0f)), inside));
    // 1023.5 becomes 1024, which is column 1 of row 1, while 1023.4 above became 1023 and stayed
    // in column 0.
    EXPECT_TRUE(UseableManager::GetUseablesAt(Vector2(1023.5f, 1500.0f)).empty());
    // Points beyond the grid clamp to its edge cells.
    EXPECT_TRUE(Holds(UseableManager::GetUseablesAt(Vector2(-9000.0f, 1500.0f)), inside));

    const UseableManager::ThingSet& all = UseableManager::GetAllUseables();
    EXPECT_EQ(all.size(), 2u) << "a thing in two cells is listed once";
    // Records count cells, not things: two for the straddler and one for the other thing.
    EXPECT_EQ(UseableManager::GetCellRecordCount(), 3u);
}

// A rectangle query covers the cells from the one holding its top-left corner to the one holding
// its bottom-right corner, both included. Even a rectangle of zero size therefore looks into one
// cell.
TEST_F(UseableManagerTest, RectangleQueriesTakeBothCornerCellsAndClampToTheGrid)
{
    const Thing& straddler = AddUseable(1, Vector2(1024.0f, 500.0f));
    // Use rectangle (4460, 7760, 80, 80): the last cell, column 4 of row 7.
    const Thing& far = AddUseable(2, Vector2(4500.0f, 7800.0f));
    UseableManager::Update();

    struct Case
    {
        Rectangle mRect;
        bool mStraddler;
        bool mFar;
    };
    // In the third row the corner is (4096, 7168), which is column 4 of row 7 and so reaches the
    // far thing. One unit less in width ends in column 3 and misses it. The map-sized rectangle
    // ends in row 4, three rows short of the far thing.
    const Case cases[] = {
        {Rectangle(2047, 0, 0, 0), true, false},
        {Rectangle(2048, 0, 0, 0), false, false},
        // The bottom-right corner (x + width, y + height) counts: 4096 is column 4, 4095 column 3.
        {Rectangle(3000, 6000, 1096, 1168), false, true},
        {Rectangle(3000, 6000, 1095, 1168), false, false},
        {Rectangle(0, 0, 4096, 4096), true, false},
        // Wholly outside: the corners clamp to the edge cells between them.
        {Rectangle(-8000, -8000, 10, 10), true, false},
        {Rectangle(9000, 9000, 5, 5), false, true},
    };
    for (const Case& c : cases)
    {
        const UseableManager::ThingSet& found = UseableManager::GetUseablesInRect(c.mRect);
        // The x and width printed on failure are different for each row of the table, so they
        // identify the case.
        EXPECT_EQ(Holds(found, straddler), c.mStraddler) << c.mRect.x << " " << c.mRect.width;
        EXPECT_EQ(Holds(found, far), c.mFar) << c.mRect.x << " " << c.mRect.width;
    }
}

TEST_F(UseableManagerTest, MovedThingsAreRefiledOnlyWhenMarkedAndLeaveTheirOldCells)
{
    Thing& mover = AddUseable(1, Vector2(500.0f, 500.0f));
    // AddUseable has already marked the thing. Marking it twice must still leave it clean after a
    // single Update.
    UseableManager::MarkDirty(&mover);
    UseableManager::Update();
    EXPECT_FALSE(UseableManager::IsDirty(&mover));
    EXPECT_TRUE(UseableManager::IsFiled(&mover));

    // The new use rectangle (560, 480, 80, 80) lies in the same cell, so refiling must put the
    // thing back where it was and not lose it.
    mover.mLocation = Vector2(600.0f, 520.0f);
    UseableManager::MarkDirty(&mover);
    UseableManager::Update();
    EXPECT_TRUE(Holds(UseableManager::GetUseablesAt(Vector2(100.0f, 100.0f)), mover));

    // Not marked: the grid keeps the old cells until the thing says it moved.
    mover.mLocation = Vector2(3000.0f, 3000.0f);
    UseableManager::Update();
    EXPECT_TRUE(UseableManager::GetUseablesAt(Vector2(3000.0f, 3000.0f)).empty());

    UseableManager::MarkDirty(&mover);
    UseableManager::Update();
    // The use rectangle (2960, 2960, 80, 80) lies in column 2 of row 2. The thing must be there
    // and must also be gone from its first cell, or a query would report it in both places.
    EXPECT_TRUE(Holds(UseableManager::GetUseablesAt(Vector2(3000.0f, 3000.0f)), mover));
    EXPECT_TRUE(UseableManager::GetUseablesAt(Vector2(100.0f, 100.0f)).empty());
    EXPECT_EQ(UseableManager::GetAllUseables().size(), 1u);
    // One record is for the cell the thing left and one for the cell it is in now. The count
    // therefore doesn't tell how many cells are occupied.
    EXPECT_EQ(UseableManager::GetCellRecordCount(), 2u) << "emptied cell records stay";
}

TEST_F(UseableManagerTest, RemoveTakesThingsOutOfCellsAndTheDirtySet)
{
    Thing& filed = AddUseable(1, Vector2(500.0f, 500.0f));
    UseableManager::Update();
    // Added after the Update, so this thing is dirty but not yet filed when it is removed.
    Thing& pending = AddUseable(2, Vector2(520.0f, 500.0f));

    UseableManager::Remove(&filed);
    UseableManager::Remove(&pending);
    // Had Remove left the pending mark in place, this Update would file the second thing again.
    UseableManager::Update();
    EXPECT_TRUE(UseableManager::GetAllUseables().empty());
    EXPECT_FALSE(UseableManager::IsFiled(&pending));

    // Neither filed nor dirty: nothing changes.
    const size_t records = UseableManager::GetCellRecordCount();
    UseableManager::Remove(&filed);
    EXPECT_EQ(UseableManager::GetCellRecordCount(), records);

    // A thing that is freed leaves the grid with its interaction.
    AddUseable(3, Vector2(500.0f, 500.0f));
    UseableManager::Update();
    ASSERT_EQ(UseableManager::GetAllUseables().size(), 1u);
    // Destroys the third thing, the last one added, without an explicit Remove. The manager must
    // drop its pointer here, or later queries would hand out a freed thing.
    mThings.pop_back();
    EXPECT_TRUE(UseableManager::GetAllUseables().empty());
}

TEST_F(UseableManagerTest, ClearEmptiesEveryQueryAndUnsizesTheGrid)
{
    AddUseable(1, Vector2(500.0f, 500.0f));
    UseableManager::Update();
    // Left pending on purpose, so that Clear has both a filed and a dirty thing to forget.
    AddUseable(2, Vector2(900.0f, 500.0f));
    UseableManager::Clear();

    EXPECT_EQ(UseableManager::GetGrid().mGridWidth, 0);
    // The queries run on a grid of width zero here and must answer with an empty set, without
    // needing another Init first.
    EXPECT_TRUE(UseableManager::GetUseablesAt(Vector2(500.0f, 500.0f)).empty());
    EXPECT_TRUE(UseableManager::GetUseablesInRect(kUseableMapArea).empty());
    EXPECT_TRUE(UseableManager::GetAllUseables().empty());
    EXPECT_EQ(UseableManager::GetCellRecordCount(), 0u);
    // Index 1 is the second thing, the one that was still pending at the Clear.
    EXPECT_FALSE(UseableManager::IsDirty(mThings[1].get()));
}

TEST_F(UseableManagerTest, AThingWithoutInteractionIsReportedAndLeftOut)
{
    Thing plain;
    MakeLive(plain, 9);
    // The recorder has to exist before MarkDirty, because the report is raised when the thing is
    // marked and not at the next Update.
    test::AssertRecorder asserts;
    UseableManager::MarkDirty(&plain);
    EXPECT_TRUE(asserts.Saw("Thing has no interaction defined"));
    EXPECT_FALSE(UseableManager::IsDirty(&plain));
}

// GetUseRect works from the thing's present values, so each change shows at once, with no
// MarkDirty or Update in between.
TEST_F(UseableManagerTest, TheUseRectangleIsTwiceTheDistanceAroundTheUsePointOrTheVisibleExtent)
{
    Thing& lever = AddUseable(1, Vector2(300.0f, 200.0f), 40.0f);
    // The distance reaches out from the centre on every side: 300 - 40 = 260, 200 - 40 = 160, and
    // the sides are 2 * 40 = 80.
    EXPECT_EQ(UseableManager::GetUseRect(&lever), Rectangle(260, 160, 80, 80));

    lever.mInteract->mData->mOffsetX = 10.0f;
    lever.mInteract->mData->mOffsetY = -20.0f;
    // The offsets move the use point before the distance is applied: 300 + 10 - 40 = 270 and 200 -
    // 20 - 40 = 140.
    EXPECT_EQ(UseableManager::GetUseRect(&lever), Rectangle(270, 140, 80, 80));

    // Extents: the visible rectangle with the text boxes; a thing with neither a main animation nor
    // text has the empty rectangle (and is not asked for a drawn one it does not have).
    lever.mInteract->mData->mUseExtents = true;
    // The distance of 40 and the offsets are still set, but they play no part once extents are
    // used.
    EXPECT_EQ(UseableManager::GetUseRect(&lever), Rectangle());
}

TEST_F(UseableManagerTest, AUseRectangleByExtentsTakesInEveryTextBoxOfTheThing)
{
    auto texts = std::make_unique<TextSystem>();
    Thing& sign = AddUseable(1, Vector2(300.0f, 300.0f));
    sign.mInteract->mData->mUseExtents = true;
    sign.EnsureText();
    GUIComponentTextBox* title = sign.mText->AddTextBox();
    ASSERT_NE(title, nullptr);
    // Boxes are centred on their place, here the thing's location.
    title->mData.Width = 200.0f;
    title->mData.Height = 100.0f;
    ASSERT_EQ(title->GetBounds(), Rectangle(200, 250, 200, 100));
    EXPECT_EQ(UseableManager::GetUseRect(&sign), Rectangle(200, 250, 200, 100));

    // A second box reaching into the next cell: the rectangle covers both, and so do the cells.
    GUIComponentTextBox* note = sign.mText->AddTextBox();
    ASSERT_NE(note, nullptr);
    note->mData.OffsetX = 700.0f;
    note->mData.Width = 100.0f;
    note->mData.Height = 20.0f;
    // The second box is centred on (1000, 300) and spans x 950 to 1050. The union runs from 200 to
    // 1050, 850 wide, and the taller first box sets the height.
    EXPECT_EQ(UseableManager::GetUseRect(&sign), Rectangle(200, 250, 850, 100));
    // The mark from AddUseable is still pending, and the rectangle is worked out now, so the boxes
    // added since then count. Its right edge at 1050 lies past 1024, which brings in column 1.
    UseableManager::Update();
    EXPECT_TRUE(Holds(UseableManager::GetUseablesAt(Vector2(390.0f, 340.0f)), sign));
    EXPECT_TRUE(Holds(UseableManager::GetUseablesAt(Vector2(1030.0f, 300.0f)), sign));
    // The text is reset while the local text system still exists. The thing itself lives on until
    // TearDown, after that system is gone.
    sign.mText->Reset();
}

// The debug window in a headless ImGui context, its text lines captured through ImGui's log.
class UseableManagerDebugWindowTest : public UseableManagerTest
{
protected:
    void SetUp() override
    {
        UseableManagerTest::SetUp();
        mImGui = std::make_unique<test::ImGuiCapture>();
        // The callback captures the fixture, so TearDown has to clear it before the fixture goes
        // away.
        DrawManager::sRecorder = [this](const DrawRequest& request) { mDrawn.push_back(request); };
    }

    void TearDown() override
    {
        mImGui.reset();
        DrawManager::sRecorder = nullptr;
        // A test may register a cursor that is local to its body, so the registration must not
        // outlast the test.
        CursorManager::UnregisterCursor(0);
        // The view rectangle, the two check box flags and the options are global state that would
        // otherwise carry over into later tests.
        Camera::Instance().mViewRect = Rectangle();
        UseableManager::sShowGrid = false;
        UseableManager::sScreenRelative = false;
        test::RestoreEveryOptionDefault();
        UseableManagerTest::TearDown();
    }

    // One frame with the window; the text it showed. ImGui ends a log with the window it was
    // started outside of, and a clipboard log hands its text over at that moment.
    std::string DrawFrame()
    {
        // Requests are kept for one frame, so the counts in the tests are never sums over several
        // frames.
        mDrawn.clear();
        return mImGui->Frame([] { UseableManager::DrawDebugWindow(); });
    }

    std::vector<DrawRequest> RectanglesOf(Color colour) const
    {
        std::vector<DrawRequest> found;
        for (const DrawRequest& request : mDrawn)
        {
            if (request.mKind == DrawRequest::Kind::Rectangle && request.mColor == colour)
                found.push_back(request);
        }
        return found;
    }

    std::unique_ptr<test::ImGuiCapture> mImGui;
    std::vector<DrawRequest> mDrawn;
};

TEST_F(UseableManagerDebugWindowTest, TheWindowShowsOnlyWhileItsOptionIsOnAndClosingTurnsItOff)
{
    EXPECT_EQ(DrawFrame().find("Grid"), std::string::npos);
    EXPECT_EQ(ImGui::FindWindowByName("Debug Useable Manager"), nullptr);

    ConfigOptions::DebugDrawUseableManager = true;
    DrawFrame();
    ImGuiWindow* window = ImGui::FindWindowByName("Debug Useable Manager");
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->Pos.x, 1574.0f) << "ImGui puts windows on whole pixels";
    EXPECT_FLOAT_EQ(window->Pos.y, 81.0f);
    EXPECT_FLOAT_EQ(window->Size.x, 1920.0f * 0.15f);

    // The close button clears the option: click it once the window shows (after its sizing frame).
    DrawFrame();
    const ImRect close = window->TitleBarRect();
    ImGuiIO& io = ImGui::GetIO();
    // Aims inside the close button, at the right end of the title bar: 4 pixels in from the frame
    // padding and halfway down.
    io.MousePos = ImVec2(close.Max.x - ImGui::GetStyle().FramePadding.x - 4.0f, close.GetCenter().y);
    io.MouseDown[0] = true;
    DrawFrame();
    // An ImGui button reacts when the mouse is released over it, so the click takes one frame with
    // the button down and one with it up.
    io.MouseDown[0] = false;
    DrawFrame();
    EXPECT_FALSE(ConfigOptions::DebugDrawUseableManager);
}

TEST_F(UseableManagerDebugWindowTest, TheLinesCountCellsAndUseables)
{
    ConfigOptions::DebugDrawUseableManager = true;
    Thing& labelled = AddUseable(1, Vector2(1024.0f, 500.0f));
    labelled.mUseScreenLocation = true;
    // EnsureText is enough for the thing to count under "Num textboxes"; no AddTextBox call
    // follows.
    labelled.EnsureText();
    AddUseable(2, Vector2(500.0f, 1500.0f));
    UseableManager::Update();

    DrawFrame();  // a new window sizes itself in its first frame
    const std::string text = DrawFrame();
    // The first thing fills two cells and the second one, so 3 of 5 * 8 = 40 cells are used, and
    // 0.075 prints as 0.08. The figures per square leave out empty cells, or the minimum would be
    // 0.
    for (const char* line : {"Grid Size: 5 x 8, 1024", "Grid Origin: 0, 0", "3 / 40 0.08", "Num useable: 2",
                             "Num screen relative: 1", "Num textboxes: 1", "Max / Square: 1", "Min / Square: 1",
                             "Avg / Square: 1.00"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
    EXPECT_TRUE(mDrawn.empty()) << "both check boxes start off";
}

TEST_F(UseableManagerDebugWindowTest, TheGridOverlayCoversTheCellsInView)
{
    ConfigOptions::DebugDrawUseableManager = true;
    UseableManager::sShowGrid = true;
    // The view spans x 100 to 1600 and y 100 to 600, which touches columns 0 and 1 of row 0. No
    // thing is filed, so the overlay doesn't depend on occupied cells.
    Camera::Instance().mViewRect = Rectangle(100, 100, 1500, 500);
    DrawFrame();

    const std::vector<DrawRequest> cells = RectanglesOf(Color::WithAlpha(Color(0xFFF1F0EAu), 0.25f));
    ASSERT_EQ(cells.size(), 2u);
    // Each cell is drawn 2 units short of its 1024, which leaves a gap between neighbours.
    EXPECT_EQ(cells[0].mRectangle, RectangleF(0.0f, 0.0f, 1022.0f, 1022.0f));
    EXPECT_EQ(cells[1].mRectangle, RectangleF(1024.0f, 0.0f, 1022.0f, 1022.0f));
}

TEST_F(UseableManagerDebugWindowTest, ScreenRelativeFillsTheUseRectanglesUnderTheMouseCursor)
{
    ConfigOptions::DebugDrawUseableManager = true;
    UseableManager::sScreenRelative = true;
    UseableManager::sShowGrid = true;
    AddUseable(1, Vector2(300.0f, 200.0f));
    // Filed in column 2 of row 2, away from the first thing. It must stay unfilled, which shows
    // that the window doesn't simply draw every useable.
    AddUseable(2, Vector2(3000.0f, 3000.0f));
    UseableManager::Update();
    const Color fill = Color::WithAlpha(Color(0xFF00FFFFu), 0.15f);

    DrawFrame();
    EXPECT_TRUE(mDrawn.empty()) << "no mouse cursor, nothing drawn";

    PlayerCursor cursor(0);
    cursor.mPosition = Vector2(960.0f, 540.0f);
    CursorManager::RegisterCursor(&cursor);
    DrawFrame();
    const std::vector<DrawRequest> filled = RectanglesOf(fill);
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0].mRectangle, RectangleF(260.0f, 160.0f, 80.0f, 80.0f));
    EXPECT_EQ(mDrawn.size(), 1u) << "the grid is not drawn in this mode";
}

}  // namespace
}  // namespace vel
