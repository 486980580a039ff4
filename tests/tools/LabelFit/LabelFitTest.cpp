// The label fit tool: a button's label laid out in a language fits its button or spills out of it
// (too wide, or broken into more lines than the button holds), and no label of the demo's screens
// spills in any of the demo's languages, the texts the screens' code puts on buttons included.
#include "Support/DemoContentFolder.h"
#include "Support/Pattern.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vel
{
namespace
{

test::ToolRun RunLabelFit(const std::string& content, const std::string& language,
                          const std::vector<std::string>& texts = {})
{
    std::vector<std::string> arguments = {content, "--language", language};
    for (const std::string& text : texts)
    {
        arguments.push_back("--text");
        arguments.push_back(text);
    }
    return test::RunTool("LabelFit", arguments, test::ToolErrors::Discard);
}

// One "label" line: the text id, the button's and the text's sizes and the verdict.
struct Label
{
    std::string mId;
    int mBoxWidth = 0;
    int mBoxHeight = 0;
    int mTextWidth = 0;
    int mTextHeight = 0;
    std::string mVerdict;
};

Label ReadLabel(const std::string& line)
{
    const std::vector<std::string> groups =
        test::Pattern("label [^ ]+ [^ ]+ ([^ ]+) «.*» box [-0-9]+ [-0-9]+ ([0-9]+) ([0-9]+) "
                      "text [-0-9]+ [-0-9]+ ([0-9]+) ([0-9]+) (fits|spills)")
            .Match(line);
    if (groups.size() != 7)
        return Label();
    return {groups[1],        std::stoi(groups[2]), std::stoi(groups[3]), std::stoi(groups[4]),
            std::stoi(groups[5]), groups[6]};
}

TEST(LabelFitToolTest, ALabelTooWideOrBrokenIntoMoreLinesThanTheButtonHoldsSpills)
{
    // Buttons of the demo's own records and texts: a 240-wide frame holds "Back" and "Show
    // spoilers"; one 130 wide breaks "Show spoilers" into two lines, taller than its 48; 40 is
    // narrower than "Back", a word that does not break. A text box is no button.
    const test::TempDir content;
    test::LinkDemoContent(content);
    content.Write("Game/GUI/FitScreen.sjson",
                  "FitScreen = {\n"
                  "    Wide = { InheritFrom = \"MenuButton\" DisplayNameId = \"MenuBack\" }\n"
                  "    Narrow = { InheritFrom = \"MenuButton\" DisplayNameId = \"PatchNotesScreen_ShowSpoilers\" "
                  "Width = 130 }\n"
                  "    Tiny = { InheritFrom = \"MenuButton\" DisplayNameId = \"MenuBack\" Width = 40 }\n"
                  "    Title = { InheritFrom = \"MenuText\" DisplayNameId = \"MenuBack\" Width = 10 }\n"
                  "}\n");
    const test::ToolRun run = RunLabelFit(content.Path(), "en",
                                          {"FitScreen.Wide=PatchNotesScreen_ShowSpoilers", "FitScreen.Gone=MenuBack"});
    EXPECT_EQ(run.mExitCode, 1) << run.mOutput;
    EXPECT_TRUE(run.LinesStartingWith("ASSERT").empty()) << run.mOutput;
    // The shared records' buttons (Back, Confirm, Cancel) come first on every screen.
    std::vector<std::string> lines;
    for (const char* name : {"Wide", "Narrow", "Tiny", "Title"})
    {
        for (const std::string& line : run.LinesStartingWith(std::string("label FitScreen ") + name + " "))
            lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 4u) << run.mOutput;
    std::vector<Label> labels;
    for (const std::string& line : lines)
        labels.push_back(ReadLabel(line));

    EXPECT_TRUE(lines[1].starts_with("label FitScreen Wide ")) << lines[1];
    EXPECT_EQ(labels[0].mId, "MenuBack");
    EXPECT_EQ(labels[1].mId, "PatchNotesScreen_ShowSpoilers");
    for (const Label& wide : {labels[0], labels[1]})
    {
        EXPECT_EQ(wide.mBoxWidth, 240);
        EXPECT_LE(wide.mTextWidth, 240);
        EXPECT_EQ(wide.mVerdict, "fits");
    }
    EXPECT_TRUE(lines[2].starts_with("label FitScreen Narrow ")) << lines[2];
    EXPECT_LE(labels[2].mTextWidth, 130);
    EXPECT_GT(labels[2].mTextHeight, 48);
    EXPECT_EQ(labels[2].mVerdict, "spills");
    EXPECT_TRUE(lines[3].starts_with("label FitScreen Tiny ")) << lines[3];
    EXPECT_GT(labels[3].mTextWidth, 40);
    EXPECT_EQ(labels[3].mVerdict, "spills");
    // A text for a component the screen has no button of is named.
    EXPECT_TRUE(run.Has("unknown FitScreen.Gone")) << run.mOutput;
}

// The texts the screens' code puts on buttons of their layouts, besides the layouts' own.
const std::vector<std::string> kCodeTexts = {
    "PatchNotesScreen.RevealSpoilersButton=PatchNotesScreen_HideSpoilers",
    "PauseScreen.ExitButton=PauseScreen_Exit_CrossSaves",
    "ThreeWayDialog.ConfirmButton=CloudSaveButton_LocalSaves",
    "ThreeWayDialog.ConfirmAlternateButton=CloudSaveButton_CloudSaves",
    "CloudSaveUploadDialog.ConfirmButton=ExitConfirm_Confirm",
    "MessageDialog.ConfirmButton=Ok",
};

TEST(LabelFitToolTest, NoLabelOfTheDemoScreensSpillsInAnyLanguage)
{
    const std::filesystem::path texts = test::DataPath("../../Content/Game/Text");
    std::vector<std::string> languages;
    for (const auto& entry : std::filesystem::directory_iterator(texts))
    {
        if (entry.is_directory())
            languages.push_back(entry.path().filename().string());
    }
    ASSERT_GE(languages.size(), 2u);
    for (const std::string& language : languages)
    {
        SCOPED_TRACE(language);
        const test::ToolRun run = RunLabelFit(test::DataPath("../../Content"), language, kCodeTexts);
        EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        EXPECT_TRUE(run.LinesStartingWith("ASSERT").empty()) << run.mOutput;
        std::vector<std::string> spilled;
        for (const std::string& line : run.LinesStartingWith("label "))
        {
            if (line.ends_with(" spills"))
                spilled.push_back(line);
            // A text the language lacks shows its id: every label is a text of the language.
            EXPECT_FALSE(test::Pattern("label [^ ]+ [^ ]+ ([^ ]+) «\\1» .*").Matches(line)) << line;
        }
        EXPECT_TRUE(spilled.empty()) << testing::PrintToString(spilled);
        // Every text the screens' code puts on a button was measured on it: one naming a component
        // its screen has no button of (one renamed or gone) would drop out of the check unseen.
        EXPECT_TRUE(run.LinesStartingWith("unknown ").empty()) << run.mOutput;
        for (const std::string& text : kCodeTexts)
        {
            const size_t dot = text.find('.');
            const size_t equals = text.find('=');
            const std::string label = "label " + text.substr(0, dot) + " " + text.substr(dot + 1, equals - dot - 1) +
                                      " " + text.substr(equals + 1) + " ";
            EXPECT_FALSE(run.LinesStartingWith(label).empty()) << label << "\n" << run.mOutput;
        }
    }
}

}  // namespace
}  // namespace vel
