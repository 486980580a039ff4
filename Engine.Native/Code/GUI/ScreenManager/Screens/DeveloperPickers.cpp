/*
 * Small stateless helpers for the picker screens, which pass in their own page numbers, arrows and
 * screen factory.
 */
#include "Code/GUI/ScreenManager/Screens/DeveloperPickers.h"

#include "Code/App.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"

#include <cctype>

namespace vel
{

std::string LowerCasePickerText(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void FadePickerArrows(GUIComponentButton* left, GUIComponentButton* right, int32_t page, int32_t lastPage, float seconds)
{
    if (left != nullptr)
    {
        if (page > 0)
            left->FadeIn(seconds);
        else
            left->FadeOut(seconds);
    }
    if (right != nullptr)
    {
        if (page < lastPage)
            right->FadeIn(seconds);
        else
            right->FadeOut(seconds);
    }
}

bool ToggleDeveloperScreen(bool pressed, uint32_t screenType, const std::function<GameScreen*()>& make)
{
    ScreenManager* screens = App::Exists() ? App::Instance()->GetScreenManager() : nullptr;
    if (!pressed || screens == nullptr)
        return false;
    // Asked before ExitDebugScreens, since afterwards the open screen could no longer be found and
    // the key would reopen it instead of closing it.
    const bool open = screens->HasScreen(screenType);
    screens->ExitDebugScreens();
    if (open)
        return false;
    GameScreen* screen = make();
    screen->Init(screens, "");
    screens->PushScreen(screen);
    return true;
}

}  // namespace vel
