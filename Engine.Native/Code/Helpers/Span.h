#pragma once
// A non-owning view of Size consecutive elements starting at Data. The view never outlives the
// storage it looks at; copying it copies the view, not the elements.
#include "Debug/Assert.h"

#include <cstdint>

namespace vel
{

template <typename T>
struct Span
{
    static constexpr uint64_t kToEnd = ~0ull;

    T* Data = nullptr;
    uint64_t Size = 0;

    // The elements from `start` on, at most `count` of them (kToEnd: all the rest). A start past
    // the end reports and yields an empty view at the end.
    Span Subspan(uint64_t start, uint64_t count = kToEnd) const
    {
        if (start > Size)
        {
            VEL_ASSERT_MSG(start <= Size, "start %d > Size %d", static_cast<int>(start), static_cast<int>(Size));
            start = Size;
        }
        const uint64_t rest = Size - start;
        return Span{Data + start, count < rest ? count : rest};
    }

    T* begin() const { return Data; }
    T* end() const { return Data + Size; }
};

}  // namespace vel
