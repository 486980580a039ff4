#pragma once
// GUIComponentNumBox: the option widget of the settings screens that holds a value within a range
// and changes it in steps: a click on its left or right arrow steps once (holding repeats after
// mRepeatDelay, every mRepeatInterval, silently), and while focused left/right input steps (by
// discrete presses in integer and string-list modes, repeating for float ranges). It shows the
// value as an integer, a percentage, two decimals or an entry of a list of text ids. An arrow at
// its limit fades out. Main thread only, like every component.
#include "Code/GUI/GenericComponents/GUIComponentOptionFrame.h"

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vel
{

class GUIComponentNumBox : public GUIComponentOptionFrame
{
public:
    static constexpr uint32_t kComponentType = TYPE_GUI_NUMBER_BOX;
    static constexpr const char* kValueTextDataName = "OptionNumBoxValueText";
    static constexpr const char* kLeftArrowDataName = "OptionNumBoxLeftArrow";
    static constexpr const char* kRightArrowDataName = "OptionNumBoxRightArrow";
    // Direction input of float ranges beyond this steps.
    static constexpr float kDirectionThreshold = 0.3f;

    explicit GUIComponentNumBox(MenuScreen* owner);

    // Clamps into [mMin, mMax] (a NaN gives mMax), plays the step sound (not for the first value,
    // nor while a repeat runs), shows the value, fades the arrows at the limits and notifies when
    // asked (also for an unchanged value).
    void SetValue(float value, bool notify);
    float GetValue() const { return mValue; }
    // Ignored unless min < max with both finite. The step is a fiftieth of the range (rounded up)
    // in integer mode, else 10 above a range of 1000, else a two-hundredth (at least 0.02, else
    // 0.01). The value is not clamped again.
    void SetRange(float minimum, float maximum);
    void SetIntegerMode();
    // The value indexes `textIds` (not owned; `count` entries), starting at `currentIndex`
    // (reported and clamped when outside the list). A null or empty list shows nothing.
    void SetStringList(const char* const* textIds, size_t count, int32_t currentIndex);

    // --- The base's slots ---

    // Nothing while locked. Focused: MoveLeft/MoveRight (or the pad's or the arrow keys' left and
    // right) step once per press in integer and string-list modes, any direction input repeats for
    // float ranges. Under
    // UseMouse: Select on an arrow steps, holding repeats. True only for a focused step.
    bool HandleInput(InputHandler& input, float seconds) override;
    // The first push of the focus steps at once, whatever a click armed the repeat with.
    void Focus() override;
    void Unfocus() override;
    uint32_t GetComponentType() override { return kComponentType; }

    GUIComponentAnimation* GetLeftArrow() const { return mLeftArrow; }
    GUIComponentAnimation* GetRightArrow() const { return mRightArrow; }

    float mValue = 0.0f;
    float mStep = 1.0f;
    float mMin = 0.0f;
    float mMax = FLT_MAX;
    bool mIntegerMode = false;
    bool mStringListMode = false;
    const char* const* mStrings = nullptr;
    size_t mStringCount = 0;
    bool mHasValue = false;
    bool mFocused = false;
    bool mInputLocked = false;
    float mRepeatTimer = 0.0f;
    float mRepeatDelay = 0.6f;
    float mRepeatInterval = 0.05f;
    bool mPercentMode = false;
    std::vector<GUIComponentCallback> mValueChangedCallbacks;

private:
    void StepBy(float amount);
    void ShowValue();
    void PlayRecordSound(const SoundCue& cue);

    GUIComponentAnimation* mLeftArrow = nullptr;
    GUIComponentAnimation* mRightArrow = nullptr;
};

}  // namespace vel
