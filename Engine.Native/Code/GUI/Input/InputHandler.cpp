#include "Code/GUI/Input/InputHandler.h"

namespace vel
{

uint8_t InputHandler::MousePlayerIndex = 0;

}  // namespace vel
