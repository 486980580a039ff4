// The renderer's end of a frame on the headless renderer with the debug layer on: the Dear ImGui
// pass drawing a recorded window over the scene, the GPU crash breadcrumbs recorded around batches
// and the pass, and the dumps a faulted frame logs. One renderer serves the whole suite.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Platform/Gpu/GpuCommandBuffer.h"
#include "Platform/Gpu/GpuCommandList.h"
#include "Platform/Gpu/GpuDebugMessages.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuQueue.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"
#include "Support/ImGuiCapture.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// The swap chain, the ImGui display and the expected pictures share this size, so one ImGui unit
// is one pixel and a read-back can be compared byte for byte.
constexpr uint32_t kWidth = 128;
constexpr uint32_t kHeight = 64;

struct Rgb
{
    uint8_t r, g, b;
};

// An RGBA picture of the swap chain's size, painted by the test.
struct Picture
{
    // Starts as zeros, alpha included, while a screenshot reads back opaque. A test therefore
    // fills the whole area with the background first.
    std::vector<uint8_t> mPixels = std::vector<uint8_t>(kWidth * kHeight * 4);

    // Later fills cover earlier ones, so calls are chained in drawing order. The rectangle is not
    // clipped and has to lie inside the picture.
    Picture& Fill(const Rectangle& rect, Rgb colour)
    {
        for (int32_t y = rect.y; y < rect.y + rect.height; ++y)
            for (int32_t x = rect.x; x < rect.x + rect.width; ++x)
            {
                // For x = 100 and y = 40 the offset is (40 * 128 + 100) * 4 = 20880.
                uint8_t* pixel = &mPixels[(y * kWidth + x) * 4];
                pixel[0] = colour.r;
                pixel[1] = colour.g;
                pixel[2] = colour.b;
                pixel[3] = 255;
            }
        return *this;
    }
};

// The renderer is started once for the suite, while the command ring and the textures are made for
// one test and released after it. Breadcrumbs, dump lists and the failure flag are globals that
// carry over, so tests compare differences or put back what they changed.
class ForgeRendererImGuiTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The options are saved and overridden before the start, and put back only after the
        // renderer is gone, so its shutdown still runs under the settings it started with.
        sApiValidation = ConfigOptions::DebugApiValidation;
        sBlit = ConfigOptions::UseSwapchainBlit;
        ConfigOptions::DebugApiValidation = true;
        ConfigOptions::UseSwapchainBlit = false;
        sRenderer.emplace();
        // The result is kept and asserted in SetUp, so a failed start fails the tests there
        // instead of letting them run without a renderer.
        sStarted = sRenderer->Start(kWidth, kHeight);
    }
    static void TearDownTestSuite()
    {
        sRenderer.reset();
        ConfigOptions::DebugApiValidation = sApiValidation;
        ConfigOptions::UseSwapchainBlit = sBlit;
    }

    void SetUp() override
    {
        ASSERT_TRUE(sStarted);
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
    }
    void TearDown() override
    {
        // The ring goes before the textures, because recorded commands may still refer to them.
        RenderCommands::Exit();
        for (Texture2D* texture : mTextures)
            ForgeRenderer::RemoveTexture(texture, true);
    }

    // A texture of 16 x 16 texels, its left half `left` and its right half `right`.
    Texture2D* Halves(Rgb left, Rgb right, bool immediate)
    {
        constexpr uint32_t kSide = 16;
        // Not freed here: the block is handed to the texture creation together with the pixels.
        auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(kSide * kSide * 4));
        for (uint32_t i = 0; i < kSide * kSide; ++i)
        {
            // The remainder is the column, so columns 0 to 7 take the left colour and 8 to 15 the
            // right one.
            const Rgb colour = i % kSide < kSide / 2 ? left : right;
            // The texels are stored blue first, the reverse of the red-first order in Picture and
            // in the screenshots.
            pixels[i * 4] = colour.b;
            pixels[i * 4 + 1] = colour.g;
            pixels[i * 4 + 2] = colour.r;
            pixels[i * 4 + 3] = 255;
        }
        Texture2D* texture = ForgeRenderer::CreateTexture2D(kSide, kSide, SurfaceFormat::Color, pixels,
                                                            kSide * kSide * 4, "halves", 0, 1, immediate);
        // TearDown removes everything in this list. A test that removes a texture itself has to
        // take it out of the list as well.
        mTextures.push_back(texture);
        return texture;
    }
    Texture2D* Solid(Rgb colour) { return Halves(colour, colour, true); }

    // The scene of a frame: the swap chain cleared, one opaque quad.
    void RecordScene(Rgb clear, Texture2D* quad, const Rectangle& where)
    {
        // Target, clear and viewport are recorded before the batch, as they apply to what follows.
        // The batch is needed too: a clear alone stays pending and would not make the frame
        // present.
        RenderCommands::AddSetRenderTarget(ForgeRenderer::GetSwapChainTarget(), nullptr, nullptr);
        RenderCommands::AddClear(Color(clear.r, clear.g, clear.b, 255), true, false, false);
        RenderCommands::AddSetViewport(Rectangle(0, 0, kWidth, kHeight));
        RenderCommands::AddBegin(ForgeCommonBlendState::Opaque, ForgeCommonDepthState::None, 0,
                                 static_cast<uint8_t>(ShaderEffectType::Blit2D), RenderParams(), Matrix4::Identity());
        RenderCommands::AddDraw2D(quad, where, Color(0xFFFFFFFFu), Rectangle(0, 0, -1, -1));
        RenderCommands::AddEnd();
    }

    // Plays the render thread's part on the test's own thread, so it may run only after
    // FinishWrite has closed the recorded frame.
    static void ReplayFrame()
    {
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
    }

    // The size is dropped because the swap chain keeps the suite's size. An empty result means
    // that no screenshot was taken.
    static std::vector<uint8_t> ReadBack()
    {
        std::vector<uint8_t> pixels;
        uint32_t width = 0;
        uint32_t height = 0;
        ForgeRenderer::ReadBackScreenshot(pixels, width, height);
        return pixels;
    }

    // An optional, so the renderer is built and destroyed by the suite's set-up and tear-down and
    // not during static initialisation.
    static inline std::optional<test::HeadlessRenderer> sRenderer;
    static inline bool sStarted = false;
    static inline bool sApiValidation = false;
    static inline bool sBlit = false;
    std::vector<Texture2D*> mTextures;
};

