#pragma once
// GUIComponent: the root of every GUI element (boxes, lines, images, animation components, buttons,
// sliders, text boxes, number boxes, dropdowns). It carries what all kinds share: its own definition
// record (applied by its screen after construction), position and motion, a three-part scale
// (mScale, the animated mScaleModifier and its mScaleTarget), opacity with fading, a colour, a
// flash, attachment to a thing or to another component, its container and parent, the callback
// lists screens hook into, and the virtual operations through which screens drive every kind.
//
// Each frame its screen calls Update (seconds since the last frame), then ShouldDraw and Draw, and
// routes mouse, selection and press events to it. Every sound plays as a 2D sound; an empty cue
// plays nothing. Components belong to the thread that updates and draws the screens: no locks.
#include "Code/GUI/ComponentData.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/FlashState.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel
{

class GUIComponent;
class IGUIComponentContainer;
class InputHandler;
class Language;
class Thing;
struct Drawable;

// The kind bits GetComponentType answers. Callers test bits (0x81 selects boxes and text boxes) or
// compare with TYPE_GUI_TEXT_BOX.
enum EGuiComponentType : uint32_t
{
    TYPE_GUI_NONE = 0,
    TYPE_GUI_BOX = 1,
    TYPE_GUI_LINE = 4,
    TYPE_GUI_IMAGE = 8,
    TYPE_GUI_ANIMATION = 16,
    TYPE_GUI_BUTTON = 32,
    TYPE_GUI_SLIDER = 64,
    TYPE_GUI_TEXT_BOX = 129,  // the box bit plus 128
    TYPE_GUI_NUMBER_BOX = 512,
    TYPE_GUI_DROPDOWN = 1024,
};

// Draw modes of the components' records: the flash tint, the flash over an added colour, the added
// colour.
constexpr uint8_t kFlashDrawMode = 5;
constexpr uint8_t kFlashAddColorDrawMode = 6;
constexpr uint8_t kAddColorDrawMode = 7;

using GUICallback = std::function<void()>;
using GUIComponentCallback = std::function<void(GUIComponent*)>;

class GUIComponent
{
public:
    // At (0, 0), or at `position`; disabled, every field at its start value, then ResetState.
    GUIComponent();
    explicit GUIComponent(Vector2 position);
    GUIComponent(const GUIComponent&) = default;
    GUIComponent& operator=(const GUIComponent&) = default;

    // --- The virtual operations, in the order every kind keeps ---

    // Not hidden, not mSkipDraw, and opacity and scale modifier above 0.
    virtual bool ShouldDraw();
    // Puts the run-time state back (hidden, size, world space, scales, opacities, timers, moves,
    // colour, flags, attachments, data name and tag); the position, enabled and set-up flags, the
    // record, flash, callbacks, container, parent and mSkipDraw stay.
    virtual void ResetState();
    virtual bool HasText();
    virtual void Draw();
    // Whether the kind has something to draw.
    virtual bool HasGraphic();
    // Not hidden, the scale target, scale and target opacity above 0, and HasGraphic.
    virtual bool IsVisible();
    // SetScale with the record's Scale, when the record has data.
    virtual void ResetScale();
    // mScale times mScaleModifier; in world space divided by the camera's zoom.
    virtual float GetEffectiveScale();
    // Starts the record's flash (colour, FlashSpeed, endless, FlashMin to FlashMax), or changes a
    // running one's colour, rate, end and range keeping its phase.
    virtual void ApplyDataFlash();
    // The record's flash from its start.
    virtual void RestartDataFlash();
    virtual void StopFlash();
    // The record's MouseOverSound (its channel kept), then the mouse-over callbacks.
    virtual void OnMouseOver();
    // Fades the mouse-over sound out over StopSoundOnMouseOffDuration when above 0, then the
    // mouse-off callbacks.
    virtual void OnMouseOff();
    virtual void EmptyHookA();
    // The mouse cursor over the screen bounds, with the record's MaxCursorRadius.
    virtual bool IsMouseOver();
    virtual void Disable();
    // IsVisible and enabled.
    virtual bool IsEnabled();
    // The record's UnselectedSound, the unselected callbacks, and the normal colour back when the
    // record has a selected colour.
    virtual void OnUnselected();
    // Called by the screen before it reads its file again; no kind acts on it.
    virtual void OnReload();
    // The kind's own bounds; the base has none (0, 0, 0, 0).
    virtual Rectangle GetBounds();
    // GetBounds, turned into screen coordinates through the camera in world space.
    virtual Rectangle GetScreenBounds();
    // Takes HasData, Name and the whole body of `record`.
    virtual void SetData(const ComponentData& record);
    // The SelectionSound unless `previous` is this component, the selected callbacks, and the
    // selected colour when the record sets all three of its channels.
    virtual void OnSelected(GUIComponent* previous);
    // Fade, the two fade timers, the scale modifier, motion and the flash, for `seconds`.
    virtual void Update(float seconds);
    // The shortcut handlers answer whether they pressed (or tried to press) the component.
    virtual bool HandleKeyShortcut(InputHandler& input);
    virtual bool HandleGamepadShortcut(InputHandler& input);
    virtual bool HandleMouseShortcut(InputHandler& input);
    // The point test of IsPointOver on GetBounds itself, never converted from world space.
    virtual bool ContainsPoint(Vector2 point);
    virtual void SetContainer(IGUIComponentContainer* container);
    // Compound kinds hand matching records to their children.
    virtual void SetChildData(const std::string& recordName, const ComponentData& record);
    virtual bool HandleInput(InputHandler& input, float seconds);
    // The point, truncated to integers, inside the screen bounds (left and top inclusive).
    virtual bool IsPointOver(Vector2 point);
    // False when not visible; the press-attempt callbacks; false when not enabled; then the pressed
    // callbacks and the record's PressSound, and true.
    virtual bool Press(Vector2 position);
    virtual void EmptyHookB(int32_t unused);
    // Direction input reaches a component only between Focus and Unfocus.
    virtual void Focus();
    virtual void Unfocus();
    // Fills `name` with "GUComponent DatamName = <record name>" and returns it.
    virtual std::string& GetDebugName(std::string& name);
    virtual void RefreshText();
    virtual void InvalidateText();
    virtual void SetFont(HashGuid font);
    virtual void SetText(const char* text);
    virtual void SetColor(Color colour);
    virtual void SetColors(Color first, Color second);
    // The kind bits; the base is of no kind.
    virtual uint32_t GetComponentType();
    virtual void SetTextColor(Color colour);
    virtual void SetScale(float scale);
    virtual void MultiplyScale(float factor);
    // Whether the component can take the selection now.
    virtual bool IsActivated();
    virtual void SetPosition(Vector2 position);
    virtual ~GUIComponent();

    // --- The operations every kind shares ---

    void Hide();
    void Show();
    void ShowAndEnable();
    void HideAndDisable();
    void Enable();
    // Fades to opacity 1 (FadeIn) or 0 (FadeOut): over `seconds`, which sets the record's FadeSpeed
    // to 1 / seconds, or at once for 0 seconds.
    void FadeIn(float seconds);
    void FadeOut(float seconds);
    void ClearOpacity();
    void SetTargetOpacityFull();
    void SetTargetOpacityZero();
    // The attached thing's location plus the record's offset (scaled with the thing when the
    // record asks), else the attached component's position plus that offset, else mPosition.
    Vector2 GetPosition();
    // GetPosition, in screen pixels.
    Vector2 GetScreenPosition();
    // Moves the component and any move it is making (its start and destination) by `offset`.
    void MoveBy(Vector2 offset);
    // Starts a move to `destination`: a component at (0, 0), a jump, or one still at its record's
    // offset goes there at once. A destination of (0, 0) means no move.
    void MoveTo(Vector2 destination, bool jump);
    // Not hidden, the scale target, scale and target opacity above 0, for the component and every
    // parent.
    bool IsShownWithParents();
    void SetAllowHardCodedNumbers(bool allow);
    // Starts a flash unless one runs; then its colour, rate and remaining seconds.
    void StartFlash(Color colour, float rate, float seconds);
    // A flash from its start with that colour, rate and remaining seconds.
    void RestartFlash(Color colour, float rate, float seconds);
    // The range of a running flash.
    void SetFlashRange(float minimum, float maximum);
    void CopyFlash(const FlashState& flash);
    // The flash on a draw record of the component: an expired flash is skipped and counted; a
    // running one sets the flash draw mode (6 over the record's AddColor, else 5) and attaches its
    // colour at its strength.
    void ApplyFlashOverlay(Drawable& drawable);
    // A draw record of the component in screen pixels (taking the screen's matrix wherever the
    // camera looks), unless the component lies in the world.
    void PlaceOnScreen(Drawable& drawable) const;
    // The pressed callbacks, then the pressed-component callbacks, in their orders.
    void RunPressedCallbacks();
    // A rectangle of `width` by `height` placed at `position` by the record's justification: x by
    // LEFT, RIGHT or CENTER (0 for any other value), y by TOP or else centred (BOTTOM as CENTER).
    Rectangle PlaceByJustification(Vector2 position, int32_t width, int32_t height) const;

    ComponentData mData;
    FlashState mFlash;
    IGUIComponentContainer* mContainer = nullptr;
    GUIComponent* mParent = nullptr;
    Thing* mAttachedThing = nullptr;
    GUIComponent* mAttachedComponent = nullptr;
    Vector2 mPosition;
    Vector2 mMoveStart;
    Vector2 mMoveTarget;  // (0, 0): no move
    float mMoveProgress = 0.0f;
    float mScale = 1.0f;
    float mScaleModifier = 1.0f;
    float mScaleTarget = 1.0f;
    float mOpacity = 1.0f;
    float mTargetOpacity = 1.0f;
    float mFadeDelay = 0.0f;
    float mFadeInTimer = 0.0f;
    float mFadeOutTimer = 0.0f;
    Color mColor;
    // What ResetState puts into mColor; kinds compare mColor with it to tell a colour was set.
    Color mDefaultColor{3, 2, 1, 0};
    std::vector<GUIComponentCallback> mMouseOverCallbacks;
    std::vector<GUIComponentCallback> mMouseOffCallbacks;
    std::vector<GUICallback> mSelectedCallbacks;
    std::vector<GUIComponentCallback> mSelectedComponentCallbacks;
    std::vector<GUICallback> mUnselectedCallbacks;
    std::vector<GUICallback> mPressAttemptCallbacks;
    std::vector<GUICallback> mPressedCallbacks;
    std::vector<GUIComponentCallback> mPressedComponentCallbacks;
    float mAngle = 0.0f;  // radians
    Vector2 mSetUpPosition;
    std::string mDataName;
    std::string mTag;
    bool mBlockTooltip = false;
    bool mExcludedFromScreenDraw = false;
    bool mSkipDraw = false;
    bool mIsHidden = false;
    bool mIsEnabled = false;
    bool mIsSetUp = false;
    bool mIsInWorldSpace = false;
    int32_t mFixedWidth = 0;
    int32_t mFixedHeight = 0;
    int32_t mMouseOverSoundChannel = 0;
    // When false, the text markup checks the text for hard-coded numbers.
    bool mAllowHardCodedNumbers = true;
    const Language* mLanguage = nullptr;
    uint64_t mReflectionId = 0;
};

}  // namespace vel
