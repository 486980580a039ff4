/*
 * Opens movies with their optional masks, keeps count of what is open, and takes everything down
 * again. Load gets a handle from the stream cache or from disk, takes a frame-buffer record from a
 * fixed pool, has the plane textures created, and registers the record with the decoder; Dispose
 * gives all of this back. The pool, the live movies, the open names and the counters sit in the
 * module state shared by all movies, with locks around the containers. Init fills the pool before
 * movies load, and CleanUp deletes the remaining movies before it destroys the pool and caches
 * they return things to.
 */
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/BinkModule.h"
#include "Code/Helpers/BinkStreamCache.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Rendering/BinkFile.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/World/World.h"
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <string>

namespace vel
{
namespace
{
constexpr DebugKeyModifier kPrintCacheModifier = DebugKeyModifier::ControlAltShift;
constexpr KeyCode kPrintCacheKey = KeyboardButtonId::KeyB;
constexpr const char* kMapsWithUncachedMovies[] = {"Test", "Hub", "Flashback", "Story"};

// Load, RetryLoad and Dispose all derive the mask's name here, so the entry added to the open
// names is the one found again at disposal.
HashGuid MaskName(HashGuid name)
{
    return HashGuid::InternString(std::string(name.c_str()) + Bink::kMaskSuffix);
}

// An uncached load is expected while the movie is on its way into the stream cache, while live
// editing, early in a world or outside one, on maps that load movies as they go, and for the
// movies allowed to load uncached.
bool IsUncachedLoadExpected(const BinkFile& file)
{
    Bink::ModuleState& module = Bink::GetModuleState();
    if (module.mStreamCache != nullptr && module.mStreamCache->IsQueuedOrLoading(file))
        return true;
    if (ConfigOptions::EditingMode)
        return true;
    const World* world = World::Instance();
    // Without a world, before it has run kUncachedLoadUpdates frames, or while it is not running,
    // nothing has to be in the cache yet.
    if (world == nullptr || world->mFrameCount < Bink::kUncachedLoadUpdates || !world->mIsRunning)
        return true;
    const std::string map = World::GetCurrentMapName();
    for (const char* part : kMapsWithUncachedMovies)
    {
        // A case-sensitive match anywhere in the map's name: "Story" accepts a map called
        // "StoryForest" but not one called "history".
        if (map.find(part) != std::string::npos)
            return true;
    }
    return module.mUncachedAllowed.count(file.mName) != 0;
}

void AddToLiveMovies(Bink::Movie* movie)
{
    Bink::ModuleState& module = Bink::GetModuleState();
    Bink::EnsureModuleLocks();
    MutexLock lock(module.mMoviesLock);
    module.mMovies.insert(movie);
}
}  // namespace

// Wraps an existing texture handle in the luma slot and opens no file. The movie still joins the
// live set, so CleanUp deletes it like a loaded one.
Bink::Movie::Movie(HashGuid name, TextureHandle handle)
    : mName(name),
      mHandles(kPlaneCount),
      mPlaneBuffers(kFrameSetCount, std::vector<void*>(kPlaneCount, nullptr))
{
    mMutex.Init(kLockSpinCount);
    mHandles[static_cast<uint32_t>(PlaneIDs::Y)] = handle;
    AddToLiveMovies(this);
}

// The movie joins the live set only after Load has returned, and does so whether or not the load
// succeeded. The lock and the plane slots must be ready before Load, which fills them.
Bink::Movie::Movie(BinkFile* file, BinkFile* maskFile, const TextureAtlasEntry& entry,
                   const TextureAtlasEntry& maskEntry, HashGuid name)
    : mName(name),
      mHandles(kPlaneCount),
      mPlaneBuffers(kFrameSetCount, std::vector<void*>(kPlaneCount, nullptr))
{
    mMutex.Init(kLockSpinCount);
    Load(file, maskFile, entry, maskEntry);
    AddToLiveMovies(this);
}

Bink::Movie::~Movie()
{
    // Freed without a dispose, the movie would keep its handles and records for good.
    Dispose();
    // The movie must leave the live set before its memory goes, or CleanUp would follow a dangling
    // pointer.
    ModuleState& module = GetModuleState();
    EnsureModuleLocks();
    {
        MutexLock lock(module.mMoviesLock);
        module.mMovies.erase(this);
    }
    mMutex.Destroy();
}

void Bink::Movie::Init(uint32_t streamCacheSize)
{
    ModuleState& module = GetModuleState();
    {
        MutexLock lock(module.mFrameBufferLock);
        // These records are the only ones there will be, so their number limits the movies open at
        // once. A movie with a mask takes two.
        for (uint32_t i = 0; i < kFrameBufferRecordCount; ++i)
            module.mFrameBufferPool.push_back(VEL_NEW(BinkFrameBuffers));
    }
    module.mStreamCache = VEL_NEW(BinkStreamCache, streamCacheSize);
    DebugAction printCache("Print Current Bink Cache");
    printCache.mCallback = [] { PrintStreamCache(true); };
    Debug::RegisterDebugAction(kPrintCacheModifier, kPrintCacheKey, std::move(printCache), Debug::sKeyActions);
}

void Bink::Movie::CleanUp()
{
    ModuleState& module = GetModuleState();
    EnsureModuleLocks();
    std::vector<Movie*> movies;
    {
        MutexLock lock(module.mMoviesLock);
        // Works on a copy, because each delete below runs the destructor, which takes mMoviesLock
        // and erases the movie from the set. Looping over the set itself would break the
        // iteration, and holding the lock would meet the destructor's own locking.
        movies.assign(module.mMovies.begin(), module.mMovies.end());
    }
    for (Movie* movie : movies)
    {
        // The destructor disposes again, which returns at once since mDisposed is set. Owners must
        // not use their movie pointers after this loop.
        movie->Dispose();
        VEL_DELETE(movie);
    }
    movies.clear();
    {
        MutexLock lock(module.mMoviesLock);
        module.mMovies.clear();
    }
    {
        // Safe to empty only now: disposing the movies above pushed their records back into this
        // pool, so deleting it earlier would miss those records.
        MutexLock lock(module.mFrameBufferLock);
        for (BinkFrameBuffers* record : module.mFrameBufferPool)
            VEL_DELETE(record);
        module.mFrameBufferPool.clear();
    }
    module.mMoviesLock.Destroy();
    module.mFrameBufferLock.Destroy();
    module.mPlaneMemory.CleanUp();
    // Handles opened from memory read the cache's data until they are closed, so the stream cache
    // goes after the movies.
    VEL_DELETE(module.mStreamCache);
    module.mStreamCache = nullptr;
    module.mUncachedAllowed.clear();
    {
        MutexLock lock(module.mOpenNamesLock);
        module.mOpenNames.clear();
    }
    module.mOpenNamesLock.Destroy();
    module.mTextureCache.CleanUp();
    // A later start-up registers the action again.
    Debug::UnregisterDebugKey(kPrintCacheModifier, kPrintCacheKey, DebugAction::Source::Code);
}

// Tries the stream cache first and falls back to disk only when the cache does not have the file.
// If opening the cached data fails, null is returned without a try from disk. mOpenedFromDisk is
// set on both paths because RegisterHandle later uses it to decide whether the handle counts as
// cached.
BinkHandle* Bink::Movie::OpenFromCacheOrDisk(BinkFile& file, bool mask)
{
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    BinkStreamCache* cache = GetModuleState().mStreamCache;
    if (cache != nullptr && cache->TryGet(file, data, size))
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Bink::Movie::Load: Opening preloaded bink", __FILE__, __LINE__);
        BinkHandle* handle = BinkOpen(data, size, mask ? kOpenMaskFromMemory : kOpenMovieFromMemory);
        file.mOpenedFromDisk = false;
        if (handle == nullptr && !mask)
        {
            VEL_LOG(kLogError, "BinkErr: Failed to Load Bink (%s) From Buffer", file.mName.c_str());
            VEL_REPORT("false", nullptr, "Failed to Load Bink From Buffer");
        }
        else if (handle == nullptr)
        {
            VEL_LOG(kLogError, "BinkErr: Failed to Load BinkMask From Buffer");
            VEL_REPORT("false", nullptr, "Failed to Load BinkMask From Buffer");
        }
        return handle;
    }
    ProfileZone zone;
    ProfileZone::Begin(zone, mask ? "Uncached Movie Mask Load" : "Uncached Movie Load", __FILE__, __LINE__);
    // Only the movie itself is checked; a mask loaded from disk raises no report of its own.
    if (!mask && !IsUncachedLoadExpected(file))
    {
        if (cache != nullptr)
            cache->PrintCache(false);
        DumpActiveMovies();
        // The condition is the option itself, so an unexpected disk load is reported as a failure
        // only while AssetErrorAsserts is on.
        VEL_CHECK(!ConfigOptions::AssetErrorAsserts, "!ConfigOptions::AssetErrorAsserts || condition", nullptr,
                  "Uncached Bink found: %s", file.mName.c_str());
    }
    uint32_t flags = mask ? kOpenMaskFromDisk : kOpenMovieFromDisk;
    if (file.mIoSize != 0)
    {
        // The size has to be set before the open that uses it, and the added flag tells that open
        // to do so. Adding works like a bitwise or only as long as the base flags do not already
        // contain kOpenAfterIOSize.
        BinkSetIOSize(file.mIoSize);
        flags += kOpenAfterIOSize;
    }
    BinkHandle* handle = OpenFile(file.mPath.c_str(), flags);
    file.mOpenedFromDisk = true;
    if (handle == nullptr)
    {
        const char* kind = mask ? "BinkMask" : "Bink";
        VEL_LOG(kLogError, "BinkErr: Failed to Load %s File %s", kind, file.mPath.c_str());
        VEL_REPORT("false", nullptr, "Failed to Load %s File %s", kind, file.mPath.c_str());
    }
    return handle;
}

