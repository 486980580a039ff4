/*
 * Builds the option frame on its value text's data name and adds one arrow.
 */
#include "Code/GUI/GenericComponents/GUIComponentDropdown.h"

namespace vel
{

GUIComponentDropdown::GUIComponentDropdown(MenuScreen* owner) : GUIComponentOptionFrame(owner, kValueTextDataName)
{
    mExpandArrow = AddArrow(kExpandArrowDataName);
}

}  // namespace vel
