#pragma once
// For tests that start the bug reporter's stand-in: binds resource directory 25 to the folder the
// stand-in is built into (beside the game program) for the fixture's life, and reads back the
// record the stand-in writes when REPORTIX_RECORD names a file.
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace vel::test
{

// The build folder: the parent of the test programs' folder.
inline std::string ReporterFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string();
}

class ScopedReporterFolder
{
public:
    ScopedReporterFolder() : mPrevious(FileSystem::GetResourceDirectory(kResourceDebug))
    {
        FileSystem::SetResourceDirectory(kResourceDebug, ReporterFolder());
    }
    ~ScopedReporterFolder() { FileSystem::SetResourceDirectory(kResourceDebug, mPrevious); }
    ScopedReporterFolder(const ScopedReporterFolder&) = delete;
    ScopedReporterFolder& operator=(const ScopedReporterFolder&) = delete;

private:
    std::string mPrevious;
};

// The stand-in's record: "mode", "cwd" and each variable it saw, line breaks unescaped.
inline std::map<std::string, std::string> ReadReporterRecord(const std::string& path)
{
    std::map<std::string, std::string> record;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
    {
        const size_t separator = line.find('=');
        if (separator == std::string::npos)
            continue;
        std::string value;
        for (size_t i = separator + 1; i < line.size(); ++i)
        {
            if (line[i] == '\\' && i + 1 < line.size())
            {
                const char next = line[++i];
                value += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
            }
            else
            {
                value += line[i];
            }
        }
        record[line.substr(0, separator)] = value;
    }
    return record;
}

}  // namespace vel::test
