#pragma once
// SlideAnimation: a book animation that shows one slide of its record's list at a time (type mask
// 0x18021, pool type 1). Its slide show comes with the animation kinds.
//
// Copies copy the slide list; a move takes it over and leaves the source's empty (the book part
// as BookAnimation says).
#include "Code/Things/Animations/BookAnimation.h"

#include <vector>

namespace vel
{

class SlideAnimation : public BookAnimation
{
public:
    static constexpr uint32_t kType = 0x18021;
    static constexpr uint8_t kPoolType = 1;

    SlideAnimation() : BookAnimation(kType) {}
    SlideAnimation(const SlideAnimation& other) = default;
    SlideAnimation(SlideAnimation&& other) = default;
    SlideAnimation& operator=(const SlideAnimation& other) = default;
    SlideAnimation& operator=(SlideAnimation&& other) = default;
    ~SlideAnimation() override = default;

    // Also forgets the slides.
    void Defaults() override;

    // The slide shown, an index into mSlides.
    int32_t mSlide = 0;
    // The textures of the record's slides, in order.
    std::vector<TextureHandle> mSlides;
};

}  // namespace vel
