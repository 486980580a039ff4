// Recording the draw manager's primitives beside Dear ImGui recording the same shapes into a draw
// list (the peer): 10,000 lines, 1,000 circles of 32 segments and 1,000 filled rectangles. The draw
// manager records into a frame ring of its own size without a renderer (between frames the ring's
// slot is handed on and dropped, outside the timing); ImGui records between NewFrame and EndFrame
// into its background list. Compare each pair as a ratio from one run.
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommandKind.h"
#include "Code/Rendering/RenderCommands.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdint>

namespace
{
using namespace vel;

constexpr uint32_t kLines = 10000;
constexpr uint32_t kShapes = 1000;
constexpr uint32_t kCircleSegments = 32;
constexpr uint32_t kRingRecords = kShapes * kCircleSegments + 64;
constexpr float kArea = 1000.0f;
const Color kPrimitiveColour(0xFF40C0FFu);
constexpr ImU32 kImGuiColour = IM_COL32(255, 192, 64, 255);

float Spread(uint32_t i, uint32_t step)
{
    return static_cast<float>((i * step) % static_cast<uint32_t>(kArea));
}

// The frame ring with room for the largest of the three frames, and a Dear ImGui context with its
// font atlas built, made once.
struct PrimitiveScene
{
    ImGuiContext* mImGui = nullptr;

    PrimitiveScene()
    {
        RenderCommandCapacities capacities;
        capacities.mCommands[static_cast<uint32_t>(RenderCommandKind::Draw)] = kRingRecords;
        // Half a full order list already counts as a very large frame.
        capacities.mOrder = 4 * kRingRecords;
        capacities.mDrawables = kRingRecords;
        capacities.mDrawableExts = 16;
        capacities.mRenderMeshes = 64;
        capacities.mStaticMeshes = 16;
        capacities.mMeshBuildList = 64;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(capacities);
        DrawManager::EndFrameRecording();

        mImGui = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(kArea, kArea);
        io.IniFilename = nullptr;
        // The thick anti-aliased outlines pass 65,536 vertices; the list then splits its commands.
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }

    ~PrimitiveScene()
    {
        ImGui::DestroyContext(mImGui);
        RenderCommands::Exit();
    }
};

PrimitiveScene& Scene()
{
    static PrimitiveScene sScene;
    return sScene;
}

// Hands the recorded slot on and drops it, as a frame without a renderer does.
void DropRecordedFrame(benchmark::State& state)
{
    state.PauseTiming();
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    RenderCommands::DiscardReadSlot();
    RenderCommands::FinishRead(false);
    state.ResumeTiming();
}

void BM_DrawManagerLines(benchmark::State& state)
{
    Scene();
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kLines; ++i)
            DrawManager::DrawLine(Vector2(Spread(i, 7), Spread(i, 13)), Vector2(Spread(i, 11), Spread(i, 3)), 2.0f,
                                  kPrimitiveColour, true, 1.0f, 0.0f);
        DropRecordedFrame(state);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLines);
}
BENCHMARK(BM_DrawManagerLines)->Unit(benchmark::kMicrosecond);

void BM_ImGuiLines(benchmark::State& state)
{
    Scene();
    for (auto _ : state)
    {
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        for (uint32_t i = 0; i < kLines; ++i)
            list->AddLine(ImVec2(Spread(i, 7), Spread(i, 13)), ImVec2(Spread(i, 11), Spread(i, 3)), kImGuiColour, 2.0f);
        ImGui::EndFrame();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLines);
}
BENCHMARK(BM_ImGuiLines)->Unit(benchmark::kMicrosecond);

void BM_DrawManagerCircles(benchmark::State& state)
{
    Scene();
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kShapes; ++i)
            DrawManager::DrawCircle(Vector2(Spread(i, 7), Spread(i, 13)), 20.0f, static_cast<float>(kCircleSegments),
                                    kPrimitiveColour, true);
        DropRecordedFrame(state);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kShapes);
}
BENCHMARK(BM_DrawManagerCircles)->Unit(benchmark::kMicrosecond);

void BM_ImGuiCircles(benchmark::State& state)
{
    Scene();
    for (auto _ : state)
    {
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        for (uint32_t i = 0; i < kShapes; ++i)
            list->AddCircle(ImVec2(Spread(i, 7), Spread(i, 13)), 20.0f, kImGuiColour, kCircleSegments, 3.0f);
        ImGui::EndFrame();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kShapes);
}
BENCHMARK(BM_ImGuiCircles)->Unit(benchmark::kMicrosecond);

void BM_DrawManagerRectangles(benchmark::State& state)
{
    Scene();
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < kShapes; ++i)
            DrawManager::DrawRectangle(RectangleF(Spread(i, 7), Spread(i, 13), 16.0f, 12.0f), kPrimitiveColour);
        DropRecordedFrame(state);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kShapes);
}
BENCHMARK(BM_DrawManagerRectangles)->Unit(benchmark::kMicrosecond);

void BM_ImGuiRectangles(benchmark::State& state)
{
    Scene();
    for (auto _ : state)
    {
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        for (uint32_t i = 0; i < kShapes; ++i)
        {
            const ImVec2 corner(Spread(i, 7), Spread(i, 13));
            list->AddRectFilled(corner, ImVec2(corner.x + 16.0f, corner.y + 12.0f), kImGuiColour);
        }
        ImGui::EndFrame();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kShapes);
}
BENCHMARK(BM_ImGuiRectangles)->Unit(benchmark::kMicrosecond);

}  // namespace
