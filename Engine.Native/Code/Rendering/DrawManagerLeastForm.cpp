// Stand-ins of the draw primitives and of model drawing until they are built. Lines, rectangles,
// circles, ellipses and debug text are handed to DrawManager::sRecorder as a DrawRequest, which is all that happens
// to them (debug text measures (0, 0) while no font is loaded); these stay silent, as every debug
// view draws through them each frame. On the render side models and ground shadows are not drawn;
// each reports through DrawManager::sExecuteRecorder: "ExecuteDrawModel <model>",
// "ExecuteDrawModelPlain <model>", "ExecuteDrawModelShadowMap <model>", "ExecuteDrawGroundShadow
// <drawable index>".
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommandRecords.h"

#include <string>
#include <utility>

namespace vel
{

LeastFormCallRecorder DrawManager::sExecuteRecorder;

namespace
{

void ReportNothingDone(const std::string& call)
{
    ReportLeastFormCall(DrawManager::sExecuteRecorder, "Scene drawing", call);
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
    DrawManager::Record(request);
}

void DrawManager::DrawCircle(Vector2 centre, float radius, float segments, Color colour, bool noParallax)
{
    DrawRequest request;
    request.mKind = DrawRequest::Kind::Circle;
    request.mStart = centre;
    request.mRadius = radius;
    request.mSegments = segments;
    request.mColor = colour;
    request.mNoParallax = noParallax;
    DrawManager::Record(request);
}

void DrawManager::DrawEllipse(Vector2 centre, float radius, float xFactor, float yFactor, float segments,
                              Color colour, bool noParallax)
{
    DrawRequest request;
    request.mKind = DrawRequest::Kind::Ellipse;
    request.mStart = centre;
    request.mRadius = radius;
    request.mFactor = {xFactor, yFactor};
    request.mSegments = segments;
    request.mColor = colour;
    request.mNoParallax = noParallax;
    DrawManager::Record(request);
}

void DrawManager::DrawRectangle(const RectangleF& rect, Color colour)
{
    DrawRequest request;
    request.mKind = DrawRequest::Kind::Rectangle;
    request.mRectangle = rect;
    request.mColor = colour;
    request.mNoParallax = true;
    DrawManager::Record(request);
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
    DrawManager::Record(request);
}

void DrawManager::ExecuteDrawModel(const RenderCommandDraw3D& command, uint32_t drawableIndex, uint32_t boneOffset,
                                   HashGuid modelId)
{
    ReportNothingDone(std::string("ExecuteDrawModel ") + modelId.c_str());
}

void DrawManager::ExecuteDrawModelPlain(const RenderCommandDraw3D& command, uint32_t drawableIndex,
                                        uint32_t boneOffset, HashGuid modelId)
{
    ReportNothingDone(std::string("ExecuteDrawModelPlain ") + modelId.c_str());
}

void DrawManager::ExecuteDrawModelShadowMap(const RenderCommandDraw3D& command, uint32_t drawableIndex,
                                            uint32_t boneOffset, HashGuid modelId)
{
    ReportNothingDone(std::string("ExecuteDrawModelShadowMap ") + modelId.c_str());
}

void DrawManager::ExecuteDrawGroundShadow(RenderMesh* mesh, uint32_t drawableIndex, uint32_t value)
{
    ReportNothingDone("ExecuteDrawGroundShadow " + std::to_string(drawableIndex));
}

}  // namespace vel
