#pragma once
// A fixed-capacity FIFO over storage the caller owns and keeps alive. The capacity `Size` is a
// power of two; both counters start just below the 32-bit wrap so that the wrap is exercised
// early, and an element's slot is its counter masked with Size - 1, which stays correct through
// the wrap. One thread owns a ring buffer; there is no lock.
// At capacity, Push reports "Count() < Size" and refuses the value (returns false): stored
// elements are never overwritten. Pop on an empty buffer reports and returns a default T.
// A size that is not a power of two is reported and the largest power of two below it is used,
// so nothing is ever written outside the storage.
#include "Code/Debug/Assert.h"

#include <bit>
#include <cstdint>

namespace vel
{

template <typename T>
class RingBuffer
{
public:
    static constexpr uint32_t kInitialCounter = 0xFFFFFFFAu;

    RingBuffer(T* storage, uint64_t size) : Size(std::bit_floor(size)), mStorage(storage)
    {
        VEL_CHECK(std::has_single_bit(size), "IsPowerOfTwo( Size )", nullptr);
    }

    uint32_t Count() const { return mWriteCounter - mReadCounter; }

    bool Push(const T& value)
    {
        if (Count() >= Size)
        {
            VEL_REPORT("Count() < Size", nullptr);
            return false;
        }
        mStorage[mWriteCounter & (Size - 1)] = value;
        ++mWriteCounter;
        return true;
    }

    T Pop()
    {
        if (Count() == 0)
        {
            VEL_REPORT("Count() > 0", nullptr);
            return T{};
        }
        T value = mStorage[mReadCounter & (Size - 1)];
        ++mReadCounter;
        return value;
    }

    uint64_t Size;

private:
    uint32_t mReadCounter = kInitialCounter;
    uint32_t mWriteCounter = kInitialCounter;
    T* mStorage;
};

}  // namespace vel
