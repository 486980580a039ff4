/*
 * Runs the settings menu: a column of category buttons, the option rows of the open category, and
 * a footer with Defaults and Back. The open category is kept in
 * ConfigOptions::CurrentSettingsCategory, so it outlasts the screen, and a press travels from
 * OnCategoryPressed through ShowCategory to DoShowCategory, which fills the page. Controls,
 * Language and Credits also open a child screen. That child has to agree before the category
 * changes or the settings close; a refused category waits as pending until the child leaves. Input
 * goes either to the row being edited or to the menu's navigation, and Update carries out work
 * that was put off.
 */
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreen.h"

#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/ThingEnums.h"
#include "Code/Debug/ConfigOptionPresets.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/AboutScreen.h"
#include "Code/GUI/ScreenManager/Screens/KeyMappingScreen.h"
#include "Code/GUI/ScreenManager/Screens/LanguageScreen.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Platform/PlatformAnalytics.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cmath>

namespace vel
{

namespace
{
// Categories travel as int32_t, the way ConfigOptions holds the current one. These are the ones
// treated specially: Controls, Language and Credits open child screens, while Graphics and Audio
// need an extra step in RestoreDefaults.
constexpr int32_t kControls = static_cast<int32_t>(MiscSettingsCategory::Controls);
constexpr int32_t kLanguage = static_cast<int32_t>(MiscSettingsCategory::Language);
constexpr int32_t kCredits = static_cast<int32_t>(MiscSettingsCategory::Credits);
constexpr int32_t kGraphics = static_cast<int32_t>(MiscSettingsCategory::Graphics);
constexpr int32_t kAudio = static_cast<int32_t>(MiscSettingsCategory::Audio);

// The member names of the category buttons, in the order of MiscSettingsScreen::kCategories.
constexpr const char* kCategoryButtonNames[MiscSettingsScreen::kCategoryCount] = {
    "mGameplayOptionsButton",      "mControlsOptionsButton",    "mInterfaceOptionsButton", "mGraphicsOptionsButton",
    "mAccessibilityOptionsButton", "mAudioOptionsButton",       "mLanguageOptionsButton",  "mCreditsOptionsButton",
    "mEditorOptionsButton",        "mPerformanceOptionsButton", "mLoggingOptionsButton",   "mSavesOptionsButton",
    "mCheatsOptionsButton",        "mOverlayOptionsButton",     "mDebugOptionsButton",
};

// The developer categories leave the Defaults button as it is; the player ones show it.
bool ShowsDefaultsButton(int32_t category)
{
    // Language and Credits would fall under the default too, but OnCategoryPressed deals with them
    // before it asks here.
    switch (static_cast<MiscSettingsCategory>(category))
    {
    case MiscSettingsCategory::Logging:
    case MiscSettingsCategory::Saves:
    case MiscSettingsCategory::Cheats:
    case MiscSettingsCategory::Overlay:
    case MiscSettingsCategory::Debug:
        return false;
    default:
        return true;
    }
}

// Both strengths passed to Rumble are the same value, 0.35 from the light button and 0.7 from the
// heavy one. Any rumble still running is stopped first, so each press starts its test afresh.
// Without a first player nothing happens.
void TestRumble(float strength)
{
    Player* player = PlayerManager::Instance().GetFirstPlayer();
    if (player == nullptr)
        return;
    player->StopRumble();
    player->Rumble(strength, strength, 0.3f);
}
}  // namespace

// The index into this table is shared with kCategoryButtonNames and CategoryButtonSlot. A category
// added or moved here must be added or moved at the same place in both, or a button would open
// another button's category.
const MiscSettingsCategory MiscSettingsScreen::kCategories[kCategoryCount] = {
    MiscSettingsCategory::Gameplay,    MiscSettingsCategory::Controls,      MiscSettingsCategory::Interface,
    MiscSettingsCategory::Graphics,    MiscSettingsCategory::Accessibility, MiscSettingsCategory::Audio,
    MiscSettingsCategory::Language,    MiscSettingsCategory::Credits,       MiscSettingsCategory::Editor,
    MiscSettingsCategory::Performance, MiscSettingsCategory::Logging,       MiscSettingsCategory::Saves,
    MiscSettingsCategory::Cheats,      MiscSettingsCategory::Overlay,       MiscSettingsCategory::Debug,
};

// The analytics setting is noted at opening so that OnExit can tell whether it was changed. The
// opener is stored only after CreateComponents, so nothing run from there can use it yet.
MiscSettingsScreen::MiscSettingsScreen(ScreenManager* manager, GameScreen* opener, const std::string& profileName)
    : SettingsScreen(kType, manager, profileName),
      mUseAnalyticsAtOpen(ConfigOptions::UseAnalytics),
      mCategoryFocus(true)
{
    CreateComponents();
    mOpenerScreen = opener;
}

MiscSettingsScreen::~MiscSettingsScreen()
{
    // Lets go of the child without asking it to exit, unlike CloseChildScreen.
    ReleaseChildScreen();
}

// Returns the member pointer itself by reference, so CreateComponents can have AddButton fill it.
// The index must lie in 0 to kCategoryCount - 1; it is not checked.
GUIComponentButton*& MiscSettingsScreen::CategoryButtonSlot(int32_t index)
{
    GUIComponentButton** slots[kCategoryCount] = {
        &mGameplayOptionsButton,      &mControlsOptionsButton,    &mInterfaceOptionsButton, &mGraphicsOptionsButton,
        &mAccessibilityOptionsButton, &mAudioOptionsButton,       &mLanguageOptionsButton,  &mCreditsOptionsButton,
        &mEditorOptionsButton,        &mPerformanceOptionsButton, &mLoggingOptionsButton,   &mSavesOptionsButton,
        &mCheatsOptionsButton,        &mOverlayOptionsButton,     &mDebugOptionsButton,
    };
    return *slots[index];
}

// Searches kCategories because a category's number need not be its place in the table. A number
// that is not in the table gives null, which CreateComponents takes as no category to show. The
// const_cast only reaches the non-const slot lookup; nothing is changed through it.
GUIComponentButton* MiscSettingsScreen::GetCategoryButton(int32_t category) const
{
    for (int32_t i = 0; i < kCategoryCount; ++i)
        if (static_cast<int32_t>(kCategories[i]) == category)
            return const_cast<MiscSettingsScreen*>(this)->CategoryButtonSlot(i);
    return nullptr;
}

GUIComponentButton* MiscSettingsScreen::AddButton(GUIComponentButton*& member, const char* memberName)
{
    AddMemberComponent(member, new GUIComponentButton(this), memberName, TYPE_GUI_BUTTON);
    member->ShowAndEnable();
    return member;
}

// The order matters: the components exist before the layout is loaded, the page size is read after
// that, and only then is a category shown, since its scroll window depends on mVisibleRows. The
// focus request comes last because it needs the mSelectedCategoryButton that showing the category
// sets.
void MiscSettingsScreen::CreateComponents()
{
    CreateBack(0.5f);
    CreateBackground("");
    CreateTitleText();
    for (int32_t i = 0; i < kCategoryCount; ++i)
    {
        GUIComponentButton* button = AddButton(CategoryButtonSlot(i), kCategoryButtonNames[i]);
        const int32_t category = static_cast<int32_t>(kCategories[i]);
        // The button and the category are captured by value because both are locals of this loop
        // pass and the callback runs long after it.
        button->mPressedCallbacks.push_back([this, button, category] { OnCategoryPressed(button, category); });
    }
    AddMemberComponent(mActiveMarker, new GUIComponentAnimation(), "mActiveMarker", TYPE_GUI_ANIMATION);
    AddMemberComponent(mDescriptionBox, new GUIComponentTextBox(), "mDescriptionBox", TYPE_GUI_TEXT_BOX);

    AddButton(mUpArrow, "mUpArrow")->mPressedCallbacks.push_back([this] { PageUp(); });
    AddButton(mDownArrow, "mDownArrow")->mPressedCallbacks.push_back([this] { PageDown(); });
    AddButton(mDefaultsButton, "mDefaultsButton")->mPressedCallbacks.push_back([this] { RestoreDefaults(); });
    // The screen may open on a category left from an earlier visit, and these two show no Defaults
    // button.
    if (ConfigOptions::CurrentSettingsCategory == kLanguage || ConfigOptions::CurrentSettingsCategory == kCredits)
        mDefaultsButton->HideAndDisable();

    AddButton(mTestLightRumbleButton, "mTestLightRumbleButton")->mPressedCallbacks.push_back([] { TestRumble(0.35f); });
    AddButton(mTestHeavyRumbleButton, "mTestHeavyRumbleButton")->mPressedCallbacks.push_back([] { TestRumble(0.7f); });
    mTestLightRumbleButton->HideAndDisable();
    mTestHeavyRumbleButton->HideAndDisable();
    mTestLightRumbleButton->SetControl(Controls::GetControl(HashGuid("MenuLeft")));
    mTestHeavyRumbleButton->SetControl(Controls::GetControl(HashGuid("MenuRight")));

    CreateCancelButton(this);
    mCancelButton->mPressedCallbacks.push_back([this] { ExitScreen(); });

    LoadFromFile(kLayout);
    ReadItemsPerPage();
    // Into the picture of a letterboxed window, as every menu is; the rows take the offset as
    // they are placed.
    PlaceInPicture();
    mUpArrow->ClearOpacity();
    mDownArrow->ClearOpacity();

    const int32_t category = ConfigOptions::CurrentSettingsCategory;
    // Only the page itself is shown here. If the stored category has a child screen, the first
    // suitable Update opens it.
    if (GUIComponentButton* button = GetCategoryButton(category))
        ShowCategory(button, category);
    RefreshRows();
    // With the pointer resting over none of the screen's components the open category's button
    // takes the focus, so the keys and the pad start there (Right onto the rows) and never from
    // nothing.
    FocusWhenInFront(mSelectedCategoryButton, HeldMenuFocus::Waiting::UnlessPointed);
}

// A value of 0 or -3 is logged as it was read and then replaced by 1; 1 and above are kept.
void MiscSettingsScreen::ReadItemsPerPage()
{
    mVisibleRows = mScreenData.ItemsPerPage;
    if (mVisibleRows >= 1)
        return;
    // Paging divides the rows by it.
    VEL_LOG(kLogError, "%s: ItemsPerPage %d is below 1; read as 1", kLayout, mVisibleRows);
    mVisibleRows = 1;
}

void MiscSettingsScreen::OnCategoryPressed(GUIComponentButton* button, int32_t category)
{
    // Pressing the open category again would otherwise rebuild its page and put the scroll window
    // back at the start. The button is compared as well, because the stored category alone does
    // not prove that this screen has shown it.
    if (category == ConfigOptions::CurrentSettingsCategory && mSelectedCategoryButton == button)
        return;
    if (category == kControls)
    {
        mDefaultsButton->ShowAndEnable();
        ShowCategory(button, category);
        OpenSubScreen(category);
        return;
    }
    if (category == kLanguage || category == kCredits)
    {
        // False means the open child refused to leave. The choice is then pending, and once it is
        // shown, Update hides Defaults and opens the child screen.
        if (!ShowCategory(button, category))
            return;
        mDefaultsButton->HideAndDisable();
        OpenSubScreen(category);
        return;
    }
    // For the other categories the button keeps its state: going from Credits to Debug leaves it
    // hidden, going from Gameplay to Debug leaves it shown.
    if (ShowsDefaultsButton(category))
        mDefaultsButton->ShowAndEnable();
    ShowCategory(button, category);
}

// Does nothing for a category without a child screen. The profile name is the one current at this
// moment, not the one the constructor was given.
void MiscSettingsScreen::OpenSubScreen(int32_t category)
{
    MenuScreen* child = nullptr;
    const std::string profile = ProfileManager::sCurrentProfileName;
    if (category == kControls)
        child = VEL_NEW(KeyMappingScreen, mScreenManager, this, profile);
    else if (category == kLanguage)
        child = VEL_NEW(LanguageScreen, mScreenManager, this, profile);
    else if (category == kCredits)
        child = VEL_NEW(AboutScreen, mScreenManager, this);
    if (child == nullptr)
        return;
    // Recorded before the push because OnSubScreenLeft ignores a report from any screen other than
    // mChildScreen.
    mChildScreen = child;
    child->SetSubScreenOwner(this);
    if (mScreenManager != nullptr)
        mScreenManager->PushScreen(child);
}

// Returns true once the category is shown and false while a child screen stays open. For example,
// with Language open and Audio chosen, a child that refuses leaves Audio pending and the answer is
// false; when the child does leave, ShowPendingCategory shows Audio. Asking for the current
// category while its child is open returns false and leaves the pending choice alone.
bool MiscSettingsScreen::ShowCategory(GUIComponentButton* button, int32_t category)
{
    if (mChildScreen != nullptr && category != ConfigOptions::CurrentSettingsCategory)
    {
        if (mChildScreen->TryExitScreen())
        {
            // An earlier refused choice is dropped here, or it could later replace the newer one.
            mPendingCategoryButton = nullptr;
            mPendingCategory = 0;
            CloseChildScreen();
        }
        else
        {
            mPendingCategoryButton = button;
            mPendingCategory = category;
        }
    }
    if (mChildScreen != nullptr)
        return false;
    DoShowCategory(button, category);
    return true;
}

// Forgets the child but hands it back, so the caller can still make it exit. Without a child it
// returns null.
MenuScreen* MiscSettingsScreen::ReleaseChildScreen()
{
    MenuScreen* child = mChildScreen;
    ReleaseSubScreen(child);
    mChildScreen = nullptr;
    return child;
}

void MiscSettingsScreen::CloseChildScreen()
{
    // The child is released before it exits, so OnSubScreenLeft no longer recognises it. Otherwise
    // its exit would count as the player backing out and could close the settings too.
    if (MenuScreen* child = ReleaseChildScreen())
        child->ExitScreen();
}

// The button pointer, not the category number, marks whether a choice is waiting. This goes
// straight to DoShowCategory without asking a child, so callers release theirs first. A child
// screen belonging to the category is opened later by Update.
bool MiscSettingsScreen::ShowPendingCategory()
{
    if (mPendingCategoryButton == nullptr)
        return false;
    DoShowCategory(mPendingCategoryButton, mPendingCategory);
    mPendingCategoryButton = nullptr;
    mPendingCategory = 0;
    return true;
}

void MiscSettingsScreen::OnChildScreenClosed()
{
    ReleaseChildScreen();
    // Backing out of a child closes the settings with it, unless the child was left to reach
    // another category.
    if (!ShowPendingCategory())
        ExitScreen();
}

// Only an exit while the settings stay open can close them as well. When the child leaves in
// another way, or the settings are already exiting, it is released and a pending category is
// shown, but ExitScreen is not called.
void MiscSettingsScreen::OnSubScreenLeft(MenuScreen& subScreen, SubScreenLeave how)
{
    if (&subScreen != mChildScreen)
        return;
    if (how == SubScreenLeave::Exited && !mIsExiting)
    {
        OnChildScreenClosed();
        return;
    }
    ReleaseChildScreen();
    ShowPendingCategory();
}

// A component counts as a row only if it is in mRows; its tag is then the option's name, the same
// one RestoreDefaults uses. Null and anything else give an empty string.
std::string MiscSettingsScreen::GetRowOptionName(GUIComponent* component) const
{
    if (component == nullptr || std::find(mRows.begin(), mRows.end(), component) == mRows.end())
        return std::string();
    return component->mTag;
}

void MiscSettingsScreen::ShowDescription(const std::string& id)
{
    // Update calls this every frame, so the opacity is cleared only when the text changes;
    // otherwise the box would be cleared again and again while one row stays selected.
    if (mDescriptionId != id)
    {
        mDescriptionBox->ClearOpacity();
        mDescriptionId = id;
    }
    mDescriptionBox->SetLocalizedDescription(id.c_str());
}

void MiscSettingsScreen::Update(float dt, PlayerManager* players)
{
    MenuScreen::Update(dt, players);
    // A negative value means nothing is waiting. The value is taken and reset before the question
    // is asked, so each request is asked once.
    if (mPendingDisplayRevert >= 0 && mScreenManager != nullptr)
    {
        const int32_t revert = mPendingDisplayRevert;
        mPendingDisplayRevert = -1;
        AskToKeepDisplay(revert);
    }
    // The players' own update waits while the world stands still (the pause menu): the rumble
    // tests reach the motors from here.
    if (Player* first = PlayerManager::Instance().GetFirstPlayer())
        first->UpdateRumble();

    GUIComponent* selected = GetSelectedComponent();
    const std::string optionName = GetRowOptionName(selected);
    // A component's own help text comes before the row's option name. With neither, the box fades
    // out and keeps its last text.
    if (selected != nullptr && !selected->mData.HelpTextId.empty())
        ShowDescription(selected->mData.HelpTextId.c_str());
    else if (!optionName.empty())
        ShowDescription(optionName);
    else
        mDescriptionBox->SetTargetOpacityZero();

    const int32_t category = ConfigOptions::CurrentSettingsCategory;
    // A screen that closed at once still has this last update before the manager deletes it.
    if (mChildScreen == nullptr && !mIsExiting && !mMarkedForRemoval && GetScreenState() != ScreenState::Hidden)
    {
        // Reached when the screen opened on one of these categories, or when a pending one was
        // shown, since neither path opens the child itself. The test for an existing child above
        // keeps a second one from being opened each frame.
        if (category == kControls)
        {
            mDefaultsButton->ShowAndEnable();
            OpenSubScreen(category);
        }
        else if (category == kLanguage || category == kCredits)
        {
            mDefaultsButton->HideAndDisable();
            OpenSubScreen(category);
        }
    }

    // The flag stays set while another menu lies on top, so the refresh is delayed rather than
    // lost.
    if (mNeedsRefresh && mScreenManager != nullptr && mScreenManager->GetTopMenuScreen(true) == this)
    {
        RefreshRows();
        mNeedsRefresh = false;
    }
}

// The window covers the rows from mFirstVisibleRow up to, but not including, mFirstVisibleRow +
// mVisibleRows. With first 5, visible 5 and 12 rows, rows 5 to 9 show, and row 7 sits two spacings
// below its layout Y. Each height is worked out from the layout value, so repeated calls do not
// add up. Rows outside the window fade out where they are.
void MiscSettingsScreen::RefreshScrollWindow()
{
    const auto count = static_cast<int32_t>(mRows.size());
    for (int32_t i = 0; i < count; ++i)
    {
        GUIComponent* row = mRows[static_cast<size_t>(i)];
        if (i >= mFirstVisibleRow && i < mFirstVisibleRow + mVisibleRows)
        {
            row->SetTargetOpacityFull();
            const float y = row->mData.Y + static_cast<float>(i - mFirstVisibleRow) * row->mData.Spacing +
                            GetPictureOffset().y;
            row->SetPosition(Vector2(row->mPosition.x, y));
        }
        else
        {
            row->SetTargetOpacityZero();
        }
    }
    FadePageArrows(mUpArrow, mDownArrow, mFirstVisibleRow, mVisibleRows, count);
}

// PageUp and PageDown hand TurnPage the same window and rows; only the flag differs, false for up
// and true for down. The callback places the rows again.
void MiscSettingsScreen::PageUp()
{
    TurnPage(mFirstVisibleRow, mVisibleRows, mRows, false, [this] { RefreshScrollWindow(); });
}

void MiscSettingsScreen::PageDown()
{
    TurnPage(mFirstVisibleRow, mVisibleRows, mRows, true, [this] { RefreshScrollWindow(); });
}

// Moves the focus between the category column, the rows and the footer. Up and down go to the
// base's search first and fall back on the footer, while left and right are decided here. It
// returns true only if the focus moved.
bool MiscSettingsScreen::HandleFreeFormSelection(InputHandler* input, float dt)
{
    const Vector2 direction = GetNavigationDirection(input);
    // Read before the base's search, which keeps the direction of this update.
    const bool fresh = IsFreshPush(direction);
    GUIComponent* focus = GetMouseOverComponent();
    const bool onFooter = focus != nullptr && (focus == mDefaultsButton || focus == mCancelButton);
    if (!IsMostlyHorizontal(direction))
    {
        // The footer step needs a fresh push, so holding a direction stops at the end of the rows
        // instead of running on into Defaults or Back. Category buttons are left out, so moving
        // down past the last one does not jump to the footer.
        const bool moved = MenuScreen::HandleFreeFormSelection(input, dt);
        if (moved || !fresh || IsCategoryButton(focus))
            return moved;
        // Past the rows (and the page arrow) lie Defaults and Back (Back alone where the category
        // shows no Defaults); above them the rows again.
        if (direction.y > 0.0f && !onFooter)
            return FocusBottomRow(input);
        // Goes back to the row last hovered, or to the last row if there is none. Although named
        // for the footer, FocusFooter serves here because it refuses a component that is not
        // activated.
        if (direction.y < 0.0f && onFooter && !mRows.empty())
            return FocusFooter(input, mLastHoveredRow != nullptr ? mLastHoveredRow : mRows.back());
        return false;
    }
    if (onFooter)
    {
        // This path skips the base's search, so the direction has to be kept here for the next
        // freshness test.
        mLastSelectionDirection = direction;
        if (!fresh)
            return false;
        // Right leads from Defaults to Back and stops there; left leads from Back to Defaults.
        // Left from Defaults carries on below to the open category's button.
        if (direction.x > 0.0f)
            return focus == mDefaultsButton && FocusFooter(input, mCancelButton);
        if (focus == mCancelButton)
            return FocusFooter(input, mDefaultsButton);
    }
    if (direction.x < 0.0f)
    {
        // The focus is already in the category column. With a child open the move is still made,
        // as the cursor may be inside that child.
        if (mCategoryFocus && mChildScreen == nullptr)
            return false;
        MoveCursorToComponent(input, mSelectedCategoryButton);
        SelectComponent(mSelectedCategoryButton);
        mCategoryFocus = true;
        TakeCursorFromMouse();
        return true;
    }
    // Right only crosses over from the category column; once on the rows it has nowhere further to
    // go here.
    if (!mCategoryFocus)
        return false;
    // Onto the rows, or into a sub-screen that leaves this move to the settings (the credits).
    GUIComponent* onto = mLastHoveredRow != nullptr ? mLastHoveredRow
                         : !mRows.empty()           ? mRows.front()
                         : mChildScreen != nullptr  ? mChildScreen->GetDefaultSelection()
                                                    : nullptr;
    if (onto == nullptr)
        return false;
    // The cursor moves before mCategoryFocus is cleared, so a page with nothing to land on keeps
    // the focus in the column.
    MoveCursorToComponent(input, onto);
    mCategoryFocus = false;
    TakeCursorFromMouse();
    return true;
}

// True for any move to the left, and for a move to either side from Defaults or Back, which
// HandleFreeFormSelection handles itself.
bool MiscSettingsScreen::TakesSideMove(Vector2 direction) const
{
    const GUIComponent* focus = GetMouseOverComponent();
    return direction.x < 0.0f || (focus != nullptr && (focus == mDefaultsButton || focus == mCancelButton));
}

bool MiscSettingsScreen::IsCategoryButton(GUIComponent* component)
{
    // The null test keeps a null component from matching a slot that holds no button.
    for (int32_t index = 0; index < kCategoryCount; ++index)
        if (component != nullptr && CategoryButtonSlot(index) == component)
            return true;
    return false;
}

bool MiscSettingsScreen::FocusBottomRow(InputHandler* input)
{
    // Back is tried only if Defaults cannot take the focus, for instance while it is hidden and
    // disabled.
    return FocusFooter(input, mDefaultsButton) || FocusFooter(input, mCancelButton);
}

// A missing or inactive component returns false with nothing changed, which lets callers try the
// next one. On success the category focus is cleared, so a later move left returns to the category
// button.
bool MiscSettingsScreen::FocusFooter(InputHandler* input, GUIComponent* component)
{
    if (component == nullptr || !component->IsActivated())
        return false;
    MoveCursorToComponent(input, component);
    mCategoryFocus = false;
    TakeCursorFromMouse();
    return true;
}

bool MiscSettingsScreen::IsMouseClicked(const InputHandler& input)
{
    return input.IsMouseButtonPressed(0) || input.IsMouseButtonPressed(1);
}

bool MiscSettingsScreen::IsMouseInUse(const InputHandler& input)
{
    const Vector2 moved = input.GetMouseDelta();
    // Until the mouse has been seen anywhere its movement reads as one across the whole number
    // range: no movement at all.
    const float squared = moved.x * moved.x + moved.y * moved.y;
    // Comparing squares saves a square root. A movement of 1e20 squares to 1e40, beyond what a
    // float holds, and becomes infinite, so the finite test throws it out. A click counts whatever
    // the movement says.
    return IsMouseClicked(input) || (std::isfinite(squared) && squared > kMouseMoveSquared);
}

void MiscSettingsScreen::EnterEditMode(GUIComponent* row)
{
    // The mouse sets a row by itself (a slider's track, a number box's arrows).
    if (mMousePressing)
        return;
    // Only one row is edited at a time, so the previous one loses its focus before the new one
    // gets it. Passing null simply ends the edit.
    if (mEditedRow != nullptr)
        mEditedRow->Unfocus();
    mEditedRow = row;
    if (row == nullptr)
        return;
    // A key's press has put the game in the keyboard-and-mouse mode by now; the keys edit the row
    // and the cursor stays on it until the mouse is used.
    TakeCursorFromMouse();
    row->Focus();
}

void MiscSettingsScreen::LeaveEditMode()
{
    if (mEditedRow != nullptr)
        mEditedRow->Unfocus();
    mEditedRow = nullptr;
}

// While a row is edited, the keys go to that row alone and the menu does not see them. Otherwise
// the base handles the input, and this is where row presses can lead to EnterEditMode.
bool MiscSettingsScreen::HandleInput(InputHandler* input, float dt)
{
    if (input == nullptr)
        return false;
    if (mEditedRow != nullptr)
    {
        // The mouse taken up ends the edit, and its move or click acts on the menu at once.
        if (!IsMouseInUse(*input))
        {
            const bool leaves = input->IsCancelPressed() || input->IsSelectPressed() ||
                                input->IsControlPressed(Controls::GetControl(HashGuid("Confirm")));
            if (!leaves)
            {
                // The row has used the input, yet the answer is false; returning here is what
                // keeps the same key from also moving through the menu.
                mEditedRow->HandleInput(*input, dt);
                return false;
            }
            // The row keeps the selection and the cursor: the key that left is no mouse.
            GUIComponent* edited = mEditedRow;
            // The row was copied first because this call clears mEditedRow. Returning afterwards
            // means a cancel key ends the edit without also reaching the menu in this update.
            LeaveEditMode();
            TakeCursorFromMouse();
            MoveCursorToComponent(input, edited);
            return false;
        }
        LeaveEditMode();
    }
    // Set only around the base's handling, so EnterEditMode can tell a press made by the mouse
    // from one made by a key. Left set, it would block editing by keys.
    mMousePressing = IsMouseClicked(*input);
    const bool handled = MenuScreen::HandleInput(input, dt);
    mMousePressing = false;
    return handled;
}

// Resets only the options that have rows on the open page, then passes the request to an open
// child.
void MiscSettingsScreen::RestoreDefaults()
{
    for (GUIComponent* row : mRows)
        ConfigOptions::RestoreDefaultByName(row->mTag);
    const int32_t category = ConfigOptions::CurrentSettingsCategory;
    // Detection runs after the plain defaults, so its choices win, and before RefreshRows, so the
    // rows show them.
    if (category == kGraphics)
        ConfigOptions::AutoDetectDetailPreset();
    RefreshRows();
    if (category == kAudio)
        AudioManager::ApplyVolumes();
    if (mChildScreen != nullptr)
        mChildScreen->RestoreDefaults();
}

void MiscSettingsScreen::ExitScreen()
{
    if (mChildScreen != nullptr)
    {
        // If the child refuses, the settings stay open. When it exits later with no category
        // pending, OnChildScreenClosed calls this again.
        if (!mChildScreen->TryExitScreen())
            return;
        CloseChildScreen();
    }
    if (mRequiresRestart && mScreenManager != nullptr)
        mScreenManager->PushScreen(VEL_NEW(MessageDialog, *mScreenManager, kRestartWarningKey));
    World* world = World::Instance();
    // The script is told only when a world exists and has run at least one frame; from a menu
    // without a world the call is skipped.
    if (world != nullptr && world->mFrameCount > 0)
        ScriptManager::CallFunction("UpdateConfigOptionCache");
    MenuScreen::ExitScreen();
}

void MiscSettingsScreen::OnExit()
{
    SettingsScreen::OnExit();
    // Sounds started to preview a volume must not play on after the screen. Zeroing each channel
    // keeps an old number from being used again.
    for (int32_t* channel : {&mFxPreviewChannel, &mAmbiencePreviewChannel, &mMasterPreviewChannel,
                             &mMusicPreviewChannel, &mDialoguePreviewChannel})
    {
        AudioManager::StopSound(*channel, true);
        *channel = 0;
    }
    // The session changes only if the setting differs from its value at opening, so switching it
    // off and on again neither starts nor ends one.
    if (ConfigOptions::UseAnalytics != mUseAnalyticsAtOpen)
    {
        if (ConfigOptions::UseAnalytics)
            PlatformAnalytics::StartSession();
        else
            PlatformAnalytics::EndSession();
    }
    ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
}

void MiscSettingsScreen::OnResolutionChanged(float oldOffsetX, float oldOffsetY)
{
    MenuScreen::OnResolutionChanged(oldOffsetX, oldOffsetY);
    // The Resolution row shows the new size (full screen changes it without the row).
    mNeedsRefresh = true;
}

}  // namespace vel
