// The SaveTool, started as a program on a fresh save folder: backups across runs, markers,
// restores, a full disk, damaged files, kills at random moments and the system calls of a save.
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Support/Pattern.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vel
{
namespace
{
// Runs the save tool as a child process against a temporary folder and judges it by its printed
// lines and by the bytes it leaves behind. State passes from one run to the next only through that
// folder, so the steps inside a test build on each other and their order matters. Saves carry a
// payload computed from a seed, which lets a check tell which generation of a save a file holds.
// The kill test goes past the tool and reads the copies through the save device in its own
// process, while the flush test reads the order of system calls from an strace log.
class SaveToolTest : public testing::Test
{
protected:
    // The folder goes in at index 1, right behind the command word, so {"check", file} becomes
    // check, folder, file. The list must therefore hold at least the command.
    test::ToolRun Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin() + 1, mRoot.Path());
        return test::RunTool("SaveTool", arguments, test::ToolErrors::Discard);
    }

    // The lines come in a fixed order, the save first, then .bak, then the numbered backups that
    // exist, and callers index into them by position.
    std::vector<std::string> Check(const std::string& file) { return Run({"check", file}).mLines; }

    test::TempDir mRoot;
};

TEST_F(SaveToolTest, BackupsRotateAcrossRuns)
{
    // With --count 2 the seed goes up by one for each save: seed 1 is written first and ends up in
    // .bak when seed 2 replaces it.
    test::ToolRun first = Run({"save", "Profile1.sav", "--bytes", "4096", "--seed", "1", "--count", "2"});
    EXPECT_EQ(first.mLines, (std::vector<std::string>{"save Profile1.sav result 3", "save Profile1.sav result 3",
                                                      "BackupSaveCount 1"}));
    EXPECT_EQ(mRoot.Names(), (std::vector<std::string>{"Profile1.sav", "Profile1.sav.bak"}));
    EXPECT_EQ(Check("Profile1.sav"),
              (std::vector<std::string>{"Profile1.sav ok seed 2 size 4096", "Profile1.sav.bak ok seed 1 size 4096"}));

    // The count carries over between runs by hand here. Going from 1 to 2 puts the replaced save,
    // seed 2, into .bak and also into .bak2, the slot named by the new count.
    test::ToolRun second = Run({"save", "Profile1.sav", "--bytes", "4096", "--seed", "3", "--backup-count", "1"});
    EXPECT_TRUE(second.Has("BackupSaveCount 2"));
    EXPECT_EQ(Check("Profile1.sav"),
              (std::vector<std::string>{"Profile1.sav ok seed 3 size 4096", "Profile1.sav.bak ok seed 2 size 4096",
                                        "Profile1.sav.bak2 ok seed 2 size 4096"}));

    // A count of 7 wraps to 1, so the replaced seed 3 lands in .bak1. That file sorts before the
    // .bak2 of the previous run, hence index 2 below.
    test::ToolRun wrapped = Run({"save", "Profile1.sav", "--bytes", "4096", "--seed", "4", "--backup-count", "7"});
    EXPECT_TRUE(wrapped.Has("BackupSaveCount 1"));
    EXPECT_EQ(Check("Profile1.sav").at(2), "Profile1.sav.bak1 ok seed 3 size 4096");

    // A _Temp save keeps its plain .bak but takes no part in the numbered rotation, so the count
    // stays 0.
    test::ToolRun temporary = Run({"save", "Profile1_Temp.sav", "--bytes", "64", "--count", "2"});
    EXPECT_TRUE(temporary.Has("BackupSaveCount 0"));
    EXPECT_EQ(Check("Profile1_Temp.sav"), (std::vector<std::string>{"Profile1_Temp.sav ok seed 2 size 64",
                                                                    "Profile1_Temp.sav.bak ok seed 1 size 64"}));
}

