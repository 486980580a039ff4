// The main menu: the update texts at given clocks (the option's month-first date shown day first,
// the countdown rounded up, the passed text, text keys and unreadable dates), the options that
// leave components out or hide them, the new tag's rule, and what Play, Exit and the covering do.
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"

#include "Code/App.h"
#include "Code/CodeVersion.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/DateTime.h"
#include "Code/Helpers/DateTimeClock.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Namespace-scope state, because the clock is installed as a plain function pointer and so cannot
// capture a fixture member. A test moves time by assigning here.
int64_t sClock = 0;
int64_t TestClock()
{
    return sClock;
}

// Unix seconds of a UTC calendar time.
int64_t Utc(int year, int month, int day, int hour)
{
    // Zeroing leaves minutes and seconds at 0, so results fall on the full hour. tm_year counts
    // from 1900 and tm_mon from 0: Utc(2029, 12, 31, 12) stores 129 and 11. timegm reads the
    // fields as UTC whatever TZ says, where mktime would apply the local zone.
    struct tm fields = {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    return static_cast<int64_t>(timegm(&fields));
}

// Menus read process-wide state (options, resource directory, clock, time zone), so SetUp replaces
// it and TearDown puts it back. A menu built on the stack is enough to check what construction
// decides; Push is for tests that need the screen stack.
class MainMenuScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Copied into a string before setenv, which may invalidate the pointer getenv returned. An
        // unset TZ is kept as an empty string, which TearDown turns back into unsetenv.
        mSavedZone = getenv("TZ") != nullptr ? getenv("TZ") : "";
        setenv("TZ", "UTC", 1);
        tzset();
        // The expected texts below are spelled with text ids, such as NextUpdateCountdownPlural,
        // rather than translated wording.
        ConfigOptions::TextDebugShowIds = true;
        // Must be read before the next line redirects the directory, or TearDown would restore the
        // temporary one.
        mSavedGame = FileSystem::GetResourceDirectory(kResourceGame);
        FileSystem::SetResourceDirectory(kResourceGame, mContent.Path());
        mContent.Write("GUI/MenuScreen.sjson", "MenuScreen = {}\n");
        // These ids are what the boxes show when no date is applied, and "Last" and "Next" are
        // also the prefixes in the expected date texts.
        mContent.Write("GUI/MainMenuScreen.sjson", "MainMenuScreen = {\n"
                                                   "    LastUpdateText = { DisplayNameId = \"Last\" }\n"
                                                   "    NextUpdateText = { DisplayNameId = \"Next\" }\n"
                                                   "    PlayGameButton = { DisplayNameId = \"Play\" }\n"
                                                   "    SettingsButton = { DisplayNameId = \"Settings\" }\n"
                                                   "    AnnouncementButton = { DisplayNameId = \"Notes\" }\n"
                                                   "}\n");
        sUtcNowSource = &TestClock;
        sClock = Utc(2029, 12, 31, 12);
    }
    void TearDown() override
    {
        sUtcNowSource = nullptr;
        FileSystem::SetResourceDirectory(kResourceGame, mSavedGame);
        if (mSavedZone.empty())
            unsetenv("TZ");
        else
            setenv("TZ", mSavedZone.c_str(), 1);
        // The C library rereads TZ here; without it the zone set by the test could stay in effect.
        tzset();
        test::RestoreEveryOptionDefault();
    }

    MainMenuScreen* Push()
    {
        auto* menu = VEL_NEW(MainMenuScreen, &mScreens, "MainMenuScreen");
        mScreens.PushScreen(menu);
        return menu;
    }

    test::TempDir mContent;
    std::string mSavedGame;
    std::string mSavedZone;
    // Declared last, so it is destroyed first, while mContent and the saved strings still exist.
    ScreenManager mScreens{nullptr, nullptr};
};

