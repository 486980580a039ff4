// The live editor's drawing into the world view: the isometric placement grid, outlines around
// things, labels above them and link arrows. All of it is recorded with the draw manager's
// primitives while the frame is drawn; nothing is kept between frames.
#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugText.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/LiveEditorDisplay.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"

#include <algorithm>
#include <cmath>

namespace vel
{
namespace LiveEditor
{

namespace
{

constexpr Color kGridColor(0xFF8A2BE2u);
// The two angles add up to a full turn, so the two line families mirror each other about the
// horizontal.
constexpr float kGridAngleRising = 0.4636476f;
constexpr float kGridAngleFalling = 5.8195376f;
constexpr float kGridExtraLength = 3000.0f;
constexpr float kOutlineThickness = 2.0f;
constexpr float kLabelFontSize = 20.0f;
constexpr float kArrowHeadFraction = 0.75f;
constexpr float kArrowMinHead = 16.0f;
constexpr float kArrowHeadShare = 0.2f;
constexpr float kArrowHeadAngle = 0.5235988f;
constexpr float kPi = 3.14159265f;

}  // namespace

float GetWorldToScreenScale()
{
    return Camera::Instance().GetZoom();
}

bool IsOverlayBlocked()
{
    // HandleInput keeps sHideExtentThings in step with the space bar, so holding it hides the
    // overlay as well.
    if (!ConfigOptions::EditingMode || sHideExtentThings)
        return true;
    if (App::Exists() && App::Instance()->GetScreenManager() != nullptr &&
        App::Instance()->GetScreenManager()->IsAnyMenuOpen())
        return true;
    return sThumbnailDelay > 0.0f || sThumbnailRestoreDelay > 0.0f || sTimeLapseDelay > 0.0f;
}

GridLayout GetGridLayout(const Rectangle& view, int32_t gridSize, float zs)
{
    GridLayout grid;
    // A grid size of zero or less becomes 1: the size is a divisor below and the row step in
    // DrawGrid, where 0 would loop forever.
    const int32_t g = std::max(gridSize, 1);
    const int32_t big = 2 * g;
    grid.mStep = g;
    // Rows start on a multiple of two cells, so the grid stays put in the world while the camera
    // moves. Integer division rounds towards zero, and taking one double cell off first keeps the
    // start at or left of the view: with g = 50, x = 250 gives 100 and x = -250 gives -300.
    grid.mX0 = ((view.x - big) / big) * big;
    const int32_t y0 = ((view.y - big) / big) * big;
    const int32_t y1 = y0 + big;
    const float s = std::max(1.0f, zs);
    int32_t t = static_cast<int32_t>(static_cast<float>(big + view.height) * s * 2.0f);
    // The margin is cut to whole cells so that the shifted rows still fall on the grid. With g =
    // 50, a view height of 600 and zs = 1 it is (100 + 600) * 2 = 1400; for view.y = 250 the rows
    // then run from -1300 up to, but not including, 1600.
    t = (t / g) * g;
    grid.mFirstY = y0 - t;
    grid.mEndY = y1 + t;
    // Dividing by zs lengthens the lines as the camera zooms out; zs must be above zero, which
    // DrawGrid checks before it calls.
    grid.mLength = static_cast<float>(t + big + view.width + static_cast<int32_t>(kGridExtraLength) + view.height) / zs;
    return grid;
}

void DrawGrid()
{
    if (IsOverlayBlocked())
        return;
    const Camera& camera = Camera::Instance();
    const float zs = GetWorldToScreenScale();
    // Written as a negation so that a NaN scale is refused along with zero and negative ones,
    // before the divisions by zs.
    if (!(zs > 0.0f))
        return;
    const float thickness = 1.0f / zs;
    const GridLayout grid = GetGridLayout(camera.GetViewRect(), ConfigOptions::EditorGridSize, zs);
    for (int32_t y = grid.mFirstY; y < grid.mEndY; y += grid.mStep)
    {
        const Vector2 start(static_cast<float>(grid.mX0), static_cast<float>(y));
        DrawManager::DrawRotatedLine(start, kGridAngleRising, grid.mLength, thickness, kGridColor, false);
        DrawManager::DrawRotatedLine(start, kGridAngleFalling, grid.mLength, thickness, kGridColor, false);
    }
}

void DrawThingOutline(const Thing& thing, Color colour)
{
    DrawAnimationOutline(thing.mAnimation, colour, GetThingParallax(thing));
}

void DrawOutlineLoop(const std::vector<Vector2>& points, Color colour, float parallax, float thickness)
{
    const Camera& camera = Camera::Instance();
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Vector2 a = camera.WorldToScreenParallax(points[i], parallax);
        // The modulo joins the last point back to the first; an empty list draws nothing.
        const Vector2 b = camera.WorldToScreenParallax(points[(i + 1) % n], parallax);
        DrawManager::DrawLine(a, b, thickness, colour, true, 1.0f, 0.0f);
    }
}

void DrawAnimationOutline(const Animation* animation, Color colour, float parallax)
{
    if (animation == nullptr)
        return;
    DrawOutlineLoop(GetSelectionOutline(*animation), colour, parallax, kOutlineThickness);
}

TextDrawable MakeOverlayText(const std::string& text, Vector2 position)
{
    const FontHandle handle = Fonts::GetFontHandle(kDebugTextFontName, static_cast<int32_t>(kLabelFontSize));
    TextDrawable drawable;
    drawable.mText = text;
    // The font stays null until the font system is initialized, so whoever draws the result must
    // test mFont first.
    drawable.mFont = Fonts::IsInitialized() ? Fonts::GetSpriteFont(handle) : nullptr;
    drawable.mPosition = position;
    drawable.mColor = Color(0xFFFFFFFFu);
    drawable.mScale = 1.0f;
    drawable.mOutlineThickness = 2.0f;
    drawable.mOutlineColor = Color(0xFF000000u);
    return drawable;
}

void DrawOverlayText(const std::string& text, Vector2 position)
{
    // Without the debug font there is nothing to draw the text with.
    const TextDrawable drawable = MakeOverlayText(text, position);
    if (drawable.mFont != nullptr)
        DrawManager::DrawString(drawable);
}

void DrawLabelAboveThing(const Thing& thing, const std::string& text, Vector2& offset)
{
    TextDrawable drawable = MakeOverlayText(text, Vector2());
    Vector2 size;
    float lineSpacing = 0.0f;
    if (drawable.mFont != nullptr)
    {
        size = drawable.mFont->MeasureString(text);
        lineSpacing = static_cast<float>(drawable.mFont->mLineSpacing);
    }
    const Vector2 location = thing.GetLocation();
    // Height above the ground moves the anchor up, since y grows downwards; the thing's own
    // parallax keeps the label over it.
    const Vector2 anchor = Camera::Instance().WorldToScreenParallax(
        Vector2(location.x, location.y - thing.GetZLocation() * kIsoHeightFactor), GetThingParallax(thing));
    drawable.mPosition = anchor + offset;
    drawable.mOrigin = Vector2(size.x / 2.0f, 0.0f);
    if (drawable.mFont != nullptr)
        DrawManager::DrawString(drawable);
    // The caller passes the same offset for the next label. A text 20 high with a line spacing of
    // 24 moves it down by 44; without a font both are zero and it stays.
    offset.y += size.y + lineSpacing;
}

void DrawLinkArrow(Vector2 from, Vector2 to, Color colour)
{
    const float width = 4.0f * GetWorldToScreenScale();
    DrawManager::DrawLine(from, to, width, colour, true, 1.0f, 0.0f);
    const Vector2 head = Vector2Lerp(from, to, kArrowHeadFraction);
    // The head's strokes are a fifth of the link but at least 16 long: a link of 200 gets 40, one
    // of 50 gets 16.
    const float length = std::max(kArrowMinHead, kArrowHeadShare * Vector2Length(to - from));
    // The strokes run backwards from the head, so they start from the reversed direction and open
    // to either side of it.
    const float back = AngleTo(from, to) + kPi;
    DrawManager::DrawLine(head, PointAtAngle(head, back + kArrowHeadAngle, length), width, colour, true, 1.0f, 0.0f);
    DrawManager::DrawLine(head, PointAtAngle(head, back - kArrowHeadAngle, length), width, colour, true, 1.0f, 0.0f);
}

}  // namespace LiveEditor
}  // namespace vel
