#pragma once
// Span: a non-owning view of `Size()` consecutive elements. The viewed memory must outlive the
// span; the span never allocates or frees.
//
// Indexing checks its bound: an index at or past the end reports "i < Size" ("i %d >= Size %d")
// and the access then lands on a per-thread scratch element, reset to a default value for every
// bad access, so it reads a default value and writes nowhere near the viewed memory (indexing
// therefore needs a default-constructible, assignable element type).
// A sub-span whose start lies past the end reports "start <= Size" ("start %d > Size %d") and is
// empty.
#include "Code/Debug/Assert.h"

#include <cstdint>
#include <type_traits>

namespace vel
{

template <typename T>
class Span
{
public:
    static constexpr uint64_t kToEnd = ~0ull;

    Span() = default;
    Span(T* data, uint64_t size) : mData(data), mSize(data ? size : 0) {}

    T* Data() const { return mData; }
    uint64_t Size() const { return mSize; }
    bool IsEmpty() const { return mSize == 0; }
    T* begin() const { return mData; }
    T* end() const { return mData + mSize; }

    T& operator[](uint64_t i) const
    {
        if (i < mSize)
            return mData[i];
        VEL_REPORT("i < Size", nullptr, "i %d >= Size %d", static_cast<int>(i), static_cast<int>(mSize));
        return Scratch();
    }

    // The elements from `start` on, at most `count` of them (kToEnd: all the rest).
    Span Subspan(uint64_t start, uint64_t count = kToEnd) const
    {
        if (start > mSize)
        {
            VEL_REPORT("start <= Size", nullptr, "start %d > Size %d", static_cast<int>(start),
                       static_cast<int>(mSize));
            start = mSize;
        }
        const uint64_t rest = mSize - start;
        return Span(mData + start, count < rest ? count : rest);
    }

private:
    static T& Scratch()
    {
        using Element = std::remove_const_t<T>;
        static thread_local Element sScratch{};
        sScratch = Element{};
        return sScratch;
    }

    T* mData = nullptr;
    uint64_t mSize = 0;
};

}  // namespace vel
