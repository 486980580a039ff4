/*
 * Feeds short in-memory texts to the tokenizer and compares the type, text and line of what comes
 * back. Tokens drains a text into a list of strings so that whole streams can be compared; the
 * other tests call Next themselves, and the order of those calls decides which token is checked.
 */
#include "ThirdParty/SjsonTokenizer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// The text must outlive the tokenizer, as a token's Text points into it.
SjsonTokenizer Over(const char* text)
{
    return SjsonTokenizer{text, strlen(text), text, 0};
}

// "<type>:<text>" per token up to and including the end.
std::vector<std::string> Tokens(const char* text)
{
    SjsonTokenizer tokenizer = Over(text);
    std::vector<std::string> tokens;
    for (;;)
    {
        SjsonToken token = tokenizer.Next();
        if (token.Type == SjsonTokenType::EndOfText)
        {
            tokens.push_back("end");
            return tokens;
        }
        // The type goes in as its enum number, so renumbering SjsonTokenType changes the expected
        // strings. Length bounds the copy, as the text runs on past the token.
        tokens.push_back(std::to_string(static_cast<int>(token.Type)) + ":" + std::string(token.Text, token.Length));
    }
}

TEST(SjsonTokenizerTest, TextsGiveTheirTokenStreams)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> tokens;
    };
    // Commas give no token. A + or / can begin a word but not continue one, so x+y splits into x
    // and +y, while 1.5e-3 stays whole. Of four closing quotes, the last three end the
    // triple-quoted string and the first belongs to its text.
    const Case cases[] = {
        {"{a=1,b:\"x y\"}", {"3:{", "6:a", "5:=", "6:1", "6:b", "5::", "6:x y", "4:}", "end"}},
        {"[a] ", {"1:[", "6:a", "2:]", "end"}},
        {"a,", {"6:a", "end"}},
        {"a // note", {"6:a", "end"}},
        {"a /* note", {"6:a", "end"}},
        {"a /* x */ b", {"6:a", "6:b", "end"}},
        {"1.5e-3 x+y", {"6:1.5e-3", "6:x", "6:+y", "end"}},
        {"#tag a/b", {"6:#tag", "6:a", "6:/b", "end"}},
        {"\"back\\slash\"", {"6:back\\slash", "end"}},
        {"\"\"\"multi\n\"line\"\"\"\" z", {"7:multi\n\"line\"", "6:z", "end"}},
        {"\"unterminated", {"6:unterminated", "end"}},
        {"\"\"\"open ended", {"7:open end", "end"}},
        {"\"\"", {"6:", "end"}},
        {"", {"end"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(SjsonTokenizerTest, EndOfTextRepeatsWithoutMoving)
{
    const char* text = "x ";
    SjsonTokenizer tokenizer = Over(text);
    tokenizer.Next();
    for (int i = 0; i < 3; ++i)
    {
        SjsonToken end = tokenizer.Next();
        EXPECT_EQ(end.Type, SjsonTokenType::EndOfText);
        EXPECT_EQ(end.Text, text + 2);
        // The end token lies on the terminating null yet has length 1, so its length is not text
        // left to read.
        EXPECT_EQ(end.Length, 1u);
    }
}

TEST(SjsonTokenizerTest, LinesAreCountedInCommentsAndStrings)
{
    SjsonTokenizer tokenizer = Over("// one\n/* two\nthree */ \"\"\"a\nb\nc\"\"\" next \"x\ny\" last");
    SjsonToken triple = tokenizer.Next();
    EXPECT_EQ(triple.Type, SjsonTokenType::TripleQuotedString);
    // The string starts on line 2 (counting from 0); the token after it is two lines further.
    EXPECT_EQ(triple.Line, 4u);
    EXPECT_EQ(tokenizer.Next().Line, 4u);
    EXPECT_EQ(tokenizer.Next().Line, 5u);
    EXPECT_EQ(tokenizer.Next().Line, 5u);
}

TEST(SjsonTokenizerTest, EqualsComparesWholeStringTokens)
{
    SjsonTokenizer tokenizer = Over("Obstacles { \"Obstacles\"");
    SjsonToken word = tokenizer.Next();
    SjsonToken brace = tokenizer.Next();
    SjsonToken quoted = tokenizer.Next();
    EXPECT_TRUE(word.Equals("Obstacles"));
    EXPECT_FALSE(word.Equals("Obstacle"));
    EXPECT_FALSE(word.Equals("ObstaclesX"));
    EXPECT_TRUE(quoted.Equals("Obstacles"));
    // The text matches, but Equals accepts string tokens only.
    EXPECT_FALSE(brace.Equals("{"));
}

TEST(SjsonTokenizerTest, CharacterClasses)
{
    EXPECT_EQ(SjsonTokenizer::PunctuationType(':'), SjsonTokenType::Assign);
    EXPECT_EQ(SjsonTokenizer::PunctuationType('='), SjsonTokenType::Assign);
    EXPECT_EQ(SjsonTokenizer::PunctuationType('['), SjsonTokenType::ArrayStart);
    EXPECT_EQ(SjsonTokenizer::PunctuationType('}'), SjsonTokenType::ObjectEnd);
    EXPECT_EQ(SjsonTokenizer::PunctuationType('a'), SjsonTokenType::None);
    for (char c : std::string("AZaz09-._"))
        EXPECT_TRUE(SjsonTokenizer::IsWordChar(c)) << c;
    // '\x80' is a negative value where char is signed.
    for (char c : std::string("#/\"+ \x80"))
        EXPECT_FALSE(SjsonTokenizer::IsWordChar(c)) << c;
}

}  // namespace
}  // namespace vel
