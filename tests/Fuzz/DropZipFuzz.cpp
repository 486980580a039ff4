// Fuzzes the import of a dropped zip archive from its bytes: opening it from memory, the entry-name
// checks and the extraction of its save entries into a folder of their own. Every path the import
// reports must be a file directly in that folder, the folder must hold nothing else (no partial
// file), and nothing may appear beside it; any assertion counts as a finding.
#include "Code/Debug/Assert.h"
#include "Linux/Code/SaveArchiveImport.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// <temporary root>/import receives the files; the root must hold nothing else.
std::filesystem::path sRoot;
std::filesystem::path sImport;

bool AbortOnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    fprintf(stderr, "assertion %s (%s) at %s:%u\n", expression ? expression : "", message ? message : "", file, line);
    abort();
}

void RemoveRoot()
{
    std::error_code error;
    std::filesystem::remove_all(sRoot, error);
}

void CheckAndEmptyImportFolder(const std::vector<std::string>& extracted)
{
    std::error_code error;
    for (const std::string& path : extracted)
    {
        const std::filesystem::path file(path);
        if (file.parent_path() != sImport || !std::filesystem::is_regular_file(file, error))
        {
            fprintf(stderr, "extracted outside the import folder: %s\n", path.c_str());
            abort();
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(sRoot, error))
    {
        if (entry.path() != sImport)
        {
            fprintf(stderr, "written beside the import folder: %s\n", entry.path().c_str());
            abort();
        }
    }
    const std::set<std::string> reported(extracted.begin(), extracted.end());
    for (const auto& entry : std::filesystem::directory_iterator(sImport, error))
    {
        if (reported.count(entry.path().string()) == 0)
        {
            fprintf(stderr, "left in the import folder: %s\n", entry.path().c_str());
            abort();
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(sImport, error))
        std::filesystem::remove_all(entry.path(), error);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vel::SetAssertHandler(AbortOnAssert);
    vel::Log::SetConsoleLevels(0);
    std::string pattern = (std::filesystem::temp_directory_path() / "DropZipFuzz.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        abort();
    sRoot = pattern;
    sImport = sRoot / "import";
    std::filesystem::create_directory(sImport);
    atexit(RemoveRoot);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> extracted;
    vel::ExtractArchiveSavesFromBytes(data, size, "fuzz.zip", sImport.string(), extracted);
    CheckAndEmptyImportFolder(extracted);
    return 0;
}
