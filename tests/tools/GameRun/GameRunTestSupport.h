#pragma once
// A test that runs one GameRun script through the game program itself, headless and on fixed
// frames, in fresh per-user folders, and reads what it printed.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vel::test
{

// A shot GameRun wrote ("shot PATH"), read as 8-bit RGBA; no pixels when it cannot be read.
class ShotPixels
{
public:
    explicit ShotPixels(const std::string& path)
    {
        int channels = 0;
        stbi_uc* pixels = stbi_load(path.c_str(), &mWidth, &mHeight, &channels, 4);
        if (pixels == nullptr)
        {
            mWidth = 0;
            mHeight = 0;
            return;
        }
        mRgba.assign(pixels, pixels + static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) * 4);
        stbi_image_free(pixels);
    }

    bool IsRead() const { return !mRgba.empty(); }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }
    // The red, green, blue and alpha bytes of a pixel the shot contains.
    const uint8_t* At(int x, int y) const
    {
        return &mRgba[(static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4];
    }

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mRgba;
};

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
