#pragma once
// JSON and SJSON parsing into a config-data tree, in one recursive-descent pass over a
// NUL-terminated text (the first NUL is the end of the text).
//
// Nine switches turn the relaxations of SJSON on; all off is strict JSON. Numbers are computed in
// 32-bit floats and stored widened to doubles. The first error ends the parse: its text is the line
// ("%i: ") and the message, at most kJsonErrorBytes - 1 characters, and the tree's root becomes an
// empty object (values created before the error stay unreferenced in the block). Running out of
// memory fails with "Out of memory", a document beyond the tree's addressable range with
// "Document too large", nesting deeper than kJsonMaxDepth with "Nesting too deep".
// Pending items wait on scratch lists inside the call (384 words for the entries of all open objects
// and arrays together, 128 bytes for an escaped string) that grow through the tree's callback and
// are released when the parse ends; ordinary documents take no memory besides the tree. A text of
// 64 KiB or more has the tree grown for it up front in proportion to its length (ConfigData::Reserve),
// so the block is seldom reallocated while the text is parsed.
#include <cstdint>

namespace vel
{

struct ConfigData;

struct JsonParserSettings
{
    int32_t allow_bare_keys;       // unquoted keys of A-Z a-z 0-9 _ -
    int32_t allow_comments;        // // and /* */ count as white space
    int32_t allow_braceless_root;  // a text not starting with { is the body of the root object
    int32_t allow_missing_commas;  // commas are optional and skipped as white space
    int32_t allow_equals;          // = in place of :
    int32_t allow_triple_quotes;   // """ strings over several lines, stored trimmed
    int32_t keep_backslashes;      // no escapes in ordinary strings
    int32_t allow_control_chars;   // bytes below 32 may stand in ordinary strings
    int32_t allow_duplicate_keys;  // a repeated key replaces the earlier value instead of failing
};

// Plain JSON: every relaxation off.
constexpr JsonParserSettings kStrictJsonSettings = {
    .allow_bare_keys = 0,
    .allow_comments = 0,
    .allow_braceless_root = 0,
    .allow_missing_commas = 0,
    .allow_equals = 0,
    .allow_triple_quotes = 0,
    .keep_backslashes = 0,
    .allow_control_chars = 0,
    .allow_duplicate_keys = 0,
};
// The data files' form: every relaxation on, but a repeated key stays an error.
constexpr JsonParserSettings kSjsonSettings = {
    .allow_bare_keys = 1,
    .allow_comments = 1,
    .allow_braceless_root = 1,
    .allow_missing_commas = 1,
    .allow_equals = 1,
    .allow_triple_quotes = 1,
    .keep_backslashes = 1,
    .allow_control_chars = 1,
    .allow_duplicate_keys = 0,
};
// Every relaxation on, repeated keys too.
constexpr JsonParserSettings kAllRelaxationsSettings = {
    .allow_bare_keys = 1,
    .allow_comments = 1,
    .allow_braceless_root = 1,
    .allow_missing_commas = 1,
    .allow_equals = 1,
    .allow_triple_quotes = 1,
    .keep_backslashes = 1,
    .allow_control_chars = 1,
    .allow_duplicate_keys = 1,
};

constexpr int kJsonErrorBytes = 80;
constexpr int kJsonMaxDepth = 512;

// All settings off. Null on success, else the error text, which stays readable until the same
// thread parses again.
const char* JsonParse(const char* text, ConfigData** tree);
const char* JsonParse(const char* text, ConfigData** tree, const JsonParserSettings& settings);
// On failure copies the error text, cut to `bufferSize` - 1 characters and terminated, into the
// buffer; on success leaves the buffer untouched. True on success.
bool JsonParseWithError(const char* text, ConfigData** tree, const JsonParserSettings& settings, char* buffer,
                        int bufferSize);

}  // namespace vel
