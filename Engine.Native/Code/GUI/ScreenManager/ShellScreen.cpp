#include "Code/GUI/ScreenManager/ShellScreen.h"

#include "Code/GUI/GenericComponents/GUIComponentButton.h"

namespace vel
{

ShellScreen::ShellScreen(ScreenManager* manager) : ShellScreen(kType, manager)
{
}

ShellScreen::ShellScreen(uint32_t type, ScreenManager* manager) : MenuScreen(type, manager)
{
    mBlocksInputBelow = true;
}

GUIComponentButton* ShellScreen::CreateOptionButton(const std::string& text, Vector2 /*position*/,
                                                    const std::string& name, const std::vector<GUICallback>& callbacks)
{
    auto* button = new GUIComponentButton(this);
    // The first option button takes the member name; the later ones share it by design, so they
    // are held by the screen without a second registration (which would report a duplicate).
    if (!mOptionButtonRegistered)
    {
        RegisterMemberComponent(button, "button", TYPE_GUI_BUTTON);
        mOptionButtonRegistered = true;
    }
    else
        AddSharedRecordComponent(button, name);
    button->mDataName = name;
    button->mPressedCallbacks = callbacks;
    button->SetText(text.c_str());
    return button;
}

}  // namespace vel
