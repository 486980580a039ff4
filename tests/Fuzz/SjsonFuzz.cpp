// Fuzzes the SJSON parser, the config-data tree it builds, the tokenizer and the game-data reader.
// Input: byte 0 holds the first eight parser settings (bit n = setting n + 1), byte 1 bit 0 the
// ninth; byte 1 bits 1-7, when not 0, let that many allocations minus one succeed during the parse
// and fail the rest. The text is the remaining bytes (up to the first NUL).
#include "ThirdParty/ConfigData.h"
#include "ThirdParty/JsonParser.h"
#include "ThirdParty/SjsonTokenizer.h"
#include "ThirdParty/StringTable.h"

#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Platform/Os/Memory.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
using namespace vel;

// The failure hook counts this down and lets it go below zero, so once the budget is spent each
// later allocation fails too. It lives at namespace scope because the hook's lambda captures
// nothing.
int sAllocationsLeft = 0;

void Check(bool condition)
{
    if (!condition)
        abort();
}

// An error has to be non-empty, end within kJsonErrorBytes and open with digits, a colon and a
// space. For "12: text" the scan stops at index 2, then finds ':' there and ' ' at index 3. The
// space is read only after the colon matched, so the read never passes the terminator.
void CheckError(const char* error)
{
    size_t length = strlen(error);
    Check(length > 0 && length < size_t(kJsonErrorBytes));
    size_t digits = 0;
    while (isdigit(static_cast<unsigned char>(error[digits])))
        ++digits;
    Check(digits > 0 && error[digits] == ':' && error[digits + 1] == ' ');
}

// Recurses through arrays and objects from the given location, and aborts on the first value that
// breaks a rule of the tree.
void CheckValue(const ConfigData* tree, int32_t location, bool repeatsAllowed)
{
    switch (ConfigData::Type(tree, location))
    {
    case ConfigDataType::Null:
    case ConfigDataType::False:
    case ConfigDataType::True:
        // These kinds have no payload, so the whole location is a value from 0 to 2.
        Check(location >= 0 && location <= 2);
        return;
    case ConfigDataType::Number:
        // Any number is acceptable, so the result is dropped and only the read itself is
        // exercised.
        ConfigData::ToNumber(tree, location);
        return;
    case ConfigDataType::String:
    {
        const char* text = ConfigData::ToString(tree, location);
        // The bits above the low three are the string's index in the table: location 43 gives 5.
        // Looking the text up again must lead back to that index, which fails if the same text was
        // stored twice.
        Check(StringTable::Find(ConfigData::Strings(tree), text) == (location >> 3));
        return;
    }
    case ConfigDataType::Array:
    {
        int size = ConfigData::ArraySize(tree, location);
        for (int i = 0; i < size; ++i)
            CheckValue(tree, ConfigData::ArrayItem(tree, location, i), repeatsAllowed);
        // One past the last item must answer 0; for an empty array this tests index 0.
        Check(ConfigData::ArrayItem(tree, location, size) == 0);
        return;
    }
    case ConfigDataType::Object:
    {
        int size = ConfigData::ObjectSize(tree, location);
        for (int i = 0; i < size; ++i)
        {
            int32_t key = ConfigData::ObjectKeyLoc(tree, location, i);
            Check(ConfigData::Type(tree, key) == ConfigDataType::String);
            const char* keyText = ConfigData::ObjectKey(tree, location, i);
            Check(keyText != nullptr && ConfigData::ObjectLine(tree, location, i) > 0);
            int32_t value = ConfigData::ObjectValue(tree, location, i);
            // Keys are unique within an object either way: a repeat replaces the earlier value.
            Check(ConfigData::ObjectLookup(tree, location, keyText) == value);
            CheckValue(tree, value, repeatsAllowed);
        }
        Check(ConfigData::ObjectValue(tree, location, size) == 0);
        return;
    }
    }
    // Each case above returns, so only an unknown type gets here.
    Check(false);
}

void ParseAndCheck(const std::string& text, const JsonParserSettings& settings, int allocations)
{
    // Created before the hook is set, so the failure budget is spent on the parse alone.
    ConfigData* tree = ConfigData::Create(ConfigDataRealloc, nullptr, 0, 0);
    if (!tree)
        return;
    if (allocations > 0)
    {
        // A count of 1 leaves 0 and the first allocation fails; a count of 3 lets two succeed.
        sAllocationsLeft = allocations - 1;
        Memory::SetFailureHook([](size_t, const char*, int) { return sAllocationsLeft-- <= 0; });
    }
    const char* error = JsonParse(text.c_str(), &tree, settings);
    // Removed before anything else runs, or the countdown would carry on into the later checks and
    // the next input.
    Memory::SetFailureHook(nullptr);
    int32_t root = ConfigData::Root(tree);
    if (error)
    {
        CheckError(error);
        // A failed parse may leave no partial data: the root is either 0 or an empty object.
        Check(root == 0 || (ConfigData::Type(tree, root) == ConfigDataType::Object && ConfigData::ObjectSize(tree, root) == 0));
    }
    CheckValue(tree, root, settings.allow_duplicate_keys != 0);
    ConfigData::Free(tree);
}

void Tokenize(const std::string& text)
{
    const char* begin = text.c_str();
    const char* end = begin + strlen(begin);
    SjsonTokenizer tokenizer{begin, size_t(end - begin), begin, 0};
    for (size_t steps = 0;; ++steps)
    {
        // Turns a tokenizer that stops advancing into an abort instead of a hang. Three bytes of
        // text allow five calls of Next, including the one that reports the end.
        Check(steps <= size_t(end - begin) + 1);
        SjsonToken token = tokenizer.Next();
        Check(token.Text >= begin && token.Text <= end);
        if (token.Type == SjsonTokenType::EndOfText)
            return;
        Check(token.Text + token.Length <= end);
        Check(tokenizer.mPosition <= end);
    }
}

void Walk(const std::string& text, const JsonParserSettings& settings)
{
    JsonGameDataReader reader(text.c_str(), settings);
    // One budget covers both loops, a unit for each field and each object, so a reader that never
    // finishes aborts. Ten bytes of text give 56 units.
    size_t budget = text.size() * 4 + 16;
    do
    {
        while (reader.NextField())
        {
            Check(budget-- > 0);
            // Every getter runs on every field, whatever kind of value it holds.
            reader.GetKey();
            reader.GetString();
            reader.GetFloat();
            reader.GetInt();
        }
        Check(budget-- > 0);
    } while (reader.NextObject());
    // Once the walk has ended, both calls must keep answering false.
    Check(!reader.NextObject() && !reader.NextField());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    int32_t flags[9];
    for (int i = 0; i < 8; ++i)
        flags[i] = (data[0] >> i) & 1;
    flags[8] = data[1] & 1;
    JsonParserSettings settings = {
        .allow_bare_keys = flags[0],
        .allow_comments = flags[1],
        .allow_braceless_root = flags[2],
        .allow_missing_commas = flags[3],
        .allow_equals = flags[4],
        .allow_triple_quotes = flags[5],
        .keep_backslashes = flags[6],
        .allow_control_chars = flags[7],
        .allow_duplicate_keys = flags[8],
    };
    // A byte 1 of 7 sets the ninth setting and gives 3 here, so two allocations succeed.
    int allocations = data[1] >> 1;
    std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    // Cut at the first NUL so that size(), which sets the budget in Walk, agrees with what readers
    // of c_str() see.
    text.resize(strlen(text.c_str()));

    ParseAndCheck(text, settings, allocations);
    Tokenize(text);
    Walk(text, settings);
    return 0;
}
