// The "Units" debug display in both forms: the overlay's lines as draw records and the ImGui view
// as a headless capture.
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/World.h"

#include "Support/ImGuiCapture.h"
#include "UnitTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{
using testing::HasSubstr;
using testing::Not;

// Spawns units, then renders the display through OverlayLines as separate text lines or through
// Gui as one captured text. Both call the same UnitManager::DrawDebugDisplay; UseNewDebugDisplays
// chooses the form.
class UnitManagerDebugDisplayTest : public test::UnitFixture
{
protected:
    void TearDown() override
    {
        DrawManager::sRecorder = nullptr;
        // The scale, options and view switches are static and would carry over into later tests,
        // so they go back to fixed values here.
        sDebugOverlayScale = 0.75f;
        ConfigOptions::UseNewDebugDisplays = true;
        ConfigOptions::UnitDebugFilter.clear();
        ConfigOptions::ExclusiveInteractGroup.clear();
        UnitManager::sShowUnitCounts = false;
        UnitManager::sPopOutUnitAnimations = false;
        test::UnitFixture::TearDown();
    }

    // Spawned and activated by one unit manager step.
    Unit& Add(const char* record, Vector2 location)
    {
        Unit& unit = SpawnUnitNamed(record, location);
        Granny3D::ResetActiveBoneCount();
        mWorld->mUnitManager->Update(kStep);
        return unit;
    }

    std::vector<std::string> OverlayLines()
    {
        std::vector<std::string> lines;
        // The lambda refers to the local lines, so the recorder is removed before this method
        // returns.
        DrawManager::sRecorder = [&lines](const DrawRequest& request) {
            if (request.mKind == DrawRequest::Kind::DebugString)
                lines.push_back(request.mText);
        };
        // The option stays off after the call; Gui turns it on again itself, so the two helpers
        // can be called in either order.
        ConfigOptions::UseNewDebugDisplays = false;
        DebugOverlayText text;
        UnitManager::DrawDebugDisplay(text);
        DrawManager::sRecorder = nullptr;
        return lines;
    }

    std::string Gui()
    {
        ConfigOptions::UseNewDebugDisplays = true;
        return mImGui.Frame([] {
            // The caller opens the window, as the display draws its widgets into whichever window
            // is current.
            ImGui::Begin("DEBUG DISPLAY: Units (5/12)");
            DebugOverlayText text;
            UnitManager::DrawDebugDisplay(text);
            ImGui::End();
        });
    }

    static int32_t CountStarting(const std::vector<std::string>& lines, const std::string& start)
    {
        int32_t count = 0;
        // Searching backward from position 0 can match only at the start of the line, so this is a
        // prefix test. Leading spaces count, which is why the tests look for "  Speed = " with
        // them.
        for (const std::string& line : lines)
            count += line.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }

    test::ImGuiCapture mImGui;
};

TEST_F(UnitManagerDebugDisplayTest, TheOverlayListsAtMostMaxLinesUnits)
{
    // The scale is set before the limit is read, so the limit and the drawing below work with the
    // same scale.
    sDebugOverlayScale = 5.0f;
    const int32_t maxUnits = GetDebugOverlayMaxLines();
    ASSERT_GT(maxUnits, 0);
    for (int32_t i = 0; i < maxUnits + 3; ++i)
        Add("Walker", Vector2(100.0f + 10.0f * static_cast<float>(i), 100.0f));
    const std::vector<std::string> lines = OverlayLines();
    // Stops the test here if lines are missing, as the checks below index the first four.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "SimulationSpeed = 1.000000");
    EXPECT_EQ(lines[1], "InputBlocks:");
    EXPECT_EQ(lines[2], "World  UseTarget: ");
    EXPECT_EQ(lines[3], "Cursor UseTarget: ");
    // An empty ExclusiveInteractGroup writes no line.
    EXPECT_EQ(CountStarting(lines, "ExclusiveInteractGroup"), 0);
    // The limit counts units, not lines: three units too many were added, and each listed one
    // writes its id, animation and speed lines in full.
    EXPECT_EQ(CountStarting(lines, "Unit Id = "), maxUnits);
    EXPECT_EQ(CountStarting(lines, "  Animation = "), maxUnits);
    EXPECT_EQ(CountStarting(lines, "  Speed = "), maxUnits);

    ConfigOptions::ExclusiveInteractGroup = "Doors";
    EXPECT_EQ(CountStarting(OverlayLines(), "ExclusiveInteractGroup: Doors"), 1);
}

