#pragma once
// TextTokenizer: cuts UTF-8 text into single punctuation characters, integers, decimals, runs of
// blanks, line feeds and words. The text is neither owned nor copied (it must outlive the
// tokenizer and need not end in a zero); a token is a kind, a byte length and a byte offset. Next
// never allocates. Copying a tokenizer copies its reading position, which is how a caller looks
// ahead or saves its place; setting mPosition back to a token's offset pushes that token back.
//
// Invalid UTF-8 is cut byte-wise by the lead-byte length rule (a stray continuation byte is a
// one-byte word character); reading at the end gives EndOfStream again and again. One thread at a
// time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vel
{

class Language;

enum class TokenType : uint8_t
{
    None = 0,  // not punctuation; never a token's kind
    LeftParen = 1,
    RightParen,
    LeftBracket,
    RightBracket,
    LeftBrace,
    RightBrace,
    LessThan,
    GreaterThan,
    Comma,
    Period,
    Exclamation,
    At,
    Hash,
    Dollar,
    Percent,
    Caret,
    Ampersand,
    Asterisk,
    Backslash,
    Colon,
    Semicolon,
    Plus,
    Question,
    Apostrophe = 24,
    Integer = 25,
    Decimal,
    Whitespace,
    NewLine,
    Word,
    EndOfStream = 30,
};

struct TextToken
{
    TokenType mType = TokenType::EndOfStream;
    uint64_t mLength = 0;
    uint64_t mOffset = 0;
};

// The punctuation kind of one byte, None for every other byte (minus, slash, equals, double quote,
// underscore and the like are word characters).
TokenType GetTokenType(uint8_t byte);
// 2 for lead bytes 0xC0-0xDF, 3 for 0xE0-0xEF, 4 for 0xF0-0xFF, 1 for every other byte.
uint32_t Utf8CharLength(uint8_t lead);

class TextTokenizer
{
public:
    // `language` only decides the word rule: in a CJK language each CJK character is a word of
    // its own, with the ASCII letters, digits, underscores, apostrophes and minus signs after it.
    TextTokenizer(const char* data, uint64_t size, const Language* language);

    // The byte at the position; the position moves on by that byte's character length. The caller
    // makes sure the position is before the end.
    uint8_t ReadChar();
    // Moves past blanks other than the line feed, so a line break is never swallowed.
    void SkipSpaces();
    TextToken Next();

    std::string TokenText(const TextToken& token) const;
    // Copies min(length, capacity - 1) bytes and a terminating zero; the bytes copied. Nothing is
    // written with a capacity of 0.
    uint64_t CopyTokenText(const TextToken& token, char* buffer, uint64_t capacity) const;
    // Exact matches: the same length and the same bytes.
    bool TokenEqualsString(std::string_view text, const TextToken& token) const;
    bool TokenEquals(const char* text, const TextToken& token) const;

    uint64_t mSize = 0;
    uint64_t mPosition = 0;
    const char* mData = nullptr;
    const Language* mLanguage = nullptr;

private:
    uint8_t ByteAt(uint64_t offset) const { return static_cast<uint8_t>(mData[offset]); }
    // Advances by one character without reading past the end (a cut multi-byte character ends
    // the text).
    void Advance(uint64_t length);
    bool TokenInText(const TextToken& token) const;
};

}  // namespace vel
