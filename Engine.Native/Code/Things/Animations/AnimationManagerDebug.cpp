// The developer tools of the animation managers: data hot reload.
#include "Code/Things/Animations/AnimationManager.h"

#include "Code/Things/Animations/Animation.h"

namespace vel
{

void AnimationManager::ReloadAnimationData(const char* path)
{
    // By index: a reload builds components, never lists or unlists an animation.
    for (size_t i = 0; i < mAnimations.size(); ++i)
        mAnimations[i]->HotLoad(path);
}

}  // namespace vel
