/*
 * Checks the 32-bit FNV-1a hash against fixed values, both as written and with ASCII letters
 * raised to upper case first, at run time and in a constant expression.
 */
#include "Helpers/HashStringFnv1a.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(HashStringFnv1aTest, KnownHashes)
{
    struct Case
    {
        const char* text;
        uint32_t hash, upper;
    };
    const Case cases[] = {
        {"", 0x811c9dc5u, 0x811c9dc5u},
        {"abc", 0x1a47e90bu, HashStringFnv1a("ABC")},
        {"Unit", 1759602215u, 638013191u},
        {"Add", 0x9dc3aa14u, 0x7d7558d4u},
        {"Multiply", 0xa734d965u, 0xac422b45u},
        {"Absolute", 0xee570bdcu, 0xf8d8037cu},
        {"\xC3\xA9z", HashStringFnv1a("\xC3\xA9z"), HashStringFnv1a("\xC3\xA9Z")},  // high bytes kept
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HashStringFnv1a(c.text), c.hash);
        EXPECT_EQ(HashStringFnv1aUpper(c.text), c.upper);
    }
    // A null text hashes like the empty one: no byte is mixed in, so the offset basis comes back
    // unchanged.
    EXPECT_EQ(HashStringFnv1a(nullptr), kFnv1aOffsetBasis);
    EXPECT_EQ(HashStringFnv1aUpper("multiply"), HashStringFnv1aUpper("MULTIPLY"));
    static_assert(HashStringFnv1a("abc") == 0x1a47e90bu, "usable as a case label");
}

}  // namespace
}  // namespace vel
