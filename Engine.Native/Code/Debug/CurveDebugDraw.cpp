// The debug graph of a curve, drawn for the camera's debug view.
#include "Code/Helpers/Curve.h"

#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/World/World.h"

#include <string>

namespace vel
{
namespace
{

// Straight pieces drawn between two neighbouring keys; more make the curve smoother at the cost of
// more line draws per segment.
constexpr int32_t kSegmentSamples = 10;
constexpr float kSegmentThickness = 2.0f;
constexpr float kKeySize = 10.0f;
constexpr float kHandleSize = 5.0f;
constexpr float kHandleThickness = 1.5f;
constexpr float kProgressThickness = 3.0f;
constexpr float kLabelOffset = 8.0f;

// Places the graph on screen: origin is where time 0 and value 0 land, and one unit of either
// spans scale pixels.
struct GraphFrame
{
    Vector2 origin;
    float scale;  // pixels per unit of time and of value

    // A curve point (time, value); values grow upward.
    Vector2 ToScreen(float time, float value) const { return TransformPoint({time, -value}, kTwoPi, scale, origin); }
};

void DrawLine(Vector2 from, Vector2 to, float thickness, Color colour)
{
    DrawManager::DrawLine(from, to, thickness, colour, true, 1.0f, 0.0f);
}

// Takes the centre, while the rectangle wants its top left corner, hence the half size taken off
// both coordinates.
void DrawSquare(Vector2 centre, float size, Color colour)
{
    DrawManager::DrawRectangle(RectangleF(centre.x - size / 2.0f, centre.y - size / 2.0f, size, size), colour);
}

}  // namespace

void Curve::DrawDebug(Color colour, const char* label) const
{
    // A single key forms no segment, and the label code below evaluates segment 0 without a
    // further test.
    if (!IsActive() || mKeys.size() < 2)
        return;
    const int32_t width = Resolution::sDesignWidth;
    const int32_t height = Resolution::sDesignHeight;
    // The unit is a quarter of the design height, cut to whole pixels. For a design of 1920 by
    // 1080 it is 270, which puts the origin at (1582.5, 337.5), time 1 at x 1852.5 and value 1 at
    // y 67.5.
    const int32_t b = static_cast<int32_t>(0.25f * static_cast<float>(height));
    const float unit = static_cast<float>(b);
    const GraphFrame frame{{static_cast<float>(width) - 1.25f * unit, 1.25f * unit}, unit};
    const Color faded = Color::WithAlpha(colour, 0.5f);

    for (uint64_t i = 0; i + 1 < mKeys.size(); ++i)
    {
        const CurveKey& from = mKeys[i];
        const CurveKey& to = mKeys[i + 1];
        Vector2 previous = frame.ToScreen(from.time, from.value);
        // Starts at 1 because previous already holds the segment's first key; the tenth sample has
        // t = 1 and ends on the next key's time.
        for (int32_t sample = 1; sample <= kSegmentSamples; ++sample)
        {
            const float t = static_cast<float>(sample) / static_cast<float>(kSegmentSamples);
            const float time = from.time + t * (to.time - from.time);
            const Vector2 point = frame.ToScreen(time, EvaluateSegment(i, time));
            DrawLine(previous, point, kSegmentThickness, colour);
            previous = point;
        }
    }

    for (const CurveKey& key : mKeys)
    {
        const Vector2 point = frame.ToScreen(key.time, key.value);
        DrawSquare(point, kKeySize, faded);
        if (key.kind != CurveKeyKind::Bezier)
            continue;
        for (const Vector2& handle : {key.inHandle, key.outHandle})
        {
            // A handle keeps its value in x and its time in y, the reverse of ToScreen's
            // arguments, so the two are swapped here.
            const Vector2 handlePoint = frame.ToScreen(handle.y, handle.x);
            DrawLine(point, handlePoint, kHandleThickness, colour);
            DrawSquare(handlePoint, kHandleSize, faded);
        }
    }

    const World* world = World::Instance();
    // Without a world the curve's own start time stands in for the clock, so the graph can still
    // be drawn.
    const float progress = GetProgress(world != nullptr ? world->mWorldTime : mStartTime);
    const float x = static_cast<float>(width) - 1.25f * unit + progress * unit;
    // Halved as an integer, so an odd unit loses half a pixel. With a unit of 270 the progress
    // line runs from y 33.75 to 472.5, reaching past value 1 at the top and half a unit below
    // value 0.
    const float halfB = static_cast<float>(b / 2);
    DrawLine({x, 1.25f * unit - 2.25f * halfB}, {x, 1.25f * unit + halfB}, kProgressThickness, colour);

    if (label != nullptr && label[0] != '\0')
    {
        // Beside the curve's point at the current progress, so that the three camera curves that
        // share the frame keep their labels apart.
        uint64_t segment = 0;
        // Stops at the last segment whatever the progress. With keys at 0, 0.5 and 1, a progress
        // of 0.7 gives segment 1, and so does 1.2; exactly 0.5 stays in segment 0.
        while (segment + 2 < mKeys.size() && progress > mKeys[segment + 1].time)
            ++segment;
        const Vector2 point = frame.ToScreen(progress, EvaluateSegment(segment, progress));
        Vector2 size;
        DrawManager::DrawDebugString(size, label, {point.x + kLabelOffset, point.y}, colour, 0);
    }
}

}  // namespace vel
