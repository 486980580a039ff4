// The screen dump tool: the fixture screen's array entry, inherited keys, style and base file, its
// outline box and line drawn, the refused inheritance loops, the demo defaults read whole, a
// picture of the demo's packages, and the frame replayed on the renderer into a picture.
#include "Support/DemoContentFolder.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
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

// The dumped frame has the text budget of any game frame: every text of the screen is drawn.
TEST(ScreenDumpToolTest, EveryTextOfTheScreenIsDrawn)
{
    const test::ToolRun run =
        RunScreenDump({test::DataPath("GUI"), "ThreeTexts", "--no-defaults", "--component", "First", "text",
                       "--component", "Second", "text", "--component", "Third", "text", "--draw"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    for (const char* text : {"\xC2\xABOne\xC2\xBB", "\xC2\xABTwo\xC2\xBB", "\xC2\xABThree\xC2\xBB"})
        EXPECT_NE(run.mOutput.find(text), std::string::npos) << text << run.mOutput;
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

// The "ink X Y W H" line's rectangle; false without one.
bool ReadInk(const test::ToolRun& run, int& x, int& y, int& width, int& height)
{
    const size_t at = run.mOutput.find("\nink ");
    return at != std::string::npos &&
           std::sscanf(run.mOutput.c_str() + at + 5, "%d %d %d %d", &x, &y, &width, &height) == 4;
}

TEST(ScreenDumpToolTest, ThePictureShowsEveryPieceOfTheFrame)
{
    test::TempDir out;
    // All four bars of the outline, not only the batch's first: the ink is the frame's whole
    // extent and its inside stays clear.
    const test::ToolRun outline = RunScreenDump({test::DataPath("GUI"), "TestScreen", "--no-defaults", "--component",
                                                 "Frame", "outline:2", "--png", out.File("outline.png"), "--probe",
                                                 "11,21", "--probe", "111,50", "--probe", "60,71", "--probe", "60,45"});
    ASSERT_EQ(outline.mExitCode, 0) << outline.mOutput;
    EXPECT_TRUE(Has(outline, "pixel 11 21 = 255 255 255 255")) << outline.mOutput;
    EXPECT_TRUE(Has(outline, "pixel 111 50 = 255 255 255 255")) << outline.mOutput;
    EXPECT_TRUE(Has(outline, "pixel 60 71 = 255 255 255 255")) << outline.mOutput;
    EXPECT_TRUE(Has(outline, "pixel 60 45 = 0 0 0 255")) << outline.mOutput;
    EXPECT_TRUE(Has(outline, "ink 10 20 102 52")) << outline.mOutput;

    // A picture shows its texture's own texels.
    test::TempDir content;
    test::LinkDemoContent(content);
    content.Write("Game/GUI/Picture.sjson",
                  "Picture = {\n    Panel = { Graphic = \"GUI/Panel\" X = 100 Y = 200 Justification = \"left\" "
                  "VerticalJustification = \"top\" }\n}\n");
    const test::ToolRun picture = RunScreenDump({content.Path(), "Picture", "--component", "Panel", "image", "--png",
                                                 out.File("picture.png"), "--probe", "148,232"});
    ASSERT_EQ(picture.mExitCode, 0) << picture.mOutput;
    EXPECT_TRUE(Has(picture, "ink 100 200 96 64")) << picture.mOutput;
    int width = 0, height = 0, channels = 0;
    stbi_uc* texels =
        stbi_load(test::DataPath("../../Assets/Textures/GUI/Panel.png").c_str(), &width, &height, &channels, 4);
    ASSERT_NE(texels, nullptr);
    const stbi_uc* texel = texels + (static_cast<size_t>(32) * static_cast<size_t>(width) + 48) * 4;
    const std::string expected = "pixel 148 232 = " + std::to_string(texel[0]) + " " + std::to_string(texel[1]) + " " +
                                 std::to_string(texel[2]) + " " + std::to_string(texel[3]);
    stbi_image_free(texels);
    EXPECT_TRUE(Has(picture, expected)) << expected << "\n" << picture.mOutput;

    // The demo title on a half-size window: its ink lies inside its bounds scaled by one half.
    const test::ToolRun title =
        RunScreenDump({test::DataPath("../../Content"), "MenuScreen", "--component", "TitleText", "text", "--png",
                       out.File("title.png"), "--size", "960x540"});
    ASSERT_EQ(title.mExitCode, 0) << title.mOutput;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(ReadInk(title, x, y, w, h)) << title.mOutput;
    EXPECT_GT(w, 20);
    EXPECT_GT(h, 5);
    EXPECT_GE(x, 180);
    EXPECT_GE(y, 60);
    EXPECT_LE(x + w, 780);
    EXPECT_LE(y + h, 100);
    EXPECT_EQ(title.mOutput.find("ASSERT"), std::string::npos) << title.mOutput;
}

TEST(ScreenDumpToolTest, PictureOptionsOutOfRangeAreRefused)
{
    test::TempDir out;
    const std::string png = out.File("x.png");
    const std::vector<std::vector<std::string>> refused = {
        {"--probe", "1,1"},                                    // a probe without a picture
        {"--png", png, "--size", "0x10"},                      // an empty side
        {"--png", png, "--size", "640"},                       // no height
        {"--png", png, "--size", "64x64", "--probe", "64,0"},  // a probe beyond the picture
        {"--png", png, "--probe", "-1,3"},
    };
    for (const std::vector<std::string>& options : refused)
    {
        std::vector<std::string> arguments = {test::DataPath("GUI"), "TestScreen", "--no-defaults"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        EXPECT_EQ(RunScreenDump(arguments).mExitCode, 2) << options[0] << " " << options[1];
    }
}

}  // namespace
}  // namespace vel