TEST_F(MainMenuScreenTest, TheUpdateTextsFollowTheDatesAndTheClock)
{
    // Countdown, traced: noon on 31 December to midnight on 1 January is half a day and gives 1,
    // singular; from noon on the 29th it is 2.5 days and gives 3. Exactly 14 days stays 14, and a
    // clock equal to the date already counts as passed. A next date that is no date replaces the
    // whole text, prefix included, while an empty one leaves the layout's text. 02-29-2021 is
    // refused because 2021 is no leap year.
    const struct
    {
        const char* mLast;
        const char* mNext;
        int64_t mClock;
        const char* mLastText;
        const char* mNextText;
    } cases[] = {
        {"03-12-2020", "01-01-2030", Utc(2029, 12, 31, 12), "Last12 Mar 2020", "Next1NextUpdateCountdownSingular"},
        {"07-04-2021", "01-01-2030", Utc(2029, 12, 29, 12), "Last04 Jul 2021", "Next3NextUpdateCountdownPlural"},
        {"03-12-2020", "01-01-2030", Utc(2030, 1, 1, 0), "Last12 Mar 2020", "NextUpdateCountdownPassed"},
        {"03-12-2020", "06-15-2031", Utc(2031, 6, 1, 0), "Last12 Mar 2020", "Next14NextUpdateCountdownPlural"},
        {"03-12-2020", "SoonKey", Utc(2031, 6, 1, 0), "Last12 Mar 2020", "SoonKey"},
        {"03-12-2020", "", Utc(2031, 6, 1, 0), "Last12 Mar 2020", "Next"},
        // Unreadable and out-of-range dates keep the layout text, never a wrapped-around date.
        {"12-2020", "", Utc(2031, 6, 1, 0), "Last", "Next"},
        {"13-45-2020", "", Utc(2031, 6, 1, 0), "Last", "Next"},
        {"02-29-2021", "", Utc(2031, 6, 1, 0), "Last", "Next"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.mLast) + " / " + c.mNext);
        // Options and clock are set before the menu is built: the texts are checked with no Update
        // in between, so construction alone has to produce them.
        ConfigOptions::LastUpdateDate = c.mLast;
        ConfigOptions::NextUpdateDate = c.mNext;
        sClock = c.mClock;
        MainMenuScreen menu(&mScreens, "MainMenuScreen");
        EXPECT_EQ(menu.mLastUpdateText->GetText(), c.mLastText);
        EXPECT_EQ(menu.mNextUpdateText->GetText(), c.mNextText);
    }
}

TEST_F(MainMenuScreenTest, OptionsLeaveComponentsOutOrHideThem)
{
    {
        // Left out means a null pointer here, not a hidden component. Each block resets its
        // options so that the next menu is built without them.
        ConfigOptions::DemoMode = true;
        MainMenuScreen menu(&mScreens, "MainMenuScreen");
        EXPECT_EQ(menu.mNextUpdateText, nullptr);
        EXPECT_EQ(menu.mNextUpdateButton, nullptr);
        EXPECT_EQ(menu.mLastUpdateText->GetText(), "Last") << "no date in demo mode";
        ConfigOptions::DemoMode = false;
    }
    {
        // Both options act on one menu, so these checks do not tell which of them causes which
        // effect. The settings button still exists but is hidden and disabled, while the two null
        // buttons were not created.
        ConfigOptions::ShowSocialLinks = false;
        ConfigOptions::KioskMode = true;
        MainMenuScreen menu(&mScreens, "MainMenuScreen");
        EXPECT_NE(menu.mWebsiteButton, nullptr);
        EXPECT_EQ(menu.mFeedbackButton, nullptr);
        EXPECT_EQ(menu.mStoreButton, nullptr);
        EXPECT_TRUE(menu.mSettingsButton->mIsHidden);
        EXPECT_FALSE(menu.mSettingsButton->mIsEnabled);
        ConfigOptions::ShowSocialLinks = true;
        ConfigOptions::KioskMode = false;
    }
    {
        ConfigOptions::EnableConsoleMenus = true;
        // Non-zero markers, so that a write by the constructor would show up in the checks below.
        ConfigOptions::LastPatchNoteRevisionViewed = 5;
        ConfigOptions::LastRoadmapRevisionViewed = 7;
        MainMenuScreen menu(&mScreens, "MainMenuScreen");
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        // These components must exist, since they are dereferenced.
        for (GUIComponent* hidden :
             {static_cast<GUIComponent*>(menu.mAnnouncementButton), static_cast<GUIComponent*>(menu.mExitButton),
              static_cast<GUIComponent*>(menu.mStoreButton), static_cast<GUIComponent*>(menu.mNewAnnouncementTag)})
            EXPECT_TRUE(hidden->mIsHidden);
        EXPECT_EQ(ConfigOptions::LastPatchNoteRevisionViewed, 5) << "untouched";
        EXPECT_EQ(ConfigOptions::LastRoadmapRevisionViewed, 7);
        ConfigOptions::EnableConsoleMenus = false;
    }
}

