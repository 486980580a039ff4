#pragma once
// The argument shapes the tools share on their command lines: "--option NAME=VALUE", "--frames N"
// and pairs such as "--size WxH". Header only, without engine headers, so that any tool can take it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace vel
{

using ToolOptionList = std::vector<std::pair<std::string, std::string>>;

// Two whole numbers from 0 to 8192 with `separator` between them and nothing after ("320x180",
// "10,20"); false, leaving both as they were, for anything else.
inline bool ParseSamplePair(const char* text, char separator, int32_t& first, int32_t& second)
{
    char* end = nullptr;
    const long a = strtol(text, &end, 10);
    if (end == text || *end != separator)
        return false;
    const char* rest = end + 1;
    const long b = strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || a < 0 || b < 0 || a > 8192 || b > 8192)
        return false;
    first = static_cast<int32_t>(a);
    second = static_cast<int32_t>(b);
    return true;
}

// A picture size "WxH" of at least `minimum` each way; false for anything else.
inline bool ParseSizeArgument(const char* text, int32_t minimum, int32_t& width, int32_t& height)
{
    int32_t w = 0;
    int32_t h = 0;
    if (!ParseSamplePair(text, 'x', w, h) || w < minimum || h < minimum)
        return false;
    width = w;
    height = h;
    return true;
}

// "NAME=VALUE" appended to `options` as its two halves (the value may be empty, or hold more '=');
// false, appending nothing, without '=' or with an empty name.
inline bool ParseOptionArgument(const std::string& text, ToolOptionList& options)
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    options.emplace_back(text.substr(0, equals), text.substr(equals + 1));
    return true;
}

// A whole number from `low` to `high` with nothing after it; false, leaving `out` as it was, for
// anything else.
template <typename T>
inline bool ParseWholeNumber(const char* text, long low, long high, T& out)
{
    char* end = nullptr;
    const long value = strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high)
        return false;
    out = static_cast<T>(value);
    return true;
}

// A frame count from 1 to 100000.
inline bool ParseFrameCount(const char* text, int32_t& frames)
{
    return ParseWholeNumber(text, 1, 100000, frames);
}

}  // namespace vel
