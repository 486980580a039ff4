// The DebugToolsSample tool, started as a program on the demo courtyard: the draw-sort debugger's
// commands, the benchmarks' sums and charts, the entity inspector's windows and the curve value.
#include "Support/Pattern.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// The courtyard's sort group with the most drawables.
constexpr const char* kLargestGroup = "Props";

// Run starts the tool on the demo map and the tests read its printed lines: the first word tells
// the kind, and Words splits the rest into columns. The environment members use mFolder and so
// must stay below it.
class DebugToolsSampleTest : public testing::Test
{
protected:
    test::ToolRun Run(std::vector<std::string> arguments) const
    {
        // The tool expects the content root and the map ahead of the command. The vector is taken
        // by value, so the insertion leaves the caller's list alone, and weakly_canonical resolves
        // the ".." steps in the path.
        arguments.insert(arguments.begin(),
                         {std::filesystem::weakly_canonical(test::DataPath("../../Content")).string(), "Courtyard01"});
        return test::RunTool("DebugToolsSample", arguments, test::ToolErrors::Discard);
    }

    test::TempDir mFolder;
    test::ScopedEnv mData{"XDG_DATA_HOME", mFolder.File("data").c_str()};
    test::ScopedEnv mRuntime{"XDG_RUNTIME_DIR", mFolder.Path().c_str()};
    // SDL's offscreen driver lets the tool run on a machine without a display.
    test::ScopedEnv mDriver{"SDL_VIDEODRIVER", "offscreen"};
};

// Runs of blanks count as one separator, so the column numbers used below do not shift with
// padding.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

