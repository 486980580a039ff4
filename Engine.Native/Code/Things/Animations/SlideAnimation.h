#pragma once
// SlideAnimation: a book animation that shows one slide of its record's list at a time (type mask
// 0x18021, pool type 1). Its slide list comes with the animation kinds.
#include "Code/Things/Animations/BookAnimation.h"

namespace vel
{

class SlideAnimation : public BookAnimation
{
public:
    static constexpr uint32_t kType = 0x18021;
    static constexpr uint8_t kPoolType = 1;

    SlideAnimation() : BookAnimation(kType) {}
};

}  // namespace vel
