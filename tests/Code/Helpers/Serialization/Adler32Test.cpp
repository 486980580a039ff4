/*
 * Checks the Adler-32 function against known sums, over a range inside a buffer, and in steps
 * where one result seeds the next call.
 */
#include "Code/Helpers/Serialization/Adler32.h"

#include <cstring>
#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(Adler32Test, KnownValues)
{
    struct Case
    {
        const char* mText;
        uint32_t mExpected;
    };
    // For "a" the low half is 1 + 97 = 98 (0x62) and the high half adds that up from 0, giving
    // 0x62 again.
    const Case cases[] = {
        {"", 0x00000001u},
        {"a", 0x00620062u},
        {"abc", 0x024D0127u},
        {"Wikipedia", 0x11E60398u},
    };
    for (const Case& c : cases)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(c.mText);
        EXPECT_EQ(Adler32(kAdler32Initial, bytes, 0, strlen(c.mText)), c.mExpected) << c.mText;
    }
}

TEST(Adler32Test, ContinuesFromAValueOverARange)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>("xxabcyy");
    EXPECT_EQ(Adler32(kAdler32Initial, bytes, 2, 3), 0x024D0127u);
    uint32_t first = Adler32(kAdler32Initial, bytes, 2, 1);
    EXPECT_EQ(Adler32(first, bytes, 3, 2), 0x024D0127u);
    EXPECT_EQ(Adler32(0x12345678u, nullptr, 0, 10), 1u) << "no bytes gives the initial value";
}
}  // namespace
}  // namespace vel
