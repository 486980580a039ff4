/*
 * Implements the common part of the menus: building components, loading layouts, drawing, paging
 * and fading. Components go into mComponents, and updating, drawing and default selection walk
 * that list in order. LoadFromFile fills mScreenData, which calls back into this screen to find,
 * add and set up components, and then OnOpen turns the record into running state such as
 * transition times and the cursor option. A screen placed in the picture remembers its current
 * offset in mPictureOffset, so that reloads and window changes move components only by the
 * difference. Sub-screens and their owners hold plain pointers to each other, which are cleared
 * from whichever side goes first.
 */
#include "Code/GUI/ScreenManager/MenuScreen.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/Log.h"

#include <algorithm>

namespace vel
{

namespace
{
constexpr float kExtentsAlpha = 0.5f;
constexpr float kSelectionPointAlpha = 0.8f;
constexpr float kSelectionPointSize = 5.0f;
constexpr float kMinProbeSegments = 8.0f;
constexpr float kMaxProbeSegments = 12.0f;
constexpr const char* kDefaultLayout = "GUI/MenuScreen.sjson";
constexpr const char* kConsoleLayoutFolder = "GUI/Platform/NX/";
constexpr uint32_t kBackColor = 0xFF000000u;
// The engine's default font, which title texts start in.
constexpr const char* kTitleFont = "MonospaceTypewriterBold";
}  // namespace

bool MenuScreen::sMenuOpened = false;

// Init registers every entry. The size is fixed, so removing a name without lowering it would
// leave a null entry that Init passes on.
const char* const MenuScreen::kTextFormatNames[24] = {
    "mAlertHeaderFormat",
    "mAlertSigFormat",
    "mAlertHighlightFormat",
    "mAlertH2Format",
    "mAlertBoldFormat",
    "mAlertItalicFormat",
    "mSpecialMenuSettingLightFormat",
    "mSpecialMenuSettingDarkFormat",
    "mQuoteH2Format",
    "mQuoteBoldFormat",
    "mQuoteBaseFormat",
    "mQuoteItalicFormat",
    "mExitConfirmWarningFormat",
    "mExitConfirmItalicFormat",
    "mLegendaryFormat",
    "mEpicFormat",
    "mRareFormat",
    "mCommonFormat",
    "mItalicFormat",
    "mTooltipHead",
    "mTooltipItalic",
    "mTooltipBold",
    "mNameHighlightFormat",
    "mBoldFormat",
};

MenuScreen::MenuScreen(ScreenManager* manager) : MenuScreen(kType, manager)
{
}

MenuScreen::MenuScreen() : GameScreen(kType)
{
}

MenuScreen::MenuScreen(uint32_t type) : GameScreen(type)
{
}

MenuScreen::MenuScreen(uint32_t type, ScreenManager* manager) : GameScreen(type)
{
    // Named with its class because virtual calls do not reach a derived class during construction.
    // A derived screen's own Init is therefore not run from here.
    MenuScreen::Init(manager, "");
}

// After a normal exit the owner link is already null, so the owner is not told a second time.
MenuScreen::~MenuScreen()
{
    // A deletion without an exit (an immediate removal of the menus) would otherwise leave the
    // owner pointing at a freed screen.
    LeaveSubScreenOwner(SubScreenLeave::Deleted);
}

void MenuScreen::LeaveSubScreenOwner(SubScreenLeave how)
{
    MenuScreen* owner = mSubScreenOwner;
    if (owner == nullptr)
        return;
    // The link is cleared before the owner is told, so the owner hears of it once even if its
    // handler leads back here.
    mSubScreenOwner = nullptr;
    owner->OnSubScreenLeft(*this, how);
}

// The opposite direction to LeaveSubScreenOwner: here the owner lets go, so the sub-screen is told
// and the owner's OnSubScreenLeft is not called. Null and screens not tied to this one are
// ignored.
void MenuScreen::ReleaseSubScreen(MenuScreen* subScreen)
{
    if (subScreen == nullptr || (subScreen->mSubScreenOwner != this && subScreen->mLinkedScreen != this))
        return;
    if (subScreen->mSubScreenOwner == this)
        subScreen->mSubScreenOwner = nullptr;
    if (subScreen->mLinkedScreen == this)
        subScreen->mLinkedScreen = nullptr;
    subScreen->OnSubScreenOwnerReleased();
}

void MenuScreen::Init(ScreenManager* manager, const char*)
{
    mScreenManager = manager;
    // Both times stay zero until OnOpen takes them from the layout, so a menu that loads none
    // opens and closes without a fade.
    mTransitionOnTime = TimeSpan();
    mTransitionOffTime = TimeSpan();
    mFadeAsLayer = true;
    mOpenTime = ScreenManager::GetRunningTime();
    for (const char* format : kTextFormatNames)
        RegisterFormat(format);
    AddMemberComponent(mSpoiler, new GUIComponentTextBox(), "mSpoiler", TYPE_GUI_TEXT_BOX);
}

void MenuScreen::CreateTitleText()
{
    AddMemberComponent(mTitleText, new GUIComponentTextBox(), "mTitleText", TYPE_GUI_TEXT_BOX);
    mTitleText->SetText("");
    mTitleText->SetFont(HashGuid(kTitleFont));
}

void MenuScreen::CreateBackground(const std::string& graphic)
{
    AddMemberComponent(mBackground, new GUIComponentImage(), "mBackground", TYPE_GUI_IMAGE);
    mBackground->SetGraphic(HashGuid(graphic.c_str()));
    AddMemberComponent(mAnimatedBackground, new GUIComponentAnimation(), "mAnimatedBackground", TYPE_GUI_ANIMATION);
}

// The box gets no size here. A layout supplies it, and FitBackToWindow widens it where needed.
void MenuScreen::CreateBack(float alpha)
{
    AddMemberComponent(mBack, new GUIComponentBox(), "mBack", TYPE_GUI_BOX);
    const Color black = Color::WithAlpha(Color(kBackColor), alpha);
    mBack->SetColors(black, black);
    mBack->SetFilled(true);
    mBack->SetBorderWidth(0);
}

void MenuScreen::CreateConfirmButton(MenuScreen* owner)
{
    AddMemberComponent(mConfirmButton, new GUIComponentButton(owner), "mConfirmButton", TYPE_GUI_BUTTON);
    mConfirmButton->SetSelectedTexture(HashGuid());
    mConfirmButton->ShowAndEnable();
}

void MenuScreen::CreateCancelButton(MenuScreen* owner)
{
    AddMemberComponent(mCancelButton, new GUIComponentButton(owner), "mCancelButton", TYPE_GUI_BUTTON);
    mCancelButton->SetControl(Controls::GetControl(HashGuid(kCancelControl)));
    mCancelButton->ShowAndEnable();
}

// The arrow and filter pointers belong to the calling screen and are filled in here, so each is
// usable only after its AddMemberComponent call. The two page callbacks are moved into the arrow
// buttons.
void MenuScreen::CreatePickerControls(GUIComponentButton*& leftArrow, GUIComponentButton*& rightArrow,
                                      GUIComponentTextBox*& fileFilter, GUIComponentTextBox*& fileFilterHint,
                                      std::function<void()> previousPage, std::function<void()> nextPage)
{
    namespace Key = KeyboardButtonId;
    namespace Pad = GamepadButtonId;
    CreateCancelButton(this);
    mCancelButton->mPressedCallbacks.push_back([this] { ExitScreen(); });
    // Drops the control that CreateCancelButton assigned, leaving the fixed Escape key and B
    // button set below.
    mCancelButton->SetControl(nullptr);
    mCancelButton->SetHotkey(Key::Escape);
    mCancelButton->SetGamepadButton(Pad::B);
    AddMemberComponent(leftArrow, new GUIComponentButton(this), "mLeftArrow", TYPE_GUI_BUTTON);
    leftArrow->mPressedCallbacks.push_back(std::move(previousPage));
    leftArrow->SetHotkey(Key::PageUp);
    leftArrow->SetGamepadButton(Pad::LeftShoulder);
    AddMemberComponent(rightArrow, new GUIComponentButton(this), "mRightArrow", TYPE_GUI_BUTTON);
    rightArrow->mPressedCallbacks.push_back(std::move(nextPage));
    rightArrow->SetHotkey(Key::PageDown);
    rightArrow->SetGamepadButton(Pad::RightShoulder);
    AddMemberComponent(fileFilter, new GUIComponentTextBox(), "mFileFilter", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(fileFilterHint, new GUIComponentTextBox(), "mFileFilterHint", TYPE_GUI_TEXT_BOX);
}

// Shows the hint only while the filter is empty. A screen lacking either text box is left alone.
void MenuScreen::UpdateFilterHint(const GUIComponentTextBox* fileFilter, GUIComponentTextBox* fileFilterHint)
{
    if (fileFilterHint == nullptr || fileFilter == nullptr)
        return;
    if (fileFilter->GetText().empty())
        fileFilterHint->Show();
    else
        fileFilterHint->Hide();
}

// Takes ownership of the component. dataName ties it to a record without being its registered
// name, so several components can be set up from one record. It is not entered in the registry,
// unlike in RegisterMemberComponent.
void MenuScreen::AdoptComponent(GUIComponent* component, const std::string& dataName)
{
    mSharedRecordComponents.emplace_back(component);
    component->SetContainer(this);
    component->mDataName = dataName;
    mComponents.push_back(component);
}

// Deletes a component taken in by AdoptComponent; others are ignored. Each plain pointer to it is
// dropped before the last line frees it, so a new member that remembers components needs its own
// line here.
void MenuScreen::DiscardSharedRecordComponent(GUIComponent* component)
{
    const auto owned =
        std::find_if(mSharedRecordComponents.begin(), mSharedRecordComponents.end(),
                     [component](const std::unique_ptr<GUIComponent>& c) { return c.get() == component; });
    if (owned == mSharedRecordComponents.end())
        return;
    if (mSelectedComponent == component)
        mSelectedComponent = nullptr;
    if (mMouseOverComponent == component)
        mMouseOverComponent = nullptr;
    mHeldFocus.Forget(component);
    std::erase_if(mPictureFactors, [component](const auto& entry) { return entry.first == component; });
    std::erase(mComponents, component);
    std::erase(mPressCandidates, component);
    std::erase(mMouseOverCandidates, component);
    mSharedRecordComponents.erase(owned);
}

// Tells a confirm meant for the menu as a whole from one aimed at a component. A hovered
// component, a cursor click in the same step or a running exit each rule it out.
bool MenuScreen::IsConfirmAwayFromComponents(InputHandler* input) const
{
    if (input == nullptr || mIsExiting || mMouseOverComponent != nullptr || input->IsCursorClickPressed())
        return false;
    static const HashGuid kConfirm("Confirm");
    return input->IsGamepadButtonPressed(GamepadButtonId::A) || input->IsSelectPressed() ||
           input->IsControlPressed(Controls::GetControl(kConfirm));
}

void MenuScreen::CreateStandardComponents()
{
    // The order of creation puts the title over the picture and the picture over the dark box,
    // since components are drawn in list order.
    CreateBack(0.5f);
    CreateBackground("");
    CreateTitleText();
}

void MenuScreen::SetTitleText(const std::string& text)
{
    if (mTitleText != nullptr)
        mTitleText->SetText(text.c_str());
}

std::string MenuScreen::GetTitleText() const
{
    return mTitleText != nullptr ? mTitleText->GetText() : std::string();
}

void MenuScreen::ReportMemberCreated(bool alreadyCreated)
{
    VEL_ASSERT_MSG(!alreadyCreated, "already created do something else memory leak");
}

void MenuScreen::RegisterMemberComponent(GUIComponent* component, const std::string& memberName, uint32_t kind)
{
    // The container is set before the component joins the list, so code walking mComponents finds
    // it already tied to this screen.
    component->SetContainer(this);
    mComponents.push_back(component);
    mRegistry.Reflect(kind, memberName, component);
}

// --- Screen operations ---

void MenuScreen::OnExit()
{
    // The owner is told first, while this screen is still on the stack. The script call at the end
    // reads mScreenData, so this object has to outlive GameScreen::OnExit, which the manager
    // allows by deleting it only on a later update walk.
    LeaveSubScreenOwner(SubScreenLeave::Exited);
    GameScreen::OnExit();
    ScriptManager::OnMenuCloseFinished(mScreenData.Name);
}

void MenuScreen::Update(float dt, PlayerManager* players)
{
    // Components are updated after the transition, also while the menu fades out and in the step
    // in which OnExit ran.
    GameScreen::Update(dt, players);
    for (GUIComponent* component : mComponents)
        component->Update(dt);
}

// Starts the exit; the player's cursor option comes back here and not at the end of the fade.
void MenuScreen::ExitScreen()
{
    mScreenData.CloseSound.Play();
    if (mScreenData.GamepadCursorControl)
    {
        ConfigOptions::GamepadCursorControl = mSavedGamepadCursorControl;
        mHoldsGamepadCursorControl = false;
    }
    // With a zero off-transition time this call runs OnExit before it returns, so scripts get
    // OnMenuCloseFinished ahead of OnMenuClosed.
    GameScreen::ExitScreen();
    ScriptManager::OnMenuClosed(mScreenData.Name);
}

void MenuScreen::Reset()
{
    for (GUIComponent* component : mComponents)
        component->ResetState();
}

// Has to follow the load, because everything here is read from mScreenData. It also runs on a
// reload, which plays the opening sound and tells the scripts again.
void MenuScreen::OnOpen()
{
    mScreenData.OpenSound.Play();
    ScriptManager::OnMenuOpened(mScreenData.Name);
    mTransitionOnTime = TimeSpan::FromSeconds(mScreenData.TransitionOnTime);
    mTransitionOffTime = TimeSpan::FromSeconds(mScreenData.TransitionOffTime);
    mInteractDelayTimer = mScreenData.InteractDelay;
    if (mScreenData.GamepadCursorControl)
    {
        // A layout loaded again while the screen is open (a reload) keeps the value saved first, so
        // that the exit still restores the option the player had.
        if (!mHoldsGamepadCursorControl)
            mSavedGamepadCursorControl = ConfigOptions::GamepadCursorControl;
        mHoldsGamepadCursorControl = true;
        ConfigOptions::GamepadCursorControl = true;
    }
    sMenuOpened = true;
}

void MenuScreen::Draw(float)
{
    // Both conditions are needed to hide the menu: the option must be off and the screen must have
    // asked to follow it. The return comes before Begin, so no batch is left open.
    if (!ConfigOptions::ShowUIAnimations && mScreenData.HideWithUI)
        return;
    DrawManager::Begin(DrawManager::sGuiEffect, 1, 0, 0);
    for (GUIComponent* component : mComponents)
    {
        if (component->mExcludedFromScreenDraw)
            continue;
        component->Draw();
        // From here on the loop only draws the debugging aids, and only for activated components.
        if (!ConfigOptions::DrawExtents || !component->IsActivated())
            continue;
        const Rectangle bounds = component->GetScreenBounds();
        DrawManager::DrawRectangle(RectangleF(static_cast<float>(bounds.x), static_cast<float>(bounds.y),
                                              static_cast<float>(bounds.width), static_cast<float>(bounds.height)),
                                   Color::WithAlpha(Color(kExtentsColor), kExtentsAlpha));
        const Vector2 point = component->GetScreenPosition() +
                              Vector2(component->mData.FreeFormSelectOffsetX, component->mData.FreeFormSelectOffsetY);
        // The square is 5 wide and starts 2 before the point, so a point at x 100 covers 98 to 103
        // with the point's own pixel in the middle.
        DrawManager::DrawRectangle(RectangleF(point.x - 2.0f, point.y - 2.0f, kSelectionPointSize, kSelectionPointSize),
                                   Color::WithAlpha(Color(kSelectionPointColor), kSelectionPointAlpha));
    }
    if (ConfigOptions::DrawExtents)
    {
        // The radius doubles as the segment count within limits: a radius of 5 is drawn with 8
        // segments, 10 with 10 and 40 with 12.
        for (const SelectionProbe& probe : mSelectionProbes)
            DrawManager::DrawCircle(Vector2(probe.x, probe.y), probe.radius,
                                    std::clamp(probe.radius, kMinProbeSegments, kMaxProbeSegments), Color(kProbeColor),
                                    true);
    }
    DrawManager::End();
}

// --- Layout ---

bool MenuScreen::LayoutExists(const std::string& path)
{
    if (PlatformFile::FileExists(kResourceGame, path))
        return true;
    VEL_LOG(kLogInfo, "Unable to find :%s", path.c_str());
    return false;
}

// A missing file ends the call before anything changes, so OnOpen does not run either.
void MenuScreen::LoadFromFile(const std::string& path)
{
    if (!LayoutExists(path))
        return;
    // With console menus on, "GUI/Shop.sjson" becomes "GUI/Platform/NX/Shop.sjson". Reload passes
    // in the path chosen last time, and taking only its file name keeps the folder from being
    // added twice.
    std::string name = PlatformFile::GetFileNameWithExtension(path);
    if (ConfigOptions::EnableConsoleMenus)
        name = kConsoleLayoutFolder + name;
    mFilePath = PlatformFile::FileExists(kResourceGame, name) ? name : path;
    // The layout puts its components back at their design places: a screen placed in the picture
    // steps out of it first (what the layout leaves where it is stays with the rest), and in again.
    const bool placed = mPlacedInPicture;
    // Stepping out sets mPictureOffset to zero. Otherwise PlaceInPicture would see no difference
    // afterwards and leave the components the layout has just reset without their offset. With an
    // offset of 60, a component at 160 goes to 100, is laid out there and returns to 160.
    if (placed)
        MoveIntoPicture(Vector2());
    // The shared defaults go in first, because values read later win and the screen's own file
    // must override them.
    if (mLoadDefaultLayout)
        mScreenData.Load(this, kDefaultLayout);
    mScreenData.Load(this, mFilePath);
    if (placed)
        PlaceInPicture(mPictureScope);
    // Comes after both loads, since they may write the size of mBack.
    FitBackToWindow();
    OnOpen();
}

// The plain variant of LoadFromFile: the file is read exactly as named, with no console variant,
// no shared defaults, no picture placement and no fitting of the back box.
void MenuScreen::LoadDataFile(const std::string& path)
{
    if (!LayoutExists(path))
        return;
    mFilePath = path;
    mScreenData.Load(this, mFilePath);
    OnOpen();
}

void MenuScreen::Reload()
{
    // Every component hears of the reload before the layout is read again, so what OnReload
    // changes can still be overridden by the file.
    for (GUIComponent* component : mComponents)
        component->OnReload();
    LoadFromFile(mFilePath);
}

// --- Components by name ---

void MenuScreen::FadePageArrows(GUIComponent* up, GUIComponent* down, int32_t first, int32_t visible, int32_t count)
{
    // first is the index of the top visible entry. With 25 entries and 10 visible, the up arrow
    // shows from first 1 on and the down arrow while first is below 15.
    if (first > 0)
        up->SetTargetOpacityFull();
    else
        up->SetTargetOpacityZero();
    if (first < count - visible)
        down->SetTargetOpacityFull();
    else
        down->SetTargetOpacityZero();
}

// Moves first by a page and returns the index of the entry at the edge the player came from, or -1
// with first unchanged when there is no further page. With 25 entries and 10 visible, going down
// from 0 gives first 10 and returns 10, and going down from 20 returns -1.
int32_t MenuScreen::StepPage(int32_t& first, int32_t visible, int32_t count, bool down)
{
    if (down)
    {
        if (first + visible >= count)
            return -1;
        first += visible;
        return first;
    }
    if (first < 1)
        return -1;
    // Clamped at the start, so going up from 5 with 10 visible gives first 0. The result is then
    // 9, the bottom entry of the new page.
    first = std::max(0, first - visible);
    return std::min(first + visible, count) - 1;
}

void MenuScreen::FocusComponent(GUIComponent* component)
{
    MoveCursorToComponent(component);
    SelectComponent(component);
}

void MenuScreen::PlaceInPicture(PictureScope scope)
{
    // The scope has to be stored before the move, because MoveIntoPicture reads it to decide which
    // components stay.
    mPictureScope = scope;
    MoveIntoPicture(Resolution::sDesignOffset);
    mPlacedInPicture = true;
}

// Moves by the difference to the offset already applied, so repeating the same offset changes
// nothing. Going from 60 to 80 moves a component by 20, or by 10 if its factor is 0.5.
void MenuScreen::MoveIntoPicture(Vector2 offset)
{
    const Vector2 change = offset - mPictureOffset;
    for (GUIComponent* component : mComponents)
    {
        // Components justified to the top keep their place under this scope, both when stepping in
        // and when stepping out.
        if (mPictureScope == PictureScope::UnlessTop &&
            component->mData.VerticalJustification == VerticalJustification::TOP)
            continue;
        Vector2 factor(1.0f, 1.0f);
        for (const auto& [factored, times] : mPictureFactors)
            if (factored == component)
                factor = times;
        component->MoveBy(Vector2(change.x * factor.x, change.y * factor.y));
    }
    mPictureOffset = offset;
}

void MenuScreen::SetPictureFactor(GUIComponent* component, Vector2 factor)
{
    // Any earlier entry is removed first, so a component has one factor at most. Setting it moves
    // nothing by itself; it counts from the next change of offset, so it belongs before the screen
    // is placed.
    std::erase_if(mPictureFactors, [component](const auto& entry) { return entry.first == component; });
    mPictureFactors.emplace_back(component, factor);
}

// The old offset passed in is not needed, as mPictureOffset already holds what was applied to the
// components.
void MenuScreen::OnResolutionChanged(float, float)
{
    FitBackToWindow();
    if (mPlacedInPicture)
        PlaceInPicture(mPictureScope);
}

// Widens a box that covers the whole design area so that it also covers the bars on both sides. A
// design height of 1080 with bars of 60 gives 1200, while a smaller box keeps its size.
void MenuScreen::FitBackToWindow()
{
    if (mBack == nullptr)
        return;
    ComponentData& data = mBack->mData;
    const Vector2 bars = Resolution::sDesignOffset;
    const auto fit = [](float& size, int32_t design, float bar) {
        // Computed from the design size and not from the current one, so repeated window changes
        // do not add up. A box widened earlier still passes the test and follows the new bars.
        if (size >= static_cast<float>(design))
            size = static_cast<float>(design) + 2.0f * bar;
    };
    fit(data.Width, Resolution::sDesignWidth, bars.x);
    fit(data.Height, Resolution::sDesignHeight, bars.y);
}

// Serves a component that joined after the layout was read. Records are taken in order, so the
// later of two with the same name has the last word. Each record is also offered through
// SetChildData whether or not the name matches, so that parts inside the component can pick up
// theirs.
void MenuScreen::ApplyScreenDataToComponent(GUIComponent* component)
{
    for (ComponentData& record : mScreenData.Components)
    {
        if (component->mDataName == record.Name)
            ComponentData::SetupComponent(component, record);
        component->SetChildData(record.Name, record);
    }
}

// The earliest selectable and enabled component in the list wins, so the order of creation decides
// the default. The result is null if there is none.
GUIComponent* MenuScreen::GetDefaultSelection()
{
    for (GUIComponent* component : mComponents)
        if (component->mData.FreeFormSelectable && component->IsEnabled())
            return component;
    return nullptr;
}

// --- Fading ---

bool MenuScreen::IsDoneFading()
{
    // Only components that are still visible and have a fade speed hold this up. One with a
    // FadeSpeed of 0 is ignored even at full opacity, and an empty list counts as done.
    return std::none_of(mComponents.begin(), mComponents.end(), [](const GUIComponent* component) {
        return component->mOpacity > 0.0f && component->mData.FadeSpeed > 0.0f;
    });
}

void MenuScreen::UseLaunchAnimations()
{
    // The type is compared for equality, which is what makes the cast to GUIComponentAnimation
    // valid.
    for (GUIComponent* component : mComponents)
        if (component->GetComponentType() == GUIComponentAnimation::kComponentType)
            static_cast<GUIComponentAnimation*>(component)->mUseLaunchManager = true;
}

void MenuScreen::SetAllComponentsTransparent()
{
    for (GUIComponent* component : mComponents)
        component->SetTargetOpacityZero();
}

void MenuScreen::ClearAllComponentsOpacity()
{
    for (GUIComponent* component : mComponents)
        component->ClearOpacity();
}

void MenuScreen::FadeOutComponents(const std::vector<GUIComponent*>& components, float seconds)
{
    for (GUIComponent* component : components)
        component->FadeOut(seconds);
}

void MenuScreen::RefreshComponentTexts()
{
    // Buttons refresh their text and re-apply their scale; text boxes lay their text out again.
    for (GUIComponent* component : mComponents)
    {
        const uint32_t type = component->GetComponentType();
        // Buttons are matched by their bit, so a type that combines it with others counts too.
        // Text boxes further down are matched exactly, which leaves out types carrying additional
        // bits.
        if ((type & TYPE_GUI_BUTTON) != 0)
        {
            component->RefreshText();
            // Without data from a layout the record's TextScale was never set by a file, so the
            // button keeps its current scale.
            if (component->mData.HasData)
                component->SetScale(component->mData.TextScale);
        }
        else if (type == TYPE_GUI_TEXT_BOX)
        {
            component->RefreshText();
            component->ResetScale();
        }
    }
    // This component is looked up by name and gets its scale reset whatever its type; a menu
    // without it skips the step.
    if (GUIComponent* highlight = GetComponent("NameHighlightFormat"))
        highlight->ResetScale();
}

}  // namespace vel
