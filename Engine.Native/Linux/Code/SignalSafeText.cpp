/*
 * Appends text and numbers to a caller-owned buffer, with each character passing through one
 * bounds check that also moves the terminator.
 */
#include "Linux/Code/SignalSafeText.h"

namespace vel
{

SignalSafeText::SignalSafeText(char* buffer, size_t size) : mBuffer(buffer), mSize(size)
{
    if (mSize > 0)
        mBuffer[0] = '\0';
}

void SignalSafeText::Put(char c)
{
    // One byte is kept for the terminator: a size of 4 holds 3 characters. With size 0 nothing is
    // written at all.
    if (mLength + 1 >= mSize)
        return;
    mBuffer[mLength++] = c;
    mBuffer[mLength] = '\0';
}

SignalSafeText& SignalSafeText::Add(const char* text)
{
    for (const char* c = text; c && *c; ++c)
        Put(*c);
    return *this;
}

SignalSafeText& SignalSafeText::AddHex(uint64_t value, uint32_t minimumDigits)
{
    char digits[16];
    uint32_t count = 0;
    do
    {
        digits[count++] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    // Digits were collected lowest first, so padding goes out before them: 0xab with a minimum of
    // 4 gives "00ab". Minimums above 16 act as 16.
    for (uint32_t i = count; i < minimumDigits && i < sizeof(digits); ++i)
        Put('0');
    while (count > 0)
        Put(digits[--count]);
    return *this;
}

SignalSafeText& SignalSafeText::AddDecimal(int64_t value)
{
    // Negating as unsigned gives the lowest int64_t its magnitude, 9223372036854775808, where
    // signed negation would overflow.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (value < 0)
        Put('-');
    char digits[20];
    uint32_t count = 0;
    do
    {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0)
        Put(digits[--count]);
    return *this;
}

}  // namespace vel
