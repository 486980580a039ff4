// Writes a folder's "checksums.txt": one line per file below the folder (the list itself left
// out), in the form the start-up's content check reads: the file's XXH64 (seed 0) as 16
// lower-case hexadecimal digits, two spaces, the path relative to the folder with '/' between
// folders. Lines are sorted by path so the list only changes when the content does. The list is
// written beside its place and renamed over it, so a reader never sees half a list.
//
//   MakeChecksums <folder>
#include "Code/Platform/ContentChecksums.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>
#include <xxhash.h>

namespace
{
// The list being written, before it takes its name; never listed itself.
const std::string kPendingPrefix = std::string(".") + vel::kChecksumFileName + ".";

bool HashFile(const std::filesystem::path& path, uint64_t& hash)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    hash = XXH64(bytes.data(), bytes.size(), 0);
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code error;
    std::vector<std::string> paths;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        if (!it->is_regular_file())
            continue;
        std::string relative = std::filesystem::relative(it->path(), folder).generic_string();
        if (relative != vel::kChecksumFileName && relative.rfind(kPendingPrefix, 0) != 0)
            paths.push_back(relative);
    }
    if (error)
    {
        fprintf(stderr, "cannot list %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    std::sort(paths.begin(), paths.end());

    std::string list;
    for (const std::string& relative : paths)
    {
        uint64_t hash = 0;
        if (!HashFile(folder / relative, hash))
        {
            fprintf(stderr, "cannot read %s\n", relative.c_str());
            return 1;
        }
        char digits[17];
        snprintf(digits, sizeof(digits), "%016" PRIx64, hash);
        list += std::string(digits) + "  " + relative + "\n";
    }
    if (list.size() > vel::kChecksumBlockSize)
    {
        fprintf(stderr, "the list would take %zu bytes; the check reads at most %u\n", list.size(),
                vel::kChecksumBlockSize);
        return 1;
    }
    const std::filesystem::path pending = folder / (kPendingPrefix + std::to_string(getpid()));
    {
        std::ofstream out(pending, std::ios::binary | std::ios::trunc);
        out << list;
        out.close();
        if (!out)
            error = std::make_error_code(std::errc::io_error);
    }
    if (!error)
        std::filesystem::rename(pending, folder / vel::kChecksumFileName, error);
    if (error)
    {
        std::error_code ignored;
        std::filesystem::remove(pending, ignored);
        fprintf(stderr, "cannot write %s\n", (folder / vel::kChecksumFileName).c_str());
        return 1;
    }
    printf("%zu files listed in %s\n", paths.size(), (folder / vel::kChecksumFileName).c_str());
    return 0;
}
