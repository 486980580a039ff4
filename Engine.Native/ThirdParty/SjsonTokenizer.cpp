/*
 * Splits SJSON text by looking at the first byte after any blanks: punctuation is a token by
 * itself, a double quote hands over to ReadString, and anything else starts a bare word. The calls
 * share only mPosition and mLine, which each scan moves forward. Every scan stops at the NUL, so
 * unterminated comments and strings end there too.
 */
#include "ThirdParty/SjsonTokenizer.h"

namespace vel
{
namespace
{
SjsonToken MakeToken(SjsonTokenType type, const char* text, size_t length, int32_t line)
{
    return SjsonToken{type, text, static_cast<uint32_t>(length), static_cast<uint32_t>(line)};
}
}  // namespace

bool SjsonToken::Equals(const char* name) const
{
    if (Type != SjsonTokenType::String)
        return false;
    uint32_t i = 0;
    for (; i < Length && Text[i] != 0; ++i)
    {
        // Also stops at the end of a shorter `name`: its NUL differs from the token's byte, so
        // nothing past it is read.
        if (name[i] != Text[i])
            return false;
    }
    // The name must end here as well: token `ab` against "abc" fails on 'c'.
    return name[i] == 0;
}

SjsonToken SjsonTokenizer::Next()
{
    if (*mPosition != 0)
        SkipWhitespace();
    // mPosition stays on the NUL, so later calls return here again.
    if (*mPosition == 0)
        return MakeToken(SjsonTokenType::EndOfText, mPosition, 1, mLine);

    // Taking one byte before classifying it means every call short of the end makes progress,
    // whatever the byte is.
    const char* start = mPosition++;
    SjsonTokenType punctuation = PunctuationType(*start);
    if (punctuation != SjsonTokenType::None)
        return MakeToken(punctuation, start, 1, mLine);
    if (*start == '"')
        return ReadString();
    // A byte outside the word characters still makes a word of its own.
    while (IsWordChar(*mPosition))
        ++mPosition;
    // Only the bytes after the first must be word characters, so `a/b` gives `a` and then `/b`.
    return MakeToken(SjsonTokenType::String, start, size_t(mPosition - start), mLine);
}

void SjsonTokenizer::SkipWhitespace()
{
    const char* p = mPosition;
    for (;;)
    {
        char c = *p;
        if (c == '\n')
        {
            ++mLine;
            ++p;
        }
        else if (c == ' ' || c == '\t' || c == '\r' || c == ',')
        {
            ++p;
        }
        else if (c == '/' && p[1] == '/')
        {
            p += 2;
            while (*p != 0 && *p != '\n')
                ++p;
            if (*p == '\n')
            {
                ++mLine;
                ++p;
            }
        }
        else if (c == '/' && p[1] == '*')
        {
            p += 2;
            while (*p != 0 && !(p[0] == '*' && p[1] == '/'))
            {
                if (*p == '\n')
                    ++mLine;
                ++p;
            }
            // An unclosed comment leaves p on the NUL, and stepping two bytes further would leave
            // the text.
            if (*p != 0)
                p += 2;
        }
        else
        {
            break;
        }
    }
    mPosition = p;
}

SjsonToken SjsonTokenizer::ReadString()
{
    const char* p = mPosition;
    // With the opening quote already consumed, two more make a triple quote. An empty "" has only
    // one more here and takes the ordinary path below with length 0.
    if (p[0] == '"' && p[1] == '"')
    {
        p += 2;
        const char* start = p;
        for (;;)
        {
            // Tested in order, so no byte beyond the NUL is read, and p[3] below is at most the
            // NUL.
            if (p[0] == 0 || p[1] == 0 || p[2] == 0)
                break;
            // The last three quotes of a run close the string, so a body ending in a quote works:
            // `a""""` yields `a"`.
            if (p[0] == '"' && p[1] == '"' && p[2] == '"' && p[3] != '"')
                break;
            if (*p == '\n')
                ++mLine;
            ++p;
        }
        size_t length = size_t(p - start);
        for (int i = 0; i < 3 && *p != 0; ++i)
            ++p;
        mPosition = p;
        return MakeToken(SjsonTokenType::TripleQuotedString, start, length, mLine);
    }
    const char* start = p;
    while (*p != 0 && *p != '"')
    {
        if (*p == '\n')
            ++mLine;
        ++p;
    }
    size_t length = size_t(p - start);
    // Steps over the closing quote, which is not part of the length; at the NUL there is none to
    // skip.
    if (*p != 0)
        ++p;
    mPosition = p;
    return MakeToken(SjsonTokenType::String, start, length, mLine);
}

SjsonTokenType SjsonTokenizer::PunctuationType(char c)
{
    switch (c)
    {
    case ':':
    case '=':
        return SjsonTokenType::Assign;
    case '[':
        return SjsonTokenType::ArrayStart;
    case ']':
        return SjsonTokenType::ArrayEnd;
    case '{':
        return SjsonTokenType::ObjectStart;
    case '}':
        return SjsonTokenType::ObjectEnd;
    default:
        // None tells Next to go on and try a string or a word; it is not returned as a token.
        return SjsonTokenType::None;
    }
}

bool SjsonTokenizer::IsWordChar(char c)
{
    // Digits, '-' and '.' keep `-1.5` in one piece, as a String token. '+' is absent, so `1e+5`
    // splits into `1e` and `+5`.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_';
}

}  // namespace vel
