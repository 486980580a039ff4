/*
 * Checks what the parser makes of texts: strict and relaxed documents, error messages, numbers,
 * escapes, growth and failed allocations. Several tests run through tables of cases, where each
 * text is parsed into a fresh OwnedTree and the tree's dump or the error is compared with the
 * expected text. JsonParse returns null on success and otherwise a message that begins with a line
 * number. It takes the address of the tree pointer, because the tree's block can move while it
 * grows, so the tests fetch the tree again after parsing. Some tests also read the block's raw
 * bytes or count and fail its allocations.
 */
#include "ThirdParty/JsonParser.h"

#include "ThirdParty/ConfigData.h"
#include "ThirdParty/StringTable.h"

#include "ThirdParty/TreeTestSupport.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
using test::DumpRoot;
using test::kSjson;
using test::kStrictJson;
using test::OwnedTree;

constexpr JsonParserSettings kRelaxedRoot = {
    .allow_bare_keys = 1,
    .allow_comments = 0,
    .allow_braceless_root = 1,
    .allow_missing_commas = 1,
    .allow_equals = 1,
    .allow_triple_quotes = 0,
    .keep_backslashes = 0,
    .allow_control_chars = 0,
    .allow_duplicate_keys = 0,
};
// Decodes backslash escapes, which kSjson leaves in the text: a\nb stays four characters there,
// while an escaped quote becomes a plain quote here.
constexpr JsonParserSettings kEscapesAndQuotes = {
    .allow_bare_keys = 1,
    .allow_comments = 1,
    .allow_braceless_root = 1,
    .allow_missing_commas = 1,
    .allow_equals = 1,
    .allow_triple_quotes = 1,
    .keep_backslashes = 0,
    .allow_control_chars = 0,
    .allow_duplicate_keys = 0,
};
constexpr const JsonParserSettings& kSjsonWithRepeats = kAllRelaxationsSettings;

struct ParseCase
{
    const char* name;
    JsonParserSettings settings;
    const char* text;
    const char* expected;  // the tree's dump, or the error text
};

// Gives the error text or the dump of the tree, so that one table type serves good and bad
// documents. On an error it also checks that no half-built tree is left behind: the root must be
// an empty object.
std::string ParseAndDescribe(const ParseCase& c)
{
    OwnedTree tree;
    const char* error = JsonParse(c.text, tree.Address(), c.settings);
    if (error)
    {
        EXPECT_EQ(DumpRoot(tree.Get()), "{}") << c.name << ": an error leaves an empty root object";
        return error;
    }
    return DumpRoot(tree.Get());
}

