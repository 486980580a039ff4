#pragma once
// ConstantAnimation: an animation that shows one texture for its whole life (type mask 0x20021,
// pool type 2, which serves both Constant and ConstantNoUpdate records). Its cached drawing comes
// with the animation kinds; until then it draws and times itself as every kind does
// (AnimationLeastForm.cpp, ConstantAnimationLeastForm.cpp). It has no members of its own, so its
// copies and moves are the Animation's.
#include "Code/Things/Animations/Animation.h"

namespace vel
{

class ConstantAnimation : public Animation
{
public:
    static constexpr uint32_t kType = 0x20021;
    static constexpr uint8_t kPoolType = 2;

    ConstantAnimation() : Animation(kType) {}

    void PrepareDraw() override;
    void Draw(float depth) override;
    void Update(float dt) override;
    int32_t UpdateChain(float dt) override;
    void SubmitDrawable(uint32_t index) override;
    Rectangle GetLocalBounds(Vector2 location, float zLocation, float scale) const override;
};

}  // namespace vel
