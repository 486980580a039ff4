#pragma once
// What the developer pickers (the map picker and the debug-key screen) share: their filters'
// case-blind text, the page arrows' fades and the debug key that opens and closes one of them.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace vel
{

class GameScreen;
class GUIComponentButton;

// `text` in lower case (ASCII letters only).
std::string LowerCasePickerText(std::string text);

// The left arrow shown while there is a page before `page`, the right one while there is one after
// it, each fading over `seconds`; a null arrow is skipped.
void FadePickerArrows(GUIComponentButton* left, GUIComponentButton* right, int32_t page, int32_t lastPage, float seconds);

// A developer screen's key: when `pressed` and the game has a screen manager, every developer
// screen closes and, unless one of `screenType` was among them, the screen `make` builds (and
// initialises) is pushed. True when one was pushed.
bool ToggleDeveloperScreen(bool pressed, uint32_t screenType, const std::function<GameScreen*()>& make);

}  // namespace vel
