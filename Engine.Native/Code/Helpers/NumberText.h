#pragma once
// Numbers as text, always in the "C" form (a point as the decimal separator) whatever locale the
// process or the current language has set. Nothing here reads or changes the process locale, so
// any thread may convert while another switches locales.
#include <cstdint>
#include <string>

namespace vel
{

namespace NumberText
{
// Like atoi: leading white space and a sign are accepted, parsing stops at the first non-digit,
// no digits give 0. Values past the 32-bit range are clamped to INT32_MIN or INT32_MAX.
int32_t ParseInt32(const char* text);
// Like atof, rounded to float: leading white space, a sign, decimal or "0x" hexadecimal digits
// with an exponent, "inf" and "nan"; parsing stops at the first character that does not fit, no
// number gives 0. Magnitudes beyond the float range become infinities.
float ParseFloat(const char* text);
// The same; `end` receives where parsing stopped (`text` itself when no number was read).
float ParseFloat(const char* text, const char** end);
// The value as "%d" prints it.
std::string FormatInt32(int32_t value);
// The value widened to double as "%f" prints it: six digits after the point.
std::string FormatFixed6(float value);
}  // namespace NumberText

}  // namespace vel
