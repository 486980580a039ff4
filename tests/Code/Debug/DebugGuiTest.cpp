#include "Code/Debug/DebugGui.h"

#include "Code/Debug/ConfigOptions.h"

#include "ConfigOptionTestSupport.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace vel
{
namespace
{
class DebugGuiTest : public testing::Test
{
protected:
    void TearDown() override
    {
        if (mContext != nullptr)
            ImGui::DestroyContext(mContext);
        test::RestoreEveryOptionDefault();
    }

    ImGuiContext& CreateContext()
    {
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
    ConfigOptions::DebugOverlayFilterEdit = true;
    EXPECT_FALSE(DebugGuiWantsTextInput());
    EXPECT_TRUE(DebugGuiCapturesInput());
}

}  // namespace
}  // namespace vel
