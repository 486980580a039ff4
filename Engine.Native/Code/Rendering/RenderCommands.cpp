#include "Rendering/RenderCommands.h"

namespace vel
{

bool RenderCommands::sDoZPass = true;

}  // namespace vel
