#include "Code/Things/Animations/BookAnimation.h"

namespace vel
{

void BookAnimation::Defaults()
{
    Animation::Defaults();
    mMovie.reset();
    mLastDrawTexture = TextureHandle();
    mFrameChanged = false;
}

}  // namespace vel
