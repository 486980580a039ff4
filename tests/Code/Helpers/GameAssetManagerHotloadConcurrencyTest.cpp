// Two threads hot-loading one name at once: both get a texture and the name is counted once; when
// the file is missing both fail without a trace, and the name loads once its file appears.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Support/HeadlessRenderer.h"
#include "Support/TempDir.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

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

    void WriteArt(const char* name) const
    {
        const std::vector<uint8_t> pixels(4 * 4 * 4, 0x40);
        ASSERT_NE(stbi_write_png(mDir.File(std::string("Assets/Textures/") + name + ".png").c_str(), 4, 4, 4,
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
    EXPECT_TRUE(handles[1].IsValid());
    EXPECT_EQ(mAssets.GetHotLoadedTextureCount(), 1u);
    const TextureHandle pending = mAssets.FindPendingHotloadHandle(HashGuid("Same"));
    EXPECT_TRUE(pending == handles[0] || pending == handles[1]);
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
