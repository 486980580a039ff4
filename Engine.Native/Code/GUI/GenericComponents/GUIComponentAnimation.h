#pragma once
// A GUI element that shows one runtime animation (a sprite book, a slide show, a constant
// animation, or a texture-only animation made from a texture name). The element makes the
// animation in the GUI layer of the animation runtime (or the launch layer), advances it itself
// once per update, places, scales, tints and turns it from its own fields, submits it for drawing
// inside its own Draw, follows the record's ChainTo when it ends, and releases it when it stops or
// dies. Main thread only.
//
// The animation is made without registering it in its layer: the layer's own update and draw
// gathering never see it, so it is stepped and drawn once per frame, by this element, in the order
// the screen draws its components. Its entity carries SkipUpdate from its creation until the
// element's first update that may advance it, so the layer's frame systems leave it alone until
// then.
#include "Code/GUI/GUIComponent.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/TextureHandle.h"

#include <cstdint>
#include <string>

namespace vel
{

class Animation;
class AnimationManager;

class GUIComponentAnimation : public GUIComponent
{
public:
    static constexpr uint32_t kComponentType = TYPE_GUI_ANIMATION;

    GUIComponentAnimation() = default;
    explicit GUIComponentAnimation(Vector2 position) : GUIComponent(position) {}
    GUIComponentAnimation(const GUIComponentAnimation&) = delete;
    GUIComponentAnimation& operator=(const GUIComponentAnimation&) = delete;
    // Releases the playing animation.
    ~GUIComponentAnimation() override;

    uint32_t GetComponentType() override { return kComponentType; }
    // The playing animation is released, then the base state; the tint stays.
    void ResetState() override;
    // Submits the animation and its chain at once: tinted with the tint whose alpha is scaled by the
    // opacity, at the position, scaled by the definition's Scale times the scale and modifier (and
    // the camera zoom with ScaleWithZoom).
    void Draw() override;
    // False without an animation, for the record's FadeOutAnimation and for a definition that
    // fades itself out (StartAlpha above 0, EndAlpha 0 or less); else the base answer.
    bool HasGraphic() override;
    // The base flash, then the animation's flash re-timed with the record's colour and speed.
    void ApplyDataFlash() override;
    void StopFlash() override;
    // The frame rectangle centred on the position, scaled about its centre by ScaleX and ScaleY
    // times the scale and the definition's Scale; the empty rectangle without an animation.
    Rectangle GetBounds() override;
    // Advances the animation (unless its definition plays only while visible and the element is
    // transparent), starts its ChainTo when it ends, reloads a changed texture, fades the tint
    // toward a set colour at ColorChangeSpeed, then the base update.
    void Update(float seconds) override;
    std::string& GetDebugName(std::string& name) override;
    // The tint, at once.
    void SetColor(Color colour) override { mAnimationColor = colour; }
    void SetPosition(Vector2 position) override;

    // Plays the animation `id`, `startFrameOffset` frames in: id 0 does nothing; the animation that
    // already plays restarts in place; otherwise the playing one is released first and, when
    // nothing can be made of `id`, the element stays without animation. `fromTexture`: the id
    // names a texture to show, not an animation.
    void SetAnimation(HashGuid id, int32_t startFrameOffset, bool fromTexture);
    // The same by name; an empty name does nothing.
    void SetAnimation(const std::string& name, int32_t startFrameOffset, bool fromTexture);
    // SetAnimation with the from-texture flag set exactly when no animation definition is named `id`.
    void SetAnimationOrTexture(HashGuid id);
    // Plays the record's Graphic, restarting it when it plays already.
    void PlayGraphic();
    // Stops and releases the playing animation.
    void CancelAnimation();
    void SetAngle(float radians) { mAngle = radians; }
    bool HasAnimation() const { return GetAnimation() != nullptr; }
    // The playing animation's definition name (a texture's name for a texture-only one); the empty
    // string without one.
    std::string GetAnimationName() const;
    // The playing animation's current frame texture (invalid without one).
    TextureHandle GetCurrentTexture() const;
    // Whether the playing animation arrived at its end frame (true without one).
    bool IsAtEndFrame() const;
    // The playing animation; null without one, and once the animation layers ended (the
    // animation went with them).
    Animation* GetAnimation() const;

    // Whether animations come from the game's definitions: once the application finished its
    // launch, or without an application (tools and tests load the game data themselves). Until
    // then only the launch definitions exist.
    static bool IsLaunchFinished();

    // Make animations in the launch layer (the launch and loading screens set it).
    bool mUseLaunchManager = false;
    Color mAnimationColor{255, 255, 255, 255};

private:
    // Forgets an animation whose layers ended, without touching it.
    void ForgetEndedAnimation();
    AnimationManager* GetLayer() const;
    // Reloads at most one changed texture that the animation or its chain shows.
    void ReloadChangedTextures();
    float GetDefinitionScale() const;

    Animation* mAnimation = nullptr;
    // The animation layers' generation the animation was made in.
    uint32_t mAnimationGeneration = 0;
};

}  // namespace vel
