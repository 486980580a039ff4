#pragma once
// The block of memory a file's records live in: allocations are bump-allocated from chunks and
// freed together with the arena. Chunks are tagged allocations; running out gives null.
#include <cstddef>
#include <cstdint>

namespace vel
{

class GrannyArena
{
public:
    GrannyArena() = default;
    ~GrannyArena() { Release(); }
    GrannyArena(const GrannyArena&) = delete;
    GrannyArena& operator=(const GrannyArena&) = delete;

    // Zeroed memory of `size` bytes at a multiple of `alignment` (a power of two, at most 16).
    void* Allocate(size_t size, size_t alignment);
    template <typename T>
    T* AllocateArray(size_t count)
    {
        if (count > SIZE_MAX / sizeof(T))
            return nullptr;
        return static_cast<T*>(Allocate(count * sizeof(T), alignof(T)));
    }
    void Release();

private:
    struct Chunk;
    Chunk* mChunks = nullptr;
};

}  // namespace vel
