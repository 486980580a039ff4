// The PickerRun tool, started as a program over a copy of tests/data/Pickers (three maps whose
// file times the test sets, a thumbnail, four developer saves of Q_Alpha01, a cache with a cut last
// record, a list of debug actions): the two developer pickers as their user sees them.
#include "Code/DataStructures/MapData/LoadMapScreenCache.h"
#include "Code/Helpers/DateTime.h"

#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vel
{
namespace
{
namespace fs = std::filesystem;

// timegm reads the fields as UTC, so the machine's time zone does not shift the result.
// NoonUtc(2021) sets tm_year to 121 and gives 12:00 on 1 January 2021, which falls in 2021 in
// every time zone.
int64_t NoonUtc(int year)
{
    struct tm fields = {};
    fields.tm_year = year - 1900;
    fields.tm_mon = 0;
    fields.tm_mday = 1;
    fields.tm_hour = 12;
    return static_cast<int64_t>(timegm(&fields));
}

// gtest builds a new fixture object for each test, so every test gets its own folder and file
// times, and a cache written in one test is not seen by the next.
class PickerRunTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The copy comes first because SetTimes needs the map files to exist, and it keeps the
        // time changes and the written cache out of the shared test data.
        fs::copy(test::DataPath("Pickers"), mFolder.Path(), fs::copy_options::recursive);
        // Last used (accessed) 2021, 2022, 2020; Q_Beta02 is the newest file.
        SetTimes("Q_Alpha01", 2021, 2019);
        SetTimes("Q_Beta02", 2022, 2023);
        SetTimes("Zed", 2020, 2018);
        fs::create_directories(mFolder.File("User"));
    }

    void SetTimes(const std::string& map, int accessed, int modified)
    {
        // utimensat takes the access time first and the modification time second. Swapping them
        // would change both the opening order and which map is green.
        const struct timespec times[2] = {{static_cast<time_t>(NoonUtc(accessed)), 0},
                                          {static_cast<time_t>(NoonUtc(modified)), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, mFolder.File("Maps/" + map + ".map_text").c_str(), times, 0), 0);
    }

    // The path lies below the folder that Run passes as XDG_DATA_HOME, so the tool reads and
    // writes its cache inside the test's own folder.
    std::string CachePath() const { return mFolder.File("User/Orvane II/Temp/LoadMapScreen.cache"); }
    // Call this before Run and once per test: copy_file throws when the target already exists.
    void UseFixtureCache()
    {
        fs::create_directories(fs::path(CachePath()).parent_path());
        fs::copy_file(mFolder.File("Cache/LoadMapScreen.cache"), CachePath());
    }

    // The steps go last, in the order given. Run("map", {"--press", "3"}) starts the tool with:
    // map, the folder, --saves, its Saves folder, --press, 3.
    test::ToolRun Run(const std::string& picker, const std::vector<std::string>& steps)
    {
        // A named object, so the variable stays set until Run returns and the started tool
        // inherits it.
        test::ScopedEnv user("XDG_DATA_HOME", mFolder.File("User").c_str());
        std::vector<std::string> arguments = {picker, mFolder.Path(), "--saves", mFolder.File("Saves")};
        if (picker == "keys")
            arguments.insert(arguments.end(), {"--actions", mFolder.File("Actions.txt")});
        arguments.insert(arguments.end(), steps.begin(), steps.end());
        return test::RunTool("PickerRun", arguments, test::ToolErrors::Discard);
    }

    // The listings printed: each is its "button" lines, then its "page" line and, in the map
    // picker, its "sort" line, which ends it.
    static std::vector<std::vector<std::string>> Listings(const test::ToolRun& run)
    {
        // Only the map picker prints "sort" lines, so finding one tells which line closes a
        // listing. Without this choice a map listing would be cut at its "page" line.
        const bool maps = !run.LinesStartingWith("sort ").empty();
        std::vector<std::vector<std::string>> listings;
        std::vector<std::string> current;
        for (const std::string& line : run.mLines)
        {
            const bool page = line.rfind("page ", 0) == 0;
            const bool sort = line.rfind("sort ", 0) == 0;
            if (line.rfind("button ", 0) == 0 || page || sort)
                current.push_back(line);
            if ((maps && sort) || (!maps && page))
            {
                listings.push_back(current);
                current.clear();
            }
        }
        // Lines of other kinds, such as "load map Zed", were skipped, and buttons with no closing
        // line after them are dropped.
        return listings;
    }

    test::TempDir mFolder;
};

using Lines = std::vector<std::string>;