// A square-cornered window without decoration whose background is `colour`.
void DrawWindow(ImVec2 position, ImVec2 size, ImVec4 colour)
{
    // Position, size and background colour have to be set before Begin, which uses them for the
    // window it opens. End is called whatever Begin returns, and the pop balances the push.
    ImGui::SetNextWindowPos(position);
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, colour);
    ImGui::Begin("Overlay", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    ImGui::End();
    ImGui::PopStyleColor();
}

TEST_F(ForgeRendererImGuiTest, ARecordedWindowIsDrawnOverTheSceneFromTheFramesOwnCopy)
{
    test::ImGuiCapture imgui;
    // Needs a current ImGui context, so the capture is created first.
    ForgeRenderer::InitImGuiBackend();
    ImGuiIO& io = ImGui::GetIO();
    // With this flag ImGui may give draw commands a vertex offset, which lets 16-bit indices reach
    // past 65536 vertices.
    EXPECT_TRUE(io.BackendFlags & ImGuiBackendFlags_RendererHasVtxOffset);
    io.DisplaySize = ImVec2(kWidth, kHeight);
    ImGuiStyle& style = ImGui::GetStyle();
    // Rounding, border and smoothed edges are off, so the window covers whole pixels and an exact
    // comparison is possible.
    style.WindowRounding = 0.0f;
    style.WindowBorderSize = 0.0f;
    style.AntiAliasedFill = false;

    const Rgb background{20, 40, 60};
    const Rgb blue{10, 20, 200};
    RecordScene(background, Solid(blue), Rectangle(100, 40, 20, 20));
    imgui.Frame([] { DrawWindow(ImVec2(8.0f, 8.0f), ImVec2(48.0f, 32.0f), ImVec4(1.0f, 0.0f, 0.0f, 1.0f)); });
    // The draw data of the red window is copied here. If the replay used ImGui's live data, the
    // green window of the next frame would appear instead.
    RenderCommands::AddImGui();
    RenderCommands::FinishWrite();
    // ImGui's next frame goes on before the render thread draws the recorded one.
    imgui.Frame([] { DrawWindow(ImVec2(70.0f, 10.0f), ImVec2(40.0f, 40.0f), ImVec4(0.0f, 1.0f, 0.0f, 1.0f)); });

    // Earlier tests of the suite have already moved both counters, so the checks use the
    // difference.
    const uint32_t breadcrumbs = gBreadcrumbCount.load();
    const uint64_t presents = ForgeRenderer::GetPresentCount();
    ReplayFrame();
    EXPECT_EQ(ForgeRenderer::GetPresentCount(), presents + 1);
    Picture expected;
    expected.Fill(Rectangle(0, 0, kWidth, kHeight), background)
        .Fill(Rectangle(100, 40, 20, 20), blue)
        .Fill(Rectangle(8, 8, 48, 32), Rgb{255, 0, 0});
    EXPECT_EQ(ReadBack(), expected.mPixels);

    // The batch and the pass, each between its begin and end markers.
    ASSERT_EQ(gBreadcrumbCount.load(), breadcrumbs + 4);
    std::vector<uint32_t> markers;
    for (uint32_t i = breadcrumbs; i < breadcrumbs + 4; ++i)
        markers.push_back(gBreadcrumbData[i % ForgeRenderer::kBreadcrumbCount]);
    // The batch opens with its effect's number and closes with 50. The ImGui pass opens with 52
    // and closes with 53.
    EXPECT_EQ(markers, (std::vector<uint32_t>{static_cast<uint32_t>(ShaderEffectType::Blit2D), 50, 52, 53}));

    LogCapture log(kLogInfo);
    ForgeRenderer::DumpFrameShaders();
    // The current frame's list first: this frame's one batch.
    EXPECT_EQ(gShaderDumpLists[gShaderDumpSlot], std::vector<uint8_t>{static_cast<uint8_t>(ShaderEffectType::Blit2D)});
    // The other two lists may still hold batches from frames of earlier tests, so the number of
    // batch lines is added up here.
    size_t listed = 0;
    for (const std::vector<uint8_t>& list : gShaderDumpLists)
        listed += list.size();
    const std::vector<std::string> lines = log.Lines();
    // The 4 is the opening line plus a header for each of the three frames. The current frame
    // comes first, so its single batch is on the third line.
    ASSERT_EQ(lines.size(), 4u + listed) << "the dump's line, a line per frame and one per batch";
    EXPECT_NE(lines[0].find("== Starting Frame Dump == "), std::string::npos);
    EXPECT_NE(lines[1].find("== Shader dump for frame " + std::to_string(gShaderDumpSlot) + " =="), std::string::npos);
    EXPECT_NE(lines[2].find("ShaderEffectType::Blit2D"), std::string::npos);
    EXPECT_EQ(log.Count("== Shader dump for frame"), 3u);
}

