/*
 * Builds the main menu from a named layout, keeps its warnings, tags and date texts current, and
 * opens the other screens and web pages from its buttons. The constructor binds each button to a
 * method through AddButton, loads the layout and then fills the date texts, which RefreshTexts
 * fills again later. Methods that open a screen push it and register the button to focus on
 * return; two of them also raise the dimming box, which Update lowers once the menu is on top
 * again. The revision marks in ConfigOptions decide whether the new-announcement tag shows and the
 * update sound plays.
 */
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"

#include "Code/App.h"
#include "Code/CodeVersion.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ThingEnums.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/AnnouncementScreen.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreen.h"
#include "Code/GUI/ScreenManager/Screens/PatchNotesScreen.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/DateTime.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/utf8.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Linux/Code/ShellOpen.h"
#include "Linux/Code/SteamWrapper.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <cmath>
#include <cstdio>

namespace vel
{

namespace
{
constexpr uint32_t kFrontColor = 0xFF000000u;
constexpr float kFrontAlpha = 0.5f;
constexpr int64_t kMillisecondsPerDay = 86400000;
constexpr size_t kEnglishDateBytes = 15;
constexpr size_t kLocalizedDateCharacters = 30;
constexpr const char* kRichPresence = "#RichPresence_RoomPreRun";
constexpr const char* kDownloadDialogLayout = "GUI/CloudSyncDialog.sjson";
constexpr const char* kLoadingProfilesKey = "LoadingProfiles";
constexpr const char* kPatchNotesKey = "MainMenuScreen_PatchNotes_0048";
constexpr const char* kRoadmapKey = "MainMenuScreen_Roadmap";
// The studio's pages the link buttons open.
constexpr const char* kCommunityChatAddress = "https://example.com/community";
constexpr const char* kWebsiteAddress = "https://example.com/";
constexpr const char* kVideoChannelAddress = "https://example.com/videos";
constexpr const char* kStoreAddress = "https://example.com/store";
constexpr const char* kMailingListAddress = "https://example.com/news";

// Month, day and year of a "%d-%d-%d" option; false unless all three are read and name a day
// of the calendar (an out-of-range date counts as unreadable, never as a wrapped-around one).
bool ReadOptionDate(const std::string& text, int32_t& year, int32_t& month, int32_t& day)
{
    // The text is in month-day-year order, unlike the parameters. The outputs may already be
    // overwritten when the result is false, so callers use them only after true.
    if (std::sscanf(text.c_str(), "%d-%d-%d", &month, &day, &year) != 3)
        return false;
    // February is listed with 29 days, and the leap test below sorts out the rest: 2-29-2000 is
    // accepted, 2-29-2023 and 2-29-2100 are not. The month range must be tested before the day,
    // since it guards the index into this table.
    static constexpr int32_t kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDaysInMonth[month - 1] || year < 1970 || year > 3000)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return !(month == 2 && day == 29 && !leap);
}

std::string FormatMenuDate(const DateTime& date)
{
    if (Language::sCurrent.mCode.Equals("en"))
    {
        // A date such as "05 Mar 2024" needs 11 characters and the terminator, which fits the 15
        // bytes.
        char text[kEnglishDateBytes] = {};
        date.Format("%d %h %Y", text, sizeof(text));
        return text;
    }
    wchar_t wide[kLocalizedDateCharacters] = {};
    date.FormatLocalizedDate(wide, kLocalizedDateCharacters);
    U32String codePoints;
    // The bound ends the loop even if the text fills the buffer without a terminator. Each wchar_t
    // is taken as one whole code point, which holds on Linux, where it is 32 bits wide.
    for (size_t i = 0; i < kLocalizedDateCharacters && wide[i] != L'\0'; ++i)
        codePoints.push_back(static_cast<char32_t>(wide[i]));
    return Utf32ToUtf8String(codePoints);
}
}  // namespace