TEST_F(UnitManagerDebugDisplayTest, UnlistedUnitsAreOnlyCounted)
{
    Unit& first = Add("Walker", Vector2(100.0f, 100.0f));
    Add("Walker", Vector2(200.0f, 100.0f));
    Unit& hidden = Add("Turret", Vector2(300.0f, 100.0f));
    // mDebugDraw keeps the unit out of the list in both forms, while the counts still include it.
    hidden.mUnitData->mDef.mDebugDraw = false;
    UnitManager::sShowUnitCounts = true;
    const std::string text = Gui();
    EXPECT_THAT(text, HasSubstr("SimulationSpeed = 1.000000"));
    EXPECT_THAT(text, HasSubstr("Show Unit Counts"));
    EXPECT_THAT(text, HasSubstr(first.GetDebugName()));
    EXPECT_THAT(text, Not(HasSubstr(hidden.GetDebugName())));
    // The counts take every unit, the larger count first.
    const size_t walkers = text.find("Walker");
    const size_t turrets = text.find("Turret");
    ASSERT_NE(walkers, std::string::npos);
    ASSERT_NE(turrets, std::string::npos);
    EXPECT_LT(walkers, turrets);

    // Three units exist, but only the two Walkers get an entry.
    const std::vector<std::string> lines = OverlayLines();
    EXPECT_EQ(CountStarting(lines, "Unit Id = "), 2);
}

TEST_F(UnitManagerDebugDisplayTest, EveryFilterWordMustMatchTheNameTheIdOrAGroup)
{
    Unit& walker = Add("Walker", Vector2(100.0f, 100.0f));
    Unit& turret = Add("Turret", Vector2(200.0f, 100.0f));
    // The groups differ in case on purpose: the filter word is lower-cased and the group name is
    // not, so "gate" is found in gate_guards but not in Gate_Towers.
    walker.mGroupNames.push_back(HashGuid("gate_guards"));
    turret.mGroupNames.push_back(HashGuid("Gate_Towers"));
    // Used to show that words may match in different places: "walker" matches the name and the
    // number the id. With "turret" in front, the walker fails on the name and the turret on the
    // id, so neither is listed.
    const std::string walkerId = std::to_string(walker.mId);
    const struct
    {
        std::string mFilter;
        bool mWalker;
        bool mTurret;
    } cases[] = {
        {"", true, true},
        {"WALK", true, false},
        {"walker " + walkerId, true, false},
        {"turret " + walkerId, false, false},
        // A group name matches only where it holds the lower-cased word.
        {"gate", true, false},
        {"towers", false, false},
        {"  walker   ", true, false},
    };
    for (const auto& c : cases)
    {
        // An empty filter yields no words, and a unit with no word to fail on passes. Spaces
        // around a word must not produce empty words of their own.
        const std::vector<std::string> words = SplitFilterWords(c.mFilter);
        EXPECT_EQ(ThingMatchesFilter(words, &walker), c.mWalker) << c.mFilter;
        EXPECT_EQ(ThingMatchesFilter(words, &turret), c.mTurret) << c.mFilter;
    }

    // The view keeps the option as the filter field's text.
    ConfigOptions::UnitDebugFilter = "walker";
    const std::string text = Gui();
    EXPECT_THAT(text, HasSubstr(walker.GetDebugName()));
    EXPECT_THAT(text, Not(HasSubstr(turret.GetDebugName())));
    EXPECT_EQ(ConfigOptions::UnitDebugFilter, "walker");
}

TEST_F(UnitManagerDebugDisplayTest, ThePopOutMovesTheListIntoItsOwnWindow)
{
    Unit& walker = Add("Walker", Vector2(100.0f, 100.0f));
    UnitManager::sPopOutUnitAnimations = true;
    const std::string text = Gui();
    EXPECT_THAT(text, HasSubstr(walker.GetDebugName()));
    // Gui has to run first, since the window list describes the frame it drew. The captured text
    // spans all windows of that frame, so finding the name does not tell where the list went; the
    // window title does.
    const std::vector<std::string> windows = test::ImGuiCapture::DrawnWindows();
    EXPECT_NE(std::find(windows.begin(), windows.end(), "Unit Animations"), windows.end());
}

}  // namespace
}  // namespace vel
