#pragma once
// DatalessAnimation: an animation made without a data record, showing a texture by name (type
// mask 0x40021, pool type 4). Its texture path and its shared lists come with the animation kinds;
// until then ReleaseStatics has nothing to release, it draws and times itself as every kind does
// (AnimationLeastForm.cpp) and its two set-ups are stand-ins (DatalessAnimationLeastForm.cpp). It
// has no members of its own, so its copies and moves are the Animation's.
#include "Code/Things/Animations/Animation.h"

namespace vel
{

class DatalessAnimation : public Animation
{
public:
    static constexpr uint32_t kType = 0x40021;
    static constexpr uint8_t kPoolType = 4;

    DatalessAnimation() : Animation(kType) {}

    void PrepareDraw() override;
    void Draw(float depth) override;
    void Update(float dt) override;
    int32_t UpdateChain(float dt) override;
    void SubmitDrawable(uint32_t index) override;
    Rectangle GetLocalBounds(Vector2 location, float zLocation, float scale) const override;

    // Shows the texture at the location, or on the thing, drawn with the draw offset.
    void InitAtLocation(HashGuid texturePath, Vector2 location, Vector2 drawOffset);
    void InitOnThing(HashGuid texturePath, Thing* thing, Vector2 drawOffset);

    // Frees the kind's static lists; called by GameDataManager::Release after the records.
    static void ReleaseStatics() {}
};

}  // namespace vel
