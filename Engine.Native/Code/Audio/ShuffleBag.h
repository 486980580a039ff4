#pragma once
// ShuffleBag: hands out the indices its owner put in mIndices in random order, each once per pass;
// a new pass reshuffles. Draws come from the calling thread's random generator. An empty bag hands
// out -1.
#include <cstdint>
#include <vector>

namespace vel
{

struct ShuffleBag
{
    ShuffleBag() { mIndices.reserve(2); }

    int32_t Next();
    // Puts mIndices in a new random order (Fisher-Yates from the front).
    void Shuffle();

    uint64_t mNext = 0;
    std::vector<int32_t> mIndices;
};

}  // namespace vel
