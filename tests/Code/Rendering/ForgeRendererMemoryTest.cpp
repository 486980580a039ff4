/*
 * Checks the two graphics memory figures in both renderer states: with no renderer, dedicated and
 * shared memory both equal the machine's physical memory, and with a started headless renderer
 * they equal the fields of its adapter info.
 */
#include "Code/Rendering/ForgeRenderer.h"

#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/SystemInfo.h"
#include "Support/HeadlessRenderer.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
constexpr uint64_t kMiB = 1024 * 1024;

TEST(ForgeRendererMemoryTest, WithoutADeviceTheSoftwareRasterisersFiguresAreGiven)
{
    ASSERT_EQ(ForgeRenderer::GetRenderer(), nullptr);
    const uint64_t total = SystemInfo::GetTotalPhysicalMemory();
    EXPECT_EQ(ForgeRenderer::GetDedicatedVideoMemory(), total);
    // Capturing starts after the dedicated query, so the log line has to come from the shared one;
    // its megabyte figure is rounded down.
    LogCapture capture;
    EXPECT_EQ(ForgeRenderer::GetSharedSystemMemory(), total);
    EXPECT_TRUE(capture.Contains("Shared system graphics memory " + std::to_string(total / kMiB) + " MB"));
}

TEST(ForgeRendererMemoryTest, WithADeviceItsAdapterFiguresAreGiven)
{
    test::HeadlessRenderer renderer;
    ASSERT_TRUE(renderer.Start());
    const GpuAdapterInfo& adapter = ForgeRenderer::GetRenderer()->GetAdapterInfo();
    EXPECT_EQ(ForgeRenderer::GetDedicatedVideoMemory(), adapter.mDedicatedVideoMemory);
    EXPECT_EQ(ForgeRenderer::GetSharedSystemMemory(), adapter.mSharedSystemMemory);
}

}  // namespace
}  // namespace vel
