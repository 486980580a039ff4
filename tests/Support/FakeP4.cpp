/*
 * Writes a shell script named p4 into a temporary folder and puts that folder first on PATH.
 * Script and class talk through files there: Answer writes under answers/, the script picks its
 * output from it and appends its arguments to calls, and Calls parses that file.
 */
#include "Support/FakeP4.h"

#include <cstdlib>
#include <filesystem>

namespace vel::test
{
namespace
{
// Arguments are separated by the unit separator, calls by line feeds.
constexpr char kArgumentSeparator = '\x1f';

// The octal 037 printed here is the same byte as kArgumentSeparator, so the two must change
// together.
constexpr const char* kScript = R"(#!/bin/sh
folder=$(dirname "$0")
for argument in "$@"; do printf '%s\037' "$argument"; done >> "$folder/calls"
printf '\n' >> "$folder/calls"
if [ -n "$4" ] && [ -f "$folder/answers/$4" ]; then cat "$folder/answers/$4"
elif [ -f "$folder/answers/default" ]; then cat "$folder/answers/default"
fi
)";
}  // namespace

FakeP4::FakeP4()
{
    mFolder.Write("p4", kScript);
    std::filesystem::permissions(mFolder.File("p4"), std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The old PATH stays behind the folder, since the script itself needs dirname and cat.
    const std::string searched = mFolder.Path() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
    mPath.emplace("PATH", searched.c_str());
}

void FakeP4::Answer(const std::string& command, const std::string& output) const
{
    mFolder.Write("answers/" + (command.empty() ? std::string("default") : command), output);
}

std::vector<std::vector<std::string>> FakeP4::Calls() const
{
    std::vector<std::vector<std::string>> calls;
    const std::string text = mFolder.Read("calls");
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::vector<std::string> call;
        size_t from = 0;
        // A separator follows each argument, the last one too, so nothing is left over after the
        // loop and an empty argument survives as an empty string.
        for (size_t separator = line.find(kArgumentSeparator); separator != std::string::npos;
             separator = line.find(kArgumentSeparator, from))
        {
            call.push_back(line.substr(from, separator - from));
            from = separator + 1;
        }
        calls.push_back(call);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return calls;
}

}  // namespace vel::test
