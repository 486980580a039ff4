#include "Code/GUI/ScreenManager/ShellScreen.h"

namespace vel
{

ShellScreen::ShellScreen(ScreenManager* manager) : ShellScreen(kType, manager)
{
}

ShellScreen::ShellScreen(uint32_t type, ScreenManager* manager) : MenuScreen(type, manager)
{
    mBlocksInputBelow = true;
}

}  // namespace vel
