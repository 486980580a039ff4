#pragma once
// Pieces shared by the fuzz targets that read data files: invariant checks, the assertion filter
// that tells the readers' reports on bad input from findings, and a private temporary folder.
#include "Code/Debug/Assert.h"
#include "Platform/Os/FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

namespace vel::fuzz
{

// A broken invariant is a finding: it names itself and aborts.
inline void Check(bool condition, const char* what)
{
    if (!condition)
    {
        fprintf(stderr, "broken invariant: %s\n", what);
        abort();
    }
}

// For an assertion handler: true (carry on) for a report raised in a source whose path holds one
// of `sources`, the readers' expected answer to bad input; anything else is printed and aborts.
inline bool AcceptReportsFrom(std::initializer_list<const char*> sources, const char* expression,
                              const char* message, const char* file, uint32_t line)
{
    for (const char* source : sources)
    {
        if (strstr(file, source) != nullptr)
            return true;
    }
    fprintf(stderr, "assertion %s (%s) at %s:%u\n", expression ? expression : "", message ? message : "", file, line);
    abort();
}

// A fresh folder under the system's temporary directory, removed with its contents at exit.
inline std::string MakeTemporaryFolder(const char* prefix)
{
    static std::string sFolder;
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    Check(sFolder.empty() && mkdtemp(pattern.data()) != nullptr, "one temporary folder");
    sFolder = pattern;
    atexit(
        []
        {
            std::error_code error;
            std::filesystem::remove_all(sFolder, error);
        });
    return sFolder;
}

inline void WriteFile(const std::string& path, const void* bytes, size_t length)
{
    FILE* file = fopen(path.c_str(), "wb");
    Check(file != nullptr, "the temporary data file opens");
    Check(fwrite(bytes, 1, length, file) == length, "the temporary data file is written");
    fclose(file);
}

}  // namespace vel::fuzz
