#pragma once
// ScreenManager: the stack of game screens; the application owns one.
//
// Least form: screens are not built yet, so the stack is empty; HotLoadScreens reports through
// sCallRecorder (see Debug/LeastForm.h): "HotLoadScreens".
#include "Debug/LeastForm.h"

namespace vel
{

class ScreenManager
{
public:
    // Reloads the definitions of the screens on the stack.
    void HotLoadScreens();

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
