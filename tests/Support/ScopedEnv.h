#pragma once
// Sets (or, with null, removes) one environment variable for a scope and restores what it was,
// so a test that changes the process environment leaves none of it to the tests after it.
#include <optional>
#include <string>

namespace vel::test
{

class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::optional<std::string> mPrevious;
};

}  // namespace vel::test
