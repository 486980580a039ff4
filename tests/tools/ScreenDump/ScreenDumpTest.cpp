// The screen dump tool: the fixture screen's array entry, inherited keys, style and base file, its
// outline box and line drawn, the refused inheritance loops, the demo defaults read whole, and a
// picture of the demo's packages.
#include "Support/DemoContentFolder.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

test::ToolRun RunScreenDump(const std::vector<std::string>& arguments)
{
    return test::RunTool("ScreenDump", arguments, test::ToolErrors::Discard);
}

bool Has(const test::ToolRun& run, const std::string& line)
{
    return run.mOutput.find(line + "\n") != std::string::npos;
}

TEST(ScreenDumpToolTest, TheFixtureScreenListsItsComponentsAndDrawsThem)
{
    const test::ToolRun run = RunScreenDump({test::DataPath("GUI"), "TestScreen", "--no-defaults", "--component",
                                             "Frame", "outline:2", "--component", "Rule", "line", "--draw"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(Has(run, "screen TestBase style 2 on 0.5 off 0.4")) << run.mOutput;
    EXPECT_TRUE(Has(run, "component 3 Items[0] type 129 pos 30 100 bounds -70 85 200 30 opacity 1")) << run.mOutput;
    EXPECT_TRUE(Has(run, "component 4 Items[1] type 129 pos 35 140 bounds -65 125 200 30 opacity 1")) << run.mOutput;
    EXPECT_TRUE(Has(run, "component 5 Items[2] type 129 pos 35 180 bounds -65 165 200 30 opacity 1")) << run.mOutput;
    // The outline's bars: top and left inside, bottom and right just outside.
    for (const char* bar : {"draw rectangle 10 20 100 2 ", "draw rectangle 10 20 2 50 ", "draw rectangle 10 70 100 2 ",
                            "draw rectangle 110 20 2 50 "})
        EXPECT_NE(run.mOutput.find(bar), std::string::npos) << bar << run.mOutput;
    EXPECT_EQ(run.mOutput.find("ASSERT"), std::string::npos) << run.mOutput;
}

TEST(ScreenDumpToolTest, InheritanceLoopsAreRefused)
{
    for (const char* screen : {"SelfInherit", "CycleA"})
    {
        const test::ToolRun run = RunScreenDump({test::DataPath("GUI"), screen, "--no-defaults"});
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        EXPECT_NE(run.mOutput.find("ASSERT Screen InheritFrom cycle: GUI/"), std::string::npos) << run.mOutput;
    }
}

TEST(ScreenDumpToolTest, TheDemoDefaultsDrawTheTitle)
{
    const test::ToolRun run = RunScreenDump({test::DataPath("../../Content"), "MenuScreen", "--component", "TitleText",
                                             "text", "--component", "Background", "box", "--draw"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(Has(run, "screen MenuScreen style 1 on 0.25 off 0.2")) << run.mOutput;
    EXPECT_NE(run.mOutput.find("\xC2\xABOrvane II\xC2\xBB"), std::string::npos) << run.mOutput;
    EXPECT_NE(run.mOutput.find("draw rectangle 0 0 1920 1080 "), std::string::npos) << run.mOutput;
    // The cue names are the demo banks' own.
    EXPECT_EQ(run.mOutput.find("ASSERT"), std::string::npos) << run.mOutput;
}

TEST(ScreenDumpToolTest, ImagesShowTheTexturesOfTheContentsPackages)
{
    test::TempDir content;
    test::LinkDemoContent(content);
    content.Write("Game/GUI/Picture.sjson",
                  "Picture = {\n    Panel = { Graphic = \"GUI/Panel\" X = 100 Y = 200 Justification = \"left\" "
                  "VerticalJustification = \"top\" }\n}\n");
    const test::ToolRun run = RunScreenDump({content.Path(), "Picture", "--component", "Panel", "image", "--draw"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(Has(run, "component 1 Panel type 8 pos 100 200 bounds 100 200 96 64 opacity 1")) << run.mOutput;
    EXPECT_TRUE(Has(run, "draw quad 100 200 96 64 255 255 255 255")) << run.mOutput;
    EXPECT_EQ(run.mOutput.find("ASSERT"), std::string::npos) << run.mOutput;
}

}  // namespace
}  // namespace vel