TEST_F(MainMenuScreenTest, TheNewTagShowsOnlyForPatchNotesSeenBeforeTheCurrentOnes)
{
    const int32_t version = static_cast<int32_t>(GetCodeVersion());
    // The option is both input and output of construction. With 0 or 37941 the tag stays hidden
    // and the option becomes the current version at once; with 37000 the tag shows and the option
    // keeps its value until the button is pressed.
    const struct
    {
        int32_t mViewed;
        bool mShown;
        int32_t mViewedAfter;
    } cases[] = {{0, false, version}, {37000, true, 37000}, {37941, false, version}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mViewed);
        ConfigOptions::LastPatchNoteRevisionViewed = c.mViewed;
        MainMenuScreen menu(&mScreens, "MainMenuScreen");
        EXPECT_EQ(!menu.mNewAnnouncementTag->mIsHidden, c.mShown);
        EXPECT_EQ(ConfigOptions::LastPatchNoteRevisionViewed, c.mViewedAfter);
        if (c.mShown)
        {
            // Only the shown case has something left to change: the press itself must hide the tag
            // and store the version, with no Update in between.
            menu.mAnnouncementButton->Press(menu.mAnnouncementButton->GetPosition());
            EXPECT_TRUE(menu.mNewAnnouncementTag->mIsHidden) << "gone at once when the notes open";
            EXPECT_EQ(ConfigOptions::LastPatchNoteRevisionViewed, version);
        }
    }
}

// The way back to the Settings button is the ScreenRun test's (the focus comes back to it).
TEST_F(MainMenuScreenTest, SettingsDarkensTheMenuWhileItCoversIt)
{
    MainMenuScreen* menu = Push();
    // One frame uncovered gives the baseline: the front's target is 0 before anything lies on top.
    menu->Update(1.0f / 60.0f, nullptr);
    EXPECT_EQ(menu->mFront->mTargetOpacity, 0.0f);
    menu->mSettingsButton->Press(menu->mSettingsButton->GetPosition());
    // The press pushes the screen immediately. This is an ASSERT because index 1 is read next.
    ASSERT_EQ(mScreens.GetScreenCount(), 2u);
    GameScreen* settings = mScreens.GetScreenAt(1);
    EXPECT_STREQ(settings->GetName(), "MiscSettingsScreen");
    // The target opacity is checked, not the current one, so no fade has to be stepped through.
    EXPECT_EQ(menu->mFront->mTargetOpacity, 1.0f);
    // Update also sets the front's target, as the end of the test shows, so a covered menu must
    // not fall back to 0 here.
    menu->Update(1.0f / 60.0f, nullptr);
    EXPECT_EQ(menu->mFront->mTargetOpacity, 1.0f) << "still covered";

    settings->ExitScreen();
    // The stack is counted only after this update, which drops the exited screen; the settings
    // pointer is not used from here on.
    mScreens.Update(1.0f / 60.0f);
    ASSERT_EQ(mScreens.GetScreenCount(), 1u);
    menu->Update(1.0f / 60.0f, nullptr);
    EXPECT_EQ(menu->mFront->mTargetOpacity, 0.0f);
}

}  // namespace
}  // namespace vel
