#pragma once
// The movie module's shared state, for Bink.cpp and BinkMovie.cpp only (see Bink.h for the rules
// of its locks and counters).
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/BinkTextureCache.h"
#include "Code/Helpers/BufferCache.h"
#include "Code/Helpers/HashGuidHash.h"

#include <atomic>
#include <deque>
#include <unordered_set>

namespace vel
{

class BinkStreamCache;

namespace Bink
{
// Movie files open from the stream cache's memory.
extern std::atomic<int32_t> sActiveCachedMovieCount;

struct ModuleState
{
    uint32_t mMovieDirectory = 0;
    BinkStreamCache* mStreamCache = nullptr;
    std::unordered_set<Movie*> mMovies;
    Mutex mMoviesLock;
    std::vector<HashGuid> mOpenNames;
    Mutex mOpenNamesLock;
    std::atomic<int32_t> mOpenHandleCount{0};
    std::unordered_set<HashGuid, HashGuidHash> mUncachedAllowed;
    std::deque<BinkFrameBuffers*> mFrameBufferPool;
    Mutex mFrameBufferLock;
    BufferCache mPlaneMemory;
    BinkTextureCache mTextureCache;
};

ModuleState& GetModuleState();
// Initialises the module locks that are not yet (the first movie may come before Initialize).
void EnsureModuleLocks();
// Decrements `count` when it is positive.
void DecrementIfPositive(std::atomic<int32_t>& count);
}  // namespace Bink
}  // namespace vel
