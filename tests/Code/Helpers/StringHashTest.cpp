/*
 * Pins the string hashes to fixed values and checks the rules that callers build on: use as case
 * labels, equal results at compile time and run time, and a case-insensitive hash that agrees with
 * its equality. That last pair folds characters first, so case and the kind of separator do not
 * matter. The final test puts both into an unordered_map, where a disagreement between them would
 * lose keys.
 */
#include "Code/Helpers/StringHash.h"

#include <array>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace vel
{
namespace
{
// These hold the hash to constant evaluation; the test below repeats the values at run time.
static_assert(HashStringFnv1a("") == 0x811c9dc5u);
static_assert(HashStringFnv1a("abc") == 0x1a47e90bu);

TEST(StringHashTest, Fnv1aMatchesPublishedValues)
{
    EXPECT_EQ(HashStringFnv1a(""), 0x811c9dc5u);
    EXPECT_EQ(HashStringFnv1a("abc"), 0x1a47e90bu);
    EXPECT_EQ(HashStringFnv1a("a"), 0xe40c292cu);
    EXPECT_EQ(HashStringFnv1a("foobar"), 0xbf9cf968u);
    // A null text hashes like the empty one, to the offset basis.
    EXPECT_EQ(HashStringFnv1a(nullptr), 0x811c9dc5u);
}

TEST(StringHashTest, Fnv1aUpperIgnoresAsciiCaseOnly)
{
    struct Case
    {
        const char* text;
        uint32_t hash;
    };
    // Differently cased spellings such as "Multiply" and "mULTIPLY" share one value. In the last
    // case only the z is raised, so the result equals the plain hash of the same bytes with a Z.
    const Case cases[] = {
        {"", 0x811c9dc5u},
        {"Unit", 638013191u},
        {"Add", 0x7d7558d4u},
        {"Multiply", 0xac422b45u},
        {"Absolute", 0xf8d8037cu},
        {"mULTIPLY", 0xac422b45u},
        {"\xC3\xA9z", HashStringFnv1a("\xC3\xA9Z")},  // bytes above 0x7F are kept
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HashStringFnv1aUpper(c.text), c.hash);
    }
    EXPECT_EQ(HashStringFnv1a("Unit"), 1759602215u);
    EXPECT_EQ(HashStringFnv1aUpper(nullptr), kFnv1aOffsetBasis);
    static_assert(HashStringFnv1aUpper("abc") == HashStringFnv1a("ABC"), "usable as a case label");
}

TEST(StringHashTest, Fnv1aServesAsCaseLabels)
{
    auto classify = [](const char* name) {
        // Labels must be constants and must differ, so two names with the same hash would not
        // compile here. The hash respects case, which sends "range" to the default.
        switch (HashStringFnv1a(name))
        {
            case HashStringFnv1a("Damage"):
                return 1;
            case HashStringFnv1a("Range"):
                return 2;
            default:
                return 0;
        }
    };
    EXPECT_EQ(classify("Damage"), 1);
    EXPECT_EQ(classify("Range"), 2);
    EXPECT_EQ(classify("range"), 0);
}

// The field-name hash reads whole words where it can: at compile time it assembles them byte by
// byte, at run time it loads them, and both must give one value for every tail length.
constexpr const char kFieldNameText[] = "ProjectileSpeedMultiplierX";
// The pack holds the lengths 0, 1, 2 and so on; expanding it hashes the prefix of each length into
// one array element.
template <size_t... kLengths>
constexpr std::array<uint32_t, sizeof...(kLengths)> CompiledFieldNameHashes(std::index_sequence<kLengths...>)
{
    return {HashFieldName(kFieldNameText, kLengths)...};
}

TEST(StringHashTest, FieldNameHashIsTheSameAtCompileAndRunTime)
{
    // sizeof counts the closing NUL, so the 26-letter text gives the 27 lengths from 0 to 26, the
    // last being the whole text.
    constexpr auto compiled = CompiledFieldNameHashes(std::make_index_sequence<sizeof(kFieldNameText)>());
    const std::string text = kFieldNameText;
    for (size_t length = 0; length < compiled.size(); ++length)
        EXPECT_EQ(HashFieldName(text.data(), length), compiled[length]) << length;
    EXPECT_EQ(HashFieldName(kFieldNameText), HashFieldName(kFieldNameText, sizeof(kFieldNameText) - 1));
}

TEST(StringHashTest, FieldNameHashSeparatesPrefixesAndTails)
{
    const char* const names[] = {"",       "a",        "b",         "ab",   "ba",           "Speed",
                                 "Speed ", "SpeedMul", "SpeedMult", "Name", "Organization", "InheritFrom"};
    std::set<uint32_t> hashes;
    for (const char* name : names)
        hashes.insert(HashFieldName(name));
    // The set drops duplicates, so the sizes match only if no two names collide.
    EXPECT_EQ(hashes.size(), std::size(names));
}

TEST(StringHashTest, FoldTableMapsSeparatorsToHyphenAndLettersToLowerCase)
{
    for (int c = 0; c < 256; ++c)
    {
        // The top bit is dropped before folding: byte 0xC1 becomes 0x41, an A, and is expected as
        // a.
        int low = c & 0x7F;
        char expected = static_cast<char>(low);
        if (low <= 0x20 || low == '"' || low == '\'' || low == '\\' || low == 0x7F)
            expected = '-';
        else if (low >= 'A' && low <= 'Z')
            expected = static_cast<char>(low - 'A' + 'a');
        EXPECT_EQ(FoldKeyCharacter(static_cast<char>(c)), expected) << "byte " << c;
    }
}

TEST(StringHashTest, CaseInsensitiveHashUsesMultiplyThenXor)
{
    CaseInsensitiveStringHash hash;
    EXPECT_EQ(hash(std::string()), 0x811c9dc5u);
    // Multiplying before the xor gives another value than the FNV-1a hash of "abc" above, so the
    // two hashes cannot be exchanged.
    EXPECT_EQ(hash(std::string("abc")), 0x439c2f4bu);
    EXPECT_EQ(hash(std::string("ABC")), 0x439c2f4bu);
    // The text ends at its first NUL even inside a longer string.
    EXPECT_EQ(hash(std::string("abc\0def", 7)), 0x439c2f4bu);
}

TEST(StringHashTest, CaseInsensitiveEqualityAndHashAgree)
{
    struct Case
    {
        const char* mA;
        const char* mB;
        bool mEqual;
    };
    // Separators are replaced, not removed, so "a" and "a " stay different while a space equals a
    // hyphen.
    const Case kCases[] = {
        {"a", "a ", false},
        {"a b", "A-B", true},
        {"Master\"Volume", "master-volume", true},
        {"it's", "IT-S", true},
        {"dir\\file", "DIR-FILE", true},
        {"tab\tkey", "tab-key", true},
        {"del\x7Fkey", "del-key", true},
        {"\xC1", "a", true},  // a byte above 0x7F counts as its low 7 bits
        {"abc", "abd", false},
        {"", "", true},
        {"abc", "ab", false},
    };
    CaseInsensitiveStringHash hash;
    CaseInsensitiveStringEqual equal;
    for (const Case& c : kCases)
    {
        EXPECT_EQ(equal(std::string(c.mA), std::string(c.mB)), c.mEqual) << c.mA << " / " << c.mB;
        // A hash map needs equal keys to have equal hashes. Unequal keys may collide, so nothing
        // is asked of them.
        if (c.mEqual)
        {
            EXPECT_EQ(hash(std::string(c.mA)), hash(std::string(c.mB))) << c.mA;
        }
    }
}

TEST(StringHashTest, NullTextsEqualOnlyThemselves)
{
    CaseInsensitiveStringEqual equal;
    const char* text = "x";
    EXPECT_TRUE(equal(text, text));
    EXPECT_TRUE(equal(static_cast<const char*>(nullptr), static_cast<const char*>(nullptr)));
    EXPECT_FALSE(equal(text, nullptr));
    // Null is not the same as an empty text.
    EXPECT_FALSE(equal(nullptr, ""));
}

TEST(StringHashTest, KeysAHashMapByOptionName)
{
    std::unordered_map<std::string, int, CaseInsensitiveStringHash, CaseInsensitiveStringEqual> options;
    options["MasterVolume"] = 1;
    options["master volume"] = 2;
    // This folds to the same key as "MasterVolume" and overwrites its 1 with 3. The spaced name
    // folds to "master-volume" and keeps its own entry, so two keys remain.
    options["mastervolume"] = 3;
    EXPECT_EQ(options.size(), 2u);
    EXPECT_EQ(options.at("MASTER-VOLUME"), 2);
    EXPECT_EQ(options.at("MasterVolume"), 3);
}
}  // namespace
}  // namespace vel