int32_t MainMenuScreen::sMainMenuMusicChannel = 0;
// Shared by all menus of the process: once Update has played the sound, a menu built later in the
// same run does not play it again.
bool MainMenuScreen::sCheckNewUpdateSound = true;

MainMenuScreen::MainMenuScreen(ScreenManager* manager, const std::string& name) : MenuScreen(kType, manager)
{
    mBlocksInputBelow = true;
    CreateBack(0.5f);
    CreateBackground("");
    CreateTitleText();
    AddMemberComponent(mLogo, new GUIComponentAnimation(), "mLogo", TYPE_GUI_ANIMATION);
    AddMemberComponent(mUpdateTitleBacking, new GUIComponentAnimation(), "mUpdateTitleBacking", TYPE_GUI_ANIMATION);
    AddMemberComponent(mCharacter, new GUIComponentAnimation(), "mCharacter", TYPE_GUI_ANIMATION);
    AddMemberComponent(mNewAnnouncementTag, new GUIComponentAnimation(), "mNewAnnouncementTag", TYPE_GUI_ANIMATION);
    AddButton(mPlayGameButton, "mPlayGameButton", &MainMenuScreen::OpenProfiles);
    AddButton(mSettingsButton, "mSettingsButton", &MainMenuScreen::OpenSettings);
    AddButton(mAnnouncementButton, "mAnnouncementButton", &MainMenuScreen::OpenPatchNotes);
    AddButton(mExitButton, "mExitButton", &MainMenuScreen::ExitGame);
    AddButton(mWebsiteButton, "mWebsiteButton", &MainMenuScreen::OpenWebsite);
    // These four buttons are created only with the option on, so code that touches them has to
    // allow for null, as the console loop below does.
    if (ConfigOptions::ShowSocialLinks)
    {
        AddButton(mFeedbackButton, "mFeedbackButton", &MainMenuScreen::OpenCommunityChat);
        AddButton(mMailingListButton, "mMailingListButton", &MainMenuScreen::OpenMailingList);
        AddButton(mSoundtrackButton, "mSoundtrackButton", &MainMenuScreen::OpenVideoChannel);
        AddButton(mStoreButton, "mStoreButton", &MainMenuScreen::OpenStore);
    }
    AddMemberComponent(mLastUpdateText, new GUIComponentTextBox(), "mLastUpdateText", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mUpdateTitleText, new GUIComponentTextBox(), "mUpdateTitleText", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mControllerWarningText, new GUIComponentTextBox(), "mControllerWarningText", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mGraphicsDriverWarningText, new GUIComponentTextBox(), "mGraphicsDriverWarningText",
                       TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mNextUpdateBaseFormat, new GUIComponentTextBox(), "mNextUpdateBaseFormat", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mNextUpdateCountFormat, new GUIComponentTextBox(), "mNextUpdateCountFormat", TYPE_GUI_TEXT_BOX);
    // In demo mode neither the roadmap button nor the countdown text is created;
    // RefreshUpdateTexts returns before it reaches the text.
    if (!ConfigOptions::DemoMode)
    {
        AddButton(mNextUpdateButton, "mNextUpdateButton", &MainMenuScreen::OpenRoadmap);
        AddMemberComponent(mNextUpdateText, new GUIComponentTextBox(), "mNextUpdateText", TYPE_GUI_TEXT_BOX);
    }
    AddMemberComponent(mFront, new GUIComponentBox(), "mFront", TYPE_GUI_BOX);
    // Both colours are the same half-transparent black, so the box dims evenly. It starts cleared
    // below and shows only while its target opacity is raised.
    const Color front = Color::WithAlpha(Color(kFrontColor), kFrontAlpha);
    mFront->SetColors(front, front);
    mFront->SetFilled(true);
    mFront->SetBorderWidth(0);

    if (ConfigOptions::KioskMode)
        mSettingsButton->HideAndDisable();
    if (ConfigOptions::EnableConsoleMenus)
    {
        // The social buttons are in the list although they may not have been created, hence the
        // null test.
        for (GUIComponent* component :
             {static_cast<GUIComponent*>(mAnnouncementButton), static_cast<GUIComponent*>(mExitButton),
              static_cast<GUIComponent*>(mControllerWarningText),
              static_cast<GUIComponent*>(mGraphicsDriverWarningText), static_cast<GUIComponent*>(mWebsiteButton),
              static_cast<GUIComponent*>(mFeedbackButton), static_cast<GUIComponent*>(mMailingListButton),
              static_cast<GUIComponent*>(mSoundtrackButton), static_cast<GUIComponent*>(mStoreButton)})
            if (component != nullptr)
                component->HideAndDisable();
    }
    else
    {
        ConfigOptions::LastRoadmapRevisionViewed = static_cast<int32_t>(GetCodeVersion());
    }

    // The caller's name picks the layout: "Example" would load "GUI/Example.sjson". The parts are
    // added before this, and positions, opacity and date texts are set after it, so they build on
    // the loaded values.
    LoadFromFile("GUI/" + name + ".sjson");
    // The controller warning keeps toward the window's bottom edge, below the picture.
    SetPictureFactor(mControllerWarningText, Vector2(1.0f, 3.0f));
    PlaceInPicture();
    mFront->ClearOpacity();
    RefreshUpdateTexts();
    sMainMenuMusicChannel = mScreenData.Music.Play();

    // The tag stays visible only off console, when some notes were seen before and newer ones
    // exist: seen 120 with a current revision of 150 keeps it, seen 150 or 0 hides it.
    if (ConfigOptions::EnableConsoleMenus)
    {
        mNewAnnouncementTag->Hide();
    }
    else if (ConfigOptions::LastPatchNoteRevisionViewed == 0 ||
             ConfigOptions::LastPatchNoteRevisionViewed >= ConfigOptions::PatchNoteRevision)
    {
        // A profile that never saw patch notes gets no tag and counts the current ones as seen.
        mNewAnnouncementTag->Hide();
        ConfigOptions::LastPatchNoteRevisionViewed = static_cast<int32_t>(GetCodeVersion());
    }
    MoveCursorToComponent(mPlayGameButton);
    FocusWhenInFront(mPlayGameButton);
    SteamWrapper::Instance().SetRichPresence("status", kRichPresence);
    SteamWrapper::Instance().SetRichPresence("steam_display", kRichPresence);
}

