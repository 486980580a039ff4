/*
 * Compares files of a resource directory with a list of expected XXH64 hashes.
 * IsContentFolderModified loads the list into one heap block, turns each line into a hash and a
 * path, then streams the named file through that same block and compares the two hashes. The block
 * can be reused because the lines are strings of their own by then. The first difference ends the
 * run.
 */
#include "Code/Platform/ContentChecksums.h"

#include "Code/Debug/Assert.h"
#include "Code/Platform/PlatformFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <string>
#include <vector>
#include <xxhash.h>

namespace vel
{
namespace
{
constexpr size_t kHashDigits = 16;

// The file's XXH64 with seed 0, read through `block`; false when it cannot be opened.
bool HashFile(uint32_t directory, const std::string& path, char* block, uint64_t& hash)
{
    FileStream stream;
    // Opened on the stream itself, not through PlatformFile::Open, which would skip a byte order
    // mark and leave those bytes out of the hash.
    if (!stream.Open(directory, path, PlatformFile::kModeReadBinary))
        return false;
    XXH64_state_t* state = XXH64_createState();
    if (!state)
        return false;
    XXH64_reset(state, 0);
    for (;;)
    {
        size_t read = stream.Read(block, kChecksumBlockSize);
        if (read == 0)
            break;
        XXH64_update(state, block, read);
    }
    hash = XXH64_digest(state);
    XXH64_freeState(state);
    return true;
}

// The line's listed hash and path; false for a line that does not start with 16 digits and a
// space.
bool ParseChecksumLine(const std::string& line, uint64_t& hash, std::string& path)
{
    size_t space = line.find(' ');
    if (space == std::string::npos || line.size() < kHashDigits)
        return false;
    uint8_t bytes[kHashDigits / 2];
    // Fails at the first character that is no digit, so a space among the first 16 characters also
    // rejects the line.
    if (!ParseHexBytes(bytes, sizeof(bytes), line.c_str()))
        return false;
    // Shifting in the most significant byte first gives the same number on any machine: bytes 01
    // 02 give 0x0102.
    hash = 0;
    for (uint8_t byte : bytes)
        hash = (hash << 8) | byte;
    // With the space at index 16 the path begins at index 18. The length test keeps substr from
    // throwing on a line that ends right after the space; such a line gets an empty path.
    path = space + 2 <= line.size() ? line.substr(space + 2) : std::string();
    return true;
}
}  // namespace

int32_t HexDigitValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

bool ParseHexBytes(uint8_t* bytes, size_t count, const char* text)
{
    for (size_t i = 0; i < count; ++i)
    {
        int32_t high = HexDigitValue(text[2 * i]);
        if (high < 0)
            return false;
        int32_t low = HexDigitValue(text[2 * i + 1]);
        if (low < 0)
            return false;
        // Two digits make one byte: "F3" gives 15 * 16 + 3 = 243.
        bytes[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return true;
}

bool IsContentFolderModified(uint32_t directory, bool defaultResult)
{
    uint64_t listSize = PlatformFile::GetFileSize(directory, kChecksumFileName);
    if (listSize == 0)
    {
        VEL_LOG(kLogInfo, "Could not open %s\\%s", FileSystem::GetResourceDirectory(directory).c_str(),
                kChecksumFileName);
        return defaultResult;
    }

    char* block = static_cast<char*>(VEL_ALLOC(kChecksumBlockSize));
    if (!block)
        return defaultResult;
    // A longer list is reported and checked as far as the block holds it.
    VEL_CHECK(listSize <= kChecksumBlockSize, "blockSize >= (size_t)checksumFileSize", nullptr);
    std::vector<std::string> lines = PlatformFile::ReadLines(directory, kChecksumFileName, block, kChecksumBlockSize);

    bool modified = false;
    for (const std::string& line : lines)
    {
        uint64_t listed = 0;
        std::string path;
        if (!ParseChecksumLine(line, listed, path))
            continue;
        uint64_t actual = 0;
        if (!HashFile(directory, path, block, actual))
        {
            VEL_LOG(kLogInfo, "Could not open file: %s", path.c_str());
            continue;
        }
        if (actual != listed)
        {
            VEL_LOG(kLogError, "mismatched file %s", path.c_str());
            modified = true;
            break;
        }
    }
    // Every way out of the loop, the break included, comes through here, so the block is freed
    // once.
    VEL_FREE(block);
    return modified;
}

}  // namespace vel
