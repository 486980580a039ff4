/*
 * Checks in temporary folders that a file replacement either happens completely or leaves the
 * target as it was. Begin creates a temporary file under a fresh name, Stream takes the bytes,
 * Finish completes the writing and Commit renames it over the target. Destroying the object
 * without Commit removes the temporary file unless KeepTemporary was called. Most tests end by
 * comparing the folder's full list of names, which exposes a leftover temporary file as well as a
 * missing target.
 */
#include "Platform/Os/CrashSafeFile.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vel
{
namespace
{
TEST(CrashSafeFileTest, AWriteReplacesTheTargetAndLeavesNothingElse)
{
    test::TempDir folder;
    folder.Write("Target.txt", "old");
    EXPECT_TRUE(WriteFileCrashSafe(folder.File("Target.txt"), "new"));
    EXPECT_EQ(folder.Read("Target.txt"), "new");
    // The target need not exist beforehand, and empty content still creates a file.
    EXPECT_TRUE(WriteFileCrashSafe(folder.File("Fresh.txt"), std::string_view()));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Fresh.txt", "Target.txt"}));

    EXPECT_TRUE(CopyFileCrashSafe(folder.File("Target.txt"), folder.File("Copy.txt")));
    EXPECT_EQ(folder.Read("Copy.txt"), "new");
    EXPECT_FALSE(CopyFileCrashSafe(folder.File("Missing.txt"), folder.File("Copy.txt")));
    // A copy whose source is missing must not disturb the earlier copy.
    EXPECT_EQ(folder.Read("Copy.txt"), "new");
    EXPECT_TRUE(SyncFolder(folder.Path()));
    EXPECT_FALSE(SyncFolder(folder.File("Missing")));
}

// A replaced file keeps its permission bits: a private file stays private and a read-only one stays
// read-only (the write goes through all the same, as the temporary file was opened before).
TEST(CrashSafeFileTest, TheReplacementKeepsTheReplacedFilesPermissionBits)
{
    test::TempDir folder;
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0444)})
    {
        folder.Write("Target.txt", "old");
        // chmod sets the bits exactly, whereas the mode of a newly created file is cut down by the
        // umask.
        ASSERT_EQ(chmod(folder.File("Target.txt").c_str(), mode), 0);
        EXPECT_TRUE(WriteFileCrashSafe(folder.File("Target.txt"), "new")) << std::oct << mode;
        EXPECT_EQ(folder.Read("Target.txt"), "new");
        struct stat info = {};
        ASSERT_EQ(stat(folder.File("Target.txt").c_str(), &info), 0);
        // st_mode also carries the file type; the mask keeps just the permission and set-id bits.
        EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
        // Gives write permission back, so that a round following 0444 could write its "old"
        // content again.
        chmod(folder.File("Target.txt").c_str(), 0644);
    }
}

TEST(CrashSafeFileTest, AFailureAtAnyStepLeavesTheTargetAndNoTemporaryFile)
{
    test::TempDir folder;
    folder.Write("Target.txt", "old");
    // The callback has already written part of the content when it returns false, so this covers
    // giving up in mid-write.
    EXPECT_FALSE(WriteFileCrashSafe(folder.File("Target.txt"), [](FileStream& stream) {
        stream.Write("half", 4);
        return false;
    }));
    // A target whose name is a folder: everything is written, the rename fails.
    ASSERT_TRUE(FileSystem::CreateDirectories(folder.File("Taken")));
    folder.Write("Taken/inside", "");
    EXPECT_FALSE(WriteFileCrashSafe(folder.File("Taken"), "bytes"));
    // A folder that does not exist: nothing can be created.
    EXPECT_FALSE(WriteFileCrashSafe(folder.File("Missing/Target.txt"), "bytes"));
    EXPECT_EQ(folder.Read("Target.txt"), "old");
    // One check after all three failures: none may have left a temporary file beside the two
    // expected names.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Taken", "Target.txt"}));
}

