#include "Code/Rendering/ColorGradingComponent.h"

namespace vel
{

bool ColorGradingComponent::sColorGradingScreenshot = false;

}  // namespace vel
