#pragma once
// Text built into a fixed buffer with nothing but plain memory writes, so a signal handler may use
// it: no allocation, no locale, no lock. A text that does not fit is cut; the buffer always stays
// terminated.
#include <cstddef>
#include <cstdint>

namespace vel
{

class SignalSafeText
{
public:
    SignalSafeText(char* buffer, size_t size);

    SignalSafeText& Add(const char* text);
    // Lower-case hexadecimal; at least `minimumDigits` digits.
    SignalSafeText& AddHex(uint64_t value, uint32_t minimumDigits = 1);
    SignalSafeText& AddDecimal(int64_t value);

    const char* Text() const { return mBuffer; }
    size_t Length() const { return mLength; }

private:
    void Put(char c);

    char* mBuffer;
    size_t mSize;
    size_t mLength = 0;
};

}  // namespace vel
