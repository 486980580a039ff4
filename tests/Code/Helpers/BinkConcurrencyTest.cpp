/*
 * Runs the movie module and its stream cache from two threads at once and checks that nothing is
 * lost between them. In the first test the main thread opens movies and passes them through a
 * locked queue to a second thread, which frees them; the handle and frame buffer counts are read
 * after that thread has ended. In the second, a loader thread keeps querying a cache while the
 * main thread fills it. The fixture sets up the global folder, texture pools and asset manager
 * that both need.
 */
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/BinkStreamCache.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BinkFile.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace vel
{
namespace
{
constexpr int kMoviesOpened = 24;

// The movie module on the demo movies, as the game runs it: the main thread opens movies while the
// render thread disposes of and frees the ones handed to it.
class BinkConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedFolder = FileSystem::GetResourceDirectory(kResourceMovies1080);
        FileSystem::SetResourceDirectory(kResourceMovies1080, test::DataPath("../../Content/Movies/1080p"));
        TextureHandleManager::InitTexturePools();
        GameAssetManager::Initialize(&mAssets, kResourcePackages1080);
        GameAssetManager::sInstance = &mAssets;
        Bink::Initialize(1u << 20, kResourceMovies1080);
        mAssets.AddBink(HashGuid("DemoLoop"), 1.0f);
        mAssets.AddBink(HashGuid("DemoLoop_mask"), 1.0f);
    }
    void TearDown() override
    {
        // Movies are cleaned up first, while the asset manager and the texture pools they were
        // opened with still exist.
        Bink::Movie::CleanUp();
        GameAssetManager::sInstance = nullptr;
        mAssets.ReleaseAll();
        TextureHandleManager::ReleaseTexturePools();
        FileSystem::SetResourceDirectory(kResourceMovies1080, mSavedFolder);
    }

    std::string mSavedFolder;
    GameAssetManager mAssets;
};

TEST_F(BinkConcurrencyTest, MoviesFreedOnAnotherThreadGiveBackTheirRecordsAndHandles)
{
    // Guards both the queue and the done flag.
    std::mutex lock;
    std::condition_variable handed;
    std::deque<Bink::Movie*> toFree;
    bool done = false;
    std::thread render([&] {
        for (;;)
        {
            Bink::Movie* movie = nullptr;
            {
                std::unique_lock<std::mutex> guard(lock);
                handed.wait(guard, [&] { return done || !toFree.empty(); });
                // The wait also ends when done is set, but the thread leaves only once the queue
                // is empty, so movies handed over last are still freed.
                if (toFree.empty())
                    return;
                movie = toFree.front();
                toFree.pop_front();
            }
            // Freed outside the lock, so the main thread can open and queue the next movie at the
            // same time.
            movie->Dispose();
            VEL_DELETE(movie);
            Bink::DumpActiveMovies();
        }
    });
    for (int i = 0; i < kMoviesOpened; ++i)
    {
        Bink::Movie* movie = Bink::OpenMovie(HashGuid("DemoLoop"));
        EXPECT_FALSE(movie->mIsLoading);
        {
            std::lock_guard<std::mutex> guard(lock);
            toFree.push_back(movie);
        }
        handed.notify_one();
    }
    {
        // Set under the lock: otherwise the change could fall between the other thread's check and
        // its sleep, and the wake-up would be missed.
        std::lock_guard<std::mutex> guard(lock);
        done = true;
    }
    handed.notify_one();
    render.join();
    EXPECT_EQ(Bink::GetOpenHandleCount(), 0);
    EXPECT_EQ(BinkGetOpenHandleCount(), 0);
    EXPECT_EQ(Bink::GetFreeFrameBufferCount(), size_t(Bink::kFrameBufferRecordCount));
}

TEST_F(BinkConcurrencyTest, LoadingThreadsAskTheStreamCacheWhileItPreloads)
{
    BinkFile movie;
    movie.mName = HashGuid("DemoLoop");
    BinkFile mask;
    mask.mName = HashGuid("DemoLoop_mask");
    BinkStreamCache cache(1u << 20);
    std::atomic<bool> preloaded{false};
    // A plain bool is enough, since the main thread reads it only after the join.
    bool cached = false;
    std::thread loader([&] {
        bool last = false;
        while (!last)
        {
            // Read before the queries, so one whole pass runs after both preloads were queued.
            // Each pass overwrites the result, and that last one is what the test checks.
            last = preloaded.load();
            const uint8_t* data = nullptr;
            uint32_t size = 0;
            cache.IsQueuedOrLoading(movie);
            cached = cache.TryGet(mask, data, size) && size > 0 && data[0] == 'V';
        }
    });
    cache.QueuePreload(movie);
    cache.QueuePreload(mask);
    preloaded.store(true);
    loader.join();
    EXPECT_TRUE(cached) << "read whole before it shows";
}

}  // namespace
}  // namespace vel
