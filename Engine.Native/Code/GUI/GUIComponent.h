#pragma once
// The root of every GUI element. Present so far: the opacity with its fade target, which the
// application's save indicator drives; position, scale, colour, records, callbacks and drawing
// come with the GUI components. Main thread only.
namespace vel
{

class GUIComponent
{
public:
    virtual ~GUIComponent() = default;

    // Fades toward opacity 0 at 1 / `seconds` per second; with 0 seconds the opacity is 0 at once.
    void FadeOut(float seconds);
    // Full opacity now and as the target.
    void SetOpacityFull();

    float mOpacity = 1.0f;
    float mTargetOpacity = 1.0f;
    // Opacity change per second while fading (the definition record's fade speed).
    float mFadeSpeed = 0.0f;
    // The record asks for the interact cursor while the mouse is over the component; records are
    // not read yet.
    bool mUseInteractCursor = false;
};

}  // namespace vel
