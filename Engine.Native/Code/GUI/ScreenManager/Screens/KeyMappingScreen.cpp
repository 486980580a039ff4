/*
 * Lets the player rebind controls from a paged list with one row per control, for keyboard and
 * mouse or for the gamepad. Pressing a row stores its control in the static sRemappingControl;
 * HandleInput then waits until everything is released, TryCaptureInput writes the next input into
 * the control, and ResolveConflicts takes that binding away from a control that collides with it.
 * The Control objects hold the bindings themselves: rows read them again on each update, and
 * OnExit saves them if mBindingsChanged is set. Leaving while a control of the current tab is
 * unmapped first opens a question, whose answers lead back to this screen.
 */
#include "Code/GUI/ScreenManager/Screens/KeyMappingScreen.h"

#include "Code/CodeVersion.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreen.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Rectangle.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstdlib>

namespace vel
{
namespace
{

// The rows, in order; the last two only on platforms without console menus.
constexpr const char* kListedControls[] = {
    "Attack2",  "Rush",      "Attack1",  "Attack3",   "Shout",   "Use",
    "MoveUp",   "MoveLeft",  "MoveDown", "MoveRight", "Gift",    "SpecialInteract",
    "Reroll",   "Rarify",    "Codex",    "Inventory", "ItemPin", "AdvancedTooltip",
    "MenuLeft", "MenuRight",
};

// The held mouse buttons a capture takes, in this order: left, right, middle, X1, X2, wheel up,
// wheel down.
constexpr MouseButtonCode kCapturedMouseButtons[] = {0, 1, 2, 3, 4, 5, 6};

// The pad buttons a capture takes, in this order; Start (44) never.
constexpr PadButtonCode kCapturedPadButtons[] = {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 49, 46, 47, 48, 45, 60, 61};

// The tab that is not current reads dimmed.
constexpr Color kOtherTabColour(128, 128, 128, 255);

// The pad buttons whose state tells that the pad is idle.
constexpr PadButtonCode kFirstPadButton = 44;
// The range from 44 to 61 covers Start and every code in kCapturedPadButtons, so no button that
// can be captured is overlooked when the pad is tested for being idle.
constexpr PadButtonCode kLastPadButton = 61;

// Falls back to the id itself, so the result is null only if the id is.
const char* DisplayTextOf(const char* id)
{
    const char* text = GameDataManager::GetDisplayName(id);
    return text != nullptr ? text : id;
}

// Reads only the partners that the first control names. ResolveConflicts visits each pair in both
// orders, so two controls may keep a common binding only if each names the other.
bool IsSharingPartner(const Control& control, const Control& other)
{
    return (!control.mShareWith1.empty() && control.mShareWith1 == other.mName) ||
           (!control.mShareWith2.empty() && control.mShareWith2 == other.mName);
}

}  // namespace

// Null means that no capture is running. The pointer does not own the control, and being static it
// outlives the screen, which is why the destructor clears it when it points to one of its own
// controls.
Control* KeyMappingScreen::sRemappingControl = nullptr;

// --- The rows ---

KeyMappingScreen::RemappableButtonComponent::RemappableButtonComponent(KeyMappingScreen* screen, Control* control)
    : GUIComponentButton(screen),
      mBoundControl(control),
      mScreen(screen),
      mKeyText(std::make_unique<GUIComponentTextBox>())
{
    // SetChildData finds the key text's layout record by this name.
    mKeyText->mDataName = kKeyTextDataName;
}

KeyMappingScreen::RemappableButtonComponent::~RemappableButtonComponent() = default;

void KeyMappingScreen::RemappableButtonComponent::PlaceKeyText()
{
    mKeyText->SetPosition(mPosition);
}

// Called on every update, so an unchanged text returns early instead of being set again. The text
// must not be null, since its first character is read.
void KeyMappingScreen::RemappableButtonComponent::SetKeyText(const char* text)
{
    if (mKeyText->GetTextCopy() == text)
        return;
    if (text[0] == '\0')
        mKeyText->ClearText();
    else
        mKeyText->SetPlainText(text);
}

void KeyMappingScreen::RemappableButtonComponent::Draw()
{
    GUIComponentButton::Draw();
    if (!IsVisible())
        return;
    PlaceKeyText();
    mKeyText->mOpacity = mOpacity;
    // The selected look: the label's colour while the row is highlighted.
    const Color normal = mKeyText->mTextColor;
    if (IsSelected() && GetTextBox() != nullptr)
        mKeyText->mTextColor = GetTextBox()->mTextColor;
    mKeyText->Draw();
    // The highlight colour is only borrowed for this draw; left in place, it would be taken for
    // the normal colour next time and the row would stay highlighted.
    mKeyText->mTextColor = normal;
}

// The key text counts as part of the row's area. It is placed first because the row may have moved
// since the text last followed it.
Rectangle KeyMappingScreen::RemappableButtonComponent::GetBounds()
{
    PlaceKeyText();
    return Rectangle::Union(GUIComponentButton::GetBounds(), mKeyText->GetBounds());
}

// The glyph is handed back even when the result is false. True means that the row now shows the
// glyph's picture; false means that the picture was removed and a text has to name the binding.
bool KeyMappingScreen::RemappableButtonComponent::ShowGlyph(HashGuid& glyph)
{
    float scale = 1.0f;
    float extraWidth = 0.0f;
    mBoundControl->GetGlyph(glyph, scale, extraWidth);
    // Only a glyph whose picture is loaded is shown: without one the key text names the binding.
    GameAssetManager* assets = GameAssetManager::sInstance;
    if (glyph.empty() || assets == nullptr || !assets->FindTextureHandle(glyph).IsValid())
    {
        SetNormalTexture(HashGuid(), false);
        return false;
    }
    SetNormalTexture(glyph, false);
    return true;
}

// Picks what the row shows, in order of precedence: the waiting text during its own capture, then
// the keyboard and mouse binding on that tab, then the unmapped text, the pad glyph or the pad
// button's name. Since it reads the control each time, a new, lost or restored binding appears
// without rebuilding the rows.
void KeyMappingScreen::RemappableButtonComponent::Update(float seconds)
{
    GUIComponentButton::Update(seconds);
    const Control& control = *mBoundControl;
    HashGuid glyph;
    if (&control == sRemappingControl)
    {
        SetKeyText(mWaitingText.c_str());
        SetNormalTexture(HashGuid(), false);
    }
    else if (mScreen->IsMouseTabCurrent())
    {
        // A mouse glyph or a special key's glyph says it all; the blank key carries the key's name.
        const bool shown = ShowGlyph(glyph);
        // A key without a glyph of its own gets the blank key's: the picture is shown, but the
        // text must still name the key. With a mouse button the text is cleared as soon as any
        // glyph is shown.
        if (shown && (control.HasMouseButton() || glyph != GetBlankKeyGlyph()))
            SetKeyText("");
        else if (control.HasMouseButton())
            SetKeyText(DisplayTextOf(GetMouseButtonName(control.mMouseButton)));
        else
            SetKeyText(control.GetKeyDisplayName());
    }
    else if (!control.mHasGamepadButton && (control.mDefaultHasGamepadButton || control.mNoGamepadBinding))
    {
        // A pad row without a button reads as unmapped if the control has one by default or is
        // marked as having no pad binding. A control with neither falls through to the glyph and
        // name below.
        SetKeyText(mUnmappedText.c_str());
        SetNormalTexture(HashGuid(), false);
    }
    else if (ShowGlyph(glyph))
        SetKeyText("");
    else
        SetKeyText(control.GetGamepadButtonDisplayName());
    // The row owns the key text, so it passes on its opacity and position and updates the text
    // itself.
    mKeyText->mOpacity = mOpacity;
    mKeyText->mTargetOpacity = mTargetOpacity;
    PlaceKeyText();
    mKeyText->Update(seconds);
}

void KeyMappingScreen::RemappableButtonComponent::SetChildData(const std::string& recordName,
                                                               const ComponentData& record)
{
    if (recordName != mKeyText->mDataName)
        return;
    mKeyText->SetData(record);
    mKeyText->SetFont(record.Font);
    mKeyText->SetTextColor(record.GetTextColor());
}

// Only marks the control. The press that chose the row is still held at this point, so the capture
// itself waits in HandleInput. A press the button refuses starts nothing.
bool KeyMappingScreen::RemappableButtonComponent::Press(Vector2 position)
{
    const bool pressed = GUIComponentButton::Press(position);
    if (pressed)
        sRemappingControl = mBoundControl;
    return pressed;
}

// --- The screen ---

KeyMappingScreen::KeyMappingScreen(ScreenManager* manager, MiscSettingsScreen* parent, const std::string& profileName)
    : SettingsScreen(kType, manager, profileName),
      mParentScreen(parent)
{
    mLinkedScreen = parent;
    // It stands beside the settings' category column, which keeps the input.
    mBlocksInputBelow = false;
    CreateComponents();
    // atoi reads the leading digits only: "123b" gives 123, and a string that does not start with
    // a number gives 0.
    ConfigOptions::ControlsResetRevisionViewed = static_cast<int32_t>(std::atoi(GetCodeVersionString()));
}

KeyMappingScreen::~KeyMappingScreen()
{
    // Deleted without an exit: a question left open would answer to a freed screen.
    CloseUnmappedQuestion();
    // A capture of this screen's rows ends with it.
    if (sRemappingControl != nullptr &&
        std::find(mControls.begin(), mControls.end(), sRemappingControl) != mControls.end())
        sRemappingControl = nullptr;
}

void KeyMappingScreen::CreateComponents()
{
    AddMemberComponent(mDescriptionBox, new GUIComponentTextBox(), "mDescriptionBox", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mMouseTab, new GUIComponentButton(this), "mMouseTab", TYPE_GUI_BUTTON);
    AddMemberComponent(mGamepadTab, new GUIComponentButton(this), "mGamepadTab", TYPE_GUI_BUTTON);
    // The tabs only show which device the rows are for.
    for (GUIComponentButton* tab : {mMouseTab, mGamepadTab})
    {
        tab->SetEnabled(false);
        tab->DisableSelection();
    }
    AddMemberComponent(mRemapInstructions, new GUIComponentTextBox(), "mRemapInstructions", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mUpArrow, new GUIComponentButton(this), "mUpArrow", TYPE_GUI_BUTTON);
    mUpArrow->mPressedCallbacks.push_back([this] { PageUp(); });
    AddMemberComponent(mDownArrow, new GUIComponentButton(this), "mDownArrow", TYPE_GUI_BUTTON);
    mDownArrow->mPressedCallbacks.push_back([this] { PageDown(); });
    // The tabs must exist before one is selected, and one must be selected before the rows are
    // built, because the key texts and the dimmed tab depend on the current one.
    SelectTabForControlsStyle();
    SetupRemappableButtons();
}

// Throws away the old rows and builds new ones for the current tab. The pointer to the last
// hovered row is dropped first, since it would otherwise point to a discarded row.
void KeyMappingScreen::SetupRemappableButtons()
{
    mControls.clear();
    mLastHoveredRow = nullptr;
    mBindingTakenFrom = nullptr;
    for (RemappableButtonComponent* row : mRemappableButtons)
        DiscardSharedRecordComponent(row);
    mRemappableButtons.clear();

    std::vector<const char*> names(std::begin(kListedControls), std::end(kListedControls));
    if (!ConfigOptions::EnableConsoleMenus)
    {
        names.push_back("TakeScreenshot");
        if (ConfigOptions::AllowManualBugReports)
            names.push_back("ReportFeedback");
    }
    for (const char* name : names)
    {
        Control* control = Controls::GetControl(HashGuid(name));
        // A missing control is logged and skipped in both lists, so mControls and
        // mRemappableButtons keep matching indices.
        if (control == nullptr)
        {
            VEL_LOG(kLogError, "KeyMappingScreen: no control %s", name);
            continue;
        }
        mControls.push_back(control);
        auto* row = AddSharedRecordComponent(new RemappableButtonComponent(this, control), kRowDataName);
        row->mDataName = kRowDataName;
        row->SetText(control->GetDisplayName());
        row->mTag = control->mName;
        row->mMouseOverCallbacks.push_back([this, row](GUIComponent*) { SetLastHoveredRow(row); });
        row->SetKeyText(IsMouseTabCurrent() ? control->GetKeyDisplayName() : control->GetGamepadButtonDisplayName());
        mRemappableButtons.push_back(row);
    }

    mNeedsRebuild = false;
    // Loaded once all rows are added, so that they get their records too. The arrow opacities, the
    // dimmed colour and the row positions come after it because they override what the layout
    // sets.
    LoadFromFile(kLayout);
    PlaceInPicture(PictureScope::Whole);
    for (GUIComponentButton* arrow : {mUpArrow, mDownArrow})
    {
        arrow->mOpacity = 0.0f;
        arrow->mTargetOpacity = 0.0f;
    }
    // The layout gave both tabs their own colour; the other one is dimmed.
    GUIComponentButton* other = IsMouseTabCurrent() ? mGamepadTab : mMouseTab;
    other->SetTextColor(kOtherTabColour);
    LayoutRows();
}

// Each row is moved down by the spacing of the rows before it: with a spacing of 40, the first
// three move by 0, 40 and 80. RefreshScrollWindow then places the rows of the visible page.
void KeyMappingScreen::LayoutRows()
{
    Vector2 offset;
    for (RemappableButtonComponent* row : mRemappableButtons)
    {
        row->MoveBy(offset);
        offset.y += row->mData.Spacing;
        row->mSelectedGraphicStyle = GUIComponentButton::kSelectedAsHighlight;
    }
    mVisibleRows = mScreenData.ItemsPerPage;
    if (mVisibleRows < 1)
    {
        // The paging steps by it.
        VEL_LOG(kLogError, "%s: ItemsPerPage %d is below 1; read as 1", kLayout, mVisibleRows);
        mVisibleRows = 1;
    }
    // Rows beyond the first page get zero as their current opacity as well as their target, so
    // they do not fade out when the screen opens.
    for (size_t i = static_cast<size_t>(mVisibleRows); i < mRemappableButtons.size(); ++i)
    {
        mRemappableButtons[i]->mOpacity = 0.0f;
        mRemappableButtons[i]->mTargetOpacity = 0.0f;
    }
    // A rebuild may yield fewer rows than before; a start past the end would show an empty page.
    if (mFirstVisibleRow >= static_cast<int32_t>(mRemappableButtons.size()))
        mFirstVisibleRow = 0;
    RefreshScrollWindow();
    Deselect();
}

// Shows the rows from mFirstVisibleRow up to mFirstVisibleRow + mVisibleRows, the end excluded.
// With 8 and 8, rows 8 to 15 are visible and row 10 stands two spacings below the record's Y.
// Positions are computed from the record rather than moved, so turning pages back and forth cannot
// make them drift.
void KeyMappingScreen::RefreshScrollWindow()
{
    const auto count = static_cast<int32_t>(mRemappableButtons.size());
    for (int32_t i = 0; i < count; ++i)
    {
        RemappableButtonComponent* row = mRemappableButtons[static_cast<size_t>(i)];
        if (i < mFirstVisibleRow || i >= mFirstVisibleRow + mVisibleRows)
        {
            row->SetTargetOpacityZero();
            continue;
        }
        row->SetTargetOpacityFull();
        row->SetPosition(
            Vector2(row->GetPosition().x, row->mData.Y + static_cast<float>(i - mFirstVisibleRow) * row->mData.Spacing +
                                              GetPictureOffset().y));
    }
    FadePageArrows(mUpArrow, mDownArrow, mFirstVisibleRow, mVisibleRows, count);
}

void KeyMappingScreen::PageUp()
{
    TurnPage(mFirstVisibleRow, mVisibleRows, mRemappableButtons, false, [this] { RefreshScrollWindow(); });
}

void KeyMappingScreen::PageDown()
{
    TurnPage(mFirstVisibleRow, mVisibleRows, mRemappableButtons, true, [this] { RefreshScrollWindow(); });
}

// Ends a capture whether or not an input was taken. mBindingsChanged is set either way, so OnExit
// saves after an abandoned capture too.
void KeyMappingScreen::EndRemap()
{
    if (GUIComponent* selected = GetSelectedComponent())
    {
        SoundCue cue = selected->mData.ActionSound;
        cue.Play();
    }
    mBindingsChanged = true;
    sRemappingControl = nullptr;
}

// Returns true only if the tab changed, which HandleInput takes as the sign to end a capture. The
// rows are not rebuilt here but when HandleInput next finds mNeedsRebuild set.
bool KeyMappingScreen::ShowTab(GUIComponentButton* tab)
{
    if (mCurrentTab == tab)
        return false;
    mCurrentTab = tab;
    tab->Select();
    (tab == mMouseTab ? mGamepadTab : mMouseTab)->Deselect();
    mNeedsRebuild = true;
    return true;
}

bool KeyMappingScreen::ShowMouseTab()
{
    return ShowTab(mMouseTab);
}

bool KeyMappingScreen::ShowGamepadTab()
{
    return ShowTab(mGamepadTab);
}

bool KeyMappingScreen::SelectTabForControlsStyle()
{
    return Controls::IsGamepadStyle() ? ShowGamepadTab() : ShowMouseTab();
}

void KeyMappingScreen::OnInputMethodChanged(bool mouseInUse)
{
    mCurrentTab = mouseInUse ? mMouseTab : mGamepadTab;
}

void KeyMappingScreen::ShowParentCancel(bool shown)
{
    if (mParentScreen == nullptr || mParentScreen->mCancelButton == nullptr)
        return;
    if (shown)
        mParentScreen->mCancelButton->ShowAndEnable();
    else
        mParentScreen->mCancelButton->HideAndDisable();
}

// Decides when a capture may begin and when the menu may take input again after one. The mouse
// wheel's codes, 5 and 6, are not looked at.
bool KeyMappingScreen::IsEverythingUp(InputHandler& input)
{
    if (input.IsAnyKeyDown() || input.IsCursorClickDown())
        return false;
    // A held mouse button counts too, whatever the cursor's state: it would be captured at once.
    for (MouseButtonCode button = 0; button <= 4; ++button)
        if (input.IsMouseButtonDown(button))
            return false;
    for (PadButtonCode button = kFirstPadButton; button <= kLastPadButton; ++button)
        if (input.IsGamepadButtonDown(button))
            return false;
    return true;
}

// Looks at the pad button and all keys of both controls, but at the mouse button of Select alone.
// A control that does not exist is passed over.
bool KeyMappingScreen::IsSelectOrCancelDown(InputHandler& input)
{
    for (const char* name : {"Select", "Cancel"})
    {
        const Control* control = Controls::GetControl(HashGuid(name));
        if (control == nullptr)
            continue;
        if (control->mHasGamepadButton && input.IsGamepadButtonDown(control->mGamepadButton))
            return true;
        for (KeyCode key : control->mKeys)
            if (input.IsKeyDown(key))
                return true;
    }
    const Control* select = Controls::GetControl(HashGuid("Select"));
    return select != nullptr && select->HasMouseButton() && input.IsMouseButtonDown(select->mMouseButton);
}

// mWaitForRelease has two roles. During a capture it turns true once everything is up, which arms
// the capture; afterwards it stays true until everything is up again, which keeps the menu from
// acting on the captured input. Choosing a row with Enter and then pressing G: Enter is held, so
// nothing is captured; Enter goes up and the flag is set; G is bound and the capture ends; the
// menu stays idle until G is released.
bool KeyMappingScreen::HandleInput(InputHandler* input, float dt)
{
    if (SelectTabForControlsStyle())
        EndRemap();
    bool result = false;
    if (input == nullptr)
    {
        // Even without input, a pending rebuild is carried out.
        if (mNeedsRebuild)
            SetupRemappableButtons();
        return false;
    }
    if (sRemappingControl != nullptr)
    {
        ShowParentCancel(false);
        mBindingTakenFrom = nullptr;
        mNamedOnLine = nullptr;
        mRemapInstructions->SetTargetOpacityFull();
        mRemapInstructions->RefreshText();
        mRemapInstructions->RestartDataFlash();
        if (IsEverythingUp(*input))
            mWaitForRelease = true;
    }
    else
    {
        if (!mWaitForRelease)
        {
            result = MenuScreen::HandleInput(input, dt);
            ShowParentCancel(true);
            ShowBindingTaken();
        }
        if (IsEverythingUp(*input))
            mWaitForRelease = false;
    }
    // False means that the input was refused, not that none came: only then, and only on a fresh
    // key or mouse press, is the refusal sound played.
    if (sRemappingControl != nullptr && mWaitForRelease && !TryCaptureInput(*input))
    {
        bool pressed = input->IsAnyKeyPressed();
        for (MouseButtonCode button = 0; button <= 4; ++button)
            pressed = pressed || input->IsMouseButtonPressed(button);
        if (GUIComponent* selected = GetSelectedComponent(); selected != nullptr && pressed)
        {
            SoundCue cue = selected->mData.DisabledPressSound;
            cue.Play();
        }
    }
    // Runs on every call with an input rather than only after a capture, so collisions that come
    // from elsewhere, such as restored defaults, are settled as well.
    ResolveConflicts();
    if (mNeedsRebuild)
        SetupRemappableButtons();
    return result;
}

void KeyMappingScreen::ShowBindingTaken()
{
    if (mBindingTakenFrom == nullptr)
    {
        mRemapInstructions->SetTargetOpacityZero();
        return;
    }
    // The line is composed only when the named control changes; otherwise the name would be
    // appended again on each frame. HandleInput forgets the name when a capture takes over the
    // line.
    if (mNamedOnLine != mBindingTakenFrom)
    {
        mNamedOnLine = mBindingTakenFrom;
        mRemapInstructions->SetLocalizedDisplayName(kBindingTakenKey);
        mRemapInstructions->AppendText(" ");
        mRemapInstructions->AppendText(mBindingTakenFrom->GetDisplayName());
    }
    mRemapInstructions->SetTargetOpacityFull();
}

// Tries keys first, then mouse buttons, then pad buttons, and takes at most one. The result is
// true if something was bound and also if nothing was pressed; false is kept for a control of the
// "Menu" category while Select or Cancel is held.
bool KeyMappingScreen::TryCaptureInput(InputHandler& input)
{
    Control* control = sRemappingControl;
    if (control == nullptr)
        return true;
    if (control->mCategory == "Menu" && IsSelectOrCancelDown(input))
        return false;
    for (KeyCode key = 0; key < kKeyCodeLimit; ++key)
    {
        if (!input.IsKeyPressed(key))
            continue;
        // The first key down this frame decides; a reserved one is not taken.
        if (InputHandler::IsReservedKey(key))
            break;
        // AddKey adds to the keys already there, so the old ones are cleared first. A new key or
        // mouse button replaces the whole keyboard and mouse binding, while the pad button stays.
        control->ClearKeyboardMouse();
        control->AddKey(key);
        EndRemap();
        return true;
    }
    for (MouseButtonCode button : kCapturedMouseButtons)
    {
        // Tests for held rather than freshly pressed buttons. That works for buttons 0 to 4
        // because the capture is armed only after IsEverythingUp has seen them released.
        if (!input.IsMouseButtonDown(button))
            continue;
        control->ClearKeyboardMouse();
        control->SetMouseButton(button);
        EndRemap();
        return true;
    }
    for (PadButtonCode button : kCapturedPadButtons)
    {
        if (!input.IsGamepadButtonPressed(button))
            continue;
        control->SetGamepadButton(button);
        EndRemap();
        return true;
    }
    return true;
}

// Compares every ordered pair for the current tab's device only. The control with the later change
// stamp keeps the binding, so the one just rebound wins over an older holder.
void KeyMappingScreen::ResolveConflicts()
{
    const bool mouseTab = IsMouseTabCurrent();
    for (Control* a : mControls)
    {
        for (Control* b : mControls)
        {
            if (a == b || IsSharingPartner(*a, *b))
                continue;
            // A control without a category collides with those of every category, one with a
            // category only with its own. A pair of which just one has a category is therefore
            // caught in the order that puts the other first.
            if (!a->mCategory.empty() && a->mCategory != b->mCategory)
                continue;
            if (!a->SharesBindingWith(*b, mouseTab, !mouseTab))
                continue;
            // With stamps 3 for a and 7 for b, b wins; on equal stamps a does.
            Control& winner = a->mChangeStamp < b->mChangeStamp ? *b : *a;
            Control& loser = &winner == a ? *b : *a;
            if (!mouseTab)
            {
                loser.ClearGamepadButton();
                mBindingTakenFrom = &loser;
                continue;
            }
            // Only what collides is given up: the loser's mouse button when it is the winner's,
            // and the keys the winner holds.
            const MouseButtonCode mouse = loser.HasMouseButton() && loser.mMouseButton == winner.mMouseButton
                                              ? kMouseButtonNone
                                              : loser.mMouseButton;
            // If the loser holds two keys and the winner only the first of them, the loser keeps
            // the second.
            std::vector<KeyCode> keys;
            for (KeyCode key : loser.mKeys)
                if (std::find(winner.mKeys.begin(), winner.mKeys.end(), key) == winner.mKeys.end())
                    keys.push_back(key);
            // Nothing to give up, so the loser is left untouched and is not named as having lost a
            // binding.
            if (mouse == loser.mMouseButton && keys.size() == loser.mKeys.size())
                continue;
            const int32_t stamp = loser.mChangeStamp;
            loser.ClearKeyboardMouse();
            for (KeyCode key : keys)
                loser.AddKey(key);
            if (mouse != kMouseButtonNone)
                loser.SetMouseButton(mouse);
            // Losing a binding is no change of the loser's own: it stays the older one.
            loser.mChangeStamp = stamp;
            mBindingTakenFrom = &loser;
        }
    }
}

// Looks only at the current tab's device. On the gamepad tab a control counts if it has a button
// by default, has none now and is not marked as having no pad binding; a marked one shows the
// unmapped text in its row but does not hold the player back.
bool KeyMappingScreen::HasUnmappedControls() const
{
    const bool mouseTab = IsMouseTabCurrent();
    for (const Control* control : mControls)
    {
        if (mouseTab && control->IsKeyboardMouseUnbound())
            return true;
        if (!mouseTab && !control->mHasGamepadButton && control->mDefaultHasGamepadButton &&
            !control->mNoGamepadBinding)
            return true;
    }
    return false;
}

// True means that the screen may be left now. Otherwise the question is opened and the result is
// false; asking again while it is open adds no second one. A running capture is ended first and
// its control keeps the binding it had.
bool KeyMappingScreen::TryExitScreen()
{
    if (sRemappingControl != nullptr)
        EndRemap();
    if (!HasUnmappedControls())
        return true;
    if (mUnmappedQuestion != nullptr)
        return false;
    // It opens on the answer that stays: leaving would leave a control unusable.
    auto* dialog = VEL_NEW(ExitConfirmDialog, mScreenManager, "", 1.0f, true);
    dialog->SetMessage(kUnmappedControlKey);
    // The answers find this screen through the question's owner, which is cleared when either
    // goes first: they hold no pointer to a screen that may be freed before they run.
    const auto asker = [](MenuScreen* question) {
        return dynamic_cast<KeyMappingScreen*>(question->GetSubScreenOwner());
    };
    dialog->mConfirmButton->mPressedCallbacks.push_back([dialog, asker] {
        if (KeyMappingScreen* screen = asker(dialog))
            screen->LeaveUnmapped();
        else
            dialog->ExitScreen();
    });
    dialog->mCancelButton->mPressedCallbacks.push_back([dialog, asker] {
        if (KeyMappingScreen* screen = asker(dialog))
            screen->CloseUnmappedQuestion();
        else
            dialog->ExitScreen();
    });
    // The answers look up this screen through the owner, so without this line they would only
    // close the question.
    dialog->SetSubScreenOwner(this);
    mUnmappedQuestion = dialog;
    if (mScreenManager != nullptr)
        mScreenManager->PushScreen(dialog);
    return false;
}

void KeyMappingScreen::CloseUnmappedQuestion()
{
    ExitConfirmDialog* question = mUnmappedQuestion;
    if (question == nullptr)
        return;
    // Cleared before the question is released and told to exit, so that a call coming back into
    // this screen meanwhile finds nothing left to close.
    mUnmappedQuestion = nullptr;
    ReleaseSubScreen(question);
    question->ExitScreen();
}

// Leaves without testing for unmapped controls again, which would only bring the question back.
void KeyMappingScreen::LeaveUnmapped()
{
    if (mParentScreen != nullptr)
        mParentScreen->OnChildScreenClosed();
    CloseUnmappedQuestion();
    ExitScreen();
}

void KeyMappingScreen::OnSubScreenLeft(MenuScreen& subScreen, SubScreenLeave)
{
    // Forgets a question that left by itself: the pointer would otherwise go stale, and
    // TryExitScreen would never ask again.
    if (&subScreen == mUnmappedQuestion)
        mUnmappedQuestion = nullptr;
}

void KeyMappingScreen::ExitScreen()
{
    CloseUnmappedQuestion();
    SettingsScreen::ExitScreen();
}

// The bindings take effect in the Control objects as soon as they are captured; here they are only
// written out, and only if something set mBindingsChanged.
void KeyMappingScreen::OnExit()
{
    // Without a profile the file would have no name of its own.
    if (mBindingsChanged && profileName.empty())
        VEL_LOG(kLogWarning, "KeyMappingScreen: no profile; the changed controls are not saved");
    else if (mBindingsChanged)
        Controls::SaveControlsFile(profileName, mControls);
    SettingsScreen::OnExit();
}

void KeyMappingScreen::Update(float dt, PlayerManager* players)
{
    MenuScreen::Update(dt, players);
    GUIComponent* selected = GetSelectedComponent();
    const auto found = std::find(mRemappableButtons.begin(), mRemappableButtons.end(), selected);
    const char* description = "";
    // On the gamepad tab, or when the selection is not a row, the description stays empty and the
    // box fades out.
    if (IsMouseTabCurrent() && found != mRemappableButtons.end())
        description = (*found)->GetControl()->GetDescription();
    if (description[0] == '\0')
    {
        mDescriptionBox->SetTargetOpacityZero();
        return;
    }
    if (mDescriptionBox->GetTextCopy() != description)
        mDescriptionBox->SetPlainText(description);
    mDescriptionBox->SetTargetOpacityFull();
}

// Changes only the listed controls. The rows are not rebuilt, since each reads its control again
// on its next update.
void KeyMappingScreen::RestoreDefaults()
{
    Controls::Initialize();
    EndRemap();
    for (Control* control : mControls)
        control->RestoreDefaults();
    mBindingsChanged = true;
}

// A mostly horizontal move goes to the parent first, if it takes it. Otherwise a move to the left
// is handled as in any menu, and one to the right puts the cursor on the row hovered last, or on
// the first row if none has been hovered since the rows were built.
bool KeyMappingScreen::HandleFreeFormSelection(InputHandler* input, float dt)
{
    const Vector2 direction = GetNavigationDirection(input);
    if (!IsMostlyHorizontal(direction))
        return MenuScreen::HandleFreeFormSelection(input, dt);
    // The settings' own moves reach them: this screen's input does not report them handled.
    if (mParentScreen != nullptr && mParentScreen->TakesSideMove(direction))
        return false;
    if (direction.x < 0.0f)
        return MenuScreen::HandleFreeFormSelection(input, dt);
    if (mRemappableButtons.empty())
        return false;
    MoveCursorToComponent(input, mLastHoveredRow != nullptr ? mLastHoveredRow : mRemappableButtons.front());
    TakeCursorFromMouse();
    return true;
}

}  // namespace vel
