#pragma once
// An application whose screen stack holds an in-game UI, for tests that watch the HUD's subtitle
// lines or timers. Made before anything a test interns (the application starts the string-id table),
// and destroyed after what it outlives: declare it before the members that use it.
#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/Memory.h"

namespace vel::test
{

class HudScope
{
public:
    HudScope()
    {
        if (GameAssetManager::sPackagePath == GameAssetManager::kPackagePathUnset)
        {
            GameAssetManager::sPackagePath = kResourcePackages1080;
            mSetPackagePath = true;
        }
        ScreenManager* screens = App::Instance()->GetScreenManager();
        mUi = VEL_NEW(InGameUI, screens);
        screens->PushScreen(mUi);
    }
    ~HudScope()
    {
        DestroyTestApp();
        SubtitleDisplay::sLyricAActive = false;
        SubtitleDisplay::sLyricBActive = false;
        SubtitleDisplay::sSubtitleANeedsResize = false;
        SubtitleDisplay::sSubtitleBNeedsResize = false;
        if (mSetPackagePath)
            GameAssetManager::sPackagePath = GameAssetManager::kPackagePathUnset;
    }
    HudScope(const HudScope&) = delete;
    HudScope& operator=(const HudScope&) = delete;

    InGameUI& Ui() const { return *mUi; }
    // Subtitle line 'A' or 'B'.
    GUIComponentTextBox& Text(char line) const { return line == 'A' ? *mUi->mSubtitlesA : *mUi->mSubtitlesB; }
    GUIComponentAnimation& Backing(char line) const
    {
        return line == 'A' ? *mUi->mSubtitlesABacking : *mUi->mSubtitlesBBacking;
    }
    // The line fades in, or waits the hide delay and fades out.
    bool IsShown(char line) const { return Text(line).mTargetOpacity == 1.0f && Backing(line).mTargetOpacity == 1.0f; }
    bool IsHiding(char line) const
    {
        return Text(line).mTargetOpacity == 0.0f && Backing(line).mTargetOpacity == 0.0f &&
               Text(line).mFadeDelay == SubtitleDisplay::kHideDelay;
    }

private:
    InGameUI* mUi = nullptr;
    bool mSetPackagePath = false;
};

}  // namespace vel::test
