// The WorldSample tool over the layer-test fixture, started as a program: the target the world's
// draw answers and the probed pixels of the backdrop, the squares of each layer and the post
// effects.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using WorldSamplePixel = std::array<int, 4>;

// The colour of the first "pixel" line printed for `what` (after `skip` others); all -1 without.
WorldSamplePixel ProbedPixel(const test::ToolRun& run, size_t skip)
{
    WorldSamplePixel pixel = {-1, -1, -1, -1};
    // The number to skip counts printed "pixel" lines, so callers have to know the order in which
    // the tool prints its probes.
    const std::string line = run.Line("pixel ", skip);
    const size_t equals = line.find(" = ");
    // The colour follows " = ", which is 3 characters long. Channels that cannot be read keep
    // their -1.
    if (equals != std::string::npos)
        sscanf(line.c_str() + equals + 3, "%d %d %d %d", &pixel[0], &pixel[1], &pixel[2], &pixel[3]);
    return pixel;
}

// The tolerance is inclusive and applies to each channel separately, alpha as well. A pixel that
// was not printed holds -1 throughout, so it does not pass for an opaque colour: its alpha is 256
// away from 255.
bool IsNear(const WorldSamplePixel& pixel, const WorldSamplePixel& expected, int tolerance)
{
    for (size_t i = 0; i < pixel.size(); ++i)
    {
        if (std::abs(pixel[i] - expected[i]) > tolerance)
            return false;
    }
    return true;
}

std::string Describe(const WorldSamplePixel& pixel)
{
    return std::to_string(pixel[0]) + " " + std::to_string(pixel[1]) + " " + std::to_string(pixel[2]) + " " +
           std::to_string(pixel[3]);
}

// A thing's printed screen rectangle (x, y, width, height); width -1 when it was not printed.
std::array<int, 4> ThingRect(const test::ToolRun& run, const std::string& name)
{
    std::array<int, 4> rect = {0, 0, -1, 0};
    // The space after the name keeps a name from matching a longer one that begins with it.
    const std::string line = run.Line("thing " + name + " ");
    if (line.empty() ||
        sscanf(line.c_str() + 7 + name.size(), "%d %d %d %d", &rect[0], &rect[1], &rect[2], &rect[3]) != 4)
        rect[2] = -1;
    // A line with fewer than four numbers counts as not printed: the width is set back to -1 even
    // if some of the values were read.
    return rect;
}

// A missing thing gives -1, so callers ask for 0 or more to learn whether it was printed at all.
int ThingWidth(const test::ToolRun& run, const std::string& name)
{
    return ThingRect(run, name)[2];
}

class WorldSampleTest : public testing::Test
{
protected:
    // Runs the tool on the fixture's LayerTest map and leaves the exit code to the caller, because
    // some tests expect a refusal. The content folder is found from the test program's own
    // location and not from the working folder. The three leading arguments are the content
    // folder, the map and the image to write.
    test::ToolRun Run(const std::vector<std::string>& extra)
    {
        const std::filesystem::path content =
            std::filesystem::path(test::TestProgramFolder()).parent_path() / "tests/data/WorldSample/Content";
        std::vector<std::string> arguments = {content.string(), "LayerTest", mFolder.File("world.png")};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return test::RunTool("WorldSample", arguments, test::ToolErrors::Discard);
    }

    // Receives the images. Every call of Run writes the same world.png, so a second run in a test
    // replaces the first picture.
    test::TempDir mFolder;
};