TEST_F(ForgeRendererImGuiTest, AnImageShowsItsPartOfAGameTextureAndOneRemovedBeforeTheFrameIsDrawnIsLeftOut)
{
    test::ImGuiCapture imgui;
    ForgeRenderer::InitImGuiBackend();
    ImGui::GetIO().DisplaySize = ImVec2(kWidth, kHeight);
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0.0f;
    style.WindowBorderSize = 0.0f;
    // Without padding the first image starts exactly at the window's corner, at (8, 8).
    style.WindowPadding = ImVec2(0.0f, 0.0f);
    style.AntiAliasedFill = false;

    const Rgb background{20, 40, 60};
    const Rgb red{200, 10, 10};
    const Rgb green{10, 200, 10};
    // Its GPU texture is made by the frame begin of the replay, after the frame was recorded.
    Texture2D* deferred = Halves(red, green, false);
    Texture2D* removed = Halves(green, red, true);
    EXPECT_EQ(ForgeRenderer::GetImGuiTextureId(nullptr), nullptr);
    RecordScene(background, Solid(Rgb{10, 20, 200}), Rectangle(100, 40, 20, 20));
    imgui.Frame([&] {
        ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f));
        ImGui::SetNextWindowSize(ImVec2(48.0f, 32.0f));
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(1.0f, 1.0f, 0.0f, 1.0f));
        ImGui::Begin("Images", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        // The right half only, one texel a pixel.
        ImGui::Image(ForgeRenderer::GetImGuiTextureId(deferred), ImVec2(8.0f, 16.0f), ImVec2(0.5f, 0.0f),
                     ImVec2(1.0f, 1.0f));
        // Zero spacing puts the second image directly beside the first, from x = 16 to 32.
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::Image(ForgeRenderer::GetImGuiTextureId(removed), ImVec2(16.0f, 16.0f));
        ImGui::End();
        ImGui::PopStyleColor();
    });
    RenderCommands::AddImGui();
    RenderCommands::FinishWrite();
    // The recorded frame already contains this texture's image, so the replay meets an id whose
    // texture has been removed.
    ForgeRenderer::RemoveTexture(removed, false);
    // Taken out of the list so that TearDown does not remove it a second time.
    mTextures.erase(std::find(mTextures.begin(), mTextures.end(), removed));
    EXPECT_EQ(ForgeRenderer::GetImGuiTextureId(removed), nullptr);

    ReplayFrame();
    Picture expected;
    // The deferred image shows texture columns 8 to 15 across 8 pixels, hence a solid green strip
    // 8 wide and 16 high. Beside it, where the removed texture's image was placed, the yellow
    // window background stays visible.
    expected.Fill(Rectangle(0, 0, kWidth, kHeight), background)
        .Fill(Rectangle(100, 40, 20, 20), Rgb{10, 20, 200})
        .Fill(Rectangle(8, 8, 48, 32), Rgb{255, 255, 0})
        .Fill(Rectangle(8, 8, 8, 16), green);
    EXPECT_EQ(ReadBack(), expected.mPixels) << "the removed texture's image is not drawn, not even as the font";
}

