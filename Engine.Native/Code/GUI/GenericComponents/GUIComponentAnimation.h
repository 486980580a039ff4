#pragma once
// A GUI element that shows one runtime animation: the requests to play an animation by name and to
// play the element's own graphic again, and what its owners ask of the playing one (its name, its
// current texture, whether it reached its end frame, its bounds). The animation runtime does not
// draw GUI animations yet: until it does, the element keeps the name of what it was asked to play
// and shows one still picture of it, without frames (GUIComponentAnimationLeastForm.cpp). Main
// thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/GUIComponent.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/TextureHandle.h"

#include <cstdint>
#include <string>

namespace vel
{

class GUIComponentAnimation : public GUIComponent
{
public:
    static constexpr uint32_t kComponentType = TYPE_GUI_ANIMATION;

    GUIComponentAnimation() = default;
    explicit GUIComponentAnimation(Vector2 position) : GUIComponent(position) {}

    uint32_t GetComponentType() override { return kComponentType; }
    // The playing animation stops, then the base state.
    void ResetState() override;
    void Draw() override;
    // The frame of the playing animation centred on the position, scaled by ScaleX and ScaleY times
    // the scale; the empty rectangle without an animation.
    Rectangle GetBounds() override;
    // The tint, at once.
    void SetColor(Color colour) override { mAnimationColor = colour; }

    // Plays the animation `id` from `startFrameOffset`; id 0 does nothing, and the animation that
    // already plays restarts in place. `fromTexture`: the id names a texture, not an animation.
    void SetAnimation(HashGuid id, int32_t startFrameOffset, bool fromTexture);
    // The same by name; an empty name does nothing.
    void SetAnimation(const std::string& name, int32_t startFrameOffset, bool fromTexture);
    // SetAnimation with the from-texture flag set exactly when no animation definition is named `id`.
    void SetAnimationOrTexture(HashGuid id);
    // Plays the element's own graphic again, from its first frame.
    void PlayGraphic();
    // Stops and releases the playing animation.
    void CancelAnimation();
    // Whether an animation plays.
    bool HasAnimation() const { return !mAnimationName.empty(); }
    // The playing animation's name; the empty string without one.
    const std::string& GetAnimationName() const { return mAnimationName; }
    // The playing animation's current texture (invalid without one).
    TextureHandle GetCurrentTexture() const { return mTexture; }
    // Whether the playing animation arrived at its end frame (true without one).
    bool IsAtEndFrame() const;

    Color mAnimationColor{255, 255, 255, 255};

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

private:
    std::string mAnimationName;
    TextureHandle mTexture;
    float mDefinitionScale = 1.0f;
};

}  // namespace vel
