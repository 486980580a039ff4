#pragma once
// Pre-rendered movies: the start-up that records the movie folder and the stream cache size, the
// stream cache, each movie's frame decode and the teardown. Movie files and their playback come
// with the media system; until then the movie operations are stand-ins (BinkLeastForm.cpp).
// Main thread only, except Dispose and Release, which the render thread calls.
#include "Code/Debug/LeastForm.h"
#include "Code/Rendering/TextureHandle.h"

#include <cstdint>
#include <vector>

namespace vel
{
namespace Bink
{
// Records the folder (a resource directory) and the stream cache size in bytes.
void Initialize(uint64_t streamCacheBytes, uint32_t movieDirectory);
uint32_t GetMovieDirectory();
uint64_t GetStreamCacheBytes();

// Stops and frees the movies of the stream cache (a world begin that resets the movies); logs
// "POST BINK CACHE RESET: ".
void ResetStreamCache(bool keep);

class Movie
{
public:
    // Releases the movie caches and texture pools.
    static void CleanUp();

    // Starts decoding the current frame; true when a decode was started.
    bool BeginGoto();
    void Dispose();
    void Release();
    // Loads again a movie whose load stopped for want of frame buffers (main thread).
    void RetryLoad();

    // The scale of the movie's pixels (the replay divides a movie draw's scale by it) and its plane
    // textures by plane: 1 and no planes until movies are decoded.
    static constexpr uint32_t kPlaneCount = 8;
    // Loading until a load has fully succeeded; open once its file was opened; disposed once
    // Dispose ran; used in a draw once a frame was queued for one (never cleared). The draw
    // manager's DisposeMovie lowers the reference count.
    bool mIsLoading = true;
    bool mIsOpen = false;
    bool mDisposed = false;
    bool mUsedInDraw = false;
    int32_t mRefCount = 1;
    float mScale = 1.0f;
    std::vector<TextureHandle> mHandles = std::vector<TextureHandle>(kPlaneCount);

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};
}  // namespace Bink
}  // namespace vel
