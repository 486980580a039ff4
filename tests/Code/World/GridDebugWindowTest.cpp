// The grid's debug window in a headless ImGui frame, and its overlays recorded into a frame ring.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugText.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/RenderCommandKind.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/World/GridManager.h"
#include "Support/ImGuiCapture.h"
#include "Support/SmallRenderRing.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// The expected colours include the alpha byte, because the tests compare whole colours.
constexpr Color kLightGreyQuad = Color::WithAlphaByte(Color(0xFFF1F0EAu), 63);
constexpr Color kCastGreenQuad = Color::WithAlphaByte(Color(0xFF33A532u), 63);

// Catches the window's output in three places: ImGui text comes back from the headless frame,
// overlay quads go into the render ring, and overlay strings reach mTexts through the debug text
// hook. A test sets the static switches and records, draws, then reads the place it needs.
class GridDebugWindowTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        test::WorldFixture::SetUp();
        // TearDown restores these by index, so the order here must match: 0 is DebugGridManager, 1
        // is UseNewDebugDisplays.
        mSaved = {ConfigOptions::DebugGridManager, ConfigOptions::UseNewDebugDisplays};
        ConfigOptions::DebugGridManager = true;
        ConfigOptions::UseNewDebugDisplays = true;
        ResetSwitches();
        // The ray records are static and outlive a test. Emptying them and resetting the next slot
        // leaves each test with its own rays only.
        GridManager::sRecentRays = {};
        GridManager::sNextRecentRay = 0;
        StartRing();
        sDebugTextRecorder = [this](const std::string& call) {
            // "DrawDebugText <x> <y> <text>": the text alone.
            const size_t x = call.find(' ');
            // Finds the first three spaces and keeps what follows, so the text may contain spaces
            // itself. For "DrawDebugText 8 20 Units" they are at 13, 15 and 18, and the text
            // starts at 19.
            const size_t y = call.find(' ', x + 1);
            mTexts.push_back(call.substr(call.find(' ', y + 1) + 1));
        };
    }

    void TearDown() override
    {
        // The hook captures this fixture, so it must not outlive it.
        sDebugTextRecorder = nullptr;
        // Recording has to end before the ring it writes to is shut down.
        DrawManager::EndFrameRecording();
        RenderCommands::Exit();
        ResetSwitches();
        ConfigOptions::DebugGridManager = mSaved[0];
        ConfigOptions::UseNewDebugDisplays = mSaved[1];
        test::WorldFixture::TearDown();
    }

    // A fresh frame ring: each test frame is published once and read back.
    static void StartRing()
    {
        RenderCommandCapacities ring = test::SmallRingCapacities();
        // The overlays put many quads and labels into one frame, so the small test capacities are
        // raised for them.
        ring.mDrawables = 4096;
        ring.mCommands[static_cast<uint32_t>(RenderCommandKind::Draw)] = 4096;
        ring.mCommands[static_cast<uint32_t>(RenderCommandKind::DrawString)] = 256;
        ring.mOrder = 8192;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(ring);
        DrawManager::EndFrameRecording();
    }

    // Needed before drawing again in a test that has already called PublishedColours, because that
    // call publishes the ring's one frame.
    static void RestartRing()
    {
        DrawManager::EndFrameRecording();
        RenderCommands::Exit();
        StartRing();
    }

    // The switches are static, so they are cleared both before and after each test; one left on
    // would add its quads to the next test's list.
    static void ResetSwitches()
    {
        GridManager::sDebugShowMask = 0;
        GridManager::sDebugShowRayCast = false;
        GridManager::sDebugShowGetClosest = false;
        GridManager::sDebugShowDistribs = false;
        GridManager::sDebugShowClosestRecords = false;
    }

    // The colours of the frame's quads, in order.
    static std::vector<Color> PublishedColours()
    {
        // Recording is closed first, then FinishWrite hands the frame to the read side, which the
        // loop below goes through. Only draw commands are counted, so strings do not appear in the
        // list.
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        std::vector<Color> colours;
        for (uint32_t i = 0; i < RenderCommands::GetReadCommandCount<RenderCommandDraw>(); ++i)
            colours.push_back(
                RenderCommands::GetReadDrawable(RenderCommands::GetReadCommand<RenderCommandDraw>(i)->mDrawableIndex)
                    ->mColor);
        return colours;
    }

    // One debug frame of the window at the overlay's usual slot.
    void Draw()
    {
        mImGui.Frame([] { GridManager::DrawDebugWindow(Vector2(8, 8)); });
    }

    static size_t CountOf(const std::vector<Color>& colours, Color colour)
    {
        return static_cast<size_t>(std::count(colours.begin(), colours.end(), colour));
    }

    test::ImGuiCapture mImGui;
    std::vector<bool> mSaved;
    std::vector<std::string> mTexts;
};

