#pragma once
// A fixed-capacity LIFO over storage the caller owns and keeps alive (a scratch array, a local
// buffer). It never allocates, so a walk can keep its stacks in scratch memory. One thread owns a
// stack; there is no lock.
// A push beyond the capacity reports "Top >= 0 && Top < Size" and refuses the value (returns
// false): nothing is ever written outside the storage. Pop, Top or ReplaceTop on an empty stack
// report "Top - 1 >= 0 && Top - 1 < Size"; Pop and Top then answer a default T and ReplaceTop
// writes nothing. Null storage makes a stack of capacity 0.
#include "Code/Debug/Assert.h"

#include <cstdint>

namespace vel
{

template <typename T>
class FixedStack
{
public:
    FixedStack(T* storage, uint32_t size)
        : mSize(storage != nullptr ? static_cast<int32_t>(size < INT32_MAX ? size : INT32_MAX) : 0), mStorage(storage)
    {
    }

    bool Push(const T& value)
    {
        if (mTop >= mSize)
        {
            VEL_REPORT("Top >= 0 && Top < Size", nullptr, "index out of bounds: %d >= 0 && %d < %d", mTop, mTop,
                       mSize);
            return false;
        }
        mStorage[mTop++] = value;
        return true;
    }

    T Pop()
    {
        if (!HasTop())
            return T{};
        return mStorage[--mTop];
    }

    T Top() const
    {
        if (!HasTop())
            return T{};
        return mStorage[mTop - 1];
    }

    void ReplaceTop(const T& value)
    {
        if (HasTop())
            mStorage[mTop - 1] = value;
    }

    bool IsEmpty() const { return mTop == 0; }
    int32_t Count() const { return mTop; }
    int32_t Capacity() const { return mSize; }

private:
    bool HasTop() const
    {
        if (mTop - 1 >= 0 && mTop - 1 < mSize)
            return true;
        VEL_REPORT("Top - 1 >= 0 && Top - 1 < Size", nullptr, "index out of bounds: %d >= 0 && %d < %d", mTop - 1,
                   mTop - 1, mSize);
        return false;
    }

    int32_t mSize;
    int32_t mTop = 0;
    T* mStorage;
};

}  // namespace vel
