#pragma once
// Pre-rendered movies. A Bink::Movie plays one movie file (and, when it has one, its "_mask"
// movie decoded in lockstep) through the movie layer (Platform/Movie/BinkRuntime.h). Files open
// from the stream cache's memory when it holds them (BinkStreamCache.h), else from disk. The module
// keeps what all movies share: the movie folder, the stream cache, a pool of 32 frame-buffer
// records, the plane memory, the set of live movies and the names of the open movies.
//
// Life: Initialize once at start-up (after the renderer), ResetCaches at world begins,
// Movie::CleanUp at shut-down once the render thread has stopped. A movie is constructed (loading),
// may stop open but loading for want of a frame-buffer record (then its load holds nothing and
// RetryLoad tries again), is loaded, and is disposed before it is freed.
//
// Threads: everything here runs on the main thread except Dispose and freeing, which the render
// thread does for movies queued for a draw. The open-handle count and the count of movies open from
// the stream cache are atomic; the set of movies, the frame-buffer pool and the open names each
// have their own lock, and no two are held at once.
//
// The frame pipeline and the plane textures come with the movie frame decoding; until then their
// operations are stand-ins (BinkLeastForm.cpp): no plane memory is registered, so the layer decodes
// into nothing.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/TextureHandle.h"
#include "Platform/Os/Mutex.h"

#include <cstdint>
#include <vector>

namespace vel
{

struct BinkFile;
struct BinkFrameBuffers;
struct BinkHandle;
struct TextureAtlasEntry;

namespace Bink
{
constexpr const char* kMovieExtension = ".bik";
constexpr const char* kMaskSuffix = "_mask";
constexpr uint32_t kFrameBufferRecordCount = 32;
constexpr uint32_t kLockSpinCount = 1500;
// Uncached loads are expected while the world has run fewer updates than this.
constexpr int32_t kUncachedLoadUpdates = 400;
// Open flags of the movie and its mask, from memory and from disk.
constexpr uint32_t kOpenMovieFromMemory = 0x43804D0;
constexpr uint32_t kOpenMovieFromDisk = 0x3804D0;
constexpr uint32_t kOpenMaskFromMemory = 0x43A04D0;
constexpr uint32_t kOpenMaskFromDisk = 0x3A04D0;
constexpr uint32_t kOpenAfterIOSize = 0x1000000;

class Movie;

// Remembers the movie folder (a resource directory), starts the movies (Movie::Init) with a stream
// cache of `streamCacheSize` bytes and initialises the module locks.
void Initialize(uint32_t streamCacheSize, uint32_t movieDirectory);
uint32_t GetMovieDirectory();

// A movie by name, without mask: loaded when the asset manager knows its file, else a placeholder
// showing its movie-atlas entry; null (after the report) with LiveCreateTextures and neither.
Movie* OpenMovie(HashGuid name);
// Reads the movie's file, and its "_mask" file when known, into the stream cache (cache 0 only).
void Preload(uint8_t cacheNumber, const char* name);
void PreloadFile(uint8_t cacheNumber, BinkFile& file);
// Empties the stream cache unless `keep`.
void ResetStreamCache(bool keep);
// Frees unused plane memory and textures and, unless `keepStreamCache`, empties the stream cache.
void ResetCaches(bool keepStreamCache);
// Logs the names of the open movies.
void DumpActiveMovies();
void PrintStreamCache(bool toScreen);
void GetStreamCacheStats(uint64_t& usedBytes, uint64_t& capacityBytes);

// Introspection: open movie handles, movies open from the stream cache's memory, live movies and
// free frame-buffer records.
int32_t GetOpenHandleCount();
int32_t GetActiveCachedMovieCount();
size_t GetLiveMovieCount();
size_t GetFreeFrameBufferCount();

enum class PlaneIDs : uint32_t
{
    Y = 0,
    Cr = 1,
    Cb = 2,
    A = 3,
    MaskY = 4,
    MaskCr = 5,
    MaskCb = 6,
    MaskA = 7,
};

class Movie
{
public:
    static constexpr uint32_t kPlaneCount = 8;
    static constexpr uint32_t kFrameSetCount = 2;
    static constexpr int32_t TASK_QUEUE_SIZE = 3;

