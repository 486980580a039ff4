#pragma once
// TextComponent: the text boxes a thing shows above itself. Text on things comes with the text
// system; until then the component answers its type code, and its boxes are a stand-in
// (TextComponentLeastForm.cpp).
#include "Code/Things/Components/ThingComponent.h"

#include <vector>

namespace vel
{

struct Rectangle;

class TextComponent : public ThingComponent
{
public:
    explicit TextComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Text; }
    // Shows each box's localised display name or description again (a text file changed).
    void ShowDataTexts();
    // The screen rectangles (design space) of the boxes shown now.
    std::vector<Rectangle> GetTextBoxScreenRects() const;
};

}  // namespace vel
