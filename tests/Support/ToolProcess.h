#pragma once
// Runs one of the project's command-line tools as a program of its own and keeps what it printed:
// the tools' tests check the exit status and the lines exactly as a user would see them.
#include <cstddef>
#include <string>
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

ToolRun RunTool(const std::string& name, const std::vector<std::string>& arguments,
                ToolErrors errors = ToolErrors::Inherit);

}  // namespace vel::test