TEST(JsonParserTest, DocumentsParseIntoTheirTrees)
{
    // In triple quotes a line break is stored as four characters, a space, a backslash, an n and a
    // space; tabs and carriage returns are dropped, and spaces and \n marks at both ends are
    // trimmed. Of four closing quotes the last three close, so the first belongs to the text. The
    // decoded NUL ends its text because that is read back as a C string, leaving ab. A number may
    // end in a bare point before a line break, but the malformed cases show that a space there is
    // an error.
    const ParseCase cases[] = {
        {"sjson lines", kRelaxedRoot, "a = 1\nb = 2", "{a:1,b:2}"},
        {"sjson empty text", kRelaxedRoot, "", "{}"},
        {"sjson white space only", kSjson, " \n\t// nothing\n", "{}"},
        {"sjson braced root", kRelaxedRoot, "{a=1}", "{a:1}"},
        {"strict object", kStrictJson, "{\"a\": [1, true, false, null, \"x\"], \"b\": {}}",
         "{a:[1,true,false,null,\"x\"],b:{}}"},
        {"strict scalar root", kStrictJson, " 42 ", "42"},
        {"strict empty array", kStrictJson, "[ ]", "[]"},
        {"nested", kSjson, "Units = [ { Name = \"A\" Hp = 10 } { Name = \"B\", Hp: 2 } ]",
         "{Units:[{Name:\"A\",Hp:10},{Name:\"B\",Hp:2}]}"},
        {"bare keys with digits and dashes", kSjson, "1st-key_2 = 3", "{1st-key_2:3}"},
        {"quoted keys in sjson", kSjson, "\"with space\" = 1", "{with space:1}"},
        {"comment after the last line", kSjson, "a = 1 // the end", "{a:1}"},
        {"block comments", kSjson, "a /* x\ny */ = /**/ 1", "{a:1}"},
        {"commas are skipped", kSjson, "a = [1,,2,], b = 3,", "{a:[1,2],b:3}"},
        {"triple-quoted text", kSjson, "t = \"\"\"\nHello\nWorld\n\"\"\"", "{t:\"Hello \\n World\"}"},
        {"triple-quoted trims escapes and spaces", kSjson, "t = \"\"\"  \\n x \\n \"\"\"", "{t:\"x\"}"},
        {"four quotes close with the last three", kSjson, "t = \"\"\"a\"\"\"\"", "{t:\"a\"\"}"},
        {"triple-quoted drops tabs and carriage returns", kSjson, "t = \"\"\"a\tb\r\nc\"\"\"",
         "{t:\"ab \\n c\"}"},
        {"kept backslashes", kSjson, "s = \"a\\nb\"", "{s:\"a\\nb\"}"},
        {"escapes", kEscapesAndQuotes, "s = \"q\\\"s\\/b\\\\\"", "{s:\"q\"s/b\\\"}"},
        {"escaped NUL ends the text", kEscapesAndQuotes, "s = \"ab\\u0000cd\"", "{s:\"ab\"}"},
        {"control characters allowed", kSjson, "s = \"a\tb\"", "{s:\"a\tb\"}"},
        {"numbers", kStrictJson, "[1e2, 1e0, 2.5E-1, -3, 0, 12.75, 1E+2]", "[100,1,0.25,-3,0,12.75,100]"},
        {"point before a line break", kStrictJson, "[1.\n]", "[1]"},
        {"number followed by a key", kSjson, "a = 12 b = 3", "{a:12,b:3}"},
        {"repeated key replaces", kSjsonWithRepeats, "a = 1\nb = 2\na = 3", "{a:3,b:2}"},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseAndDescribe(c), c.expected) << c.name;
}

TEST(JsonParserTest, MalformedTextsGiveLineAndMessage)
{
    const ParseCase cases[] = {
        {"empty strict text", kStrictJson, "", "1: Unexpected character `\\x00`"},
        {"trailing comma in array", kStrictJson, "[1,]", "1: Unexpected character `]`"},
        {"trailing comma in object", kStrictJson, "{\"a\":1,}", "1: Expected `\"`, saw `}`"},
        {"bare key in strict json", kStrictJson, "{a:1}", "1: Expected `\"`, saw `a`"},
        {"missing colon", kStrictJson, "{\"a\" 1}", "1: Expected `:`, saw `1`"},
        {"equals in strict json", kStrictJson, "{\"a\" = 1}", "1: Expected `:`, saw `=`"},
        {"missing comma", kStrictJson, "[1 2]", "1: Expected `,`, saw `2`"},
        {"unclosed object", kStrictJson, "{\"a\":1", "1: Expected `}`, saw `\\x00`"},
        {"unclosed array", kSjson, "a = [1 2", "1: Unexpected character `\\x00`"},
        {"text after the root", kStrictJson, "1 2", "1: Unexpected character `2`"},
        {"leading zero", kStrictJson, "0123", "1: Unexpected character `1`"},
        {"bare word value", kSjson, "a = word", "1: Unexpected character `w`"},
        {"misspelt true", kStrictJson, "trUe", "1: Expected `u`, saw `U`"},
        {"cut null", kStrictJson, "nul", "1: Expected `l`, saw `\\x00`"},
        {"minus without digits", kStrictJson, "-x", "1: Bad number format"},
        {"point without digits", kStrictJson, "1.x", "1: Bad number format"},
        {"point before a space", kStrictJson, "[1. ]", "1: Bad number format"},
        {"exponent without digits", kStrictJson, "1e+", "1: Bad number format"},
        {"control character", kStrictJson, "\"a\tb\"", "1: Literal control character in string"},
        {"unterminated string", kStrictJson, "\"abc", "1: Expected `\"`, saw `\\x00`"},
        {"unknown escape", kStrictJson, "\"\\q\"", "1: Unexpected character `q`"},
        {"bad hexadecimal digit", kStrictJson, "\"\\u12G4\"", "1: Unexpected character `G`"},
        {"cut unicode escape", kStrictJson, "\"\\u12", "1: Unexpected character `\\x00`"},
        {"unterminated comment", kSjson, "a = 1 /* open", "1: Expected `*`, saw `\\x00`"},
        {"slash that starts no comment", kSjson, "a = 1 / 2", "1: Expected `\"`, saw `/`"},
        {"comments off", kRelaxedRoot, "// x\na = 1", "1: Expected `\"`, saw `/`"},
        {"stray closing brace", kSjson, "a = 1 }", "1: Unexpected character `}`"},
        {"line counting", kStrictJson, "\n\n  [\n1,\nx]", "5: Unexpected character `x`"},
        {"lines inside comments", kSjson, "/*\n\n*/ a = = 1", "3: Unexpected character `=`"},
        {"lines inside triple quotes", kSjson, "a = \"\"\"\n\n\"\"\" b", "3: Expected `:`, saw `\\x00`"},
        {"unterminated triple quotes", kSjson, "a = \"\"\"abc\"\"", "1: Expected `\"`, saw `\\x00`"},
        {"high byte seen", kStrictJson, "\xC3\xA9", "1: Unexpected character `\\xc3`"},
        {"high byte expected", kStrictJson, "{\"a\"\xC3", "1: Expected `:`, saw `\\xc3`"},
        {"duplicate key", kSjson, "{\n\"a\": 1,\n\"a\": 2\n}", "4: Duplicate key found ( a ) on line 3"},
        {"duplicate key at the root", kSjson, "a = 1\nb = 2\na = 3", "3: Duplicate key found ( a ) on line 3"},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseAndDescribe(c), c.expected) << c.name;
}