TEST_F(ForgeRendererImGuiTest, TheBreadcrumbRingWrapsAndItsDumpStartsAtTheOldestMarker)
{
    // Starting from 0 puts marker i into slot i until the ring is full.
    gBreadcrumbCount = 0;
    ASSERT_TRUE(ForgeRenderer::CmdRecord_BeginFrame());
    // Markers 0 to 1001 name effects; the last one is no marker the dump knows.
    for (uint32_t i = 0; i < 1003; ++i)
        ForgeRenderer::RecordBreadcrumb(GetFrameCmd(), i == 1002 ? 49 : i % 49);
    ForgeRenderer::CmdRecord_EndFrame();
    // The markers are written by recorded GPU commands, so the queue has to finish before the
    // memory is read.
    waitQueueIdle(gGraphicsQueue);
    // The ring has 1000 slots. Markers 1000 to 1002 overwrite slots 0 to 2 and the count goes back
    // to 3, which is both the next slot to write and the oldest marker. Slot 0 then holds 1000 %
    // 49 = 20.
    EXPECT_EQ(gBreadcrumbCount.load(), 3u);
    EXPECT_EQ(gBreadcrumbData[0], 1000u % 49);
    EXPECT_EQ(gBreadcrumbData[3], 3u);

    test::AssertRecorder asserts;
    LogCapture log(kLogInfo);
    ForgeRenderer::DumpBreadcrumbs(gBreadcrumbCount.load(), gBreadcrumbData);
    const std::vector<std::string> lines = log.Lines();
    // The unknown marker 49 raises an assert and logs no line, which leaves 999 of 1000. The dump
    // runs from slot 3 round to slot 2. Slot 2 holds the unknown marker, so the last line comes
    // from slot 1, with effect 1001 % 49 = 21.
    ASSERT_EQ(lines.size(), 999u);
    EXPECT_NE(lines.front().find("Start Event: ShaderEffectType::AlphaMask"), std::string::npos) << "marker 3";
    EXPECT_NE(lines.back().find("Start Event: ShaderEffectType::GaussianBlurWithBloomExtract"), std::string::npos)
        << "marker 1001";
    EXPECT_EQ(asserts.Count(), 1u);
    EXPECT_TRUE(asserts.Saw("Unknown AfterCrash event"));

    // Every other marker by its name; a slot no marker reached is unused.
    const std::vector<uint32_t> named = {14, 50, 51, 52, 53, 54, 55};
    // Filled with the unused marker 51, then the first seven slots are overwritten. A count of 0
    // makes the dump start at slot 0, so its lines follow the order of the named markers.
    std::vector<uint32_t> ring(ForgeRenderer::kBreadcrumbCount, 51);
    std::copy(named.begin(), named.end(), ring.begin());
    log.Clear();
    ForgeRenderer::DumpBreadcrumbs(0, ring.data());
    const std::vector<std::string> dump = log.Lines();
    ASSERT_EQ(dump.size(), ForgeRenderer::kBreadcrumbCount);
    const char* texts[] = {"Start Event: ShaderEffectType::Default",
                           "End Event",
                           "Unused Event",
                           "Start Event: AFTERCRASH_IMGUI_BASE_BEGIN",
                           "End Event: AFTERCRASH_IMGUI_BASE_END",
                           "Start Event: AFTERCRASH_IMGUI_VP_BEGIN",
                           "End Event: AFTERCRASH_IMGUI_VP_END"};
    for (size_t i = 0; i < named.size(); ++i)
        EXPECT_NE(dump[i].find(texts[i]), std::string::npos) << dump[i];
    // Of the 1000 slots seven are named, but one of those is itself 51, so 1000 - 7 + 1 = 994
    // lines are expected.
    EXPECT_EQ(log.Count("Unused Event"), ForgeRenderer::kBreadcrumbCount - named.size() + 1);
}

// The hook is a free function, so its counter and the number of the allocation to fail are kept
// outside it.
int sAfterCrashAllocations = 0;
int sFailingAfterCrashAllocation = 0;

