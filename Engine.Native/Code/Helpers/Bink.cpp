/*
 * Holds the state that all movies share and the functions that work on it as a whole: start-up,
 * opening by name, preloading, cache resets and figures for display. Initialize fills that state
 * once, and the other functions reach it through GetModuleState and cope with a stream cache that
 * does not exist. Resets compare the count of movies open from the cache with an upper bound on
 * those still waiting for disposal, since a movie playing from cached memory must not lose it.
 */
#include "Code/Helpers/Bink.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/BinkModule.h"
#include "Code/Helpers/BinkStreamCache.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/BinkFile.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <string>

namespace vel
{

std::atomic<int32_t> Bink::sActiveCachedMovieCount{0};

namespace
{
constexpr const char* kUncachedMovieNames[] = {"RemBG", "RemBGIntro", "WellShopIn", "WellShopOut", "WellShopLoop"};

// The movies that may still be on their way to disposal: those handed to the last recorded frame,
// and as many again as there are frame-buffer records.
int32_t MoviesQueuedForDisposal()
{
    // An upper bound rather than an exact count: with 3 movies handed to the frame it is 3 + 32 =
    // 35.
    return static_cast<int32_t>(DrawManager::GetMoviesHandedToFrame() + Bink::kFrameBufferRecordCount);
}

BinkFile* FindMovieFile(HashGuid name, TextureAtlasEntry& entry)
{
    GameAssetManager* assets = GameAssetManager::sInstance;
    return assets != nullptr ? assets->GetBink(name, entry) : nullptr;
}
}  // namespace

Bink::ModuleState& Bink::GetModuleState()
{
    // Constructed at the first call, so it is ready whichever module function happens to run
    // first.
    static ModuleState sModuleState;
    return sModuleState;
}

// May be called repeatedly, as locks already initialised are skipped. The functions that read
// shared sets call it first, so they also work before Initialize.
void Bink::EnsureModuleLocks()
{
    ModuleState& module = GetModuleState();
    for (Mutex* lock : {&module.mMoviesLock, &module.mOpenNamesLock, &module.mFrameBufferLock})
    {
        if (!lock->IsInitialised())
            lock->Init(kLockSpinCount);
    }
}

void Bink::DecrementIfPositive(std::atomic<int32_t>& count)
{
    int32_t value = count.load();
    // A failed exchange reloads `value`, so the test for a positive count is repeated on fresh
    // data. If two threads find 1, one brings it to 0 and the other then stops instead of reaching
    // -1.
    while (value > 0 && !count.compare_exchange_weak(value, value - 1))
    {
    }
}

void Bink::Initialize(uint32_t streamCacheSize, uint32_t movieDirectory)
{
    ModuleState& module = GetModuleState();
    module.mMovieDirectory = movieDirectory;
    // An existing stream cache marks the module as started. The folder was stored above, so a
    // second call still changes that but leaves the cache and its size alone.
    if (module.mStreamCache != nullptr)
    {
        VEL_LOG(kLogError, "The movie module is already started; only its movie folder changed");
        return;
    }
    EnsureModuleLocks();
    for (const char* name : kUncachedMovieNames)
        module.mUncachedAllowed.insert(HashGuid::Intern(name));
    Movie::Init(streamCacheSize);
}

uint32_t Bink::GetMovieDirectory()
{
    return GetModuleState().mMovieDirectory;
}

Bink::Movie* Bink::OpenMovie(HashGuid name)
{
    TextureAtlasEntry entry;
    if (BinkFile* file = FindMovieFile(name, entry))
        return VEL_NEW(Movie, file, nullptr, entry, TextureAtlasEntry(), name);
    // Without a file record the movie atlas is tried next. A valid handle there gives a
    // placeholder that has no movie file behind it.
    GameAssetManager* assets = GameAssetManager::sInstance;
    const TextureHandle handle = assets != nullptr ? assets->FindBinkAtlasHandle(name) : TextureHandle();
    if (!handle.IsValid())
    {
        VEL_LOG(kLogError, "Missing Bink: %s", name.c_str());
        VEL_REPORT("false", nullptr, "Missing Bink: %s", name.c_str());
        // Only this option makes the result null. Otherwise a movie with the invalid handle is
        // returned, so the caller gets an object that simply does not draw.
        if (ConfigOptions::LiveCreateTextures)
            return nullptr;
        VEL_REPORT("handle.IsValid()", nullptr, "Missing bink: %s. If you ignore, %s won't draw", name.c_str(),
                   name.c_str());
    }
    return VEL_NEW(Movie, name, handle);
}

void Bink::Preload(uint8_t cacheNumber, const char* name)
{
    const HashGuid guid = HashGuid::Intern(name);
    // Needed only as the output argument of the lookups; preloading does not use what they write
    // to it, so the mask lookup can reuse it.
    TextureAtlasEntry entry;
    BinkFile* file = FindMovieFile(guid, entry);
    // A missing movie is skipped silently unless asset error asserts are on, and its mask is then
    // not looked for either.
    if (file == nullptr)
    {
        if (ConfigOptions::AssetErrorAsserts)
        {
            VEL_LOG(kLogError, "Bink.Preload() '%s' movie could not be found", guid.c_str());
            VEL_REPORT("!ConfigOptions::AssetErrorAsserts", nullptr, "Bink.Preload() '%s' movie could not be found",
                       guid.c_str());
        }
        return;
    }
    PreloadFile(cacheNumber, *file);
    // The mask is found by name alone: "Intro" leads to "Intro_mask". A movie without one is
    // normal and is not reported.
    const HashGuid maskName = HashGuid::InternString(std::string(guid.c_str()) + kMaskSuffix);
    if (BinkFile* mask = FindMovieFile(maskName, entry))
        PreloadFile(cacheNumber, *mask);
}

void Bink::PreloadFile(uint8_t cacheNumber, BinkFile& file)
{
    file.mCacheNumber = cacheNumber;
    if (cacheNumber != 0)
    {
        VEL_LOG(kLogError, "Invalid Bink Cache Specified during PreLoad");
        VEL_REPORT("false", nullptr, "Invalid Bink Cache Specified during PreLoad");
        return;
    }
    if (BinkStreamCache* cache = GetModuleState().mStreamCache)
        cache->QueuePreload(file);
}

void Bink::ResetStreamCache(bool keep)
{
    if (keep)
        return;
    const int32_t queued = MoviesQueuedForDisposal();
    // More active movies than the bound means at least one is not on its way to disposal and may
    // still read from the cache's memory.
    if (sActiveCachedMovieCount.load() > queued)
        VEL_REPORT("(int32_t)sActiveCachedMovieCount <= binkQueuedForDisposal", nullptr,
                   "Cannot safely reset bink stream cache while cached bink movies are active!");
    BinkStreamCache* cache = GetModuleState().mStreamCache;
    if (cache != nullptr)
        cache->Reset();
    VEL_LOG(kLogInfo, "POST BINK CACHE RESET: ");
    if (cache != nullptr)
        cache->PrintCache(false);
}

void Bink::ResetCaches(bool keepStreamCache)
{
    const int32_t queued = MoviesQueuedForDisposal();
    const int32_t active = sActiveCachedMovieCount.load();
    // The names are logged when the counts differ in either direction, but only an excess is
    // reported. With a bound of 32, 5 active movies give just the list, while 33 give the list and
    // the report.
    if (active != queued)
        DumpActiveMovies();
    if (active > queued)
        VEL_REPORT("sActiveCachedMovieCount <= (uint32_t)binksQueuedForDisposal", nullptr,
                   "%d movies are open from the stream cache, %d may be on their way to disposal", active, queued);
    ModuleState& module = GetModuleState();
    module.mPlaneMemory.Clear();
    ResetStreamCache(keepStreamCache);
    module.mTextureCache.Reset();
}

void Bink::DumpActiveMovies()
{
    ModuleState& module = GetModuleState();
    EnsureModuleLocks();
    // Held for the whole listing, so a movie opened or closed on another thread cannot change the
    // set during the loop.
    MutexLock lock(module.mOpenNamesLock);
    VEL_LOG(kLogInfo, "=== START Active Movie DUMP ===");
    for (HashGuid name : module.mOpenNames)
        VEL_LOG(kLogInfo, "%s", name.c_str());
    VEL_LOG(kLogInfo, "=== End Active Movie DUMP===");
}

void Bink::PrintStreamCache(bool toScreen)
{
    if (BinkStreamCache* cache = GetModuleState().mStreamCache)
        cache->PrintCache(toScreen);
}

void Bink::GetStreamCacheStats(uint64_t& usedBytes, uint64_t& capacityBytes)
{
    BinkStreamCache* cache = GetModuleState().mStreamCache;
    // Without a cache both figures are 0, so a caller that works out a percentage must allow for a
    // capacity of 0.
    usedBytes = cache != nullptr ? cache->GetUsedBytes() : 0;
    capacityBytes = cache != nullptr ? cache->GetCapacity() : 0;
}

int32_t Bink::GetOpenHandleCount()
{
    return GetModuleState().mOpenHandleCount.load();
}

int32_t Bink::GetActiveCachedMovieCount()
{
    return sActiveCachedMovieCount.load();
}

size_t Bink::GetLiveMovieCount()
{
    ModuleState& module = GetModuleState();
    EnsureModuleLocks();
    // The render thread can free movies, so even the size is read under the lock.
    MutexLock lock(module.mMoviesLock);
    return module.mMovies.size();
}

size_t Bink::GetFreeFrameBufferCount()
{
    ModuleState& module = GetModuleState();
    EnsureModuleLocks();
    MutexLock lock(module.mFrameBufferLock);
    return module.mFrameBufferPool.size();
}

}  // namespace vel
