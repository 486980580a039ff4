/*
 * Checks the cache that loads whole movie files into one block of fixed capacity. The tests write
 * plain files of chosen sizes, preload them by name and look at the space used, the bytes returned
 * and the messages logged. Each test works on its own mCache, while Bink::Initialize sets up a
 * second cache of equal size inside the module, whose printout also shows up in the log.
 */
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/BinkStreamCache.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BinkFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vel
{
namespace
{
constexpr uint32_t kMebibyte = 1u << 20;

// A stream cache of 24 MiB over a movie folder of plain files of chosen sizes.
class BinkStreamCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedFolder = FileSystem::GetResourceDirectory(kResourceMovies1080);
        FileSystem::SetResourceDirectory(kResourceMovies1080, mDir.Path());
        Bink::Initialize(24 * kMebibyte, kResourceMovies1080);
    }
    void TearDown() override
    {
        Bink::Movie::CleanUp();
        FileSystem::SetResourceDirectory(kResourceMovies1080, mSavedFolder);
    }

    // Seeks to the last byte and writes only that one, which gives the file its full size without
    // filling a buffer. The check for 0 keeps bytes - 1 from wrapping and leaves an empty file.
    // The stream closes on return, before a caller can preload the file.
    BinkFile File(const char* name, uint64_t bytes)
    {
        std::ofstream out(mDir.File(std::string(name) + ".bik"), std::ios::binary);
        if (bytes > 0)
        {
            out.seekp(std::streamoff(bytes - 1));
            out.put('\x7F');
        }
        return Record(name);
    }
    // Makes the record without touching the disk, so a name with no file behind it stands for a
    // missing movie.
    static BinkFile Record(const char* name)
    {
        BinkFile file;
        file.mName = HashGuid::Intern(name);
        return file;
    }

    test::TempDir mDir;
    std::string mSavedFolder;
    BinkStreamCache mCache{24 * kMebibyte};
};

TEST_F(BinkStreamCacheTest, WholeFilesAreCachedWhileTheyFitBelowTheCapacity)
{
    const BinkFile first = File("First", 10 * kMebibyte);
    const BinkFile second = File("Second", 10 * kMebibyte);
    const BinkFile third = File("Third", 10 * kMebibyte);
    const BinkFile exact = File("Exact", 4 * kMebibyte);
    mCache.QueuePreload(first);
    mCache.QueuePreload(second);
    EXPECT_EQ(mCache.GetUsedBytes(), 20971520u);

    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(mCache.TryGet(second, data, size));
    EXPECT_EQ(size, 10 * kMebibyte);
    // The marker sits in the last byte, so finding it shows that the file was read to its end.
    EXPECT_EQ(data[size - 1], 0x7F);
    {
        test::AssertRecorder asserts;
        LogCapture log;
        mCache.QueuePreload(first);
        EXPECT_TRUE(log.Contains("File already exists in binkCache: First"));
        EXPECT_EQ(mCache.GetUsedBytes(), 20971520u) << "a second preload uses no space";
        // 20 MiB are taken, so this file would end at 30 of 24 MiB.
        mCache.QueuePreload(third);
        EXPECT_TRUE(asserts.Saw("BinkStream ran out of space and couldn't cache: Third"));
        // The module's cache prints itself; it is empty, but its budget is the same 24 MiB.
        EXPECT_TRUE(log.Contains("(Budget: 24 MB, 0%)"));
        // Drops the report about the third file, so the next check sees only what the exact fit
        // causes: 20 + 4 MiB reaches the capacity and is still refused.
        asserts.Clear();
        mCache.QueuePreload(exact);
        EXPECT_TRUE(asserts.Saw("couldn't cache: Exact")) << "ending exactly at the capacity is refused";
    }
    EXPECT_FALSE(mCache.TryGet(third, data, size));
    EXPECT_EQ(mCache.GetCapacity(), 24 * kMebibyte);
}

TEST_F(BinkStreamCacheTest, AResetForgetsEveryFileAndRewindsTheBlock)
{
    const BinkFile movie = File("Movie", 1000);
    mCache.QueuePreload(movie);
    EXPECT_EQ(mCache.GetUsedBytes(), 1008u) << "rounded up to 16";
    mCache.Reset();
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_FALSE(mCache.TryGet(movie, data, size));
    EXPECT_EQ(mCache.GetUsedBytes(), 0u);
    // Preloading the same file again must work, which shows that the reset forgot its name as well
    // as its space.
    mCache.QueuePreload(movie);
    EXPECT_TRUE(mCache.TryGet(movie, data, size));
}

TEST_F(BinkStreamCacheTest, AFailedPreloadCountsAsOnItsWayUntilAnotherStarts)
{
    const BinkFile missing = Record("Missing");
    const BinkFile empty = File("Empty", 0);
    const BinkFile other = File("Other", 64);
    EXPECT_FALSE(mCache.IsQueuedOrLoading(missing));
    // The file does not exist, yet the cache goes on naming it as the current preload, because a
    // failure does not clear that mark.
    mCache.QueuePreload(missing);
    EXPECT_TRUE(mCache.IsQueuedOrLoading(missing));
    mCache.QueuePreload(empty);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_FALSE(mCache.TryGet(empty, data, size)) << "an empty file is not cached";
    EXPECT_EQ(mCache.GetUsedBytes(), 0u);
    // Starting the empty file's preload moved the mark on, even though that one stored nothing
    // either.
    EXPECT_FALSE(mCache.IsQueuedOrLoading(missing));
    mCache.QueuePreload(other);
    EXPECT_TRUE(mCache.IsQueuedOrLoading(other)) << "the last started preload keeps counting";
    EXPECT_FALSE(mCache.IsQueuedOrLoading(empty));
}

TEST_F(BinkStreamCacheTest, AnEmptyCachePrintsNothingButItsTotalAndBudget)
{
    LogCapture log;
    mCache.PrintCache(true);
    EXPECT_EQ(log.Count("Current Bink Cache:"), 2u) << "the log and the screen";
    EXPECT_TRUE(log.Contains("Total Size: 0.00 MB"));
    EXPECT_TRUE(log.Contains("Total Size: 0.00 MB (Budget: 24 MB, 0%)"));
    // 1000 bytes come to 0 whole mebibytes, so the percentage must be printed as 0 without
    // dividing by the budget.
    BinkStreamCache tiny(1000);
    log.Clear();
    tiny.PrintCache(true);
    EXPECT_TRUE(log.Contains("Total Size: 0.00 MB (Budget: 0 MB, 0%)")) << "a budget below one mebibyte is no divisor";

    // 1572864 bytes, a size whose half mebibyte tells the exact figure of the file's line from the
    // rounded total.
    File("Listed", 3 * kMebibyte / 2);
    mCache.QueuePreload(Record("Listed"));
    log.Clear();
    mCache.PrintCache(false);
    EXPECT_TRUE(log.Contains(" Listed = 1.50 MB"));
    EXPECT_TRUE(log.Contains("Total Size: 2.00 MB")) << "the log's total is rounded";
    EXPECT_FALSE(log.Contains("Budget"));
}

}  // namespace
}  // namespace vel
