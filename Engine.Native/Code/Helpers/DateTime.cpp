/*
 * Converts between calendar dates, Unix seconds and millisecond ticks, and formats dates as text.
 * The calendar fields are the source: setters break a Unix time down with the C runtime and hand
 * the result to FromTm, while the other constructors and copies fill the fields directly. Both
 * paths end in ComputeDerivedFields, which rebuilds the ticks and the Unix time. Subtraction reads
 * the stored ticks, comparison recomputes the Unix time from the fields, and formatting starts
 * from the stored Unix time.
 */
#include "Code/Helpers/DateTime.h"
#include "Code/Helpers/DateTimeClock.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <limits>

namespace vel
{
namespace
{
constexpr int32_t kFirstTickYear = 1;
constexpr int32_t kLastTickYear = 9999;
constexpr int32_t kTmYearBase = 1900;
constexpr int64_t kSecondsPerDay = 86400;
constexpr size_t kToStringBufferSize = 100;
// ctime and asctime write 26 characters; the buffer leaves room for any year.
constexpr size_t kTimeTextBufferSize = 64;

constexpr int32_t kDaysBeforeMonth[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

bool IsLeapYear(int32_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Rounds down where plain division rounds toward zero, for a positive divisor: -1 by 12 gives -1,
// not 0. ComputeUnixTime needs this to carry month 0 into the year before.
int64_t FloorDiv(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar (month 1-12, any
// day; the day simply counts on from the first of the month).
constexpr int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Years start in March here, so a leap day is the last day of its year and shifts no later
    // month; January and February count to the year before.
    year -= month <= 2 ? 1 : 0;
    // Negative years are lowered by 399 first so that the truncating division rounds down and
    // yearOfEra stays within 0 to 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 1970-01-01 the era is 4 and dayOfEra 135080, so
    // 584388 + 135080 - 719468 gives 0.
    return era * 146097 + dayOfEra - 719468;
}

static_assert(DaysFromCivil(3001, 1, 1) * kSecondsPerDay - 1 == DateTime::kMaxUnixTime);

bool IsValidUnixTime(int64_t unixTime)
{
    return unixTime >= 0 && unixTime <= DateTime::kMaxUnixTime;
}

int64_t CurrentUnixTime64()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

// Breaks `unixTime` down in UTC or local time; false (and `brokenDown` untouched) outside the
// valid range or when the runtime library cannot represent it.
bool BreakDown(int64_t unixTime, bool local, struct tm& brokenDown)
{
    if (!IsValidUnixTime(unixTime))
        return false;
    const time_t value = static_cast<time_t>(unixTime);
    return (local ? localtime_r(&value, &brokenDown) : gmtime_r(&value, &brokenDown)) != nullptr;
}
}  // namespace

const double TimeSpan::kSecondsPerMillisecond = 1.0 / static_cast<double>(TimeSpan::kMillisecondsPerSecond);
const double TimeSpan::kMinutesPerMillisecond = 1.0 / static_cast<double>(TimeSpan::kMillisecondsPerMinute);
const double TimeSpan::kHoursPerMillisecond = 1.0 / static_cast<double>(TimeSpan::kMillisecondsPerHour);
const double TimeSpan::kDaysPerMillisecond = 1.0 / static_cast<double>(TimeSpan::kMillisecondsPerDay);

TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds)
    : mMilliseconds(days * kMillisecondsPerDay + hours * kMillisecondsPerHour + minutes * kMillisecondsPerMinute +
                    seconds * kMillisecondsPerSecond)
{
}

TimeSpan TimeSpan::FromSeconds(double seconds)
{
    const double milliseconds = seconds * static_cast<double>(kMillisecondsPerSecond);
    // NaN would pass both range tests below, and casting it to an integer is undefined, so it is
    // caught first.
    if (std::isnan(milliseconds))
        return TimeSpan(0);
    // 2^63 is exactly representable; every double below it converts without overflow.
    constexpr double kLimit = 9223372036854775808.0;
    if (milliseconds >= kLimit)
        return TimeSpan(std::numeric_limits<int64_t>::max());
    if (milliseconds < -kLimit)
        return TimeSpan(std::numeric_limits<int64_t>::min());
    return TimeSpan(static_cast<int64_t>(milliseconds));
}

double TimeSpan::GetTotalSeconds() const
{
    return static_cast<double>(mMilliseconds) / static_cast<double>(kMillisecondsPerSecond);
}

double TimeSpan::GetTotalMinutes() const
{
    return static_cast<double>(mMilliseconds) / static_cast<double>(kMillisecondsPerMinute);
}

// The whole span in hours, not the hour of a day: 1 day and 2 hours give 26. Division truncates
// toward zero, so -90 minutes give -1.
int32_t TimeSpan::GetHours() const
{
    return static_cast<int32_t>(mMilliseconds / kMillisecondsPerHour);
}

int32_t TimeSpan::GetDays() const
{
    return static_cast<int32_t>(mMilliseconds / kMillisecondsPerDay);
}

TimeSpan TimeSpan::operator-(const TimeSpan& other) const
{
    int64_t difference;
    if (!__builtin_sub_overflow(mMilliseconds, other.mMilliseconds, &difference))
        return TimeSpan(difference);
    // A difference overflows only when the operands' signs differ, so the sign of the subtrahend
    // tells which end was passed.
    return TimeSpan(other.mMilliseconds < 0 ? std::numeric_limits<int64_t>::max()
                                            : std::numeric_limits<int64_t>::min());
}

DateTime::DateTime()
{
    SetFromUnixTimeUtc(0);
}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
    : mYear(year),
      mMonth(month),
      mDay(day),
      mHour(hour),
      mMinute(minute),
      mSecond(second)
{
    // The fields stay as given, even out of range: month 13 of 2024 keeps mMonth 13 and yields a
    // Unix time in January 2025, while its ticks hold the time of day only.
    ComputeDerivedFields();
}

DateTime::DateTime(const DateTime& other)
{
    CopyCalendarFields(other);
    ComputeDerivedFields();
}

DateTime& DateTime::operator=(const DateTime& other)
{
    CopyCalendarFields(other);
    ComputeDerivedFields();
    return *this;
}

void DateTime::CopyCalendarFields(const DateTime& other)
{
    mYear = other.mYear;
    mMonth = other.mMonth;
    mDay = other.mDay;
    mHour = other.mHour;
    mMinute = other.mMinute;
    mSecond = other.mSecond;
    // These two are copied because ComputeDerivedFields does not work them out from the date.
    mDayOfWeek = other.mDayOfWeek;
    mDayOfYear = other.mDayOfYear;
}

void DateTime::ComputeDerivedFields()
{
    mTicks = DateTimeToTicks(mYear, mMonth, mDay, mHour, mMinute, mSecond);
    mDate = DateTimeToTicks(mYear, mMonth, mDay, 0, 0, 0);
    // Needs both values above. For a date outside the tick range mDate is 0 and this equals
    // mTicks.
    mTimeOfDay = mTicks - mDate;
    mUnixTime = ComputeUnixTime();
}

UnixClock sUtcNowSource = nullptr;

DateTime DateTime::UtcNow()
{
    DateTime now;
    if (sUtcNowSource != nullptr)
        now.SetFromUnixTimeUtc(sUtcNowSource());
    else
        now.SetToUtcNow();
    return now;
}

void DateTime::SetToUtcNow()
{
    SetFromUnixTimeUtc(CurrentUnixTime64());
}

void DateTime::SetToLocalNow()
{
    SetFromUnixTimeLocal(CurrentUnixTime64());
}

void DateTime::SetFromUnixTimeUtc(int64_t unixTime)
{
    struct tm brokenDown = {};
    if (!BreakDown(unixTime, false, brokenDown))
    {
        VEL_LOG(kLogError, "Unix time %lld is outside 1970-3000; using the epoch", static_cast<long long>(unixTime));
        // The result is not checked; brokenDown started zeroed, so FromTm reads defined values
        // either way.
        BreakDown(0, false, brokenDown);
    }
    FromTm(brokenDown);
}

void DateTime::SetFromUnixTimeLocal(int64_t unixTime)
{
    struct tm brokenDown = {};
    if (!BreakDown(unixTime, true, brokenDown))
    {
        VEL_LOG(kLogError, "Unix time %lld is outside 1970-3000; using the epoch", static_cast<long long>(unixTime));
        BreakDown(0, true, brokenDown);
    }
    FromTm(brokenDown);
}

uint32_t DateTime::GetCurrentUnixTime()
{
    return static_cast<uint32_t>(CurrentUnixTime64());
}

const char* DateTime::GetCurrentLocalTimeText()
{
    // Separate from the buffer of the UTC variant, so one thread can hold a text from each at
    // once.
    static thread_local char tText[kTimeTextBufferSize];
    const time_t now = static_cast<time_t>(GetCurrentUnixTime());
    struct tm brokenDown;
    if (!localtime_r(&now, &brokenDown) || !asctime_r(&brokenDown, tText))
        tText[0] = '\0';
    return tText;
}

const char* DateTime::GetCurrentUtcTimeText()
{
    static thread_local char tText[kTimeTextBufferSize];
    const time_t now = static_cast<time_t>(GetCurrentUnixTime());
    struct tm brokenDown;
    if (!gmtime_r(&now, &brokenDown) || !asctime_r(&brokenDown, tText))
        tText[0] = '\0';
    return tText;
}

DateTime DateTime::Parse(const char* text, const char* format)
{
    if (!text || text[0] == '\0')
        return DateTime();
    int32_t first = 0;
    int32_t second = 0;
    int32_t third = 0;
    const int args = sscanf(text, format, &first, &second, &third);
    VEL_ASSERT(args == 3 && "mistmatch in sccanf args and format string");
    // With the format "%d/%d/%d", the text 3/14/2024 gives first 3, second 14 and third 2024,
    // hence the changed order.
    return DateTime(third, first, second, 0, 0, 0);
}

size_t DateTime::Format(const char* format, char* buffer, size_t capacity) const
{
    if (capacity == 0)
        return 0;
    struct tm brokenDown;
    const size_t written = BreakDown(mUnixTime, true, brokenDown) ? strftime(buffer, capacity, format, &brokenDown) : 0;
    // strftime leaves the buffer's contents unspecified when it returns 0, and a failed breakdown
    // never writes it, so the terminator is set here for both.
    if (written == 0)
        buffer[0] = '\0';
    return written;
}

void DateTime::FormatWide(const wchar_t* format, wchar_t* buffer, size_t capacity) const
{
    if (capacity == 0)
        return;
    struct tm brokenDown;
    if (!BreakDown(mUnixTime, true, brokenDown) || wcsftime(buffer, capacity, format, &brokenDown) == 0)
        buffer[0] = L'\0';
}

std::string DateTime::ToString(const char* format) const
{
    char buffer[kToStringBufferSize];
    const size_t written = Format(format, buffer, sizeof(buffer));
    return std::string(buffer, written);
}

TimeSpan DateTime::operator-(const DateTime& other) const
{
    // Uses the stored ticks: after a direct write to a public calendar field, the difference stays
    // the same until the derived fields are recomputed, unlike the comparisons below.
    return mTicks - other.mTicks;
}

bool DateTime::operator<(const DateTime& other) const
{
    return ComputeUnixTime() < other.ComputeUnixTime();
}

bool DateTime::operator>(const DateTime& other) const
{
    return ComputeUnixTime() > other.ComputeUnixTime();
}

bool DateTime::operator>=(const DateTime& other) const
{
    // Times outside the valid range all become -1, so they compare equal to one another.
    return ComputeUnixTime() >= other.ComputeUnixTime();
}

TimeSpan DateTime::DateToTicks(int32_t year, int32_t month, int32_t day)
{
    if (year < kFirstTickYear || year > kLastTickYear || month < 1 || month > 12)
        return TimeSpan(0);
    // Counts the full years before this one. For 2000-03-01, y is 1999 and 729635 + 499 - 19 + 4
    // gives 730119 days; the leap row adds 60, making 730179. The day is not range-checked and
    // simply counts on.
    const int64_t y = year - 1;
    const int64_t days = 365 * y + y / 4 - y / 100 + y / 400 + kDaysBeforeMonth[IsLeapYear(year)][month - 1] +
                         static_cast<int64_t>(day) - 1;
    return TimeSpan(days * TimeSpan::kMillisecondsPerDay);
}

TimeSpan DateTime::DateTimeToTicks(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                   int32_t second)
{
    return TimeSpan(DateToTicks(year, month, day).mMilliseconds + hour * TimeSpan::kMillisecondsPerHour +
                    minute * TimeSpan::kMillisecondsPerMinute + second * TimeSpan::kMillisecondsPerSecond);
}

int64_t DateTime::ComputeUnixTime() const
{
    // Every term fits comfortably in 64 bits for any 32-bit field values.
    const int64_t monthIndex = static_cast<int64_t>(mMonth) - 1;
    // DaysFromCivil needs a month of 1 to 12. Month 0 gives monthIndex -1, so the year drops by
    // one and the month becomes 12.
    const int64_t year = mYear + FloorDiv(monthIndex, 12);
    const int64_t month = monthIndex - FloorDiv(monthIndex, 12) * 12 + 1;
    const int64_t days = DaysFromCivil(year, month, 1) + static_cast<int64_t>(mDay) - 1;
    const int64_t unixTime =
        days * kSecondsPerDay + static_cast<int64_t>(mHour) * 3600 + static_cast<int64_t>(mMinute) * 60 + mSecond;
    return IsValidUnixTime(unixTime) ? unixTime : kInvalidUnixTime;
}

void DateTime::FromTm(const struct tm& brokenDown)
{
    // struct tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 is January
    // 2024.
    mYear = brokenDown.tm_year + kTmYearBase;
    mMonth = brokenDown.tm_mon + 1;
    mDay = brokenDown.tm_mday;
    mHour = brokenDown.tm_hour;
    mMinute = brokenDown.tm_min;
    mSecond = brokenDown.tm_sec;
    mDayOfWeek = brokenDown.tm_wday;
    mDayOfYear = brokenDown.tm_yday;
    ComputeDerivedFields();
}

static_assert(sizeof(DateTime) == 64, "DateTime is stored as 64 bytes");
// Eight 32-bit fields fill bytes 0 to 31, three TimeSpans follow, and the Unix time takes the last
// 8. Adding or reordering fields changes the stored layout.
static_assert(offsetof(DateTime, mTicks) == 32 && offsetof(DateTime, mUnixTime) == 56);

}  // namespace vel
