#pragma once
// MenuScreen: the base of every menu, dialog, launch and load screen and the in-game UI. It owns
// a list of GUI components (drawn first to last), configures them from its layout file (a ".sjson"
// file under "GUI/" read into its ScreenData after the shared "GUI/MenuScreen.sjson"), moves a
// selection between them with the gamepad, the keys or the mouse and presses them
// (MenuScreenInput.cpp), plays the layout's sounds, raises the script triggers OnMenuOpened,
// OnMenuClosed and OnMenuCloseFinished with the layout's name, and draws its components.
//
// Components are found by name through the screen's registry (its ScreenComponentHost base, which
// also holds the component list and the layout record): a concrete screen registers each component
// it keeps in a member under the member's name ("mTitleText"); a layout entry of the same name
// without the "m" configures it, and entries of new names create further components. The registry
// owns every registered component and deletes it with the screen; the list only points into it.
//
// Selection and mouse-over are independent: the gamepad moves the player's cursor onto a
// component, the cursor decides the component under it exactly as the mouse does, and a component
// with SelectOnMouseOver turns mouse-over into selection. Main thread only.
#include "Code/GUI/ScreenComponentHost.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/Screens/HeldMenuFocus.h"
#include "Code/Helpers/Vector2.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vel
{

class GUIComponent;
class GUIComponentAnimation;
class GUIComponentBox;
class GUIComponentButton;
class GUIComponentImage;
class GUIComponentTextBox;
class InputHandler;

// One probe circle of the last free-form search, kept for the debug drawing.
struct SelectionProbe
{
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    float unused = 0.0f;
};

class MenuScreen : public GameScreen, public ScreenComponentHost
{
public:
    static constexpr uint32_t kType = 0x1;
    // How far a free-form probe travels before the search gives up.
    static constexpr float kMaxProbeTravel = 2000.0f;
    // A direction whose squared length reaches this is a push.
    static constexpr float kPushSquared = 0.5f;
    static constexpr uint32_t kExtentsColor = 0xFF008000u;
    static constexpr uint32_t kSelectionPointColor = 0xFFFFC0CBu;
    static constexpr uint32_t kProbeColor = 0xFF00FFFFu;
    // The control that presses a menu's cancel button (Escape and the pad's B by default).
    static constexpr const char* kCancelControl = "Cancel";
    // The text formats every menu declares; their text boxes are made on first lookup.
    static const char* const kTextFormatNames[24];

    // Runs Init with `manager`.
    explicit MenuScreen(ScreenManager* manager);
    // Without Init: a screen built this way calls MenuScreen::Init from its own Init.
    MenuScreen();
    // The host base deletes every registered component; a sub-screen's owner lets go of it first.
    ~MenuScreen() override;

    const char* GetName() const override { return "MenuScreen"; }

    // --- Screen operations ---
    // The owner of a sub-screen lets go of it, then the base exit, then OnMenuCloseFinished with
    // the layout's name.
    void OnExit() override;
    // The transition, then every component's Update in list order.
    void Update(float dt, PlayerManager* players) override;
    // MenuScreenInput.cpp; true when the free-form selection moved or a component was pressed.
    bool HandleInput(InputHandler* input, float dt) override;
    void UpdateWithoutInput() override {}
    void Draw(float dt) override;
    // CloseSound, the cursor option restored, the base exit, then OnMenuClosed.
    void ExitScreen() override;
    // ResetState of every component.
    void Reset() override;
    // The fields at their start values, the text formats declared and the spoiler made; `name`
    // is not used.
    void Init(ScreenManager* manager, const char* name) override;
    // The back fitted to the new window (FitBackToWindow); a screen placed in the picture
    // (PlaceInPicture) follows the new letterbox offset.
    void OnResolutionChanged(float oldOffsetX, float oldOffsetY) override;

    // --- Menu operations (derived screens override and call these) ---
    virtual bool HandleFreeFormSelection(InputHandler* input, float dt);
    // The navigation input of a frame in screen coordinates (y down): both sticks, the D-pad, the
    // WASD keys and the arrow keys summed.
    static Vector2 GetNavigationDirection(InputHandler* input);
    // Pushed, and more across than up or down.
    static bool IsMostlyHorizontal(Vector2 direction);
    // Pushed now and not at the last free-form selection, which keeps each update's direction.
    bool IsFreshPush(Vector2 direction) const;
    // Pad button A, a mouse click, "Select" or "Confirm".
    virtual bool IsConfirmPressed(InputHandler* input);
    // Null does nothing.
    virtual void SelectComponent(GUIComponent* component);
    // Presses the enabled, visible component under the cursor nearest to it (the earlier of
    // equal distance).
    virtual bool PressComponentAt(Vector2 cursor);
    // OpenSound, OnMenuOpened, the transition times, the interact delay, the cursor option.
    virtual void OnOpen();
    virtual void RefreshTexts() { RefreshComponentTexts(); }
    virtual void RestoreDefaults() {}
    // Reads "GUI/MenuScreen.sjson" (while mLoadDefaultLayout) and then the file into the layout,
    // then OnOpen; a missing file only logs "Unable to find :<path>". The layout puts its
    // components back at their design places: a screen placed in the picture is placed anew.
    virtual void LoadFromFile(const std::string& path);
    // The first selectable, enabled component in list order; null when none.
    virtual GUIComponent* GetDefaultSelection();
    // False refuses leaving.
    virtual bool TryExitScreen() { return true; }

    // LoadFromFile without the shared defaults and without the platform variant.
    void LoadDataFile(const std::string& path);
    // Every component's reload hook, then LoadFromFile with mFilePath.
    void Reload();

    // --- Components made in code (each reports a member made twice) ---
    // The title text box "mTitleText": empty, in the engine's default font.
    void CreateTitleText();
    // The image "mBackground" showing `graphic`, then the animation "mAnimatedBackground".
    void CreateBackground(const std::string& graphic);
    // The box "mBack": black at `alpha` for border and fill, filled, no border.
    void CreateBack(float alpha = 0.5f);
    // The button "mConfirmButton" of `owner`, without a selected-state graphic; shown and enabled,
    // as is the cancel button.
    void CreateConfirmButton(MenuScreen* owner);
    // The button "mCancelButton" of `owner`, pressed by the control "Cancel".
    void CreateCancelButton(MenuScreen* owner);
    // CreateBack with 0.5, CreateBackground without a graphic, CreateTitleText.
    void CreateStandardComponents();
    // The paged pickers' shared controls, in this order: the cancel button (Escape and the pad's B,
    // not the control; it closes the screen), the page arrows "mLeftArrow" (Page Up, left shoulder:
    // `previousPage`) and "mRightArrow" (Page Down, right shoulder: `nextPage`), and the text boxes
    // "mFileFilter" and "mFileFilterHint".
    void CreatePickerControls(GUIComponentButton*& leftArrow, GUIComponentButton*& rightArrow,
                              GUIComponentTextBox*& fileFilter, GUIComponentTextBox*& fileFilterHint,
                              std::function<void()> previousPage, std::function<void()> nextPage);
    // The filter's hint shows while the filter is empty (either may be missing: nothing then).
    static void UpdateFilterHint(const GUIComponentTextBox* fileFilter, GUIComponentTextBox* fileFilterHint);
    void SetTitleText(const std::string& text);
    std::string GetTitleText() const;

    // --- Components by name (the registry and the list of the host base) ---
    // The first component in list order built from data whose data name is `name`.
    GUIComponent* FindComponentByName(const std::string& name) { return FindComponentByDataName(name); }
    // The screen becomes its container; appended and registered under `name` (text-box kind).
    void AddDataComponent(GUIComponent* component, const std::string& name) { AddComponent(component, name); }
    // Every layout record of the component's data name to it, and each to its child-data hook.
    void ApplyScreenDataToComponent(GUIComponent* component);
    // Appends a component that no member holds, one of several that share a layout record: the
    // screen owns it, and its data name picks the record that configures it.
    template <class T>
    T* AddSharedRecordComponent(T* component, const std::string& dataName)
    {
        AdoptComponent(component, dataName);
        return component;
    }
    // Takes a component of AddSharedRecordComponent off the list and frees it; the selection and
    // the mouse-over let go of it first. Anything else is left alone.
    void DiscardSharedRecordComponent(GUIComponent* component);
    // Appends a component the screen made in code and registers it as the member `memberName` of
    // kind `kind`: "already created do something else memory leak" when `member` is not null
    // (the old component stays registered), then `member` takes the component.
    template <class T>
    T* AddMemberComponent(T*& member, T* component, const std::string& memberName, uint32_t kind)
    {
        ReportMemberCreated(member != nullptr);
        member = component;
        RegisterMemberComponent(component, memberName, kind);
        return component;
    }

    // --- Selection and cursor (MenuScreenInput.cpp) ---
    void Deselect();
    void SetMouseOverComponent(GUIComponent* component);
    void ClearMouseOver();
    GUIComponent* GetMouseOverComponent() const { return mMouseOverComponent; }
    // A confirm (Select, the pad's A or the control "Confirm") while the mouse points at no
    // component and clicks nothing: a screen with one evident choice presses it then, so that the
    // keyboard and the pad reach it wherever the cursor rests.
    bool IsConfirmAwayFromComponents(InputHandler* input) const;
    GUIComponent* GetSelectedComponent() const { return mSelectedComponent; }
    // The cursor to the component's position plus its selection offset; nothing for null.
    void MoveCursorToComponent(InputHandler* input, GUIComponent* component);
    // The same with the first player's input handler.
    void MoveCursorToComponent(GUIComponent* component);
    // Onto the mouse-over component, or the linked screen's (false), else onto the default
    // selection (true).
    bool SnapCursorToMouseOver(InputHandler* input);
    void UpdateMouseOver(InputHandler* input, Vector2 cursor);
    GUIComponent* FindComponentInDirection(Vector2 origin, Vector2 direction, float radiusStep, bool horizontalOnly,
                                           bool verticalOnly);
    void HandleDirectionSelection(InputHandler* input);
    void HandleVerticalCycleSelection(InputHandler* input);

    // Which components a screen moves into the picture of a letterboxed window.
    enum class PictureScope
    {
        // Those whose vertical justification is not TOP.
        UnlessTop,
        // Every one: a screen laid out whole inside the picture.
        Whole,
    };
    // Moves the components of `scope` into the picture of a letterboxed window: by the screen
    // offset (times a component's own factor, SetPictureFactor), less what this moved them by
    // before. A screen that calls it once its layout is loaded follows every later change of the
    // offset (OnResolutionChanged) and every later load of its layout (LoadFromFile); components it
    // adds later take the offset (GetPictureOffset) as they are placed. The one way a screen takes
    // its place in the picture.
    void PlaceInPicture(PictureScope scope = PictureScope::UnlessTop);
    // The letterbox offset the components stand at: zero until PlaceInPicture.
    Vector2 GetPictureOffset() const { return mPictureOffset; }
    // `component` moves by `factor` times the offset where PlaceInPicture moves the others by it
    // once (a text kept off the picture toward the window's edge). Set before PlaceInPicture.
    void SetPictureFactor(GUIComponent* component, Vector2 factor);
    // A back laid out over the whole design area (at least its width or height) covers the whole
    // window along that side, the letterbox bars included, so nothing of the screen below shows
    // past its edges at another aspect. Layouts and window changes call it.
    void FitBackToWindow();

    // Every animation component listed so far plays in the launch layer of the animations (the
    // launch and load screens, which show while the game's own animations are not there).
    void UseLaunchAnimations();

    // --- Fading ---
    // False while some component still shows and fades.
    bool IsDoneFading();
    void SetAllComponentsTransparent();
    void ClearAllComponentsOpacity();
    void FadeOutComponents(const std::vector<GUIComponent*>& components, float seconds);
    // A paged list's arrows: up shows while rows lie above the window starting at `first`, down
    // while rows lie below its `visible` rows out of `count`.
    static void FadePageArrows(GUIComponent* up, GUIComponent* down, int32_t first, int32_t visible, int32_t count);
    // Moves a paged list's window of `visible` rows out of `count`, starting at `first`, one page
    // up (never before row 0) or down (only while rows lie below it; the last page may be short).
    // The row that takes the cursor and the selection then: the new window's last row upwards, its
    // first downwards; -1 when the window stays.
    static int32_t StepPage(int32_t& first, int32_t visible, int32_t count, bool down);
    // The cursor of the first player and the selection onto `component`.
    void FocusComponent(GUIComponent* component);
    // The component the menu opens on, or takes the focus back to: the first player's cursor and
    // the mouse-over go onto it and stay there until the mouse chooses (HeldMenuFocus), so Enter,
    // Space and the pad's A press it at once wherever the pointer lies. Null does nothing.
    void TakeFocus(GUIComponent* component);
    // TakeFocus at the first input update at which this menu is in front and `component` can be
    // chosen (the menu's opening focus, or the one it comes back to); null cancels it.
    void FocusWhenInFront(GUIComponent* component,
                          HeldMenuFocus::Waiting waiting = HeldMenuFocus::Waiting::Always)
    {
        mHeldFocus.TakeWhenInFront(component, waiting);
    }
    void ReleaseFocus() { mHeldFocus.Release(); }
    // The cursor is the keys' and the pad's from now on, until the mouse is used: a move of theirs
    // would not last a frame while the cursor follows the mouse. A held focus is let go.
    void TakeCursorFromMouse();
    // This menu is the top menu screen, or the top one stands beside it and leaves it its input
    // (a sub-screen linked to it).
    bool IsInFront() const;
    // Turns a paged list of `rows` one page (StepPage); when the window moved, `refresh` lays the
    // list out again and the row StepPage names takes the focus.
    template <typename Row, typename Refresh>
    void TurnPage(int32_t& first, int32_t visible, const std::vector<Row*>& rows, bool down, Refresh refresh)
    {
        const int32_t focus = StepPage(first, visible, static_cast<int32_t>(rows.size()), down);
        if (focus < 0)
            return;
        refresh();
        FocusComponent(rows[static_cast<size_t>(focus)]);
    }

    void RefreshComponentTexts();
    const std::vector<GUIComponent*>& GetComponents() const { return mComponents; }
    ScreenData& GetScreenData() { return mScreenData; }
    const std::string& GetFilePath() const { return mFilePath; }

    // Set by the first OnOpen of any menu and never cleared: selection sounds play from then on.
    static bool sMenuOpened;

    std::vector<GUIComponent*> mPressCandidates;
    std::vector<GUIComponent*> mMouseOverCandidates;
    std::vector<SelectionProbe> mSelectionProbes;
    const Vector2 mZeroVector;
    bool mLoadDefaultLayout = true;
    bool mSavedGamepadCursorControl = false;
    // Set from the OnOpen that saved the option until the exit restores it.
    bool mHoldsGamepadCursorControl = false;
    // A second screen whose components take part in this screen's free-form selection.
    MenuScreen* mLinkedScreen = nullptr;

    // --- Sub-screens: a screen another menu opened beside itself and keeps a pointer to ---
    // How a sub-screen left the stack: through its own exit, or deleted without one (an immediate
    // removal of the menus, which may be deleting the owner as well).
    enum class SubScreenLeave
    {
        Exited,
        Deleted,
    };
    // Links this screen to `owner` (null unlinks): the owner hears OnSubScreenLeft once when this
    // screen leaves the stack (its exit, or a deletion without one), before it is deleted. An
    // owner that goes first calls ReleaseSubScreen, so neither side keeps a pointer to the other.
    void SetSubScreenOwner(MenuScreen* owner) { mSubScreenOwner = owner; }
    MenuScreen* GetSubScreenOwner() const { return mSubScreenOwner; }
    // `subScreen` (null does nothing) forgets this screen as its owner and linked screen; where it
    // had either, it hears of it (OnSubScreenOwnerReleased) and drops its own pointers to this one.
    void ReleaseSubScreen(MenuScreen* subScreen);
    virtual void OnSubScreenOwnerReleased() {}
    // The linked sub-screen leaves; it is still whole, and deleted soon after. Only an Exited leave
    // may start anything of this screen's own (its exit): a Deleted one may come from a walk that
    // deletes this screen next.
    virtual void OnSubScreenLeft(MenuScreen& subScreen, SubScreenLeave how) {}
    GUIComponent* mMouseOverComponent = nullptr;
    Vector2 mCenter{960.0f, 540.0f};
    Vector2 mSize{1920.0f, 1080.0f};
    double mOpenTime = 0.0;
    Vector2 mLastSelectionDirection;
    float mSelectionRepeatTimer = 0.0f;
    float mInteractDelayTimer = 0.0f;
    std::string mFilePath;
    GUIComponentBox* mBack = nullptr;
    // Set by PlaceInPicture: the letterbox offset the components stand at, and which of them.
    bool mPlacedInPicture = false;
    PictureScope mPictureScope = PictureScope::UnlessTop;
    Vector2 mPictureOffset;
    std::vector<std::pair<GUIComponent*, Vector2>> mPictureFactors;
    GUIComponentImage* mBackground = nullptr;
    GUIComponentAnimation* mAnimatedBackground = nullptr;
    GUIComponentTextBox* mTitleText = nullptr;
    GUIComponentTextBox* mSpoiler = nullptr;
    GUIComponentButton* mConfirmButton = nullptr;
    GUIComponentButton* mCancelButton = nullptr;
    GUIComponent* mSelectedComponent = nullptr;

protected:
    explicit MenuScreen(uint32_t type);
    MenuScreen(uint32_t type, ScreenManager* manager);
    // Appends `component` and registers it as the member `memberName` of kind `kind`.
    void RegisterMemberComponent(GUIComponent* component, const std::string& memberName, uint32_t kind);

    // Kept at the start of each HandleInput.
    HeldMenuFocus mHeldFocus;

private:
    void AdoptComponent(GUIComponent* component, const std::string& dataName);
    // Moves the components PlaceInPicture moves so that they stand at the letterbox offset `offset`.
    void MoveIntoPicture(Vector2 offset);
    void ReportMemberCreated(bool alreadyCreated);
    // Tells the owner once and unlinks it.
    void LeaveSubScreenOwner(SubScreenLeave how);
    // Steps 1 (existence), 5 and 6 of the layout loads.
    bool LayoutExists(const std::string& path);

    MenuScreen* mSubScreenOwner = nullptr;

    // The components of AddSharedRecordComponent; the list only points at them.
    std::vector<std::unique_ptr<GUIComponent>> mSharedRecordComponents;
};

}  // namespace vel
