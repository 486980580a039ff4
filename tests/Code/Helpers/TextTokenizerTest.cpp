// The text tokenizer: token kinds and boundaries over plain, numeric, blank, CJK and cut UTF-8
// text, the blank skip that stops at a line break, and the copy and equality helpers.
#include "Code/Helpers/TextTokenizer.h"

#include "Code/Helpers/Localization/Language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// One expected token: its kind and its exact bytes, so a wrong boundary shows up even where the
// kind is right.
struct ExpectedToken
{
    TokenType mType;
    std::string mText;
};

// Calls Next until EndOfStream and copies each token's bytes out through TokenText. The end token
// is not stored, so expected lists leave it out, and an empty list means the text gave no tokens.
std::vector<ExpectedToken> Tokenize(const std::string& text, const Language* language = nullptr)
{
    TextTokenizer tokenizer(text.data(), text.size(), language);
    std::vector<ExpectedToken> tokens;
    for (TextToken token = tokenizer.Next(); token.mType != TokenType::EndOfStream; token = tokenizer.Next())
        tokens.push_back({token.mType, tokenizer.TokenText(token)});
    return tokens;
}

void ExpectTokens(const std::string& text, const std::vector<ExpectedToken>& expected,
                  const Language* language = nullptr)
{
    SCOPED_TRACE(text);
    const std::vector<ExpectedToken> tokens = Tokenize(text, language);
    // The count must match before the loop indexes expected. A fatal failure returns from this
    // helper only, so the calling test goes on to its next text.
    ASSERT_EQ(tokens.size(), expected.size());
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        EXPECT_EQ(tokens[i].mType, expected[i].mType) << "token " << i;
        EXPECT_EQ(tokens[i].mText, expected[i].mText) << "token " << i;
    }
}

TEST(TextTokenizerTest, EmptyTextGivesEndOfStreamAtOffsetZeroAgainAndAgain)
{
    TextTokenizer tokenizer("", 0, nullptr);
    for (int i = 0; i < 2; ++i)
    {
        const TextToken token = tokenizer.Next();
        EXPECT_EQ(token.mType, TokenType::EndOfStream);
        EXPECT_EQ(token.mLength, 0u);
        EXPECT_EQ(token.mOffset, 0u);
    }
    const std::string text = "ab";
    TextTokenizer finished(text.data(), text.size(), nullptr);
    finished.Next();
    // The end token reports offset 0 even after two bytes were read, not the position 2. Code that
    // needs the end of the text cannot take it from this token.
    EXPECT_EQ(finished.Next().mOffset, 0u);
}

TEST(TextTokenizerTest, TokensOfTheEdgeList)
{
    using T = TokenType;
    // A run of blanks is one token, but a line feed ends the run and stands alone: "\r\n" gives a
    // Whitespace and a NewLine, and "\n\n" gives two NewLine tokens.
    ExpectTokens("a  b", {{T::Word, "a"}, {T::Whitespace, "  "}, {T::Word, "b"}});
    ExpectTokens("x\r\ny", {{T::Word, "x"}, {T::Whitespace, "\r"}, {T::NewLine, "\n"}, {T::Word, "y"}});
    // A period joins a number only when a digit follows and the number has no period yet. So "3."
    // splits, ".5" starts with a Period, and "1.2.3" gives "1.2", "." and "3".
    ExpectTokens("3.14", {{T::Decimal, "3.14"}});
    ExpectTokens("3.", {{T::Integer, "3"}, {T::Period, "."}});
    ExpectTokens("3.x", {{T::Integer, "3"}, {T::Period, "."}, {T::Word, "x"}});
    ExpectTokens(".5", {{T::Period, "."}, {T::Integer, "5"}});
    ExpectTokens("1.2.3", {{T::Decimal, "1.2"}, {T::Period, "."}, {T::Integer, "3"}});
    // The minus sign has no kind of its own, so it opens a word that then takes in the digit; no
    // negative number token comes out.
    ExpectTokens("-5", {{T::Word, "-5"}});
    ExpectTokens("{#Name}", {{T::LeftBrace, "{"}, {T::Hash, "#"}, {T::Word, "Name"}, {T::RightBrace, "}"}});
    ExpectTokens("\xC3\xA9!", {{T::Word, "\xC3\xA9"}, {T::Exclamation, "!"}});
    // Digits may continue a word but letters cannot continue a number: "abc123" stays whole, while
    // "123abc" splits where the digits end.
    ExpectTokens("abc123 123abc", {{T::Word, "abc123"}, {T::Whitespace, " "}, {T::Integer, "123"}, {T::Word, "abc"}});
    ExpectTokens("don't", {{T::Word, "don"}, {T::Apostrophe, "'"}, {T::Word, "t"}});
    ExpectTokens("a/b=c_d", {{T::Word, "a/b=c_d"}});
    ExpectTokens("\n\n", {{T::NewLine, "\n"}, {T::NewLine, "\n"}});
}

