// Texture handles made and released on several threads while the render thread flushes frame after
// frame: every slot is freed exactly once, no release is lost to a flush it raced, and nothing races
// (ThreadSanitizer).
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureHandleManager.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
class TextureHandlesConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RenderCommands::CreateSyncObjects();
        TextureHandleManager::Init();
    }
    void TearDown() override
    {
        TextureHandleManager::Exit();
        RenderCommands::Exit();
    }
};

TEST_F(TextureHandlesConcurrencyTest, ReleasesRacingAFlushAreFreedOnceEach)
{
    constexpr int kReleasers = 3;
    constexpr int kHandlesEach = 3000;
    Texture2D texture;
    std::atomic<bool> releasing{true};
    std::atomic<int> finished{0};

    // The render thread: each frame drawn, its releases flushed, then the slot freed.
    std::thread render([&] {
        while (releasing.load() || RenderCommands::CanRead())
        {
            if (!RenderCommands::WaitCanRead(1))
                continue;
            TextureHandleManager::FlushReleases();
            RenderCommands::FinishRead(false);
        }
    });
    // The main thread publishes frames as fast as the ring lets it, so WRITE moves under the
    // releasing threads.
    std::thread main([&] {
        while (finished.load() < kReleasers)
        {
            RenderCommands::WaitUntilCanWrite();
            RenderCommands::FinishWrite();
        }
        // Three more frames: every release list is flushed once more.
        for (int frame = 0; frame < 3; ++frame)
        {
            RenderCommands::WaitUntilCanWrite();
            RenderCommands::FinishWrite();
        }
        releasing = false;
    });
    std::vector<std::vector<TextureHandle>> released(kReleasers);
    std::vector<std::thread> releasers;
    for (int r = 0; r < kReleasers; ++r)
    {
        releasers.emplace_back([&, r] {
            const HashGuid name("racing");
            for (int i = 0; i < kHandlesEach; ++i)
            {
                const TextureHandle handle = TextureHandleManager::CreateHandle(&texture, name);
                if (!handle.IsValid() || handle.GetTexture() != &texture)
                    break;
                TextureHandleManager::ReleaseHandle(handle);
                released[r].push_back(handle);
            }
            ++finished;
        });
    }
    for (std::thread& releaser : releasers)
        releaser.join();
    main.join();
    render.join();

    EXPECT_EQ(TextureHandleManager::GetUsedCount(), 0) << "every released slot was freed, once";
    for (const std::vector<TextureHandle>& handles : released)
    {
        EXPECT_EQ(handles.size(), static_cast<size_t>(kHandlesEach));
        for (TextureHandle handle : handles)
        {
            // A slot may since have come back to the same generation only after 256 reuses.
            const TextureData* data = TextureHandleManager::Get(handle);
            EXPECT_TRUE(data == nullptr || data->GetNextFree() != TextureData::kInUse);
        }
    }
}
}  // namespace
}  // namespace vel
