// MovieSample end to end on the demo movies: the frames of the pipeline shown on the GPU and in
// the plane memory, one request per recorded frame however often the movie is drawn, and the
// plane textures of a disposed movie taken by the next movie of its size.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{
const std::string kPlayedFrames = "frame 1 goto gpu ok cpu ok\nframe 2 next gpu ok cpu ok\nframe 3 next gpu ok cpu ok\n"
                                  "frame 2 goto gpu ok cpu ok\nframe 10 goto gpu ok cpu ok\n"
                                  "frame 30 goto gpu ok cpu ok\nframe 1 goto gpu ok cpu ok\nrequests 7\n";

TEST(MovieSampleTest, EveryFrameShowsItsPlanesWhateverTheDrawsPerFrame)
{
    const test::TempDir folder;
    for (const char* draws : {"1", "2"})
    {
        const test::ToolRun run = test::RunTool(
            "MovieSample",
            {test::DataPath("../../Content/Movies/1080p"), "DemoLoop", folder.File("out.png"), "--mask", "--frames",
             "1,2,3,2,10,30,1", "--draws-per-frame", draws},
            test::ToolErrors::Discard);
        EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        EXPECT_NE(run.mOutput.find(kPlayedFrames), std::string::npos) << draws << " draws:\n" << run.mOutput;
    }
}

TEST(MovieSampleTest, TheThirdMovieOfASizeReusesTheFreedSet)
{
    const test::TempDir folder;
    const test::ToolRun run = test::RunTool("MovieSample",
                                            {test::DataPath("../../Content/Movies/1080p"), "DemoLoop",
                                             folder.File("out.png"), "--second", "DemoLoop_mask"},
                                            test::ToolErrors::Discard);
    EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
    // Two sets of 64 x 64 movies: 2 x (4 x 64 x 64 + 4 x 32 x 32).
    EXPECT_NE(run.mOutput.find("second DemoLoop_mask frame 1 cpu ok\nsecond DemoLoop_mask frame 1 cpu ok\n"
                               "textures created 16 reused 8 hit 33.3 bytes 40960\n"),
              std::string::npos)
        << run.mOutput;
    EXPECT_EQ(test::RunTool("MovieSample", {"only-a-folder"}, test::ToolErrors::Discard).mExitCode, 2);
}

}  // namespace
}  // namespace vel
