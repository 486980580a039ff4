// Prints the config-data tree of SJSON/JSON files, or their parse errors.
//   SjsonDump [--strict | --settings=NNNNNNNNN] [--tokens] [--stats] FILE...
// Default settings are the game-data reader's (every relaxation on, repeated keys an error);
// --strict parses plain JSON; --settings gives the nine switches as 0/1 digits in their order.
// --tokens prints the tokenizer's stream instead of the tree. The exit code is 1 when a file
// could not be read or parsed.
#include "ThirdParty/ConfigData.h"
#include "ThirdParty/JsonParser.h"
#include "ThirdParty/SjsonTokenizer.h"
#include "ThirdParty/StringTable.h"

#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Platform/Os/FileSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
using namespace vel;

// Writes the text in quotes with escapes, up to its terminating zero, so a zero byte inside a
// string would end the output early. A tab comes out as \x09, while a newline gets the shorter \n.
void PrintText(const char* text)
{
    putchar('"');
    // The unsigned type matters for the `< 32` test: where plain char is signed, a UTF-8 byte such
    // as 0xC3 would be negative and be escaped as a control character. As 195 it passes through
    // unchanged.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    {
        if (*p == '"' || *p == '\\')
            printf("\\%c", *p);
        else if (*p == '\n')
            printf("\\n");
        else if (*p < 32)
            printf("\\x%02x", *p);
        else
            putchar(*p);
    }
    putchar('"');
}

// Recurses once per nesting level. The caller has already written the indentation before the value
// and writes whatever follows it, so scalars print no newline of their own.
void PrintValue(const ConfigData* tree, int32_t location, int depth)
{
    // Sized for the children, one level deeper than this value. The closing bracket reuses it
    // through a precision of depth * 2: at depth 1 the items get four spaces and the bracket two.
    std::string indent(size_t(depth + 1) * 2, ' ');
    switch (ConfigData::Type(tree, location))
    {
    case ConfigDataType::Null:
        printf("null");
        break;
    case ConfigDataType::False:
        printf("false");
        break;
    case ConfigDataType::True:
        printf("true");
        break;
    case ConfigDataType::Number:
        // Nine significant digits are enough to tell any two 32-bit floats apart; 0.1 held as a
        // float shows as 0.100000001.
        printf("%.9g", ConfigData::ToNumber(tree, location));
        break;
    case ConfigDataType::String:
        PrintText(ConfigData::ToString(tree, location));
        break;
    case ConfigDataType::Array:
    {
        int size = ConfigData::ArraySize(tree, location);
        printf("[\n");
        for (int i = 0; i < size; ++i)
        {
            printf("%s", indent.c_str());
            PrintValue(tree, ConfigData::ArrayItem(tree, location, i), depth + 1);
            printf("\n");
        }
        printf("%.*s]", depth * 2, indent.c_str());
        break;
    }
    case ConfigDataType::Object:
    {
        int size = ConfigData::ObjectSize(tree, location);
        printf("{\n");
        for (int i = 0; i < size; ++i)
        {
            printf("%s", indent.c_str());
            PrintText(ConfigData::ObjectKey(tree, location, i));
            printf(" = ");
            PrintValue(tree, ConfigData::ObjectValue(tree, location, i), depth + 1);
            // For a nested array or object this lands after its closing bracket, not beside the
            // key.
            printf("  // line %d\n", ConfigData::ObjectLine(tree, location, i));
        }
        printf("%.*s}", depth * 2, indent.c_str());
        break;
    }
    }
}

const char* TokenName(SjsonTokenType type)
{
    // Indexed by the enumerator's numeric value, so the order here must match SjsonTokenType, and
    // a new token type needs a name at the same position.
    static const char* const kNames[] = {"None",   "ArrayStart", "ArrayEnd", "ObjectStart",       "ObjectEnd",
                                         "Assign", "String",     "TripleQuotedString", "EndOfText"};
    return kNames[static_cast<int>(type)];
}

void PrintTokens(const std::string& text)
{
    SjsonTokenizer tokenizer{text.c_str(), text.size(), text.c_str(), 0};
    for (;;)
    {
        SjsonToken token = tokenizer.Next();
        printf("%u %s", token.Line, TokenName(token.Type));
        if (token.Type == SjsonTokenType::EndOfText)
        {
            printf("\n");
            return;
        }
        printf(" ");
        // A token is a pointer and a length, so it is copied to get the terminating zero that
        // PrintText stops at.
        PrintText(std::string(token.Text, token.Length).c_str());
        printf("\n");
    }
}