// Creates the button in the caller's member and binds the given method to its press. The reference
// matters, since the member must point at the new button before it is enabled here. The callback
// captures this screen by raw pointer, so the button must not be pressed after the screen is gone.
GUIComponentButton* MainMenuScreen::AddButton(GUIComponentButton*& member, const char* memberName,
                                              void (MainMenuScreen::*action)())
{
    AddMemberComponent(member, new GUIComponentButton(this), memberName, TYPE_GUI_BUTTON);
    member->ShowAndEnable();
    member->mPressedCallbacks.push_back([this, action] { (this->*action)(); });
    return member;
}

void MainMenuScreen::OnExit()
{
    mLogo->CancelAnimation();
    MenuScreen::OnExit();
}

void MainMenuScreen::Update(float dt, PlayerManager* players)
{
    const int32_t version = static_cast<int32_t>(GetCodeVersion());
    // Waits until the logo is fully opaque, so the sound does not start during its fade. With 10
    // as the viewed mark, 20 as the sound's revision and code version 25, it plays and the mark
    // becomes 25, which fails this test from then on. The mark is set before the save so that the
    // save can include it.
    if (sCheckNewUpdateSound && ConfigOptions::NewUpdateSoundRevisionViewed < ConfigOptions::NewUpdateSoundRevision &&
        mLogo->mOpacity >= 1.0f)
    {
        mScreenData.NewUpdateSound.Play();
        ConfigOptions::NewUpdateSoundRevisionViewed = version;
        ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
        sCheckNewUpdateSound = false;
    }
    // Set again on each update, so plugging in a controller or switching away from the mouse
    // changes the warning while the menu is open.
    if (ConfigOptions::UseMouse && InputHandler::GetNumConnectedControllers() >= 1)
        mControllerWarningText->SetTargetOpacityFull();
    else
        mControllerWarningText->SetTargetOpacityZero();
    mGraphicsDriverWarningText->SetTargetOpacityZero();

    if (!ConfigOptions::EnableConsoleMenus)
    {
        // The tag sits right after the button's text: text at x 800 with width 240 and an offset
        // of 12 puts it at 1052. Doing this on each update keeps it in place when the text changes
        // width, for instance after a language change.
        const Rectangle text = mAnnouncementButton->GetTextBox()->GetBounds();
        mNewAnnouncementTag->SetPosition(
            Vector2(static_cast<float>(text.x + text.width) + mNewAnnouncementTag->mData.OffsetX,
                    mAnnouncementButton->GetPosition().y));
    }

    if (mScreenManager != nullptr && mScreenManager->GetTopMenuScreen(false) == this)
        mFront->SetTargetOpacityZero();
    // Covered by a screen it did not open itself, the menu comes back to Play. The click that closed
    // the screen above leaves the pointer wherever that screen's button was: it is no choice on
    // this menu, so the focus does not follow it.
    else if (!mHeldFocus.IsWaiting())
        FocusWhenInFront(mPlayGameButton);
    // Runs after the opacity targets and the held focus have been set, so the base update works
    // with this update's values.
    MenuScreen::Update(dt, players);
}

