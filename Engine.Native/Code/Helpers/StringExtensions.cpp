/*
 * Cuts, joins, replaces, pads, compares and converts texts. Splitting at delimiters runs through
 * one walker, ForEachPiece, which reports offsets and lengths; its callers supply the delimiter
 * test and turn each piece into a copy or a view. Padding and matching are templates shared by the
 * 8-bit and 32-bit overloads. The two conversions size their buffer for the longest possible
 * result, then shrink it to the count the codec returns.
 */
#include "Code/Helpers/StringExtensions.h"

#include "Code/Debug/Assert.h"

#include <cstring>

namespace vel
{
namespace
{
// Walks `text` from `start` and hands every non-empty piece between delimiters to `emit`.
template <typename IsDelimiter, typename Emit>
void ForEachPiece(const std::string& text, size_t start, IsDelimiter isDelimiter, Emit emit)
{
    size_t pieceStart = start;
    for (size_t i = start; i < text.size(); ++i)
    {
        if (!isDelimiter(text[i]))
            continue;
        // A delimiter right after another finds `i` equal to `pieceStart`: "a,,b" emits (0, 1),
        // nothing at index 2, then (3, 1) from the tail below.
        if (i > pieceStart)
            emit(pieceStart, i - pieceStart);
        pieceStart = i + 1;
    }
    // The tail has no delimiter to end it. A `start` at or past the end also stops here, before
    // the subtraction could wrap.
    if (pieceStart < text.size())
        emit(pieceStart, text.size() - pieceStart);
}

void SplitByCharacter(const std::string& text, char delimiter, StringExtensions::StringList& out, size_t start)
{
    ForEachPiece(
        text, start, [delimiter](char c) { return c == delimiter; },
        [&](size_t at, size_t length) { out.emplace_back(text, at, length); });
}

// `padAmount` counts the characters added, not a final width: "ab" padded by 3 with '.' becomes
// "ab...".
template <typename Text>
void AppendPadding(Text& text, int32_t padAmount, typename Text::value_type character)
{
    VEL_ASSERT(padAmount >= 0);
    // Tested while still signed, since a negative amount cast to size_t would ask for a huge
    // append.
    if (padAmount > 0)
        text.append(static_cast<size_t>(padAmount), character);
}

template <typename Text>
bool MatchesAtImpl(const Text& text, const Text& candidate, size_t position)
{
    // The first test keeps `text.size() - position` from wrapping and compare() from throwing on a
    // position past the end. In "abc" at position 3 an empty candidate passes and a one-character
    // one fails.
    if (position > text.size() || candidate.size() > text.size() - position)
        return false;
    return text.compare(position, candidate.size(), candidate) == 0;
}
}  // namespace

void StringExtensions::Split(const std::string& text, StringList& out, char delimiter)
{
    SplitByCharacter(text, delimiter, out, 0);
}

void StringExtensions::SplitFrom(const std::string& text, const std::string& delimiter, StringList& out, size_t start)
{
    SplitByCharacter(text, delimiter.c_str()[0], out, start);
}

StringExtensions::StringList StringExtensions::SplitFrom(const std::string& text, const std::string& delimiter,
                                                         size_t start)
{
    StringList out;
    SplitFrom(text, delimiter, out, start);
    return out;
}

void StringExtensions::SplitAny(const std::string& text, std::string_view delimiters, StringList& out, size_t start)
{
    // With no delimiters find() never matches, so everything from `start` on is one piece.
    ForEachPiece(
        text, start, [delimiters](char c) { return delimiters.find(c) != std::string_view::npos; },
        [&](size_t at, size_t length) { out.emplace_back(text, at, length); });
}

StringExtensions::StringList StringExtensions::SplitAny(const std::string& text, std::string_view delimiters,
                                                        size_t start)
{
    StringList out;
    SplitAny(text, delimiters, out, start);
    return out;
}

StringExtensions::StringViewList StringExtensions::SplitViews(const std::string& text, const std::string& delimiter,
                                                              size_t start)
{
    const char separator = delimiter.c_str()[0];
    StringViewList out;
    ForEachPiece(
        text, start, [separator](char c) { return c == separator; },
        [&](size_t at, size_t length) { out.emplace_back(text.data() + at, length); });
    return out;
}

StringExtensions::StringList StringExtensions::SplitEvery(const std::string& text, size_t length)
{
    StringList out;
    VEL_ASSERT_MSG(length >= 1, "SplitEvery needs a piece length of at least 1");
    // A step of 0 would keep the loop below at offset 0 forever.
    if (length == 0)
        return out;
    // The string constructor clips the last piece at the text's end: "abcdefg" by 3 gives "abc",
    // "def", "g".
    for (size_t at = 0; at < text.size(); at += length)
        out.emplace_back(text, at, length);
    return out;
}

std::string StringExtensions::Join(const std::string& separator, const StringList& list)
{
    std::string result;
    for (size_t i = 0; i < list.size(); ++i)
    {
        // Empty elements keep their separators: "a", "", "b" joined with "," gives "a,,b".
        if (i > 0)
            result += separator;
        result += list[i];
    }
    return result;
}

void StringExtensions::ReplaceAll(std::string& text, const std::string& search, const std::string& replacement)
{
    // Built apart and swapped in last, so `search` or `replacement` may be `text` itself.
    std::string result = Replace(text, search, replacement);
    text.swap(result);
}

std::string StringExtensions::Replace(const std::string& source, const std::string& search,
                                      const std::string& replacement)
{
    VEL_ASSERT_MSG(!search.empty(), "Replace needs a non-empty search text");
    // An empty search matches without advancing `position`, so the loop below would not end.
    if (search.empty())
        return source;
    std::string result;
    result.reserve(source.size());
    size_t position = 0;
    for (size_t found = source.find(search); found != std::string::npos; found = source.find(search, position))
    {
        result.append(source, position, found - position);
        result += replacement;
        // Resuming behind the match rules out overlaps: "aa" replaced by "b" turns "aaa" into
        // "ba".
        position = found + search.size();
    }
    result.append(source, position, std::string::npos);
    return result;
}

void StringExtensions::PadRight(std::string& text, int32_t padAmount, char character)
{
    AppendPadding(text, padAmount, character);
}

void StringExtensions::PadRight(U32String& text, int32_t padAmount, char32_t character)
{
    AppendPadding(text, padAmount, character);
}

bool StringExtensions::MatchesAt(const std::string& text, const std::string& candidate, size_t position)
{
    return MatchesAtImpl(text, candidate, position);
}

bool StringExtensions::MatchesAt(const U32String& text, const U32String& candidate, size_t position)
{
    return MatchesAtImpl(text, candidate, position);
}

std::string StringExtensions::Unquote(const std::string& text)
{
    if (text.empty() || text[0] != '"')
        return text;
    // Searching from 1 skips the opening quote. "" in quotes gives an empty text; without a
    // closing quote the text is returned whole.
    const size_t closing = text.find('"', 1);
    if (closing == std::string::npos)
        return text;
    return text.substr(1, closing - 1);
}

U32String StringExtensions::ToU32String(const char* text)
{
    const size_t length = text ? strlen(text) : 0;
    // A code point takes at least one byte, so the byte count is always enough elements.
    U32String result(length, U'\0');
    result.resize(DecodeUtf8(result.data(), length, text, length));
    return result;
}

std::string StringExtensions::ToUtf8String(const U32String& text)
{
    std::string result(text.size() * kMaxUtf8BytesPerCodePoint, '\0');
    result.resize(EncodeUtf8(result.data(), result.size(), text.data(), text.size()));
    return result;
}

}  // namespace vel
