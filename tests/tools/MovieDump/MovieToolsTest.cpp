// The movie tools end to end: MovieWriter writes a movie that MovieDump describes and verifies
// frame by frame, and MovieOpen runs the movie module over a folder of movies: the stream cache's
// budget, opens from memory and from disk, the frame-buffer pool's limit and the clean-up.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Each test makes its input in a temporary folder with MovieWriter, then starts MovieDump or
// MovieOpen on that folder and judges the exit code and the printed lines. The folder is all that
// the runs have in common, so the writer's success is asserted before a reader starts. In the
// cases here MovieDump exits with 0 for a good movie, 1 for a picture that differs and 2 for a
// file it cannot open. MovieOpen carries out its options in the order given, so the order of the
// arguments is the scenario.
test::ToolRun RunTool(const char* tool, const std::vector<std::string>& arguments)
{
    return test::RunTool(tool, arguments, test::ToolErrors::Discard);
}

TEST(MovieToolsTest, AWrittenMovieDumpsAndVerifiesInAnyFrameOrder)
{
    const test::TempDir folder;
    ASSERT_EQ(RunTool("MovieWriter", {folder.Path(), "Loop", "--alpha", "--mask"}).mExitCode, 0);
    const test::ToolRun dump = RunTool("MovieDump", {folder.File("Loop.bik")});
    EXPECT_EQ(dump.mExitCode, 0);
    EXPECT_TRUE(dump.Has("movie 64x64 frames 30 fps 30/1 alpha 1 keys 1,11,21")) << dump.mOutput;

    // The list mixes both ways to reach a frame: a request for the frame right after the last one
    // prints next, anything else goto. So 2 and 3 are next, while the step back to 2, the jumps to
    // 10 and 30, the step back to 29 and the return to 1 are goto.
    const test::ToolRun verify =
        RunTool("MovieDump", {folder.File("Loop.bik"), "--verify", "--frames", "1,2,3,2,10,30,29,1"});
    EXPECT_EQ(verify.mExitCode, 0) << verify.mOutput;
    EXPECT_EQ(verify.mOutput, "movie 64x64 frames 30 fps 30/1 alpha 1 keys 1,11,21\n"
                              "frame 1 goto ok\nframe 2 next ok\nframe 3 next ok\nframe 2 goto ok\n"
                              "frame 10 goto ok\nframe 30 goto ok\nframe 29 goto ok\nframe 1 goto ok\n");
    EXPECT_EQ(RunTool("MovieDump", {folder.File("Loop_mask.bik"), "--verify"}).mExitCode, 0) << "frame + 128";
    // The movie compared with the mask's pictures differs.
    std::filesystem::copy_file(folder.File("Loop.bik"), folder.File("Other_mask.bik"));
    // The _mask ending of the copy's name makes MovieDump expect mask pictures. Frame 4 of the
    // plain movie holds 4 in its first Y pixel where the mask would hold 4 + 128 = 132.
    const test::ToolRun differs = RunTool("MovieDump", {folder.File("Other_mask.bik"), "--verify", "--frames", "4"});
    EXPECT_EQ(differs.mExitCode, 1);
    EXPECT_TRUE(differs.Has("frame 4 goto differs: plane Y pixel 0,0 is 4 not 132")) << differs.mOutput;
}