TEST_F(GridDebugWindowTest, TheWindowShowsItsCheckBoxesAndTheCategoriesUnderShowGrid)
{
    const auto frame = [this] { return mImGui.Frame([] { GridManager::DrawDebugWindow(Vector2(8, 8)); }); };
    std::string shown = frame();
    for (const char* label : {"Show Grid", "Ray Cast", "Get Closest", "Distribs", "Closest Records"})
        EXPECT_NE(shown.find(label), std::string::npos) << label;
    EXPECT_EQ(shown.find("Movement Reactions"), std::string::npos);

    // Bit 0 is the Show Grid box itself, and setting it makes the category boxes appear in the
    // next frame.
    GridManager::sDebugShowMask = 1;
    shown = frame();
    for (const char* label :
         {"Units", "All Obstacles", "Stops Units", "Stops Projectiles", "Movement Reactions", "Footstep Reactions"})
        EXPECT_NE(shown.find(label), std::string::npos) << label;

    ConfigOptions::UseNewDebugDisplays = false;
    EXPECT_EQ(frame().find("Show Grid"), std::string::npos) << "the overlays alone, no window";
    ConfigOptions::UseNewDebugDisplays = true;
    // With this option off the window is missing even though the new displays are on again.
    ConfigOptions::DebugGridManager = false;
    EXPECT_EQ(frame().find("Show Grid"), std::string::npos);
}

TEST_F(GridDebugWindowTest, SquaresAreDrawnOnlyWithShowGrid)
{
    GridManager::sDebugShowMask = 0x7E;
    Draw();
    EXPECT_TRUE(PublishedColours().empty()) << "bits 1 to 6 draw nothing without bit 0";

    RestartRing();
    GridManager::sDebugShowMask = 1;
    Draw();
    EXPECT_GE(CountOf(PublishedColours(), kLightGreyQuad), 1u);
}

TEST_F(GridDebugWindowTest, ARayRecordRunningBackwardsDrawsItsCastCellsArrowAndNameButNoRectangle)
{
    const float side = static_cast<float>(GridManager::GetHash().GetSquareSize());
    // The ray runs through the middle of row 1 from column 2 to column 0. It crosses columns 2, 1
    // and 0, hence the three green quads expected below.
    const Vector2 start(2.5f * side, 1.5f * side);
    const Vector2 end(0.5f * side, 1.5f * side);
    GridManager::IsLineBlocked(start, end, true, true, true, true, false, false);
    GridManager::sDebugShowRayCast = true;
    Draw();
    const std::vector<Color> colours = PublishedColours();
    // The grey rectangle is drawn only for a record whose cells run forwards, from the lower to
    // the higher.
    EXPECT_EQ(CountOf(colours, kLightGreyQuad), 0u);
    EXPECT_EQ(CountOf(colours, kCastGreenQuad), 3u);
    EXPECT_EQ(CountOf(colours, Color(0xFFBB1E10u)), 3u) << "the arrow's shaft and head";
    EXPECT_EQ(mTexts, std::vector<std::string>{"IsLineBlocked"});

    RestartRing();
    // The same ray with its ends swapped. The backward record is still stored but draws no grey,
    // so all three grey quads, columns 0 to 2, come from this one.
    GridManager::IsLineBlocked(end, start, true, true, true, true, false, false);
    Draw();
    EXPECT_EQ(CountOf(PublishedColours(), kLightGreyQuad), 3u) << "a forward record draws its cell rectangle";
}

