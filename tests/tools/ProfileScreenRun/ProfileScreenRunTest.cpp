// The ProfileScreenRun tool, started as a program on save folders written by ProgressRun from the
// fixture game of tests/data/Progress: Profile1 with a main save and a newer "_Temp" save, Profile2
// damaged, Profile3 of an older version, Profile4 without a save; the slots, presses, continues,
// the delete question and key B, as a user of the profile screen sees them.
#include "Code/Helpers/Serialization/Adler32.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// The save with its version word changed, sealed again so that only the version is wrong.
std::string WithVersion(std::string bytes, uint32_t version)
{
    for (int i = 0; i < 4; ++i)
        bytes[8 + static_cast<size_t>(i)] = static_cast<char>(version >> (8 * i));
    const uint32_t checksum =
        Adler32(kAdler32Initial, reinterpret_cast<const uint8_t*>(bytes.data()), 8, bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        bytes[4 + static_cast<size_t>(i)] = static_cast<char>(checksum >> (8 * i));
    return bytes;
}

class ProfileScreenRunTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sFixtures = new test::TempDir();
        // The "_Temp" save a second later, so that it is the newer one.
        const test::ToolRun written =
            test::RunTool("ProgressRun",
                          {sFixtures->Path(), "--content", test::DataPath("../../Content"), "--script",
                           test::DataPath("Progress/Game.lua"), "--save", "Profile1", "--wait", "--sleep", "1100",
                           "--lua", "GameState.LocationName = 'Temp Hall'", "--save", "Profile1_Temp", "--wait"},
                          test::ToolErrors::Discard);
        ASSERT_EQ(written.mExitCode, 0) << written.mOutput;
        const fs::path root = sFixtures->Path();
        ASSERT_TRUE(fs::exists(root / "Profile1_Temp.sav")) << written.mOutput;
        WriteBytes(root / "Profile2.sav", "this is not a save");
        WriteBytes(root / "Profile3.sav", WithVersion(ReadBytes(root / "Profile1.sav"), 16));
    }
    static void TearDownTestSuite()
    {
        delete sFixtures;
        sFixtures = nullptr;
    }

    static test::ToolRun Run(const std::string& root, const std::vector<std::string>& steps)
    {
        std::vector<std::string> arguments = {root, "--content", test::DataPath("../../Content")};
        arguments.insert(arguments.end(), steps.begin(), steps.end());
        test::ToolRun run = test::RunTool("ProfileScreenRun", arguments, test::ToolErrors::Discard);
        EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        return run;
    }
    static test::ToolRun RunFixtures(const std::vector<std::string>& steps) { return Run(sFixtures->Path(), steps); }

    // The lines after the four slot lines of the setup.
    static std::vector<std::string> Events(const test::ToolRun& run)
    {
        std::vector<std::string> events;
        size_t slots = 0;
        for (const std::string& line : run.mLines)
        {
            if (line.rfind("ASSERT ", 0) == 0)
                continue;
            if (slots < 4 && line.rfind("slot ", 0) == 0)
                ++slots;
            else if (slots == 4)
                events.push_back(line);
        }
        return events;
    }

    static test::TempDir* sFixtures;
};

test::TempDir* ProfileScreenRunTest::sFixtures = nullptr;

TEST_F(ProfileScreenRunTest, AnEmptyFolderShowsFourEmptySlotsAndTheActiveOneStartsANewGame)
{
    test::TempDir empty;
    const test::ToolRun run = Run(empty.Path(), {"--press", "1"});
    EXPECT_EQ(run.LinesStartingWith("slot "),
              (std::vector<std::string>{"slot 1 active empty hidden", "slot 2 - empty hidden", "slot 3 - empty hidden",
                                        "slot 4 - empty hidden"}));
    EXPECT_EQ(Events(run), std::vector<std::string>{"new game F_Opening01"});
}

TEST_F(ProfileScreenRunTest, SlotsShowTheirPreferredSaves)
{
    const test::ToolRun run = RunFixtures({});
    const std::vector<std::string> slots = run.LinesStartingWith("slot ");
    ASSERT_EQ(slots.size(), 4u) << run.mOutput;
    // Profile1 continues its newer "_Temp" save; Profile4 has none.
    EXPECT_EQ(slots[0], "slot 1 active Temp Hall 7 hidden");
    EXPECT_EQ(slots[3], "slot 4 - empty hidden");
}

TEST_F(ProfileScreenRunTest, PressesActivateContinueOrReportTheSavesFault)
{
    struct Case
    {
        std::vector<std::string> mSteps;
        std::vector<std::string> mEvents;
    };
    const Case cases[] = {
        // Another slot only becomes the active one.
        {{"--press", "2"}, {"activate Profile2"}},
        {{"--continue", "1"}, {"restore Profile1_Temp.sav device local"}},
        {{"--continue", "2"}, {"activate Profile2", "error SaveErrorCorruptPC Profile2.sav"}},
        {{"--continue", "3"}, {"activate Profile3", "error SaveErrorIncompatible Profile3.sav"}},
        {{"--continue", "4"}, {"activate Profile4", "new game F_Opening01"}},
        {{"--key", "B"}, {"push LoadSaveScreen"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Events(RunFixtures(c.mSteps)), c.mEvents) << c.mSteps[0] << " " << c.mSteps[1];
}

TEST_F(ProfileScreenRunTest, ADeleteAsksFirstAndClearsTheSlotWithoutDeletingTheSave)
{
    EXPECT_EQ(Events(RunFixtures({"--delete", "1", "--confirm", "no"})),
              std::vector<std::string>{"dialog ProfileScreen_ResetGame"});
    const test::ToolRun cleared = RunFixtures({"--delete", "1", "--confirm", "yes", "--press", "1"});
    const std::vector<std::string> events = Events(cleared);
    ASSERT_GE(events.size(), 6u) << cleared.mOutput;
    EXPECT_EQ(events[0], "dialog ProfileScreen_ResetGame");
    EXPECT_EQ(events[1], "slot 1 active empty hidden");
    EXPECT_EQ(events.back(), "new game F_Opening01");
    EXPECT_TRUE(fs::exists(fs::path(sFixtures->Path()) / "Profile1.sav"));
}

TEST_F(ProfileScreenRunTest, SimulatedConflictsStartNoRun)
{
    const test::ToolRun run = RunFixtures({"--option", "EnableSimulateCloudConflicts=true", "--continue", "1"});
    const std::vector<std::string> events = Events(run);
    EXPECT_EQ(events, std::vector<std::string>{"conflict 1"});
}

}  // namespace
}  // namespace vel
