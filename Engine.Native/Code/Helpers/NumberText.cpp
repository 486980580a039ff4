#include "Code/Helpers/NumberText.h"

#include <charconv>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace vel
{
namespace
{
// The "C" locale as an object of its own: the _l conversions use it without touching the
// process-wide locale.
locale_t CLocale()
{
    static const locale_t sLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return sLocale;
}
}  // namespace

int32_t NumberText::ParseInt32(const char* text)
{
    if (text == nullptr)
        return 0;
    const long long value = strtoll_l(text, nullptr, 10, CLocale());
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

float NumberText::ParseFloat(const char* text)
{
    return ParseFloat(text, nullptr);
}

float NumberText::ParseFloat(const char* text, const char** end)
{
    if (end != nullptr)
        *end = text;
    if (text == nullptr)
        return 0.0f;
    // Parsed as a double first, as atof does, then rounded to float. A double at or beyond the
    // float maximum plus half a unit in the last place rounds to infinity; the cast alone would
    // leave that case undefined.
    char* stop = nullptr;
    const double value = strtod_l(text, &stop, CLocale());
    if (end != nullptr)
        *end = stop;
    constexpr double kFloatOverflow = 0x1.ffffffp127;
    if (value >= kFloatOverflow)
        return std::numeric_limits<float>::infinity();
    if (value <= -kFloatOverflow)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

std::string NumberText::FormatInt32(int32_t value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string NumberText::FormatFixed6(float value)
{
    // The largest float has 39 integer digits; with the point and six decimals 64 bytes suffice.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value), std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

}  // namespace vel
