// The live editor in the game program itself, driven by GameRun: F5 on the demo courtyard starts
// editing, and the editor's launcher and the windows recorded as open are drawn over the map.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

TEST(GameRunEditorTest, F5OnTheCourtyardOpensTheLauncherAndTheRecordedWindows)
{
    test::TempDir folder;
    const test::ScopedEnv data("XDG_DATA_HOME", folder.File("data").c_str());
    const test::ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().c_str());
    const test::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    folder.Write("script.txt", "wait world 20000\n"
                               "step 2\n"
                               "imgui\n"
                               "key F5\n"
                               "step 3\n"
                               "imgui\n");
    const test::ToolRun run =
        test::RunTool("GameRun",
                      {"--script", folder.File("script.txt"), "--fixed-frames", "--option", "DebugKeysEnabled=true",
                       "--option",
                       "UnsafeDebugKeysEnabled=true", "--option", "EditorWindowAutoOpenMapProperties=true", "--",
                       "-DirectLoadShell=false", "-DirectLoad=Courtyard01"},
                      test::ToolErrors::Discard);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> launcher = run.LinesStartingWith("imgui-window «Editor Windows» ");
    const std::vector<std::string> properties = run.LinesStartingWith("imgui-window «Map Properties» ");
    // Not before F5; after it, once each.
    EXPECT_EQ(launcher.size(), 1u) << run.mOutput;
    EXPECT_EQ(properties.size(), 1u) << run.mOutput;
    EXPECT_TRUE(run.LinesStartingWith("imgui-window «Template Editor» ").empty());
}

}  // namespace
}  // namespace vel
