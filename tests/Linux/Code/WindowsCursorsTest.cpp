// The OS cursors on a real X display: the factory makes SDL colour cursors from the cursor files,
// and applying one is what SDL then shows.
#include "Linux/Code/WindowsCursors.h"

#include "Linux/Code/WindowsCursorFactory.h"
#include "Platform/Os/Memory.h"

#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/VirtualDisplay.h"

#include <SDL2/SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace vel
{
namespace
{
// Each test gets its own X display, window and cursor folder. TearDown undoes SetUp roughly in
// reverse, because SDL depends on the display and the environment values.
class WindowsCursorsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, but googletest still calls TearDown, which therefore has
        // to cope with a null window and empty optionals.
        if (!mDisplay.Start())
            GTEST_SKIP() << "no Xvfb";
        // Both variables must be set before SDL_InitSubSystem, which reads them to pick the X11
        // driver and the display to connect to.
        mDisplayName.emplace("DISPLAY", mDisplay.GetName().c_str());
        mDriver.emplace("SDL_VIDEODRIVER", "x11");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        mWindow = SDL_CreateWindow("WindowsCursorsTest", 0, 0, 64, 48, 0);
        ASSERT_NE(mWindow, nullptr) << SDL_GetError();
        std::filesystem::copy_file(test::DataPath("fuzz/CursorFile/dib-arrow"), mFolder.Path() + "/CursorDefault.cur");
        std::filesystem::copy_file(test::DataPath("fuzz/CursorFile/png-crosshair"),
                                   mFolder.Path() + "/CursorFreeAim.cur");
        // This one is the malformed file. CursorInteract gets no file at all, which makes it the
        // missing case.
        std::filesystem::copy_file(test::DataPath("fuzz/CursorFile/dib-cut"), mFolder.Path() + "/CursorAttack.cur");
        WindowsCursorFactory::sCursorFolder = mFolder.Path();
    }
    void TearDown() override
    {
        // The folder is a static of the factory and would otherwise outlive this test's temporary
        // folder.
        WindowsCursorFactory::sCursorFolder.clear();
        if (mWindow != nullptr)
            SDL_DestroyWindow(mWindow);
        // SDL has to leave the X server before mDisplay.Stop() ends it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        mDriver.reset();
        mDisplayName.reset();
        mDisplay.Stop();
    }

    test::VirtualDisplay mDisplay;
    std::optional<test::ScopedEnv> mDisplayName;
    std::optional<test::ScopedEnv> mDriver;
    test::TempDir mFolder;
    SDL_Window* mWindow = nullptr;
};

TEST_F(WindowsCursorsTest, AppliedCursorsAreWhatSdlShows)
{
    WindowsCursorFactory factory;
    for (const char* name : {"CursorDefault", "CursorFreeAim"})
    {
        PlatformCursor* cursor = factory.Create(name);
        const auto* windowsCursor = static_cast<WindowsCursor*>(cursor);
        ASSERT_NE(windowsCursor->mHandle, nullptr) << name;
        cursor->Apply();
        // The same handle, not just a similar picture, must be SDL's current cursor.
        EXPECT_EQ(SDL_GetCursor(), windowsCursor->mHandle) << name;
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << name;
        VEL_DELETE(cursor);
    }
    // A malformed file and a missing one give a cursor that hides the pointer.
    for (const char* name : {"CursorAttack", "CursorInteract"})
    {
        PlatformCursor* cursor = factory.Create(name);
        EXPECT_EQ(static_cast<WindowsCursor*>(cursor)->mHandle, nullptr) << name;
        cursor->Apply();
        // The loop above left the pointer shown, so for CursorAttack the change to SDL_DISABLE can
        // only come from this Apply.
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << name;
        VEL_DELETE(cursor);
    }
}

}  // namespace
}  // namespace vel
