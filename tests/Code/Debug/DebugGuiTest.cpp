/*
 * Checks the debug GUI in three parts: the input flags, the set-up and frame cycle without a
 * window, and the colour and position conversions. The first fixture makes a bare ImGui context
 * and sets its IO fields by hand, so the flag functions run with no fonts or frames. The second
 * goes through DebugGui2's Init, BeginFrame, EndFrame and Shutdown with a null window. ImGui's
 * current context, the options and the Resolution statics are global, so a test that changes them
 * has to put them back for the next one.
 */
#include "Code/Debug/DebugGui.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Charts/Charts.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/TempDir.h"

#include "ConfigOptionTestSupport.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

namespace vel
{
namespace
{
class DebugGuiTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // A test that made no context has nothing to destroy. Destroying the current context also
        // sets ImGui's current pointer to null, which the tests that assert there is no context
        // depend on.
        if (mContext != nullptr)
            ImGui::DestroyContext(mContext);
        test::RestoreEveryOptionDefault();
    }

    ImGuiContext& CreateContext()
    {
        // With no other context current, the new one becomes current, so the flag functions read
        // the same IO that a test edits through the returned reference.
        mContext = ImGui::CreateContext();
        return *mContext;
    }

    ImGuiContext* mContext = nullptr;
};

TEST_F(DebugGuiTest, WithoutAContextTheGuiOwnsNothing)
{
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    EXPECT_FALSE(DebugGuiWantsInput());
    EXPECT_FALSE(DebugGuiWantsTextInput());
    EXPECT_FALSE(DebugGuiCapturesInput());
}

TEST_F(DebugGuiTest, TheFlagsFollowImGuisWishes)
{
    ImGuiContext& context = CreateContext();
    EXPECT_FALSE(DebugGuiWantsInput());
    EXPECT_FALSE(DebugGuiCapturesInput());

    // A wish for text alone sets the text flag and the capture flag but not DebugGuiWantsInput, so
    // capture is the wider question.
    context.IO.WantTextInput = true;
    EXPECT_TRUE(DebugGuiWantsTextInput());
    EXPECT_TRUE(DebugGuiCapturesInput());
    EXPECT_FALSE(DebugGuiWantsInput());

    context.IO.WantTextInput = false;
    context.IO.WantCaptureMouse = true;  // over no window: the space belongs to ImGui
    EXPECT_TRUE(DebugGuiWantsInput());
    EXPECT_TRUE(DebugGuiCapturesInput());

    context.IO.WantCaptureMouse = false;
    context.HoveredIdUsingMouseWheel = true;  // only while ImGui wants the mouse at all
    EXPECT_FALSE(DebugGuiWantsInput());
}

TEST_F(DebugGuiTest, EditingTheOverlayFilterCapturesInputButNotTextInput)
{
    ImGuiContext& context = CreateContext();
    context.IO.WantTextInput = true;
    // WantTextInput is true as in the test above, yet the text answer turns false once the filter
    // is being edited; capture must still hold.
    ConfigOptions::DebugOverlayFilterEdit = true;
    EXPECT_FALSE(DebugGuiWantsTextInput());
    EXPECT_TRUE(DebugGuiCapturesInput());
}

// The set-up without a window (the tools' case): fonts, frames and the hand-over of draw data.
class DebugGuiSetUpTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The old values are saved before they are overwritten because TearDown puts them back. X
        // and Y need no saving, as the options return to their defaults there.
        mSavedContent = FileSystem::GetResourceDirectory(kResourceContent);
        FileSystem::SetResourceDirectory(kResourceContent, test::DataPath("../../Content"));
        mSavedScale = Resolution::sScale;
        mSavedViewport = Resolution::sViewport;
        ConfigOptions::X = 1280;
        ConfigOptions::Y = 720;
    }
    void TearDown() override
    {
        DebugGui2::Shutdown();
        FileSystem::SetResourceDirectory(kResourceContent, mSavedContent);
        Resolution::sScale = mSavedScale;
        Resolution::sViewport = mSavedViewport;
        test::RestoreEveryOptionDefault();
    }

    static void Init()
    {
        ASSERT_TRUE(DebugGui2::Init(nullptr));
        // Window places stay out of the working folder.
        ImGui::GetIO().IniFilename = nullptr;
    }

    std::string mSavedContent;
    Vector2 mSavedScale;
    Rectangle mSavedViewport;
};

