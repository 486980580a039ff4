/*
 * Exercises the movie module end to end on tiny 8x8, three-frame movies written to a temporary
 * folder for each test. The fixture points the movie folder and the global asset manager at its
 * own objects, starts the module, and undoes this afterwards. Tests open movies by name through
 * Bink::OpenMovie or with a mask through OpenWithMask, then read the outcome from the movie's
 * flags and from shared tallies: the runtime's open handles, the module's open handles and the
 * free framebuffer records. Reports are caught by an AssertRecorder or LogCapture that has to
 * exist before the reporting call.
 */
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BinkFile.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/World/World.h"
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Movie/MovieFileWriter.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// A movie folder of small movies known to the asset manager: "Loop" with "Loop_mask", "Plain",
// "RemBG"; the module runs on it with a 1 MiB stream cache.
class BinkMovieTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The folder setting outlives the fixture, so the old value is kept for TearDown to put
        // back.
        mSavedFolder = FileSystem::GetResourceDirectory(kResourceMovies1080);
        FileSystem::SetResourceDirectory(kResourceMovies1080, mDir.Path());
        TextureHandleManager::InitTexturePools();
        GameAssetManager::Initialize(&mAssets, kResourcePackages1080);
        GameAssetManager::sInstance = &mAssets;
        Bink::Initialize(1u << 20, kResourceMovies1080);
        for (const char* name : {"Loop", "Loop_mask", "Plain", "RemBG"})
        {
            WriteMovie(name);
            // The 0.5 registered here is the scale that a movie of this name later shows in
            // mScale.
            mAssets.AddBink(HashGuid::Intern(name), 0.5f);
        }
    }
    void TearDown() override
    {
        // Runs first because several tests return with movies still alive; they are freed while
        // the assets and texture pools still exist.
        Bink::Movie::CleanUp();
        EXPECT_EQ(BinkGetOpenHandleCount(), 0) << "the clean-up closes every handle";
        if (World::Instance() != nullptr)
            World::Exit();
        GameAssetManager::sInstance = nullptr;
        mAssets.ReleaseAll();
        TextureHandleManager::ReleaseTexturePools();
        FileSystem::SetResourceDirectory(kResourceMovies1080, mSavedFolder);
    }

    void WriteMovie(const char* name) const
    {
        MovieWriterOptions options;
        options.mWidth = 8;
        options.mHeight = 8;
        options.mFrames = 3;
        options.mAlpha = true;
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(WriteMovieFile(
            options, [](uint32_t f) { return MakeProceduralFrame(f, 0, 8, 8); }, bytes, error));
        std::ofstream out(mDir.File(std::string(name) + ".bik"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Builds the movie directly, since Bink::OpenMovie gives no mask. The caller owns the result
    // and either deletes it or leaves it to Bink::Movie::CleanUp. The local entry only serves the
    // GetBink calls; the movie gets default-constructed entries.
    Bink::Movie* OpenWithMask(const char* name)
    {
        TextureAtlasEntry entry;
        BinkFile* file = mAssets.GetBink(HashGuid::Intern(name), entry);
        BinkFile* mask = mAssets.GetBink(HashGuid::InternString(std::string(name) + "_mask"), entry);
        return VEL_NEW(Bink::Movie, file, mask, TextureAtlasEntry(), TextureAtlasEntry(), HashGuid::Intern(name));
    }

    // A running world with `updates` updates on the map `map`.
    static void RunWorld(const char* map, int32_t updates)
    {
        World::Init();
        World* world = World::Instance();
        world->mIsRunning = true;
        world->mFrameCount = updates;
        // A later call in the same test can find map data already in place; it is then renamed,
        // not allocated again.
        if (world->mMap.mData == nullptr)
            world->mMap.mData = VEL_NEW(MapData);
        world->mMap.mData->SetName(map);
    }

    test::TempDir mDir;
    std::string mSavedFolder;
    GameAssetManager mAssets;
};

TEST_F(BinkMovieTest, AMovieOpenedByNameLoadsWithoutMaskAndDisposesOfEverything)
{
    LogCapture log;
    // "Loop_mask" is on disk and registered too, so the absent mask comes from the way of opening,
    // not from a missing file.
    Bink::Movie* movie = Bink::OpenMovie(HashGuid("Loop"));
    ASSERT_NE(movie, nullptr);
    EXPECT_FALSE(movie->mIsLoading);
    EXPECT_TRUE(movie->mIsOpen);
    EXPECT_FALSE(movie->mHasMask) << "a movie opened by name never has a mask";
    EXPECT_EQ(movie->mScale, 0.5f);
    EXPECT_EQ(movie->GetTotalFrames(), 3);
    EXPECT_TRUE(movie->mFile->mOpenedFromDisk);
    EXPECT_EQ(Bink::GetOpenHandleCount(), 1);
    // The pool has 32 records and one movie without a mask takes one: 32 - 1 = 31.
    EXPECT_EQ(Bink::GetFreeFrameBufferCount(), 31u);
    EXPECT_TRUE(log.Contains("Fetched framebuffers for Loop"));

    movie->Dispose();
    EXPECT_TRUE(movie->mDisposed);
    EXPECT_FALSE(movie->mIsOpen);
    EXPECT_EQ(movie->GetTotalFrames(), 0);
    EXPECT_EQ(Bink::GetOpenHandleCount(), 0);
    EXPECT_EQ(Bink::GetFreeFrameBufferCount(), 32u);
    EXPECT_TRUE(log.Contains("Freed framebuffers for Loop"));
    movie->Dispose();
    EXPECT_EQ(Bink::GetFreeFrameBufferCount(), 32u) << "a second dispose does nothing";
    VEL_DELETE(movie);
}

TEST_F(BinkMovieTest, PreloadedMoviesOpenFromMemoryAndCountAsCached)
{
    // Preloading the base name brings in "Loop_mask" as well. Movie and mask then count
    // separately, which gives the 2 cached movies and 2 handles below.
    Bink::Preload(0, "Loop");
    uint64_t used = 0;
    uint64_t capacity = 0;
    Bink::GetStreamCacheStats(used, capacity);
    EXPECT_GT(used, 0u);
    EXPECT_EQ(capacity, 1u << 20);
    Bink::Movie* movie = OpenWithMask("Loop");
    ASSERT_TRUE(movie->mHasMask);
    EXPECT_FALSE(movie->mFile->mOpenedFromDisk);
    EXPECT_FALSE(movie->mMaskFile->mOpenedFromDisk) << "the mask was preloaded beside it";
    EXPECT_EQ(Bink::GetActiveCachedMovieCount(), 2);
    EXPECT_EQ(Bink::GetOpenHandleCount(), 2);

    Bink::ResetStreamCache(true);
    uint64_t kept = 0;
    Bink::GetStreamCacheStats(kept, capacity);
    EXPECT_EQ(kept, used) << "keep leaves the cache alone";
    // The movie was opened from cached memory, so it gives up its handles before the cache is
    // emptied below.
    movie->Dispose();
    EXPECT_EQ(Bink::GetActiveCachedMovieCount(), 0);
    EXPECT_EQ(Bink::GetOpenHandleCount(), 0);
    VEL_DELETE(movie);

    LogCapture log;
    Bink::ResetCaches(false);
    Bink::GetStreamCacheStats(used, capacity);
    EXPECT_EQ(used, 0u);
    EXPECT_TRUE(log.Contains("POST BINK CACHE RESET: "));
    movie = Bink::OpenMovie(HashGuid("Loop"));
    EXPECT_TRUE(movie->mFile->mOpenedFromDisk) << "after the reset it comes from disk";
    VEL_DELETE(movie);
}

TEST_F(BinkMovieTest, PreloadsOfUnknownMoviesOrCachesAreRefused)
{
    test::AssertRecorder asserts;
    Bink::Preload(0, "Unknown");
    EXPECT_TRUE(asserts.Saw("Bink.Preload() 'Unknown' movie could not be found"));
    // "Plain" is a registered movie, so this refusal is down to the cache index 1 alone.
    Bink::Preload(1, "Plain");
    EXPECT_TRUE(asserts.Saw("Invalid Bink Cache Specified during PreLoad"));
    uint64_t used = 0;
    uint64_t capacity = 0;
    Bink::GetStreamCacheStats(used, capacity);
    EXPECT_EQ(used, 0u) << "nothing was queued";
}

TEST_F(BinkMovieTest, TheThirtyThirdMovieStopsHoldingNothingUntilARetryFindsRecords)
{
    std::vector<Bink::Movie*> movies;
    // Takes all 32 framebuffer records, one per movie without a mask, so the next open finds none.
    for (int i = 0; i < 32; ++i)
        movies.push_back(Bink::OpenMovie(HashGuid("Plain")));
    test::AssertRecorder asserts;
    LogCapture log;
    Bink::Movie* stopped = Bink::OpenMovie(HashGuid("Loop"));
    EXPECT_TRUE(asserts.Saw("Trying to open Loop, out of bink framebuffers."));
    EXPECT_TRUE(log.Contains("=== START Active Movie DUMP ==="));
    // Running out of records is not a failed open: the movie stays flagged both open and loading,
    // the state from which RetryLoad can finish the job.
    EXPECT_TRUE(stopped->mIsOpen);
    EXPECT_TRUE(stopped->mIsLoading);
    EXPECT_EQ(stopped->mHbink, nullptr) << "a stopped load holds no handle";
    EXPECT_EQ(BinkGetOpenHandleCount(), 32);
    stopped->RetryLoad();
    EXPECT_TRUE(stopped->mIsLoading) << "still no record";

    // Two records are needed because the retry opens Loop and its mask. The 30 movies left plus
    // these 2 use all 32 records again, hence no free record at the end.
    for (int i = 0; i < 2; ++i)
    {
        movies.back()->Dispose();
        VEL_DELETE(movies.back());
        movies.pop_back();
    }
    stopped->RetryLoad();
    EXPECT_FALSE(stopped->mIsLoading);
    EXPECT_TRUE(stopped->mHasMask) << "a retried movie gets its \"_mask\" file";
    EXPECT_EQ(Bink::GetFreeFrameBufferCount(), 0u);
}

TEST_F(BinkMovieTest, AStoppedMovieFreedInThatStateHoldsNothing)
{
    std::vector<Bink::Movie*> movies;
    for (int i = 0; i < 32; ++i)
        movies.push_back(Bink::OpenMovie(HashGuid("Plain")));
    test::AssertRecorder asserts;
    Bink::Movie* stopped = OpenWithMask("Loop");
    EXPECT_TRUE(stopped->mIsLoading);
    EXPECT_FALSE(stopped->mHasMask);
    // Deleting the stopped movie must change neither count: the 32 handles and the exhausted pool
    // belong to the "Plain" movies alone.
    VEL_DELETE(stopped);
    EXPECT_EQ(BinkGetOpenHandleCount(), 32);
    EXPECT_EQ(Bink::GetFreeFrameBufferCount(), 0u);

    // One record left: the movie takes it, its mask finds none, and the record goes back.
    movies.back()->Dispose();
    VEL_DELETE(movies.back());
    movies.pop_back();
    // Drops the reports of the first attempt, so that only the second can satisfy the check below.
    asserts.Clear();
    stopped = OpenWithMask("Loop");
    EXPECT_TRUE(asserts.Saw("Trying to open Loop_mask, out of bink framebuffers."));
    EXPECT_TRUE(stopped->mIsLoading);
    // The 31 "Plain" movies hold one record and one handle each: 32 - 31 = 1 record is free, and
    // the runtime and the module both count 31 handles.
    EXPECT_EQ(Bink::GetFreeFrameBufferCount(), 1u);
    EXPECT_EQ(BinkGetOpenHandleCount(), 31);
    EXPECT_EQ(Bink::GetOpenHandleCount(), 31);
    VEL_DELETE(stopped);
}

TEST_F(BinkMovieTest, AMovieThatDoesNotOpenClosesTheMaskItOpened)
{
    {
        // The inner scope closes the stream, so the text is in the file before the movie is
        // opened.
        std::ofstream broken(mDir.File("Broken.bik"), std::ios::binary);
        broken << "not a movie";
    }
    // This mask is a valid movie and can open although its partner cannot; the handle count of 0
    // below shows that it was closed again.
    std::filesystem::copy_file(mDir.File("Loop_mask.bik"), mDir.File("Broken_mask.bik"));
    mAssets.AddBink(HashGuid("Broken"), 1.0f);
    mAssets.AddBink(HashGuid("Broken_mask"), 1.0f);
    test::AssertRecorder asserts;
    LogCapture log;
    Bink::Movie* movie = OpenWithMask("Broken");
    EXPECT_TRUE(asserts.Saw("Failed to Load Bink File"));
    EXPECT_TRUE(log.Contains("BinkErr: Bink failed to load, fetched error: "));
    EXPECT_FALSE(movie->mIsOpen);
    EXPECT_EQ(BinkGetOpenHandleCount(), 0);
    EXPECT_EQ(Bink::GetFreeFrameBufferCount(), 32u);
    VEL_DELETE(movie);
}

TEST_F(BinkMovieTest, ANameWithoutFileOrAtlasGivesAPlaceholderOrNothing)
{
    test::AssertRecorder asserts;
    // "Nowhere" is neither written nor registered by SetUp. The placeholder is still a real object
    // that has to be deleted, marked as loading but not open.
    Bink::Movie* placeholder = Bink::OpenMovie(HashGuid("Nowhere"));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(asserts.Saw("Missing Bink: Nowhere"));
    EXPECT_TRUE(asserts.Saw("Missing bink: Nowhere. If you ignore, Nowhere won't draw"));
    EXPECT_FALSE(placeholder->mIsOpen);
    EXPECT_TRUE(placeholder->mIsLoading);
    EXPECT_EQ(placeholder->GetTotalFrames(), 0);
    placeholder->Dispose();
    EXPECT_FALSE(placeholder->mDisposed) << "a placeholder is never opened, so never disposed";
    VEL_DELETE(placeholder);

    const bool live = ConfigOptions::LiveCreateTextures;
    // With this setting on, the same name yields null instead of a placeholder. The setting is
    // global, so it is put back for later tests.
    ConfigOptions::LiveCreateTextures = true;
    EXPECT_EQ(Bink::OpenMovie(HashGuid("Nowhere")), nullptr);
    ConfigOptions::LiveCreateTextures = live;
}

TEST_F(BinkMovieTest, UncachedLoadsAreReportedOnlyWhereNoneIsExpected)
{
    struct Case
    {
        const char* mMap;
        int32_t mUpdates;
        const char* mMovie;
        bool mReported;
    };
    // Only the last row is reported. Each row above differs from it in a single field (map, update
    // count or movie), so that field alone must silence the report: "Plain" in "Town" is quiet at
    // 399 updates and reported at 1000.
    const Case cases[] = {
        {"Hub_Square", 1000, "Plain", false},
        {"Town", 399, "Plain", false},
        {"Town", 1000, "RemBG", false},
        {"Town", 1000, "Plain", true},
    };
    const bool asserting = ConfigOptions::AssetErrorAsserts;
    ConfigOptions::AssetErrorAsserts = true;
    for (const Case& c : cases)
    {
        RunWorld(c.mMap, c.mUpdates);
        // A fresh recorder per case keeps one case's report from satisfying the next.
        test::AssertRecorder asserts;
        Bink::Movie* movie = Bink::OpenMovie(HashGuid::Intern(c.mMovie));
        EXPECT_EQ(asserts.Saw(std::string("Uncached Bink found: ") + c.mMovie), c.mReported)
            << c.mMap << " " << c.mMovie;
        EXPECT_FALSE(movie->mIsLoading) << "it loads all the same";
        VEL_DELETE(movie);
        EXPECT_EQ(BinkGetOpenHandleCount(), 0) << "freed without a dispose, it still closes its handle";
    }
    ConfigOptions::AssetErrorAsserts = asserting;
}

TEST_F(BinkMovieTest, FilesOutsideTheMovieFolderAreReportedAndOpenedByTheirFullPath)
{
    test::TempDir elsewhere;
    std::filesystem::copy_file(mDir.File("Plain.bik"), elsewhere.File("Plain.bik"));
    Bink::Movie movie;
    test::AssertRecorder asserts;
    // OpenFile hands back a bare handle, which the test closes itself with BinkClose.
    BinkHandle* handle = movie.OpenFile(elsewhere.File("Plain.bik").c_str(), Bink::kOpenMovieFromDisk);
    EXPECT_TRUE(asserts.Saw("is not in Content Path"));
    ASSERT_NE(handle, nullptr);
    BinkClose(handle);
}

TEST_F(BinkMovieTest, ADebugKeyPrintsTheStreamCacheToTheScreen)
{
    const DebugActionMap& actions = Debug::sKeyActions[DebugKeyModifier::ControlAltShift];
    const auto found = actions.find(KeyboardButtonId::KeyB);
    ASSERT_NE(found, actions.end());
    EXPECT_EQ(found->second.mName, "Print Current Bink Cache");
    Bink::Preload(0, "Plain");
    LogCapture log;
    found->second.mCallback();
    // The preloaded movie is small enough to round to 0.00 MB; the 1 MB budget is the 1u << 20
    // bytes passed to Bink::Initialize in SetUp.
    EXPECT_TRUE(log.Contains("Total Size: 0.00 MB (Budget: 1 MB, 0%)"));
    EXPECT_EQ(log.Count("Current Bink Cache:"), 2u);
}

TEST_F(BinkMovieTest, TheCleanUpFreesEveryLiveMovie)
{
    const size_t before = Bink::GetLiveMovieCount();
    Bink::OpenMovie(HashGuid("Plain"));
    // Neither pointer is kept, so CleanUp has to find the movies by itself. The handles are one
    // for "Plain" and two for "Loop" with its mask, 3 in all.
    OpenWithMask("Loop");
    EXPECT_EQ(Bink::GetLiveMovieCount(), before + 2);
    EXPECT_EQ(BinkGetOpenHandleCount(), 3);
    Bink::Movie::CleanUp();
    EXPECT_EQ(Bink::GetLiveMovieCount(), 0u);
    EXPECT_EQ(BinkGetOpenHandleCount(), 0);
    // TearDown calls CleanUp again, so the module is started once more before the test ends.
    Bink::Initialize(1u << 20, kResourceMovies1080);
}

}  // namespace
}  // namespace vel