TEST(JsonParserTest, RepeatedKeysInLargeObjectsAreFoundInTextOrder)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "k" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    std::string withRepeats = text + "k7 = 100\nk3 = 200\nk7 = 300\n";
    {
        OwnedTree tree;
        const char* error = JsonParse(withRepeats.c_str(), tree.Address(), kSjson);
        ASSERT_NE(error, nullptr);
        EXPECT_STREQ(error, "44: Duplicate key found ( k7 ) on line 41");
    }
    {
        OwnedTree tree;
        ASSERT_EQ(JsonParse(withRepeats.c_str(), tree.Address(), kSjsonWithRepeats), nullptr);
        ConfigData* t = tree.Get();
        int32_t root = ConfigData::Root(t);
        ASSERT_EQ(ConfigData::ObjectSize(t, root), 40);
        EXPECT_EQ(ConfigData::ToNumber(t, ConfigData::ObjectValue(t, root, 7)), 300.0);
        EXPECT_EQ(ConfigData::ObjectLine(t, root, 7), 8);
        EXPECT_EQ(ConfigData::ToNumber(t, ConfigData::ObjectValue(t, root, 3)), 200.0);
        EXPECT_STREQ(ConfigData::ObjectKey(t, root, 39), "k39");
        // The block keeps room for every entry written.
        const int32_t* block = reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(t) + (root >> 3));
        // 43 is the 40 distinct keys plus the 3 repeats; dropping the repeats lowers the count,
        // not the capacity.
        EXPECT_EQ(block[0], 43);
    }
}

TEST(JsonParserTest, RepeatedKeyKeepsTheFirstPlaceAndLine)
{
    OwnedTree tree;
    ASSERT_EQ(JsonParse("a = 1\nb = 2\na = 3", tree.Address(), kSjsonWithRepeats), nullptr);
    ConfigData* t = tree.Get();
    int32_t root = ConfigData::Root(t);
    EXPECT_EQ(ConfigData::ObjectSize(t, root), 2);
    EXPECT_STREQ(ConfigData::ObjectKey(t, root, 0), "a");
    EXPECT_EQ(ConfigData::ObjectLine(t, root, 0), 1);
    EXPECT_EQ(ConfigData::ToNumber(t, ConfigData::ObjectValue(t, root, 0)), 3.0);
}