TEST_F(DebugGuiSetUpTest, AnEmptyFontOptionGivesImGuisOwnFontAlone)
{
    ConfigOptions::DebugOverlayFont = "";
    Init();
    const ImGuiIO& io = ImGui::GetIO();
    // A merged font adds an entry to ConfigData but none to Fonts, so both sizes are checked to
    // show that one font stands alone.
    ASSERT_EQ(io.Fonts->Fonts.Size, 1);
    EXPECT_EQ(io.Fonts->ConfigData.Size, 1) << "no CJK font merged in";
    EXPECT_EQ(io.Fonts->Fonts[0]->FontSize, 13.0f);
    EXPECT_TRUE(io.Fonts->IsBuilt());
    EXPECT_EQ(io.DisplaySize.x, 1280.0f);
    EXPECT_EQ(io.DisplaySize.y, 720.0f);
    EXPECT_NE(io.ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange, 0);
    EXPECT_NE(Charts::GetCurrentContext(), nullptr);
    // No layout file is read or written in the game's working folder.
    EXPECT_EQ(io.IniFilename, nullptr);
}

TEST_F(DebugGuiSetUpTest, TheOptionsFontLoadsAtItsSizeAndAMissingOneFallsBack)
{
    ConfigOptions::DebugOverlayFontSize = 19.0f;
    Init();
    ASSERT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 1);
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 19.0f);
    // Shutdown has to clear both contexts, so that the next Init starts from nothing and reads the
    // changed font name.
    DebugGui2::Shutdown();
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    EXPECT_EQ(Charts::GetCurrentContext(), nullptr);

    ConfigOptions::DebugOverlayFont = "NoSuchFont.ttf";
    LogCapture log(kLogWarning);
    Init();
    // The size option is still 19 here, so 13 shows that ImGui's own font was loaded and that the
    // option's size is not applied to it.
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0]->FontSize, 13.0f);
    EXPECT_TRUE(log.Contains("NoSuchFont.ttf is missing"));
}

TEST_F(DebugGuiSetUpTest, FontsFollowTheDpiScaleAndTheFrameTheResolutionScale)
{
    // At 144 DPI (scale 1.5) a size of 19 loads at 28 pixels.
    EXPECT_EQ(DebugGui2::GetFontPixelSize(19.0f, 1.5f), 28.0f);
    EXPECT_EQ(DebugGui2::GetFontPixelSize(19.0f, 1.0f), 19.0f);
    // The font already carries the DPI scale in its pixels, so the frame's scale divides it out:
    // 28 pixels at 2.0 / 1.5 come to about 37.3, close to the 38 of size 19 at scale 2.
    EXPECT_FLOAT_EQ(DebugGui2::GetFontGlobalScale(2.0f, 1.5f), 2.0f / 1.5f);

    Init();
    // Changed after Init, so the value below shows that BeginFrame reads the scale for the frame
    // it opens.
    Resolution::sScale = Vector2(0.75f, 0.75f);
    DebugGui2::BeginFrame();
    EXPECT_EQ(ImGui::GetIO().FontGlobalScale, 0.75f);
    DebugGui2::EndFrame();
}

TEST_F(DebugGuiSetUpTest, ASecondBeginFrameJoinsTheOpenFrame)
{
    Init();
    DebugGui2::BeginFrame();
    // ImGui raises this count with each new frame, so an unchanged count shows that the second
    // BeginFrame opened none. A single EndFrame then closes it.
    const int frame = ImGui::GetFrameCount();
    DebugGui2::BeginFrame();
    EXPECT_EQ(ImGui::GetFrameCount(), frame);
    ImGui::SetNextWindowSize(ImVec2(200.0f, 100.0f));
    ImGui::Begin("Window");
    ImGui::Text("text");
    ImGui::End();
    DebugGui2::EndFrame();
    const ImDrawData* drawData = ImGui::GetDrawData();
    ASSERT_NE(drawData, nullptr);
    EXPECT_GE(drawData->CmdListsCount, 1);
    // Ending again without a frame is harmless.
    DebugGui2::EndFrame();
    DebugGui2::BeginFrame();
    EXPECT_EQ(ImGui::GetFrameCount(), frame + 1);
    DebugGui2::EndFrame();
}

