#include "Rendering/DrawManager.h"

#include <utility>

namespace vel
{

std::function<void(const DrawRequest&)> DrawManager::sRecorder;
bool DrawManager::sEffectReloadRequested = false;

namespace
{

void Record(const DrawRequest& request)
{
    if (DrawManager::sRecorder)
        DrawManager::sRecorder(request);
}

}  // namespace

void DrawManager::DrawLine(Vector2 start, Vector2 end, float thickness, Color colour, bool noParallax,
                           float parallax, float verticalOffset)
{
    DrawRequest request;
    request.mKind = DrawRequest::Kind::Line;
    request.mStart = start;
    request.mEnd = end;
    request.mThickness = thickness;
    request.mColor = colour;
    request.mNoParallax = noParallax;
    request.mParallax = parallax;
    request.mVerticalOffset = verticalOffset;
    Record(request);
}

void DrawManager::DrawRectangle(const RectangleF& rect, Color colour)
{
    DrawRequest request;
    request.mKind = DrawRequest::Kind::Rectangle;
    request.mRectangle = rect;
    request.mColor = colour;
    request.mNoParallax = true;
    Record(request);
}

void DrawManager::DrawDebugString(Vector2& outSize, std::string text, Vector2 position, Color colour,
                                  uint8_t alignment)
{
    outSize = {0.0f, 0.0f};
    DrawRequest request;
    request.mKind = DrawRequest::Kind::DebugString;
    request.mStart = position;
    request.mColor = colour;
    request.mText = std::move(text);
    request.mAlignment = alignment;
    Record(request);
}

}  // namespace vel
