#include "Code/Helpers/DateTime.h"

#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/ScopedEnv.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace vel
{
namespace
{
constexpr int64_t kEpochTicks = 62135596800000;
constexpr int64_t kDay = TimeSpan::kMillisecondsPerDay;

// Pins the local time zone for a test and restores the previous one after.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone) : mZone("TZ", zone) { tzset(); }
    ~ScopedTimeZone() { tzset(); }

private:
    test::ScopedEnv mZone;  // restored before the destructor's tzset
};

TEST(TimeSpanTest, BuildsAndReadsDurations)
{
    EXPECT_EQ(TimeSpan().GetTotalMilliseconds(), 0);
    EXPECT_EQ(TimeSpan(1, 2, 3, 4).GetTotalMilliseconds(), 86400000 + 7200000 + 180000 + 4000);
    EXPECT_EQ(TimeSpan(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX).GetTotalMilliseconds(),
              int64_t(INT32_MAX) * (86400000 + 3600000 + 60000 + 1000));
    EXPECT_DOUBLE_EQ(TimeSpan(90000).GetTotalSeconds(), 90.0);
    EXPECT_DOUBLE_EQ(TimeSpan(90000).GetTotalMinutes(), 1.5);
    EXPECT_EQ(TimeSpan(3600000).GetHours(), 1);
    EXPECT_EQ(TimeSpan(2 * 3600000 - 1).GetHours(), 1);
    EXPECT_EQ(TimeSpan(-kDay - 1).GetDays(), -1);
    EXPECT_TRUE(TimeSpan(1) < TimeSpan(2));
    EXPECT_TRUE(TimeSpan(2) > TimeSpan(1));
    EXPECT_EQ((TimeSpan(5) - TimeSpan(7)).GetTotalMilliseconds(), -2);
    EXPECT_DOUBLE_EQ(TimeSpan::kDaysPerMillisecond, 1.0 / 86400000.0);
}

TEST(TimeSpanTest, FromSecondsTruncatesTowardZeroAndNeverOverflows)
{
    const struct
    {
        double mSeconds;
        int64_t mExpected;
    } cases[] = {
        {1.9999, 1999},
        {-0.0005, 0},
        {-1.5, -1500},
        {std::nan(""), 0},
        {1e300, std::numeric_limits<int64_t>::max()},
        {-1e300, std::numeric_limits<int64_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeSpan::FromSeconds(c.mSeconds).GetTotalMilliseconds(), c.mExpected) << c.mSeconds;
}

TEST(TimeSpanTest, DifferenceSaturatesInsteadOfOverflowing)
{
    const TimeSpan lowest(std::numeric_limits<int64_t>::min());
    const TimeSpan highest(std::numeric_limits<int64_t>::max());
    EXPECT_EQ((lowest - TimeSpan(1)).GetTotalMilliseconds(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ((highest - TimeSpan(-1)).GetTotalMilliseconds(), std::numeric_limits<int64_t>::max());
}

TEST(DateTimeTest, DefaultIsTheUnixEpoch)
{
    const DateTime epoch;
    EXPECT_EQ(epoch.mYear, 1970);
    EXPECT_EQ(epoch.mMonth, 1);
    EXPECT_EQ(epoch.mDay, 1);
    EXPECT_EQ(epoch.mHour, 0);
    EXPECT_EQ(epoch.GetDayOfWeek(), 4);
    EXPECT_EQ(epoch.mDayOfYear, 0);
    EXPECT_EQ(epoch.mUnixTime, 0);
    EXPECT_EQ(epoch.mTicks.GetTotalMilliseconds(), kEpochTicks);
    EXPECT_EQ(epoch.mTimeOfDay.GetTotalMilliseconds(), 0);
}

struct TicksCase
{
    int32_t mYear, mMonth, mDay;
    int64_t mExpectedDays;
};

TEST(DateTimeTest, DateToTicksCountsProlepticGregorianDays)
{
    const std::vector<TicksCase> cases = {
        {1, 1, 1, 0},
        {1970, 1, 1, kEpochTicks / kDay},
        {2000, 3, 1, 730179},   // 2000-02 has 29 days
        {1900, 3, 1, 693654},   // 1900-02 has 28 days
        {9999, 12, 31, 3652058},
        {0, 1, 1, 0},
        {10000, 1, 1, 0},
        {2020, 0, 1, 0},
        {2020, 13, 1, 0},
    };
    for (const TicksCase& c : cases)
        EXPECT_EQ(DateTime::DateToTicks(c.mYear, c.mMonth, c.mDay).GetTotalMilliseconds(), c.mExpectedDays * kDay)
            << c.mYear << "-" << c.mMonth << "-" << c.mDay;
    EXPECT_EQ((DateTime::DateToTicks(2000, 3, 1) - DateTime::DateToTicks(2000, 2, 1)).GetDays(), 29);
    EXPECT_EQ((DateTime::DateToTicks(1900, 3, 1) - DateTime::DateToTicks(1900, 2, 1)).GetDays(), 28);
}

TEST(DateTimeTest, InvalidYearOrMonthKeepsOnlyTheTimeOfDay)
{
    const DateTime invalid(0, 5, 1, 1, 2, 3);
    EXPECT_EQ(invalid.mDate.GetTotalMilliseconds(), 0);
    EXPECT_EQ(invalid.mTicks.GetTotalMilliseconds(), 3723000);
    EXPECT_EQ(invalid.mTimeOfDay.GetTotalMilliseconds(), 3723000);
    EXPECT_EQ(invalid.mUnixTime, -1);
}

struct UnixCase
{
    int32_t mYear, mMonth, mDay, mHour, mMinute, mSecond;
    int64_t mExpected;
};

TEST(DateTimeTest, UnixTimeNormalisesFieldsWithinTheValidRange)
{
    const std::vector<UnixCase> cases = {
        {1970, 1, 1, 0, 0, 0, 0},
        {2023, 3, 2, 0, 0, 0, 1677715200},
        {2023, 2, 30, 0, 0, 0, 1677715200},  // day 30 of February runs on into March
        {2022, 13, 1, 0, 0, 0, 1672531200},  // month 13 is January of the next year
        {2023, 3, 0, 0, 0, 0, 1677542400},   // day 0 is the last day of the month before
        {2023, 1, 1, 24, 0, 0, 1672617600},
        {3000, 12, 31, 23, 59, 59, DateTime::kMaxUnixTime},
        {3001, 1, 1, 0, 0, 0, -1},
        {1969, 12, 31, 23, 59, 59, -1},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, -1},
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, -1},
    };
    for (const UnixCase& c : cases)
    {
        const DateTime value(c.mYear, c.mMonth, c.mDay, c.mHour, c.mMinute, c.mSecond);
        EXPECT_EQ(value.mUnixTime, c.mExpected) << c.mYear << "-" << c.mMonth << "-" << c.mDay;
    }
}

TEST(DateTimeTest, FebruaryThirtiethIsAcceptedAsMarchSecond)
{
    const DateTime late(2023, 2, 30, 0, 0, 0);
    const DateTime march(2023, 3, 2, 0, 0, 0);
    EXPECT_EQ(late.mTicks, march.mTicks);
    EXPECT_EQ(late.mUnixTime, march.mUnixTime);
    EXPECT_EQ(late.mDayOfWeek, 0);
}

TEST(DateTimeTest, CopyRecomputesTheDerivedFields)
{
    DateTime source(2024, 6, 15, 12, 30, 45);
    source.mDayOfWeek = 6;
    source.mUnixTime = 12345;  // stale on purpose: a copy never takes it over
    const DateTime copy(source);
    EXPECT_EQ(copy.mDayOfWeek, 6);
    EXPECT_EQ(copy.mUnixTime, 1718454645);
    DateTime assigned;
    assigned = source;
    EXPECT_EQ(assigned.mUnixTime, 1718454645);
    EXPECT_EQ(assigned.mTimeOfDay.GetTotalMilliseconds(), (12 * 3600 + 30 * 60 + 45) * 1000);
}

TEST(DateTimeTest, SubtractionAndComparisonFollowTheirFields)
{
    const DateTime earlier(2024, 1, 1, 0, 0, 0);
    const DateTime later(2024, 1, 2, 6, 0, 0);
    EXPECT_EQ((later - earlier).GetTotalMilliseconds(), kDay + 6 * 3600000);
    EXPECT_TRUE(earlier < later);
    EXPECT_TRUE(later > earlier);
    EXPECT_TRUE(later >= earlier);
    EXPECT_TRUE(earlier >= DateTime(2024, 1, 1, 0, 0, 0));
    EXPECT_FALSE(earlier < DateTime(2024, 1, 1, 0, 0, 0));
}

TEST(DateTimeTest, DatesOutsideTheUnixRangeCompareAsEqualAndEarlierThanValidOnes)
{
    const DateTime a(1950, 1, 1, 0, 0, 0);
    const DateTime b(1960, 1, 1, 0, 0, 0);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(a >= b);
    EXPECT_TRUE(a < DateTime());
    EXPECT_TRUE(DateTime(3100, 1, 1, 0, 0, 0) < DateTime());
}

TEST(DateTimeTest, ComparisonRecomputesTheUnixTimeFromTheFields)
{
    DateTime moved(2024, 1, 1, 0, 0, 0);
    const DateTime reference(2024, 6, 1, 0, 0, 0);
    moved.mYear = 2025;  // the stored Unix time is now stale
    EXPECT_TRUE(moved > reference);
}

TEST(DateTimeTest, FillsFromUnixTimeInUtcAndLocalTime)
{
    ScopedTimeZone zone("UTC-2");  // POSIX sign: two hours east of UTC
    DateTime utc;
    utc.SetFromUnixTimeUtc(1700000000);  // 2023-11-14 22:13:20 UTC, a Tuesday
    EXPECT_EQ(utc.mYear, 2023);
    EXPECT_EQ(utc.mMonth, 11);
    EXPECT_EQ(utc.mDay, 14);
    EXPECT_EQ(utc.mHour, 22);
    EXPECT_EQ(utc.mMinute, 13);
    EXPECT_EQ(utc.mSecond, 20);
    EXPECT_EQ(utc.mDayOfWeek, 2);
    EXPECT_EQ(utc.mDayOfYear, 317);
    EXPECT_EQ(utc.mUnixTime, 1700000000);

    DateTime local;
    local.SetFromUnixTimeLocal(1700000000);
    EXPECT_EQ(local.mDay, 15);
    EXPECT_EQ(local.mHour, 0);
    EXPECT_EQ(local.mDayOfWeek, 3);
    // The local wall clock read as UTC.
    EXPECT_EQ(local.mUnixTime, 1700000000 + 7200);
}

TEST(DateTimeTest, UnixTimeOutsideTheRangeLogsAndGivesTheEpoch)
{
    for (int64_t unixTime : {int64_t(-1), DateTime::kMaxUnixTime + 1, std::numeric_limits<int64_t>::min(),
                             std::numeric_limits<int64_t>::max()})
    {
        LogCapture capture;
        DateTime value(2020, 1, 1, 0, 0, 0);
        value.SetFromUnixTimeUtc(unixTime);
        EXPECT_EQ(value.mUnixTime, 0) << unixTime;
        EXPECT_EQ(value.mYear, 1970);
        EXPECT_TRUE(capture.Contains("outside 1970-3000")) << unixTime;
    }
}

TEST(DateTimeTest, NowMatchesTheSystemClock)
{
    // The same clock the date reads: time() may follow a coarser one that lags it across a
    // second's boundary.
    auto realSeconds = [] {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        return static_cast<int64_t>(now.tv_sec);
    };
    const int64_t before = realSeconds();
    const DateTime now = DateTime::UtcNow();
    const int64_t after = realSeconds();
    EXPECT_GE(now.mUnixTime, before);
    EXPECT_LE(now.mUnixTime, after);
    EXPECT_NEAR(double(DateTime::GetCurrentUnixTime()), double(uint32_t(after)), 2.0);

    ScopedTimeZone zone("UTC+5");
    DateTime local;
    local.SetToLocalNow();
    EXPECT_NEAR(double(local.mUnixTime), double(after - 5 * 3600), 2.0);
}

TEST(DateTimeTest, CurrentTimeTextsHaveTheFixedForm)
{
    for (const char* text : {DateTime::GetCurrentLocalTimeText(), DateTime::GetCurrentUtcTimeText()})
    {
        ASSERT_EQ(strlen(text), 25u) << text;
        EXPECT_EQ(text[24], '\n');
        EXPECT_EQ(text[3], ' ');
        EXPECT_EQ(text[13], ':');
    }
}

TEST(DateTimeTest, ParseReadsMonthDayYear)
{
    const DateTime parsed = DateTime::Parse("12-31-2023", "%d-%d-%d");
    EXPECT_EQ(parsed.mYear, 2023);
    EXPECT_EQ(parsed.mMonth, 12);
    EXPECT_EQ(parsed.mDay, 31);
    EXPECT_EQ(parsed.mHour, 0);
    EXPECT_EQ(parsed.mUnixTime, 1703980800);

    const DateTime swapped = DateTime::Parse("2023-12-31", "%d-%d-%d");
    EXPECT_EQ(swapped.mYear, 31);
    EXPECT_EQ(swapped.mMonth, 2023);
    EXPECT_EQ(swapped.mDay, 12);
    EXPECT_EQ(swapped.mDate.GetTotalMilliseconds(), 0);
    EXPECT_EQ(swapped.mUnixTime, -1);

    for (const char* empty : {static_cast<const char*>(nullptr), ""})
    {
        const DateTime epoch = DateTime::Parse(empty, "%d-%d-%d");
        EXPECT_EQ(epoch.mYear, 1970);
        EXPECT_EQ(epoch.mUnixTime, 0);
    }
}

TEST(DateTimeTest, ParseWithMissingNumbersReportsAndReadsZero)
{
    test::AssertRecorder recorder;
    const DateTime parsed = DateTime::Parse("7-4", "%d-%d-%d");
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_TRUE(recorder.Saw("args == 3 && \"mistmatch in sccanf args and format string\""));
    EXPECT_EQ(parsed.mYear, 0);
    EXPECT_EQ(parsed.mMonth, 7);
    EXPECT_EQ(parsed.mDay, 4);
    EXPECT_EQ(parsed.mTicks.GetTotalMilliseconds(), 0);
    EXPECT_EQ(parsed.mUnixTime, -1);
}

TEST(DateTimeTest, FormatsTheLocalTime)
{
    ScopedTimeZone zone("UTC-2");
    DateTime value;
    value.SetFromUnixTimeUtc(1700000000);
    char buffer[64];
    EXPECT_EQ(value.Format("%Y-%m-%d %H:%M:%S", buffer, sizeof(buffer)), 19u);
    // The Unix time is broken down in local time: two hours later than the UTC fields.
    EXPECT_STREQ(buffer, "2023-11-15 00:13:20");
    EXPECT_EQ(value.ToString("%d %b %Y"), "15 Nov 2023");

    wchar_t wide[64];
    value.FormatWide(L"%Y/%m/%d", wide, 64);
    EXPECT_STREQ(wide, L"2023/11/15");
}

TEST(DateTimeTest, FormatGivesAnEmptyTextWhenItDoesNotFitOrTheTimeIsInvalid)
{
    ScopedTimeZone zone("UTC");
    const DateTime value(2023, 11, 14, 0, 0, 0);
    char small[5] = "xxxx";
    EXPECT_EQ(value.Format("%Y-%m-%d", small, sizeof(small)), 0u);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(value.ToString(std::string(120, 'x').c_str()), "");

    const DateTime invalid(1900, 1, 1, 0, 0, 0);
    char buffer[32] = "stale";
    EXPECT_EQ(invalid.Format("%Y", buffer, sizeof(buffer)), 0u);
    EXPECT_STREQ(buffer, "");
    wchar_t wide[8] = L"stale";
    invalid.FormatWide(L"%Y", wide, 8);
    EXPECT_STREQ(wide, L"");
}

}  // namespace
}  // namespace vel