BinkHandle* Bink::Movie::OpenFile(const char* path, uint32_t flags)
{
    const std::string folder = FileSystem::GetResourceDirectory(GetMovieDirectory());
    const std::string fullPath = path != nullptr ? path : "";
    // The folder may stand anywhere in the path, not just at its start. A null path has become an
    // empty string by now.
    VEL_CHECK(fullPath.find(folder) != std::string::npos, "binkPathStr.find(contentPath) != eastl::string::npos",
              nullptr, "Bink Full Path(%s) is not in Content Path (%s)", fullPath.c_str(), folder.c_str());
    // The full path: the current directory is the whole process's, and loader threads resolve
    // relative paths at the same time.
    return BinkOpen(fullPath.c_str(), 0, flags);
}

// Takes the oldest free record; returned ones go to the back. It does not wait when the pool is
// empty: the caller gets null and must stop its load.
BinkFrameBuffers* Bink::Movie::TakeFrameBuffers(const BinkFile& file)
{
    ModuleState& module = GetModuleState();
    BinkFrameBuffers* record = nullptr;
    {
        MutexLock lock(module.mFrameBufferLock);
        if (!module.mFrameBufferPool.empty())
        {
            record = module.mFrameBufferPool.front();
            module.mFrameBufferPool.pop_front();
            VEL_LOG(kLogInfo, "Fetched framebuffers for %s", file.mName.c_str());
            return record;
        }
    }
    DumpActiveMovies();
    VEL_LOG(kLogError, "Trying to open %s, out of bink framebuffers.", file.mName.c_str());
    VEL_REPORT("false", nullptr, "Trying to open %s, out of bink framebuffers.", file.mName.c_str());
    return nullptr;
}