TEST_F(SaveToolTest, MarkersRestoresAndListings)
{
    Run({"marker", "Profile1", "1"});
    // The explicit length 9 is needed because the literal holds zero bytes; without it the string
    // would end after \x11.
    EXPECT_EQ(mRoot.Read("Profile1.v.sav"), std::string("VKB1\x11\0\0\0\x01", 9));

    // Seeds 5 and 6 are written, so .bak holds seed 5, and that is what the restore must bring
    // back over the damaged file.
    Run({"save", "Profile1.sav", "--bytes", "512", "--seed", "5", "--count", "2"});
    mRoot.Write("Profile1.sav", "damaged");
    EXPECT_TRUE(Run({"restore", "Profile1.sav"}).Has("restore Profile1.sav result 3"));
    EXPECT_EQ(Check("Profile1.sav").at(0), "Profile1.sav ok seed 5 size 512");
    EXPECT_TRUE(Run({"restore", "Missing.sav"}).Has("restore Missing.sav result 0"));

    mRoot.Write("PROFILE9.SAV", "x");
    mRoot.Write("Notes.txt", "x");
    // The pattern and the order both ignore letter case: by plain byte order PROFILE9.SAV would
    // come before Profile1.sav. The .bak file in the folder does not match.
    EXPECT_EQ(Run({"list", "*.sav"}).mLines,
              (std::vector<std::string>{"file Profile1.sav", "file Profile1.v.sav", "file PROFILE9.SAV"}));
}

TEST_F(SaveToolTest, AFullDiskLeavesThePreviousSaveAndNoBackup)
{
    Run({"save", "Profile3.sav", "--bytes", "4096", "--seed", "1"});
    // The 1 MiB save cannot fit under the 64 KiB limit, so the write fails after an earlier whole
    // save is already in place.
    const test::ToolRun run =
        Run({"save", "Profile3.sav", "--bytes", "1048576", "--seed", "2", "--limit-bytes", "65536"});
    EXPECT_TRUE(run.Has("save Profile3.sav result 1")) << run.mOutput;
    ASSERT_EQ(run.LinesStartingWith("error ").size(), 1u) << run.mOutput;
    EXPECT_EQ(run.Line("error "), "error SaveErrorPC Profile3.sav");
    EXPECT_EQ(Check("Profile3.sav"), std::vector<std::string>{"Profile3.sav ok seed 1 size 4096"});
    EXPECT_EQ(mRoot.Names(), (std::vector<std::string>{"Profile3.sav"})) << "no temporary file left";
}

TEST_F(SaveToolTest, DamagedFilesAreNamedForWhatIsWrong)
{
    Run({"save", "Profile1.sav", "--bytes", "200", "--count", "2"});
    const std::string good = mRoot.Read("Profile1.sav");
    struct Case
    {
        std::string mBytes;
        const char* mVerdict;
    };
    // The flipped offsets follow the container's layout: bytes 0 to 3 are the magic, 4 to 7 the
    // checksum, and the payload starts at 8.
    std::string flippedMagic = good;
    flippedMagic[2] ^= 0x10;
    std::string flippedPayload = good;
    flippedPayload[100] ^= 0x01;
    std::string flippedChecksum = good;
    flippedChecksum[5] ^= 0x80;
    const Case cases[] = {
        {"", "Profile1.sav empty"},
        {good.substr(0, 3), "Profile1.sav magic"},
        {good.substr(0, 4), "Profile1.sav checksum"},
        {good.substr(0, 150), "Profile1.sav checksum"},
        {flippedMagic, "Profile1.sav magic"},
        {flippedChecksum, "Profile1.sav checksum"},
        {flippedPayload, "Profile1.sav checksum"},
    };
    for (const Case& c : cases)
    {
        mRoot.Write("Profile1.sav", c.mBytes);
        const std::vector<std::string> lines = Check("Profile1.sav");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], c.mVerdict);
        EXPECT_EQ(lines[1], "Profile1.sav.bak ok seed 1 size 200") << "the good backup stays";
    }
    // A whole container whose payload is no seed's.
    Run({"marker", "Other", "1"});
    // In a marker the bytes 11 00 00 00 follow the magic directly, just where a save has its
    // checksum, so they are compared as one and do not match.
    mRoot.Write("Profile1.sav", mRoot.Read("Other.v.sav"));
    EXPECT_EQ(Check("Profile1.sav").at(0), "Profile1.sav checksum") << "a marker has no checksum field";
    std::remove(mRoot.File("Profile1.sav").c_str());
    EXPECT_EQ(Check("Profile1.sav").at(0), "Profile1.sav missing");
}

