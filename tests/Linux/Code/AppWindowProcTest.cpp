// The window procedure fed through the application loop's pump, on SDL's offscreen driver: resizes,
// Alt+Enter, the close gate, focus, drops and the bug reporter's status.
#include "Linux/Code/AppWindowProc.h"

#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Script/ScriptManager.h"
#include "Linux/Code/AppWindow.h"
#include "Linux/Code/ApplicationLoop.h"
#include "Linux/Code/CalyxMainApp.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Linux/Code/WindowsCursorFactory.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/SmallRenderRing.h"
#include "Support/TempDir.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Sets up the window, render commands, save device and App as one running application, but without
// the loop: a test pushes SDL events, pumps them and calls Update itself. Several statics point at
// members of this fixture, so TearDown has to clear them before the members go.
class AppWindowProcTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Resource directories are process-wide, so the old save root is kept here and put back in
        // TearDown.
        mSavedSaveRoot = FileSystem::GetResourceDirectory(kResourceSaveRoot);
        // Redirected before the device's Init, so that saves made by the tests land in the
        // temporary folder. The close test looks for Profile1.sjson there.
        FileSystem::SetResourceDirectory(kResourceSaveRoot, mSaves.Path());
        ASSERT_TRUE(mDevice.Init());
        sLocalSaveDevice = &mDevice;
        ProfileManager::sCurrentProfileName = "Profile1";
        mResolutionWidth = Resolution::sWindowWidth;
        mResolutionHeight = Resolution::sWindowHeight;

        WindowSettings settings;
        settings.mWidth = 640;
        settings.mHeight = 360;
        settings.mHidden = true;
        ASSERT_TRUE(mWindow.Create(settings));
        // The options, the platform settings and the window all start at 640 by 360, so the size
        // fed by the resize test is a real change.
        ConfigOptions::X = 640;
        ConfigOptions::Y = 360;
        GameAssetManager::sPackagePath = kResourcePackages1080;
        // The sync objects and the ring come before App::Instance, and TearDown goes the other way
        // round, destroying the app before RenderCommands::Exit.
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        mPlatform.mWindow = &mWindow;
        mPlatform.mSettings.mWidth = 640;
        mPlatform.mSettings.mHeight = 360;
        sCalyxMainApp = &mPlatform;
        mApp = App::Instance();
        mPlatform.mApp = mApp;
        // From here on PumpAppEvents delivers to the window procedure, which is why the globals it
        // may use are filled in above.
        InstallAppWindowProc();
        CalyxMainApp::sAppInitialized = true;
        // The window's own start-up events pass before the test's.
        PumpAppEvents();
    }
    // The handler is taken out first, so that no event reaches the window procedure while the
    // application goes. The window outlives both the app and the render commands.
    void TearDown() override
    {
        ScriptManager::sDevLoadName.clear();
        SetAppEventHandler(nullptr);
        CalyxMainApp::sAppInitialized = false;
        sCalyxMainApp = nullptr;
        sLocalSaveDevice = nullptr;
        sBugReportSubmitted = false;
        mPlatform.mApp = nullptr;
        mPlatform.mWindow = nullptr;
        test::DestroyTestApp();
        RenderCommands::Exit();
        mWindow.Destroy();
        mDevice.Shutdown();
        ProfileManager::CleanUp();
        FileSystem::SetResourceDirectory(kResourceSaveRoot, mSavedSaveRoot);
        Resolution::Resize(mResolutionWidth, mResolutionHeight);
        App::sHalfResolutionOverlays = -1;
        // Tests change options such as MSAA, KioskMode and EditingMode and leave them so. This one
        // call keeps them from reaching the next test.
        test::RestoreEveryOptionDefault();
    }

    // Builds the event SDL would send for this window. The two numbers are width and height for a
    // size change and x and y for a move; focus and close events leave them zero.
    SDL_Event WindowEvent(uint8_t kind, int32_t first = 0, int32_t second = 0) const
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(mWindow.GetSdlWindow());
        event.window.event = kind;
        event.window.data1 = first;
        event.window.data2 = second;
        return event;
    }
    // SDL_PushEvent returns 1 when queued, 0 when filtered out and a negative number on error, so
    // 1 alone will do. The pump runs the handler before Feed returns, and a test can check the
    // outcome at once.
    void Feed(SDL_Event event)
    {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        PumpAppEvents();
    }
    // The Alt state travels in the event's own modifier field, so no separate Alt key press or
    // release is needed.
    void PressAltEnter()
    {
        SDL_Event event = {};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(mWindow.GetSdlWindow());
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = SDLK_RETURN;
        event.key.keysym.scancode = SDL_SCANCODE_RETURN;
        event.key.keysym.mod = KMOD_LALT;
        Feed(event);
    }
    static SDL_Event DropEvent(uint32_t type, const std::string& path = std::string())
    {
        SDL_Event event = {};
        event.type = type;
        // SDL2 hands the receiver of a drop event a string to be freed with SDL_free, so it must
        // come from SDL's allocator. The begin and complete events carry no file and keep null.
        event.drop.file = path.empty() ? nullptr : SDL_strdup(path.c_str());
        return event;
    }

    // Declared first and so destroyed last, after the device that saves into it.
    test::TempDir mSaves;
    std::string mSavedSaveRoot;
    int32_t mResolutionWidth = 0;
    int32_t mResolutionHeight = 0;
    PCSaveDevice mDevice;
    AppWindow mWindow;
    // Holds plain pointers to the window and the app, which TearDown sets to null before either is
    // destroyed.
    CalyxMainApp mPlatform;
    App* mApp = nullptr;
};

