#pragma once
// ConstantAnimation: an animation that shows one texture for its whole life (type mask 0x20021,
// pool type 2, which serves both Constant and ConstantNoUpdate records). Its cached drawing comes
// with the animation kinds.
#include "Code/Things/Animations/Animation.h"

namespace vel
{

class ConstantAnimation : public Animation
{
public:
    static constexpr uint32_t kType = 0x20021;
    static constexpr uint8_t kPoolType = 2;

    ConstantAnimation() : Animation(HashGuid(), Vector2(), kType) {}
};

}  // namespace vel