TEST_F(PickerRunTest, TheMapPickerListsMostRecentlyUsedFirstAndItsSortButtonsFlipOrSwitch)
{
    const test::ToolRun run = Run("map", {"--sort", "chrono", "--sort", "alpha", "--sort", "alpha"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<Lines> listings = Listings(run);
    // The opening listing plus one for each of the three sort steps.
    ASSERT_EQ(listings.size(), 4u) << run.mOutput;
    EXPECT_EQ(listings[0], (Lines{"button Q_Beta02 (Quarry) [green]", "button Q_Alpha01 (Quarry)", "button Zed",
                                  "page 0 of 0", "sort Chronological v"}))
        << "newest use first; the newest file green; the thumbnail is no map";
    EXPECT_EQ(listings[1], (Lines{"button Zed", "button Q_Alpha01 (Quarry)", "button Q_Beta02 (Quarry) [green]",
                                  "page 0 of 0", "sort Chronological ^"}));
    EXPECT_EQ(listings[2], (Lines{"button Q_Alpha01 (Quarry)", "button Q_Beta02 (Quarry) [green]", "button Zed",
                                  "page 0 of 0", "sort Alphabetical ^"}))
        << "switching the order keeps the direction";
    EXPECT_EQ(listings[3], (Lines{"button Zed", "button Q_Beta02 (Quarry) [green]", "button Q_Alpha01 (Quarry)",
                                  "page 0 of 0", "sort Alphabetical v"}));
    EXPECT_FALSE(run.Has("page 1 of 0")) << "a page arrow has nowhere to go on a single page";
}

// The file times alone would put Zed (2020) last, so its place at the top can only come from the
// cache record.
TEST_F(PickerRunTest, ACacheRecordMovesItsMapFirstACutRecordChangesNothingAndTheFilterMatchesBiomeText)
{
    UseFixtureCache();
    const test::ToolRun run = Run("map", {"--type", "QUAR", "--page", "next", "--type", "zed q"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<Lines> listings = Listings(run);
    ASSERT_EQ(listings.size(), 4u) << run.mOutput;
    EXPECT_EQ(listings[0], (Lines{"button Zed", "button Q_Beta02 (Quarry) [green]", "button Q_Alpha01 (Quarry)",
                                  "page 0 of 0", "sort Chronological v"}))
        << "Zed's record of 2030 counts; Q_Alpha01's cut record after it does not";
    EXPECT_EQ(listings[1], (Lines{"button Q_Beta02 (Quarry) [green]", "button Q_Alpha01 (Quarry)", "page 0 of 0",
                                  "sort Chronological v"}))
        << "the filter matches the biome text whatever the case";
    // "--page next" on a single page prints the same listing again.
    EXPECT_EQ(listings[2], listings[1]);
    EXPECT_EQ(listings[3], (Lines{"page 0 of 1", "sort Chronological v"}))
        << "a filter matching nothing: no map fits a page, so the last page is 1";
}

TEST_F(PickerRunTest, PressingAMapWritesTheCacheInListOrderAndLoadsItsSaveOrTheBareMap)
{
    // The clock is read on both sides of the run, so a run that crosses midnight UTC still matches
    // one of the two dates.
    const time_t before = time(nullptr);
    // The third button of the opening order (Q_Beta02, Q_Alpha01, Zed).
    const test::ToolRun bare = Run("map", {"--press", "3"});
    const time_t after = time(nullptr);
    ASSERT_EQ(bare.mExitCode, 0) << bare.mOutput;
    EXPECT_TRUE(bare.Has("load map Zed")) << bare.mOutput;
    EXPECT_TRUE(bare.Has("debug tools used 1"));

    std::ifstream file(CachePath(), std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<LoadMapScreenCacheRecord> records;
    ASSERT_TRUE(ParseLoadMapScreenCache(bytes.data(), bytes.size(), records));
    ASSERT_EQ(records.size(), 3u);
    const char* order[] = {"Q_Beta02", "Q_Alpha01", "Zed"};
    size_t offset = 0;
    for (size_t i = 0; i < records.size(); ++i)
    {
        const std::string name = std::string(order[i]) + ".map_text";
        EXPECT_EQ(records[i].mNameField, name + std::string(1, '\0'));
        // The 10 is the nine characters of ".map_text" and the closing zero: 13 for Zed, 18 for
        // Q_Beta02, 19 for Q_Alpha01. All are below 256, so comparing one byte is enough.
        EXPECT_EQ(bytes[offset], std::string(order[i]).size() + 10) << "n is the name's length + 10";
        // Steps to the next record: 8 bytes, the name field with its zero, and the time. For Zed
        // that is 8 + 13 + kLoadMapScreenCacheTimeBytes.
        offset += 8 + records[i].mNameField.size() + kLoadMapScreenCacheTimeBytes;
    }
    // The records fill the file exactly, with nothing after the last one.
    EXPECT_EQ(offset, bytes.size());
    EXPECT_EQ(DecodeCacheTime(records[0].mTime).mYear, 2022) << "the others keep their times";
    // Zed is still the third record although its time is now the newest: the file follows the list
    // as it stood at the press.
    const DateTime chosen = DecodeCacheTime(records[2].mTime);
    struct tm today = {};
    struct tm tomorrow = {};
    gmtime_r(&before, &today);
    gmtime_r(&after, &tomorrow);
    EXPECT_TRUE(
        (chosen.mYear == today.tm_year + 1900 && chosen.mMonth == today.tm_mon + 1 && chosen.mDay == today.tm_mday) ||
        (chosen.mYear == tomorrow.tm_year + 1900 && chosen.mMonth == tomorrow.tm_mon + 1 &&
         chosen.mDay == tomorrow.tm_mday))
        << "the chosen map at today's UTC date";

    struct Case
    {
        std::vector<std::string> steps;
        std::string done;
    } cases[] = {
        {{"--press", "Q_Alpha01"}, "dev load Q_Alpha01 Run 3.sav"},
        {{"--option", "LoadMapScreenUsePostReward=true", "--press", "Q_Alpha01"}, "dev load Q_Alpha01 PostReward.sav"},
        {{"--press", "4"}, "no button 4"},
    };
    // These runs share the folder with the first one and so find the cache it wrote, in which Zed
    // is the newest. The map is therefore pressed by name, not by number. A button that does not
    // exist is reported, yet the status stays 0.
    for (const Case& c : cases)
    {
        const test::ToolRun run = Run("map", c.steps);
        EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        EXPECT_TRUE(run.Has(c.done)) << c.steps.back() << "\n" << run.mOutput;
    }
}

TEST_F(PickerRunTest, TheDebugKeyScreenListsTheActionsThatMayFireAndRunsThemWhenPressed)
{
    const std::string f5 = "button None F5@GUI/HUD/tooltip_arrow Reload scripts";
    const std::string f6 = "button ControlShift F6@GUI/HUD/tooltip_arrow ToggleGrid";
    const std::string f7 = "button Alt F7@GUI/HUD/tooltip_arrow KillEverything";
    const std::string middle = "button None MouseButtonMiddle@GUI/HUD/tooltip_arrow InspectThing";
    const std::string f8 = "button None F8@GUI/HUD/tooltip_arrow PlaceProp";
    // The listings include the opening one, so two "--type" steps give three. The second text
    // replaces the first: "reload scr" finds F5 again after "CONTROL" had left only F6.
    struct Case
    {
        std::vector<std::string> steps;
        std::vector<Lines> listings;
    } cases[] = {
        {{}, {{f5, f6, middle, "page 0 of 0"}}},
        {{"--option", "UnsafeDebugKeysEnabled=true"}, {{f5, f6, f7, middle, "page 0 of 0"}}},
        {{"--option", "EditingMode=true"}, {{f8, "page 0 of 0"}}},
        {{"--type", "CONTROL", "--type", "reload scr"},
         {{f5, f6, middle, "page 0 of 0"}, {f6, "page 0 of 0"}, {f5, "page 0 of 0"}}},
    };
    for (const Case& c : cases)
    {
        const test::ToolRun run = Run("keys", c.steps);
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        // Comparing whole listings also catches an extra, missing or misplaced button.
        EXPECT_EQ(Listings(run), c.listings) << run.mOutput;
    }

    const test::ToolRun marks = Run("keys", {"--press", "None F5"});
    // The + 1 demands that the second line directly follows the first. Pressing F5 marks the debug
    // tools as used, while ToggleGrid below leaves the mark at 0.
    EXPECT_EQ(marks.IndexOf("action ReloadScripts") + 1, marks.IndexOf("debug tools used 1")) << marks.mOutput;
    const test::ToolRun plain = Run("keys", {"--press", "ControlShift"});
    EXPECT_EQ(plain.IndexOf("action ToggleGrid") + 1, plain.IndexOf("debug tools used 0")) << plain.mOutput;
    EXPECT_TRUE(Listings(plain).back() == (Lines{f5, f6, middle, "page 0 of 0"})) << "the screen stays open";
}

TEST_F(PickerRunTest, BadArgumentsAndUnreadableActionLinesEndWithStatusTwo)
{
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the tool opens it.
    std::ofstream(mFolder.File("Bad.txt")) << "key None F5 Reload safe\n";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"maps", mFolder.Path()},
          {"map"},
          {"map", mFolder.File("Missing")},
          {"map", mFolder.Path(), "--sort"},
          {"map", mFolder.Path(), "--option", "NoSuchOption=1"},
          {"keys", mFolder.Path(), "--actions", mFolder.File("Bad.txt")},
          {"keys", mFolder.Path(), "--actions", mFolder.File("Missing.txt")}})
    {
        // Run would add the folder and "--saves" to every command line, which would spoil cases
        // such as a lone "map", so the tool is started directly and the variable is set here
        // again.
        test::ScopedEnv user("XDG_DATA_HOME", mFolder.File("User").c_str());
        EXPECT_EQ(test::RunTool("PickerRun", arguments, test::ToolErrors::Discard).mExitCode, 2) << arguments[0];
    }
}

}  // namespace
}  // namespace vel
