#pragma once
// The check whether shipped content was modified: a resource directory's "checksums.txt" lists
// files of that directory with their XXH64 hashes (seed 0), one per line: 16 hexadecimal digits
// (the hash's bytes most significant first, either letter case), a space, one more character that
// is skipped, then the path up to the line end. That is the form `xxhsum -H64` writes. Lines that
// do not start so are ignored. The list must fit kChecksumBlockSize bytes; each listed file is
// hashed through one block of that size, never loaded whole.
//
// Missing lists and unreadable listed files are not modifications: they are logged and skipped.
// Any thread; nothing is kept between calls.
#include <cstddef>
#include <cstdint>

namespace vel
{

constexpr const char* kChecksumFileName = "checksums.txt";
constexpr uint32_t kChecksumBlockSize = 65536;

// True when a listed file's hash differs (logging "mismatched file %s" for the first one, where
// the check stops); `defaultResult` when the list is missing or empty.
bool IsContentFolderModified(uint32_t directory, bool defaultResult);

// 0 to 15 for '0'-'9', 'A'-'F' and 'a'-'f'; -1 for anything else.
int32_t HexDigitValue(char digit);
// Reads `count` bytes from the first 2 * `count` characters of `text`, which must all be
// hexadecimal digits (the text must hold that many characters). False, with `bytes` partly
// written, otherwise.
bool ParseHexBytes(uint8_t* bytes, size_t count, const char* text);

}  // namespace vel
