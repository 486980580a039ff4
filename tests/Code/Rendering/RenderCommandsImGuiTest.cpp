// The copy of Dear ImGui's draw data into the frame being recorded: lists merged with their
// offsets raised, growth past the reserved buffers reported, and the empty cases.
#include "Code/Rendering/RenderCommandDrawImGui.h"
#include "Code/Rendering/RenderCommandKind.h"
#include "Code/Rendering/RenderCommands.h"
#include "Support/AssertRecorder.h"
#include "Support/ImGuiCapture.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vel
{
namespace
{

class RenderCommandsImGuiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
    }
    void TearDown() override { RenderCommands::Exit(); }

    // A list of `commands` commands over `indices` indices and `vertices` vertices; command k counts
    // k + 1 elements from index offset 10k and vertex offset k, so every offset can be traced.
    std::unique_ptr<ImDrawList> MakeList(int commands, int indices, int vertices, ImDrawListFlags flags)
    {
        auto list = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
        list->Flags = flags;
        list->CmdBuffer.resize(commands);
        for (int k = 0; k < commands; ++k)
        {
            list->CmdBuffer[k] = ImDrawCmd();
            list->CmdBuffer[k].ElemCount = static_cast<unsigned int>(k + 1);
            list->CmdBuffer[k].IdxOffset = static_cast<unsigned int>(10 * k);
            list->CmdBuffer[k].VtxOffset = static_cast<unsigned int>(k);
        }
        list->IdxBuffer.resize(indices);
        for (int i = 0; i < indices; ++i)
            list->IdxBuffer[i] = static_cast<ImDrawIdx>(1000 * mLists.size() + i);
        list->VtxBuffer.resize(vertices);
        for (int v = 0; v < vertices; ++v)
            list->VtxBuffer[v].pos = ImVec2(static_cast<float>(mLists.size()), static_cast<float>(v));
        return list;
    }

    test::ImGuiCapture mImGui;
    std::vector<std::unique_ptr<ImDrawList>> mLists;
};

TEST_F(RenderCommandsImGuiTest, ListsOfThreeAndFourCommandsMergeWithRaisedOffsets)
{
    mLists.push_back(MakeList(3, 30, 20, ImDrawListFlags_AntiAliasedLines));
    mLists.push_back(MakeList(4, 12, 8, ImDrawListFlags_AllowVtxOffset));
    ImDrawList* lists[] = {mLists[0].get(), mLists[1].get()};
    ImDrawData source;
    source.Valid = true;
    source.CmdListsCount = 2;
    source.TotalIdxCount = 42;
    source.TotalVtxCount = 28;
    source.CmdLists = lists;
    source.DisplayPos = ImVec2(3.0f, 4.0f);
    source.DisplaySize = ImVec2(320.0f, 200.0f);

    RenderCommandDrawImGui* command = RenderCommands::GetWriteImGuiCommand();
    ASSERT_NE(command, nullptr);
    test::AssertRecorder asserts;
    RenderCommands::CopyImGuiDrawData(0, *command, source, command->mDrawData);

    // Four commands are reserved: the seventh grows the buffer after the report.
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(asserts.Records()[0].mExpression, "newSize < drawList->CmdBuffer.Capacity");
    EXPECT_EQ(asserts.Records()[0].mMessage, "Warning: ImGui::ImDrawList CmdBuffer capacity exceeded. New size: 7");
    const ImDrawData& copy = command->mDrawData;
    ASSERT_EQ(copy.CmdListsCount, 1);
    EXPECT_EQ(copy.TotalIdxCount, 42);
    EXPECT_EQ(copy.TotalVtxCount, 28);
    EXPECT_EQ(copy.DisplayPos.x, 3.0f);
    EXPECT_EQ(copy.DisplaySize.y, 200.0f);
    const ImDrawList& merged = *copy.CmdLists[0];
    EXPECT_EQ(&merged, &command->mDrawList);
    ASSERT_EQ(merged.CmdBuffer.Size, 7);
    ASSERT_EQ(merged.IdxBuffer.Size, 42);
    ASSERT_EQ(merged.VtxBuffer.Size, 28);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(merged.CmdBuffer[k].IdxOffset, 10u * k);
        EXPECT_EQ(merged.CmdBuffer[k].VtxOffset, static_cast<unsigned int>(k));
    }
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(merged.CmdBuffer[3 + k].ElemCount, static_cast<unsigned int>(k + 1));
        EXPECT_EQ(merged.CmdBuffer[3 + k].IdxOffset, 10u * k + 30u);
        EXPECT_EQ(merged.CmdBuffer[3 + k].VtxOffset, static_cast<unsigned int>(k) + 20u);
    }
    // Indices stay relative to their own list; the vertices follow each other.
    EXPECT_EQ(merged.IdxBuffer[29], 29);
    EXPECT_EQ(merged.IdxBuffer[30], 1000);
    EXPECT_EQ(merged.VtxBuffer[19].pos.y, 19.0f);
    EXPECT_EQ(merged.VtxBuffer[20].pos.x, 1.0f);
    EXPECT_EQ(merged.VtxBuffer[20].pos.y, 0.0f);
    EXPECT_EQ(merged.Flags, ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AllowVtxOffset);

    // The grown buffer keeps its size: the same copy again reports nothing.
    asserts.Clear();
    RenderCommands::CopyImGuiDrawData(0, *command, source, command->mDrawData);
    EXPECT_EQ(asserts.Count(), 0u);
    EXPECT_EQ(command->mDrawList.CmdBuffer.Size, 7);
}

TEST_F(RenderCommandsImGuiTest, AFrameWithoutListsOrContextCopiesNothingToDraw)
{
    RenderCommandDrawImGui* command = RenderCommands::GetWriteImGuiCommand();
    ASSERT_NE(command, nullptr);
    ImDrawData empty;
    empty.Valid = true;
    RenderCommands::CopyImGuiDrawData(0, *command, empty, command->mDrawData);
    EXPECT_EQ(command->mDrawData.CmdListsCount, 0);

    // A rendered frame with no window has no lists to show.
    ImGui::NewFrame();
    ImGui::Render();
    RenderCommands::AddImGui();
    EXPECT_EQ(command->mViewportCount, 1u);
    EXPECT_EQ(command->mDrawData.CmdListsCount, 0);
    RenderCommands::FinishWrite();
    ASSERT_EQ(RenderCommands::GetReadOrderCount(), 1u);
    EXPECT_EQ(GetOrderKind(RenderCommands::GetReadOrder(0)), RenderCommandKind::ImGui);
    EXPECT_EQ(RenderCommands::GetReadImGuiCommand(), command);
    RenderCommands::FinishRead(false);

    // A new frame begun and not rendered has no draw data.
    ImGui::NewFrame();
    RenderCommandDrawImGui* next = RenderCommands::GetWriteImGuiCommand();
    RenderCommands::AddImGui();
    EXPECT_EQ(next->mViewportCount, 0u);
    ImGui::EndFrame();
}

TEST(RenderCommandsImGuiNoContextTest, WithoutAnImGuiContextTheCommandShowsNothing)
{
    RenderCommands::CreateSyncObjects();
    RenderCommands::Initialize(test::SmallRingCapacities());
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    RenderCommands::AddImGui();
    EXPECT_EQ(RenderCommands::GetWriteImGuiCommand()->mViewportCount, 0u);
    RenderCommands::Exit();
    EXPECT_EQ(RenderCommands::GetWriteImGuiCommand(), nullptr);
    RenderCommands::AddImGui();
}

}  // namespace
}  // namespace vel
