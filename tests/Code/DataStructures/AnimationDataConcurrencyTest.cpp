// The frame cache filled by draw preparation on several threads at once.
#include "Code/DataStructures/AnimationData.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/TextureHandleManager.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
TEST(AnimationDataConcurrencyTest, ThreadsFillOneCache)
{
    constexpr int kFrames = 64;
    constexpr int kThreads = 4;
    bool savedTextureCheck = ConfigOptions::CheckNonExistingTextures;
    // The frames exist only as registered handles, so the check for texture files is off.
    ConfigOptions::CheckNonExistingTextures = false;
    TextureHandleManager::Init();
    GameAssetManager assets;
    GameAssetManager::sInstance = &assets;

    AnimationData record;
    record.mName = HashGuid("Crowd");
    record.mDef.mFilePath = HashGuid("Fx/Crowd");
    record.mDef.mEndFrame = kFrames;
    record.Finalize(nullptr);
    ASSERT_EQ(record.mFramesCache.size(), static_cast<size_t>(kFrames));
    std::vector<TextureHandle> expected;
    // Handles are registered before any thread starts, so each lookup succeeds and filling the
    // cache is the only concurrent work.
    for (HashGuid frame : record.mFrames)
    {
        expected.push_back(TextureHandleManager::CreateHandle(nullptr, frame));
        assets.AddTexture(frame, expected.back());
    }

    std::vector<std::vector<TextureHandle>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // The threads share the record, but each appends only to its own seen[t]. They start at
        // frames 0, 7, 14 and 21, so they fill different slots at once, and the second pass reads
        // slots already filled.
        threads.emplace_back([&record, &seen, t] {
            for (int pass = 0; pass < 2; ++pass)
                for (int frame = 0; frame < kFrames; ++frame)
                    seen[t].push_back(record.GetFrameTexture((frame + t * 7) % kFrames));
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    for (int t = 0; t < kThreads; ++t)
    {
        // Undoes the thread's shift: entry 60 of thread 1 is frame (60 + 7) % 64 = 3.
        for (size_t i = 0; i < seen[t].size(); ++i)
            EXPECT_EQ(seen[t][i], expected[(i % kFrames + t * 7) % kFrames]) << "thread " << t;
    }
    EXPECT_TRUE(record.UpdateFramesCached());
    // The instance points at a local object, so it is cleared before that object goes.
    GameAssetManager::sInstance = nullptr;
    TextureHandleManager::Exit();
    ConfigOptions::CheckNonExistingTextures = savedTextureCheck;
}

}  // namespace
}  // namespace vel
