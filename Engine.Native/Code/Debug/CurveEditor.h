#pragma once
// The curve editor widget: edits an easing curve of the cubic Bezier kind that runs from (0, 0)
// to (1, 1) with x as time and y as progression, shaped by the control points P1 = (p0, p1) and
// P2 = (p2, p3). It offers a preset menu, a four-value slider and a canvas with a grid, the curve
// and two draggable control points. A developer widget: only ShowBezierDemo opens it, and nothing
// in the game calls that. Main thread only, inside an ImGui window.
#include "Code/Helpers/Vector2.h"

#include <array>
#include <cstdint>

namespace vel
{

struct BezierPreset
{
    const char* mName;
    float mValues[4];
};
inline constexpr int32_t kBezierPresetCount = 20;
extern const std::array<BezierPreset, kBezierPresetCount> kBezierPresets;

// Fills `steps` + 1 points of the curve through Q0..Q3, point i at t = i / steps; the coefficients
// come from tables made once per step count (256 and 128 are used).
void BezierTable(int32_t steps, const Vector2 (&q)[4], Vector2* out);
// The curve's y at the nearest lower of 257 sample points to t (clamped to [0, 1]); x is not
// consulted and nothing is interpolated.
float BezierValue(float t, const float (&p)[4]);
// The widget over p0, p1, p2, p3 and the preset index (as a float); true when the slider or a
// drag changed the control values in this frame.
bool BezierEditor(const char* label, float (&value)[5]);
// One editor labelled "easeInExpo".
void ShowBezierDemo();

// The control point a drag moves: 0 for P1, 1 for P2 (P2 on a tie).
int32_t NearerBezierPoint(Vector2 mouse, Vector2 p1, Vector2 p2);

}  // namespace vel
