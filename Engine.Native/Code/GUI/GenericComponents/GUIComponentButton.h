#pragma once
// GUIComponentButton: the clickable element of every menu. A stack of graphics (a highlight under
// everything, the back layer, the normal graphic or its animation, the selection overlay, the front
// layer, the top animation) with a label text box on top. It is pressed by a bound control, a
// keyboard hot key, a gamepad button, or its screen's confirm and click handling; a press runs the
// owner's callbacks, plays the press sound and the press animations. Its screen decides whether it
// is selected (the screen's selected component), unless it is forced selected.
//
// The button owns its label and its three animation children. Main thread only, like every
// component.
#include "Code/GUI/GUIComponent.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/TextureHandle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vel
{

class Control;
class GUIComponentAnimation;
class GUIComponentTextBox;
class MenuScreen;
struct Drawable;

class GUIComponentButton : public GUIComponent
{
public:
    static constexpr uint32_t kComponentType = TYPE_GUI_BUTTON;
    static constexpr int32_t kNoHotkey = -1;
    // The pad's A button.
    static constexpr int32_t kDefaultGamepadButton = 50;
    // How the selected graphic shows while selected.
    static constexpr int32_t kSelectedReplacesGraphic = 0;
    static constexpr int32_t kSelectedAsOverlay = 1;
    static constexpr int32_t kSelectedAsHighlight = 2;

    // `owner` may be null: the button is then selected only when forced.
    explicit GUIComponentButton(MenuScreen* owner);
    GUIComponentButton(const GUIComponentButton&) = delete;
    GUIComponentButton& operator=(const GUIComponentButton&) = delete;
    ~GUIComponentButton() override;

    // --- Graphics: a graphic names an animation definition or a texture; 0 is none ---

    // An animation definition's name plays on the graphic animation; a texture name (or 0) replaces
    // it and the graphic animation goes.
    void SetNormalTexture(HashGuid graphic, bool searchLooseArt);
    // Plays `animation` as the normal graphic (nothing for 0; nothing when it already plays).
    void SetAnimation(HashGuid animation);
    // An animation definition's name plays on the selection overlay; 0 clears the texture only.
    void SetSelectedTexture(HashGuid graphic);
    void SetHoverTexture(HashGuid graphic);
    void SetBackTexture(HashGuid graphic);
    void SetFrontTexture(HashGuid graphic);
    // The record's Graphic (or AlternateGraphic) through the glyph translation, as the normal graphic.
    void RefreshGraphicGlyph();
    void RefreshAlternateGraphicGlyph();

    // --- The label ---

    // The display text of `textId`, keeping the id.
    void SetLocalizedText(const char* textId);
    // The first alternate text the record sets (the mouse one under UseMouse).
    void ShowAlternateText();
    void AppendText(const char* text);
    void SetTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string GetTextCopy() const;
    void SetTextScale(float scale);
    // The record's TextScale, when the button was built from a record.
    void ApplyTextScale();
    // The record's Font, then NonEnglishFont outside English, when the button was built from a record.
    void ApplyFonts();

    // --- Selection, press sources and state ---

    // Forced, or visible and its screen's selected component.
    bool IsSelected();
    // Forces the selection on (with OnSelected when not selected yet) or off (with OnUnselected).
    void Select();
    void Deselect();
    void SetControl(Control* control) { mControl = control; }
    void SetHotkey(int32_t key) { mHotkey = key; }
    // Also enables the pad shortcut.
    void SetGamepadButton(int32_t button);
    void SetGamepadShortcut(bool enabled) { mGamepadShortcutEnabled = enabled; }
    // Without animations; disabling under RemoveFormattingOnDisable suppresses the label's formats.
    void SetEnabled(bool enabled);
    void DisableSelection() { mSelectable = false; }

    // --- The base's slots ---

    void ResetState() override;
    bool HasText() override;
    void Draw() override;
    // The label when it shows; else the graphic animation unless it fades out or is disabled; else
    // the normal texture.
    bool HasGraphic() override;
    void RestartDataFlash() override;
    void StopFlash() override;
    void OnMouseOver() override;
    void OnMouseOff() override;
    // Disabled with the disabled animations.
    void Disable() override;
    // Enabled, and visible or UseableWhenFadedOut.
    bool IsEnabled() override;
    void OnUnselected() override;
    // The label's text rectangle with UseTextArea; else the fixed size (or the texture's) by the
    // justification (BOTTOM taken as CENTER) plus the area offsets, joined with the label's
    // rectangle under AddTextArea.
    Rectangle GetBounds() override;
    void SetData(const ComponentData& record) override;
    void OnSelected(GUIComponent* previous) override;
    void Update(float seconds) override;
    // The hot key went down: the press's result.
    bool HandleKeyShortcut(InputHandler& input) override;
    // The pad button went down (pad shortcut on): true, whatever the press answered.
    bool HandleGamepadShortcut(InputHandler& input) override;
    bool HandleMouseShortcut(InputHandler& input) override;
    // False without a texture and without a fixed size.
    bool ContainsPoint(Vector2 point) override;
    void SetContainer(IGUIComponentContainer* container) override;
    // The bound control went down: the press's result.
    bool HandleInput(InputHandler& input, float seconds) override;
    bool IsPointOver(Vector2 point) override;
    // Disabled: the DisabledPressSound and false. Else the pressed callbacks, then (built from a
    // record) ForceSelectOnClick, ForceDeselectOnClick (which disables the button), the PressSound
    // and the press animations, and true.
    bool Press(Vector2 position) override;
    std::string& GetDebugName(std::string& name) override;
    void RefreshText() override;
    void SetFont(HashGuid font) override;
    void SetText(const char* text) override;
    void SetColor(Color colour) override { mButtonColor = colour; }
    uint32_t GetComponentType() override { return kComponentType; }
    void SetTextColor(Color colour) override;
    // The scale of the button and of its label.
    void SetScale(float scale) override;
    // The button's scale only.
    void MultiplyScale(float factor) override { mScale *= factor; }
    bool IsActivated() override;
    void SetPosition(Vector2 position) override;

    // --- Children and state, for the owner and tools ---

    GUIComponentTextBox* GetTextBox() const { return mTextBox.get(); }
    GUIComponentAnimation* GetGraphicAnimation() const { return mGraphicAnimation.get(); }
    GUIComponentAnimation* GetSelectedAnimation() const { return mSelectedAnimation.get(); }
    GUIComponentAnimation* GetTopAnimation() const { return mTopAnimation.get(); }

    Control* mControl = nullptr;
    int32_t mHotkey = kNoHotkey;
    int32_t mGamepadButton = kDefaultGamepadButton;
    bool mGamepadShortcutEnabled = false;
    bool mSelectable = true;
    Color mButtonColor{0xFFFFFFFFu};
    bool mForceSelected = false;
    TextureHandle mSelectedTexture;
    TextureHandle mHoverTexture;
    TextureHandle mNormalTexture;
    TextureHandle mBackTexture;
    TextureHandle mFrontTexture;
    int32_t mSelectedGraphicStyle = kSelectedAsOverlay;
    MenuScreen* mOwner = nullptr;

private:
    TextureHandle FetchTexture(HashGuid graphic, bool searchLooseArt) const;
    // The graphic animation (or the selection overlay), made at the button's position with its
    // record when missing.
    GUIComponentAnimation& GraphicAnimation();
    GUIComponentAnimation& SelectedAnimation();
    void DrawLayer(const Drawable& layer, TextureHandle texture, Vector2 offset, bool mirrored);
    void PlayDataSound(const SoundCue& cue);
    bool SuppressesFormatsUnderCursor() const;

    std::unique_ptr<GUIComponentAnimation> mGraphicAnimation;
    std::unique_ptr<GUIComponentAnimation> mTopAnimation;
    std::unique_ptr<GUIComponentAnimation> mSelectedAnimation;
    std::unique_ptr<GUIComponentTextBox> mTextBox;
};

}  // namespace vel
