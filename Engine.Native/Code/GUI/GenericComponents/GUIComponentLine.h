#pragma once
// GUIComponentLine: a straight segment between two points, drawn as a rotated white quad of a
// width or by stretching a child animation component along it (the in-game aim line). Main thread
// only.
#include "Code/GUI/GUIComponent.h"
#include "Code/Helpers/HashGuid.h"

#include <memory>

namespace vel
{

class GUIComponentAnimation;

class GUIComponentLine : public GUIComponent
{
public:
    static constexpr uint32_t kComponentType = TYPE_GUI_LINE;

    GUIComponentLine();
    GUIComponentLine(Vector2 start, Vector2 end);
    GUIComponentLine(const GUIComponentLine&) = delete;
    GUIComponentLine& operator=(const GUIComponentLine&) = delete;
    ~GUIComponentLine() override;

    // The child animation stretched along the segment from its start, turned to its direction;
    // without one playing, a white quad of mWidth (else the white texture's height) along the
    // segment. Nothing for a segment shorter than the smallest float or lying wholly beyond one
    // viewport edge. A segment shorter than a pixel is drawn once, stretched to one pixel.
    void Draw() override;
    // The width toward its target, then the child animation.
    void Update(float seconds) override;
    // The base flash; then the child animation flashes endlessly between FlashMin and FlashMax,
    // unless it flashes already.
    void ApplyDataFlash() override;
    void StopFlash() override;
    uint32_t GetComponentType() override { return kComponentType; }
    // Moves both end points by the change of position.
    void SetPosition(Vector2 position) override;

    void SetEndpoints(Vector2 start, Vector2 end);
    // Plays the animation on the child, made on the first call.
    void SetAnimation(HashGuid animation);

    std::unique_ptr<GUIComponentAnimation> mAnimation;
    Vector2 mStart;
    Vector2 mEnd;
    // 0 or less: the white texture's height.
    float mWidth = 0.0f;
    float mWidthTarget = 0.0f;

private:
    // The child's animation along the segment from a to b; false when none plays.
    bool DrawAnimation(Vector2 a, Vector2 b, float length, Color colour);
};

}  // namespace vel