TEST(JsonParserTest, NumbersAreComputedInSinglePrecision)
{
    struct Case
    {
        const char* text;
        float expected;
    };
    // 16777217 is 2^24 + 1, which a float cannot hold, so it must come out as 16777216. Likewise
    // 0.1 has to equal the float nearest to it, widened, and not the more exact double.
    const Case cases[] = {{"0.1", 0.1f}, {"3.14159", 3.14159f}, {"16777217", 16777216.0f},
                          {"2.5e-3", 0.0025f}, {"-7.25", -7.25f}};
    for (const Case& c : cases)
    {
        OwnedTree tree;
        ASSERT_EQ(JsonParse(c.text, tree.Address()), nullptr) << c.text;
        double value = ConfigData::ToNumber(tree.Get(), ConfigData::Root(tree.Get()));
        EXPECT_EQ(value, static_cast<double>(c.expected)) << c.text;
    }
    OwnedTree tree;
    // 1e99 would fit a double but is beyond a float, so it becomes infinity, and 1e-99 becomes 0.
    // The last exponent is itself too large for a 32-bit integer and must still give infinity.
    ASSERT_EQ(JsonParse("[-0, 1e99, 1e-99, 1e999999999999]", tree.Address()), nullptr);
    ConfigData* t = tree.Get();
    int32_t root = ConfigData::Root(t);
    double negativeZero = ConfigData::ToNumber(t, ConfigData::ArrayItem(t, root, 0));
    EXPECT_EQ(negativeZero, 0.0);
    // -0.0 compares equal to 0.0, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(negativeZero));
    EXPECT_TRUE(std::isinf(ConfigData::ToNumber(t, ConfigData::ArrayItem(t, root, 1))));
    EXPECT_EQ(ConfigData::ToNumber(t, ConfigData::ArrayItem(t, root, 2)), 0.0);
    EXPECT_TRUE(std::isinf(ConfigData::ToNumber(t, ConfigData::ArrayItem(t, root, 3))));
}

// Numbers with at least sixteen bytes of text after them are read a word at a time when they have
// at most seven digits and no exponent; they must come out as the digit loop makes them.
TEST(JsonParserTest, ShortNumbersReadAWordAtATimeMatchTheDigitLoop)
{
    struct Case
    {
        const char* text;
        float expected;
    };
    // 12345678 and 123456.78 have eight digits and 1.5e2 has an exponent, so these three go to the
    // digit loop; the others qualify for the word read. The quotients divide two whole numbers
    // below 2^24, both exact in a float, so the expected value is rounded just once, at the
    // division.
    const Case cases[] = {
        {"1234567", 1234567.0f},
        {"12345678", 12345678.0f},
        {"1.234567", 1234567.0f / 1000000.0f},
        {"123456.78", 12345678.0f / 100.0f},
        {"-0.25", -0.25f},
        {"99.99", 9999.0f / 100.0f},
        {"3.0", 3.0f},
        {"0.1", 0.1f},
        {"1.5e2", 150.0f},
        {"0", 0.0f},
    };
    const std::string padding = "                ";
    for (const Case& c : cases)
    {
        OwnedTree tree;
        std::string text = std::string("[") + c.text + padding + "]";
        ASSERT_EQ(JsonParse(text.c_str(), tree.Address()), nullptr) << c.text;
        int32_t list = ConfigData::Root(tree.Get());
        ASSERT_EQ(ConfigData::ArraySize(tree.Get(), list), 1) << c.text;
        EXPECT_EQ(ConfigData::ToNumber(tree.Get(), ConfigData::ArrayItem(tree.Get(), list, 0)),
                  static_cast<double>(c.expected))
            << c.text;
    }
    const ParseCase malformed[] = {
        {"a leading zero stands alone", kStrictJson, "[012                ]", "1: Expected `,`, saw `1`"},
        {"point with no digits", kStrictJson, "[1.x                 ]", "1: Bad number format"},
        {"point before a line break", kStrictJson, "[17.\n                ]", "[17]"},
    };
    for (const ParseCase& c : malformed)
        EXPECT_EQ(ParseAndDescribe(c), c.expected) << c.name;
}

