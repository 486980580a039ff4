#pragma once
// CameraTween: the camera's three move curves (pan x, pan y, zoom) and how a pan or a zoom starts.
// Times are world seconds. A pan follows a moving target: every evaluation retargets the pan
// curves' end values. The vertical pan starts a twentieth of the duration later and lasts 0.8 of
// it, so it ends earlier than the horizontal one.
#include "Code/Helpers/Curve.h"
#include "Code/Helpers/Vector2.h"

namespace vel
{

class CameraTween
{
public:
    // Ease times in seconds; a negative one takes 0.12 (in) or 0.5 (out) of the duration. A pan
    // with a duration of 0 or less leaves both pan curves idle.
    void StartPan(Vector2 from, Vector2 to, float startTime, float duration, float easeInTime, float easeOutTime);
    // easeName "Ease" and "Undershoot" (exact, case-sensitive) pick those shapes; any other name, or
    // none, the overshoot.
    void StartZoom(float from, float to, float startTime, float duration, const char* easeName);
    // Each coordinate from its curve while that curve is active, else the target's.
    Vector2 EvaluatePan(float time, Vector2 target);

    Curve mPanX;
    Curve mPanY;
    Curve mZoom;
};

}  // namespace vel