// Takes a load back to where RetryLoad can start it again. mIsOpen and mIsLoading stay set while
// mHbink becomes null, which is the state RetryLoad looks for. No counter is touched, because Load
// stops before RegisterHandle has counted anything.
void Bink::Movie::UndoStoppedLoad()
{
    ModuleState& module = GetModuleState();
    for (BinkFrameBuffers** records : {&mFrameBuffers, &mMaskFrameBuffers})
    {
        if (*records == nullptr)
            continue;
        MutexLock lock(module.mFrameBufferLock);
        module.mFrameBufferPool.push_back(*records);
        *records = nullptr;
    }
    BinkClose(mHbink);
    BinkClose(mHbinkMask);
    mHbink = nullptr;
    mHbinkMask = nullptr;
    mHasMask = false;
}

// `counted` remembers whether this handle raised the cached-movie counter, so that disposal lowers
// it only for handles that did. A handle opened from disk, or one with a cache number other than
// 0, leaves it false.
void Bink::Movie::RegisterHandle(BinkHandle* handle, BinkFrameBuffers* buffers, const BinkFile& file, bool& counted)
{
    BinkRegisterFrameBuffers(handle, buffers);
    GetModuleState().mOpenHandleCount.fetch_add(1);
    counted = false;
    if (file.mOpenedFromDisk)
        return;
    if (file.mCacheNumber == 0)
    {
        sActiveCachedMovieCount.fetch_add(1);
        counted = true;
    }
    else
        VEL_REPORT("0", nullptr, "Invalid Cache: %d", file.mCacheNumber);
}