TEST_F(DebugGuiSetUpTest, ARightClickEndsTypingInATextField)
{
    Init();
    char text[16] = "";
    const auto frame = [&text] {
        DebugGui2::BeginFrame();
        ImGui::SetNextWindowSize(ImVec2(200.0f, 100.0f));
        ImGui::Begin("Field");
        // Focus is asked for in the first frame only; asking again each frame would take it back
        // after the right click.
        if (ImGui::GetFrameCount() == 1)
            ImGui::SetKeyboardFocusHere();
        ImGui::InputText("name", text, sizeof(text));
        ImGui::End();
        DebugGui2::EndFrame();
    };
    // The focus lands in the frame after it was asked for; ImGui says so at the next frame's start.
    frame();
    frame();
    frame();
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    EXPECT_TRUE(DebugGuiWantsTextInput());
    // The point lies outside the window and the display, so the click lands on empty space.
    ImGui::GetIO().MousePos = ImVec2(5000.0f, 5000.0f);
    ImGui::GetIO().MouseDown[ImGuiMouseButton_Right] = true;
    frame();
    EXPECT_EQ(ImGui::GetCurrentContext()->NavWindow, nullptr);
    EXPECT_EQ(ImGui::GetCurrentContext()->ActiveId, 0u);
    // ActiveId is already 0, but WantTextInput is refreshed as a frame starts, so more frames run
    // before it is read.
    ImGui::GetIO().MouseDown[ImGuiMouseButton_Right] = false;
    frame();
    frame();
    EXPECT_FALSE(ImGui::GetIO().WantTextInput);
}

TEST(DebugGuiConversionTest, ColoursKeepTheirBytes)
{
    // Bytes are divided by 255: 128 / 255 = 0.50196 and 64 / 255 = 0.25098.
    const ImVec4 colour = ColorToImVec4(Color(255, 128, 0, 64));
    EXPECT_FLOAT_EQ(colour.x, 1.0f);
    EXPECT_NEAR(colour.y, 0.50196f, 0.000005f);
    EXPECT_FLOAT_EQ(colour.z, 0.0f);
    EXPECT_NEAR(colour.w, 0.25098f, 0.000005f);
    EXPECT_EQ(ColorToImU32(Color(0x80102030u)), IM_COL32(0x10, 0x20, 0x30, 0x80));
    // The given alpha replaces the colour's own rather than multiplying it: below, a colour with
    // alpha 0 still comes out with 0x7F.
    EXPECT_EQ(ColorToImU32WithAlpha(Color(0xFF102030u), 0), IM_COL32(0x10, 0x20, 0x30, 0));
    EXPECT_EQ(ColorToImU32WithAlpha(Color(0x00102030u), 0x7F), IM_COL32(0x10, 0x20, 0x30, 0x7F));
}

TEST(DebugGuiConversionTest, GamePositionsScaleOffsetAndRoundHalvesAway)
{
    const Vector2 savedScale = Resolution::sScale;
    const Rectangle savedViewport = Resolution::sViewport;
    Resolution::sScale = Vector2(0.5f, 0.5f);
    Resolution::sViewport = Rectangle(0, 60, 960, 540);
    const Vector2 origin = GameToScreenPos(Vector2(0.0f, 0.0f));
    EXPECT_EQ(origin.x, 0.0f);
    EXPECT_EQ(origin.y, 60.0f);
    const Vector2 corner = GameToScreenPos(Vector2(1920.0f, 1080.0f));
    EXPECT_EQ(corner.x, 960.0f);
    EXPECT_EQ(corner.y, 600.0f);
    // The offset is added before rounding: -1 * 0.5 + 60 = 59.5 gives 60, whereas rounding -0.5
    // first would give -1 and then 59.
    const Vector2 halves = GameToScreenPos(Vector2(1.0f, -1.0f));
    EXPECT_EQ(halves.x, 1.0f);
    EXPECT_EQ(halves.y, 60.0f) << "59.5 rounds up";
    Resolution::sViewport = Rectangle(0, 0, 960, 540);
    const Vector2 negative = GameToScreenPos(Vector2(-1.0f, 3.0f));
    EXPECT_EQ(negative.x, -1.0f) << "-0.5 rounds away from zero";
    EXPECT_EQ(negative.y, 2.0f) << "1.5 rounds away from zero";

    // Without an ImGui context the ImGui position is the screen position.
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    EXPECT_EQ(GameToImGuiScreenPos(Vector2(1920.0f, 1080.0f)).y, 540.0f);
    Resolution::sScale = savedScale;
    Resolution::sViewport = savedViewport;
}

}  // namespace
}  // namespace vel
