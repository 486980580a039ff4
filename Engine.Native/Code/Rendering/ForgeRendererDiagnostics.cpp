// What the renderer tells about a faulted frame: the GPU crash breadcrumbs recorded around batches
// and the ImGui pass, the debug layer's messages, and the effects of the last frames.
#include "Code/D3D12AfterCrash/AfterCrash.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Platform/Gpu/GpuCommandBuffer.h"
#include "Platform/Gpu/GpuDebugMessages.h"
#include "Platform/Os/Log.h"

#include <cstring>

namespace vel
{

// Leaves a trail of markers in GPU command buffers and turns it into log text when a frame faults.
// CreateBreadcrumbs makes the device, the marker buffer and its mapping, and RecordBreadcrumb then
// fills the buffer as a ring. DumpValidationErrors logs the debug layer's messages first and then
// has DumpBreadcrumbs walk that ring through the same mapping. DumpFrameShaders works apart from
// the ring, on the effect lists kept for each frame slot.
std::atomic<bool> gBreadcrumbsEnabled{false};
D3D12AfterCrash::Device* gD3D12AfterCrashDevice = nullptr;
D3D12AfterCrash::Buffer* gBreadcrumbBuffer = nullptr;
uint32_t* gBreadcrumbData = nullptr;
// Holds the last recorded slot plus one, not a running total: after the first record it stays
// between 1 and kBreadcrumbCount.
std::atomic<uint32_t> gBreadcrumbCount{0};

namespace
{
// The last effect id that begins a batch.
constexpr uint32_t kLastBatchEffectBreadcrumb = static_cast<uint32_t>(ShaderEffectType::ZOnly);
constexpr uint32_t kBreadcrumbImGuiViewportBegin = 54;
constexpr uint32_t kBreadcrumbImGuiViewportEnd = 55;
// The marker write happens once the work recorded before it has completed.
constexpr uint32_t kMarkerOutMode = static_cast<uint32_t>(GpuWriteImmediateMode::MarkerOut);
// Sizes both text arrays in DumpValidationErrors, so copying one whole array into the other fits.
constexpr uint32_t kDebugMessageChars = GpuDebugMessages::kMaxTextLength + 1;
}  // namespace

// Without DebugApiValidation nothing is created and the flag stays false. A failed device or
// buffer ends in the same state, after an error in the log.
void CreateBreadcrumbs()
{
    if (!ConfigOptions::DebugApiValidation)
        return;
    gBreadcrumbsEnabled = true;
    gBreadcrumbCount = 0;
    D3D12AfterCrash::CreateDevice(gRenderer, &gD3D12AfterCrashDevice);
    VEL_CHECK(gD3D12AfterCrashDevice != nullptr, "gD3D12AfterCrashDevice", nullptr);
    if (gD3D12AfterCrashDevice)
    {
        D3D12AfterCrash::BufferDesc desc;
        desc.mMarkerCount = ForgeRenderer::kBreadcrumbCount;
        void* mapped = nullptr;
        gD3D12AfterCrashDevice->CreateBuffer(&desc, &gBreadcrumbBuffer, &mapped);
        gBreadcrumbData = static_cast<uint32_t*>(mapped);
    }
    // Nothing may be recorded into a buffer that is not there.
    if (!gBreadcrumbBuffer || !gBreadcrumbData)
    {
        VEL_LOG(kLogError, "GPU crash breadcrumbs are off: their marker %s could not be made",
                gD3D12AfterCrashDevice ? "buffer" : "device");
        gBreadcrumbsEnabled = false;
    }
}

// The buffer goes before the device that made it, and the mapping is cleared with it, so
// RecordBreadcrumb returns early from then on.
void ReleaseBreadcrumbs()
{
    gBreadcrumbsEnabled = false;
    delete gBreadcrumbBuffer;
    gBreadcrumbBuffer = nullptr;
    gBreadcrumbData = nullptr;
    delete gD3D12AfterCrashDevice;
    gD3D12AfterCrashDevice = nullptr;
    gBreadcrumbCount = 0;
}

// Tile variants are recorded as the effect they stand in for. Their own ids lie past ZOnly, where
// the dump expects other markers: Blit2DTiles is 54 and BloomTileFill 55, which would read as the
// ImGui viewport's begin and end.
uint32_t BreadcrumbOfEffect(ShaderEffectType effect)
{
    switch (effect)
    {
    case ShaderEffectType::BloomMask:
    case ShaderEffectType::BloomTiles:
    case ShaderEffectType::BloomTileFill:
        return static_cast<uint32_t>(ShaderEffectType::BloomExtract);
    case ShaderEffectType::GaussianBlurTiles:
        return static_cast<uint32_t>(ShaderEffectType::GaussianBlur);
    case ShaderEffectType::GaussianBlurWithBloomExtractTiles:
        return static_cast<uint32_t>(ShaderEffectType::GaussianBlurWithBloomExtract);
    case ShaderEffectType::BloomCombineTiles:
        return static_cast<uint32_t>(ShaderEffectType::BloomCombine);
    case ShaderEffectType::Blit2DTiles:
        return static_cast<uint32_t>(ShaderEffectType::Blit2D);
    default:
        return static_cast<uint32_t>(effect);
    }
}

void ForgeRenderer::RecordBreadcrumb(GpuCmd* cmd, uint32_t value)
{
    if (!gBreadcrumbBuffer || !gBreadcrumbData)
        return;
    const uint32_t slot = gBreadcrumbCount.load() % kBreadcrumbCount;
    // The slot is reset from the CPU before the GPU write is recorded. If the GPU never gets that
    // far, the dump shows "Unused Event" instead of the value left from the previous lap.
    gBreadcrumbData[slot] = D3D12AfterCrash::kUnwrittenMarker;
    gBreadcrumbCount = slot + 1;
    gBreadcrumbBuffer->WriteMarker(cmd, slot, value, kMarkerOutMode);
}

void ForgeRenderer::DumpBreadcrumbs(uint32_t count, const uint32_t* data)
{
    if (!data)
        return;
    for (uint32_t i = 0; i < kBreadcrumbCount; ++i)
    {
        // The count names the slot after the newest, so a full ring prints oldest first. With the
        // last slot just written, count equals kBreadcrumbCount and the walk starts at slot 0.
        const uint32_t value = data[(count + i) % kBreadcrumbCount];
        if (value <= kLastBatchEffectBreadcrumb)
            VEL_LOG(kLogInfo, "Start Event: %s", GetShaderEffectName(static_cast<uint8_t>(value)));
        else if (value == kBreadcrumbBatchEnd)
            VEL_LOG(kLogInfo, "End Event");
        else if (value == D3D12AfterCrash::kUnwrittenMarker)
            VEL_LOG(kLogInfo, "Unused Event");
        else if (value == kBreadcrumbImGuiBegin)
            VEL_LOG(kLogInfo, "Start Event: AFTERCRASH_IMGUI_BASE_BEGIN");
        else if (value == kBreadcrumbImGuiEnd)
            VEL_LOG(kLogInfo, "End Event: AFTERCRASH_IMGUI_BASE_END");
        else if (value == kBreadcrumbImGuiViewportBegin)
            VEL_LOG(kLogInfo, "Start Event: AFTERCRASH_IMGUI_VP_BEGIN");
        else if (value == kBreadcrumbImGuiViewportEnd)
            VEL_LOG(kLogInfo, "End Event: AFTERCRASH_IMGUI_VP_END");
        else
            VEL_REPORT_NO_BREAK("false", nullptr, "Unknown AfterCrash event");
    }
}

// Marks the GPU failure before reporting anything, and returns 0 on every path.
int32_t ForgeRenderer::DumpValidationErrors()
{
    gGpuFailureSeen = true;
    if (!ConfigOptions::DebugApiValidation)
        VEL_LOG(kLogError,
                "DebugApiValidation is not enabled. Please enable this flag for validation error detection.");
    char lastError[kDebugMessageChars] = "No rendering validation error detected!";
    const uint32_t messages = gInfoQueue ? gInfoQueue->GetCount() : 0;
    for (uint32_t i = 0; i < messages; ++i)
    {
        char text[kDebugMessageChars];
        if (!gInfoQueue->GetText(i, text, sizeof(text)))
            continue;
        VEL_LOG(kLogError, "D3D12 Error: %s", text);
        // Each message is logged, but the closing report carries just the last one read, or the
        // default text if there was none.
        memcpy(lastError, text, sizeof(text));
    }
    if (gBreadcrumbsEnabled)
    {
        VEL_LOG(kLogInfo, "Begin GPU Breadcrumb dump for vel cmd buffers");
        DumpBreadcrumbs(gBreadcrumbCount.load(), gBreadcrumbData);
        VEL_LOG(kLogInfo, "End GPU Breadcrumb dump for vel cmd buffers");
    }
    // The fault goes on to the crash handling: the report must not stop it a second time.
    VEL_REPORT_NO_BREAK("false", nullptr, "Rendering Validation Error: %s", lastError);
    return 0;
}

void ForgeRenderer::DumpFrameShaders()
{
    VEL_LOG(kLogInfo, "== Starting Frame Dump == ");
    for (uint32_t i = 0; i < kFrameSlots; ++i)
    {
        // Starts at gShaderDumpSlot and wraps: with three slots and a value of 1 the order is 1,
        // 2, 0. The number logged is the slot, not a frame count.
        const uint32_t list = (i + gShaderDumpSlot) % kFrameSlots;
        VEL_LOG(kLogInfo, "== Shader dump for frame %d ==", static_cast<int>(list));
        for (const uint8_t effect : gShaderDumpLists[list])
            VEL_LOG(kLogInfo, "%s", GetShaderEffectName(effect));
    }
}

}  // namespace vel