TEST_F(WorldSampleTest, TheBurnLayersCompositeLeavesTheWorldInTheSpareTargetOverTheBackdrop)
{
    const test::ToolRun run = Run({"--probe-backdrop"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(std::filesystem::exists(mFolder.File("world.png")));
    EXPECT_TRUE(run.Has("target FULLSCREEN_TARGET4")) << run.mOutput;
    // The plain backdrop, dark blue and opaque. Later tests use the same colour to tell drawn
    // pixels from empty ones.
    EXPECT_EQ(ProbedPixel(run, 0), (WorldSamplePixel{0, 0, 64, 255})) << run.mOutput;
    // The squares need only be printed here; their colours are checked in the test of the layers'
    // blending.
    for (const char* name : {"GroundSquare", "GlowSquare", "BurnSquare", "HalfSquare", "TopSquare"})
        EXPECT_GE(ThingWidth(run, name), 0) << name;
}

TEST_F(WorldSampleTest, GradingInvertsTheBackdropIntoTheBackBuffer)
{
    // The table comes from the fixture's Base package.
    const test::ToolRun run = Run({"--grading", "Invert", "--probe-backdrop"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // With grading the world ends in the back buffer and not in the spare target of the ungraded
    // run.
    EXPECT_TRUE(run.Has("target BACKBUFFER")) << run.mOutput;
    EXPECT_TRUE(run.LinesStartingWith("ASSERT ").empty()) << run.mOutput;
    // Each colour channel is taken from 255, so the backdrop's blue 64 becomes 191 and its zeros
    // become 255. Alpha stays at 255.
    EXPECT_EQ(ProbedPixel(run, 0), (WorldSamplePixel{255, 255, 191, 255})) << run.mOutput;
}

// The zones one level inside `parent` in the printed zone tree, in order.
std::vector<std::string> ChildZones(const test::ToolRun& run, const std::string& parent)
{
    const std::vector<std::string> lines = run.LinesStartingWith("zone ");
    // The depth is the number of spaces after "zone ", whose 5 characters are left out of the
    // count. One level of nesting is two spaces.
    const auto depth = [](const std::string& line) { return line.find_first_not_of(' ', 5) - 5; };
    std::vector<std::string> children;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i].substr(lines[i].find_first_not_of(' ', 5)) != parent)
            continue;
        // The zone's contents end at the first line that is not deeper than the parent itself.
        for (size_t j = i + 1; j < lines.size() && depth(lines[j]) > depth(lines[i]); ++j)
        {
            // Exactly one level deeper; zones nested further down are passed over without ending
            // the search.
            if (depth(lines[j]) == depth(lines[i]) + 2)
                children.push_back(lines[j].substr(lines[j].find_first_not_of(' ', 5)));
        }
        // Only the first zone of that name is read. If there is none, the result is empty.
        break;
    }
    return children;
}

TEST_F(WorldSampleTest, TheModelSheetPassShowsItsThreeStepsInsideItsZone)
{
    const test::ToolRun run = Run({"--zones"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Makes sure that models are drawn at all, so that a missing step below is not simply a map
    // without figures.
    ASSERT_FALSE(run.LinesStartingWith("sheet ").empty()) << "the map draws models: " << run.mOutput;
    // The order counts as well, and a further step directly inside the zone would fail the
    // comparison.
    EXPECT_EQ(ChildZones(run, "3DModelSortingAndRendering"),
              (std::vector<std::string>{"Prep3DDraw", "CalculateBestFitBounds", "3DModelRenderPath"}))
        << run.mOutput;
}

// The bloom follows the "Vignette" layer: the grey GroundSquare below it glows into the backdrop
// around it, while the white TopSquare, drawn after the post effects, keeps a sharp edge and the
// backdrop beside it is only brightened like the rest.
TEST_F(WorldSampleTest, BloomGlowsAroundTheGroundButNotAroundTheSquareDrawnAfterIt)
{
    // The run without bloom serves twice: it gives the rectangles from which the probe points are
    // worked out, and the backdrop's colour for comparison.
    const test::ToolRun plain = Run({"--probe-backdrop"});
    ASSERT_EQ(plain.mExitCode, 0) << plain.mOutput;
    const std::array<int, 4> ground = ThingRect(plain, "GroundSquare");
    const std::array<int, 4> top = ThingRect(plain, "TopSquare");
    // A width above 0 shows that the square was found; otherwise the points below would be
    // computed from the placeholder rectangle.
    ASSERT_GT(ground[2], 0) << plain.mOutput;
    ASSERT_GT(top[2], 0) << plain.mOutput;
    // Four pixels off each square, on the backdrop: above the ground's middle, left of the top's.
    const std::string aboveGround = std::to_string(ground[0] + ground[2] / 2) + "," + std::to_string(ground[1] - 4);
    const std::string besideTop = std::to_string(top[0] - 4) + "," + std::to_string(top[1] + top[3] / 2);
    // The pixels are read back by index: 0 is above the ground, 1 beside the top square and 2 the
    // backdrop.
    const test::ToolRun bloom =
        Run({"--bloom", "Glowy", "--probe", aboveGround, "--probe", besideTop, "--probe-backdrop"});
    ASSERT_EQ(bloom.mExitCode, 0) << bloom.mOutput;
    const WorldSamplePixel backdrop = ProbedPixel(bloom, 2);
    // The plain backdrop has only blue, so that is the channel in which its brightening can be
    // compared.
    EXPECT_GT(backdrop[2], ProbedPixel(plain, 0)[2]) << bloom.mOutput;
    const WorldSamplePixel glow = ProbedPixel(bloom, 0);
    // Grey light adds to red and green, which the backdrop lacks, so a margin of 16 separates the
    // glow from the general brightening. For blue, which is already there, more than the backdrop
    // is enough.
    EXPECT_GT(glow[0], backdrop[0] + 16) << bloom.mOutput;
    EXPECT_GT(glow[1], backdrop[1] + 16) << bloom.mOutput;
    EXPECT_GT(glow[2], backdrop[2]) << bloom.mOutput;
    // Beside the top square the pixel may differ from the backdrop by 1 at most, so no glow of the
    // white square reaches it.
    EXPECT_TRUE(IsNear(ProbedPixel(bloom, 1), backdrop, 1)) << bloom.mOutput;
}

TEST_F(WorldSampleTest, WithoutTheGroundOnlyTheBackdropShows)
{
    // The list is kept so that both runs probe the same three places: where the two squares would
    // be, and one fixed point.
    const std::vector<std::string> probes = {"--option",      "DrawGround=false", "--probe-thing", "GroundSquare",
                                             "--probe-thing", "TopSquare",        "--probe",       "160,90"};
    const test::ToolRun run = Run(probes);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    std::vector<std::string> inverted = probes;
    inverted.insert(inverted.end(), {"--grading", "Invert"});
    const test::ToolRun graded = Run(inverted);
    ASSERT_EQ(graded.mExitCode, 0) << graded.mOutput;
    // All three places show the bare backdrop, the top square's included, and its inverse once the
    // grading is added.
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(ProbedPixel(run, i), (WorldSamplePixel{0, 0, 64, 255})) << run.mOutput;
        EXPECT_EQ(ProbedPixel(graded, i), (WorldSamplePixel{255, 255, 191, 255})) << graded.mOutput;
    }
}

TEST_F(WorldSampleTest, EachLayerBlendsItsSquareAsItsModeSays)
{
    // Five squares, three overlaps and the backdrop make nine probes, matching the nine entries
    // expected below.
    const test::ToolRun run =
        Run({"--probe-thing",   "GroundSquare",    "--probe-thing", "GlowSquare",      "--probe-thing",
             "BurnSquare",      "--probe-thing",   "HalfSquare",    "--probe-thing",   "TopSquare",
             "--probe-overlap", "GlowSquare",      "GroundSquare",  "--probe-overlap", "BurnSquare",
             "GroundSquare",    "--probe-overlap", "HalfSquare",    "GroundSquare",    "--probe-backdrop"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("target FULLSCREEN_TARGET4")) << run.mOutput;
    // The half-resolution composite doubles a grey of 0x80, which may round by one. The sample prints
    // the thing probes, then the overlaps, then the backdrop, whatever the order of the arguments.
    struct Expected
    {
        // Names the entry in the failure message only; the pairing with the printed pixels goes by
        // position.
        const char* mWhat;
        WorldSamplePixel mColor;
        int mTolerance;
    };
    // The glow square adds its colour to what lies beneath. Over the backdrop {0, 0, 64} it gives
    // {128, 0, 64}, so it adds 128 of red; over the grey ground the red becomes 128 + 128, which
    // is held at 255, and the other channels stay at 128.
    const Expected expected[] = {
        {"GroundSquare", {128, 128, 128, 255}, 1}, {"GlowSquare", {128, 0, 64, 255}, 1},
        {"BurnSquare", {0, 0, 0, 255}, 1},         {"HalfSquare", {0, 0, 0, 255}, 1},
        {"TopSquare", {255, 255, 255, 255}, 1},    {"Glow over Ground", {255, 128, 128, 255}, 1},
        {"Burn over Ground", {128, 2, 0, 255}, 3}, {"Half over Ground", {0, 255, 0, 255}, 1},
        {"backdrop", {0, 0, 64, 255}, 1},
    };
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const WorldSamplePixel pixel = ProbedPixel(run, i);
        EXPECT_TRUE(IsNear(pixel, expected[i].mColor, expected[i].mTolerance))
            << expected[i].mWhat << ": " << Describe(pixel);
    }
}

TEST_F(WorldSampleTest, TheFiguresGetPlacesOfTheirOwnInTheFirstModelSheet)
{
    const test::ToolRun run = Run({});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The sheet starts at -1, so a place that was never filled in cannot be taken for one in sheet
    // 0.
    struct SheetPlace
    {
        int mSheet = -1;
        int mX = 0;
        int mY = 0;
        int mWidth = 0;
        int mHeight = 0;
    };
    std::vector<SheetPlace> places;
    for (const std::string& line : run.LinesStartingWith("sheet "))
    {
        SheetPlace place;
        // The width of 63 in the format leaves room for the closing zero in these 64 characters.
        char thing[64] = {};
        ASSERT_EQ(sscanf(line.c_str(), "sheet %d %63s %d %d %d %d", &place.mSheet, thing, &place.mX, &place.mY,
                         &place.mWidth, &place.mHeight),
                  6)
            << line;
        EXPECT_STREQ(thing, "DemoFigure");
        places.push_back(place);
    }
    ASSERT_EQ(places.size(), 3u) << run.mOutput;
    bool atCorner = false;
    for (size_t i = 0; i < places.size(); ++i)
    {
        const SheetPlace& a = places[i];
        EXPECT_EQ(a.mSheet, 0);
        EXPECT_GT(a.mWidth, 0);
        EXPECT_GT(a.mHeight, 0);
        atCorner = atCorner || (a.mX == 0 && a.mY == 0);
        // Starting at i + 1 compares each pair once and no place with itself.
        for (size_t j = i + 1; j < places.size(); ++j)
        {
            const SheetPlace& b = places[j];
            // Two rectangles are apart when one ends before the other begins along either axis.
            // Touching edges are allowed: a place from 0 with width 64 and another starting at 64
            // do not overlap.
            const bool apart = a.mX + a.mWidth <= b.mX || b.mX + b.mWidth <= a.mX || a.mY + a.mHeight <= b.mY ||
                               b.mY + b.mHeight <= a.mY;
            EXPECT_TRUE(apart) << i << " and " << j << " overlap";
        }
    }
    // At least one place has to start at the sheet's corner 0, 0.
    EXPECT_TRUE(atCorner);
}

// The figures are thin, so each one's rectangle (widened by a pixel on either side, as the sheet
// sprite is placed to the pixel) is probed whole: some pixel of it must differ from the backdrop.
TEST_F(WorldSampleTest, TheFiguresInkTheirPlacesInTheFrame)
{
    // This run only finds out where the figures stand; a second run then probes those places.
    const test::ToolRun placed = Run({});
    ASSERT_EQ(placed.mExitCode, 0) << placed.mOutput;
    std::vector<std::array<int, 4>> rects;
    for (const std::string& line : placed.LinesStartingWith("thing DemoFigure "))
    {
        std::array<int, 4> rect = {};
        ASSERT_EQ(sscanf(line.c_str(), "thing DemoFigure %d %d %d %d", &rect[0], &rect[1], &rect[2], &rect[3]), 4)
            << line;
        rects.push_back(rect);
    }
    ASSERT_EQ(rects.size(), 3u) << placed.mOutput;
    std::vector<std::string> probes;
    // Holds the number of each figure's first probe, so that the pixels of the second run can be
    // given back to their figure.
    std::vector<size_t> firstProbe;
    for (const std::array<int, 4>& rect : rects)
    {
        // Every probe takes two arguments, the option and the point, so half the size of the list
        // is the number of probes so far.
        firstProbe.push_back(probes.size() / 2);
        for (int y = rect[1]; y < rect[1] + rect[3]; ++y)
        {
            // Runs from one pixel left of the rectangle to one pixel right of it. With x 10 and
            // width 3 these are the five columns 9 to 13.
            for (int x = rect[0] - 1; x <= rect[0] + rect[2]; ++x)
            {
                probes.push_back("--probe");
                probes.push_back(std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
    // A closing entry, so that the last figure's range also has an end at figure + 1.
    firstProbe.push_back(probes.size() / 2);
    const test::ToolRun run = Run(probes);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const WorldSamplePixel backdrop = {0, 0, 64, 255};
    for (size_t figure = 0; figure < rects.size(); ++figure)
    {
        bool inked = false;
        // Pixels within 1 of the backdrop count as empty, so rounding alone does not pass for a
        // drawn figure.
        for (size_t probe = firstProbe[figure]; probe < firstProbe[figure + 1]; ++probe)
            inked = inked || !IsNear(ProbedPixel(run, probe), backdrop, 1);
        EXPECT_TRUE(inked) << "figure " << figure << " at " << rects[figure][0] << "," << rects[figure][1];
    }
}

// The demo courtyard's script puts a name plate over the hero as the map loads: its text (with
// the gold format's markup) shows in a rectangle above the hero's centre, in the plate's white.
TEST_F(WorldSampleTest, TheCourtyardShowsTheHerosNamePlateAboveHim)
{
    // The courtyard belongs to the demo's own content, so this test starts the tool itself and
    // does not use Run, which is tied to the fixture's folder and map.
    const std::filesystem::path content = std::filesystem::path(test::TestProgramFolder()).parent_path() / "Content";
    const test::ToolRun run = test::RunTool("WorldSample",
                                            {content.string(), "Courtyard01", mFolder.File("courtyard.png"), "--size",
                                             "960x540", "--frames", "30", "--texts"},
                                            test::ToolErrors::Discard);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::array<int, 4> hero = ThingRect(run, "Hero");
    ASSERT_GT(hero[2], 0) << run.mOutput;
    // The text is printed with its markup still in it, so the prefix has to contain the format
    // switches as written. It ends just before the rectangle's numbers.
    const std::string prefix = "text Hero «The {#Gold}Hero {#Prev}of the yard» rect ";
    const std::string line = run.Line(prefix);
    std::array<int, 4> plate = {};
    long long ink = 0;
    // Four numbers of the rectangle and the ink count must all be read, or the comparisons below
    // would work on zeros.
    ASSERT_EQ(
        sscanf(line.c_str() + prefix.size(), "%d %d %d %d ink %lld", &plate[0], &plate[1], &plate[2], &plate[3], &ink),
        5)
        << run.mOutput;
    const int heroCentreX = hero[0] + hero[2] / 2;
    // Together with the next check this demands that the plate spans the hero's middle
    // horizontally, without asking for it to be centred exactly.
    EXPECT_LE(plate[0], heroCentreX);
    EXPECT_GE(plate[0] + plate[2], heroCentreX);
    // Screen y grows downwards, so the plate's lower edge needs the smaller value. The plate may
    // still overlap the upper half of the hero's rectangle.
    EXPECT_LT(plate[1] + plate[3], hero[1] + hero[3] / 2) << "above the hero's centre";
    EXPECT_GT(ink, 0);
}

TEST_F(WorldSampleTest, BadArgumentsAndUnknownMapsFail)
{
    // Run supplies all three leading arguments, so the case with too few starts the tool directly.
    EXPECT_EQ(test::RunTool("WorldSample", {"only-one"}, test::ToolErrors::Discard).mExitCode, 2);
    // Otherwise complete calls: a size without any pixels and an option the tool does not know are
    // both refused with exit code 2.
    EXPECT_EQ(Run({"--size", "0x0"}).mExitCode, 2);
    EXPECT_EQ(Run({"--option", "NoSuchOption=1"}).mExitCode, 2);
}

}  // namespace
}  // namespace vel