// Each key predicts the next one in objects of the same kind; a text that only nearly matches the
// prediction (shorter, longer, quoted, escaped) is read as usual.
TEST(JsonParserTest, KeysLikeThePredictedOnesAreReadInFull)
{
    const ParseCase cases[] = {
        {"same keys in every object", kSjson, "L = [{Name = 1 Hp = 2} {Name = 3 Hp = 4} {Name = 5 Hp = 6}]",
         "{L:[{Name:1,Hp:2},{Name:3,Hp:4},{Name:5,Hp:6}]}"},
        {"shorter and longer keys", kSjson, "L = [{Name = 1 Hp = 2} {Nam = 3 Hps = 4} {Names = 5 H = 6}]",
         "{L:[{Name:1,Hp:2},{Nam:3,Hps:4},{Names:5,H:6}]}"},
        {"quoted and bare", kSjson, "L = [{Name = 1} {\"Name\" = 2} {Name = 3} {\"Name \" = 4}]",
         "{L:[{Name:1},{Name:2},{Name:3},{Name :4}]}"},
        {"escaped", kEscapesAndQuotes, "L = [{\"Name\" = 1} {\"N\\u0061me\" = 2} {\"Na\\\"me\" = 3}]",
         "{L:[{Name:1},{Name:2},{Na\"me:3}]}"},
        {"strict", kStrictJson, "{\"L\": [{\"Key\": 1, \"Other\": 2}, {\"Key\": 3, \"Otherwise\": 4}]}",
         "{L:[{Key:1,Other:2},{Key:3,Otherwise:4}]}"},
        {"a bare key is not a quoted one's prefix", kStrictJson, "{\"L\": [{\"Key\": 1}, {Key: 2}]}",
         "1: Expected `\"`, saw `K`"},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseAndDescribe(c), c.expected) << c.name;
}

TEST(JsonParserTest, UnicodeEscapesBecomeUtf8)
{
    struct Case
    {
        const char* text;
        const char* bytes;
    };
    // The code point decides the length: 41 takes one byte, E9 two and 20AC three. E9 is 11101001
    // in binary, split into 00011 and 101001, which gives C3 A9. D83D, half of a surrogate pair,
    // is encoded alone as three bytes and not refused.
    const Case cases[] = {{"\"\\u00e9\"", "\xC3\xA9"}, {"\"\\u0041\"", "A"}, {"\"\\u20AC\"", "\xE2\x82\xAC"},
                          {"\"\\uD83D\"", "\xED\xA0\xBD"}, {"\"a\\nb\"", "a\nb"}};
    for (const Case& c : cases)
    {
        OwnedTree tree;
        ASSERT_EQ(JsonParse(c.text, tree.Address()), nullptr) << c.text;
        EXPECT_STREQ(ConfigData::ToString(tree.Get(), ConfigData::Root(tree.Get())), c.bytes) << c.text;
    }
}

TEST(JsonParserTest, SmallDocumentHasTheDocumentedBytes)
{
    OwnedTree tree;
    const JsonParserSettings& readerSettings = kSjson;
    ASSERT_EQ(JsonParse("a = 1", tree.Address(), readerSettings), nullptr);
    ConfigData* t = tree.Get();
    // The values take 32 bytes behind the 32-byte header. The number comes first, at offset 32,
    // since it is written before the object that holds it; the object's block follows at 40 with
    // 12 bytes of head and 12 for its one entry, which ends at 64.
    const char* block = reinterpret_cast<const char*>(t);
    double number;
    memcpy(&number, block + 32, sizeof(number));
    EXPECT_EQ(number, 1.0);
    // Locations are offset times 8 plus type: 40 * 8 + 6 for the object here, and below 1 * 8 + 4
    // for the key and 32 * 8 + 3 for the number.
    EXPECT_EQ(t->root, 326);
    EXPECT_EQ(t->used_bytes, 64u);
    int32_t words[6];
    memcpy(words, block + 40, sizeof(words));
    EXPECT_EQ(words[0], 1);    // capacity
    EXPECT_EQ(words[1], 1);    // count
    EXPECT_EQ(words[2], 0);    // next
    EXPECT_EQ(words[3], 12);   // key location
    EXPECT_EQ(words[4], 259);  // value location
    EXPECT_EQ(words[5], 1);    // line
    EXPECT_STREQ(StringTable::ToString(ConfigData::Strings(t), 1), "a");
}

TEST(JsonParserTest, LongMessagesAreCut)
{
    std::string key(120, 'k');
    std::string text = key + " = 1\n" + key + " = 2";
    OwnedTree tree;
    const char* error = JsonParse(text.c_str(), tree.Address(), kSjson);
    ASSERT_NE(error, nullptr);
    // The message would hold all 120 characters of the key, but it ends after 79, which with the
    // terminator makes 80 bytes.
    EXPECT_EQ(strlen(error), 79u);
    EXPECT_EQ(std::string(error).substr(0, 29), "2: Duplicate key found ( kkkk");

    char small[10];
    // Filled with z so that a missing terminator would show: 10 bytes must hold 9 characters and
    // the end mark.
    memset(small, 'z', sizeof(small));
    OwnedTree other;
    EXPECT_FALSE(JsonParseWithError(text.c_str(), other.Address(), kSjson, small, sizeof(small)));
    EXPECT_STREQ(small, "2: Duplic");

    char untouched[8] = "keep";
    OwnedTree third;
    EXPECT_TRUE(JsonParseWithError("a = 1", third.Address(), kSjson, untouched, sizeof(untouched)));
    EXPECT_STREQ(untouched, "keep");
}

