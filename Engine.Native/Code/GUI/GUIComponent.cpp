#include "Code/GUI/GUIComponent.h"

namespace vel
{

void GUIComponent::FadeOut(float seconds)
{
    mTargetOpacity = 0.0f;
    if (seconds != 0.0f)
        mFadeSpeed = 1.0f / seconds;
    else
        mOpacity = 0.0f;
}

void GUIComponent::SetOpacityFull()
{
    mOpacity = 1.0f;
    mTargetOpacity = 1.0f;
}

}  // namespace vel
