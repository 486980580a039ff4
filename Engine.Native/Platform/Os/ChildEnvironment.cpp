/*
 * Keeps the environment as owned "NAME=value" strings, which Set, Remove and Get locate through
 * Find. Data builds the pointer array that a process start call expects from those strings.
 */
#include "Platform/Os/ChildEnvironment.h"

extern char** environ;

namespace vel
{

ChildEnvironment::ChildEnvironment()
{
    // The list itself may be null, for instance after clearenv, which gives an empty copy.
    for (char** entry = environ; entry && *entry; ++entry)
        mEntries.emplace_back(*entry);
}

size_t ChildEnvironment::Find(std::string_view name) const
{
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        const std::string& entry = mEntries[i];
        // The '=' test stops "PATH" from matching "PATH_X=1".
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
            return i;
    }
    return mEntries.size();
}

void ChildEnvironment::Set(std::string_view name, std::string_view value)
{
    // Built before the list changes, so `value` may point into an entry returned by Get.
    std::string entry;
    entry.reserve(name.size() + 1 + value.size());
    entry.append(name).append("=").append(value);
    const size_t index = Find(name);
    if (index == mEntries.size())
        mEntries.push_back(std::move(entry));
    else
        mEntries[index] = std::move(entry);
}

void ChildEnvironment::Remove(std::string_view name)
{
    const size_t index = Find(name);
    if (index < mEntries.size())
        mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(index));
}

const char* ChildEnvironment::Get(std::string_view name) const
{
    const size_t index = Find(name);
    return index < mEntries.size() ? mEntries[index].c_str() + name.size() + 1 : nullptr;
}

const char* const* ChildEnvironment::Data()
{
    // Rebuilt on each call, because changes to the list can move the strings.
    mPointers.clear();
    for (const std::string& entry : mEntries)
        mPointers.push_back(entry.c_str());
    mPointers.push_back(nullptr);
    return mPointers.data();
}

}  // namespace vel