TEST_F(GridDebugWindowTest, DistributionsWriteTheGridFiguresAndABarPerOccupancy)
{
    const SpatialHash32& hash = GridManager::GetHash();
    const int32_t cells = static_cast<int32_t>(hash.GridSquareCount());
    const std::string total = "Total: 0 / " + std::to_string(cells) + " (0%)";
    GridManager::sDebugShowDistribs = true;
    Draw();
    // An assertion that stops the test, because the fixed indices below would otherwise read past
    // the end.
    ASSERT_GE(mTexts.size(), 6u);
    EXPECT_EQ(mTexts[0], "Num Squares: " + std::to_string(cells));
    EXPECT_EQ(mTexts[2], "GridWidth: " + std::to_string(hash.mGridWidth));
    // An empty grid: its title, then the total at once.
    const auto units = std::find(mTexts.begin(), mTexts.end(), "Units");
    ASSERT_NE(units, mTexts.end());
    EXPECT_EQ(*(units + 1), total);

    AddObstacleData("Wall", true, true);
    // The walls stand in the middle of columns 1 and 3 of row 1, so two cells hold one wall each
    // and the only bar is the one for occupancy 1.
    Spawn("Wall", Vector2(1.5f, 1.5f) * static_cast<float>(hash.GetSquareSize()));
    Spawn("Wall", Vector2(3.5f, 1.5f) * static_cast<float>(hash.GetSquareSize()));
    // The hook only appends, so the first frame's lines must go or the search would find the old
    // section. The ring needs no restart here, as nothing has been published.
    mTexts.clear();
    Draw();
    const auto all = std::find(mTexts.begin(), mTexts.end(), "AllObstacles");
    ASSERT_NE(all, mTexts.end());
    // The percentage is an integer division: with 64 cells, for example, 200 / 64 would show as
    // 3%.
    EXPECT_EQ(*(all + 1), "1: == " + std::to_string(2 * 100 / cells) + "%");
    EXPECT_EQ(*(all + 2), "Total: 2 / " + std::to_string(cells) + " (" + std::to_string(2 * 100 / cells) + "%)");
}

TEST_F(GridDebugWindowTest, ClosestRecordsDrawTheirTriesAndAResultLine)
{
    GridManager::ClosestLocationRecord& record = GridManager::sClosestLocationRecords[0];
    // The first point gets no quad of its own, the middle two are the tries, and the last belongs
    // to the result.
    record.mPoints = {Vector2(100, 100), Vector2(140, 100), Vector2(100, 150), Vector2(60, 100)};
    record.mFailed = true;
    GridManager::sDebugShowClosestRecords = true;
    Draw();
    // With four points 191 / 4 is 47 in integers, so the alpha grows by 48 for each try: 48 + 32 =
    // 80, then 96 + 32 = 128.
    const std::vector<Color> colours = PublishedColours();
    // Tries 1 and 2 at alpha i x (191 / 4 + 1) + 32, then the failed result in opaque red.
    EXPECT_EQ(colours, (std::vector<Color>{Color::WithAlphaByte(DebugPalette[0], 80),
                                           Color::WithAlphaByte(DebugPalette[0], 128), DebugPalette[0]}));
}

TEST_F(GridDebugWindowTest, TheProjectileSearchRecordColoursEachSearch)
{
    GridManager::GetClosestRecord& record = GridManager::sGetClosestRecord;
    record.mMinCell = {0, 0};
    // The maximum cell is included, so the range covers two cells and gives the two grey quads
    // that come first.
    record.mMaxCell = {1, 0};
    record.mSearchCount = 2;
    // Each end is the index just past a search's last entry in mSearches. Search 0 owns entry 0,
    // and search 1 owns entries 1 and 2.
    record.mSearchEnds[0] = 1;
    record.mSearchEnds[1] = 3;
    record.mSearches[0] = GridManager::GetHash().GetSquareIndex({0, 0});
    record.mSearches[1] = GridManager::GetHash().GetSquareIndex({1, 0});
    // The same cell as in search 0. It is drawn again in the second search's colour, which makes
    // one red quad and two green ones.
    record.mSearches[2] = GridManager::GetHash().GetSquareIndex({0, 0});
    GridManager::sDebugShowGetClosest = true;
    Draw();
    const Color red = Color::WithAlpha(DebugPalette[0], 0.33f);
    const Color green = Color::WithAlpha(DebugPalette[1], 0.33f);
    EXPECT_EQ(PublishedColours(), (std::vector<Color>{kLightGreyQuad, kLightGreyQuad, red, green, green}));
    // The record is static, so it is put back to its default for the tests that follow.
    record = GridManager::GetClosestRecord();
}

}  // namespace
}  // namespace vel