void Bink::Movie::Load(BinkFile* file, BinkFile* maskFile, const TextureAtlasEntry& entry,
                       const TextureAtlasEntry& maskEntry)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::Bink::Movie::Load", __FILE__, __LINE__);
    if (file == nullptr)
    {
        VEL_REPORT("binkFile", nullptr, "A movie load without a movie file (%s)", mName.c_str());
        return;
    }
    BinkHandle* handle = OpenFromCacheOrDisk(*file, false);
    VEL_CHECK(handle != nullptr, "hBink", nullptr);
    BinkHandle* maskHandle = nullptr;
    if (maskFile != nullptr)
    {
        maskHandle = OpenFromCacheOrDisk(*maskFile, true);
        VEL_CHECK(maskHandle != nullptr, "hBinkMask", nullptr);
    }
    // The mask was opened before this test, so it has to be closed here. Nothing has been stored
    // in the movie yet.
    if (handle == nullptr)
    {
        VEL_LOG(kLogError, "BinkErr: Bink failed to load, fetched error: %s", BinkGetError());
        BinkClose(maskHandle);
        return;
    }
    mIsOpen = true;
    mFile = file;
    // A mask that did not open is dropped and the movie goes on without it; from here on mHasMask
    // decides every mask step.
    mMaskFile = maskHandle != nullptr ? maskFile : nullptr;
    mHbink = handle;
    mHbinkMask = maskHandle;
    mHasMask = maskHandle != nullptr;

    // mIsOpen is already set, so running out of records leaves a movie that is open but still
    // loading, and RetryLoad can pick it up.
    mFrameBuffers = TakeFrameBuffers(*file);
    if (mFrameBuffers == nullptr)
    {
        UndoStoppedLoad();
        return;
    }
    BinkGetFrameBuffersInfo(mHbink, mFrameBuffers);
    if (mHasMask)
    {
        mMaskFrameBuffers = TakeFrameBuffers(*mMaskFile);
        if (mMaskFrameBuffers == nullptr)
        {
            UndoStoppedLoad();
            return;
        }
        BinkGetFrameBuffersInfo(mHbinkMask, mMaskFrameBuffers);
    }
    // The order matters: the frame-buffer info gives the plane sizes, CreatePlaneTextures puts
    // memory into the record, and only then is the record registered with the decoder.
    CreatePlaneTextures(entry, maskEntry);

    RegisterHandle(mHbink, mFrameBuffers, *file, mMovieCountedAsCached);
    if (mHasMask)
        RegisterHandle(mHbinkMask, mMaskFrameBuffers, *mMaskFile, mMaskCountedAsCached);
    mScale = file->mScale;
    // Cleared only when handles, records and textures are all in place. Dispose and
    // UpdateTexturesFromBink both refuse a movie that is still loading.
    mIsLoading = false;

    ModuleState& module = GetModuleState();
    EnsureModuleLocks();
    MutexLock lock(module.mOpenNamesLock);
    module.mOpenNames.push_back(mName);
    if (mHasMask)
        module.mOpenNames.push_back(MaskName(mName));
}

// Looks the files up again by name and runs Load from the start. When a lookup fails the movie
// stays as it was, so a later call can try again.
void Bink::Movie::RetryLoad()
{
    // Only a load that stopped is tried again; it holds no handle or record.
    if (!mIsOpen || !mIsLoading || mDisposed || mHbink != nullptr)
        return;
    GameAssetManager* assets = GameAssetManager::sInstance;
    if (assets == nullptr)
        return;
    TextureAtlasEntry entry;
    BinkFile* file = assets->GetBink(mName, entry);
    if (file == nullptr)
        return;
    TextureAtlasEntry maskEntry;
    BinkFile* maskFile = assets->GetBink(MaskName(mName), maskEntry);
    Load(file, maskFile, entry, TextureAtlasEntry());
}

