#pragma once
// GUIComponentSlider: the horizontal value bar of the settings screens. A track image, a fill
// image cut to the value, a label and a value text showing the value as a percentage. The value
// is a fraction in [0, 1]; its owner maps it onto its own range and hears of every change through
// mValueChangedCallbacks. The mouse sets it by holding Select over the track; while focused, any
// direction input moves it. A new slider ignores input until Select is seen released, so the
// press that opened its screen cannot move it. Main thread only, like every component.
#include "Code/GUI/GUIComponent.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vel
{

class GUIComponentImage;
class GUIComponentTextBox;
class MenuScreen;

class GUIComponentSlider : public GUIComponent
{
public:
    static constexpr uint32_t kComponentType = TYPE_GUI_SLIDER;
    // The data name of the value text, whose record its screen hands over by SetChildData.
    static constexpr const char* kValueTextDataName = "OptionSliderValueText";
    // Direction input below this (summed over the pad, the stick and the keys) moves nothing.
    static constexpr float kDirectionThreshold = 0.5f;

    // `owner` is kept for the screen's own use; the slider never reads it.
    explicit GUIComponentSlider(MenuScreen* owner);
    GUIComponentSlider(const GUIComponentSlider&) = delete;
    GUIComponentSlider& operator=(const GUIComponentSlider&) = delete;
    ~GUIComponentSlider() override;

    // Clamps into [0, 1] (NaN and anything not above 0 give 0, 1 or more gives 1), notifies every
    // callback when asked (also for an unchanged value) and shows the percentage ("%50" in Turkish).
    void SetValue(float value, bool notify);
    float GetValue() const { return mValue; }
    // The label shows the display text of `textId`.
    void SetLabel(const char* textId);
    // The fallback bar size, used while the record has no Width/Height and the track no texture.
    void SetBarSize(int32_t width, int32_t height);
    void SetBackGraphic(HashGuid graphic);
    void SetFillGraphic(HashGuid graphic);
    int32_t GetBarWidth();
    int32_t GetBarHeight();
    // The rectangle of the mouse drag: the bar at the fill image, centred by CENTER justifications.
    Rectangle GetBarRectangle();
    // The value of the cursor's x along the drag range, notifying.
    void SetValueFromCursor(Vector2 cursor);

    // --- The base's slots ---

    void Draw() override;
    // The label shows the selected colour while the cursor is over the slider or the slider has
    // its screen's selection.
    void OnMouseOver() override;
    void OnMouseOff() override;
    void OnSelected(GUIComponent* previous) override;
    void OnUnselected() override;
    Rectangle GetBounds() override;
    void SetData(const ComponentData& record) override;
    void Update(float seconds) override;
    // The value text takes the record of its data name.
    void SetChildData(const std::string& recordName, const ComponentData& record) override;
    // Never consumes the input.
    bool HandleInput(InputHandler& input, float seconds) override;
    void Focus() override;
    void Unfocus() override;
    uint32_t GetComponentType() override { return kComponentType; }
    // Setting the scale of a slider multiplies it, with the fallback bar size and both images.
    void SetScale(float scale) override { MultiplyScale(scale); }
    void MultiplyScale(float factor) override;
    bool IsActivated() override;
    // Moves the images with the slider; the texts are placed when drawn.
    void SetPosition(Vector2 position) override;

    GUIComponentImage* GetBackImage() const { return mBackImage.get(); }
    GUIComponentImage* GetFillImage() const { return mFillImage.get(); }
    GUIComponentTextBox* GetLabel() const { return mLabel.get(); }
    GUIComponentTextBox* GetValueText() const { return mValueText.get(); }

    MenuScreen* mOwner = nullptr;
    bool mFocused = false;
    bool mAwaitSelectRelease = true;
    int32_t mBarWidth = 64;
    int32_t mBarHeight = 10;
    std::vector<GUIComponentCallback> mValueChangedCallbacks;
    float mFillMin = 0.0f;
    // A full slider shows 95 % of its fill texture.
    float mFillMax = 0.95f;
    float mValue = 0.0f;
    int32_t mDragInsetLeft = 15;
    int32_t mDragWidthAdjust = -32;

private:
    bool mMouseOver = false;
    bool mSelected = false;
    std::unique_ptr<GUIComponentImage> mBackImage;
    std::unique_ptr<GUIComponentImage> mFillImage;
    std::unique_ptr<GUIComponentTextBox> mLabel;
    std::unique_ptr<GUIComponentTextBox> mValueText;
};

}  // namespace vel