TEST(CrashSafeFileTest, ANameInUseIsDrawnAgainAndNeverWrittenThrough)
{
    test::TempDir folder;
    folder.Write("A.tmp", "leftover");
    folder.Write("B.tmp", "leftover");
    std::vector<std::string> names = {"A.tmp", "B.tmp", "C.tmp"};
    size_t drawn = 0;
    {
        CrashSafeFile file;
        // The empty folder argument places the temporary file next to the target. Names are drawn
        // until one can be newly created: A.tmp and B.tmp exist, so the third draw, C.tmp, is
        // used.
        ASSERT_TRUE(file.Begin(folder.File("Target.txt"), {}, [&] { return names[drawn++]; }));
        EXPECT_EQ(file.TemporaryPath(), folder.File("C.tmp"));
        ASSERT_EQ(file.Stream().Write("new", 3), 3u);
        ASSERT_TRUE(file.Finish());
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(drawn, 3u);
    EXPECT_EQ(folder.Read("A.tmp"), "leftover");
    EXPECT_EQ(folder.Read("B.tmp"), "leftover");
    EXPECT_EQ(folder.Read("Target.txt"), "new");

    // Sixteen names in use end the attempt without touching any of them.
    drawn = 0;
    CrashSafeFile blocked;
    // The generator repeats a name that is taken, so only the attempt limit ends the loop, and
    // EEXIST is the error that remains.
    EXPECT_FALSE(blocked.Begin(folder.File("Target.txt"), {}, [&] {
        ++drawn;
        return std::string("A.tmp");
    }));
    EXPECT_EQ(drawn, static_cast<size_t>(CrashSafeFile::kMaxNameAttempts));
    EXPECT_EQ(blocked.Error(), EEXIST);
    EXPECT_EQ(folder.Read("A.tmp"), "leftover");
}

TEST(CrashSafeFileTest, AKeptTemporaryFileStaysAndAnUncommittedOneGoes)
{
    test::TempDir folder;
    std::string kept;
    {
        CrashSafeFile file;
        // Here the folder for the temporary file is passed explicitly.
        ASSERT_TRUE(file.Begin(folder.File("Target.txt"), folder.Path(), [] { return std::string("Kept.tmp"); }));
        file.Stream().Write("x", 1);
        file.KeepTemporary();
    }
    {
        CrashSafeFile file;
        ASSERT_TRUE(file.Begin(folder.File("Target.txt")));
        file.Stream().Write("y", 1);
        // Finish alone does not replace the target; without Commit the destructor still deletes
        // the file.
        EXPECT_TRUE(file.Finish());
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Kept.tmp"});
    EXPECT_EQ(folder.Read("Kept.tmp"), "x");
}

// A writer killed before its Commit leaves its temporary file; the file's name gives the target's.
TEST(CrashSafeFileTest, ALeftTemporaryFileNamesItsTarget)
{
    test::TempDir folder;
    std::string left;
    {
        CrashSafeFile file;
        ASSERT_TRUE(file.Begin(folder.File("Profile1.sav.bak")));
        file.KeepTemporary();
        // Cuts off the folder and the slash, as TemporaryTargetName takes a bare file name.
        left = file.TemporaryPath().substr(folder.Path().size() + 1);
    }
    EXPECT_EQ(TemporaryTargetName(left), "Profile1.sav.bak") << left;
    // The accepted form is target, dot, digits, dash, digits, ".tmp". Only the last such group is
    // removed, so "Run.log.2.1-0.tmp" gives "Run.log.2". Everything else, including an empty
    // target, gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"Profile1.sav.bak.13576-9.tmp", "Profile1.sav.bak"},
        {"a.1-0.tmp", "a"},
        {"Run.log.2.1-0.tmp", "Run.log.2"},
        {".1-0.tmp", ""},
        {"Profile1.sav.13576.tmp", ""},
        {"Profile1.sav.-9.tmp", ""},
        {"Profile1.sav.13576-.tmp", ""},
        {"Profile1.sav13576-9.tmp", ""},
        {"Profile1.sav.x576-9.tmp", ""},
        {"Profile1.sav.1-9.tmpx", ""},
        {"Profile1A3F0.tmp", ""},
        {"", ""},
    };
    for (const auto& [name, target] : cases)
        EXPECT_EQ(TemporaryTargetName(name), target) << name;
}

// In a child, so the file-size limit binds nothing else: a write that runs out of room part-way
// reports failure at the flush at the latest, and the target keeps its bytes.
TEST(CrashSafeFileTest, AWriteThatRunsOutOfRoomFailsAndKeepsTheTarget)
{
    test::TempDir folder;
    folder.Write("Target.txt", "old");
    const std::string target = folder.File("Target.txt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // SIGXFSZ would kill the child by default; when it is ignored, the write past the limit
        // returns an error instead.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        // The limit is 4096 bytes against 1,048,576 to be written, so the failure comes part-way.
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string big(1 << 20, 'z');
        // _exit skips destructors and exit handlers, so the child's copy of the folder object is
        // not destroyed there. Exit code 0 means the write failed, as it should.
        _exit(WriteFileCrashSafe(target, big) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
    EXPECT_EQ(folder.Read("Target.txt"), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Target.txt"});
}

}  // namespace
}  // namespace vel
