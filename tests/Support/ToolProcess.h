#pragma once
// Runs one of the project's command-line tools as a program of its own and keeps what it printed:
// the tools' tests check the exit status and the lines exactly as a user would see them.
#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vel::test
{

// Where the tool's standard error goes.
enum class ToolErrors
{
    Inherit,  // the test program's own standard error
    Merge,    // into the kept output, in the order written
    Discard,
};

struct ToolRun
{
    // The tool's exit status, or -1 when it did not start or did not run to an exit.
    int mExitCode = -1;
    std::string mOutput;
    std::vector<std::string> mLines;

    bool Has(const std::string& line) const;
    // The index of the first line equal to `line`, or the line count without one.
    size_t IndexOf(const std::string& line) const;
    // The first line (after `skip` others) that starts with `prefix`, or "" without one.
    std::string Line(const std::string& prefix, size_t skip = 0) const;
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const;
};

// The build puts the tools in tools/ beside the test program's own folder.
std::string ToolPath(const std::string& name);

// The folder the test program itself lies in.
std::string TestProgramFolder();

// Runs the tool with the test program's environment. A tool that starts the GL driver runs without
// the leak check of the checking build (see ChildEnvironment).
ToolRun RunTool(const std::string& name, const std::vector<std::string>& arguments,
                ToolErrors errors = ToolErrors::Inherit);

// The test program's environment for a child process. With `glDriver`, the child's leak check is
// turned off: LeakSanitizer's exit scan walks every module's dynamic thread-local blocks, and after
// a run of Mesa's GL driver (its DRI module and LLVM) it now and then meets an entry that is not
// there any more and crashes ("Tracer caught signal 11" while it reads a DTLS range, about one run
// in a few hundred, with only the main thread left). That is the checker failing, not a leak; the
// engine code these children run is leak-checked by the in-process tests.
std::vector<std::string> ChildEnvironment(bool glDriver);

// A tool started and left running (for tests that kill it at a moment of their choosing): its
// standard output comes through `mOutput`, its standard error is discarded.
struct RunningTool
{
    pid_t mPid = -1;
    FILE* mOutput = nullptr;
};
// Starts `arguments` (the program's path first) in `environment`; mPid is -1 when it did not start.
RunningTool StartTool(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);

}  // namespace vel::test
