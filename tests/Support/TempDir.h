#pragma once
// A fresh folder under the system's temporary directory, removed with its contents at the end.
#include <string>
#include <vector>

namespace vel::test
{

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return mPath; }
    // `relative` inside the folder.
    std::string File(const std::string& relative) const { return mPath + "/" + relative; }
    // Writes `content` to `relative`, creating folders on the way.
    void Write(const std::string& relative, const std::string& content) const;
    std::string Read(const std::string& relative) const;
    // The names of the entries of folder `relative` (the folder itself when empty), sorted.
    std::vector<std::string> Names(const std::string& relative = "") const;

private:
    std::string mPath;
};

// The folder of the checked-in fixtures (tests/data).
std::string DataPath(const std::string& relative);

}  // namespace vel::test
