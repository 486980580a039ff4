/*
 * Pins down how numbers are read from and written to text: parsing takes the longest leading
 * number and yields 0 when there is none, and formatting gives six decimals for floats. Integers
 * past the range clamp, while floats become infinite. The last test switches the process locale to
 * show that neither direction depends on it, and restores it afterwards.
 */
#include "Code/Helpers/NumberText.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace vel
{
namespace
{
struct IntCase
{
    const char* mText;
    int32_t mExpected;
};

TEST(NumberTextTest, ParseInt32FollowsAtoiAndClampsPastTheRange)
{
    // Reading stops at the first character that does not fit, so "0x10" gives the 0 before the x.
    // Text without a number also gives 0, which the result alone cannot tell from a real zero.
    const IntCase cases[] = {
        {"42", 42},
        {"  -5", -5},
        {"+17", 17},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"\t\n 7", 7},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999999", INT32_MIN},
        {"0x10", 0},
        {"1.9", 1},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(NumberText::ParseInt32(c.mText), c.mExpected) << '"' << c.mText << '"';
    EXPECT_EQ(NumberText::ParseInt32(nullptr), 0);
}

TEST(NumberTextTest, ParseFloatFollowsAtof)
{
    EXPECT_EQ(NumberText::ParseFloat("0.5"), 0.5f);
    EXPECT_EQ(NumberText::ParseFloat("  -1.25e2xyz"), -125.0f);
    EXPECT_EQ(NumberText::ParseFloat("0x1p3"), 8.0f);
    EXPECT_EQ(NumberText::ParseFloat("abc"), 0.0f);
    EXPECT_EQ(NumberText::ParseFloat("0,5"), 0.0f);
    EXPECT_EQ(NumberText::ParseFloat("0.27"), 0.27f);
    EXPECT_TRUE(std::isinf(NumberText::ParseFloat("1e39")));
    EXPECT_TRUE(std::isinf(NumberText::ParseFloat("inf")));
    // -1e300 fits a double but not a float, so narrowing must keep the sign and give negative
    // infinity.
    EXPECT_LT(NumberText::ParseFloat("-1e300"), 0.0f);
    EXPECT_TRUE(std::isinf(NumberText::ParseFloat("-1e300")));
    EXPECT_TRUE(std::isnan(NumberText::ParseFloat("nan")));
    EXPECT_EQ(NumberText::ParseFloat("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(NumberText::ParseFloat(nullptr), 0.0f);
}

TEST(NumberTextTest, ParseFloatTellsWhereItStopped)
{
    struct Case
    {
        const char* mText;
        float mExpected;
        size_t mStop;
    };
    // mStop is the offset of the first unread character. Blanks count as read only when a number
    // follows: " 7 " stops at 2, but blanks alone stop at 0.
    const Case cases[] = {
        {"0.5", 0.5f, 3}, {"2.5abc", 2.5f, 3}, {"abc", 0.0f, 0}, {"", 0.0f, 0}, {"   ", 0.0f, 0}, {" 7 ", 7.0f, 2},
        {"0,5", 0.0f, 1},
    };
    for (const Case& c : cases)
    {
        const char* end = nullptr;
        EXPECT_EQ(NumberText::ParseFloat(c.mText, &end), c.mExpected) << '"' << c.mText << '"';
        EXPECT_EQ(static_cast<size_t>(end - c.mText), c.mStop) << '"' << c.mText << '"';
    }
    // Starts non-null to prove that null text still overwrites the end pointer.
    const char* end = "unchanged";
    EXPECT_EQ(NumberText::ParseFloat(nullptr, &end), 0.0f);
    EXPECT_EQ(end, nullptr);
}

TEST(NumberTextTest, FormatMatchesPrintfInTheCLocale)
{
    const float values[] = {0.0f, 0.5f, 0.25f, 1600.0f, -5.125f, 1e-7f, 4.9e-7f, 5.1e-7f, 0.27f, 123456.79f,
                            std::numeric_limits<float>::max(), -std::numeric_limits<float>::lowest()};
    for (float value : values)
    {
        // snprintf follows the process locale, so this comparison needs a locale with a decimal
        // point. The float maximum takes 39 digits, a point and six decimals, which fits the
        // buffer.
        char expected[128];
        std::snprintf(expected, sizeof(expected), "%f", static_cast<double>(value));
        EXPECT_EQ(NumberText::FormatFixed6(value), expected);
    }
    EXPECT_EQ(NumberText::FormatFixed6(0.5f), "0.500000");
    EXPECT_EQ(NumberText::FormatFixed6(1600.0f), "1600.000000");
    EXPECT_EQ(NumberText::FormatFixed6(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(NumberText::FormatInt32(-5), "-5");
    EXPECT_EQ(NumberText::FormatInt32(INT32_MIN), "-2147483648");
}

// With a comma-decimal process locale (as another thread might have set it), numbers are still
// written and read with a point.
TEST(NumberTextTest, ConversionsIgnoreACommaDecimalProcessLocale)
{
    // Copied into a string because a later setlocale call may overwrite the returned text.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    char probe[32];
    std::snprintf(probe, sizeof(probe), "%f", 0.25);
    EXPECT_STREQ(probe, "0,250000") << "the locale should write a decimal comma";

    EXPECT_EQ(NumberText::FormatFixed6(0.25f), "0.250000");
    EXPECT_EQ(NumberText::ParseFloat("0.5"), 0.5f);
    EXPECT_EQ(NumberText::ParseFloat("0,5"), 0.0f);
    EXPECT_EQ(NumberText::ParseInt32("1234"), 1234);
    // The locale is process-wide, so later tests would inherit the comma. The checks above are
    // non-fatal, so this line runs even when one fails.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace vel
