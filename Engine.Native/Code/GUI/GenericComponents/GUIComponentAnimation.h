#pragma once
// A GUI element that shows one runtime animation: the requests to play an animation by name and to
// play the element's own graphic again. Animations come with the animation runtime; until then
// both requests are stand-ins and nothing plays (GUIComponentAnimationLeastForm.cpp). Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/GUIComponent.h"

#include <cstdint>
#include <string>

namespace vel
{

class GUIComponentAnimation : public GUIComponent
{
public:
    static constexpr uint32_t kComponentType = TYPE_GUI_ANIMATION;

    uint32_t GetComponentType() override { return kComponentType; }

    // Plays the named animation from `startFrameOffset`; an empty name does nothing.
    void SetAnimation(const std::string& name, int32_t startFrameOffset, bool fromTexture);
    // Plays the element's own graphic again, from its first frame.
    void PlayGraphic();
    // Whether an animation plays on the element now.
    bool IsPlayingAnimation() const;

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
