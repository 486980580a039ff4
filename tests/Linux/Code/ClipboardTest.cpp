/*
 * Exercises the clipboard calls in both states of SDL's video subsystem. While it runs, copied
 * text, the empty string included, must come back unchanged; while it is down, a copy must fail
 * with log lines and an assertion, and a read must give an empty string.
 */
#include "Linux/Code/Clipboard.h"

#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(ClipboardTest, TextRoundTripsWhileVideoRuns)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_TRUE(CopyTextToClipboard("Play: /Music/Theme"));
    EXPECT_EQ(GetClipboardText(), "Play: /Music/Theme");
    EXPECT_TRUE(CopyTextToClipboard(""));
    EXPECT_EQ(GetClipboardText(), "");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(ClipboardTest, FailureIsReportedAsFailure)
{
    // The failure is provoked by video being down, so the test stops if something earlier in the
    // process left it running.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    test::AssertRecorder recorder;
    LogCapture capture;
    EXPECT_FALSE(CopyTextToClipboard("lost"));
    EXPECT_TRUE(capture.Contains("Could not open clipboard! Try Ctrl-C again."));
    EXPECT_TRUE(capture.Contains("Clipboard error: "));
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "false");
    EXPECT_EQ(recorder.Records()[0].mMessage, "Could not open clipboard! Try Ctrl-C again.");
    EXPECT_EQ(GetClipboardText(), "");
}
}  // namespace
}  // namespace vel
