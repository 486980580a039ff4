#pragma once
// Runs the ScreenStack tool over the lines of a script and keeps what it printed.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <string>
#include <vector>

namespace vel::test
{

inline ToolRun RunScreenStack(const std::vector<std::string>& script)
{
    TempDir folder;
    std::string text;
    for (const std::string& line : script)
        text += line + "\n";
    folder.Write("script.txt", text);
    return RunTool("ScreenStack", {"--script", folder.File("script.txt")}, ToolErrors::Discard);
}

}  // namespace vel::test
