#include "Platform/Charts/Charts.h"

#include "Platform/Os/Memory.h"

#include <imgui.h>

#include <algorithm>

namespace vel
{
namespace Charts
{

// The plot being drawn and the frame's records.
struct Context
{
    bool mInPlot = false;
    ImVec2 mMin;
    ImVec2 mMax;
    Axis mX;
    Axis mY[2];
    bool mHovered = false;
    float mMouseX = 0.0f;
    uint32_t mFlags = 0;
    std::vector<PlotRecord> mRecords;
};

namespace
{
Context* sCurrent = nullptr;
constexpr float kLabelMargin = 4.0f;

float Fraction(float value, float low, float high)
{
    return high > low ? (value - low) / (high - low) : 0.0f;
}
}  // namespace

Context* CreateContext()
{
    sCurrent = VEL_NEW(Context);
    return sCurrent;
}

void DestroyContext(Context* context)
{
    if (context == nullptr)
        context = sCurrent;
    if (context == sCurrent)
        sCurrent = nullptr;
    VEL_DELETE(context);
}

Context* GetCurrentContext()
{
    return sCurrent;
}

bool BeginPlot(const char* title, const ImVec2& size, uint32_t flags, const Axis& x, const Axis& y1, const Axis* y2)
{
    if (sCurrent == nullptr || sCurrent->mInPlot || ImGui::GetCurrentContext() == nullptr)
        return false;
    const float width = size.x > 0.0f ? size.x : ImGui::GetContentRegionAvail().x;
    if (width <= 0.0f || size.y <= 0.0f)
        return false;
    Context& c = *sCurrent;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::PushID(title);
    ImGui::InvisibleButton("##plot", ImVec2(width, size.y));
    c.mHovered = ImGui::IsItemHovered();
    ImGui::PopID();
    const float lineHeight = ImGui::GetTextLineHeight();
    // Room for the axis labels: left for the first y axis, right for the second, below for x.
    const float left = y1.mLabel != nullptr && y1.mLabel[0] != '\0' ? lineHeight + kLabelMargin : kLabelMargin;
    const float right =
        y2 != nullptr && y2->mLabel != nullptr && y2->mLabel[0] != '\0' ? lineHeight + kLabelMargin : kLabelMargin;
    const float bottom = x.mLabel != nullptr && x.mLabel[0] != '\0' ? lineHeight + kLabelMargin : kLabelMargin;
    c.mMin = ImVec2(origin.x + left, origin.y + kLabelMargin);
    c.mMax = ImVec2(origin.x + width - right, origin.y + size.y - bottom);
    c.mX = x;
    c.mY[0] = y1;
    c.mY[1] = y2 != nullptr ? *y2 : y1;
    c.mFlags = flags;
    c.mInPlot = true;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    c.mHovered = c.mHovered && mouse.x >= c.mMin.x && mouse.x <= c.mMax.x && mouse.y >= c.mMin.y && mouse.y <= c.mMax.y;
    c.mMouseX = x.mMin + Fraction(mouse.x, c.mMin.x, c.mMax.x) * (x.mMax - x.mMin);

    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRect(c.mMin, c.mMax, kPlotBorderColor);
    const uint32_t textColour = ImGui::GetColorU32(ImGuiCol_Text);
    if (x.mLabel != nullptr && x.mLabel[0] != '\0')
    {
        const float labelWidth = ImGui::CalcTextSize(x.mLabel).x;
        list->AddText(ImVec2((c.mMin.x + c.mMax.x - labelWidth) * 0.5f, c.mMax.y + kLabelMargin * 0.5f), textColour,
                      x.mLabel);
    }
    if (y1.mLabel != nullptr && y1.mLabel[0] != '\0')
        list->AddText(ImVec2(origin.x, c.mMin.y), textColour, y1.mLabel);
    if (y2 != nullptr && y2->mLabel != nullptr && y2->mLabel[0] != '\0')
        list->AddText(ImVec2(c.mMax.x + kLabelMargin * 0.5f, c.mMin.y), textColour, y2->mLabel);
    PlotRecord record;
    record.mTitle = title;
    c.mRecords.push_back(record);
    return true;
}

void PlotToPixel(float x, float y, int32_t yAxis, float& pixelX, float& pixelY)
{
    if (sCurrent == nullptr)
    {
        pixelX = pixelY = 0.0f;
        return;
    }
    const Context& c = *sCurrent;
    const Axis& axis = c.mY[yAxis == 1 ? 1 : 0];
    pixelX = c.mMin.x + Fraction(x, c.mX.mMin, c.mX.mMax) * (c.mMax.x - c.mMin.x);
    pixelY = c.mMax.y - Fraction(y, axis.mMin, axis.mMax) * (c.mMax.y - c.mMin.y);
}

void PlotLine(const char* name, const float* xs, const float* ys, int32_t count, int32_t yAxis, uint32_t colour)
{
    if (sCurrent == nullptr || !sCurrent->mInPlot || count < 0)
        return;
    Context& c = *sCurrent;
    c.mRecords.back().mSeries.emplace_back(name, count);
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->PushClipRect(c.mMin, c.mMax, true);
    const ImDrawListFlags saved = list->Flags;
    if ((c.mFlags & kPlotAntiAliased) != 0)
        list->Flags |= ImDrawListFlags_AntiAliasedLines;
    std::vector<ImVec2> points(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        PlotToPixel(xs[i], ys[i], yAxis, points[static_cast<size_t>(i)].x, points[static_cast<size_t>(i)].y);
    if (count > 1)
        list->AddPolyline(points.data(), count, colour, 0, 1.0f);
    list->Flags = saved;
    list->PopClipRect();
}

void PlotVerticalMarker(const char* name, float x, uint32_t colour)
{
    if (sCurrent == nullptr || !sCurrent->mInPlot)
        return;
    Context& c = *sCurrent;
    c.mRecords.back().mMarkers.emplace_back(name);
    float pixelX = 0.0f;
    float pixelY = 0.0f;
    PlotToPixel(x, 0.0f, 0, pixelX, pixelY);
    if (pixelX < c.mMin.x || pixelX > c.mMax.x)
        return;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(pixelX, c.mMin.y), ImVec2(pixelX, c.mMax.y), colour, 1.0f);
}

bool IsPlotHovered()
{
    return sCurrent != nullptr && sCurrent->mInPlot && sCurrent->mHovered;
}

float GetPlotMouseX()
{
    return sCurrent != nullptr ? sCurrent->mMouseX : 0.0f;
}

void EndPlot()
{
    if (sCurrent != nullptr)
        sCurrent->mInPlot = false;
}

const std::vector<PlotRecord>& GetRecords()
{
    static const std::vector<PlotRecord> kNone;
    return sCurrent != nullptr ? sCurrent->mRecords : kNone;
}

void ClearRecords()
{
    if (sCurrent != nullptr)
        sCurrent->mRecords.clear();
}

}  // namespace Charts
}  // namespace vel
