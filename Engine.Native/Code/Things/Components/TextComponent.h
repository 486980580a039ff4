#pragma once
// TextComponent: the text boxes a thing shows above itself.
//
// Least form: text on things is not built yet. The component answers its type code and holds no
// boxes, so its Reset has nothing to return to the pool.
#include "Code/Things/Components/ThingComponent.h"

namespace vel
{

class TextComponent : public ThingComponent
{
public:
    explicit TextComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Text; }
    // Shows each box's localised display name or description again (a text file changed); this
    // form holds no boxes, so there is nothing to show.
    void ShowDataTexts() {}
};

}  // namespace vel