TEST(JsonParserTest, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    std::string deep(kJsonMaxDepth, '[');
    deep += std::string(kJsonMaxDepth, ']');
    OwnedTree fits;
    EXPECT_EQ(JsonParse(deep.c_str(), fits.Address()), nullptr);

    std::string tooDeep(100000, '[');
    OwnedTree tree;
    EXPECT_STREQ(JsonParse(tooDeep.c_str(), tree.Address()), "1: Nesting too deep");
    EXPECT_EQ(DumpRoot(tree.Get()), "{}");
}

// A document that needs every kind of growth: value area, string table and scratch lists.
std::string GrowingDocument()
{
    // Each record takes at least 44 bytes of values, 8 for the number and 36 for an object of two
    // entries, so 600 of them outgrow the first 8192 several times over. The distinct names
    // outgrow the string table too, and the escape in Long means that its 301 characters cannot be
    // taken from the source as they stand.
    std::string text = "Records = [\n";
    for (int i = 0; i < 600; ++i)
        text += "{ Name = \"record number " + std::to_string(i) + "\" Value = " + std::to_string(i) + ".5 }\n";
    text += "]\nLong = \"" + std::string(300, 'x') + "\\u0041\"\n";
    return text;
}

TEST(JsonParserTest, AllocationFailureAtAnyPointFailsTheParseCleanly)
{
    std::string text = GrowingDocument();
    int allocations = 0;
    {
        OwnedTree counted(0, 0, &allocations);
        ASSERT_EQ(JsonParse(text.c_str(), counted.Address(), kEscapesAndQuotes), nullptr);
    }
    ASSERT_GE(allocations, 6);
    for (int allowed = 1; allowed < allocations; ++allowed)
    {
        OwnedTree tree;
        ASSERT_NE(tree.Get(), nullptr);
        const char* error;
        {
            // One of the allowed allocations went to creating the tree, so the parse may make
            // allowed - 1 before one fails. Over the whole loop this fails each allocation of the
            // parse in turn.
            test::AllocationFailure failure(allowed - 1);
            error = JsonParse(text.c_str(), tree.Address(), kEscapesAndQuotes);
        }
        ASSERT_NE(error, nullptr) << allowed;
        EXPECT_NE(strstr(error, ": Out of memory"), nullptr) << error;
        int32_t root = ConfigData::Root(tree.Get());
        EXPECT_TRUE(root == 0 || DumpRoot(tree.Get()) == "{}") << allowed;
    }
}

TEST(JsonParserTest, RepeatedTextsKeepTheirOwnLocations)
{
    // Texts alike in length and in their first and last bytes, each met several times (a text is
    // first added, then found in the table, then in the parser's cache), and one text written both
    // plainly and with an escape.
    struct Written
    {
        const char* source;
        const char* stored;
    };
    const Written texts[] = {{"abcdefgh-1-ijklmnop", "abcdefgh-1-ijklmnop"},
                             {"abcdefgh-2-ijklmnop", "abcdefgh-2-ijklmnop"},
                             {"abcdefghijklmnop", "abcdefghijklmnop"},
                             {"abcdefghijklmnoq", "abcdefghijklmnoq"},
                             {"abcd", "abcd"},
                             {"abce", "abce"},
                             {"ab", "ab"},
                             {"ba", "ba"},
                             {"a", "a"},
                             {"", ""},
                             {"q/r", "q/r"},
                             {"q\\/r", "q/r"}};
    constexpr int kCount = sizeof(texts) / sizeof(texts[0]);
    std::string text = "List = [\n";
    for (int round = 0; round < 3; ++round)
    {
        for (const Written& written : texts)
            text += std::string("\"") + written.source + "\"\n";
    }
    text += "]\n";
    OwnedTree tree;
    ASSERT_EQ(JsonParse(text.c_str(), tree.Address(), kEscapesAndQuotes), nullptr);
    ConfigData* t = tree.Get();
    int32_t list = ConfigData::ObjectLookup(t, ConfigData::Root(t), "List");
    ASSERT_EQ(ConfigData::ArraySize(t, list), 3 * kCount);
    for (int i = 0; i < 3 * kCount; ++i)
    {
        int32_t location = ConfigData::ArrayItem(t, list, i);
        const char* stored = texts[i % kCount].stored;
        EXPECT_STREQ(ConfigData::ToString(t, location), stored) << i;
        for (int j = 0; j < i; ++j)
        {
            // Two items share a location exactly when their stored texts are equal, so q/r and its
            // escaped form, items 10 and 11, must meet at one, while abcd and abce must not.
            bool same = strcmp(stored, texts[j % kCount].stored) == 0;
            EXPECT_EQ(location == ConfigData::ArrayItem(t, list, j), same) << i << " " << j;
        }
    }
}

