// The editor window framework on a headless ImGui context: the launcher's "Stay on Top" close and
// reopen over two frames, its buttons, the auto-open options, and the two boxes that the framework
// never closes. Widgets are found by their shown text through the debug GUI's text seam.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ImAssetSwatch.h"
#include "Code/Debug/ImGoToBox.h"
#include "Code/Debug/ImGroupEditor.h"
#include "Code/Debug/ImGuiShownText.h"
#include "Code/Debug/ImMapProperties.h"
#include "Code/Debug/ImPhysicalProperties.h"
#include "Code/Debug/ImTemplateEditor.h"
#include "Code/Debug/ImThingSelectBox.h"
#include "Code/Debug/LiveEditorWindow.h"
#include "Support/AssertRecorder.h"
#include "Support/ImGuiCapture.h"

#include <cstring>
#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class LiveEditorWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Reset();
        sImGuiTextRecorder = [this](const ImGuiShownText& text) { mTexts.push_back(text); };
        LiveEditorWindow::sCallRecorder = [this](const std::string& call) { mCalls.push_back(call); };
    }

    void TearDown() override
    {
        sImGuiTextRecorder = nullptr;
        LiveEditorWindow::sCallRecorder = nullptr;
        Reset();
    }

    static void Reset()
    {
        for (LiveEditorWindow* window : Windows())
            window->LiveEditorWindow::Close();
        sGoToBox.Close();
        sThingSelectBox.Close();
        LiveEditorWindow::sEditorWindowsMenuOpen = false;
        LiveEditorWindow::sShowImGuiDemo = false;
        LiveEditorWindow::sReopenStep = 2;
        ConfigOptions::EditorWindowsStayOnTop = true;
        ConfigOptions::EditorWindowAutoOpenAssetSwatch = false;
        ConfigOptions::EditorWindowAutoOpenMapProperties = false;
        ConfigOptions::EditorWindowAutoOpenPhysicalProperties = false;
        ConfigOptions::EditorWindowAutoOpenTemplateEditor = false;
        ConfigOptions::EditorWindowAutoOpenGroupEditor = false;
    }

    // The five windows the framework opens and closes, in the order of their options.
    static std::array<LiveEditorWindow*, 5> Windows()
    {
        return {&sAssetSwatch, &sMapProperties, &sPhysicalProperties, &sTemplateEditor, &sGroupEditor};
    }

    static std::array<bool, 5> OpenFlags()
    {
        std::array<bool, 5> flags{};
        for (size_t i = 0; i < flags.size(); ++i)
            flags[i] = Windows()[i]->mOpen;
        return flags;
    }

    // One frame of DrawAll; the texts it showed are kept.
    void Frame()
    {
        mTexts.clear();
        mCapture.Frame([] { LiveEditorWindow::DrawAll(); });
    }

    // A left click on the launcher's widget of that text: the mouse over it for a frame, then down
    // in one frame and up in the next. A window shows its items from its second frame on.
    void Click(const std::string& text)
    {
        Frame();
        const ImGuiShownText* found = nullptr;
        for (const ImGuiShownText& shown : mTexts)
            found = found == nullptr && shown.mWindow == "Editor Windows" && shown.mText == text ? &shown : found;
        ASSERT_NE(found, nullptr) << text;
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(found->mX + found->mWidth / 2.0f, found->mY + found->mHeight / 2.0f);
        Frame();
        io.MouseDown[0] = true;
        Frame();
        io.MouseDown[0] = false;
        Frame();
    }

    test::ImGuiCapture mCapture;
    std::vector<ImGuiShownText> mTexts;
    std::vector<std::string> mCalls;
};

TEST_F(LiveEditorWindowTest, StayOnTopClosesTheFiveInOneFrameAndReopensTheRecordedOnesInTheNext)
{
    sMapProperties.mOpen = true;
    sGroupEditor.mOpen = true;
    sGoToBox.mOpen = true;
    sThingSelectBox.mOpen = true;
    LiveEditorWindow::sShowImGuiDemo = true;
    LiveEditorWindow::sEditorWindowsMenuOpen = true;
    Frame();
    Click("Stay on Top");
    EXPECT_FALSE(ConfigOptions::EditorWindowsStayOnTop);
    // The options took the open state before anything closed.
    EXPECT_TRUE(ConfigOptions::EditorWindowAutoOpenMapProperties);
    EXPECT_TRUE(ConfigOptions::EditorWindowAutoOpenGroupEditor);
    EXPECT_FALSE(ConfigOptions::EditorWindowAutoOpenTemplateEditor);
    EXPECT_EQ(LiveEditorWindow::sReopenStep, 0);

    Frame();
    EXPECT_EQ(OpenFlags(), (std::array<bool, 5>{false, false, false, false, false}));
    EXPECT_FALSE(LiveEditorWindow::sShowImGuiDemo);
    EXPECT_TRUE(sGoToBox.mOpen);
    EXPECT_TRUE(sThingSelectBox.mOpen);
    EXPECT_EQ(LiveEditorWindow::sReopenStep, 1);

    LiveEditorWindow::sEditorWindowsMenuOpen = false;
    Frame();
    EXPECT_EQ(OpenFlags(), (std::array<bool, 5>{false, true, false, false, true}));
    EXPECT_TRUE(LiveEditorWindow::sEditorWindowsMenuOpen);
    EXPECT_EQ(LiveEditorWindow::sReopenStep, 2);
}

