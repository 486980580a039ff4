// The application loop's order of calls, its results and its frame-time rule, headless.
#include "Linux/Code/ApplicationLoop.h"

#include "Linux/Code/AppWindow.h"
#include "Linux/Code/QuitSignals.h"
#include "Platform/Os/LogCapture.h"

#include <SDL2/SDL.h>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// The event handler is a plain function and cannot capture anything, so a test lends it a local
// vector through this pointer. It is null outside that test.
std::vector<std::string>* sEvents = nullptr;

// Keeps quit events alone, so that the window's own events do not upset the exact comparison in
// the test.
void RecordEvent(const SDL_Event& event)
{
    if (sEvents && event.type == SDL_QUIT)
        sEvents->push_back("event quit");
}

// Writes down each call the loop makes, in order, and can fail or ask to quit at a chosen stage
// through the fields below.
class RecordingApp : public IApp
{
public:
    bool Init() override
    {
        mCalls.push_back("Init");
        mHadWindow = mWindow != nullptr && mWindow->IsOpen();
        // raise returns only after the signal's handler has run, so the quit is already noted when
        // Init returns. It needs QuitSignals installed, since SIGTERM would otherwise end the test
        // process.
        if (mQuitInInit)
            std::raise(SIGTERM);
        return mInitResult;
    }
    void Exit() override { mCalls.push_back("Exit"); }
    bool Load() override
    {
        // The wording records whether the loop had set mInitialized between Init and Load.
        mCalls.push_back(mSettings.mInitialized ? "Load after init" : "Load");
        if (mQuitInLoad)
            std::raise(SIGTERM);
        return mLoadResult;
    }
    void Unload() override { mCalls.push_back("Unload"); }
    void Update(float deltaTime) override
    {
        mCalls.push_back("Update");
        mDeltaTimes.push_back(deltaTime);
        // Asks to quit once, in frame number mQuitAfter, either by an SDL event or by the setting.
        if (++mFrames == mQuitAfter)
        {
            if (mQuitByEvent)
            {
                SDL_Event quit = {};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
            else
            {
                mSettings.mQuit = true;
            }
        }
    }
    void Draw() override { mCalls.push_back("Draw"); }
    const char* GetName() override { return "Loop test"; }

    std::vector<std::string> mCalls;
    std::vector<float> mDeltaTimes;
    bool mInitResult = true;
    bool mLoadResult = true;
    bool mQuitInInit = false;
    bool mQuitInLoad = false;
    bool mHadWindow = false;
    bool mQuitByEvent = false;
    int mFrames = 0;
    int mQuitAfter = 2;
};

TEST(ApplicationLoopTest, LongFramesCountAsAShortOne)
{
    EXPECT_EQ(ClampFrameTime(0.016f), 0.016f);
    EXPECT_EQ(ClampFrameTime(0.15f), 0.15f);
    // The limit itself still counts in full. Just above it the frame becomes 0.05, not 0.15, so a
    // longer frame can give a smaller step.
    EXPECT_EQ(ClampFrameTime(0.1500001f), 0.05f);
    EXPECT_EQ(ClampFrameTime(3.0f), 0.05f);
}

TEST(ApplicationLoopTest, RunsFramesUntilTheApplicationQuits)
{
    RecordingApp app;
    app.mSettings.mWidth = 64;
    app.mSettings.mHeight = 48;
    LogCapture capture;
    EXPECT_EQ(RunApplicationLoop(&app), 0);
    EXPECT_TRUE(app.mHadWindow);
    // The quit is asked for in the second Update, yet that frame still gets its Draw before Unload
    // and Exit.
    EXPECT_EQ(app.mCalls, (std::vector<std::string>{"Init", "Load after init", "Update", "Draw", "Update", "Draw",
                                                    "Unload", "Exit"}));
    EXPECT_TRUE(capture.Contains("Application Init+Load"));
    for (float deltaTime : app.mDeltaTimes)
    {
        EXPECT_GE(deltaTime, 0.0f);
        EXPECT_LE(deltaTime, kLongFrameSeconds);
    }
}

TEST(ApplicationLoopTest, QuitEventEndsTheLoopAfterTheHandlerSawIt)
{
    std::vector<std::string> events;
    sEvents = &events;
    SetAppEventHandler(&RecordEvent);
    RecordingApp app;
    app.mQuitByEvent = true;
    app.mQuitAfter = 1;
    EXPECT_EQ(RunApplicationLoop(&app), 0);
    // Taken out before the local vector goes out of scope.
    SetAppEventHandler(nullptr);
    sEvents = nullptr;
    EXPECT_EQ(events, (std::vector<std::string>{"event quit"}));
    // The quit pushed during the first Update ends the loop before a second one.
    EXPECT_EQ(app.mCalls, (std::vector<std::string>{"Init", "Load after init", "Update", "Draw", "Unload", "Exit"}));
}

TEST(ApplicationLoopTest, FailedInitOrLoadEndsWithOneAndNoExit)
{
    RecordingApp failsInit;
    failsInit.mInitResult = false;
    EXPECT_EQ(RunApplicationLoop(&failsInit), 1);
    EXPECT_EQ(failsInit.mCalls, (std::vector<std::string>{"Init"}));
    // The loop leaves no window pointer behind in an application whose Init failed.
    EXPECT_EQ(failsInit.mWindow, nullptr);

    RecordingApp failsLoad;
    failsLoad.mLoadResult = false;
    EXPECT_EQ(RunApplicationLoop(&failsLoad), 1);
    // After a failed Load, neither Unload nor Exit is called, although Init had succeeded.
    EXPECT_EQ(failsLoad.mCalls, (std::vector<std::string>{"Init", "Load after init"}));
}

// A quit signal that came while Init or Load ran, before it gave up, ended the start; a stage that
// succeeds despite it leads to the orderly end.
TEST(ApplicationLoopTest, AStartThatGivesUpAfterAQuitSignalIsEndedByTheQuit)
{
    struct Case
    {
        const char* mName;
        bool mQuitInInit;
        bool mInitResult;
        bool mQuitInLoad;
        bool mLoadResult;
        int mResult;
        std::vector<std::string> mCalls;
    };
    // In the first two rows the stage fails after the signal, and the result is kStartEndedByQuit
    // where a plain failure gives 1. In the third Init succeeds, so Load is skipped but Unload and
    // Exit still run. In the fourth both stages succeed and no frame is run.
    const Case cases[] = {
        {"Init gives up", true, false, false, true, kStartEndedByQuit, {"Init"}},
        {"Load gives up", false, true, true, false, kStartEndedByQuit, {"Init", "Load after init"}},
        {"Init ends anyway", true, true, false, true, 0, {"Init", "Unload", "Exit"}},
        {"Load ends anyway", false, true, true, true, 0, {"Init", "Load after init", "Unload", "Exit"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Must come before the run, as the application raises a real SIGTERM from inside it.
        QuitSignals::Install();
        RecordingApp app;
        app.mQuitInInit = c.mQuitInInit;
        app.mInitResult = c.mInitResult;
        app.mQuitInLoad = c.mQuitInLoad;
        app.mLoadResult = c.mLoadResult;
        EXPECT_EQ(RunApplicationLoop(&app), c.mResult);
        EXPECT_EQ(app.mCalls, c.mCalls);
        QuitSignals::Uninstall();
    }
}
}  // namespace
}  // namespace vel
