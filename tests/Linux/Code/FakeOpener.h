#pragma once
// Puts a stand-in "xdg-open" first on PATH for the life of the object: it writes each argument it
// gets on a line of its own into a log instead of opening anything.
#include "Support/TempDir.h"
#include "Support/WaitFor.h"

#include <algorithm>
#include <chrono>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace vel::test
{

class FakeOpener
{
public:
    FakeOpener()
    {
        const char* path = getenv("PATH");
        mOldPath = path ? path : "";
        mDir.Write("xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$0.log\"\n");
        chmod(mDir.File("xdg-open").c_str(), 0755);
        setenv("PATH", (mDir.Path() + ":" + mOldPath).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", mOldPath.c_str(), 1); }

    // The lines logged once `expected` of them have arrived (or after 5 s, whatever arrived).
    std::string WaitForLines(size_t expected) const
    {
        std::string log;
        WaitFor(
            [&] {
                log = mDir.Read("xdg-open.log");
                return static_cast<size_t>(std::count(log.begin(), log.end(), '\n')) >= expected;
            },
            std::chrono::seconds(5));
        return log;
    }

private:
    TempDir mDir;
    std::string mOldPath;
};

}  // namespace vel::test