// Reads the save and every backup through the device with a verifying reader: each must be a
// whole save of this version, of seed 1 or 2 and `size` payload bytes.
void ExpectEveryCopyWhole(const test::TempDir& root, const std::string& file, size_t size, int run)
{
    FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, root.Path());
    PCSaveDevice device;
    ASSERT_TRUE(device.Init());
    std::vector<std::string> copies = {file, file + ".bak"};
    for (int n = 1; n <= PCSaveDevice::kMaxNumberedBackups; ++n)
        copies.push_back(file + ".bak" + std::to_string(n));
    // A kill during a write leaves its temporary file behind; the copies themselves stay whole.
    for (const std::string& name : copies)
    {
        // Numbered backups appear only as the rotation reaches them, so an absent one is no error.
        // The save itself must exist, which is checked after the loop.
        if (!FileSystem::Exists(root.File(name)))
            continue;
        BinaryLoadData load(true);
        EXPECT_EQ(device.Load("Profile2", "", name, [&load](FileStream& stream) { return load.Load(stream); }),
                  kSaveResultOk)
            << name << " run " << run;
        ASSERT_FALSE(load.mCorrupt) << name << " run " << run;
        // The loaded data still includes the 8 bytes of magic and checksum in front of the
        // payload.
        ASSERT_EQ(load.mData.size(), size + 8) << name << " run " << run;
        ASSERT_EQ(std::string(load.mData.begin() + 8, load.mData.begin() + 12), std::string("\x11\0\0\0", 4))
            << name << " run " << run;
        // Payload byte 4 is the first one after the version and sits at offset 12. For seed 1 it
        // is 4 * 31 + 1 = 125, below the modulus 251, so subtracting 124 gives the seed back.
        const uint8_t seed = static_cast<uint8_t>(load.mData[12] - 4 * 31);
        EXPECT_TRUE(seed == 1 || seed == 2) << name << " run " << run;
        for (size_t i = 4; i < size; ++i)
            ASSERT_EQ(load.mData[8 + i], static_cast<uint8_t>((i * 31 + seed) % 251)) << name << " run " << run;
    }
    EXPECT_TRUE(FileSystem::Exists(root.File(file))) << "run " << run;
    device.Shutdown();
}