TEST_F(DebugToolsSampleTest, TheFullGraphDrawsEveryElementsOverlayInOneBatch)
{
    const test::ToolRun run = Run({"sort", "--group", kLargestGroup, "--settings", "iso,full,label,area,iso-bounds"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The chosen group's graph is the largest.
    size_t largest = 0;
    // The third word is the group's element count. Comparing the chosen group with the maximum
    // fails as soon as the demo map gives another group more elements, and kLargestGroup must then
    // change.
    for (const std::string& graph : run.LinesStartingWith("graph "))
        largest = std::max<size_t>(largest, std::stoul(Words(graph)[2]));
    EXPECT_EQ(run.Line(std::string("graph ") + kLargestGroup + " "),
              std::string("graph ") + kLargestGroup + " " + std::to_string(largest));
    const std::vector<std::string> nodes = run.LinesStartingWith("node ");
    ASSERT_FALSE(nodes.empty()) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("batch ").size(), 1u);
    EXPECT_EQ(run.LinesStartingWith("end").size(), 1u);
    EXPECT_LT(run.IndexOf(run.Line("batch ")), run.IndexOf("end"));

    const float zoom = std::stof(Words(run.Line("zoom "))[1]);
    // The label scale follows the zoom but stays between 0.3333 and 0.75: a zoom of 0.5 is used as
    // it is, 2 gives 0.75 and 0.1 gives 0.3333.
    const float scale = std::max(std::min(zoom, 0.75f), 0.3333f);
    // The first group captures the scale, which match[1] reads below, so a new group must not be
    // put in front of it. The double backslash before n matches a printed backslash and letter,
    // since the tool keeps each label on one line.
    const test::Pattern label(
        R"(text \S+ \S+ (\S+) .* \(-?\d+\) Entity -?\d+ \\n SortScore: -?\d+ -?\d+ -?\d+ \((Isometric|FromParent|Id|Secondary|UnkownMode)\) GridIndex: -?\d+)");
    const std::vector<std::string> texts = run.LinesStartingWith("text ");
    ASSERT_FALSE(texts.empty()) << run.mOutput;
    for (const std::string& text : texts)
    {
        const std::vector<std::string> match = label.Match(text);
        ASSERT_FALSE(match.empty()) << text;
        EXPECT_NEAR(std::stof(match[1]), scale, 1e-3f) << text;
    }
    // Each drawn element: one label, four cyan quads and one footprint of alpha 100.
    const std::vector<std::string> quads = run.LinesStartingWith("quad ");
    const std::vector<std::string> polygons = run.LinesStartingWith("polygon ");
    EXPECT_EQ(quads.size(), 4 * texts.size());
    EXPECT_EQ(polygons.size(), texts.size());
    // Colours are written as alpha, red, green, blue: 0xFF00FFFF is opaque cyan, and the 0x64 that
    // starts the footprint colours is the alpha of 100.
    for (const std::string& quad : quads)
        EXPECT_EQ(Words(quad).back(), "0xFF00FFFF") << quad;
    for (const std::string& polygon : polygons)
    {
        const std::string colour = Words(polygon).back();
        EXPECT_TRUE(colour == "0x64FFC0CB" || colour == "0x64008000") << polygon;
        EXPECT_EQ(Words(polygon)[1], "4") << polygon;
    }
    for (const std::string& arrow : run.LinesStartingWith("arrow "))
    {
        const std::vector<std::string> words = Words(arrow);
        EXPECT_TRUE(words[5] == "2" || words[5] == "6") << arrow;
        EXPECT_TRUE(words[6] == "0xFFF1F0EA" || words[6] == "0xFFF7B500" || words[6] == "0xFF33A532" ||
                    words[6] == "0xFFBB1E10")
            << arrow;
    }
}

TEST_F(DebugToolsSampleTest, TheSequenceJoinsTheElementsAndAnUnknownGroupDrawsNothing)
{
    const test::ToolRun run = Run({"sort", "--group", kLargestGroup, "--sequence", "--settings", "full"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t elements = run.LinesStartingWith("node ").size();
    // At least two elements are needed for a link to exist. A sequence of n elements has n - 1
    // links, each with one square and one arrow, so five nodes give four of both; with no nodes
    // the unsigned n - 1 would wrap round.
    ASSERT_GT(elements, 1u) << run.mOutput;
    const std::vector<std::string> squares = run.LinesStartingWith("quad ");
    const std::vector<std::string> arrows = run.LinesStartingWith("arrow ");
    EXPECT_EQ(squares.size(), elements - 1);
    EXPECT_EQ(arrows.size(), elements - 1);
    for (const std::string& square : squares)
    {
        const std::vector<std::string> words = Words(square);
        EXPECT_EQ(words[3], "10");
        EXPECT_EQ(words[4], "10");
        EXPECT_EQ(words[5], "0xFF008000");
    }
    for (const std::string& arrow : arrows)
    {
        EXPECT_EQ(Words(arrow)[5], "2") << arrow;
        EXPECT_EQ(Words(arrow)[6], "0xFF0000FF") << arrow;
    }

    const test::ToolRun unknown = Run({"sort", "--group", "NoSuchGroup", "--settings", "full"});
    ASSERT_EQ(unknown.mExitCode, 0) << unknown.mOutput;
    // An unknown group is not an error: the status is still 0, but not even an empty batch is
    // opened.
    EXPECT_TRUE(unknown.LinesStartingWith("batch ").empty()) << unknown.mOutput;
    EXPECT_TRUE(unknown.LinesStartingWith("node ").empty()) << unknown.mOutput;
}

TEST_F(DebugToolsSampleTest, TheBenchmarksReachTheirSumsAndDrawTheirCharts)
{
    const test::ToolRun run = Run({"benchmarks", "--run", "queue,map,set"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("benchmark eastl::queue vs FixedQueue value 99000000")) << run.mOutput;
    const std::vector<std::string> eastl = Words(run.Line("benchmark eastl operations "));
    const std::vector<std::string> flat = Words(run.Line("benchmark flat operations "));
    ASSERT_EQ(eastl.size(), 6u) << run.mOutput;
    ASSERT_EQ(flat.size(), 6u) << run.mOutput;
    EXPECT_EQ(eastl[3], "249500500");
    EXPECT_EQ(flat[3], "249500500");
    // Both maps do the same work, so the last column has to agree, whatever its value. The size
    // checks above keep these indexes in range.
    EXPECT_EQ(eastl[5], flat[5]);
    EXPECT_TRUE(run.LinesStartingWith("assert mapBenchmarkResults").empty()) << run.mOutput;
    EXPECT_TRUE(run.Has("plot eastl::queue vs FixedQueue series eastl::queue vs FixedQueue:2")) << run.mOutput;
    EXPECT_TRUE(run.Has("plot HashSet vs Vector Remove series HashSet:10,Vector:10")) << run.mOutput;
    EXPECT_TRUE(run.Has("plot Lookups series eastl:32,flat:32,std:32")) << run.mOutput;
    EXPECT_TRUE(run.Has("plot Operations series eastl:3,flat:3,std:3")) << run.mOutput;
    // The run asked for queue, map and set alone, so no chart of another benchmark may appear.
    EXPECT_TRUE(run.LinesStartingWith("plot Cache Effects").empty()) << run.mOutput;
}

TEST_F(DebugToolsSampleTest, TheInspectorShowsTheHeroTheTemplatesAndTheChunks)
{
    const test::ToolRun run = Run({"entity", "--thing", "Hero", "--templates", "--chunks"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    for (const char* window : {"window Entity Inspector", "window Entity Templates", "window Chunks"})
        EXPECT_TRUE(run.Has(window)) << window << "\n" << run.mOutput;
    for (const char* prefix :
         {"| Idx ", "| Template Idx ", "| Chunk Idx ", "| Systems:", "| Id ", "| Index Next Index"})
        EXPECT_NE(run.Line(prefix), "") << prefix << "\n" << run.mOutput;
    // The bar and the brackets are escaped because they have a meaning in a pattern. The two
    // counts may vary with the map, but the limit of 1024 is fixed.
    EXPECT_TRUE(test::Pattern(R"(\| Templates In Use \d+ / \d+ \(1024\))").Finds(run.mOutput)) << run.mOutput;
    EXPECT_TRUE(run.LinesStartingWith("| Invalid or dead entity").empty()) << run.mOutput;
}

TEST_F(DebugToolsSampleTest, TheCurveValueAndWrongCommandLines)
{
    struct Case
    {
        std::vector<std::string> mArguments;
        const char* mLine;
    };
    // The first number is used directly as the curve parameter, and the result comes from the
    // second and fourth control values. At 0.5 with 0.05 and 0.035 this is 0.375 * 0.05 + 0.375 *
    // 0.035 + 0.125 = 0.156875. Parameters outside 0 to 1 are clamped, so 2 gives the end value 1
    // and -1 gives 0.
    const Case cases[] = {
        {{"bezier", "0.5", "0", "0", "1", "1"}, "bezier 0.500000"},
        {{"bezier", "0.5", "0.95", "0.05", "0.795", "0.035"}, "bezier 0.156875"},
        {{"bezier", "2", "0.95", "0.05", "0.795", "0.035"}, "bezier 1.000000"},
        {{"bezier", "-1", "0.95", "0.05", "0.795", "0.035"}, "bezier 0.000000"},
    };
    for (const Case& c : cases)
    {
        // Calls RunTool directly, because bezier takes no content root or map and Run would put
        // both in front.
        const test::ToolRun run = test::RunTool("DebugToolsSample", c.mArguments, test::ToolErrors::Discard);
        EXPECT_EQ(run.mExitCode, 0);
        EXPECT_TRUE(run.Has(c.mLine)) << run.mOutput;
    }
    // One line has too few numbers; the others name an unknown command, an unknown setting and an
    // unknown benchmark. All must end with status 2, so a misspelt name is reported and not
    // ignored.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"bezier", "0.5"}, std::vector<std::string>{"Content", "Map", "paint"},
          std::vector<std::string>{"Content", "Map", "sort", "--settings", "colour"},
          std::vector<std::string>{"Content", "Map", "benchmarks", "--run", "everything"}})
        EXPECT_EQ(test::RunTool("DebugToolsSample", wrong, test::ToolErrors::Discard).mExitCode, 2);
}

}  // namespace
}  // namespace vel
