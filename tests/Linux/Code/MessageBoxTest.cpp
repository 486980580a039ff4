// Headless, a message box is a log line and a line on standard error, and never waits.
#include "Linux/Code/MessageBox.h"

#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/ScopedEnv.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
class MessageBoxTest : public testing::Test
{
protected:
    test::ScopedEnv mDriver{"SDL_VIDEODRIVER", "offscreen"};
};

TEST_F(MessageBoxTest, OffscreenDriverShowsNoDialog)
{
    EXPECT_FALSE(CanShowMessageBoxes());
}

TEST_F(MessageBoxTest, TextGoesToTheLogAndStandardError)
{
    uint32_t levels = Log::GetConsoleLevels();
    Log::SetConsoleLevels(0);
    LogCapture capture;
    testing::internal::CaptureStderr();
    ShowMessageBox("Please close any other instances of Orvane II.exe, then try again.", "Orvane II Already Running",
                   MessageBoxKind::Error);
    std::string standardError = testing::internal::GetCapturedStderr();
    Log::SetConsoleLevels(levels);

    EXPECT_TRUE(capture.Contains("Orvane II Already Running: Please close any other instances"));
    EXPECT_NE(standardError.find("Orvane II Already Running: Please close any other instances"), std::string::npos);
}
}  // namespace
}  // namespace vel
