// The ProgressRun tool, started as a program on a fresh save folder with the fixture game of
// tests/data/Progress: saves and their summaries, restores, damage, checkpoints, kills and a full
// disk, as a user sees them.
#include "Code/Helpers/Serialization/Adler32.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vel
{
namespace
{
// Stores the Adler-32 of everything from byte 8 onward in bytes 4 to 7, lowest byte first. Call it
// after the last change to the body, or the file reads as damaged. The text must hold at least 8
// bytes, because the length passed on is the size minus 8 and would wrap around.
void Reseal(std::string& bytes)
{
    const uint32_t checksum =
        Adler32(kAdler32Initial, reinterpret_cast<const uint8_t*>(bytes.data()), 8, bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        bytes[4 + static_cast<size_t>(i)] = static_cast<char>(checksum >> (8 * i));
}

// Writes the value lowest byte first, so 65553 (0x00010011) becomes 11 00 01 00. There is no
// bounds check: all four bytes from `at` must already exist. The checksum is left stale until
// Reseal runs.
void PatchU32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// Each test gets its own fixture object and with it its own save folder, while the runs within one
// test share that folder. Every Run is a new process, so only files carry state from one run to
// the next.
class ProgressRunTest : public testing::Test
{
protected:
    std::vector<std::string> Arguments(const std::vector<std::string>& steps) const
    {
        std::vector<std::string> arguments = {mRoot.Path(), "--content", test::DataPath("../../Content"), "--script",
                                              test::DataPath("Progress/Game.lua")};
        // The tool's folder, content and script come first, then the steps in the order given; the
        // tests rely on that order, for example a marker set before the preferred save is asked
        // for.
        arguments.insert(arguments.end(), steps.begin(), steps.end());
        return arguments;
    }

    test::ToolRun Run(const std::vector<std::string>& steps) const
    {
        return test::RunTool("ProgressRun", Arguments(steps), test::ToolErrors::Discard);
    }

    test::TempDir mRoot;
};

TEST_F(ProgressRunTest, ASaveIsSummarisedAndRestoredIntoAFreshGame)
{
    // The second save is asked for before the first has been waited for, and gets result 0 where
    // the first gets 3. The wait then comes before the summary, so that the summary reads a
    // finished file.
    const test::ToolRun saved = Run({"--lua", "GameState.CompletedRunsCache = 9", "--save", "Profile1", "--save",
                                     "Profile1", "--wait", "--info", "Profile1.sav"});
    EXPECT_EQ(saved.mLines,
              (std::vector<std::string>{"save Profile1 result 3", "save Profile1 result 0",
                                        "info Profile1.sav result 3 exists 1 corrupt 0 unsupported 0 debug 0 runs 9 "
                                        "shrine 120 meta 40 easy 0 tags Alpha,Storm,Sword,Swift,WellShop,FishingPoint "
                                        "location Shrine Hall"}))
        << saved.mOutput;
    // The version word sits in bytes 8 to 11 and holds 17. The explicit length 4 keeps the three
    // zero bytes, which a plain C string would drop.
    EXPECT_EQ(mRoot.Read("Profile1.sav").substr(8, 4), std::string("\x11\0\0\0", 4));

    // A fresh process knows nothing of the 9 runs set above, so the "loaded" line can only get
    // them from the file.
    const test::ToolRun restored = Run({"--restore", "Profile1.sav", "--prescript"});
    EXPECT_EQ(restored.mLines,
              (std::vector<std::string>{"restore Profile1.sav result 3", "begin Courtyard01 mode 2 debug 0",
                                        "loaded Shrine Hall 9", "prescript true"}))
        << restored.mOutput;

    // With a next map set before the save, the restore begins in that map with mode 1, instead of
    // mode 2 as for the save above.
    Run({"--next-map", "Crypt01", "--save", "Profile2", "--wait"});
    EXPECT_TRUE(Run({"--restore", "Profile2.sav"}).Has("begin Crypt01 mode 1 debug 0"));
}

TEST_F(ProgressRunTest, TheVersionWordDecidesWhatRestores)
{
    Run({"--save", "Profile1", "--wait"});
    const std::string good = mRoot.Read("Profile1.sav");
    struct Case
    {
        uint32_t mWord;
        const char* mInfo;
        const char* mBegin;
    };
    // 65553 is 65536 + 17: the current version with a higher bit set, which still restores but is
    // reported as debug. 16 and 18 are the direct neighbours of 17 and show that both an older and
    // a newer version are refused. A null mBegin means that no game may begin.
    const Case cases[] = {
        {65553, "info Patched.sav result 3 exists 1 corrupt 0 unsupported 0 debug 1",
         "begin Courtyard01 mode 2 debug 1"},
        {16, "info Patched.sav result 2 exists 1 corrupt 0 unsupported 1", nullptr},
        {18, "info Patched.sav result 2 exists 1 corrupt 0 unsupported 1", nullptr},
    };
    for (const Case& c : cases)
    {
        std::string bytes = good;
        PatchU32(bytes, 8, c.mWord);
        // Without the new checksum the changed word would count as damage, as the flipped byte 9
        // does in the next test, and the version check would not be what is tested.
        Reseal(bytes);
        mRoot.Write("Patched.sav", bytes);
        const test::ToolRun run = Run({"--info", "Patched.sav", "--restore", "Patched.sav"});
        // Searching backwards from position 0 can only match at the start, so this compares the
        // prefix and leaves the rest of the summary open.
        EXPECT_EQ(run.Line("info ").rfind(c.mInfo, 0), 0u) << run.mOutput;
        if (c.mBegin != nullptr)
            EXPECT_TRUE(run.Has(c.mBegin)) << run.mOutput;
        else
            EXPECT_TRUE(run.LinesStartingWith("begin ").empty()) << run.mOutput;
    }
}

TEST_F(ProgressRunTest, DamagedSavesRestoreNothingOrGiveTheScriptsNothing)
{
    Run({"--save", "Profile1", "--wait"});
    const std::string good = mRoot.Read("Profile1.sav");
    // The save has to be longer than 300 bytes for this to cut anything, since substr returns the
    // whole text when it is shorter.
    mRoot.Write("Cut.sav", good.substr(0, 300));
    const test::ToolRun cut = Run({"--restore", "Cut.sav", "--info", "Cut.sav"});
    EXPECT_TRUE(cut.Has("restore Cut.sav result 2")) << cut.mOutput;
    EXPECT_EQ(cut.Line("info ").rfind("info Cut.sav result 2 exists 0 corrupt 1", 0), 0u) << cut.mOutput;

    // Byte 4 belongs to the stored checksum and byte 9 to the version word; the others lie in the
    // data behind them, up to the very last byte. Flipping one bit always changes the byte, and
    // the checksum is deliberately not renewed.
    for (size_t offset : {size_t{4}, size_t{9}, size_t{40}, good.size() / 2, good.size() - 1})
    {
        std::string flipped = good;
        flipped[offset] = static_cast<char>(flipped[offset] ^ 0x20);
        mRoot.Write("Flipped.sav", flipped);
        EXPECT_TRUE(Run({"--restore", "Flipped.sav"}).Has("restore Flipped.sav result 2")) << offset;
    }

    // Behind a good checksum, the end of the LZ4 block (the file's last bytes) made garbage.
    std::string garbage = good;
    const size_t blockStart = good.size() - 40;
    for (size_t i = blockStart; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>(0xF0 | (i & 0x0F));
    // The valid checksum lets the restore itself answer 3. The damage shows only when the data is
    // unpacked for the scripts: the prescript step gives false and no "loaded" line follows.
    Reseal(garbage);
    mRoot.Write("Garbage.sav", garbage);
    const test::ToolRun run = Run({"--restore", "Garbage.sav", "--prescript"});
    EXPECT_TRUE(run.Has("restore Garbage.sav result 3")) << run.mOutput;
    EXPECT_TRUE(run.Has("prescript false")) << run.mOutput;
    EXPECT_TRUE(run.LinesStartingWith("loaded ").empty()) << run.mOutput;
}

TEST_F(ProgressRunTest, CheckpointMarkersChooseThePreferredSave)
{
    // All steps run in one process, so each checkpoint query sees the marker written just before
    // it: 1 with no marker yet, 3 after marker 1 or 2, and 0 after marker 0.
    const test::ToolRun markers =
        Run({"--checkpoint", "Profile1", "--marker", "Profile1", "1", "--checkpoint", "Profile1", "--marker",
             "Profile1", "2", "--checkpoint", "Profile1", "--marker", "Profile1", "0", "--checkpoint", "Profile1"});
    EXPECT_EQ(markers.mLines, (std::vector<std::string>{"checkpoint Profile1 result 1", "marker Profile1 result 3",
                                                        "checkpoint Profile1 result 3", "marker Profile1 result 3",
                                                        "checkpoint Profile1 result 3", "marker Profile1 result 3",
                                                        "checkpoint Profile1 result 0"}))
        << markers.mOutput;

    // The temporary save 60 s newer than the main one.
    Run({"--save", "Profile1", "--wait"});
    std::string temp = mRoot.Read("Profile1.sav");
    // Each char goes through uint8_t first, because a negative char such as 0x90 would otherwise
    // widen to 0xFFFFFF90 and spoil the upper bytes.
    const uint32_t mainTime = static_cast<uint8_t>(temp[12]) |
                              static_cast<uint32_t>(static_cast<uint8_t>(temp[13])) << 8 |
                              static_cast<uint32_t>(static_cast<uint8_t>(temp[14])) << 16 |
                              static_cast<uint32_t>(static_cast<uint8_t>(temp[15])) << 24;
    PatchU32(temp, 12, mainTime + 60);
    Reseal(temp);
    mRoot.Write("Profile1_Temp.sav", temp);
    struct Case
    {
        const char* mMarker;
        const char* mChosen;
    };
    // Marker 0 picks the main save although it is older; with marker 1, or with no marker at all,
    // the newer temporary save wins.
    for (const Case& c :
         {Case{"0", "preferred Profile1 Profile1.sav"}, Case{"1", "preferred Profile1 Profile1_Temp.sav"},
          Case{nullptr, "preferred Profile1 Profile1_Temp.sav"}})
    {
        // Removes the marker left by the steps above or by the previous case; the last case needs
        // there to be none. A missing file only makes the call fail, which does not matter here.
        std::remove(mRoot.File("Profile1.v.sav").c_str());
        std::vector<std::string> steps;
        if (c.mMarker != nullptr)
            steps = {"--marker", "Profile1", c.mMarker};
        steps.insert(steps.end(), {"--preferred", "Profile1"});
        const test::ToolRun run = Run(steps);
        EXPECT_TRUE(run.Has(c.mChosen)) << (c.mMarker ? c.mMarker : "none") << "\n" << run.mOutput;
    }
}

TEST_F(ProgressRunTest, AFullDiskKeepsTheEarlierSave)
{
    Run({"--lua", "GameState.CompletedRunsCache = 3", "--save", "Profile1", "--wait"});
    // 2 MiB of state that does not compress, written with the file size limited to 64 KiB.
    const std::string noise =
        "local t = {} local x = 7 for i = 1, 262144 do x = (x * 1103515245 + 12345) % 2147483648 "
        "local y = (x * 69069 + 1) % 4294967296 t[i] = string.char(x % 256, math.floor(x / 256) "
        "% 256, math.floor(x / 65536) % 256, math.floor(x / 16777216) % 128, y % 256, math.floor(y "
        "/ 256) % 256, math.floor(y / 65536) % 256, math.floor(y / 16777216) % 256) end "
        "GameState.Noise = table.concat(t) GameState.CompletedRunsCache = 4";
    // The loop adds 8 bytes in each of 262144 rounds, which makes the 2 MiB. The save step still
    // answers 3, so that result does not prove the file was written; the failed write appears as a
    // separate error line.
    const test::ToolRun run = Run({"--lua", noise, "--limit-bytes", "65536", "--save", "Profile1", "--wait"});
    EXPECT_TRUE(run.Has("save Profile1 result 3")) << run.mOutput;
    ASSERT_EQ(run.LinesStartingWith("error SaveErrorPC ").size(), 1u) << run.mOutput;
    EXPECT_EQ(run.Line("error SaveErrorPC ").substr(0, 26), "error SaveErrorPC Profile1") << run.mOutput;
    // 3 runs, not 4, shows that the failed write did not replace the file.
    EXPECT_NE(Run({"--info", "Profile1.sav"})
                  .Line("info ")
                  .find(" result 3 exists 1 corrupt 0 unsupported 0 debug 0 runs 3 "),
              std::string::npos)
        << "the earlier save reads as before";
}

TEST_F(ProgressRunTest, AKillWhileSavingLeavesAWholeSaveEveryTime)
{
    // A fixed seed gives the same sequence of save counts, 1 or 2 per round, each time the test
    // runs.
    std::mt19937 random(4242);
    const std::vector<std::string> environment = test::ChildEnvironment(false);
    for (int run = 0; run < 10; ++run)
    {
        std::vector<std::string> texts = Arguments({"--hammer", "Profile1"});
        // StartTool takes the program itself as the first text, ahead of its arguments.
        texts.insert(texts.begin(), test::ToolPath("ProgressRun"));
        const test::RunningTool hammer = test::StartTool(texts, environment);
        // This has to stop the test before the kill below: a pid of -1 would send SIGKILL to every
        // process the user may signal.
        ASSERT_NE(hammer.mPid, -1);
        const pid_t pid = hammer.mPid;
        FILE* lines = hammer.mOutput;
        const int saves = 1 + static_cast<int>(random() % 2);
        char line[128];
        // The kill lands inside the save that starts after the finished ones.
        for (int seen = 0; seen < saves && fgets(line, sizeof(line), lines) != nullptr;)
            seen += strncmp(line, "saved ", 6) == 0 ? 1 : 0;
        // Reads on to the next "saving " line, so that a save has been announced when the signal
        // goes out. The end of the output also ends the loop.
        while (fgets(line, sizeof(line), lines) != nullptr && strncmp(line, "saving ", 7) != 0)
        {
        }
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the process is really gone and collects it, so that nothing writes to the
        // folder while the next run reads it.
        waitpid(pid, &status, 0);
        fclose(lines);

        const std::string info = Run({"--info", "Profile1.sav"}).Line("info ");
        EXPECT_EQ(info.rfind("info Profile1.sav result 3 exists 1 corrupt 0", 0), 0u) << "run " << run << ": " << info;
        // Either count passes: the test demands a complete save, not a particular one.
        EXPECT_TRUE(info.find(" runs 5 ") != std::string::npos || info.find(" runs 6 ") != std::string::npos)
            << "run " << run << ": " << info;
    }
}

// The running game saves as it plays: a direct start writes a save of its own and leaves the
// profile's alone; a direct start from the checkpoint continues that run of its own: it restores
// that save, hands it to the scripts and saves again over it, the profile's slot still untouched.
TEST_F(ProgressRunTest, TheRunningGameSavesAndABootFromTheCheckpointRestoresThatSave)
{
    test::TempDir home;
    // The game finds its save folder through this variable, which is why the saves are read below
    // from the "data" folder of this test and not from the user's own.
    test::ScopedEnv data{"XDG_DATA_HOME", home.File("data").c_str()};
    test::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Path().c_str()};
    test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    home.Write("script.txt", "wait world 20000\nstep 30\nquit\n");
    const auto play = [&home](const std::vector<std::string>& options) {
        std::vector<std::string> arguments = {"--fixed-frames",          "--script",
                                              home.File("script.txt"),   "--",
                                              "-DirectLoad=Courtyard01", "-DirectLoadShell=false"};
        // The extra options land behind the "--", beside the other options of the game.
        arguments.insert(arguments.end(), options.begin(), options.end());
        return test::RunTool("GameRun", arguments, test::ToolErrors::Discard).mExitCode;
    };
    const std::string saves = home.File("data/Orvane II");
    // Returns the tool's last line, or an empty text when it printed nothing; the checks then fail
    // normally instead of calling back() on an empty list.
    const auto info = [&saves](const std::string& file) {
        const test::ToolRun run = test::RunTool("ProgressRun", {saves, "--info", file}, test::ToolErrors::Discard);
        return run.mLines.empty() ? std::string() : run.mLines.back();
    };

    ASSERT_EQ(play({}), 0);
    // The scripts name the place by the id of its text, which the profile slots show translated.
    EXPECT_EQ(info("Profile1_DirectLoad.sav"), "info Profile1_DirectLoad.sav result 3 exists 1 corrupt 0 unsupported "
                                               "0 debug 0 runs 1 shrine 0 meta 0 easy 0 tags - location "
                                               "Location_Courtyard");
    EXPECT_EQ(info("Profile1.sav").rfind("info Profile1.sav result 1 ", 0), 0u) << info("Profile1.sav");
    ASSERT_EQ(play({"-DirectLoadCheckpoint=true"}), 0);
    // A fresh start gives 1 run, as above, so 2 shows that the second start carried on from the
    // first one's save.
    EXPECT_NE(info("Profile1_DirectLoad.sav").find(" runs 2 "), std::string::npos) << info("Profile1_DirectLoad.sav");
    EXPECT_EQ(info("Profile1.sav").rfind("info Profile1.sav result 1 ", 0), 0u) << "the profile's slot stays empty";
    // ".bak" holds the direct run's save before the latest: the first start's, or the boot's own
    // when its scripts saved twice.
    EXPECT_EQ(
        info("Profile1_DirectLoad.sav.bak").rfind("info Profile1_DirectLoad.sav.bak result 3 exists 1 corrupt 0 ", 0),
        0u)
        << info("Profile1_DirectLoad.sav.bak");
}

}  // namespace
}  // namespace vel
