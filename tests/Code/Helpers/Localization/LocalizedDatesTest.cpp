/*
 * Checks how one fixed instant is written as localized date and date-time text. The fixture pins
 * the time zone before it sets the date, each case switches the static Language setting, and
 * TearDown undoes both. The tests look at the text, the returned length and the empty result when
 * the buffer is too small.
 */
#include "Code/Helpers/DateTime.h"

#include "Code/Helpers/Localization/Language.h"
#include "Support/ScopedEnv.h"

#include <memory>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Every case runs at 2023-11-15 00:13:20 local time, in a zone pinned two hours east of UTC.
class LocalizedDatesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mZone = std::make_unique<test::ScopedEnv>("TZ", "UTC-2");
        // The C library rereads TZ only here, so this must follow the override. POSIX signs count
        // westward, so "UTC-2" is ahead of UTC: 22:13:20 on 14 November becomes 00:13:20 on the
        // 15th.
        tzset();
        mDate.SetFromUnixTimeUtc(1700000000);
    }
    void TearDown() override
    {
        // The override has to end before tzset runs, or the pinned zone would stay in force for
        // later tests.
        mZone.reset();
        tzset();
        Language::SetLanguage("en");
    }

    DateTime mDate;
    std::unique_ptr<test::ScopedEnv> mZone;
};

struct FormatCase
{
    const char* mLanguage;
    const wchar_t* mDate;
    const wchar_t* mDateTime;
};

TEST_F(LocalizedDatesTest, FormatsWithTheCurrentLanguagesPatterns)
{
    const std::vector<FormatCase> cases = {
        {"en", L"15 Nov 2023", L"15 Nov 2023 12:13AM"},
        {"de", L"15.11.2023", L"15.11.2023 00:13"},
        {"ko", L"2023/11/15", L"2023/11/15 AM 12:13"},
        {"ja", L"2023/11/15", L"2023/11/15 00:13"},
        {"fr", L"15/11/2023", L"15/11/2023 00:13"},
    };
    for (const FormatCase& c : cases)
    {
        Language::SetLanguage(c.mLanguage);
        wchar_t buffer[64];
        mDate.FormatLocalizedDate(buffer, 64);
        EXPECT_STREQ(buffer, c.mDate) << c.mLanguage;
        // The returned length leaves out the terminator, as wcslen does.
        EXPECT_EQ(mDate.FormatLocalizedDateTime(buffer, 64), wcslen(c.mDateTime)) << c.mLanguage;
        EXPECT_STREQ(buffer, c.mDateTime) << c.mLanguage;
    }
}

TEST_F(LocalizedDatesTest, TextThatDoesNotFitLeavesAnEmptyBuffer)
{
    // Even the ten-character dates above cannot fit in eight wide characters, and the old text
    // proves that the call itself clears the buffer.
    wchar_t buffer[8] = L"stale";
    EXPECT_EQ(mDate.FormatLocalizedDateTime(buffer, 8), 0u);
    EXPECT_STREQ(buffer, L"");
    wcscpy(buffer, L"stale");
    mDate.FormatLocalizedDate(buffer, 8);
    EXPECT_STREQ(buffer, L"");
    EXPECT_EQ(mDate.FormatLocalizedDateTime(buffer, 0), 0u);
}

}  // namespace
}  // namespace vel
