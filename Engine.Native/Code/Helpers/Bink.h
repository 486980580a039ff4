#pragma once
// Pre-rendered movies. Present so far: the start-up that records the movie folder and the stream
// cache size, and the teardown; movie files and their playback come with the media system. A
// movie's frame decode (BeginGoto) answers that nothing was started, and Dispose and Release do
// nothing; each reports through Movie::sCallRecorder (see Debug/LeastForm.h).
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

// Stops and frees the movies of the stream cache (a world begin that resets the movies). No
// movie plays yet, so the cache is empty and the reset is only logged.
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

    // The scale of the movie's pixels (the replay divides a movie draw's scale by it) and its plane
    // textures by plane: 1 and no planes until movies are decoded.
    static constexpr uint32_t kPlaneCount = 8;
    float mScale = 1.0f;
    std::vector<TextureHandle> mHandles = std::vector<TextureHandle>(kPlaneCount);

    static LeastFormCallRecorder sCallRecorder;
};
}  // namespace Bink
}  // namespace vel
