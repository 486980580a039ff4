#include "Code/Things/Animations/SlideAnimation.h"

namespace vel
{

void SlideAnimation::Defaults()
{
    BookAnimation::Defaults();
    mSlide = 0;
    mSlides.clear();
}

}  // namespace vel