    // A placeholder showing `handle` (its Y plane); never opened.
    explicit Movie(HashGuid name = HashGuid(), TextureHandle handle = TextureHandle());
    // Loads `file` and, when given, `maskFile` at once.
    Movie(BinkFile* file, BinkFile* maskFile, const TextureAtlasEntry& entry, const TextureAtlasEntry& maskEntry,
          HashGuid name);
    ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    // The frame-buffer records, the stream cache and the debug action "Print Current Bink Cache".
    static void Init(uint32_t streamCacheSize);
    // Disposes and frees every live movie and releases the module's resources.
    static void CleanUp();

    void Load(BinkFile* file, BinkFile* maskFile, const TextureAtlasEntry& entry, const TextureAtlasEntry& maskEntry);
    // Opens a file below the movie folder by its full path (never changing the current directory).
    BinkHandle* OpenFile(const char* path, uint32_t flags);
    // Loads again a movie whose load stopped for want of frame-buffer records (main thread).
    void RetryLoad();
    // Releases everything an open, loaded movie holds; nothing otherwise. The destructor runs it too.
    void Dispose();
    // The same as Dispose.
    void Release();

    // Plane memory and textures of the movie and its mask.
    void CreatePlaneTextures(const TextureAtlasEntry& entry, const TextureAtlasEntry& maskEntry);
    void ReleasePlaneTextures();
    // Returns the plane memory and the frame-buffer records.
    void FreeFrameBuffers();
    // The frame pipeline: the owner's frame, the movie's frame count (0 without a handle) and the
    // start of a decode (true when one was started).
    void SetFrame(int32_t frame);
    int32_t GetTotalFrames() const;
    bool BeginGoto();

    bool mIsLoading = true;
    bool mHasMask = false;
    bool mDisposed = false;
    bool mIsOpen = false;
    bool mUsedInDraw = false;
    int32_t mRefCount = 1;
    float mScale = 1.0f;
    HashGuid mName;
    uint32_t mWriteTask = 0;
    uint32_t mReadTask = 0;
    BinkFile* mFile = nullptr;
    BinkFile* mMaskFile = nullptr;
    BinkHandle* mHbink = nullptr;
    BinkHandle* mHbinkMask = nullptr;
    int32_t mCurrentFrame = -1;
    int32_t mRequestedFrame = 1;
    int32_t mQueuedFrame = -1;
    int32_t mTaskQueue[TASK_QUEUE_SIZE] = {-1, -1, -1};
    uint32_t mDecodeTask = 0;
    BinkFrameBuffers* mFrameBuffers = nullptr;
    BinkFrameBuffers* mMaskFrameBuffers = nullptr;
    std::vector<TextureHandle> mHandles;
    std::vector<std::vector<void*>> mPlaneBuffers;
    Mutex mMutex;

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

private:
    // Opens the movie or its mask from the stream cache's memory or from disk; null on failure.
    BinkHandle* OpenFromCacheOrDisk(BinkFile& file, bool mask);
    // Takes a frame-buffer record for `file`'s movie; null (reported) when the pool is empty.
    BinkFrameBuffers* TakeFrameBuffers(const BinkFile& file);
    // Closes the handles of a load that stopped and returns its records.
    void UndoStoppedLoad();
    // Registers the handle's buffers and counts it as an active cached movie when it was opened
    // from the stream cache's memory (`counted` remembers that for ForgetHandle).
    void RegisterHandle(BinkHandle* handle, BinkFrameBuffers* buffers, const BinkFile& file, bool& counted);
    void ForgetHandle(BinkHandle*& handle, bool& counted);

    // Whether the movie's and the mask's handles count as active cached movies: kept per movie, as
    // the file record they came from is shared with movies that open and free on other threads.
    bool mMovieCountedAsCached = false;
    bool mMaskCountedAsCached = false;
};
}  // namespace Bink
}  // namespace vel
