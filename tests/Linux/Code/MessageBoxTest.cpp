// Headless, a message box is a log line and a line on standard error, and never waits. On a
// display the dialog's process is waited for, and a quit signal ends that wait and the dialog.
#include "Linux/Code/MessageBox.h"

#include "Linux/Code/QuitSignals.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Process.h"
#include "Support/ScopedEnv.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <utility>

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

// Stand-ins for the dialog program: shell scripts, each the leader of its own process group as the
// dialog program is. This process collects the orphans of the test (a subreaper), so that what a
// stand-in started can be looked at once the stand-in is gone.
class MessageBoxWaitTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QuitSignals::Install();
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }
    void TearDown() override
    {
        prctl(PR_SET_CHILD_SUBREAPER, 0);
        QuitSignals::Uninstall();
    }

    static pid_t StartStandIn(const char* script)
    {
        const char* arguments[] = {"-c", script};
        Process::StartOptions options;
        options.mOwnProcessGroup = true;
        return Process::Start("/bin/sh", arguments, 2, options);
    }
};

TEST_F(MessageBoxWaitTest, TheWaitEndsWithTheDialogsAnswer)
{
    const std::pair<const char*, MessageBoxEnd> cases[] = {
        {"exit 0", MessageBoxEnd::Dismissed},
        {"exit 1", MessageBoxEnd::Failed},
        {"kill -KILL $$", MessageBoxEnd::Failed},
    };
    for (const auto& [script, end] : cases)
    {
        const pid_t box = StartStandIn(script);
        ASSERT_GT(box, 0);
        EXPECT_EQ(WaitForMessageBox(box), end) << script;
        EXPECT_FALSE(QuitSignals::IsQuitRequested());
    }
}

// The dialog is drawn in a child of the dialog's process, as SDL draws its own, and waits for a
// click that never comes. A termination signal to the waiting game ends the wait: the dialog's
// process and its child are both stopped, and the dialog's process is collected.
TEST_F(MessageBoxWaitTest, AQuitSignalClosesTheDialogAndEverythingItStarted)
{
    // The child is started before the stand-in sends the signal, so it is there to be stopped.
    const pid_t box = StartStandIn("sleep 600 & kill -TERM $PPID; wait");
    ASSERT_GT(box, 0);
    EXPECT_EQ(WaitForMessageBox(box), MessageBoxEnd::Quit);
    EXPECT_EQ(QuitSignals::GetQuitSignal(), SIGTERM);
    EXPECT_EQ(waitpid(box, nullptr, WNOHANG), -1) << "the dialog's process is collected";
    // The child came to this process when its parent ended; it ended by the same kill.
    int status = 0;
    ASSERT_GT(waitpid(-box, &status, 0), 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}
}  // namespace
}  // namespace vel