bool MainMenuScreen::HandleInput(InputHandler* input, float dt)
{
    const bool handled = MenuScreen::HandleInput(input, dt);
    // A confirm that hits no component counts as pressing Play. The base class gets the input
    // first, and Press stands on the left of the || so that it runs even when the base has already
    // handled something.
    if (IsConfirmAwayFromComponents(input))
        return mPlayGameButton->Press(mPlayGameButton->GetPosition()) || handled;
    return handled;
}

void MainMenuScreen::RefreshTexts()
{
    MenuScreen::RefreshTexts();
    // These two boxes get their scale and font reset here in addition to the base refresh; the
    // date texts are then rebuilt for the new language.
    for (GUIComponentTextBox* format : {mNextUpdateBaseFormat, mNextUpdateCountFormat})
    {
        format->ResetScale();
        format->RefreshFontForLanguage();
    }
    RefreshUpdateTexts();
}

void MainMenuScreen::RefreshUpdateTexts()
{
    if (ConfigOptions::DemoMode)
        return;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    // An unreadable date adds nothing, and the box keeps the text it has.
    if (ReadOptionDate(ConfigOptions::LastUpdateDate, year, month, day))
        mLastUpdateText->AppendText(FormatMenuDate(DateTime(year, month, day, 0, 0, 0)).c_str());

    if (mNextUpdateText == nullptr)
        return;
    const std::string next = ConfigOptions::NextUpdateDate;
    if (!ReadOptionDate(next, year, month, day))
    {
        // A text key, or nothing for the default empty value.
        mNextUpdateText->SetText(GameDataManager::GetDisplayName(next.c_str()));
        return;
    }
    // The update counts as due at midnight UTC of its date. Rounding up makes a started day count
    // in full: 36 hours left is 1.5 and shows 2, one hour left shows 1. From midnight on the
    // result is 0 or less and the passed text appears.
    const TimeSpan remaining = DateTime(year, month, day, 0, 0, 0) - DateTime::UtcNow();
    const auto days = static_cast<int64_t>(
        std::ceil(static_cast<double>(remaining.GetTotalMilliseconds()) / static_cast<double>(kMillisecondsPerDay)));
    if (days <= 0)
    {
        mNextUpdateText->SetText(GameDataManager::GetDisplayName("NextUpdateCountdownPassed"));
        return;
    }
    // The value is at least 1 here, and ReadOptionDate limits the year to 3000, so the cast to 32
    // bits loses nothing.
    mNextUpdateText->AppendNumberText(static_cast<uint32_t>(days));
    mNextUpdateText->AppendText(
        GameDataManager::GetDisplayName(days == 1 ? "NextUpdateCountdownSingular" : "NextUpdateCountdownPlural"));
}

