// The ProfileScreenRun tool, started as a program on save folders written by ProgressRun from the
// fixture game of tests/data/Progress: Profile1 with a main save and a newer "_Temp" save, Profile2
// damaged, Profile3 of an older version, Profile4 without a save; four equal saves for the simulated
// conflicts; a cloud folder for a scripted remote device. The slots, presses, continues, the delete
// question and what a clear leaves behind it, the conflict questions and key B, as a user of the
// profile screen sees them.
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

        // Four saves of 5 completed runs, each written after the save interval.
        sConflicts = new test::TempDir();
        std::vector<std::string> arguments = {sConflicts->Path(),
                                              "--content",
                                              test::DataPath("../../Content"),
                                              "--script",
                                              test::DataPath("Progress/Game.lua"),
                                              "--lua",
                                              "GameState.CompletedRunsCache = 5"};
        for (const char* profile : {"Profile1", "Profile2", "Profile3", "Profile4"})
            arguments.insert(arguments.end(), {"--save", profile, "--wait", "--sleep", "400"});
        const test::ToolRun equal = test::RunTool("ProgressRun", arguments, test::ToolErrors::Discard);
        ASSERT_EQ(equal.mExitCode, 0) << equal.mOutput;

        // The cloud: Profile1 and Profile2 saved later in another hall with 8 runs, a damaged
        // Profile3.
        sCloud = new test::TempDir();
        const test::ToolRun cloud =
            test::RunTool("ProgressRun",
                          {sCloud->Path(), "--content", test::DataPath("../../Content"), "--script",
                           test::DataPath("Progress/Game.lua"), "--lua", "GameState.CompletedRunsCache = 8", "--lua",
                           "GameState.LocationName = 'Cloud Hall'", "--save", "Profile1", "--wait", "--sleep", "400",
                           "--save", "Profile2", "--wait"},
                          test::ToolErrors::Discard);
        ASSERT_EQ(cloud.mExitCode, 0) << cloud.mOutput;
        WriteBytes(fs::path(sCloud->Path()) / "Profile3.sav", "this is not a save either");
    }
    static void TearDownTestSuite()
    {
        delete sFixtures;
        delete sConflicts;
        delete sCloud;
        sFixtures = sConflicts = sCloud = nullptr;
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

    // The files of `from` copied into `to`, for a test that writes into its save folder.
    static void CopyFolder(const test::TempDir& from, const test::TempDir& to)
    {
        for (const fs::directory_entry& file : fs::directory_iterator(from.Path()))
            fs::copy_file(file.path(), fs::path(to.Path()) / file.path().filename());
    }

    // A local folder of Profile1 (from the equal saves: older, 5 runs) and Profile3 (valid) beside
    // the cloud folder.
    static void MakeLocalBesideCloud(const test::TempDir& local)
    {
        const fs::path equal = sConflicts->Path();
        fs::copy_file(equal / "Profile1.sav", fs::path(local.Path()) / "Profile1.sav");
        fs::copy_file(equal / "Profile3.sav", fs::path(local.Path()) / "Profile3.sav");
    }

    static test::TempDir* sFixtures;
    static test::TempDir* sConflicts;
    static test::TempDir* sCloud;
};

test::TempDir* ProfileScreenRunTest::sFixtures = nullptr;
test::TempDir* ProfileScreenRunTest::sConflicts = nullptr;
test::TempDir* ProfileScreenRunTest::sCloud = nullptr;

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
    // A clear is kept in the folder: a copy of the fixtures.
    test::TempDir folder;
    CopyFolder(*sFixtures, folder);
    const test::ToolRun cleared = Run(folder.Path(), {"--delete", "1", "--confirm", "yes", "--press", "1"});
    const std::vector<std::string> events = Events(cleared);
    ASSERT_GE(events.size(), 6u) << cleared.mOutput;
    EXPECT_EQ(events[0], "dialog ProfileScreen_ResetGame");
    EXPECT_EQ(events[1], "slot 1 active empty hidden");
    EXPECT_EQ(events.back(), "new game F_Opening01");
    EXPECT_TRUE(fs::exists(fs::path(folder.Path()) / "Profile1.sav"));
    EXPECT_TRUE(fs::exists(fs::path(folder.Path()) / "Profile1_Temp.sav"));
}

