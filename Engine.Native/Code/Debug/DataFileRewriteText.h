#pragma once
// The data-file writers' shared text helpers: where a token stands in the file's text, messages
// formatted into the writers' line buffer, and the character the messages show. Included by the
// writers' own files only.
#include "ThirdParty/SjsonTokenizer.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

namespace vel::DataFileRewriteText
{

constexpr size_t kLineBufferBytes = 512;

struct TokenSpan
{
    SjsonTokenType Type = SjsonTokenType::None;
    size_t At = 0;      // offset of the token's text in the file
    size_t Length = 0;  // of the text (a quoted string's text leaves out its quotes)
    size_t End = 0;     // offset just after the token, closing quote included
};

inline TokenSpan SpanOf(const SjsonToken& token, const char* text)
{
    TokenSpan span;
    span.Type = token.Type;
    span.At = static_cast<size_t>(token.Text - text);
    span.Length = token.Type == SjsonTokenType::EndOfText ? 0 : token.Length;
    span.End = span.At + span.Length;
    if (token.Type == SjsonTokenType::String && span.At > 0 && text[span.At - 1] == '"' && text[span.End] == '"')
        ++span.End;
    else if (token.Type == SjsonTokenType::TripleQuotedString)
        span.End += 3;
    return span;
}

// Where the token begins in the file: its opening quote for a quoted string.
inline size_t StartOf(const TokenSpan& span, const char* text)
{
    if (span.Type == SjsonTokenType::String && span.At > 0 && text[span.At - 1] == '"')
        return span.At - 1;
    if (span.Type == SjsonTokenType::TripleQuotedString && span.At >= 3)
        return span.At - 3;
    return span.At;
}

inline std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Format(const char* format, ...)
{
    char line[kLineBufferBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    return line;
}

// The character just before the tokenizer's position, as the messages show it.
inline char LastCharacter(const SjsonTokenizer& reader)
{
    return reader.mPosition > reader.mText ? reader.mPosition[-1] : '\0';
}

// Reads a data file's opening tokens: its "{", the root's other keys and their values, the kind's
// key (`key`) wherever it stands among them, its "=" and its "[". Returns an empty text when the
// tokenizer stands just after the "[", otherwise what went wrong ("unexpected end of stream" when
// the root holds no such key), for the writer's message. Only a key of the root counts: a value or
// a nested key that happens to read the same is skipped with the rest.
inline std::string ReadOpeningTokens(SjsonTokenizer& reader, const char* key)
{
    if (reader.Next().Type != SjsonTokenType::ObjectStart)
        return Format("expected '{', encountered: %c", LastCharacter(reader));
    int depth = 1;
    bool valueNext = false;  // a root key and its "=" were read; its value comes next
    for (;;)
    {
        const SjsonToken token = reader.Next();
        if (token.Type == SjsonTokenType::EndOfText)
            return "unexpected end of stream";
        const bool atRoot = depth == 1;
        if (token.Type == SjsonTokenType::ObjectStart || token.Type == SjsonTokenType::ArrayStart)
            ++depth;
        else if (token.Type == SjsonTokenType::ObjectEnd || token.Type == SjsonTokenType::ArrayEnd)
            --depth;
        if (!atRoot)
            continue;
        if (token.Type == SjsonTokenType::Assign)
        {
            valueNext = true;
            continue;
        }
        if (!valueNext && token.Equals(key))
            break;
        valueNext = false;
    }
    if (reader.Next().Type != SjsonTokenType::Assign)
        return Format("expected '=', encountered: %c", LastCharacter(reader));
    if (reader.Next().Type != SjsonTokenType::ArrayStart)
        return Format("expected '[', encountered: %c", LastCharacter(reader));
    return std::string();
}

}  // namespace vel::DataFileRewriteText
