#pragma once
// DatalessAnimation: an animation made without a data record, showing a texture by name (type
// mask 0x40021, pool type 4). Its texture path, shared record and shared lists come with the
// animation kinds; until then ReleaseStatics has nothing to release and the two set-ups are
// stand-ins (DatalessAnimationLeastForm.cpp).
#include "Code/Things/Animations/Animation.h"

namespace vel
{

class DatalessAnimation : public Animation
{
public:
    static constexpr uint32_t kType = 0x40021;
    static constexpr uint8_t kPoolType = 4;

    DatalessAnimation() : Animation(HashGuid(), Vector2(), kType) {}

    // Shows the texture at the location, or on the thing, drawn with the draw offset.
    void InitAtLocation(HashGuid texturePath, Vector2 location, Vector2 drawOffset);
    void InitOnThing(HashGuid texturePath, Thing* thing, Vector2 drawOffset);

    // Frees the kind's static lists; called by GameDataManager::Release after the records.
    static void ReleaseStatics() {}
};

}  // namespace vel