TEST(MovieToolsTest, CutBentOddAndOversizedFilesDoNotOpen)
{
    const test::TempDir folder;
    ASSERT_EQ(RunTool("MovieWriter", {folder.Path(), "Good", "--frames", "3"}).mExitCode, 0);
    std::vector<char> good;
    {
        std::ifstream in(folder.File("Good.bik"), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The stream is local to the lambda, so the file is flushed and closed on return, before a
    // tool opens it.
    const auto write = [&folder](const char* name, std::vector<char> bytes) {
        std::ofstream out(folder.File(name), std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    };
    // Only the tail goes, so the start of this file is identical to the good one.
    std::vector<char> cut(good.begin(), good.end() - 10);
    std::vector<char> bent = good;
    bent[0] = 'W';
    std::vector<char> odd = good;
    // This copy and the oversized one keep the good file's length and differ in a single byte, so
    // the refusal has to come from the value itself.
    odd[12] = 63;
    std::vector<char> oversized = good;
    oversized[14] = 0x40;
    write("cut.bik", cut);
    write("bent.bik", bent);
    write("odd.bik", odd);
    write("oversized.bik", oversized);
    // The name absent.bik was never written: a file that does not exist must fail in the same way
    // as a damaged one.
    for (const char* name : {"cut.bik", "bent.bik", "odd.bik", "oversized.bik", "absent.bik"})
    {
        const test::ToolRun run = RunTool("MovieDump", {folder.File(name)});
        EXPECT_EQ(run.mExitCode, 2) << name;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(run.mOutput.rfind("open failed: ", 0), 0u) << name << ": " << run.mOutput;
        // The message must be longer than the bare prefix with its newline, 14 characters, so some
        // reason has to follow the colon.
        EXPECT_GT(run.mOutput.size(), strlen("open failed: \n")) << name;
    }
    EXPECT_EQ(RunTool("MovieWriter", {folder.Path(), "Odd", "--size", "63x64"}).mExitCode, 2);
}

TEST(MovieToolsTest, TheStreamCacheKeepsToItsBudgetAndMoviesOpenFromIt)
{
    const test::TempDir folder;
    for (const char* name : {"First", "Second", "Third"})
        ASSERT_EQ(RunTool("MovieWriter", {folder.Path(), name, "--pad", "10485760"}).mExitCode, 0);
    ASSERT_EQ(RunTool("MovieWriter", {folder.Path(), "Exact", "--pad", "4194304"}).mExitCode, 0);
    // The budget is 24 MB and the first three files are 10 MB each. First and Second make 20 MB,
    // Third would make 30 MB and is refused, and First again is reported as present without being
    // counted twice. Exact brings 4 MB, which would fill the budget to the last byte, and is
    // refused too: a file must leave some room.
    const test::ToolRun run = RunTool("MovieOpen", {folder.Path(), "--cache", "25165824", "--preload", "First", "--preload",
                                              "Second", "--preload", "Third", "--preload", "First", "--preload",
                                              "Exact", "--open", "First", "--open", "Third"});
    EXPECT_EQ(run.mExitCode, 0);
    EXPECT_TRUE(run.Has("report false: BinkStream ran out of space and couldn't cache: Third")) << run.mOutput;
    EXPECT_TRUE(run.Has("Total Size: 20.00 MB (Budget: 24 MB, 83%)"));
    EXPECT_TRUE(run.Has("File already exists in binkCache: First"));
    EXPECT_TRUE(run.Has("report false: BinkStream ran out of space and couldn't cache: Exact"));
    EXPECT_TRUE(run.Has("open First from memory 64x64 frames 30 mask 0 state loaded"));
    // A movie the cache refused still opens, only from disk.
    EXPECT_TRUE(run.Has("open Third from disk 64x64 frames 30 mask 0 state loaded"));
    // 20971520 is twice 10485760, so neither refused file nor the repeated one left anything in
    // the count.
    EXPECT_TRUE(run.Has("stats used 20971520 capacity 25165824"));
    EXPECT_TRUE(run.Has("open-handles 2"));
    EXPECT_TRUE(run.Has("open-handles 0"));

    // No --cache is given, so the capacity printed below is the tool's default of 28 MB. First
    // would fit in it; the open goes to disk because the reset came in between.
    const test::ToolRun reset = RunTool("MovieOpen", {folder.Path(), "--preload", "First", "--reset", "--open", "First"});
    EXPECT_TRUE(reset.Has("POST BINK CACHE RESET: "));
    EXPECT_TRUE(reset.Has("open First from disk 64x64 frames 30 mask 0 state loaded")) << reset.mOutput;
    EXPECT_TRUE(reset.Has("stats used 0 capacity 29360128"));
}

TEST(MovieToolsTest, TheThirtyThirdMovieWaitsForARecordAndUnknownNamesArePlaceholders)
{
    const test::TempDir folder;
    ASSERT_EQ(RunTool("MovieWriter", {folder.Path(), "Clip", "--frames", "2"}).mExitCode, 0);
    std::vector<std::string> arguments = {folder.Path()};
    // The first 32 opens use up the records, so the last one stays stopped with a size of 0x0.
    for (int i = 0; i < 33; ++i)
        arguments.insert(arguments.end(), {"--open", "Clip"});
    // The first retry fails because all 32 records are still taken. The dispose frees one, and the
    // second retry gets it.
    arguments.insert(arguments.end(), {"--retry", "--dispose", "Clip", "--retry", "--open", "Nowhere"});
    const test::ToolRun run = RunTool("MovieOpen", arguments);
    EXPECT_EQ(run.mExitCode, 0);
    EXPECT_TRUE(run.Has("Trying to open Clip, out of bink framebuffers.")) << run.mOutput;
    EXPECT_TRUE(run.Has("open Clip from disk 0x0 frames 0 mask 0 state stopped"));
    EXPECT_TRUE(run.Has("retry Clip state stopped"));
    EXPECT_TRUE(run.Has("Freed framebuffers for Clip"));
    EXPECT_TRUE(run.Has("retry Clip state loaded"));
    // The sizes are zero as for the movie that waits; only the state tells an unknown name from a
    // lack of records.
    EXPECT_TRUE(run.Has("open Nowhere from disk 0x0 frames 0 mask 0 state placeholder"));
    // 32 opened, one disposed and one retried make 32 again, so the placeholder holds no handle.
    EXPECT_TRUE(run.Has("open-handles 32"));
    EXPECT_TRUE(run.Has("open-handles 0"));
}

}  // namespace
}  // namespace vel
