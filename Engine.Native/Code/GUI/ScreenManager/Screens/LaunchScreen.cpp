#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"

#include "Platform/Os/Memory.h"

namespace vel
{

LaunchScreen* LaunchScreen::Create(ScreenManager& manager)
{
    LaunchScreen* screen = VEL_NEW(LaunchScreen);
    if (screen)
        screen->mScreenManager = &manager;
    return screen;
}

}  // namespace vel
