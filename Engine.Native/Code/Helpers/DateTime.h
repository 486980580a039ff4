#pragma once
// Wall-clock time: TimeSpan, a signed duration in milliseconds, and DateTime, a calendar date and
// time that also carries its position on a millisecond time line starting at 0001-01-01 00:00:00
// (proleptic Gregorian) and its Unix time. Simulation time is not measured with these.
//
// Range: Unix times are valid from 1970-01-01 00:00:00 to 3000-12-31 23:59:59 UTC. A DateTime
// whose fields lie outside that range has the Unix time -1, which compares earlier than every
// valid time; a Unix time outside it is not broken down (the epoch is used and an error logged).
// The tick fields cover the years 1 to 9999; outside them (or with a month outside 1 to 12) the
// date part is 0 and the ticks hold the time of day only. All arithmetic is 64-bit and defined
// for every input.
//
// DateTime is 64 bytes in this order (saved as such in cache files): year, month (1-12), day,
// hour, minute, second, day of week (0 = Sunday), day of year (0 = 1 January) as signed 32-bit,
// then the ticks, the date at midnight and the time of day as TimeSpans, then the Unix time.
// Day of week and day of year are filled only from a broken-down system time (0 otherwise).
// The derived fields are never copied: constructors, copy and assignment set the calendar fields
// and recompute the rest. The Unix time is always the fields read as UTC, so a value filled from
// local time carries the local wall clock read as UTC.
//
// Formatting breaks the Unix time down in local time and formats with strftime/wcsftime under
// the process locale, which the language unit sets.
#include <cstddef>
#include <cstdint>
#include <string>

struct tm;

namespace vel
{

class TimeSpan
{
public:
    static constexpr int64_t kMillisecondsPerSecond = 1000;
    static constexpr int64_t kMillisecondsPerMinute = 60000;
    static constexpr int64_t kMillisecondsPerHour = 3600000;
    static constexpr int64_t kMillisecondsPerDay = 86400000;
    static const double kSecondsPerMillisecond;
    static const double kMinutesPerMillisecond;
    static const double kHoursPerMillisecond;
    static const double kDaysPerMillisecond;

    TimeSpan() = default;
    explicit TimeSpan(int64_t milliseconds) : mMilliseconds(milliseconds) {}
    TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds);

    // Truncated toward zero; NaN gives 0 and values beyond the 64-bit range the nearest end.
    static TimeSpan FromSeconds(double seconds);

    int64_t GetTotalMilliseconds() const { return mMilliseconds; }
    double GetTotalSeconds() const;
    double GetTotalMinutes() const;
    int32_t GetHours() const;
    int32_t GetDays() const;

    // Saturates at the ends of the 64-bit range.
    TimeSpan operator-(const TimeSpan& other) const;
    bool operator<(const TimeSpan& other) const { return mMilliseconds < other.mMilliseconds; }
    bool operator>(const TimeSpan& other) const { return mMilliseconds > other.mMilliseconds; }
    bool operator==(const TimeSpan& other) const { return mMilliseconds == other.mMilliseconds; }

    int64_t mMilliseconds = 0;
};

class DateTime
{
public:
    // The last second of 3000-12-31 UTC, the end of the valid Unix-time range.
    static constexpr int64_t kMaxUnixTime = 32535215999;
    static constexpr int64_t kInvalidUnixTime = -1;

    // The Unix epoch.
    DateTime();
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
    DateTime(const DateTime& other);
    DateTime& operator=(const DateTime& other);

    static DateTime UtcNow();
    void SetToUtcNow();
    void SetToLocalNow();
    void SetFromUnixTimeUtc(int64_t unixTime);
    void SetFromUnixTimeLocal(int64_t unixTime);

    // The current Unix time truncated to 32 bits (wraps after 2106-02-07 06:28:15 UTC). The
    // "now" setters above read the full 64-bit time and do not wrap.
    static uint32_t GetCurrentUnixTime();
    // The fixed 26-character text "Www Mmm dd hh:mm:ss yyyy\n" of GetCurrentUnixTime in local
    // time or UTC, in a per-thread buffer that the next call on the same thread overwrites.
    static const char* GetCurrentLocalTimeText();
    static const char* GetCurrentUtcTimeText();

    // Reads three integers with the sscanf `format` as month, day and year (in this order) and
    // gives that date at 00:00:00. A null or empty text gives the epoch; fewer than three
    // numbers report an assertion and read 0 for each number missing.
    static DateTime Parse(const char* text, const char* format);

    // strftime of the local time into `buffer`; returns the count written, 0 (and an empty text)
    // when it does not fit or the Unix time is invalid.
    size_t Format(const char* format, char* buffer, size_t capacity) const;
    void FormatWide(const wchar_t* format, wchar_t* buffer, size_t capacity) const;
    // With the current language's date (or date-and-time) format; English formats when the
    // language has none. These two read the language unit and are defined beside it
    // (Helpers/Localization/LocalizedDates.cpp), so that the core runtime stays free of it.
    void FormatLocalizedDate(wchar_t* buffer, size_t capacity) const;
    size_t FormatLocalizedDateTime(wchar_t* buffer, size_t capacity) const;
    // Formatted into a 100-byte buffer; empty when the text does not fit.
    std::string ToString(const char* format) const;

    int32_t GetDayOfWeek() const { return mDayOfWeek; }

    TimeSpan operator-(const DateTime& other) const;
    // Compare the Unix times, recomputed from the calendar fields.
    bool operator<(const DateTime& other) const;
    bool operator>(const DateTime& other) const;
    bool operator>=(const DateTime& other) const;

    static TimeSpan DateToTicks(int32_t year, int32_t month, int32_t day);
    static TimeSpan DateTimeToTicks(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                    int32_t second);
    // The fields read as UTC, with out-of-range fields carried over (month 13 is January of the
    // next year, day 0 the last day of the month before); -1 outside the valid range.
    int64_t ComputeUnixTime() const;
    void FromTm(const struct tm& brokenDown);

    int32_t mYear = 0;
    int32_t mMonth = 0;
    int32_t mDay = 0;
    int32_t mHour = 0;
    int32_t mMinute = 0;
    int32_t mSecond = 0;
    int32_t mDayOfWeek = 0;
    int32_t mDayOfYear = 0;
    TimeSpan mTicks;
    TimeSpan mDate;
    TimeSpan mTimeOfDay;
    int64_t mUnixTime = 0;

private:
    void CopyCalendarFields(const DateTime& other);
    void ComputeDerivedFields();
};

}  // namespace vel
