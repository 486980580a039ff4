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
// Threads: everything here runs on the main thread except the frame pipeline (below), and Dispose
// and freeing, which the render thread does for movies queued for a draw. The open-handle count and the count of movies
// open from the stream cache are atomic; the set of movies, the frame-buffer pool and the open names each have their
// own lock, and no two are held at once.
//
// Frames (BinkDecode.cpp): each draw shows the frame its owner asked for through three threads.
// The main thread queues the frame while it records the draw (BeginGoto, at most TASK_QUEUE_SIZE
// requests waiting); one decode task at a time per movie on the loading task scheduler decodes the
// oldest request into the movie's frame buffers (Run); the render thread waits for that task before
// the draw and uploads the planes just decoded (EndGoto), and after the draw starts the task of the
// next request (OnTextureUsedInDraw). mMutex guards the request ring and the task handle.
//
// Planes (BinkFrames.cpp): each plane of each frame-buffer set is memory from the module's buffer
// cache shown by a texture of its own; the two textures of a plane pair up in a MovieTexture behind
// the plane's handle in mHandles. Plane textures of disposed movies stay in BinkTextureCache for
// later movies of the same size.
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/TextureHandle.h"
#include "Platform/Os/Mutex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

struct BinkFile;
struct BinkFrameBuffers;
struct BinkHandle;
struct BinkPlane;
class Texture2D;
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

// Plane textures of one plane: memory for sets 0 and 1 (`raw0`, `raw1` keep the buffer cache's
// pointers; the descriptions get 16-byte-aligned ones and the pitch), a texture per set (made here,
// or the cached ones already in `texture0` and `texture1` given the memory) and the handle of a
// movie texture pairing them. An invalid handle, with no memory, for a plane the movie does not
// have or a height of 0 (reported).
TextureHandle CreatePlaneTexture(BinkPlane& set0, BinkPlane& set1, const TextureAtlasEntry& entry, uint32_t width,
                                 uint32_t height, uint32_t allocSize, HashGuid name, TextureHandle prevSibling,
                                 void*& raw0, void*& raw1, Texture2D*& texture0, Texture2D*& texture1);
// Gives one plane's memory back to the buffer cache and clears the description and the slot.
void ReleasePlaneBuffer(BinkPlane& plane, void*& raw);

// Figures of the plane textures and memory for the performance display and the load screen.
uint32_t GetTextureCacheBytes();
float GetTextureCacheHitPercent();
void ResetTextureCacheStats();
// The budget without the fast-forward factor.
uint32_t GetTextureCacheBudget();
void GetBufferCacheStats(int32_t& bytesHeld, int32_t& buffersInUse, int32_t& bufferCount);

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
    // Playing backwards by one frame is reported when more frames than
    // kMaxDistance x kScreenArea / (W x H) lie between the key frame and the target.
    static constexpr uint32_t kMaxDistance = 8;
    static constexpr uint32_t kScreenArea = 0x1FE000;
    // How long the render thread waits for a decode while the window is active.
    static constexpr uint32_t kDecodeTimeoutMs = 3000;
    static constexpr int32_t kLoadWaitTries = 5;
    static constexpr int32_t kLoadWaitMs = 2;

    // Test seam: while set, EndGoto asks it whether the window is active and waits for the decode
    // task through it (true when the task completed within `timeoutMs`).
    struct DecodeWaitSeam
    {
        bool mWindowActive = false;
        bool (*mWait)(uint32_t task, uint32_t timeoutMs) = nullptr;
    };
    static const DecodeWaitSeam* sDecodeWaitSeam;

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
    // Render thread: shows the frame-buffer set decoded last in every plane the movie has.
    void UpdateTexturesFromBink();

    // The frame pipeline. SetFrame takes the owner's frame; GetTotalFrames is the movie's frame
    // count (0, after a report, without a handle). BeginGoto queues the requested frame (main thread,
    // while recording a draw): true when a request was queued, false when the frame queued last is
    // still good or the movie is not loaded. Run is the decode task; EndGoto (before the draw) and
    // OnTextureUsedInDraw (after it) run on the render thread for draws whose BeginGoto was true.
    void SetFrame(int32_t frame);
    int32_t GetTotalFrames() const;
    bool BeginGoto();
    void Run();
    void EndGoto();
    void OnTextureUsedInDraw();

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
    // The decode failure logged last (decode task only): a damaged frame is logged once.
    std::string mLastDecodeError;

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
    // Planes, textures and handles of the movie (firstPlane Y) or of its mask (firstPlane MaskY).
    void CreatePlaneSet(BinkFrameBuffers& buffers, const TextureAtlasEntry& entry, uint32_t firstPlane,
                        TextureHandle prevSibling);
    // Frees the set of the planes from `firstPlane` back to the cache, or removes its textures when
    // the cache does not hold it; frees the movie textures and the handles.
    void ReleasePlaneSet(uint32_t firstPlane);
    void UpdatePlaneSet(uint32_t firstPlane, uint32_t setIndex);
    void SubmitDecodeTask();

    // Whether the movie's and the mask's handles count as active cached movies: kept per movie, as
    // the file record they came from is shared with movies that open and free on other threads.
    bool mMovieCountedAsCached = false;
    bool mMaskCountedAsCached = false;
};
}  // namespace Bink
}  // namespace vel