// A cleared slot stays cleared, and so does a run given up (its checkpoint marker holds 0): both
// show empty when the screen is built again and when the program starts again, and their press
// starts a new game; the other slots keep their saves, and no save file goes.
TEST_F(ProfileScreenRunTest, AClearedSlotAndAGivenUpRunStayEmptyAfterAReopenAndARestart)
{
    test::TempDir folder;
    CopyFolder(*sConflicts, folder);
    const test::ToolRun givenUp = test::RunTool(
        "ProgressRun",
        {folder.Path(), "--content", test::DataPath("../../Content"), "--profile", "Profile4", "--marker", "Profile4", "0"},
        test::ToolErrors::Discard);
    ASSERT_EQ(givenUp.mExitCode, 0) << givenUp.mOutput;
    const std::vector<std::string> before = {"slot 1 active Shrine Hall 5 hidden", "slot 2 - Shrine Hall 5 hidden",
                                             "slot 3 - Shrine Hall 5 hidden", "slot 4 - empty hidden"};
    std::vector<std::string> after = before;
    after[2] = "slot 3 - empty hidden";

    const test::ToolRun cleared = Run(folder.Path(), {"--delete", "3", "--confirm", "yes", "--reopen"});
    const std::vector<std::string> slots = cleared.LinesStartingWith("slot ");
    ASSERT_EQ(slots.size(), 12u) << cleared.mOutput;
    EXPECT_EQ(std::vector<std::string>(slots.begin(), slots.begin() + 4), before);
    EXPECT_EQ(std::vector<std::string>(slots.begin() + 4, slots.begin() + 8), after) << "cleared at once";
    EXPECT_EQ(std::vector<std::string>(slots.begin() + 8, slots.end()), after) << "and after the reopen";

    const test::ToolRun restarted = Run(folder.Path(), {"--continue", "3"});
    EXPECT_EQ(restarted.LinesStartingWith("slot "), after);
    EXPECT_EQ(Events(restarted), (std::vector<std::string>{"activate Profile3", "new game F_Opening01"}));
    EXPECT_EQ(Events(Run(folder.Path(), {"--continue", "4"})),
              (std::vector<std::string>{"activate Profile4", "new game F_Opening01"}));
    for (const char* save : {"Profile1.sav", "Profile2.sav", "Profile3.sav", "Profile4.sav"})
        EXPECT_TRUE(fs::exists(fs::path(folder.Path()) / save)) << save;
}

