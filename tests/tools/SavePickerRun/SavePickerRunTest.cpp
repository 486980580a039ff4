// The SavePickerRun tool, started as a program on a folder of real saves (written by ProgressRun
// from the fixture game of tests/data/Progress, their modification times set a minute apart):
// listing, filters, the summary panel, Delete, presses, sorting, backup mode, the reveal and the
// clean-up of surplus run saves, as a user of the picker sees them.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{
namespace fs = std::filesystem;

// The saves oldest first, and whether each carries the tag Sword (display name "Rusty Blade");
// the others carry Bow. No tag holds "alpha" or "run".
struct FixtureSave
{
    const char* mName;
    bool mSword;
};
constexpr FixtureSave kSaves[] = {
    {"AlphaRun01", true},   {"AlphaRun02", false}, {"BetaRun03", true},    {"GammaRun04", false},
    {"AlphaTrial05", true}, {"DeltaRun06", false}, {"EpsilonRun07", true}, {"ZetaRun08", false},
    {"EtaRun09", false},    {"ThetaRun10", true},  {"Profile1", true},
};

void SetAge(const fs::path& file, int minutesAgo)
{
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

class SavePickerRunTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sFolder = new test::TempDir();
        std::vector<std::string> arguments = {sFolder->Path(),
                                              "--content",
                                              test::DataPath("../../Content"),
                                              "--script",
                                              test::DataPath("Progress/Game.lua"),
                                              "--lua",
                                              "GameState.ShrineUpgrades = { Might = 1 }"};
        for (const FixtureSave& save : kSaves)
        {
            const char* weapon =
                save.mSword ? "CurrentRun.Hero.Weapons = { Sword = true }" : "CurrentRun.Hero.Weapons = { Bow = true }";
            // Saves closer together than the minimum interval would be skipped.
            for (const std::string& step :
                 {std::string("--lua"), std::string(weapon), std::string("--save"), std::string(save.mName),
                  std::string("--wait"), std::string("--sleep"), std::string("320")})
                arguments.push_back(step);
        }
        for (const char* step : {"--marker", "Profile1", "1", "--wait"})
            arguments.push_back(step);
        const test::ToolRun written = test::RunTool("ProgressRun", arguments, test::ToolErrors::Discard);
        ASSERT_EQ(written.mExitCode, 0) << written.mOutput;
        const fs::path root = sFolder->Path();
        ASSERT_TRUE(fs::exists(root / "Profile1.v.sav"));
        WriteBytes(root / "Broken.sav", "this is no save at all, just words");
        WriteBytes(root / "Old.v2.sav", "12345");
        // Three backups holding three saves (backups of one save are listed once).
        const std::pair<const char*, const char*> backups[] = {{"Profile1.sav", "Profile1.sav.bak"},
                                                               {"AlphaRun02.sav", "Profile1.sav.bak1"},
                                                               {"BetaRun03.sav", "Profile1.sav.bak2"}};
        for (const auto& [save, backup] : backups)
            fs::copy_file(root / save, root / backup, fs::copy_options::overwrite_existing);
        int age = 100;
        for (const FixtureSave& save : kSaves)
        {
            SetAge(root / (std::string(save.mName) + ".sav"), age);
            // Broken.sav lies between ThetaRun10 and Profile1.
            if (std::string(save.mName) == "ThetaRun10")
                SetAge(root / "Broken.sav", age - 1);
            age -= 2;
        }
        SetAge(root / "Profile1.sav.bak2", 30);
        SetAge(root / "Profile1.sav.bak1", 20);
        SetAge(root / "Profile1.sav.bak", 10);
    }
    static void TearDownTestSuite()
    {
        delete sFolder;
        sFolder = nullptr;
    }

    // The picker on `root` (the fixture folder by default) with the fixture's tag names.
    static test::ToolRun Run(const std::vector<std::string>& steps, const std::string& root = std::string())
    {
        std::vector<std::string> arguments = {root.empty() ? sFolder->Path() : root, "--content",
                                              test::DataPath("../../Content"), "--texts",
                                              test::DataPath("SavePicker/Text")};
        arguments.insert(arguments.end(), steps.begin(), steps.end());
        return test::RunTool("SavePickerRun", arguments, test::ToolErrors::Discard);
    }

    // The files of the listing printed after `skip` earlier ones: each listing is its "button"
    // lines up to its "page" line.
    static std::vector<std::string> Listing(const test::ToolRun& run, size_t skip = 0)
    {
        std::vector<std::vector<std::string>> listings;
        std::vector<std::string> current;
        for (const std::string& line : run.mLines)
        {
            if (line.rfind("button ", 0) == 0)
                current.push_back(line.substr(7));
            else if (line.rfind("page ", 0) == 0)
            {
                listings.push_back(current);
                current.clear();
            }
        }
        EXPECT_LT(skip, listings.size()) << run.mOutput;
        return skip < listings.size() ? listings[skip] : std::vector<std::string>();
    }

    static std::vector<std::string> NewestFirst()
    {
        std::vector<std::string> names;
        for (const FixtureSave& save : kSaves)
        {
            names.insert(names.begin(), std::string(save.mName) + ".sav");
            if (std::string(save.mName) == "ThetaRun10")
                names.insert(names.begin(), "Broken.sav");
        }
        // Broken.sav is a minute younger than ThetaRun10 and older than Profile1.
        return names;
    }

    static std::vector<std::string> WithSword()
    {
        std::vector<std::string> names;
        for (const std::string& name : NewestFirst())
        {
            for (const FixtureSave& save : kSaves)
                if (save.mSword && name == std::string(save.mName) + ".sav")
                    names.push_back(name);
        }
        return names;
    }

    static test::TempDir* sFolder;
};

