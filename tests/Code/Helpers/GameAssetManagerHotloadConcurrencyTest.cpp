// Two threads hot-loading one name at once: both get the one handle of the name and the name is
// counted once; when the file is missing both fail without a trace, and the name loads once its
// file appears. A load held in flight by its art file (a pipe) is waited for by a second load of
// the name, which takes its handle.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/HeadlessRenderer.h"
#include "Support/TempDir.h"
#include "Support/WaitFor.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <latch>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

class HotloadConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRenderer.Start());
        std::filesystem::create_directories(mDir.File("Content"));
        std::filesystem::create_directories(mDir.File("Assets/Textures"));
        mSavedContent = FileSystem::GetResourceDirectory(kResourceContent);
        FileSystem::SetResourceDirectory(kResourceContent, mDir.File("Content"));
        ConfigOptions::LiveCreateTextures = true;
        ConfigOptions::LiveCreateTexturesRetryAttempts = 2;
    }

    void TearDown() override
    {
        ConfigOptions::LiveCreateTextures = false;
        ConfigOptions::LiveCreateTexturesRetryAttempts = 10;
        mAssets.Dispose();
        FileSystem::SetResourceDirectory(kResourceContent, mSavedContent);
        mRenderer.Stop();
    }

    void WriteArt(const char* name, const char* extension = ".png") const
    {
        const std::vector<uint8_t> pixels(4 * 4 * 4, 0x40);
        // The image's format is read from its bytes, whatever the file's extension says.
        ASSERT_NE(stbi_write_png(mDir.File(std::string("Assets/Textures/") + name + extension).c_str(), 4, 4, 4,
                                 pixels.data(), 16),
                  0);
    }

    // The handles two threads get for the name, asked for at the same moment.
    std::array<TextureHandle, 2> LoadTogether(HashGuid name)
    {
        std::array<TextureHandle, 2> handles;
        std::latch start(2);
        std::vector<std::thread> threads;
        for (TextureHandle& handle : handles)
        {
            threads.emplace_back([this, name, &handle, &start] {
                start.arrive_and_wait();
                handle = mAssets.HotloadTexture(name, true, 2);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        return handles;
    }

    test::HeadlessRenderer mRenderer;
    test::TempDir mDir;
    std::string mSavedContent;
    GameAssetManager mAssets;
};

TEST_F(HotloadConcurrencyTest, BothThreadsGetATextureAndTheNameCountsOnce)
{
    WriteArt("Same");
    const std::array<TextureHandle, 2> handles = LoadTogether(HashGuid("Same"));
    EXPECT_TRUE(handles[0].IsValid());
    EXPECT_TRUE(handles[1] == handles[0]);
    EXPECT_EQ(mAssets.GetHotLoadedTextureCount(), 1u);
    EXPECT_TRUE(mAssets.FindPendingHotloadHandle(HashGuid("Same")) == handles[0]);
}

// The first load opens "Slow.png", a pipe, and is held there until the test closes the pipe's
// writing end; it then goes on to "Slow.jpg". The second load, started while the first is held,
// waits for it instead of loading the texture a second time.
TEST_F(HotloadConcurrencyTest, ASecondLoadWhileOneIsInFlightTakesItsHandle)
{
    const std::string pipe = mDir.File("Assets/Textures/Slow.png");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    WriteArt("Slow", ".jpg");
    const int32_t handlesBefore = TextureHandleManager::GetUsedCount();
    const int32_t texturesBefore = TextureHandleManager::GetUsedCount(TexturePool::Texture2D);
    LogCapture log;
    TextureHandle first;
    TextureHandle second;
    std::thread firstLoad([this, &first] { first = mAssets.HotloadTexture(HashGuid("Slow"), true, 1); });
    // Opening the writing end returns once the first load has opened the pipe: it is in flight.
    const int writer = open(pipe.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    std::thread secondLoad([this, &second] { second = mAssets.HotloadTexture(HashGuid("Slow"), true, 1); });
    const bool waited = test::WaitFor([&log] { return log.Contains("Hotload Slow waits for the load in flight"); });
    close(writer);
    firstLoad.join();
    secondLoad.join();

    EXPECT_TRUE(waited);
    EXPECT_TRUE(first.IsValid());
    EXPECT_TRUE(second == first);
    EXPECT_EQ(TextureHandleManager::GetUsedCount() - handlesBefore, 1) << "one handle for the name";
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::Texture2D) - texturesBefore, 1)
        << "one texture, the one the manager holds";
    EXPECT_TRUE(mAssets.FindPendingHotloadHandle(HashGuid("Slow")) == first);
}

TEST_F(HotloadConcurrencyTest, AMissingFileFailsBothWithoutATrace)
{
    const std::array<TextureHandle, 2> handles = LoadTogether(HashGuid("Late"));
    EXPECT_FALSE(handles[0].IsValid());
    EXPECT_FALSE(handles[1].IsValid());
    EXPECT_EQ(mAssets.GetHotLoadedTextureCount(), 0u);
    EXPECT_FALSE(mAssets.FindPendingHotloadHandle(HashGuid("Late")).IsValid());
    WriteArt("Late");
    EXPECT_TRUE(mAssets.HotloadTexture(HashGuid("Late"), true, 1).IsValid());
    EXPECT_EQ(mAssets.GetHotLoadedTextureCount(), 1u);
}

}  // namespace
}  // namespace vel
