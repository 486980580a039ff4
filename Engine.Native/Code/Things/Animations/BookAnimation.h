#pragma once
// BookAnimation: an animation that pages through the frames of its record's book of textures
// (type mask 0x8021, pool type 0). Paging and movies come with the animation kinds; until then a
// book animation plays as every animation does (see Animation.h).
#include "Code/Things/Animations/Animation.h"

namespace vel
{

class BookAnimation : public Animation
{
public:
    static constexpr uint32_t kType = 0x8021;
    static constexpr uint8_t kPoolType = 0;

    BookAnimation() : Animation(HashGuid(), Vector2(), kType) {}

protected:
    // The slide kind, a book under its own mask.
    explicit BookAnimation(uint32_t type) : Animation(HashGuid(), Vector2(), type) {}
};

}  // namespace vel