// Succeeds only when the whole file was read; a short read counts as failure and may leave `text`
// resized and partly filled.
bool ReadFile(const char* path, std::string& text)
{
    FileStream stream;
    if (!stream.OpenPath(path, kFileRead | kFileBinary))
        return false;
    int64_t size = stream.GetSize();
    if (size < 0)
        return false;
    text.resize(size_t(size));
    return stream.Read(text.data(), text.size()) == text.size();
}

bool DumpFile(const char* path, const JsonParserSettings& settings, bool tokens, bool stats)
{
    std::string text;
    if (!ReadFile(path, text))
    {
        fprintf(stderr, "%s: cannot read the file\n", path);
        return false;
    }
    // Token mode returns before parsing, so the settings and `stats` have no effect and syntax
    // errors found only by the parser don't change the exit code.
    if (tokens)
    {
        PrintTokens(text);
        return true;
    }
    ConfigData* tree = ConfigData::Create(ConfigDataRealloc, nullptr, 0, 0);
    // The parser receives the address of `tree` and can replace the pointer, so later code must
    // use the variable's current value. Both outcomes below free it.
    const char* error = JsonParse(text.c_str(), &tree, settings);
    if (error)
    {
        fprintf(stderr, "%s:%s\n", path, error);
        ConfigData::Free(tree);
        return false;
    }
    PrintValue(tree, ConfigData::Root(tree), 0);
    printf("\n");
    if (stats)
    {
        const StringTable* strings = ConfigData::Strings(tree);
        printf("// block %u bytes, values %u of %u bytes, %d strings in %d of %d bytes, %d %d-bit slots\n",
               tree->block_bytes, tree->used_bytes, tree->value_area_bytes, strings->string_count,
               strings->string_bytes, strings->allocated_bytes, strings->slot_count, strings->short_slots ? 16 : 32);
    }
    ConfigData::Free(tree);
    return true;
}

bool ParseSettings(const char* digits, JsonParserSettings& settings)
{
    // Both tests together demand exactly nine characters, each 0 or 1. They run before any write,
    // so a rejected string leaves `settings` untouched.
    if (strlen(digits) != 9 || strspn(digits, "01") != 9)
        return false;
    // This order is the command-line format: "000000001" turns on allow_duplicate_keys alone.
    // Reordering the entries would change what existing command lines mean.
    int32_t* flags[] = {&settings.allow_bare_keys,      &settings.allow_comments,    &settings.allow_braceless_root,
                        &settings.allow_missing_commas, &settings.allow_equals,      &settings.allow_triple_quotes,
                        &settings.keep_backslashes,     &settings.allow_control_chars, &settings.allow_duplicate_keys};
    for (int i = 0; i < 9; ++i)
        *flags[i] = digits[i] - '0';
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    JsonParserSettings settings = kSjsonSettings;
    bool tokens = false;
    bool stats = false;
    int files = 0;
    bool ok = true;
    // Arguments take effect from left to right, so an option applies only to the files after it:
    // in `a --strict b`, only b is parsed strictly.
    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        if (strcmp(arg, "--strict") == 0)
            settings = kStrictJsonSettings;
        else if (strncmp(arg, "--settings=", 11) == 0 && ParseSettings(arg + 11, settings))
            continue;
        else if (strcmp(arg, "--tokens") == 0)
            tokens = true;
        else if (strcmp(arg, "--stats") == 0)
            stats = true;
        else if (arg[0] == '-')
        {
            fprintf(stderr, "unknown option %s\n", arg);
            return 2;
        }
        else
        {
            ++files;
            // DumpFile stands first so that it still runs after an earlier failure; `ok &&
            // DumpFile(...)` would skip the remaining files.
            ok = DumpFile(arg, settings, tokens, stats) && ok;
        }
    }
    if (files == 0)
    {
        fprintf(stderr, "usage: SjsonDump [--strict | --settings=NNNNNNNNN] [--tokens] [--stats] FILE...\n");
        return 2;
    }
    return ok ? 0 : 1;
}
