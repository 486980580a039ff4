// The camera's coordinate mappings, view rectangles and visibility queries, and what it draws
// itself: the fade, the frame effect, the clamp outline and its debug text.
#include "Code/World/Camera.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <imgui.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace vel
{
namespace
{

// cos 30 degrees: how much of a height shows on screen.
constexpr float kHeightOnScreen = 0.8660254f;
constexpr Color kClampOutlineColor(0xFFFFA500u);
constexpr float kClampOutlineThickness = 4.0f;
constexpr uint8_t kFrameBlendState = 1;  // alpha blending
constexpr uint8_t kFrameDepthState = 1;  // no depth test: drawn over everything

// Edges count as overlap: a rectangle at x 0 with width 10 meets one that starts at x 10. The sums
// are made in 64 bits because a position plus a size can exceed the 32-bit range.
bool Overlaps(const Rectangle& r, const Rectangle& v)
{
    return int64_t{r.x} <= int64_t{v.x} + v.width && int64_t{v.x} <= int64_t{r.x} + r.width &&
           int64_t{r.y} <= int64_t{v.y} + v.height && int64_t{v.y} <= int64_t{r.y} + r.height;
}

// The end is excluded: start 0 and size 1920 accept 0 to 1919, and a size of 0 accepts nothing.
bool InHalfOpen(int32_t value, int32_t start, int32_t size)
{
    return value >= start && int64_t{value} < int64_t{start} + size;
}

// Writes one formatted line to the immediate-mode GUI or to the overlay's text record.
class DebugLines
{
public:
    // The text record is held by reference, so it must outlive this object.
    DebugLines(bool gui, DebugOverlayText& text) : mGui(gui), mText(text) {}

    // The attribute lets the compiler check the arguments against the format. The format counts as
    // argument 2 because the hidden this pointer is argument 1.
    void operator()(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char line[256];
        va_list args;
        va_start(args, format);
        // A line longer than 255 characters is cut, and the terminator is still written.
        std::vsnprintf(line, sizeof(line), format, args);
        va_end(args);
        if (mGui)
            ImGui::TextUnformatted(line);
        else
            mText.WriteLine(line);
    }

private:
    bool mGui;
    DebugOverlayText& mText;
};

}  // namespace

// The shake is added on reading and never stored in mLocation. UpdateViewRects uses the plain
// mLocation, so the view rectangles and mTopLeft stay steady while the projection from
// GetViewProjection shakes.
Vector2 Camera::GetLocation() const
{
    return mShake.IsFinished() ? mLocation : mLocation + mShake.mOffset;
}

// The size of the view in world units: a 1920 by 1080 viewport at scale 2 shows 960 by 540. The
// scale must not be 0.
Vector2 Camera::GetViewSize(float scale) const
{
    const float inverse = 1.0f / scale;
    return {static_cast<float>(mViewportWidth) * inverse, static_cast<float>(mViewportHeight) * inverse};
}

// With mTopLeft at (100, 50) and a zoom of 2, the point (110, 60) lands at (20, 20). mTopLeft
// dates from the last UpdateViewRects while the zoom is read now, so a change of location or zoom
// needs that call before mapping.
Vector2 Camera::WorldToScreen(Vector2 point) const
{
    return (point - mTopLeft) * GetZoom();
}

// The exact inverse of WorldToScreen: the zoom is undone first, then the corner is added back.
Vector2 Camera::ScreenToWorld(Vector2 point) const
{
    return point / GetZoom() + mTopLeft;
}

Matrix4 Camera::GetViewProjection() const
{
    return ForgeRenderer::GetIsometricViewProjection(
        GetLocation(), GetZoom(), Vector2(static_cast<float>(mViewportWidth), static_cast<float>(mViewportHeight)));
}

Rectangle Camera::WorldToScreenRect(const Rectangle& rect) const
{
    const float s = GetZoom();
    // The corner is cut to whole units before the subtraction, unlike in WorldToScreenRectF. With
    // a corner at 10.7, a rectangle at x 20 and a zoom of 1.5 this gives 15, the float version
    // 13.95. The 64-bit type keeps the difference from overflowing.
    const int64_t left = TruncateToInt32(mTopLeft.x);
    const int64_t top = TruncateToInt32(mTopLeft.y);
    return {TruncateToInt32(static_cast<float>(rect.x - left) * s),
            TruncateToInt32(static_cast<float>(rect.y - top) * s), TruncateToInt32(static_cast<float>(rect.width) * s),
            TruncateToInt32(static_cast<float>(rect.height) * s)};
}

RectangleF Camera::WorldToScreenRectAsFloat(const Rectangle& rect) const
{
    return WorldToScreenRectF(ToRectangleF(rect));
}

RectangleF Camera::WorldToScreenRectF(const RectangleF& rect) const
{
    const float s = GetZoom();
    return {(rect.x - mTopLeft.x) * s, (rect.y - mTopLeft.y) * s, rect.width * s, rect.height * s};
}

// Changes the caller's point in place and also returns it. The result is still a world point,
// placed so that WorldToScreen then shows it at its distance from the view's centre divided by
// parallax.
Vector2 Camera::ApplyParallax(Vector2& point, float parallax) const
{
    if (parallax == 1.0f)
        return point;
    const Vector2 half(static_cast<float>(mViewportWidth / 2), static_cast<float>(mViewportHeight / 2));
    // With the location at 500, a viewport 800 wide, a zoom of 1 and mTopLeft.x at 100, a point at
    // 600 with parallax 2 becomes 50 + 400 + 100 = 550: 50 from the centre instead of 100. The
    // parallax must not be 0.
    point = (point - GetLocation()) / parallax + half / GetZoom() + mTopLeft;
    return point;
}

RectangleF Camera::ApplyParallaxRect(const RectangleF& rect, float parallax) const
{
    if (parallax == 1.0f)
        return rect;
    // Works on a copy of the corner, since ApplyParallax writes to its argument and rect must stay
    // as it is.
    Vector2 position(rect.x, rect.y);
    ApplyParallax(position, parallax);
    return {position.x, position.y, rect.width / parallax, rect.height / parallax};
}

// Goes straight to the screen, measured from the viewport's centre: 100 units right of the
// location at zoom 1 and parallax 2 is 50 pixels right of the centre. It uses GetLocation, so the
// result moves with a shake.
Vector2 Camera::WorldToScreenParallax(Vector2 point, float parallax) const
{
    VEL_CHECK(parallax != 0.0f, "parallax != 0.0f", nullptr, "parallax must be nonzero");
    const Vector2 half(static_cast<float>(mViewportWidth / 2), static_cast<float>(mViewportHeight / 2));
    return (point - GetLocation()) * (GetZoom() / parallax) + half;
}

Vector2 Camera::ScreenToWorldParallax(Vector2 point, float parallax) const
{
    VEL_CHECK(parallax != 0.0f, "parallax != 0.0f", nullptr, "parallax must be nonzero");
    const Vector2 half(static_cast<float>(mViewportWidth / 2), static_cast<float>(mViewportHeight / 2));
    // Undoes WorldToScreenParallax in reverse order, with the same halved integer sizes. Both must
    // keep the same rounding, or an odd viewport would shift by half a pixel on a round trip.
    return (point - half) / (GetZoom() / parallax) + GetLocation();
}

// The third argument is accepted but not used. Height is subtracted because screen y grows
// downwards: at zoom 1 a height of 100 lifts the point by about 86.6.
Vector2 Camera::WorldToScreenWithHeight(float x, float y, float, float height) const
{
    const float s = GetZoom();
    return {(x - mTopLeft.x) * s, (y - mTopLeft.y) * s - height * kHeightOnScreen * s};
}

bool Camera::IsInExtendedView(Vector2 point) const
{
    const Rectangle& v = mExtendedViewRect;
    return InHalfOpen(TruncateToInt32(point.x), v.x, v.width) && InHalfOpen(TruncateToInt32(point.y), v.y, v.height);
}

bool Camera::IsOnScreen(Vector2 point) const
{
    // Expects a screen position, whereas IsInExtendedView expects a world position.
    return InHalfOpen(TruncateToInt32(point.x), 0, mViewportWidth) &&
           InHalfOpen(TruncateToInt32(point.y), 0, mViewportHeight);
}

bool Camera::IntersectsView(const Rectangle& rect) const
{
    return Overlaps(rect, mViewRect);
}

bool Camera::IntersectsExtendedView(const Rectangle& rect) const
{
    return Overlaps(rect, mExtendedViewRect);
}

bool Camera::IntersectsExtendedScreen(const Rectangle& rect) const
{
    // The screen grows by an eighth on each side: 1920 by 1080 gives margins of 240 and 135, so
    // the tested area is 2400 by 1350 from (-240, -135).
    const int32_t dx = mViewportWidth >> 3;
    const int32_t dy = mViewportHeight >> 3;
    return Overlaps(rect, Rectangle(-dx, -dy, mViewportWidth + 2 * dx, mViewportHeight + 2 * dy));
}

// Rebuilds all that is derived from location, zoom and viewport size. Location (1000, 500) with
// 1920 by 1080 at zoom 2 gives a view of 960 by 540 from (520, 230). The margins are 120 and 67,
// so the extended view is 1200 by 674 from (400, 163).
void Camera::UpdateViewRects()
{
    const Vector2 view = GetViewSize(GetZoom());
    mViewRect = {TruncateToInt32(mLocation.x - view.x / 2.0f), TruncateToInt32(mLocation.y - view.y / 2.0f),
                 TruncateToInt32(view.x), TruncateToInt32(view.y)};
    const int32_t dx = mViewRect.width >> 3;
    const int32_t dy = mViewRect.height >> 3;
    mExtendedViewRect = {mViewRect.x - dx, mViewRect.y - dy, mViewRect.width + 2 * dx, mViewRect.height + 2 * dy};
    // Kept as floats, not taken from mViewRect, so that mapped points move smoothly instead of in
    // whole units.
    mTopLeft = {mLocation.x - view.x * 0.5f, mLocation.y - view.y * 0.5f};
}

void Camera::DrawFade() const
{
    if (!(mFadeColor.w > 0.0f))
        return;
    // Drawn in screen coordinates over the whole viewport. The arguments are passed as alpha,
    // blue, green, red, the reverse of the stored order.
    DrawManager::DrawRectangle(
        RectangleF(0.0f, 0.0f, static_cast<float>(mViewportWidth), static_cast<float>(mViewportHeight)),
        Color::FromFloats(mFadeColor.w, mFadeColor.z, mFadeColor.y, mFadeColor.x));
}

void Camera::DrawFrame(uint32_t effect) const
{
    const float t = mFrameTransition.GetValue();
    const float strength = mFrameStrengthFrom + t * (mFrameStrengthTo - mFrameStrengthFrom);
    // The radius runs against the strength: strength 0 gives radius 1, and 0.25 gives 0.75. Colour
    // and strength use the same t, so they change in step.
    DrawFrameEffect(effect, 1.0f - strength, LerpColorU32(mFrameColorFrom, mFrameColorTo, t));
}

void Camera::DrawFrameEffect(uint32_t effect, float radius, Color colour) const
{
    // A fully transparent colour leaves before any parameters are taken or a batch is opened.
    if (colour.Alpha() == 0)
        return;
    static const HashGuid sRadius("Radius");
    RenderParams* params = RenderCommands::NewRenderParams();
    // Without parameters the frame is still drawn; the batch then begins with a null pointer in
    // their place.
    if (params)
        params->SetFloat(sRadius, radius);
    DrawManager::Begin(effect, kFrameBlendState, kFrameDepthState, 0, params);
    DrawManager::DrawRectangle(
        RectangleF(0.0f, 0.0f, static_cast<float>(mViewportWidth), static_cast<float>(mViewportHeight)), colour);
    DrawManager::End();
}

void Camera::DrawClampOutline() const
{
    if (!mDrawClampOutline)
        return;
    // Divided by the zoom, so the lines keep one width on screen.
    const float thickness = kClampOutlineThickness / GetZoom();
    auto line = [thickness](Vector2 from, Vector2 to) {
        DrawManager::DrawLine(from, to, thickness, kClampOutlineColor, false, 1.0f, 0.0f);
    };
    // Three or more things outline a polygon; fewer than three are shown by the clamp rectangle
    // instead.
    if (mClampIds.size() >= 3)
    {
        for (size_t i = 0; i < mClampIds.size(); ++i)
        {
            const Thing* from = World::FindThing(mClampIds[i]);
            // The remainder closes the outline: with four ids, the last one, at index 3, joins the
            // one at index 0. If a thing is gone, the two edges that touch it are left out.
            const Thing* to = World::FindThing(mClampIds[(i + 1) % mClampIds.size()]);
            if (from && to)
                line(from->GetLocation(), to->GetLocation());
        }
        return;
    }
    const RectangleF r = ToRectangleF(GetClampRect());
    const Vector2 topLeft(r.x, r.y);
    const Vector2 topRight(r.x + r.width, r.y);
    const Vector2 bottomRight(r.x + r.width, r.y + r.height);
    const Vector2 bottomLeft(r.x, r.y + r.height);
    line(topLeft, topRight);
    line(topRight, bottomRight);
    line(bottomRight, bottomLeft);
    line(bottomLeft, topLeft);
}

// Keeps the product within the debug zoom limits. The printed value uses the goal zoom, so in
// mid-blend it differs from what is on screen.
void Camera::MultiplyDebugZoom(float factor)
{
    mDebugZoom = std::clamp(mDebugZoom * factor, kMinDebugZoom, kMaxDebugZoom);
    DebugPrintf(kDebugPrintCategoryDefault, "Camera Zoom: %.2f", static_cast<double>(mBaseZoom * mDebugZoom));
}

void Camera::WriteDebugText(DebugOverlayText& text)
{
    mCurves.mPanX.DrawDebug(Color(0xFFFF0000u), "X");
    mCurves.mPanY.DrawDebug(Color(0xFF0000FFu), "Y");
    mCurves.mZoom.DrawDebug(Color(0xFF008000u), "Zoom");

    // One switch picks both the destination and some of the formats, so each line with two formats
    // must take the same arguments in both.
    const bool gui = ConfigOptions::UseNewDebugDisplays;
    DebugLines write(gui, text);
    const double zoom = GetZoom();
    write("Zoom = %.3g", zoom);
    write(gui ? "GoalZoom = %.3g" : "GoalZoom: %.3g", static_cast<double>(mBaseZoom));
    if (!mZoomWeights.empty())
    {
        write("Current Zoom Weighting: %.3g", static_cast<double>(GetZoomWeighting()));
        for (const auto& [id, weight] : mZoomWeights)
            if (Thing* thing = World::FindThing(id))
                write(gui ? "    %s (Weight = %.3g)" : "%s (Weight = %.3g)", thing->GetDebugName(),
                      static_cast<double>(weight));
    }
    write("Location     = (%.2f , %.2f)", static_cast<double>(mLocation.x), static_cast<double>(mLocation.y));
    const Vector2 goal = GetFollowTarget();
    write("GoalLocation = (%.2f , %.2f)", static_cast<double>(goal.x), static_cast<double>(goal.y));
    const Rectangle clamp = GetClampRect();
    write(gui ? "Clamp = { %d , %d , %d , %d }" : "Clamp = {%d , %d , %d , %d}", clamp.x, clamp.y, clamp.width,
          clamp.height);
    write("Current Tethers:");
    for (int32_t id : mFollowIds)
    {
        Thing* thing = World::FindThing(id);
        if (!thing)
            continue;
        const auto entry = mFollowWeights.find(id);
        // A thing without an entry counts as weight 1. Looking it up with find avoids adding an
        // entry for every followed thing.
        const double weight = entry != mFollowWeights.end() ? entry->second : 1.0;
        write(gui ? "    %s, (Weight = %.3g)" : "%s (Weight = %.3g)", thing->GetDebugName(), weight);
    }
}

}  // namespace vel
