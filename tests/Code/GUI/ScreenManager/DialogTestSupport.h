#pragma once
// The dialogs' test bed: a screen manager without an App over a gameplay test screen, the world
// running, a content folder holding the dialogs' layouts (each with no transitions unless a test
// writes its own) and text boxes that show their text keys.
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"

#include "Support/TempDir.h"
#include "tools/Common/RecordingSaveDevice.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace vel::test
{

// A screen of a given type that does nothing of its own (the gameplay screen, a pause or launch
// screen).
class StandInScreen : public GameScreen
{
public:
    StandInScreen(uint32_t type, const char* name) : GameScreen(type), mName(name) {}
    const char* GetName() const override { return mName; }

private:
    const char* mName;
};

// Keeps every call the error dialogs make of it.
class CallList
{
public:
    void Add(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(mLock);
        mCalls.push_back(call);
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mCalls;
    }

private:
    std::mutex mLock;
    std::vector<std::string> mCalls;
};

class DialogTest : public testing::Test
{
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr uint32_t kGameplayType = 0x101;
    // Buttons with a caption, which makes them pressable.
    static constexpr const char* kButtonRecords =
        "    ConfirmButton = { DisplayNameId = \"Ok\" }\n"
        "    CancelButton = { DisplayNameId = \"MenuCancel\" }\n"
        "    ConfirmAlternateButton = { DisplayNameId = \"MenuConfirmAlternate\" }\n";

    void SetUp() override
    {
        ConfigOptions::TextDebugShowIds = true;
        mSavedGame = FileSystem::GetResourceDirectory(kResourceGame);
        FileSystem::SetResourceDirectory(kResourceGame, mContent.Path());
        for (const char* layout : {"MessageDialog", "MessageDialogLarge", "ExitConfirmDialog", "ThreeWayDialog"})
            WriteLayout(layout);
        mContent.Write("GUI/MenuScreen.sjson", "MenuScreen = {\n" + std::string(kButtonRecords) + "}\n");
        World::Init();
        World::Instance()->mIsRunning = true;
        mScreens.PushScreen(VEL_NEW(StandInScreen, kGameplayType, "GameplayTestScreen"));
    }
    void TearDown() override
    {
        World::Exit();
        FileSystem::SetResourceDirectory(kResourceGame, mSavedGame);
        test::RestoreEveryOptionDefault();
    }

    // "GUI/<name>.sjson" without an on-transition, with an off-transition of `offSeconds`.
    void WriteLayout(const std::string& name, double offSeconds = 0.0)
    {
        mContent.Write("GUI/" + name + ".sjson", name + " = {\n    TransitionOnTime = 0\n    TransitionOffTime = " +
                                                     std::to_string(offSeconds) + "\n}\n");
    }

    bool WorldRunning() const { return World::Instance()->mIsRunning; }

    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            mScreens.Update(kStep);
    }

    // The highest stacked screen.
    GameScreen* Top() { return mScreens.GetScreenAt(mScreens.GetScreenCount() - 1); }

    test::TempDir mContent;
    std::string mSavedGame;
    ScreenManager mScreens{nullptr, nullptr};
};

}  // namespace vel::test
