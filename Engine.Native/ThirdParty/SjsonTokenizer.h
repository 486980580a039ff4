#pragma once
// A pull tokenizer over SJSON text for readers that scan a file without building a tree. Each call
// returns one token whose text points into the source (no copies, no allocation), so the text must
// outlive the tokens. Commas are white space, // and /* */ comments are always skipped, strings
// have no escapes. Any byte sequence gives some token stream ending in EndOfText, which repeats for
// ever; callers check the token types they expect and report their own errors.
// The caller fills in the state over a NUL-terminated text: {text, length, text, 0}.
#include <cstddef>
#include <cstdint>

namespace vel
{

enum class SjsonTokenType : int32_t
{
    None = 0,
    ArrayStart = 1,          // [
    ArrayEnd = 2,            // ]
    ObjectStart = 3,         // {
    ObjectEnd = 4,           // }
    Assign = 5,              // : or =
    String = 6,              // a bare word or an ordinary quoted string
    TripleQuotedString = 7,  // the bytes between """ and """, as they stand
    EndOfText = 8,
};

struct SjsonToken
{
    SjsonTokenType Type;
    const char* Text;  // first byte of the token (after the opening quotes of a string)
    uint32_t Length;   // 1 for punctuation and for the end
    uint32_t Line;     // the tokenizer's line after the token was read

    // False unless a String token whose bytes (up to its length or a NUL inside) are exactly `name`.
    bool Equals(const char* name) const;
};

struct SjsonTokenizer
{
    const char* mText;
    size_t mLength;  // kept for the caller; the tokenizer stops at the terminating NUL
    const char* mPosition;
    int32_t mLine;

    SjsonToken Next();
    void SkipWhitespace();
    // The opening double quote has been consumed.
    SjsonToken ReadString();

    static SjsonTokenType PunctuationType(char c);
    static bool IsWordChar(char c);
};

}  // namespace vel
