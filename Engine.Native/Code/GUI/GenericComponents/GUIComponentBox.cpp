/*
 * Draws a rectangle as a solid with an optional border or as four outline bars, and answers hit
 * tests on it. Draw and ContainsPoint both start from GetBounds, so what is drawn and what can be
 * hit share one truncated rectangle. Colours stay unscaled in the members; opacity is applied
 * while drawing.
 */
#include "Code/GUI/GenericComponents/GUIComponentBox.h"

#include "Code/Rendering/DrawManager.h"

namespace vel
{
namespace
{

// Opacity multiplies the colour's own alpha: alpha 128 at opacity 0.5 gives about 0.25.
Color ScaledAlpha(Color colour, float opacity)
{
    return Color::WithAlpha(colour, static_cast<float>(colour.Alpha()) / 255.0f * opacity);
}

}  // namespace

void GUIComponentBox::Draw()
{
    if (!ShouldDraw())
        return;
    const RectangleF r = ToRectangleF(GetBounds());
    const Color border = ScaledAlpha(mBorderColor, mOpacity);
    const auto t = static_cast<float>(mBorderWidth);
    if (mFilled)
    {
        // The border is a full rectangle that the fill then covers except for its rim, so it must
        // be drawn first. A 100 by 40 box with border 2 gets a 96 by 36 fill.
        if (mBorderWidth > 0)
            DrawManager::DrawRectangle(r, border);
        DrawManager::DrawRectangle(RectangleF(r.x + t, r.y + t, r.width - 2.0f * t, r.height - 2.0f * t),
                                   ScaledAlpha(mFillColor, mOpacity));
        return;
    }
    // The top and left bars lie inside the rectangle, the bottom and right ones just outside it.
    DrawManager::DrawRectangle(RectangleF(r.x, r.y, r.width, t), border);
    DrawManager::DrawRectangle(RectangleF(r.x, r.y, t, r.height), border);
    DrawManager::DrawRectangle(RectangleF(r.x, r.y + r.height, r.width, t), border);
    DrawManager::DrawRectangle(RectangleF(r.x + r.width, r.y, t, r.height), border);
}

Rectangle GUIComponentBox::GetBounds()
{
    const Vector2 position = GetPosition();
    Rectangle bounds(static_cast<int32_t>(position.x), static_cast<int32_t>(position.y),
                     static_cast<int32_t>(mData.Width * mScaleModifier),
                     static_cast<int32_t>(mData.Height * mScaleModifier));
    // Integer halving: width 101 at x 200 moves x to 150, so columns 150 to 250 are hit.
    if (mData.Justification == Justification::CENTER)
        bounds.x -= bounds.width / 2;
    if (mData.VerticalJustification == VerticalJustification::CENTER)
        bounds.y -= bounds.height / 2;
    return bounds;
}

bool GUIComponentBox::ContainsPoint(Vector2 point)
{
    const Rectangle bounds = GetBounds();
    const auto x = static_cast<int32_t>(point.x);
    const auto y = static_cast<int32_t>(point.y);
    return x >= bounds.x && x < bounds.x + bounds.width && y >= bounds.y && y < bounds.y + bounds.height;
}

void GUIComponentBox::SetColors(Color border, Color fill)
{
    mBorderColor = border;
    mFillColor = fill;
}

}  // namespace vel
