/*
 * Makes a uniquely named folder and resolves reads, writes and listings against it; each call
 * opens its own stream, so no file stays open between calls.
 */
#include "Support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vel::test
{

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
}

TempDir::~TempDir()
{
    std::error_code error;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(mPath, error);
}

void TempDir::Write(const std::string& relative, const std::string& content) const
{
    std::filesystem::path path = File(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string TempDir::Read(const std::string& relative) const
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(File(relative), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> TempDir::Names(const std::string& relative) const
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(relative.empty() ? mPath : File(relative), error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string DataPath(const std::string& relative)
{
    const char* root = getenv("VEL_TEST_DATA");
    return std::string(root ? root : "tests/data") + "/" + relative;
}

}  // namespace vel::test