TEST_F(SaveToolTest, AKillAtAnyMomentLeavesEveryFileWhole)
{
    constexpr size_t kBytes = 1 << 20;
    // The first round may kill the tool during its very first save, so a whole save has to be
    // there beforehand.
    ASSERT_TRUE(Run({"save", "Profile2.sav", "--bytes", std::to_string(kBytes), "--seed", "1"})
                    .Has("save Profile2.sav result 3"));
    // The fixed seed repeats the same sequence of waits in every execution; the exact moment of
    // each kill still depends on scheduling.
    std::mt19937 random(20240917);
    const std::vector<std::string> environment = test::ChildEnvironment(false);
    for (int run = 0; run < 50; ++run)
    {
        const test::RunningTool hammer = test::StartTool(
            {test::ToolPath("SaveTool"), "hammer", mRoot.Path(), "Profile2.sav", "--bytes", std::to_string(kBytes)},
            environment);
        // This must stop the test before the kill below, since kill with pid -1 signals every
        // process the user may signal.
        ASSERT_NE(hammer.mPid, -1);
        const pid_t pid = hammer.mPid;

        // Wait for a few finished saves, then kill it as the next one starts: wherever it is in
        // that save when the signal lands, every copy must read whole.
        FILE* lines = hammer.mOutput;
        const int saves = static_cast<int>(random() % 3);
        char line[128];
        // The count is tested before reading, so with 0 saves to wait for no line is consumed.
        // Lines other than "saved " add nothing, and the end of the output ends the loop.
        for (int seen = 0; seen < saves && fgets(line, sizeof(line), lines) != nullptr;)
            seen += strncmp(line, "saved ", 6) == 0 ? 1 : 0;
        while (fgets(line, sizeof(line), lines) != nullptr && strncmp(line, "saving ", 7) != 0)
        {
        }
        kill(pid, SIGKILL);
        int status = 0;
        // Once the child is reaped it can no longer touch the folder, so the copies are read in
        // their final state.
        waitpid(pid, &status, 0);
        fclose(lines);
        ExpectEveryCopyWhole(mRoot, "Profile2.sav", kBytes, run);
        // A failed ASSERT in the helper returns only from the helper, so the loop has to stop
        // itself here.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(SaveToolTest, ASaveFlushesItsTemporaryFileAndTheFolderAroundTheRename)
{
    if (system("strace -V > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed";
    // The traced save needs a predecessor, otherwise there would be nothing to back up and no
    // backup rename to find.
    Run({"save", "Profile1.sav", "--bytes", "256"});
    const std::string trace = mRoot.File("trace.txt");
    // LeakSanitizer cannot run under a tracer.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=openat,fsync,rename,renameat,renameat2 -o '" + trace +
        "' '" + test::ToolPath("SaveTool") + "' save '" + mRoot.Path() + "' Profile1.sav --bytes 256 > /dev/null 2>&1";
    if (system(command.c_str()) != 0 || !FileSystem::Exists(trace))
        GTEST_SKIP() << "this machine does not let strace trace";
    std::vector<std::string> calls;
    {
        const std::string text = mRoot.Read("trace.txt");
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            calls.push_back(text.substr(start, end - start));
    }
    std::remove(trace.c_str());

    // The temporary file of the save: created exclusively, flushed, then renamed onto the save.
    const test::Pattern create("openat\\(.*\"([^\"]*Profile1[0-9A-F]{4}\\.tmp)\".*O_EXCL.*\\) = ([0-9]+)");
    std::vector<std::string> match;
    // An index equal to calls.size() means "not found", here and for the two indices below.
    size_t created = calls.size();
    std::string tempPath;
    std::string tempFd;
    for (size_t i = 0; i < calls.size(); ++i)
        if (!(match = create.Search(calls[i])).empty())
        {
            created = i;
            tempPath = match[1];
            tempFd = match[2];
            break;
        }
    ASSERT_LT(created, calls.size()) << "no exclusive temporary file";
    size_t synced = calls.size();
    size_t renamed = calls.size();
    for (size_t i = created; i < calls.size(); ++i)
    {
        // Only the first flush after the creation counts, as a descriptor number can be reused
        // once it is closed.
        if (synced == calls.size() && calls[i].find("fsync(" + tempFd + ")") != std::string::npos)
            synced = i;
        // The closing quote in the name keeps a rename onto Profile1.sav.bak from matching.
        if (calls[i].find("rename") != std::string::npos && calls[i].find(tempPath) != std::string::npos &&
            calls[i].find("Profile1.sav\"") != std::string::npos)
            renamed = i;
    }
    // A missing flush fails here too, because its index is then calls.size(), which is never below
    // the rename's.
    ASSERT_LT(synced, renamed);
    ASSERT_LT(renamed, calls.size());
    const test::Pattern folderOpen("openat\\(.*\"" + mRoot.Path() + "\".*O_DIRECTORY.*\\) = ([0-9]+)");
    bool folderSynced = false;
    // The search starts behind the rename, as a folder flushed earlier would not cover the new
    // directory entry. The descriptor comes from the folder's own open call.
    for (size_t i = renamed + 1; i + 1 < calls.size() && !folderSynced; ++i)
        if (!(match = folderOpen.Search(calls[i])).empty())
            for (size_t j = i + 1; j < calls.size() && !folderSynced; ++j)
                folderSynced = calls[j].find("fsync(" + match[1] + ")") != std::string::npos;
    EXPECT_TRUE(folderSynced) << "the save folder is flushed after the rename";

    // The backup comes from its own flushed temporary copy and is never opened for writing itself.
    bool backupRenamed = false;
    for (const std::string& call : calls)
    {
        // Opening the backup for reading is allowed; only an open with O_WRONLY on exactly this
        // name fails.
        EXPECT_FALSE(call.find("Profile1.sav.bak\"") != std::string::npos &&
                     call.find("openat(") != std::string::npos && call.find("O_WRONLY") != std::string::npos)
            << call;
        backupRenamed = backupRenamed || (call.find("rename") != std::string::npos &&
                                          call.find("Profile1.sav.bak\"") != std::string::npos &&
                                          call.find(".tmp\"") != std::string::npos);
    }
    EXPECT_TRUE(backupRenamed);
}

}  // namespace
}  // namespace vel
