#pragma once
// TextComponent: the text boxes a thing shows above itself. Text on things comes with the text
// system; until then the component answers its type code, and its boxes are a stand-in
// (TextComponentLeastForm.cpp).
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
};

}  // namespace vel
