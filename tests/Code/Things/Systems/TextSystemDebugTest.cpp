/*
 * Draws the text system's debug window in a captured ImGui frame and checks the text and
 * highlights it produces, then tests two string helpers that need no world. The window tests
 * create boxes through script, pin them by hand and draw again, since pins and the font viewer's
 * flag are static state read while drawing. The helper tests run tables of cases through the
 * building of a translation search address and the parsing of a script position.
 */
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/Things/Systems/TextSystem.h"

#include "Support/ImGuiCapture.h"
#include "Support/TextThings.h"

#include <gtest/gtest.h>

#include <imgui.h>

#include <string>

namespace vel
{
namespace
{

class TextSystemDebugTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Both are static and outlive the test. TearDown runs before the fixture's members are
        // destroyed, so the set of raw box pointers is emptied while mWorld still exists.
        TextSystem::GetPinnedBoxes().clear();
        TextSystem::sFontExplorerOpen = false;
    }

    // Draws one frame holding only the debug window and returns the text captured from it. Pins
    // are also tidied here, so a test that changes a box has to draw again to see the effect.
    std::string Draw()
    {
        std::string scratch;
        return mImGui.Frame([&] {
            ImGui::Begin("Debug");
            TextSystem::DrawDebugWindow(scratch);
            ImGui::End();
        });
    }

    test::TextThings mWorld;
    test::ImGuiCapture mImGui;
};

TEST_F(TextSystemDebugTest, TheExplorerListsOnlyPinnedBoxesAndStartsTheColourCycleAtThePinCount)
{
    for (int32_t id = 1; id <= 3; ++id)
        ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = " + std::to_string(id) + ", RawText = 'box', FadeOpacity = 1 })"));
    // Two further boxes on id 3 add to the one it has, so three ids carry 1 + 1 + 3 = 5 boxes and
    // the pin count differs from the number of things.
    ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = 3, RawText = 'more', FadeOpacity = 1 })"));
    ASSERT_TRUE(mWorld.Run("CreateTextBox({ Id = 3, RawText = 'last', FadeOpacity = 1 })"));
    mWorld.Step();

    std::string shown = Draw();
    EXPECT_NE(shown.find("=== Textbox Explorer === (right-click textbox to pin it)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Memory Info"), std::string::npos);
    EXPECT_NE(shown.find("Textbox Leaks"), std::string::npos);
    EXPECT_NE(shown.find("Font Explorer"), std::string::npos);
    EXPECT_EQ(shown.find("(Id: 1)"), std::string::npos) << "neither hovered nor pinned";

    for (int32_t id = 1; id <= 3; ++id)
        for (GUIComponentTextBox* box : mWorld.Boxes(id))
            TextSystem::GetPinnedBoxes().insert(box);
    ASSERT_EQ(TextSystem::GetPinnedBoxes().size(), 5u);
    shown = Draw();
    EXPECT_NE(shown.find("(Id: 1)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("(Id: 3)"), std::string::npos);
    // The first highlight of the frame is red: five pins put the cycle at its second colour.
    const ImDrawList* background = ImGui::GetDrawData()->CmdLists[0];
    // Stops the test here if no highlight was drawn, as the next line reads the first vertex.
    ASSERT_FALSE(background->VtxBuffer.empty());
    EXPECT_EQ(background->VtxBuffer[0].col, IM_COL32(255, 0, 0, 64));

    // A box that is no longer shown leaves the pins.
    mWorld.Boxes(1).at(0)->Hide();
    // Drawing is what removes the hidden box, taking the pins from 5 to 4; Hide by itself is not
    // expected to do so.
    Draw();
    EXPECT_EQ(TextSystem::GetPinnedBoxes().size(), 4u);
}

TEST_F(TextSystemDebugTest, TheFontViewerOpensWithTheCheckBox)
{
    // Sets the flag directly in place of a click on the check box.
    TextSystem::sFontExplorerOpen = true;
    const std::string shown = Draw();
    EXPECT_NE(shown.find("Font Viewer"), std::string::npos) << shown;
}

TEST(TextSystemSearchTest, TheSearchAddressNamesTheLanguageAndEncodesTheText)
{
    // The language is lowercased and loses its hyphen, so zh-CN becomes zhcn, while the default
    // language searches under de. In the text, reserved characters and the bytes of a UTF-8
    // character are percent-encoded one by one, and the tilde stays as it is.
    const struct
    {
        const char* mLanguage;
        bool mIsDefault;
        const char* mText;
        const char* mExpected;
    } cases[] = {
        {"en", true, "Hello you", "https://tr.example/translate/0a1b/all/en-de?filter=basic&value=0#q=Hello%20you"},
        {"zh-CN", false, "a&b=c#d",
         "https://tr.example/translate/0a1b/all/en-zhcn?filter=basic&value=0#q=a%26b%3Dc%23d"},
        {"pt-BR", false, "\xC3\xA9~", "https://tr.example/translate/0a1b/all/en-ptbr?filter=basic&value=0#q=%C3%A9~"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(TextSystem::BuildTranslationSearchUrl("https://tr.example", "0a1b", test.mLanguage, test.mIsDefault,
                                                        test.mText),
                  test.mExpected);
}

TEST(TextSystemSearchTest, OnlyAPlainScriptNameWithALineOpensInTheEditor)
{
    // A name without extension gets .lua appended. Anything with a path separator, another
    // extension after .lua or a line that is no number is refused, so only a bare script name is
    // ever handed on.
    const struct
    {
        const char* mSource;
        bool mOpens;
        const char* mFile;
        int32_t mLine;
    } cases[] = {
        {"CreateTextBox() [Room.lua, Ln 12]", true, "Room.lua", 12},
        {"[DemoMaps, Ln 7]", true, "DemoMaps.lua", 7},
        {"[Room.lua, Ln x]", false, "", 0},
        {"[../secret.lua, Ln 3]", false, "", 0},
        {"[sub/Room.lua, Ln 3]", false, "", 0},
        {"[Room.lua.txt, Ln 3]", false, "", 0},
        {"no position", false, "", 0},
    };
    for (const auto& test : cases)
    {
        std::string file;
        int32_t line = 0;
        // The outputs are compared only for accepted sources; nothing is promised about them after
        // a refusal.
        ASSERT_EQ(TextSystem::ParseTextSource(test.mSource, file, line), test.mOpens) << test.mSource;
        if (test.mOpens)
        {
            EXPECT_EQ(file, test.mFile) << test.mSource;
            EXPECT_EQ(line, test.mLine) << test.mSource;
        }
    }
}

}  // namespace
}  // namespace vel
