/*
 * Walks mIndices with mNext and reshuffles when a pass is used up. The first pass keeps the order
 * the owner left, unless the owner calls Shuffle first.
 */
#include "Code/Audio/ShuffleBag.h"

#include "Code/Helpers/Random.h"

#include <cstddef>
#include <utility>

namespace vel
{

int32_t ShuffleBag::Next()
{
    if (mIndices.empty())
        return -1;
    if (mNext >= mIndices.size())
    {
        mNext = 0;
        Shuffle();
    }
    return mIndices[mNext++];
}

void ShuffleBag::Shuffle()
{
    for (std::size_t i = 1; i < mIndices.size(); ++i)
    {
        const auto j = static_cast<std::size_t>(RandomIntRange(0, static_cast<int32_t>(i) + 1));
        std::swap(mIndices[i], mIndices[j]);
    }
}

}  // namespace vel