// Counts the reallocations of one tree's block (the parser's scratch lists aside).
struct TreeGrowthCounter
{
    ConfigData* tree = nullptr;
    int growths = 0;
};

void* CountTreeGrowth(void* user, void* block, size_t oldSize, size_t newSize, const char* file, int line)
{
    auto* counter = static_cast<TreeGrowthCounter*>(user);
    void* result = test::TestRealloc(nullptr, block, oldSize, newSize, file, line);
    // A null block is a new allocation and a new size of 0 a release, so neither counts as growth.
    // The counter follows the tree to its new address, or the next growth would go unnoticed.
    if (block && block == counter->tree && newSize > 0)
    {
        ++counter->growths;
        counter->tree = static_cast<ConfigData*>(result);
    }
    return result;
}

TEST(JsonParserTest, LargeTextsGrowTheTreeOnceUpFront)
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
    {
        std::string number = std::to_string(i);
        text += "    {\n        Name = \"Unit_" + number + "\"\n        Kind = \"Soldier\"\n        Value = " + number +
                ".5\n    }\n";
    }
    text = "Records = [\n" + text + "]\n";
    ASSERT_GE(text.size(), 64u * 1024u);
    TreeGrowthCounter counter;
    counter.tree = ConfigData::Create(CountTreeGrowth, &counter, 0, 0);
    ASSERT_EQ(JsonParse(text.c_str(), &counter.tree, kSjson), nullptr);
    // The records alone need over 100000 bytes of values, which would take four doublings from
    // 8192; a single growth shows that the room was made ahead in one step.
    EXPECT_EQ(counter.growths, 1);
    ConfigData* t = counter.tree;
    int32_t records = ConfigData::ObjectLookup(t, ConfigData::Root(t), "Records");
    ASSERT_EQ(ConfigData::ArraySize(t, records), 2000);
    int32_t last = ConfigData::ArrayItem(t, records, 1999);
    EXPECT_STREQ(ConfigData::ToString(t, ConfigData::ObjectLookup(t, last, "Name")), "Unit_1999");
    EXPECT_EQ(ConfigData::ToNumber(t, ConfigData::ObjectLookup(t, last, "Value")), 1999.5);
    ConfigData::Free(t);
}

TEST(JsonParserTest, DocumentBeyondTheAddressableRangeFails)
{
    OwnedTree tree;
    ConfigData* t = tree.Get();
    uint32_t used = t->used_bytes;
    // As if the value area were already filled to its last addressable bytes.
    t->used_bytes = ConfigData::kMaxOffset - 4;
    // Four bytes remain below the limit, too few for the 8 of a number. The range is checked
    // before anything is written, so the false count touches no memory, and as the empty root
    // object does not fit either, the root is 0.
    EXPECT_STREQ(JsonParse("[1]", tree.Address()), "1: Document too large");
    EXPECT_EQ(ConfigData::Root(tree.Get()), 0);
    tree.Get()->used_bytes = used;
}

TEST(JsonParserTest, MissingTreeIsAnError)
{
    // A null tree, which Create returns when memory runs out, is reported as exactly that, so a
    // caller can pass on Create's result without checking it first.
    ConfigData* none = nullptr;
    EXPECT_STREQ(JsonParse("a = 1", &none, kSjson), "1: Out of memory");
}

}  // namespace
}  // namespace vel
