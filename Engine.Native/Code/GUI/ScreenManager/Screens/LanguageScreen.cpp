/*
 * Builds one button per supported language and carries out the switch when one is pressed. The
 * button list is index-aligned with Language::sSupportedLanguages, and callbacks, captions, marker
 * and cursor moves all go through that shared index, so the language list must not be reordered
 * while the screen is open. CreateComponents sets up buttons and marker; SelectLanguage stores the
 * option and, for a different language, reloads and relabels; both end by placing the marker.
 * HandleFreeFormSelection joins the buttons to the settings screen beside them.
 */
#include "Code/GUI/ScreenManager/Screens/LanguageScreen.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreen.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Script/ScriptManager.h"

#include <algorithm>
#include <cmath>

namespace vel
{

LanguageScreen::LanguageScreen(ScreenManager* manager, MiscSettingsScreen* parent, const std::string& profileName)
    : ShellScreen(kType, manager),
      profileName(profileName),
      mParentScreen(parent)
{
    mLinkedScreen = parent;
    // It stands beside the settings' category column, which keeps the input.
    mBlocksInputBelow = false;
    CreateComponents();
}

void LanguageScreen::CreateComponents()
{
    const std::vector<HashGuid>& languages = Language::sSupportedLanguages;
    mLanguageButtons.assign(languages.size(), nullptr);
    for (size_t i = 0; i < languages.size(); ++i)
    {
        // The callback keeps the index, not the code: a press reads sSupportedLanguages again at
        // that index.
        GUIComponentButton* button = CreateOptionButton(GameDataManager::GetDisplayName(languages[i].c_str()),
                                                        Vector2(), kButtonDataName, {[this, i] { SelectLanguage(i); }});
        button->mTag = languages[i].c_str();
        mLanguageButtons[i] = button;
    }
    AddMemberComponent(mActiveMarker, new GUIComponentAnimation(), "mActiveMarker", TYPE_GUI_ANIMATION);
    LoadFromFile(kLayout);

    // Every button below the one before it, by the spacing of those above.
    float below = 0.0f;
    // The running sum turns spacings into offsets: with a Spacing of 50 on each of three buttons
    // they move down by 0, 50 and 100. It runs after LoadFromFile because it shifts the loaded
    // positions and reads each button's mData.
    for (size_t i = 0; i < mLanguageButtons.size(); ++i)
    {
        mLanguageButtons[i]->MoveBy(Vector2(0.0f, below));
        below += mLanguageButtons[i]->mData.Spacing;
        LabelButton(i);
    }
    PlaceInPicture(PictureScope::Whole);
    mActiveMarker->SetPosition(Vector2());
    PlaceActiveMarker(Language::sCurrent.mCode);
}

void LanguageScreen::LabelButton(size_t index)
{
    GUIComponentButton* button = mLanguageButtons[index];
    const HashGuid code = Language::sSupportedLanguages[index];
    button->SetText(GameDataManager::GetDisplayName(code.c_str()));
    // A language's name is written in a font that has its script, where one is registered.
    if (Fonts::HasFont(code))
    {
        button->mData.Font = HashGuid();
        button->SetFont(code);
    }
}

void LanguageScreen::PlaceActiveMarker(HashGuid language)
{
    const std::vector<HashGuid>& languages = Language::sSupportedLanguages;
    const auto found = std::find(languages.begin(), languages.end(), language);
    if (found == languages.end())
    {
        // A language that is not listed leaves mMarkerPlaced as it is, so if no placement came
        // before, the next listed one still jumps.
        mActiveMarker->SetTargetOpacityZero();
        return;
    }
    const GUIComponentButton* button = mLanguageButtons[static_cast<size_t>(found - languages.begin())];
    mActiveMarker->MoveTo(button->mPosition + Vector2(mActiveMarker->mData.OffsetX, mActiveMarker->mData.OffsetY),
                          !mMarkerPlaced);
    mMarkerPlaced = true;
    mActiveMarker->SetTargetOpacityFull();
}

void LanguageScreen::SelectLanguage(size_t index)
{
    const std::vector<HashGuid>& languages = Language::sSupportedLanguages;
    if (index >= languages.size())
    {
        VEL_ASSERT(false);
        return;
    }
    const HashGuid code = languages[index];
    // The option is written and noted as the player's choice even when the language is already the
    // current one; only the reload below is skipped then.
    ConfigOptions::Language = code.c_str();
    ConfigOptions::NotePlayerChoice("Language");
    if (code != Language::sCurrent.mCode)
    {
        // The order matters: the fonts are reloaded for the code SetLanguage has made current, the
        // text data is read next, and only then are texts refreshed, since a refresh before
        // ReadTextData would still find the old language's texts.
        Language::SetLanguage(code.c_str());
        Fonts::ReloadForLanguage(Language::sCurrent.mCode);
        GameDataManager::ReadTextData();
        if (mScreenManager != nullptr)
        {
            if (InGameUI* hud = mScreenManager->GetInGameUI())
            {
                hud->RefreshTexts();
                if (GUIComponentTextBox* saveText = hud->mSaveText)
                {
                    saveText->RefreshText();
                    saveText->SetScale(saveText->mData.Scale);
                    saveText->RefreshFontForLanguage();
                }
            }
            mScreenManager->RefreshTexts();
        }
        ScriptManager::CallFunction("OnLanguageChanged");
        // The names come from the text data that was just read again, so the captions are set
        // anew.
        for (size_t i = 0; i < mLanguageButtons.size(); ++i)
            LabelButton(i);
    }
    PlaceActiveMarker(code);
}

bool LanguageScreen::HandleFreeFormSelection(InputHandler* input, float dt)
{
    const Vector2 direction = GetNavigationDirection(input);
    // Below the last language lies the settings' bottom row (their search would step back up).
    if (IsFreshPush(direction) && direction.y > 0.0f && !IsMostlyHorizontal(direction) && mParentScreen != nullptr &&
        !mLanguageButtons.empty() && GetMouseOverComponent() == mLanguageButtons.back())
    {
        // This path returns without the base class's search, so the direction is recorded here.
        mLastSelectionDirection = direction;
        return mParentScreen->FocusBottomRow(input);
    }
    if (!IsMostlyHorizontal(direction))
        return MenuScreen::HandleFreeFormSelection(input, dt);
    // The settings' own moves reach them: this screen's input does not report them handled.
    if (mParentScreen != nullptr && mParentScreen->TakesSideMove(direction))
        return false;
    // A push to the right enters the list only from outside it: with one of the buttons already
    // selected, or the current language not listed, it is reported as not handled.
    if (direction.x > 0.0f)
    {
        if (std::find(mLanguageButtons.begin(), mLanguageButtons.end(), GetSelectedComponent()) !=
            mLanguageButtons.end())
            return false;
        const std::vector<HashGuid>& languages = Language::sSupportedLanguages;
        const auto found = std::find(languages.begin(), languages.end(), Language::sCurrent.mCode);
        if (found == languages.end())
            return false;
        MoveCursorToComponent(input, mLanguageButtons[static_cast<size_t>(found - languages.begin())]);
        TakeCursorFromMouse();
        return true;
    }
    return MenuScreen::HandleFreeFormSelection(input, dt);
}

}  // namespace vel