// Closes the mask's handle and takes it out of the counters. Dispose does the same steps for the
// movie's handle itself, with its name removed in between.
void Bink::Movie::ForgetHandle(BinkHandle*& handle, bool& counted)
{
    BinkClose(handle);
    handle = nullptr;
    DecrementIfPositive(GetModuleState().mOpenHandleCount);
    if (counted)
        DecrementIfPositive(sActiveCachedMovieCount);
    counted = false;
}

void Bink::Movie::Dispose()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::Bink::Movie::Dispose", __FILE__, __LINE__);
    // A stopped load also returns here, as it is still marked loading; UndoStoppedLoad has already
    // given back its handles and records.
    if (!mIsOpen || mIsLoading || mDisposed)
        return;
    // The decode task must be finished before the handle is closed and the plane memory it writes
    // to is released.
    if (mDecodeTask != 0)
        LoadTaskScheduler.Wait(mDecodeTask);
    BinkClose(mHbink);
    mHbink = nullptr;
    ModuleState& module = GetModuleState();
    DecrementIfPositive(module.mOpenHandleCount);
    {
        EnsureModuleLocks();
        MutexLock lock(module.mOpenNamesLock);
        const auto drop = [&module](HashGuid name) {
            // Removes one entry, not all. If two open movies share a name, the list holds it
            // twice, and disposing one leaves the other's entry.
            const auto found = std::find(module.mOpenNames.begin(), module.mOpenNames.end(), name);
            if (found != module.mOpenNames.end())
                module.mOpenNames.erase(found);
        };
        drop(mName);
        if (mHasMask)
            drop(MaskName(mName));
    }
    if (mMovieCountedAsCached)
        DecrementIfPositive(sActiveCachedMovieCount);
    mMovieCountedAsCached = false;
    if (mHasMask)
        ForgetHandle(mHbinkMask, mMaskCountedAsCached);
    // Runs after both handles are closed, because the decoder was given these records and could
    // otherwise still write into memory that is already released.
    FreeFrameBuffers();
    mHbink = nullptr;
    mHbinkMask = nullptr;
    ReleasePlaneTextures();
    mIsOpen = false;
    mDisposed = true;
}

void Bink::Movie::Release()
{
    Dispose();
}

void Bink::Movie::FreeFrameBuffers()
{
    ModuleState& module = GetModuleState();
    const auto release = [&module, this](BinkFrameBuffers*& record, uint32_t firstPlane, const char* suffix) {
        if (record == nullptr)
            return;
        for (uint32_t set = 0; set < kFrameSetCount; ++set)
        {
            for (uint32_t plane = 0; plane < kBinkPlaneCount; ++plane)
            {
                BinkPlane& description = record->mSets[set].mPlanes[plane];
                void*& raw = mPlaneBuffers[set][firstPlane + plane];
                // The aligned address says whether the plane has memory; raw is the address to
                // release. Clearing mBuffer matters because the record goes back to the pool, and
                // the next movie to take it must not find old addresses.
                if (description.mBuffer != nullptr)
                    module.mPlaneMemory.Release(raw);
                description.mBuffer = nullptr;
                raw = nullptr;
            }
        }
        // Locked only now, as the planes belong to this movie alone until the record is back in
        // the pool. The lock ends with each call of the lambda, so the mask's call can take it
        // again.
        MutexLock lock(module.mFrameBufferLock);
        module.mFrameBufferPool.push_back(record);
        if (suffix[0] == '\0')
            VEL_LOG(kLogInfo, "Freed framebuffers for %s", mName.c_str());
        else
            VEL_LOG(kLogInfo, "Freed framebuffers for %s%s", mName.c_str(), suffix);
        record = nullptr;
    };
    release(mFrameBuffers, static_cast<uint32_t>(PlaneIDs::Y), "");
    release(mMaskFrameBuffers, static_cast<uint32_t>(PlaneIDs::MaskY), kMaskSuffix);
}

}  // namespace vel
