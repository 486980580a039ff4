#include "Code/GUI/Input/InputHandler.h"

namespace vel
{

namespace
{
constexpr uint8_t kGamepadSlotCount = 4;
}  // namespace

uint8_t InputHandler::MousePlayerIndex = 0;

int32_t InputHandler::GetNumConnectedControllers()
{
    int32_t count = 0;
    for (uint8_t pad = 0; pad < kGamepadSlotCount; ++pad)
        count += PlatformInput::IsGamepadConnected(pad) ? 1 : 0;
    return count;
}

}  // namespace vel
