#include "Rendering/DrawManager.h"

namespace vel
{

bool DrawManager::sEffectReloadRequested = false;

}  // namespace vel
