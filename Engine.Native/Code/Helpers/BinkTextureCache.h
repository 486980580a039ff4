#pragma once
// The plane textures of disposed movies, kept for later movies of the same frame size. A set holds
// the eight textures of one movie (planes Y, Cr, Cb, A, each for frame-buffer sets 0 and 1); sets
// are filed by frame size, and a size whose sets are all free waits in an eviction queue (the most
// recently freed at the front, evicted from the back) until the budget needs its bytes.
//
// Contract:
// - Acquire hands out a free set of the size, marked in use, or an empty set (a miss): the caller
//   then makes the textures and Inserts the set, which counts as in use at once.
// - Insert refuses (false, reported) a set that does not fit the budget even after every free set
//   is destroyed; the caller keeps such a set and removes its textures itself.
// - Release frees exactly the set holding the caller's textures: false when no cached set holds
//   them, so a refused set is never mistaken for a cached one of the same size.
// - Destroyed textures go to DrawManager::DisposeTexture, so the frame that may still draw them
//   ends first.
// Threads: every operation holds the cache's lock; main thread, and Release on the render thread.
#include "Platform/Os/Mutex.h"

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vel
{

class Texture2D;

constexpr uint32_t kBinkTexturePlaneCount = 4;
constexpr uint32_t kBinkTextureSetCount = 2;

struct BinkTextureSet
{
    // [plane Y, Cr, Cb, A][frame-buffer set 0, 1]
    Texture2D* textures[kBinkTexturePlaneCount][kBinkTextureSetCount] = {};
    bool inUse = false;
    // Bytes of the eight textures: 4 x W x H + 4 x S.
    uint32_t size = 0;
};

class BinkTextureCache
{
public:
    static constexpr uint32_t kBudgetBytes = 0x2000000;

    BinkTextureCache();
    ~BinkTextureCache();
    BinkTextureCache(const BinkTextureCache&) = delete;
    BinkTextureCache& operator=(const BinkTextureCache&) = delete;

    static uint32_t MakeKey(uint32_t width, uint32_t height);
    // kBudgetBytes, times the integer part of FastForwardSpeed while FastForward is on.
    static uint32_t GetBudget();

    BinkTextureSet Acquire(uint32_t width, uint32_t height);
    bool Insert(const BinkTextureSet& set, uint32_t width, uint32_t height);
    // `released`, when given, receives the set freed (a set from the cache may lack textures that
    // the releasing movie made for planes its first owner did not have).
    bool Release(uint32_t width, uint32_t height, const Texture2D* texture0, const Texture2D* texture1,
                 BinkTextureSet* released = nullptr);
    // Destroys the textures of all sizes without sets in use (at world begins and shut-down).
    void Reset();
    // Reset, then forgets every size and the request counts (at shut-down).
    void CleanUp();

    float GetHitPercent();
    uint32_t GetBytesInUse();
    void ResetStats();

    // Introspection for tests and tools.
    size_t GetSetCount(uint32_t width, uint32_t height);
    uint32_t GetSetsInUse(uint32_t width, uint32_t height);
    std::vector<uint32_t> GetEvictionQueue();
    uint32_t GetHits();

private:
    struct Bucket
    {
        uint32_t mInUseCount = 0;
        std::vector<BinkTextureSet> mSets;
    };

    static void DisposeSetTextures(const BinkTextureSet& set);
    void DropQueuedKey(uint32_t key);
    // Destroys every free set of every size; used when the queue has nothing left to evict.
    void EvictAllFreeSets();

    uint32_t mBytesInUse = 0;
    std::unordered_map<uint32_t, Bucket> mBuckets;
    std::deque<uint32_t> mEvictionQueue;
    std::unordered_set<uint32_t> mQueuedKeys;
    Mutex mMutex;
    float mRequests = 0.0f;
    float mHits = 0.0f;
};

}  // namespace vel
