#pragma once
// Membership tests on lists and a callback-list invoker. Each scan runs from the front and stops at
// the first equal element; an empty list holds nothing.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel
{

inline bool Contains(const std::vector<int32_t>& values, int32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Pointers compare by identity.
template <typename T>
bool Contains(const std::vector<T*>& values, const T* value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

inline bool Contains(const std::vector<std::string>& values, std::string value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Calls each callback once, first to last.
inline void InvokeCallbacks(const std::vector<std::function<void()>>& callbacks)
{
    for (const std::function<void()>& callback : callbacks)
        callback();
}

}  // namespace vel