// The sizes are odd on purpose of rounding: two thirds of 2561 is 1707.33 and the 3D target is
// 1708 wide, while half of it is 1280.5 and the half-screen target is 1280 wide.
TEST_F(AppWindowProcTest, AResizedWindowRebuildsTheRenderTargetsOnTheNextUpdate)
{
    ConfigOptions::MSAA = true;
    Feed(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 2561, 1441));
    EXPECT_TRUE(mApp->mResolutionChangePending);
    // The event only left the change pending. After this Update the flag is down and the options,
    // window and targets all have the new size.
    mPlatform.Update(kFrameSeconds);

    EXPECT_FALSE(mApp->mResolutionChangePending);
    EXPECT_EQ(ConfigOptions::X, 2561);
    EXPECT_EQ(ConfigOptions::Y, 1441);
    int width = 0;
    int height = 0;
    // A pushed event does not resize the SDL window by itself, so 2561 by 1441 here shows that the
    // game set the size.
    SDL_GetWindowSize(mWindow.GetSdlWindow(), &width, &height);
    EXPECT_EQ(width, 2561);
    EXPECT_EQ(height, 1441);
    const RenderTargetManager& targets = mApp->mRenderTargetManager;
    ASSERT_NE(targets.GetTarget(RenderTargetType::RENDER_3D), nullptr);
    EXPECT_EQ(targets.GetTarget(RenderTargetType::RENDER_3D)->mWidth, 1708u);
    // Follows from MSAA being switched on before the event: four samples, with a resolve target of
    // its own.
    EXPECT_EQ(targets.GetTarget(RenderTargetType::RENDER_3D)->mSampleCount, 4u);
    EXPECT_EQ(targets.GetTarget(RenderTargetType::RENDER_3D)->mResolveType, RenderTargetType::RENDER_3D_MSAA);
    EXPECT_EQ(targets.GetTarget(RenderTargetType::HALFSCREEN_1)->mWidth, 1280u);
    EXPECT_EQ(targets.GetTarget(RenderTargetType::BLOOM_TARGET1)->mHeight, 1441u);

    // The size the game set itself comes back as an event and is no new change.
    PumpAppEvents();
    Feed(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 2561, 1441));
    EXPECT_FALSE(mApp->mResolutionChangePending);
}