TEST(TextTokenizerTest, EveryPunctuationCharacterHasItsKind)
{
    // The order of this string pins the numeric values of the enumerators: '(' is 1 and the
    // apostrophe, the last character, is 24. Inserting or reordering a kind within that range
    // breaks the loop below.
    const std::string punctuation = "()[]{}<>,.!@#$%^&*\\:;+?'";
    for (size_t i = 0; i < punctuation.size(); ++i)
        EXPECT_EQ(static_cast<uint32_t>(GetTokenType(static_cast<uint8_t>(punctuation[i]))), i + 1) << punctuation[i];
    // None here means only that the byte is not punctuation. Next still gives such characters a
    // kind: a letter starts a Word and a digit an Integer.
    for (const char byte : std::string("-/=\"_|~`a0 "))
        EXPECT_EQ(GetTokenType(static_cast<uint8_t>(byte)), TokenType::None) << byte;
    EXPECT_EQ(GetTokenType(0xA9), TokenType::None);
}

TEST(TextTokenizerTest, CharacterLengthComesFromTheLeadByteAlone)
{
    struct Case
    {
        uint8_t mLead;
        uint32_t mLength;
    };
    // The continuation bytes 0x80 and 0xBF give 1 and not 0, so a scan that lands on one still
    // moves forward. 0xFF, which is no valid UTF-8 lead, falls in with the four-byte leads.
    const Case cases[] = {{'a', 1}, {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC3, 2}, {0xDF, 2},
                          {0xE6, 3}, {0xEF, 3}, {0xF0, 4}, {0xFF, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(Utf8CharLength(c.mLead), c.mLength) << static_cast<int>(c.mLead);
}

TEST(TextTokenizerTest, CjkLanguagesMakeEachCjkCharacterAWord)
{
    const Language japanese(Language::kJapanese);
    using T = TokenType;
    // The literal is split before abc because a hex escape takes every hex digit that follows, and
    // a, b and c are hex digits. Latin text after a CJK character stays in that character's word,
    // whereas a CJK character after Latin text starts a new one.
    ExpectTokens("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E" "abc",
                 {{T::Word, "\xE6\x97\xA5"}, {T::Word, "\xE6\x9C\xAC"}, {T::Word, "\xE8\xAA\x9E" "abc"}}, &japanese);
    ExpectTokens("abc\xE6\x97\xA5\xE6\x9C\xAC", {{T::Word, "abc"}, {T::Word, "\xE6\x97\xA5"}, {T::Word, "\xE6\x9C\xAC"}},
                 &japanese);
    // The tail behind a CJK character also runs through an apostrophe, which would end an ordinary
    // word, as "don't" shows.
    ExpectTokens("\xE6\x97\xA5" "a'b-c", {{T::Word, "\xE6\x97\xA5" "a'b-c"}}, &japanese);
    // Outside a CJK language the same text is one word.
    const Language english(Language::kEnglish);
    ExpectTokens("\xE6\x97\xA5\xE6\x9C\xAC" "abc", {{T::Word, "\xE6\x97\xA5\xE6\x9C\xAC" "abc"}}, &english);
}

TEST(TextTokenizerTest, SkipSpacesStopsAtALineFeed)
{
    const std::string text = " \t\nx";
    TextTokenizer tokenizer(text.data(), text.size(), nullptr);
    tokenizer.SkipSpaces();
    // The space and the tab are skipped, which leaves the position on the line feed at index 2, so
    // Next can still report it.
    EXPECT_EQ(tokenizer.mPosition, 2u);
    EXPECT_EQ(tokenizer.Next().mType, TokenType::NewLine);
}

TEST(TextTokenizerTest, CutAndStrayBytesStayInsideTheText)
{
    // A three-byte lead as the last byte, and a stray continuation byte.
    const std::string cut = "ab\xE6";
    TextTokenizer tokenizer(cut.data(), cut.size(), nullptr);
    const TextToken word = tokenizer.Next();
    // The lead byte announces three bytes but only one is left, so the word is cut at the text's
    // end: 2 + 1 = 3 bytes, not 2 + 3 = 5.
    EXPECT_EQ(word.mLength, 3u);
    EXPECT_EQ(tokenizer.mPosition, 3u);
    EXPECT_EQ(tokenizer.Next().mType, TokenType::EndOfStream);

    // The same cut with the lead as the first byte of the token, where the length must again stop
    // at the one byte there is.
    const std::string lone = "\xE6";
    TextTokenizer single(lone.data(), lone.size(), nullptr);
    EXPECT_EQ(single.Next().mLength, 1u);

    // A continuation byte without its lead starts a word like a letter does, and the following x
    // joins it.
    ExpectTokens("\x80x!", {{TokenType::Word, "\x80x"}, {TokenType::Exclamation, "!"}});
}

TEST(TextTokenizerTest, CopyTokenTextCutsToTheCapacityAndTerminates)
{
    const std::string text = "abcdefghij";
    TextTokenizer tokenizer(text.data(), text.size(), nullptr);
    const TextToken token = tokenizer.Next();
    char buffer[8] = {'z', 'z', 'z', 'z', 'z', 'z', 'z', 'z'};
    // The capacity counts the terminator: 4 leaves room for "abc" and the zero, the result 3
    // leaves the zero out, and buffer[4] must keep its filler.
    EXPECT_EQ(tokenizer.CopyTokenText(token, buffer, 4), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'z');
    EXPECT_EQ(tokenizer.CopyTokenText(token, buffer, 0), 0u);
    // With capacity 1 only the terminator fits, so the result is 0 as for capacity 0, but
    // buffer[0] is now overwritten.
    EXPECT_EQ(tokenizer.CopyTokenText(token, buffer, 1), 0u);
    EXPECT_EQ(buffer[0], '\0');
    // A token that does not lie inside the text copies nothing.
    EXPECT_EQ(tokenizer.CopyTokenText(TextToken{TokenType::Word, 5, 8}, buffer, 8), 0u);
    // Five and eight add up to 13 in a text of ten bytes, so the token runs past the end whichever
    // of the two is the offset.
    EXPECT_EQ(tokenizer.TokenText(TextToken{TokenType::Word, 5, 8}), "");
}

TEST(TextTokenizerTest, EqualityIsAnExactMatch)
{
    const std::string text = "b n break";
    TextTokenizer tokenizer(text.data(), text.size(), nullptr);
    const TextToken b = tokenizer.Next();
    // Steps over the blank between the words; the call four lines of reading later, before
    // "break", does the same.
    tokenizer.Next();
    const TextToken n = tokenizer.Next();
    tokenizer.Next();
    const TextToken brk = tokenizer.Next();
    // "b" is a prefix of "break", so these two checks fail if the comparison stops at the end of
    // the shorter text, whichever side that is.
    EXPECT_FALSE(tokenizer.TokenEquals("break", b));
    EXPECT_FALSE(tokenizer.TokenEquals("b", brk));
    EXPECT_TRUE(tokenizer.TokenEquals("n", n));
    EXPECT_TRUE(tokenizer.TokenEquals("break", brk));
    EXPECT_FALSE(tokenizer.TokenEquals(nullptr, n));
    EXPECT_TRUE(tokenizer.TokenEqualsString("break", brk));
    EXPECT_FALSE(tokenizer.TokenEqualsString("brea", brk));
}

TEST(TextTokenizerTest, ACopiedTokenizerKeepsItsOwnPosition)
{
    const std::string text = "one two";
    TextTokenizer tokenizer(text.data(), text.size(), nullptr);
    const TextToken first = tokenizer.Next();
    // The copy is taken after "one", at position 3, so it must still find the blank there once the
    // original has read on to the end.
    TextTokenizer saved = tokenizer;
    tokenizer.Next();
    EXPECT_EQ(tokenizer.TokenText(tokenizer.Next()), "two");
    EXPECT_EQ(saved.Next().mType, TokenType::Whitespace);
    // Writing a token's offset back to mPosition rewinds the tokenizer, and the next call reads
    // that token again.
    tokenizer.mPosition = first.mOffset;
    EXPECT_EQ(tokenizer.TokenText(tokenizer.Next()), "one");
}

}  // namespace
}  // namespace vel
