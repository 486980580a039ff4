#pragma once
// The environment a child process is started with: a copy of this process's own, changed entry
// by entry without touching the process's environment, which other threads may be reading.
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

class ChildEnvironment
{
public:
    // Starts as a copy of the process's environment.
    ChildEnvironment();

    // Replaces the entry `name` or adds it at the end.
    void Set(std::string_view name, std::string_view value);
    void Remove(std::string_view name);
    // The entry's value; null when there is none.
    const char* Get(std::string_view name) const;
    // "NAME=value" entries ending with null, valid until the next change.
    const char* const* Data();

private:
    // The index of the entry `name`, or the entry count.
    size_t Find(std::string_view name) const;

    std::vector<std::string> mEntries;
    std::vector<const char*> mPointers;
};

}  // namespace vel