TEST_F(AppWindowProcTest, AltEnterTogglesFullScreen)
{
    LogCapture capture;
    PressAltEnter();
    EXPECT_TRUE(ConfigOptions::FullScreen);
    EXPECT_TRUE(mApp->mFullscreen);
    // The key press flips the option and the app's flag at once, but the window itself is checked
    // only after an Update has run. The way back below follows the same two steps.
    mPlatform.Update(kFrameSeconds);
    EXPECT_TRUE(mWindow.IsFullScreen());
    EXPECT_TRUE(capture.Contains("Changing FullScreen to: true"));

    PumpAppEvents();
    EXPECT_FALSE(mApp->mResolutionChangePending) << "a full-screen window keeps the game's resolution";
    PressAltEnter();
    EXPECT_FALSE(ConfigOptions::FullScreen);
    mPlatform.Update(kFrameSeconds);
    EXPECT_FALSE(mWindow.IsFullScreen());
    EXPECT_FALSE(mApp->mFullscreen);
}

TEST_F(AppWindowProcTest, CloseIsRefusedInKioskModeAndOtherwiseSavesAndQuits)
{
    // By default SDL adds SDL_QUIT when its last window is asked to close, which would end the
    // loop in spite of the refusals below. A pushed close event does not go through that part of
    // SDL, so the hint itself is checked.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE), "0");
    LogCapture capture;
    ConfigOptions::KioskMode = true;
    Feed(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(mApp->IsRunning());
    EXPECT_FALSE(capture.Contains("saveProfile()"));

    // Unsaved edits hold the close until the designer answers the editor's question.
    ConfigOptions::KioskMode = false;
    LiveEditor::sUnsavedChanges = true;
    Feed(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(mApp->IsRunning());
    // The close was turned into a question: the dialog is on the screen stack, nothing has been
    // saved and the app still runs.
    ASSERT_NE(mApp->GetScreenManager()->FindScreenByName(LiveEditor::kUnsavedChangesDialogName), nullptr);
    EXPECT_FALSE(capture.Contains("saveProfile()"));
    // Clearing the flag stands in for the designer's answer, after which the same close event goes
    // through.
    LiveEditor::sUnsavedChanges = false;

    Feed(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(mApp->IsRunning());
    EXPECT_TRUE(capture.Contains("saveProfile()"));
    // The file name comes from the profile name set in SetUp.
    EXPECT_TRUE(FileSystem::Exists(mSaves.File("Profile1.sjson")));
    // The close event stops the app, and an Update must still carry that over to mQuit, the
    // setting that ends the application loop.
    mPlatform.Update(kFrameSeconds);
    EXPECT_TRUE(mPlatform.mSettings.mQuit);
}

// Same event and same kiosk mode as the refused close above; AllowHardQuit is the only difference
// and wins.
TEST_F(AppWindowProcTest, HardQuitClosesEvenInKioskMode)
{
    ConfigOptions::KioskMode = true;
    ConfigOptions::AllowHardQuit = true;
    Feed(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(mApp->IsRunning());
}

TEST_F(AppWindowProcTest, FocusChangesKeepTheFlagAndTellTheEditor)
{
    ConfigOptions::EditingMode = true;
    LogCapture capture;
    // Both notices end the editor's pan.
    LiveEditor::sPanAnchor = Vector2(5, 5);
    Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(mApp->mHasFocus);
    EXPECT_TRUE(capture.Contains("Window Inactive"));
    EXPECT_EQ(LiveEditor::sPanAnchor, Vector2());
    // Set again because the first notice has already reset it; otherwise the last check would hold
    // even if gaining focus did nothing.
    LiveEditor::sPanAnchor = Vector2(5, 5);
    Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(mApp->mHasFocus);
    EXPECT_TRUE(capture.Contains("Window Active"));
    EXPECT_EQ(LiveEditor::sPanAnchor, Vector2());
}

TEST_F(AppWindowProcTest, MovingTheWindowRecordsItsPlace)
{
    SDL_SetWindowPosition(mWindow.GetSdlWindow(), 30, 40);
    int x = 0;
    int y = 0;
    // The position is read back because the video driver may not grant 30, 40, and the event must
    // carry the place the window really has.
    SDL_GetWindowPosition(mWindow.GetSdlWindow(), &x, &y);
    SDL_Rect display = {};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    Feed(WindowEvent(SDL_WINDOWEVENT_MOVED, x, y));
    EXPECT_EQ(ConfigOptions::RealWindowX, x);
    EXPECT_EQ(ConfigOptions::RealWindowY, y);
    // RealWindowX and RealWindowY are desktop coordinates, WindowX and WindowY count from the
    // display's corner. On a display that begins at 0, 0 the two pairs are equal.
    EXPECT_EQ(ConfigOptions::WindowX, x - display.x);
    EXPECT_EQ(ConfigOptions::WindowY, y - display.y);
    EXPECT_EQ(ConfigOptions::DisplayIndex, 0);
}

TEST_F(AppWindowProcTest, TheCursorClipIsTheRectangleWithinTheWindow)
{
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(mWindow.GetSdlWindow(), &x, &y);
    WindowsCursorFactory factory;
    // The arguments are left, top, right and bottom on the desktop, while SDL wants a position
    // within the window and a size: 110 - 10 gives the width 100 and 70 - 20 the height 50.
    factory.ClipCursor(x + 10, y + 20, x + 110, y + 70);
    const SDL_Rect* clip = SDL_GetWindowMouseRect(mWindow.GetSdlWindow());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->x, 10);
    EXPECT_EQ(clip->y, 20);
    EXPECT_EQ(clip->w, 100);
    EXPECT_EQ(clip->h, 50);
    // An all-zero rectangle lifts the clip, which SDL reports as a null rectangle.
    factory.ClipCursor(0, 0, 0, 0);
    EXPECT_EQ(SDL_GetWindowMouseRect(mWindow.GetSdlWindow()), nullptr);
}

TEST_F(AppWindowProcTest, OnlyTheFirstFileOfADropIsHandled)
{
    // With copying off, the name to load is expected to be the dropped path itself.
    ConfigOptions::CopyDragAndDroppedSaves = false;
    const std::string folder = mSaves.Path();
    // All five events are queued before the single pump, so the three files arrive within one
    // begin and complete pair.
    for (SDL_Event event : {DropEvent(SDL_DROPBEGIN), DropEvent(SDL_DROPFILE, folder + "/First.sav"),
                            DropEvent(SDL_DROPFILE, folder + "/Second.sav"),
                            DropEvent(SDL_DROPFILE, folder + "/Third.sav"), DropEvent(SDL_DROPCOMPLETE)})
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    LogCapture log;
    PumpAppEvents();
    EXPECT_EQ(log.Count("StartDevLoad: "), 1u);
    EXPECT_EQ(ScriptManager::sDevLoadName, folder + "/First.sav");

    // A file that arrives without the bracketing events is a drop of its own.
    log.Clear();
    Feed(DropEvent(SDL_DROPFILE, folder + "/Alone.sav"));
    EXPECT_EQ(log.Count("StartDevLoad: "), 1u);
    EXPECT_EQ(ScriptManager::sDevLoadName, folder + "/Alone.sav");
}

TEST_F(AppWindowProcTest, TheBugReporterStatusIsReadFromItsEvent)
{
    LogCapture capture;
    SDL_Event event = {};
    event.type = GetBugReporterEventType();
    event.user.code = kBugReportWorkerFailed;
    Feed(event);
    EXPECT_FALSE(sBugReportSubmitted);
    EXPECT_TRUE(capture.Contains("Reportix.exe bug submission failed with: WorkerFailed."));
    // SDL_PushEvent copies the event into its queue, so the same struct can be sent again with
    // another code.
    event.user.code = kBugReportSubmitted;
    Feed(event);
    EXPECT_TRUE(sBugReportSubmitted);
}
}  // namespace
}  // namespace vel
