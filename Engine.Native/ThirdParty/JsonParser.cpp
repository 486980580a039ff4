#include "ThirdParty/JsonParser.h"

#include "ThirdParty/ConfigData.h"
#include "ThirdParty/StringTable.h"

#include "Code/Debug/Assert.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace vel
{
namespace
{
thread_local char tJsonParseError[kJsonErrorBytes];

// The scratch lists start inside the parse call: 128 object entries of three words, 128 string bytes.
constexpr uint32_t kInlineWords = 3 * 128;
constexpr uint32_t kInlineBytes = 128;
// Objects up to this size look for repeated keys through a bit per key; larger ones sort their keys.
constexpr uint32_t kKeyBitsCheck = 64;
// Recently interned texts by a quick mix of their bytes: repeated keys and values skip the string
// table's hash and probing. Data files repeat a few hundred distinct keys and values.
constexpr uint32_t kInternCacheBits = 11;
constexpr uint32_t kInternCacheSize = 1u << kInternCacheBits;
// Objects of one kind repeat their keys in the same order, so each key predicts the key after it,
// and the key an object stands under predicts its first key (see PredictedKey).
constexpr uint32_t kKeyPredictionBits = 9;
constexpr uint32_t kKeyPredictionSize = 1u << kKeyPredictionBits;
// Texts from this length on have the tree grown for them up front: three quarters of a byte of
// values and a third of a byte of string table per byte of text, which data laid out over indented
// lines rarely exceeds. The block is then seldom reallocated and the string table seldom rehashed
// while parsing; smaller texts grow the default tree as they go. (Reserving far more would cost
// too: a block that outgrows the C library's heap is mapped afresh, page by page, every time.)
constexpr size_t kPresizeTextBytes = 64 * 1024;
// A float multiplied or divided by 10 this often has long reached infinity or zero.
constexpr int kMaxExponentSteps = 1000;
// Words of an object entry on the scratch list: key location, value location, line.
constexpr uint32_t kObjectEntryWords = 3;

enum CharClass : uint8_t
{
    kClassSpace = 1,    // white space other than the newline
    kClassBareKey = 2,  // A-Z a-z 0-9 _ -
    kClassStringStop = 4,  // ends the fast scan of an ordinary string: " \ and bytes below 32
    kClassSkip = 8,        // may start white space, a comma or a comment: bytes up to 32, ',' and '/'
};

struct CharClassTable
{
    uint8_t mClass[256] = {};
    constexpr CharClassTable()
    {
        for (int c : {' ', '\t', '\r', '\v', '\f'})
            mClass[c] |= kClassSpace;
        for (int c = 0; c < 256; ++c)
        {
            bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
            if (word)
                mClass[c] |= kClassBareKey;
            if (c < 32 || c == '"' || c == '\\')
                mClass[c] |= kClassStringStop;
            if (c <= 32 || c == ',' || c == '/')
                mClass[c] |= kClassSkip;
        }
    }
};
constexpr CharClassTable kChars;

uint8_t ClassOf(char c)
{
    return kChars.mClass[static_cast<unsigned char>(c)];
}

bool IsDigit(char c)
{
    return static_cast<unsigned>(c - '0') < 10u;
}

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

uint64_t Load8(const char* p)
{
    uint64_t word;
    memcpy(&word, p, sizeof(word));
    return word;
}

uint32_t Load4(const char* p)
{
    uint32_t word;
    memcpy(&word, p, sizeof(word));
    return word;
}

// High bit set in each byte of `word` that is zero (the lowest one is exact).
uint64_t ZeroBytes(uint64_t word)
{
    return (word - kOnes) & ~word & kHighBits;
}

// High bit set in each byte that ends the fast scan of an ordinary string: " \ or below 32.
uint64_t StringStopBytes(uint64_t word)
{
    uint64_t below32 = (word - kOnes * 0x20) & ~word & kHighBits;
    return below32 | ZeroBytes(word ^ (kOnes * '"')) | ZeroBytes(word ^ (kOnes * '\\'));
}

size_t FirstMarkedByte(uint64_t marks)
{
    return static_cast<size_t>(__builtin_ctzll(marks)) / 8;
}

// Two words of a text's bytes: its first and last eight, or four, or (under four bytes) its first
// and last byte and its second. With the length they are the whole text when it has at most 16 bytes.
struct TextWords
{
    uint64_t mFirst;
    uint64_t mLast;
};

// Inlined: called out of line, its two words travel back through memory and stall the caller.
__attribute__((always_inline)) inline TextWords WordsOf(const char* text, uint32_t length)
{
    if (length >= 8)
        return {Load8(text), Load8(text + length - 8)};
    if (length >= 4)
        return {Load4(text), Load4(text + length - 4)};
    if (length == 0)
        return {0, 0};
    return {static_cast<unsigned char>(text[0]) | uint64_t(static_cast<unsigned char>(text[length - 1])) << 8,
            length > 1 ? static_cast<unsigned char>(text[1]) : 0u};
}

constexpr uint32_t kWholeInWords = 16;

// Compares in overlapping 8- or 4-byte words: keys and values are mostly short.
bool SameBytes(const char* a, const char* b, uint32_t length)
{
    if (length >= 8)
    {
        for (uint32_t i = 0; i + 8 < length; i += 8)
        {
            if (Load8(a + i) != Load8(b + i))
                return false;
        }
        return Load8(a + length - 8) == Load8(b + length - 8);
    }
    if (length >= 4)
        return Load4(a) == Load4(b) && Load4(a + length - 4) == Load4(b + length - 4);
    return length == 0 || (a[0] == b[0] && a[length / 2] == b[length / 2] && a[length - 1] == b[length - 1]);
}

int HexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Parser
{
public:
    Parser(const char* text, ConfigData** tree, const JsonParserSettings& settings, char* error);
    ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    bool Run();

private:
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool FailExpected(char expected);
    bool FailUnexpected(unsigned char seen);
    int32_t Built(int32_t result);

    // White space is mostly single spaces and line breaks followed by indentation: those are skipped
    // inline, tabs, optional commas and comments the long way. A comma that is not white space ends
    // it at once.
    bool SkipWhitespace()
    {
        const char* p = mPos;
        for (;;)
        {
            char c = *p;
            if (!(ClassOf(c) & kClassSkip) || (c == ',' && !mMissingCommas))
                break;
            if (c == ' ')
            {
                ++p;
            }
            else if (c == '\n')
            {
                ++mLine;
                p = SkipSpaces(p + 1);
            }
            else
            {
                mPos = p;
                return SkipWhitespaceRun();
            }
        }
        mPos = p;
        return true;
    }
    // The run of spaces at p, eight at a time while the text lasts.
    const char* SkipSpaces(const char* p) const
    {
        while (p + 8 <= mEnd)
        {
            uint64_t notSpace = Load8(p) ^ (kOnes * ' ');
            if (notSpace != 0)
                return p + FirstMarkedByte(notSpace);
            p += 8;
        }
        while (*p == ' ')
            ++p;
        return p;
    }
    bool SkipWhitespaceRun();
    // Between two items, after the white space that follows the first, at `next`: a comma when
    // commas are required (optional ones were skipped as white space), then white space.
    bool SkipSeparator(char next)
    {
        if (mMissingCommas)
            return true;
        if (next != ',')
            return FailExpected(',');
        ++mPos;
        return SkipWhitespace();
    }
    bool SkipAssign();
    bool SkipComment(const char*& p);
    bool Expect(char c)
    {
        if (*mPos != c)
            return FailExpected(c);
        ++mPos;
        return true;
    }
    bool Enter();

    // A key in one such chain. Its text (1 to 16 bytes with no quote, backslash or control byte, so
    // that it stands the same in the source and in the table) is kept as TextWords.
    struct PredictedKey
    {
        TextWords mWords;
        uint32_t mLength;
        int32_t mLocation;  // 0 = no prediction
    };
    static constexpr uint32_t kMaxPredictedKeyLength = 16;

    // `context` is the location of the key the value stands under (0 for none), which predicts the
    // first key of an object.
    int32_t ParseValue(int32_t context);
    int32_t ParseObject(int32_t context);
    int32_t ParseObjectBody(int32_t context);
    int32_t ParseArray(int32_t context);
    int32_t ParseKey(PredictedKey& prediction);
    bool TakePredictedKey(const PredictedKey& prediction);
    void Predict(PredictedKey& prediction, const char* text, uint32_t length, int32_t location);
    int32_t ParseString();
    int32_t ParseEscapedString(const char* start, const char* p);
    int32_t ParseTripleQuoted();
    int32_t ParseNumber();
    bool ParseShortNumber(const char* p, float sign, int32_t& result);
    int32_t ParseWord(const char* word, int32_t location);
    int32_t Intern(const char* text, uint32_t length);

    int32_t BuildArray(uint32_t base);
    int32_t BuildObject(uint32_t base);
    int32_t BuildObjectWithRepeats(uint32_t base, uint32_t count);

    bool ReserveWords(uint32_t count);
    bool ReserveBytes(uint32_t count);
    void* GrowScratch(void* block, bool isInline, size_t oldBytes, size_t newBytes, size_t usedBytes);
    bool AppendBytes(const char* bytes, uint32_t count);
    bool AppendUtf8(uint32_t codePoint);

    const char* mPos;
    const char* mEnd;  // the terminating NUL: 8-byte reads stay before it
    int mLine = 1;
    int mDepth = 0;
    ConfigData** mTree;
    ConfigDataAllocator mAllocator{};
    char* mError;
    bool mBareKeys;
    bool mComments;
    bool mBracelessRoot;
    bool mMissingCommas;
    bool mEquals;
    bool mTripleQuotes;
    bool mKeepBackslashes;
    bool mControlChars;
    bool mDuplicateKeys;

    int32_t* mWords;
    uint32_t mWordCount = 0;
    uint32_t mWordCapacity = kInlineWords;
    char* mBytes;
    uint32_t mByteCount = 0;
    uint32_t mByteCapacity = kInlineBytes;
    int32_t mInlineWords[kInlineWords];
    char mInlineBytes[kInlineBytes];

    struct CachedText
    {
        TextWords mWords;
        uint32_t mLength;
        int32_t mLocation;  // 0 = empty entry
    };
    CachedText mInternCache[kInternCacheSize] = {};
    PredictedKey mPredictedKeys[kKeyPredictionSize] = {};
};

Parser::Parser(const char* text, ConfigData** tree, const JsonParserSettings& settings, char* error)
    : mPos(text ? text : ""),
      mEnd(mPos + strlen(mPos)),
      mTree(tree),
      mError(error),
      mBareKeys(settings.allow_bare_keys != 0),
      mComments(settings.allow_comments != 0),
      mBracelessRoot(settings.allow_braceless_root != 0),
      mMissingCommas(settings.allow_missing_commas != 0),
      mEquals(settings.allow_equals != 0),
      mTripleQuotes(settings.allow_triple_quotes != 0),
      mKeepBackslashes(settings.keep_backslashes != 0),
      mControlChars(settings.allow_control_chars != 0),
      mDuplicateKeys(settings.allow_duplicate_keys != 0),
      mWords(mInlineWords),
      mBytes(mInlineBytes)
{
    if (tree && *tree)
        mAllocator = ConfigData::Allocator(*tree);
}

Parser::~Parser()
{
    if (mWords != mInlineWords)
        mAllocator.fn(mAllocator.user, mWords, size_t(mWordCapacity) * sizeof(int32_t), 0, __FILE__, __LINE__);
    if (mBytes != mInlineBytes)
        mAllocator.fn(mAllocator.user, mBytes, mByteCapacity, 0, __FILE__, __LINE__);
}

bool Parser::Run()
{
    VEL_ASSERT(mTree != nullptr);
    if (!mTree || !*mTree)
        return Fail("Out of memory");

    size_t length = static_cast<size_t>(mEnd - mPos);
    if (length >= kPresizeTextBytes)
    {
        // Only a head start: when the room cannot be had, building grows the block as usual.
        size_t values = std::min<size_t>(length / 4 * 3, ConfigData::kMaxOffset);
        size_t strings = std::min<size_t>(length / 3, ConfigData::kMaxOffset);
        ConfigData::Reserve(mTree, static_cast<uint32_t>(values), static_cast<uint32_t>(strings));
    }

    int32_t root = -1;
    if (SkipWhitespace())
    {
        if (mBracelessRoot && *mPos != '{')
        {
            if (*mPos == 0)
                root = Built(ConfigData::AddObject(mTree, 0));
            else if (Enter())
                root = ParseObjectBody(0);
        }
        else
        {
            root = ParseValue(0);
        }
        if (root >= 0 && !SkipWhitespace())
            root = -1;
        if (root >= 0 && *mPos != 0)
        {
            FailUnexpected(static_cast<unsigned char>(*mPos));
            root = -1;
        }
    }
    if (root < 0)
    {
        int32_t empty = ConfigData::AddObject(mTree, 0);
        ConfigData::SetRoot(*mTree, empty >= 0 ? empty : ConfigData::Null());
        return false;
    }
    ConfigData::SetRoot(*mTree, root);
    return true;
}

bool Parser::Fail(const char* format, ...)
{
    int prefix = snprintf(mError, kJsonErrorBytes, "%i: ", mLine);
    va_list args;
    va_start(args, format);
    vsnprintf(mError + prefix, size_t(kJsonErrorBytes - prefix), format, args);
    va_end(args);
    return false;
}

bool Parser::FailExpected(char expected)
{
    unsigned char seen = static_cast<unsigned char>(*mPos);
    if (static_cast<signed char>(seen) < 32)
        return Fail("Expected `%c`, saw `\\x%02x`", expected, seen);
    return Fail("Expected `%c`, saw `%c`", expected, seen);
}

// Bytes that would not print (the end of the text included) are shown as hexadecimal.
bool Parser::FailUnexpected(unsigned char seen)
{
    if (static_cast<signed char>(seen) < 32)
        return Fail("Unexpected character `\\x%02x`", seen);
    return Fail("Unexpected character `%c`", seen);
}

int32_t Parser::Built(int32_t result)
{
    if (result >= 0)
        return result;
    Fail(result == ConfigData::kFailTooLarge ? "Document too large" : "Out of memory");
    return -1;
}

bool Parser::SkipWhitespaceRun()
{
    const char* p = mPos;
    for (;;)
    {
        char c = *p;
        if (c == ' ')
        {
            ++p;
        }
        else if (c == '\n')
        {
            ++mLine;
            p = SkipSpaces(p + 1);
        }
        else if (ClassOf(c) & kClassSpace)
        {
            ++p;
        }
        else if (c == ',' && mMissingCommas)
        {
            ++p;
        }
        else if (c == '/' && mComments && (p[1] == '/' || p[1] == '*'))
        {
            if (!SkipComment(p))
                return false;
        }
        else
        {
            mPos = p;
            return true;
        }
    }
}

// The white space, : (or =) and white space between a key and its value. The usual "key = value"
// and "key: value" are taken without a loop.
bool Parser::SkipAssign()
{
    const char* p = mPos;
    p += *p == ' ';
    if (*p == ':' || (*p == '=' && mEquals))
    {
        ++p;
        p += *p == ' ';
        mPos = p;
        return SkipWhitespace();
    }
    if (!SkipWhitespace())
        return false;
    if (*mPos == '=' && mEquals)
        ++mPos;
    else if (!Expect(':'))
        return false;
    return SkipWhitespace();
}

bool Parser::SkipComment(const char*& p)
{
    if (p[1] == '/')
    {
        p += 2;
        while (*p != 0 && *p != '\n')
            ++p;
        if (*p == '\n')
        {
            ++mLine;
            ++p;
        }
        return true;
    }
    p += 2;
    while (!(p[0] == '*' && p[1] == '/'))
    {
        if (*p == 0)
        {
            mPos = p;
            return FailExpected('*');
        }
        if (*p == '\n')
            ++mLine;
        ++p;
    }
    p += 2;
    return true;
}

bool Parser::Enter()
{
    if (++mDepth > kJsonMaxDepth)
        return Fail("Nesting too deep");
    return true;
}

int32_t Parser::ParseValue(int32_t context)
{
    char c = *mPos;
    switch (c)
    {
    case '"':
        ++mPos;
        return ParseString();
    case '{':
        return ParseObject(context);
    case '[':
        return ParseArray(context);
    case 't':
        return ParseWord("true", ConfigData::True());
    case 'f':
        return ParseWord("false", ConfigData::False());
    case 'n':
        return ParseWord("null", ConfigData::Null());
    default:
        if (c == '-' || IsDigit(c))
            return ParseNumber();
        FailUnexpected(static_cast<unsigned char>(c));
        return -1;
    }
}

int32_t Parser::ParseWord(const char* word, int32_t location)
{
    for (; *word; ++word)
    {
        if (!Expect(*word))
            return -1;
    }
    return location;
}

int32_t Parser::ParseObject(int32_t context)
{
    ++mPos;
    if (!Enter() || !SkipWhitespace())
        return -1;
    int32_t object = *mPos == '}' ? Built(ConfigData::AddObject(mTree, 0)) : ParseObjectBody(context);
    if (object < 0 || !Expect('}'))
        return -1;
    --mDepth;
    return object;
}

int32_t Parser::ParseObjectBody(int32_t context)
{
    uint32_t base = mWordCount;
    int32_t previous = 0;
    for (;;)
    {
        // The object's kind (the key it stands under) and the key before: one key name can be
        // followed by different keys in objects of different kinds.
        uint32_t mix = static_cast<uint32_t>(previous) * 0x9E3779B1u ^ static_cast<uint32_t>(context) * 0x85EBCA77u;
        uint32_t slot = mix >> (32 - kKeyPredictionBits);
        int32_t key = ParseKey(mPredictedKeys[slot]);
        if (key < 0)
            return -1;
        previous = key;
        int32_t keyLine = mLine;
        if (!SkipAssign())
            return -1;
        int32_t value = ParseValue(key);
        if (value < 0 || !ReserveWords(mWordCount + kObjectEntryWords))
            return -1;
        mWords[mWordCount] = key;
        mWords[mWordCount + 1] = value;
        mWords[mWordCount + 2] = keyLine;
        mWordCount += kObjectEntryWords;
        if (!SkipWhitespace())
            return -1;
        const char next = *mPos;
        if (next == '}' || next == 0)
            break;
        if (!SkipSeparator(next))
            return -1;
    }
    return BuildObject(base);
}

int32_t Parser::ParseArray(int32_t context)
{
    ++mPos;
    if (!Enter() || !SkipWhitespace())
        return -1;
    if (*mPos == ']')
    {
        ++mPos;
        --mDepth;
        return Built(ConfigData::AddArray(mTree, 0));
    }
    uint32_t base = mWordCount;
    for (;;)
    {
        int32_t value = ParseValue(context);
        if (value < 0 || !ReserveWords(mWordCount + 1))
            return -1;
        mWords[mWordCount++] = value;
        if (!SkipWhitespace())
            return -1;
        const char next = *mPos;
        if (next == ']')
            break;
        if (!SkipSeparator(next))
            return -1;
    }
    if (!Expect(']'))
        return -1;
    --mDepth;
    return BuildArray(base);
}

// White space has been skipped.
int32_t Parser::ParseKey(PredictedKey& prediction)
{
    if (prediction.mLocation != 0 && TakePredictedKey(prediction))
        return prediction.mLocation;
    const char* p = mPos;
    if (mBareKeys && (ClassOf(*p) & kClassBareKey))
    {
        const char* start = p;
        do
            ++p;
        while (ClassOf(*p) & kClassBareKey);
        mPos = p;
        int32_t key = Intern(start, static_cast<uint32_t>(p - start));
        Predict(prediction, start, static_cast<uint32_t>(p - start), key);
        return key;
    }
    if (!Expect('"'))
        return -1;
    const char* start = mPos;
    int32_t key = ParseString();
    // Taken straight from the text when the closing quote directly follows its bytes.
    if (key > 0 && mPos > start)
        Predict(prediction, start, static_cast<uint32_t>(mPos - 1 - start), key);
    return key;
}

// A key the prediction matches byte for byte is the same text, so it has the predicted location,
// and (holding no quote, backslash or control byte) it ends where reading it would end: at its
// closing quote, or, bare, at the first byte that cannot be in a bare key.
bool Parser::TakePredictedKey(const PredictedKey& prediction)
{
    const char* p = mPos;
    const uint32_t length = prediction.mLength;
    const bool quoted = *p == '"';
    if (!quoted && !(mBareKeys && (ClassOf(*p) & kClassBareKey)))
        return false;
    const char* text = p + (quoted ? 1 : 0);
    if (static_cast<size_t>(mEnd - text) <= length)
        return false;
    TextWords words = WordsOf(text, length);
    if (words.mFirst != prediction.mWords.mFirst || words.mLast != prediction.mWords.mLast)
        return false;
    if (quoted ? text[length] != '"' : (ClassOf(text[length]) & kClassBareKey) != 0)
        return false;
    mPos = text + length + (quoted ? 1 : 0);
    return true;
}

void Parser::Predict(PredictedKey& prediction, const char* text, uint32_t length, int32_t location)
{
    if (location <= 0 || length == 0 || length > kMaxPredictedKeyLength)
        return;
    for (uint32_t i = 0; i < length; ++i)
    {
        if (ClassOf(text[i]) & kClassStringStop)
            return;
    }
    prediction = PredictedKey{WordsOf(text, length), length, location};
}

// The opening quote has been consumed. Strings without escapes are interned straight from the text.
int32_t Parser::ParseString()
{
    const char* p = mPos;
    if (mTripleQuotes && p[0] == '"' && p[1] == '"')
    {
        mPos = p + 2;
        return ParseTripleQuoted();
    }
    const char* start = p;
    for (;;)
    {
        while (p + 8 <= mEnd)
        {
            uint64_t stops = StringStopBytes(Load8(p));
            if (stops != 0)
            {
                p += FirstMarkedByte(stops);
                break;
            }
            p += 8;
        }
        while (!(ClassOf(*p) & kClassStringStop))
            ++p;
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"')
        {
            mPos = p + 1;
            return Intern(start, static_cast<uint32_t>(p - start));
        }
        if (c == '\\')
        {
            if (!mKeepBackslashes)
                return ParseEscapedString(start, p);
        }
        else if (c == 0)
        {
            mPos = p;
            FailExpected('"');
            return -1;
        }
        else if (!mControlChars)
        {
            mPos = p;
            Fail("Literal control character in string");
            return -1;
        }
        else if (c == '\n')
        {
            ++mLine;
        }
        ++p;
    }
}

// Continues an ordinary string at its first escape, collecting the bytes on the scratch buffer.
int32_t Parser::ParseEscapedString(const char* start, const char* p)
{
    mByteCount = 0;
    if (!AppendBytes(start, static_cast<uint32_t>(p - start)))
        return -1;
    for (;;)
    {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"')
            break;
        if (c == 0)
        {
            mPos = p;
            FailExpected('"');
            return -1;
        }
        if (c != '\\')
        {
            if (c < 32)
            {
                if (!mControlChars)
                {
                    mPos = p;
                    Fail("Literal control character in string");
                    return -1;
                }
                if (c == '\n')
                    ++mLine;
            }
            if (!AppendBytes(p, 1))
                return -1;
            ++p;
            continue;
        }
        unsigned char escape = static_cast<unsigned char>(p[1]);
        char plain = 0;
        switch (escape)
        {
        case '"':
        case '/':
        case '\\':
            plain = static_cast<char>(escape);
            break;
        case 'b':
            plain = '\b';
            break;
        case 'f':
            plain = '\f';
            break;
        case 'n':
            plain = '\n';
            break;
        case 'r':
            plain = '\r';
            break;
        case 't':
            plain = '\t';
            break;
        case 'u':
        {
            uint32_t codePoint = 0;
            for (int i = 2; i < 6; ++i)
            {
                int digit = HexValue(static_cast<unsigned char>(p[i]));
                if (digit < 0)
                {
                    mPos = p + i;
                    FailUnexpected(static_cast<unsigned char>(p[i]));
                    return -1;
                }
                codePoint = codePoint * 16 + static_cast<uint32_t>(digit);
            }
            if (!AppendUtf8(codePoint))
                return -1;
            p += 6;
            continue;
        }
        default:
            mPos = p + 1;
            FailUnexpected(escape);
            return -1;
        }
        if (!AppendBytes(&plain, 1))
            return -1;
        p += 2;
    }
    mPos = p + 1;
    // An escaped NUL ends the stored text.
    const void* nul = memchr(mBytes, 0, mByteCount);
    uint32_t length = nul ? static_cast<uint32_t>(static_cast<const char*>(nul) - mBytes) : mByteCount;
    return Intern(mBytes, length);
}

// The three opening quotes have been consumed. Line breaks are stored as " \n " (backslash, n).
int32_t Parser::ParseTripleQuoted()
{
    static const char kLineBreak[] = " \\n ";
    const char* p = mPos;
    mByteCount = 0;
    for (;;)
    {
        if (p[0] == 0 || p[1] == 0 || p[2] == 0)
            break;
        if (p[0] == '"' && p[1] == '"' && p[2] == '"' && p[3] != '"')
            break;
        char c = *p++;
        if (c == '\r' || c == '\t')
            continue;
        if (c == '\n')
        {
            ++mLine;
            if (!AppendBytes(kLineBreak, 4))
                return -1;
            continue;
        }
        if (!AppendBytes(&c, 1))
            return -1;
    }
    mPos = p;
    if (!Expect('"') || !Expect('"') || !Expect('"'))
        return -1;

    auto isSpace = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    uint32_t begin = 0;
    uint32_t end = mByteCount;
    while (begin < end)
    {
        if (isSpace(mBytes[begin]))
            begin += 1;
        else if (end - begin >= 2 && mBytes[begin] == '\\' && mBytes[begin + 1] == 'n')
            begin += 2;
        else
            break;
    }
    while (begin < end)
    {
        if (isSpace(mBytes[end - 1]))
            end -= 1;
        else if (end - begin >= 2 && mBytes[end - 2] == '\\' && mBytes[end - 1] == 'n')
            end -= 2;
        else
            break;
    }
    return Intern(mBytes + begin, end - begin);
}

// 32-bit float arithmetic throughout: m = m * 10 + digit over all digits, divided by 10^fraction
// digits, then scaled by 10 once per exponent step. While m stays below 2^24 every step is exact,
// so it is carried as an integer until then.
// The first byte of `word` (in text order) that is not a digit, 8 when all are.
uint32_t DigitCount(uint64_t word)
{
    // A byte is a digit when it and the byte plus 6 both have 3 as their high nibble. A carry out of
    // a byte only reaches the bytes after it, which are not looked at once that byte is not a digit.
    uint64_t highNibbles = (word & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull;
    uint64_t shifted = ((word + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull;
    uint64_t notDigit = highNibbles | shifted;
    return notDigit == 0 ? 8 : static_cast<uint32_t>(__builtin_ctzll(notDigit)) / 8;
}

// The value of the first `count` (1 to 8) digits of `word`, in text order.
uint32_t DigitsValue(uint64_t word, uint32_t count)
{
    // Dropping the bytes past the digits leaves zero bytes before them, which read as leading zeros.
    word = (word << (8 * (8 - count))) & 0x0F0F0F0F0F0F0F0Full;
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FFull;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFFull;
    return static_cast<uint32_t>((word * 10000 + (word >> 32)) & 0xFFFFFFFFull);
}

constexpr uint32_t kPowersOfTen[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
// Up to this many digits in all, the number read as a whole is below 2^24: exact as a float.
constexpr uint32_t kExactDigits = 7;

// The usual number, with at most kExactDigits digits, an optional fraction and no exponent, read a
// word at a time; false (nothing read) for any other, which the byte loop below reads. The result
// is the byte loop's: the digits as a whole number, exact as a float, divided by the power of ten
// of the fraction's length.
bool Parser::ParseShortNumber(const char* p, float sign, int32_t& result)
{
    if (mEnd - p < 16)
        return false;
    uint32_t wholeDigits = DigitCount(Load8(p));
    // A leading zero stands alone: the byte loop reads "0" and leaves the digits after it.
    if (wholeDigits == 0 || wholeDigits > kExactDigits || (*p == '0' && wholeDigits > 1))
        return false;
    uint32_t whole = DigitsValue(Load8(p), wholeDigits);
    const char* end = p + wholeDigits;
    uint32_t fractionDigits = 0;
    if (*end == '.')
    {
        fractionDigits = DigitCount(Load8(end + 1));
        if (fractionDigits == 0 || wholeDigits + fractionDigits > kExactDigits)
            return false;
        whole = whole * kPowersOfTen[fractionDigits] + DigitsValue(Load8(end + 1), fractionDigits);
        end += 1 + fractionDigits;
    }
    if (*end == 'e' || *end == 'E')
        return false;
    mPos = end;
    float value = sign * static_cast<float>(whole);
    // The byte loop's divisor, ten multiplied up once per fraction digit, is this power exactly.
    if (fractionDigits != 0)
        value /= static_cast<float>(kPowersOfTen[fractionDigits]);
    result = Built(ConfigData::AddNumber(mTree, static_cast<double>(value)));
    return true;
}

int32_t Parser::ParseNumber()
{
    const char* p = mPos;
    float sign = 1.0f;
    if (*p == '-')
    {
        sign = -1.0f;
        ++p;
    }
    int32_t shortNumber;
    if (ParseShortNumber(p, sign, shortNumber))
        return shortNumber;
    uint32_t whole = 0;
    float mantissa = 0.0f;
    bool inexact = false;
    auto addDigit = [&](char c) {
        uint32_t digit = static_cast<uint32_t>(c - '0');
        if (!inexact)
        {
            uint32_t next = whole * 10 + digit;
            if (next < (1u << 24))
            {
                whole = next;
                return;
            }
            inexact = true;
            mantissa = static_cast<float>(whole);
        }
        mantissa = mantissa * 10.0f + static_cast<float>(digit);
    };

    if (*p == '0')
    {
        ++p;
    }
    else if (IsDigit(*p))
    {
        do
            addDigit(*p++);
        while (IsDigit(*p));
    }
    else
    {
        mPos = p;
        Fail("Bad number format");
        return -1;
    }

    float divisor = 1.0f;
    if (*p == '.')
    {
        ++p;
        if (*p != '\t' && *p != '\r' && *p != '\n')
        {
            if (!IsDigit(*p))
            {
                mPos = p;
                Fail("Bad number format");
                return -1;
            }
            do
            {
                addDigit(*p++);
                divisor *= 10.0f;
            } while (IsDigit(*p));
        }
    }

    int exponent = 0;
    bool negativeExponent = false;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            negativeExponent = *p++ == '-';
        if (!IsDigit(*p))
        {
            mPos = p;
            Fail("Bad number format");
            return -1;
        }
        do
            exponent = std::min(exponent * 10 + (*p++ - '0'), kMaxExponentSteps);
        while (IsDigit(*p));
    }
    mPos = p;

    float value = sign * (inexact ? mantissa : static_cast<float>(whole));
    // Dividing by 1 changes nothing; whole numbers skip it.
    if (divisor != 1.0f)
        value /= divisor;
    for (int i = 0; i < exponent; ++i)
        value = negativeExponent ? value / 10.0f : value * 10.0f;
    return Built(ConfigData::AddNumber(mTree, static_cast<double>(value)));
}

// Texts met again are found in the cache; others are hashed and interned. A text enters the cache
// only when the table knew it already: most texts met once (names, descriptions) are never met
// again, and caching them would push out the keys and values that repeat.
int32_t Parser::Intern(const char* text, uint32_t length)
{
    TextWords words = WordsOf(text, length);
    uint64_t mix = (words.mFirst * 0x9E3779B97F4A7C15ull) ^ ((words.mLast + length) * 0xC2B2AE3D27D4EB4Full);
    CachedText& cached = mInternCache[mix >> (64 - kInternCacheBits)];
    if (cached.mWords.mFirst == words.mFirst && cached.mWords.mLast == words.mLast && cached.mLength == length &&
        cached.mLocation != 0)
    {
        // Short texts are whole in the words; longer ones compare their middle in the table too.
        if (length <= kWholeInWords ||
            SameBytes(StringTable::Strings(ConfigData::Strings(*mTree)) + (cached.mLocation >> 3) + 8, text + 8,
                      length - kWholeInWords))
            return cached.mLocation;
    }
    int32_t stringBytes = ConfigData::Strings(*mTree)->string_bytes;
    int32_t location = Built(ConfigData::AddString(mTree, text, length));
    if (location > 0 && (location >> 3) < stringBytes)
        cached = CachedText{words, length, location};
    return location;
}

int32_t Parser::BuildArray(uint32_t base)
{
    uint32_t count = mWordCount - base;
    int32_t array = Built(ConfigData::AddArrayOf(mTree, mWords + base, static_cast<int>(count)));
    mWordCount = base;
    return array;
}

// The object gets room for exactly as many entries as were written; a repeated key either fails or
// replaces the earlier value in the earlier entry's place.
int32_t Parser::BuildObject(uint32_t base)
{
    uint32_t count = (mWordCount - base) / kObjectEntryWords;
    bool mayRepeat = count > kKeyBitsCheck;
    const int32_t* entries = mWords + base;
    // A bit per key, chosen by a hash of its location, clears most objects in one pass; a key whose
    // bit is taken is compared with the keys before it.
    uint64_t seen[4] = {};
    for (uint32_t i = 0; i < count && !mayRepeat; ++i)
    {
        int32_t key = entries[i * kObjectEntryWords];
        uint32_t bit = (static_cast<uint32_t>(key) * 0x9E3779B1u) >> 24;
        uint64_t mask = uint64_t(1) << (bit & 63);
        if (seen[bit >> 6] & mask)
        {
            for (uint32_t j = 0; j < i && !mayRepeat; ++j)
                mayRepeat = entries[j * kObjectEntryWords] == key;
        }
        seen[bit >> 6] |= mask;
    }
    int32_t object = mayRepeat ? BuildObjectWithRepeats(base, count)
                               : Built(ConfigData::AddObjectOf(mTree, entries, static_cast<int>(count),
                                                               static_cast<int>(count)));
    mWordCount = base;
    return object;
}

int32_t Parser::BuildObjectWithRepeats(uint32_t base, uint32_t count)
{
    uint32_t entryWords = count * kObjectEntryWords;
    if (!ReserveWords(base + 2 * entryWords + 2 * count))
        return -1;
    const int32_t* entries = mWords + base;
    int32_t* kept = mWords + base + entryWords;
    uint32_t* order = reinterpret_cast<uint32_t*>(kept + entryWords);
    uint32_t* first = order + count;
    for (uint32_t i = 0; i < count; ++i)
        order[i] = i;
    std::sort(order, order + count, [entries](uint32_t a, uint32_t b) {
        int32_t keyA = entries[a * kObjectEntryWords];
        int32_t keyB = entries[b * kObjectEntryWords];
        return keyA < keyB || (keyA == keyB && a < b);
    });
    // first[i]: the text-order index of the first entry with entry i's key.
    for (uint32_t k = 0; k < count; ++k)
    {
        uint32_t i = order[k];
        bool repeat = k > 0 && entries[order[k - 1] * kObjectEntryWords] == entries[i * kObjectEntryWords];
        first[i] = repeat ? first[order[k - 1]] : i;
    }
    if (!mDuplicateKeys)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (first[i] != i)
            {
                const char* key = ConfigData::ToString(*mTree, entries[i * kObjectEntryWords]);
                Fail("Duplicate key found ( %s ) on line %d", key, entries[i * kObjectEntryWords + 2]);
                return -1;
            }
        }
    }
    // order[] now maps a first occurrence to its place among the kept entries.
    uint32_t used = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t* entry = entries + i * kObjectEntryWords;
        if (first[i] == i)
        {
            order[i] = used;
            memcpy(kept + used * kObjectEntryWords, entry, kObjectEntryWords * sizeof(int32_t));
            ++used;
        }
        else
        {
            kept[order[first[i]] * kObjectEntryWords + 1] = entry[1];
        }
    }
    return Built(ConfigData::AddObjectOf(mTree, kept, static_cast<int>(used), static_cast<int>(count)));
}

void* Parser::GrowScratch(void* block, bool isInline, size_t oldBytes, size_t newBytes, size_t usedBytes)
{
    void* grown = mAllocator.fn(mAllocator.user, isInline ? nullptr : block, isInline ? 0 : oldBytes, newBytes,
                                __FILE__, __LINE__);
    if (!grown)
    {
        Fail("Out of memory");
        return nullptr;
    }
    if (isInline)
        memcpy(grown, block, usedBytes);
    return grown;
}

bool Parser::ReserveWords(uint32_t count)
{
    if (count <= mWordCapacity)
        return true;
    uint64_t capacity = std::max<uint64_t>(uint64_t(mWordCapacity) * 2, count);
    if (capacity > ConfigData::kMaxOffset)
        return Fail("Document too large");
    void* grown = GrowScratch(mWords, mWords == mInlineWords, size_t(mWordCapacity) * sizeof(int32_t),
                              size_t(capacity) * sizeof(int32_t), size_t(mWordCount) * sizeof(int32_t));
    if (!grown)
        return false;
    mWords = static_cast<int32_t*>(grown);
    mWordCapacity = static_cast<uint32_t>(capacity);
    return true;
}

bool Parser::ReserveBytes(uint32_t count)
{
    if (count <= mByteCapacity)
        return true;
    uint64_t capacity = std::max<uint64_t>(uint64_t(mByteCapacity) * 2, count);
    if (capacity > ConfigData::kMaxOffset)
        return Fail("Document too large");
    void* grown = GrowScratch(mBytes, mBytes == mInlineBytes, mByteCapacity, size_t(capacity), mByteCount);
    if (!grown)
        return false;
    mBytes = static_cast<char*>(grown);
    mByteCapacity = static_cast<uint32_t>(capacity);
    return true;
}

bool Parser::AppendBytes(const char* bytes, uint32_t count)
{
    if (!ReserveBytes(mByteCount + count))
        return false;
    memcpy(mBytes + mByteCount, bytes, count);
    mByteCount += count;
    return true;
}

// A four-digit escape gives at most 0xFFFF: one to three bytes.
bool Parser::AppendUtf8(uint32_t codePoint)
{
    char bytes[3];
    uint32_t count;
    if (codePoint < 0x80)
    {
        bytes[0] = static_cast<char>(codePoint);
        count = 1;
    }
    else if (codePoint < 0x800)
    {
        bytes[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        bytes[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        count = 2;
    }
    else
    {
        bytes[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        bytes[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        count = 3;
    }
    return AppendBytes(bytes, count);
}

bool ParseInto(const char* text, ConfigData** tree, const JsonParserSettings& settings, char* error)
{
    Parser parser(text, tree, settings, error);
    return parser.Run();
}
}  // namespace

const char* JsonParse(const char* text, ConfigData** tree)
{
    return JsonParse(text, tree, JsonParserSettings{});
}

const char* JsonParse(const char* text, ConfigData** tree, const JsonParserSettings& settings)
{
    return ParseInto(text, tree, settings, tJsonParseError) ? nullptr : tJsonParseError;
}

bool JsonParseWithError(const char* text, ConfigData** tree, const JsonParserSettings& settings, char* buffer,
                        int bufferSize)
{
    char error[kJsonErrorBytes];
    if (ParseInto(text, tree, settings, error))
        return true;
    if (buffer && bufferSize > 0)
    {
        size_t length = std::min(strlen(error), size_t(bufferSize - 1));
        memcpy(buffer, error, length);
        buffer[length] = 0;
    }
    return false;
}

}  // namespace vel
