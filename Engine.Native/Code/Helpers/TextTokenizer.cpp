/*
 * Cuts text by looking at the first byte of what remains: Next reads one character, tests it in
 * turn as punctuation, blank, digit and line feed, and lets whatever is left start a word. Between
 * calls the reading state is mPosition alone, and a token holds just a kind and a byte range. The
 * methods that read a token's text therefore check its range against mSize before they touch
 * mData, and they leave the position as it is.
 */
#include "Code/Helpers/TextTokenizer.h"

#include "Code/Helpers/Localization/Language.h"

#include <algorithm>
#include <cstring>

namespace vel
{

namespace
{

constexpr uint8_t kLineFeed = '\n';

// Blanks are ASCII only, so a byte of a multi-byte character is never one.
bool IsTokenizerBlank(uint8_t byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
}

bool IsBlankNotLineFeed(uint8_t byte)
{
    return byte != kLineFeed && IsTokenizerBlank(byte);
}

bool IsTokenizerDigit(uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}

bool IsAsciiLetter(uint8_t byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// What continues a word after a CJK-language word's first character.
bool ContinuesCjkWord(uint8_t byte)
{
    // The apostrophe is punctuation to GetTokenType but stays in the word here: in a CJK language
    // "don't" is one word, elsewhere it is cut into "don", "'" and "t".
    return IsAsciiLetter(byte) || IsTokenizerDigit(byte) || byte == '_' || byte == '\'' || byte == '-';
}

}  // namespace

// Digits, blanks and the line feed give None too, so Next has to test for them itself before it
// falls through to a word. The listed bytes are all ASCII, which is why a punctuation token has
// length 1.
TokenType GetTokenType(uint8_t byte)
{
    switch (byte)
    {
    case '(':
        return TokenType::LeftParen;
    case ')':
        return TokenType::RightParen;
    case '[':
        return TokenType::LeftBracket;
    case ']':
        return TokenType::RightBracket;
    case '{':
        return TokenType::LeftBrace;
    case '}':
        return TokenType::RightBrace;
    case '<':
        return TokenType::LessThan;
    case '>':
        return TokenType::GreaterThan;
    case ',':
        return TokenType::Comma;
    case '.':
        return TokenType::Period;
    case '!':
        return TokenType::Exclamation;
    case '@':
        return TokenType::At;
    case '#':
        return TokenType::Hash;
    case '$':
        return TokenType::Dollar;
    case '%':
        return TokenType::Percent;
    case '^':
        return TokenType::Caret;
    case '&':
        return TokenType::Ampersand;
    case '*':
        return TokenType::Asterisk;
    case '\\':
        return TokenType::Backslash;
    case ':':
        return TokenType::Colon;
    case ';':
        return TokenType::Semicolon;
    case '+':
        return TokenType::Plus;
    case '?':
        return TokenType::Question;
    case '\'':
        return TokenType::Apostrophe;
    default:
        return TokenType::None;
    }
}

uint32_t Utf8CharLength(uint8_t lead)
{
    switch (lead >> 4)
    {
    case 0xC:
    case 0xD:
        return 2;
    case 0xE:
        return 3;
    case 0xF:
        return 4;
    default:
        return 1;
    }
}

// Null data forces the size to 0, so Next gives EndOfStream before ByteAt could read through the
// pointer.
TextTokenizer::TextTokenizer(const char* data, uint64_t size, const Language* language)
    : mSize(data ? size : 0), mData(data), mLanguage(language)
{
}

void TextTokenizer::Advance(uint64_t length)
{
    mPosition = std::min(mSize, mPosition + length);
}

uint8_t TextTokenizer::ReadChar()
{
    const uint8_t lead = ByteAt(mPosition);
    Advance(Utf8CharLength(lead));
    return lead;
}

void TextTokenizer::SkipSpaces()
{
    while (mPosition < mSize && IsBlankNotLineFeed(ByteAt(mPosition)))
        Advance(Utf8CharLength(ByteAt(mPosition)));
}

TextToken TextTokenizer::Next()
{
    // The end token's offset is 0, not mSize, so setting mPosition back to it would start the text
    // over.
    if (mPosition >= mSize)
        return TextToken{TokenType::EndOfStream, 0, 0};
    const uint64_t start = mPosition;
    const uint8_t lead = ReadChar();
    const TokenType punctuation = GetTokenType(lead);
    if (punctuation != TokenType::None)
        return TextToken{punctuation, 1, start};
    if (IsBlankNotLineFeed(lead))
    {
        SkipSpaces();
        return TextToken{TokenType::Whitespace, mPosition - start, start};
    }
    if (IsTokenizerDigit(lead))
    {
        TokenType type = TokenType::Integer;
        while (mPosition < mSize && IsTokenizerDigit(ByteAt(mPosition)))
            ++mPosition;
        // A point joins the number only when a digit follows: "12.5" is one Decimal, "12." is
        // Integer then Period, and "1.2.3" is Decimal "1.2", Period, Integer "3". The bound on
        // mPosition + 1 keeps the look-ahead inside the text.
        if (mPosition + 1 < mSize && ByteAt(mPosition) == '.' && IsTokenizerDigit(ByteAt(mPosition + 1)))
        {
            mPosition += 2;
            while (mPosition < mSize && IsTokenizerDigit(ByteAt(mPosition)))
                ++mPosition;
            type = TokenType::Decimal;
        }
        return TextToken{type, mPosition - start, start};
    }
    // Neither test above takes a line feed, so without this one it would start a word; "\r\n"
    // gives Whitespace, then NewLine.
    if (lead == kLineFeed)
        return TextToken{TokenType::NewLine, 1, start};
    if (mLanguage && mLanguage->IsCJK())
    {
        while (mPosition < mSize && ContinuesCjkWord(ByteAt(mPosition)))
            ++mPosition;
    }
    else
    {
        // Digits do not end a word, so "abc12" is one Word while "12abc" is Integer "12" and Word
        // "abc".
        while (mPosition < mSize)
        {
            const uint8_t byte = ByteAt(mPosition);
            if (IsTokenizerBlank(byte) || GetTokenType(byte) != TokenType::None)
                break;
            Advance(Utf8CharLength(byte));
        }
    }
    return TextToken{TokenType::Word, mPosition - start, start};
}

bool TextTokenizer::TokenInText(const TextToken& token) const
{
    // The sum of offset and length could wrap, so the length is held against what is left; the
    // first test keeps that subtraction from wrapping. With mSize 10 and offset 4, length 6 passes
    // and 7 fails.
    return token.mOffset <= mSize && token.mLength <= mSize - token.mOffset;
}

std::string TextTokenizer::TokenText(const TextToken& token) const
{
    if (token.mLength == 0 || !TokenInText(token))
        return std::string();
    return std::string(mData + token.mOffset, token.mLength);
}

uint64_t TextTokenizer::CopyTokenText(const TextToken& token, char* buffer, uint64_t capacity) const
{
    if (!buffer || capacity == 0)
        return 0;
    // One byte is kept for the zero: a 5-byte token with capacity 4 gives 3 bytes. The cut counts
    // bytes and may split a multi-byte character. A token outside the text gives an empty string.
    const uint64_t count = TokenInText(token) ? std::min(token.mLength, capacity - 1) : 0;
    if (count > 0)
        memcpy(buffer, mData + token.mOffset, count);
    buffer[count] = '\0';
    return count;
}

bool TextTokenizer::TokenEqualsString(std::string_view text, const TextToken& token) const
{
    // Equal sizes keep memcmp inside both ranges, and an empty token skips it because either
    // pointer may then be null.
    return text.size() == token.mLength && TokenInText(token) &&
           (token.mLength == 0 || memcmp(text.data(), mData + token.mOffset, token.mLength) == 0);
}

bool TextTokenizer::TokenEquals(const char* text, const TextToken& token) const
{
    // A string_view cannot be built from null, so null is tested first and equals no token, not
    // even an empty one.
    return text != nullptr && TokenEqualsString(std::string_view(text), token);
}

}  // namespace vel