// The file check comes first and stops the evaluation when it fails, so allocations made elsewhere
// neither count nor fail. With 2 as the target, the first match passes and the second one fails.
bool FailOneAfterCrashAllocation(size_t, const char* file, int)
{
    return strstr(file, "AfterCrash.cpp") != nullptr && ++sAfterCrashAllocations == sFailingAfterCrashAllocation;
}

TEST_F(ForgeRendererImGuiTest, AFailedMarkerDeviceOrBufferTurnsTheBreadcrumbsOff)
{
    // The device is the library's first allocation, the buffer its second.
    for (int failing : {1, 2})
    {
        // Releasing first makes the creation below start from nothing and allocate the device and
        // the buffer again. The counter restarts for the same reason.
        ReleaseBreadcrumbs();
        sAfterCrashAllocations = 0;
        sFailingAfterCrashAllocation = failing;
        test::AssertRecorder asserts;
        LogCapture errors(kLogError);
        // Installed around this one call, so the frame recorded later allocates normally.
        Memory::SetFailureHook(FailOneAfterCrashAllocation);
        CreateBreadcrumbs();
        Memory::SetFailureHook(nullptr);
        EXPECT_FALSE(gBreadcrumbsEnabled) << failing;
        EXPECT_EQ(gBreadcrumbBuffer, nullptr);
        // Only the failed device raises this assert. The failed buffer is recognised by its error
        // line.
        EXPECT_EQ(asserts.Saw("gD3D12AfterCrashDevice"), failing == 1);
        EXPECT_TRUE(errors.Contains(failing == 1 ? "their marker device could not be made"
                                                 : "their marker buffer could not be made"));
        // Frames must still begin and end with the breadcrumbs off, and a marker request then has
        // to leave the command list empty.
        ASSERT_TRUE(ForgeRenderer::CmdRecord_BeginFrame());
        ForgeRenderer::RecordBreadcrumb(GetFrameCmd(), 14);
        EXPECT_TRUE(GetFrameCmd()->mCommands.empty()) << "nothing is recorded into a missing buffer";
        ForgeRenderer::CmdRecord_EndFrame();
    }
    // The remaining tests share this renderer, so working breadcrumbs are made again.
    ReleaseBreadcrumbs();
    CreateBreadcrumbs();
    EXPECT_TRUE(gBreadcrumbsEnabled);
}

TEST_F(ForgeRendererImGuiTest, TheValidationDumpLogsInOrderAndStopsScreenshots)
{
    ASSERT_TRUE(ForgeRenderer::CanCaptureScreenshot());
    // Messages left from earlier frames would shift the line numbers checked below.
    ForgeRenderer::GetRenderer()->GetDebugMessages()->Clear();
    // The last argument is the text's length: 11 characters here and 12 for the second message.
    ForgeRenderer::GetRenderer()->GetDebugMessages()->Add(1, "first fault", 11);
    ForgeRenderer::GetRenderer()->GetDebugMessages()->Add(2, "second fault", 12);
    test::AssertRecorder asserts;
    LogCapture log;
    EXPECT_EQ(ForgeRenderer::DumpValidationErrors(), 0);

    const std::vector<std::string> lines = log.Lines();
    // Two error lines, the begin and end lines of the breadcrumb dump, and one line for each slot
    // of the ring between them.
    ASSERT_EQ(lines.size(), 4u + ForgeRenderer::kBreadcrumbCount);
    EXPECT_NE(lines[0].find("D3D12 Error: first fault"), std::string::npos);
    EXPECT_NE(lines[1].find("D3D12 Error: second fault"), std::string::npos);
    EXPECT_NE(lines[2].find("Begin GPU Breadcrumb dump for vel cmd buffers"), std::string::npos);
    EXPECT_NE(lines.back().find("End GPU Breadcrumb dump for vel cmd buffers"), std::string::npos);
    EXPECT_FALSE(log.Contains("DebugApiValidation is not enabled")) << "it is on";
    // Both messages are logged, but a single assert is raised and it carries the last of them.
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(asserts.Records()[0].mMessage, "Rendering Validation Error: second fault");

    // After the fault no screenshot is taken: the request reads nothing and says why.
    EXPECT_FALSE(ForgeRenderer::CanCaptureScreenshot());
    log.Clear();
    EXPECT_TRUE(ReadBack().empty());
    EXPECT_TRUE(log.Contains("No screenshot is read back: the GPU failed in an earlier frame"));
    // The flag is global and would make the screenshots of later tests come back empty, so the
    // test clears it itself.
    gGpuFailureSeen = false;
}

}  // namespace
}  // namespace vel