TEST_F(ProfileScreenRunTest, SimulatedConflictsWarnAboutTheWorseChoiceAndStartNoRun)
{
    struct Case
    {
        const char* mSlot;
        const char* mChoice;
        std::vector<std::string> mEvents;
    };
    const std::string ask = "dialog CloudSaveMessage_StorageConflict";
    // The fakes: slot 1 older, slot 2 with 9999 runs, slot 3 older with -100 runs, slot 4 newer.
    const Case cases[] = {
        {"1", "cloud", {ask, "dialog CloudSaves_BadPickAreYouSureOlder"}},
        {"1", "local", {ask}},
        {"2", "local", {"activate Profile2", ask, "dialog CloudSaves_BadPickAreYouSureFewerRuns"}},
        {"3", "cloud", {"activate Profile3", ask, "dialog CloudSaves_BadPickAreYouSure"}},
        {"4", "local", {"activate Profile4", ask, "dialog CloudSaves_BadPickAreYouSureOlder"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> steps = {
            "--option", "EnableSimulateCloudConflicts=true", "--continue", c.mSlot, "--choose", c.mChoice};
        // Confirming the warning starts nothing either (in slot 1: activating another profile
        // loads that profile's options).
        if (std::string(c.mSlot) == "1" && c.mEvents.back() != ask)
            steps.insert(steps.end(), {"--confirm", "yes"});
        const test::ToolRun run = Run(sConflicts->Path(), steps);
        EXPECT_EQ(run.LinesStartingWith("slot ").size(), 4u) << run.mOutput;
        EXPECT_EQ(Events(run), c.mEvents) << c.mSlot << " " << c.mChoice;
    }
}

TEST_F(ProfileScreenRunTest, ARemoteDeviceMergesItsSavesBySyncState)
{
    struct Case
    {
        std::vector<std::string> mSteps;
        std::string mSlot1;
        std::vector<std::string> mEvents;
        bool mCopied;
    };
    const Case cases[] = {
        // No recorded state: the local save, the cloud marker showing.
        {{"--press", "1"}, "slot 1 active Shrine Hall 5 shown", {"restore Profile1.sav device local"}, false},
        {{"--sync", "1=1"}, "slot 1 active Shrine Hall 5 GUI/Shell/CloudSyncConflict", {}, false},
        // A newer cloud save is continued from the remote device and copied to the local one first.
        {{"--sync", "1=2", "--press", "1"},
         "slot 1 active Cloud Hall 8 shown",
         {"restore Profile1.sav device remote"},
         true},
        // Conflicted: the cloud save is newer with more runs, so it is taken without a warning.
        {{"--sync", "1=3", "--press", "1", "--choose", "cloud"},
         "slot 1 active Shrine Hall 5 GUI/Shell/CloudSyncConflict",
         {"dialog CloudSaveMessage_StorageConflict", "restore Profile1.sav device remote"},
         true},
        {{"--sync", "1=3", "--press", "1", "--choose", "local", "--confirm", "yes"},
         "slot 1 active Shrine Hall 5 GUI/Shell/CloudSyncConflict",
         {"dialog CloudSaveMessage_StorageConflict", "dialog CloudSaves_BadPickAreYouSure",
          "restore Profile1.sav device local"},
         false},
        // A slot only in the cloud continues from it without a recorded state.
        {{"--continue", "2"}, "", {"activate Profile2", "restore Profile2.sav device remote"}, false},
        // A damaged cloud save chosen in a conflict is reported and starts nothing.
        {{"--sync", "3=3", "--continue", "3", "--choose", "cloud"},
         "",
         {"activate Profile3", "dialog CloudSaveMessage_StorageConflict", "error SaveErrorCorruptPC "},
         false},
    };
    for (const Case& c : cases)
    {
        test::TempDir local;
        MakeLocalBesideCloud(local);
        std::vector<std::string> steps = {"--remote", sCloud->Path()};
        steps.insert(steps.end(), c.mSteps.begin(), c.mSteps.end());
        const test::ToolRun run = Run(local.Path(), steps);
        const std::vector<std::string> slots = run.LinesStartingWith("slot ");
        ASSERT_EQ(slots.size(), 4u) << run.mOutput;
        if (!c.mSlot1.empty())
        {
            EXPECT_EQ(slots[0], c.mSlot1) << c.mSteps[1];
        }
        EXPECT_EQ(slots[1], "slot 2 - Cloud Hall 8 shown");
        EXPECT_EQ(slots[3], "slot 4 - empty hidden");
        EXPECT_EQ(Events(run), c.mEvents) << c.mSteps[1];
        const bool copied =
            ReadBytes(fs::path(local.Path()) / "Profile1.sav") == ReadBytes(fs::path(sCloud->Path()) / "Profile1.sav");
        EXPECT_EQ(copied, c.mCopied) << c.mSteps[1];
    }
}

}  // namespace
}  // namespace vel
