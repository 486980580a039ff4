#pragma once
// GUIComponentDropdown: the option widget with a label, a value text its owner writes and one
// expand arrow. It has no value or input of its own: its owner reacts to its press through the
// pressed callbacks (the settings screens open the resolution choice). Main thread only.
#include "Code/GUI/GenericComponents/GUIComponentOptionFrame.h"

#include <cstdint>

namespace vel
{

class GUIComponentDropdown : public GUIComponentOptionFrame
{
public:
    static constexpr uint32_t kComponentType = TYPE_GUI_DROPDOWN;
    static constexpr const char* kValueTextDataName = "OptionDropdownValueText";
    static constexpr const char* kExpandArrowDataName = "OptionDropdownExpandArrow";

    explicit GUIComponentDropdown(MenuScreen* owner);

    uint32_t GetComponentType() override { return kComponentType; }

    GUIComponentAnimation* GetExpandArrow() const { return mExpandArrow; }

private:
    GUIComponentAnimation* mExpandArrow = nullptr;
};

}  // namespace vel
