#pragma once
// ASCII-only letter case for comparing names: independent of the process locale, so a name
// compares the same under every language setting. Bytes outside 'A' to 'Z' are left as they are.

namespace vel
{

constexpr char AsciiToLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equality of two NUL-terminated texts ignoring ASCII letter case.
constexpr bool EqualsNoCaseAscii(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        if (AsciiToLower(*a) != AsciiToLower(*b))
            return false;
        if (*a == '\0')
            return true;
    }
}

}  // namespace vel