// Reports the cloud as available in every case and leaves the error argument untouched.
bool MainMenuScreen::IsCloudAvailable(SaveLoadError&)
{
    return true;
}

void MainMenuScreen::OpenProfiles()
{
    // Without a screen manager nothing is pushed, but the dimming and the focus request below
    // still happen.
    if (mScreenManager != nullptr)
        mScreenManager->PushScreen(
            VEL_NEW(CloudSaveDownloadDialog, *mScreenManager, false, kLoadingProfilesKey, kDownloadDialogLayout));
    mFront->SetTargetOpacityFull();
    // Registering the focus here keeps Update from choosing for itself while the menu is covered.
    FocusWhenInFront(mPlayGameButton);
}

void MainMenuScreen::OpenSettings()
{
    if (mScreenManager != nullptr)
        mScreenManager->PushScreen(
            VEL_NEW(MiscSettingsScreen, mScreenManager, this, std::string(ProfileManager::sCurrentProfileName)));
    mFront->SetTargetOpacityFull();
    // Returns the focus to the settings button; without this request, Update would fall back to
    // Play.
    FocusWhenInFront(mSettingsButton);
}

void MainMenuScreen::OpenPatchNotes()
{
    // Marks the notes as seen up to the running code version, not just up to PatchNoteRevision, so
    // the constructor hides the tag until a revision above that version is set.
    ConfigOptions::LastPatchNoteRevisionViewed = static_cast<int32_t>(GetCodeVersion());
    mNewAnnouncementTag->Hide();
    FocusWhenInFront(mAnnouncementButton);
    if (mScreenManager != nullptr)
        mScreenManager->PushScreen(
            VEL_NEW(PatchNotesScreen, mScreenManager, std::vector<std::string>{kPatchNotesKey}, 0.0f));
}

void MainMenuScreen::OpenRoadmap()
{
    ConfigOptions::LastRoadmapRevisionViewed = static_cast<int32_t>(GetCodeVersion());
    // Puts the button back on the graphic from its own data. The button exists whenever this runs,
    // because its press is what calls this method.
    mNextUpdateButton->SetAnimation(mNextUpdateButton->mData.Graphic);
    FocusWhenInFront(mNextUpdateButton);
    if (mScreenManager != nullptr)
        mScreenManager->PushScreen(
            VEL_NEW(AnnouncementScreen, mScreenManager, std::vector<std::string>{kRoadmapKey}, std::string(), 0.0f));
}

void MainMenuScreen::ExitGame()
{
    // The profile is saved before the application is told to quit, so the save does not depend on
    // what happens during shutdown.
    ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
    VEL_LOG(kLogInfo, "MainMenuScreen::ExitGame()");
    if (App::Exists())
        App::Instance()->Quit();
}

void MainMenuScreen::OpenCommunityChat()
{
    OpenUrl(kCommunityChatAddress);
}

void MainMenuScreen::OpenWebsite()
{
    // The website button is created regardless of ShowSocialLinks, unlike the buttons for the
    // other four pages.
    OpenUrl(kWebsiteAddress);
}

void MainMenuScreen::OpenVideoChannel()
{
    OpenUrl(kVideoChannelAddress);
}

void MainMenuScreen::OpenStore()
{
    OpenUrl(kStoreAddress);
}

void MainMenuScreen::OpenMailingList()
{
    OpenUrl(kMailingListAddress);
}

}  // namespace vel
