// Textures made on a loading thread and removed on the main thread while a render thread runs
// frames: each gets its GPU texture, reads back exactly, and every GPU texture goes in the end.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Os/Memory.h"
#include "Support/HeadlessRenderer.h"
#include "Support/WaitFor.h"

#include "RendererReadBack.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
constexpr int kTexturesMade = 40;
constexpr uint32_t kTextureBytes = 4 * 4 * 4;
// The white and blank textures of the draw manager, made at the first frame.
constexpr uint32_t kDrawManagerTextures = 2;

std::vector<uint8_t> TexelsOf(int index)
{
    return std::vector<uint8_t>(kTextureBytes, static_cast<uint8_t>(index * 5 + 1));
}

TEST(ForgeRendererConcurrencyTest, TexturesComeAndGoOnOtherThreadsWhileFramesRun)
{
    test::HeadlessRenderer renderer;
    ASSERT_TRUE(renderer.Start());
    const int32_t pooled = TextureHandleManager::GetUsedCount(TexturePool::Texture2D);

    std::atomic<bool> stop{false};
    std::atomic<uint32_t> frames{0};
    std::thread renderThread([&] {
        while (!stop.load())
        {
            if (ForgeRenderer::CmdRecord_BeginFrame())
            {
                test::HeadlessRenderer::ClearSwapChain(0.0f, 0.0f, 0.0f, 1.0f);
                ForgeRenderer::CmdRecord_EndFrame();
            }
            ++frames;
        }
        ForgeRenderer::ReleaseFrameContext();
    });

    // Even textures are made at once on the loading thread, odd ones at a frame begin.
    std::vector<Texture2D*> made(kTexturesMade, nullptr);
    std::thread loader([&made] {
        for (int i = 0; i < kTexturesMade; ++i)
        {
            const std::vector<uint8_t> texels = TexelsOf(i);
            auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(kTextureBytes));
            memcpy(pixels, texels.data(), kTextureBytes);
            made[i] = ForgeRenderer::CreateTexture2D(4, 4, SurfaceFormat::Color, pixels, kTextureBytes,
                                                     ("Loaded" + std::to_string(i)).c_str(), 0, 1, i % 2 == 0);
        }
        ForgeRenderer::GetRenderer()->ReleaseThreadContext();
    });
    loader.join();
    const uint32_t framesAfterLoading = frames.load();
    ASSERT_TRUE(test::WaitFor([&] { return frames.load() >= framesAfterLoading + 2; }));

    // The made-later half goes while frames run; the render thread frees their GPU textures.
    for (int i = 1; i < kTexturesMade; i += 2)
    {
        ASSERT_NE(made[i], nullptr);
        EXPECT_NE(made[i]->GetTextureResource(), nullptr) << i;
        ForgeRenderer::RemoveTexture(made[i], false);
    }
    const uint32_t framesAfterRemoving = frames.load();
    ASSERT_TRUE(test::WaitFor([&] { return frames.load() >= framesAfterRemoving + 4; }));
    stop = true;
    renderThread.join();

    EXPECT_EQ(ForgeRenderer::GetRenderer()->GetMemoryStats().mTextureCount, kDrawManagerTextures + kTexturesMade / 2)
        << "the GPU textures removed while frames ran are gone";
    {
        test::RendererReadBack readBack;
        for (int i = 0; i < kTexturesMade; i += 2)
        {
            ASSERT_NE(made[i], nullptr);
            EXPECT_EQ(readBack.Read(made[i]), TexelsOf(i)) << i;
            ForgeRenderer::RemoveTexture(made[i], true);
        }
    }
    EXPECT_EQ(ForgeRenderer::GetRenderer()->GetMemoryStats().mTextureCount, kDrawManagerTextures);
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::Texture2D), pooled);
}

}  // namespace
}  // namespace vel
