#pragma once
// TextComponent: the text boxes a thing shows above itself. Text on things comes with the text
// system; until then the component answers its type code, and its boxes are a stand-in
// (TextComponentLeastForm.cpp).
#include "Code/Debug/LeastForm.h"
#include "Code/Things/Components/ThingComponent.h"

#include <vector>

namespace vel
{

struct Rectangle;

// A laid-out text box's measurements: its widest line and the height of all its lines.
struct TextBoxMeasure
{
    float mWidestLineWidth = 0.0f;
    float mTotalHeight = 0.0f;
};

class TextComponent : public ThingComponent
{
public:
    explicit TextComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Text; }
    // Shows each box's localised display name or description again (a text file changed).
    void ShowDataTexts();
    // The screen rectangles (design space) of the boxes shown now.
    std::vector<Rectangle> GetTextBoxScreenRects() const;
    // The measurements of the boxes shown now (animations fit their scale to them).
    std::vector<TextBoxMeasure> GetTextBoxMeasures() const;
    // Every box fades toward the opacity `target`; a rate above 0 also becomes each box's fade
    // rate (opacity per second), as a ModifyTextBox call's "FadeTarget" and "FadeDuration" set them.
    void SetFadeTarget(float target, float rate);

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
