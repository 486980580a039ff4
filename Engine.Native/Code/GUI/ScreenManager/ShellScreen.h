#pragma once
// ShellScreen: the base of the front-end menus built in code rather than only from their layout
// (the credits, the announcements and patch notes, the profile screen, the settings, language and
// resolution screens). A shell screen blocks the input of the screens below it unless its subclass
// clears the flag. Each subclass's constructor calls its own CreateComponents once, after its
// fields are set: it creates the standard pieces and its own components, attaches their callbacks,
// loads its layout and moves its components by the screen offset. Main thread only.
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"

#include <string>
#include <vector>

namespace vel
{

class ShellScreen : public MenuScreen
{
public:
    // The Shell bit with those of the menu screens.
    static constexpr uint32_t kType = 0xB;

    explicit ShellScreen(ScreenManager* manager);
    const char* GetName() const override { return "ShellScreen"; }

    // A plain option button of this screen for list-like menus: appended to the component list,
    // configured by the layout records of `name` (its data name), pressed with a copy of
    // `callbacks` and captioned with `text` as given (no text-key lookup). Every option button is
    // the member "button"; the screen owns them all. `position` is not used: the caller or the
    // layout places the button, which is neither selected nor given the cursor here.
    GUIComponentButton* CreateOptionButton(const std::string& text, Vector2 position, const std::string& name,
                                           const std::vector<GUICallback>& callbacks);

protected:
    // A subclass of its own type (the shell bits kept).
    ShellScreen(uint32_t type, ScreenManager* manager);
    virtual void CreateComponents() = 0;

private:
    bool mOptionButtonRegistered = false;
};

}  // namespace vel
