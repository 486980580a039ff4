#pragma once
// A test that runs one GameRun script through the game program itself, headless and on fixed
// frames, in fresh per-user folders, and reads what it printed.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vel::test
{

class GameRunScriptTest : public testing::Test
{
protected:
    // The script runs in a window of `size` ("WxH"); `gameArguments` go to the game's command line.
    ToolRun Run(const std::string& script, const std::string& size, const std::vector<std::string>& gameArguments = {})
    {
        mFolder.Write("script.txt", script);
        std::vector<std::string> arguments = {"--script", mFolder.File("script.txt"), "--fixed-frames", "--size", size};
        if (!gameArguments.empty())
        {
            arguments.push_back("--");
            arguments.insert(arguments.end(), gameArguments.begin(), gameArguments.end());
        }
        return RunTool("GameRun", arguments, ToolErrors::Discard);
    }

    // Whether a line of [from, to) is a drawn text run that reads exactly `text`.
    static bool Drawn(const ToolRun& run, size_t from, size_t to, const std::string& text)
    {
        const auto first = run.mLines.begin() + static_cast<std::ptrdiff_t>(std::min(from, run.mLines.size()));
        const auto last = run.mLines.begin() + static_cast<std::ptrdiff_t>(std::min(to, run.mLines.size()));
        return std::any_of(first, last, [&text](const std::string& line) {
            return line.starts_with("text ") && line.ends_with("«" + text + "»");
        });
    }

    TempDir mFolder;
    ScopedEnv mData{"XDG_DATA_HOME", mFolder.File("data").c_str()};
    ScopedEnv mRuntime{"XDG_RUNTIME_DIR", mFolder.Path().c_str()};
    // The same run whether or not the test has a display.
    ScopedEnv mDriver{"SDL_VIDEODRIVER", "offscreen"};
};

}  // namespace vel::test