TEST_F(LiveEditorWindowTest, ALauncherButtonOpensItsWindowOrKeepsItOpenAndStoresTheOptions)
{
    LiveEditorWindow::sEditorWindowsMenuOpen = true;
    Frame();
    Click("Template Editor");
    EXPECT_TRUE(sTemplateEditor.mOpen);
    EXPECT_TRUE(ConfigOptions::EditorWindowAutoOpenTemplateEditor);
    Click("Template Editor");
    EXPECT_TRUE(sTemplateEditor.mOpen);
    EXPECT_EQ(OpenFlags(), (std::array<bool, 5>{false, false, false, true, false}));
    // While editing the window is drawn under its title.
    const bool editing = ConfigOptions::EditingMode;
    ConfigOptions::EditingMode = true;
    mTexts.clear();
    Frame();
    ConfigOptions::EditingMode = editing;
    EXPECT_NE(std::find_if(mTexts.begin(), mTexts.end(),
                           [](const ImGuiShownText& text) {
                               return text.mWindow == "Template Editor" && text.mText == "Grab Template";
                           }),
              mTexts.end());
    Click("ImGui Demo Window");
    EXPECT_TRUE(LiveEditorWindow::sShowImGuiDemo);
}

TEST_F(LiveEditorWindowTest, WithTheLauncherHiddenOpenWindowsKeepDrawing)
{
    sPhysicalProperties.mOpen = true;
    const bool editing = ConfigOptions::EditingMode;
    ConfigOptions::EditingMode = true;
    Frame();
    ConfigOptions::EditingMode = editing;
    bool launcher = false;
    for (const ImGuiShownText& text : mTexts)
        launcher = launcher || text.mWindow == "Editor Windows";
    EXPECT_FALSE(launcher);
    EXPECT_TRUE(sPhysicalProperties.mOpen);
    EXPECT_NE(std::find_if(mTexts.begin(), mTexts.end(),
                           [](const ImGuiShownText& text) { return text.mWindow == "Physical Property Editor"; }),
              mTexts.end());
}

TEST_F(LiveEditorWindowTest, AutoOpenCloseAllAndTheBoxesOwnOpenAndClose)
{
    ConfigOptions::EditorWindowAutoOpenAssetSwatch = true;
    ConfigOptions::EditorWindowAutoOpenPhysicalProperties = true;
    LiveEditorWindow::AutoOpen();
    EXPECT_EQ(OpenFlags(), (std::array<bool, 5>{true, false, true, false, false}));
    EXPECT_TRUE(LiveEditorWindow::sEditorWindowsMenuOpen);

    std::strcpy(sGoToBox.mQuery, "101");
    sGoToBox.Open();
    EXPECT_EQ(sGoToBox.mQuery[0], '\0');
    sThingSelectBox.Open();
    sThingSelectBox.mCandidates = {101, 102};
    sThingSelectBox.mPicked = {false, false};
    LiveEditorWindow::CloseAll();
    EXPECT_EQ(OpenFlags(), (std::array<bool, 5>{false, false, false, false, false}));
    EXPECT_TRUE(sGoToBox.mOpen);
    EXPECT_TRUE(sThingSelectBox.mOpen);
    EXPECT_EQ(sThingSelectBox.mCandidates.size(), 2u);
    sThingSelectBox.Close();
    EXPECT_TRUE(sThingSelectBox.mCandidates.empty());
    EXPECT_TRUE(sThingSelectBox.mPicked.empty());

    // Storing takes the flags as they are now, in the options' order.
    sGroupEditor.mOpen = true;
    LiveEditorWindow::StoreAutoOpenOptions();
    EXPECT_FALSE(ConfigOptions::EditorWindowAutoOpenAssetSwatch);
    EXPECT_TRUE(ConfigOptions::EditorWindowAutoOpenGroupEditor);
    LiveEditorWindow::HideMenu();
    EXPECT_FALSE(LiveEditorWindow::sEditorWindowsMenuOpen);
    // No operating-system window carries a title on the one viewport.
    EXPECT_EQ(sMapProperties.BringToFront(), 0);
}

TEST_F(LiveEditorWindowTest, ADroppedImageReachesTheAssetSwatchAndNothingDrawsOutsideAFrame)
{
    {
        // Outside the texture folder: the swatch reports it and keeps its new obstacle.
        test::AssertRecorder asserts;
        LiveEditorWindow::OnFileDropped("/tmp/Rock.png");
        EXPECT_TRUE(asserts.Saw("/tmp/Rock.png is not located in correct texture path"));
    }
    EXPECT_STREQ(sAssetSwatch.mNewObstacleArgs.Name, "");
    sMapProperties.mOpen = true;
    LiveEditorWindow::sEditorWindowsMenuOpen = true;
    LiveEditorWindow::DrawAll();
    EXPECT_TRUE(mTexts.empty());
}

}  // namespace
}  // namespace vel