test::TempDir* SavePickerRunTest::sFolder = nullptr;

TEST_F(SavePickerRunTest, SavesAreListedNewestFirstWithoutMarkers)
{
    const test::ToolRun run = Run({});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(Listing(run), NewestFirst());
    EXPECT_TRUE(run.Has("page 0 of 0"));
    EXPECT_FALSE(run.Has("button Profile1.v.sav"));
    EXPECT_FALSE(run.Has("button Old.v2.sav"));
}

TEST_F(SavePickerRunTest, FiltersMatchNamesTagsAndWholeTagNames)
{
    struct Case
    {
        const char* mFilter;
        std::vector<std::string> mExpected;
    };
    const Case cases[] = {
        // A tag's two-word display name, and the tag's id in other letter case.
        {"rusty blade", WithSword()},
        {"SWORD", WithSword()},
        // Both words in the name; "alpha" alone is in AlphaTrial05 too.
        {"alpha run", {"AlphaRun02.sav", "AlphaRun01.sav"}},
        {"alpha nothing", {}},
    };
    for (const Case& c : cases)
    {
        const test::ToolRun run = Run({"--wait-jobs", "--type", c.mFilter});
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        EXPECT_EQ(Listing(run, 1), c.mExpected) << c.mFilter;
    }
}

TEST_F(SavePickerRunTest, TheSummaryMarksTheTagTheFilterMatched)
{
    const test::ToolRun run = Run({"--wait-jobs", "--type", "rusty blade", "--hover", "1"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.Line("info "), "info Profile1.sav heat 120 cheats no tags Might,Storm,{#RareFormat}Sword,Swift,"
                                 "WellShop,FishingPoint");
    // An unread or damaged save shows the placeholders.
    const test::ToolRun broken = Run({"--wait-jobs", "--hover", "2"});
    EXPECT_EQ(broken.Line("info "), "info Broken.sav heat 0 cheats no tags ");
}

TEST_F(SavePickerRunTest, DeleteRemovesTheSaveUnderThePointerOnly)
{
    test::TempDir copy;
    for (const auto& entry : fs::directory_iterator(sFolder->Path()))
    {
        const fs::path target = fs::path(copy.Path()) / entry.path().filename();
        fs::copy(entry.path(), target);
        fs::last_write_time(target, fs::last_write_time(entry.path()));
    }
    const test::ToolRun run = Run({"--delete", "cancel", "--delete", "3"}, copy.Path());
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> all = NewestFirst();
    EXPECT_EQ(Listing(run, 1), all);
    std::vector<std::string> after = all;
    after.erase(after.begin() + 2);
    EXPECT_EQ(Listing(run, 2), after);
    EXPECT_FALSE(fs::exists(fs::path(copy.Path()) / all[2]));
    EXPECT_TRUE(fs::exists(fs::path(copy.Path()) / all[0]));
}

TEST_F(SavePickerRunTest, APressDevLoadsAndAShiftClickRevealsTheFolder)
{
    const test::ToolRun press = Run({"--press", "1"});
    EXPECT_TRUE(press.Has("dev load Profile1.sav")) << press.mOutput;
    const test::ToolRun reveal = Run({"--shift-click", "1"});
    EXPECT_TRUE(reveal.Has("reveal " + fs::canonical(sFolder->Path()).string()) ||
                reveal.Has("reveal " + sFolder->Path()))
        << reveal.mOutput;
    EXPECT_TRUE(reveal.LinesStartingWith("dev load").empty());
}

TEST_F(SavePickerRunTest, TheSortButtonsChooseTheOrderAndASecondPressFlipsIt)
{
    const test::ToolRun run = Run({"--sort", "alpha", "--sort", "alpha", "--sort", "chrono"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    std::vector<std::string> names = NewestFirst();
    std::sort(names.begin(), names.end());
    std::vector<std::string> descending(names.rbegin(), names.rend());
    // The direction the chronological sort had (newest first, so names descending), then flipped.
    EXPECT_EQ(Listing(run, 1), descending);
    EXPECT_EQ(Listing(run, 2), names);
    // Back to time: the ascending direction stays, oldest first.
    std::vector<std::string> oldestFirst = NewestFirst();
    std::reverse(oldestFirst.begin(), oldestFirst.end());
    EXPECT_EQ(Listing(run, 3), oldestFirst);
}

TEST_F(SavePickerRunTest, BackupModeListsTheProfilesBackupsAndHidesTheRest)
{
    // The press asks first, on the answer that keeps the save; cancelled, nothing is restored.
    const test::ToolRun kept = Run({"--backup", "--press", "1", "--answer", "cancel"});
    ASSERT_EQ(kept.mExitCode, 0) << kept.mOutput;
    EXPECT_TRUE(kept.Has("question LoadSaveScreen_RestoreBackup focus Cancel")) << kept.mOutput;
    EXPECT_FALSE(kept.Has("restore backup")) << kept.mOutput;
    EXPECT_FALSE(kept.Has("dev load")) << kept.mOutput;

    const test::ToolRun run = Run({"--backup", "--press", "1", "--answer", "confirm"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(Listing(run), (std::vector<std::string>{"Profile1.sav.bak", "Profile1.sav.bak1", "Profile1.sav.bak2"}));
    EXPECT_TRUE(run.Has("hidden ChronologicalSortButton AlphabeticalSortButton FileFilter FileFilterHint "
                        "NotableSaveInfo"));
    EXPECT_TRUE(run.Has("restore backup Profile1.sav.bak"));
    EXPECT_TRUE(run.Has("dev load Profile1.sav"));
}

TEST_F(SavePickerRunTest, TheCleanUpDeletesTheOldestRunSavesBeyondTheLimit)
{
    test::TempDir many;
    const fs::path root = many.Path();
    const fs::path source = fs::path(sFolder->Path()) / "AlphaRun01.sav";
    char name[32];
    for (int i = 0; i < 2100; ++i)
    {
        std::snprintf(name, sizeof(name), "Run%04d.sav", i);
        fs::copy_file(source, root / name);
        SetAge(root / name, 3000 - i);
    }
    fs::copy_file(source, root / "Profile9Run.sav");
    SetAge(root / "Profile9Run.sav", 4000);
    const test::ToolRun run = Run({"--wait-jobs"}, many.Path());
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("deleted 120")) << run.Line("deleted");
    EXPECT_TRUE(run.Has("kept 1981")) << run.Line("kept");
    EXPECT_FALSE(fs::exists(root / "Run0000.sav"));
    EXPECT_FALSE(fs::exists(root / "Run0119.sav"));
    EXPECT_TRUE(fs::exists(root / "Run0120.sav"));
    EXPECT_TRUE(fs::exists(root / "Profile9Run.sav"));
}

TEST(SavePickerInTheGameTest, F2OpensThePickerAndEnterDevLoadsTheChosenSave)
{
    test::TempDir home;
    test::ScopedEnv data{"XDG_DATA_HOME", home.File("data").c_str()};
    test::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Path().c_str()};
    test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    home.Write("first.txt", "wait world 20000\nstep 30\nquit\n");
    // F2, "prof" typed into the filter (the run's dev save goes), Enter on the save left; a few
    // updates later the world has been reset for the load, and then waits for the map again.
    home.Write("picker.txt", "wait world 20000\nstep 10\nkey F2\nwait LoadSaveScreen 600\nstep 5\nkey P\nkey R\n"
                             "key O\nkey F\nstep 5\ntexts\nkey Enter\nstep 5\nwait world 20000\nstep 30\nquit\n");
    const auto play = [&home](const std::string& script, const std::vector<std::string>& options) {
        // Nothing of the picture is checked (the stack, the texts' strings and the save are): a small
        // window, as llvmpipe's cost follows the pixel count.
        std::vector<std::string> arguments = options;
        for (const std::string& argument :
             {std::string("--size"), std::string("160x90"), std::string("--fixed-frames"), std::string("--script"),
              home.File(script), std::string("--"), std::string("-DirectLoad=Courtyard01"),
              std::string("-DirectLoadShell=false")})
            arguments.push_back(argument);
        return test::RunTool("GameRun", arguments, test::ToolErrors::Discard);
    };
    const std::string saves = home.File("data/Orvane II");
    // A direct start's checkpoints are the direct run's own, beside the profile's save.
    const auto info = [&saves] {
        const test::ToolRun run =
            test::RunTool("ProgressRun", {saves, "--info", "Profile1_DirectLoad.sav"}, test::ToolErrors::Discard);
        return run.mLines.empty() ? std::string() : run.mLines.back();
    };

    ASSERT_EQ(play("first.txt", {}).mExitCode, 0);
    ASSERT_NE(info().find(" runs 1 "), std::string::npos) << info();
    const test::ToolRun picker = play("picker.txt", {"--option", "DebugKeysEnabled=true", "--option", "UseMouse=false",
                                                     "--option", "AllowControlHotSwap=false"});
    ASSERT_EQ(picker.mExitCode, 0) << picker.mOutput;
    bool opened = false;
    for (const std::string& stack : picker.LinesStartingWith("stack "))
        opened = opened || stack.find(" LoadSaveScreen ") != std::string::npos;
    EXPECT_TRUE(opened) << picker.mOutput;
    bool namesProfile = false;
    for (const std::string& text : picker.LinesStartingWith("text "))
        namesProfile = namesProfile || text.find(" - Profile1_DirectLoad»") != std::string::npos;
    EXPECT_TRUE(namesProfile) << picker.mOutput;
    EXPECT_TRUE(picker.LinesStartingWith("timeout").empty()) << picker.mOutput;
    // The world began again from that save, whose script counts the run and saves.
    EXPECT_NE(info().find(" runs 2 "), std::string::npos) << info();
}

}  // namespace
}  // namespace vel
