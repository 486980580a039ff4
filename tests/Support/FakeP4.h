#pragma once
// A version-control client of the tests' own: a "p4" shell script put first on PATH for the
// fixture's life. It writes down every call's arguments and prints the answer set for the call's
// command word (the fourth argument, after "-zTag -F %field%"), else the default answer, else
// nothing.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"

#include <optional>
#include <string>
#include <vector>

namespace vel::test
{

class FakeP4
{
public:
    FakeP4();
    FakeP4(const FakeP4&) = delete;
    FakeP4& operator=(const FakeP4&) = delete;

    // What the client prints for `command` ("" sets the default answer).
    void Answer(const std::string& command, const std::string& output) const;
    // Every call's arguments, in call order.
    std::vector<std::vector<std::string>> Calls() const;

    const std::string& Folder() const { return mFolder.Path(); }

private:
    TempDir mFolder;
    std::optional<ScopedEnv> mPath;
};

}  // namespace vel::test
