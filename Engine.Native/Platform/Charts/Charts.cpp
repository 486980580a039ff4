/*
 * Draws small line and bar plots onto the current ImGui window's draw list. BeginPlot reserves the
 * area, copies the axes into the current context and opens a record; the series, tick and marker
 * calls then work on that state until EndPlot. With fixed ranges a series is drawn as soon as it
 * is added. When an axis fits itself, series wait in the context and EndPlot settles the ranges
 * before it draws them. Plot points reach the screen through PlotToPixel, which reads the current
 * context.
 */
#include "Platform/Charts/Charts.h"

#include "Platform/Os/Memory.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vel
{
namespace Charts
{

// A series kept until EndPlot, for a plot whose ranges fit its data.
struct PendingSeries
{
    std::vector<float> mXs;
    std::vector<float> mYs;
    bool mBars = false;
    float mWidth = 0.0f;
    int32_t mYAxis = 0;
    uint32_t mColour = 0;
};

// The plot being drawn and the frame's records.
struct Context
{
    // True from BeginPlot when an axis of the plot has the AutoFit flag: series and ticks then
    // wait for EndPlot.
    bool mDeferred = false;
    std::vector<PendingSeries> mPending;
    // Borrowed from the caller, not copied, so the array must also last until a deferred plot
    // ends.
    const char* const* mTicks = nullptr;
    int32_t mTickCount = 0;
    bool mInPlot = false;
    // The plot area in screen pixels, without the margins that hold the axis labels.
    ImVec2 mMin;
    ImVec2 mMax;
    Axis mX;
    // Without a second axis, BeginPlot fills entry 1 with a copy of the first.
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

constexpr float kFitMargin = 0.05f;
// Stands in for values at or below 0, whose logarithm does not exist.
constexpr float kLogFloor = 1e-6f;

// Where a value lies in a range: 3 in 2 to 6 gives 0.25. The result is not clamped, so values
// outside give less than 0 or more than 1. An empty or reversed range gives 0 instead of dividing
// by 0.
float Fraction(float value, float low, float high)
{
    return high > low ? (value - low) / (high - low) : 0.0f;
}

// On a logarithmic axis equal ratios take equal lengths: with a range of 1 to 100, the value 10
// lies at 0.5.
float AxisFraction(const Axis& axis, float value)
{
    if ((axis.mFlags & ImPlotAxisFlags_LogScale) != 0)
    {
        const float low = std::log10(std::max(axis.mMin, kLogFloor));
        const float high = std::log10(std::max(axis.mMax, kLogFloor));
        return Fraction(std::log10(std::max(value, kLogFloor)), low, high);
    }
    return Fraction(value, axis.mMin, axis.mMax);
}

bool HasLabel(const Axis& axis)
{
    return axis.mLabel != nullptr && axis.mLabel[0] != '\0' && (axis.mFlags & ImPlotAxisFlags_NoLabel) == 0;
}

// The context passed must be the current one, because PlotToPixel takes its ranges and area from
// there.
void DrawSeries(Context& c, const PendingSeries& series)
{
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Points outside the axis range map outside the plot area; the clip keeps them from covering
    // the rest of the window.
    list->PushClipRect(c.mMin, c.mMax, true);
    // The draw list is shared with everything else in the window, so its flags are put back after
    // the series.
    const ImDrawListFlags saved = list->Flags;
    if ((c.mFlags & kPlotAntiAliased) != 0)
        list->Flags |= ImDrawListFlags_AntiAliasedLines;
    const size_t count = series.mXs.size();
    if (series.mBars)
    {
        for (size_t i = 0; i < count; ++i)
        {
            float left = 0.0f;
            float bottom = 0.0f;
            float right = 0.0f;
            float top = 0.0f;
            // A bar is centred on its x: one at 2 with width 0.8 covers 1.6 to 2.4. This call
            // gives the corner at value 0, the next the corner at the bar's value.
            PlotToPixel(series.mXs[i] - series.mWidth * 0.5f, 0.0f, series.mYAxis, left, bottom);
            PlotToPixel(series.mXs[i] + series.mWidth * 0.5f, series.mYs[i], series.mYAxis, right, top);
            // Pixel y grows downwards and a negative value puts its corner below the zero line, so
            // the two are sorted first.
            list->AddRectFilled(ImVec2(left, std::min(top, bottom)), ImVec2(right, std::max(top, bottom)),
                                series.mColour);
        }
    }
    else
    {
        std::vector<ImVec2> points(count);
        for (size_t i = 0; i < count; ++i)
            PlotToPixel(series.mXs[i], series.mYs[i], series.mYAxis, points[i].x, points[i].y);
        // A single point makes no line, though it still counts when an axis is fitted.
        if (count > 1)
            list->AddPolyline(points.data(), static_cast<int>(count), series.mColour, 0, 1.0f);
    }
    list->Flags = saved;
    list->PopClipRect();
}

void AddSeries(Context& c, PendingSeries&& series)
{
    if (c.mDeferred)
        c.mPending.push_back(std::move(series));
    else
        DrawSeries(c, series);
}

// The range of an axis that fits the pending series on it (all of them for x), with a margin; a
// logarithmic axis keeps to values above 0. Nothing changes without data.
void FitAxis(Context& c, Axis& axis, bool isX, int32_t yAxis)
{
    const bool log = (axis.mFlags & ImPlotAxisFlags_LogScale) != 0;
    float low = FLT_MAX;
    float high = -FLT_MAX;
    for (const PendingSeries& series : c.mPending)
    {
        if (!isX && series.mYAxis != yAxis)
            continue;
        const std::vector<float>& values = isX ? series.mXs : series.mYs;
        // Bars extend half their width to either side of their x, so the fit takes in their edges
        // too.
        const float reach = isX && series.mBars ? series.mWidth * 0.5f : 0.0f;
        for (float value : values)
        {
            // Values without a logarithm are left out of the fit.
            if (log && value <= 0.0f)
                continue;
            low = std::min(low, value - reach);
            high = std::max(high, value + reach);
        }
        // Bars stand on 0, so the range must reach down to it: bars of 4 and 6 fit from 0, not
        // from 4.
        if (!isX && series.mBars && !values.empty())
            low = std::min(low, 0.0f);
    }
    // Still at the starting extremes: no value was taken, and the axis keeps the range it was
    // given.
    if (low > high)
        return;
    if (log)
    {
        axis.mMin = low;
        // A single value has no extent, so the range is made one decade long: 5 gives 5 to 50.
        axis.mMax = high > low ? high : low * 10.0f;
        return;
    }
    // Values 2 to 6 span 4 and give 1.8 to 6.2. When all values are equal the span comes from
    // their size, at least 1, so the range is never empty: 5 alone gives 4.75 to 5.25.
    const float span = high > low ? high - low : std::max(std::fabs(high), 1.0f);
    axis.mMin = low - span * kFitMargin;
    axis.mMax = high + span * kFitMargin;
}

void DrawXTicks(const Context& c)
{
    if (c.mTicks == nullptr)
        return;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const uint32_t colour = ImGui::GetColorU32(ImGuiCol_Text);
    for (int32_t i = 0; i < c.mTickCount; ++i)
    {
        // A null label is drawn as empty text, but its position still gets a grid line.
        const char* label = c.mTicks[i] != nullptr ? c.mTicks[i] : "";
        float x = 0.0f;
        float y = 0.0f;
        PlotToPixel(static_cast<float>(i), 0.0f, 0, x, y);
        const ImVec2 size = ImGui::CalcTextSize(label);
        // Centred on its position and placed just inside the bottom edge of the plot area.
        list->AddText(ImVec2(x - size.x * 0.5f, c.mMax.y - size.y - kLabelMargin * 0.5f), colour, label);
        if ((c.mX.mFlags & ImPlotAxisFlags_NoGridLines) == 0 && c.mX.mGrid)
            list->AddLine(ImVec2(x, c.mMin.y), ImVec2(x, c.mMax.y), kPlotBorderColor, 1.0f);
    }
}
}  // namespace

// A context that was current before is not destroyed; whoever holds its pointer must still pass it
// to DestroyContext.
Context* CreateContext()
{
    sCurrent = VEL_NEW(Context);
    return sCurrent;
}

void DestroyContext(Context* context)
{
    if (context == nullptr)
        context = sCurrent;
    // Cleared before the memory goes, so later calls find no context instead of a dead one.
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
    // Plots do not nest: a second BeginPlot before EndPlot is refused and leaves the open plot as
    // it was.
    if (sCurrent == nullptr || sCurrent->mInPlot || ImGui::GetCurrentContext() == nullptr)
        return false;
    const float width = size.x > 0.0f ? size.x : ImGui::GetContentRegionAvail().x;
    if (width <= 0.0f || size.y <= 0.0f)
        return false;
    Context& c = *sCurrent;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::PushID(title);
    // The invisible item takes up the plot's space in the window's layout and supplies the hover
    // test; the title keeps its ID apart from those of other plots.
    ImGui::InvisibleButton("##plot", ImVec2(width, size.y));
    c.mHovered = ImGui::IsItemHovered();
    ImGui::PopID();
    const float lineHeight = ImGui::GetTextLineHeight();
    // Room for the axis labels: left for the first y axis, right for the second, below for x.
    const float left = HasLabel(y1) ? lineHeight + kLabelMargin : kLabelMargin;
    const float right = y2 != nullptr && HasLabel(*y2) ? lineHeight + kLabelMargin : kLabelMargin;
    const float bottom = HasLabel(x) ? lineHeight + kLabelMargin : kLabelMargin;
    c.mMin = ImVec2(origin.x + left, origin.y + kLabelMargin);
    c.mMax = ImVec2(origin.x + width - right, origin.y + size.y - bottom);
    c.mX = x;
    c.mY[0] = y1;
    c.mY[1] = y2 != nullptr ? *y2 : y1;
    c.mFlags = flags;
    c.mInPlot = true;
    c.mDeferred = ((x.mFlags | y1.mFlags | (y2 != nullptr ? y2->mFlags : 0u)) & ImPlotAxisFlags_AutoFit) != 0;
    c.mPending.clear();
    c.mTicks = nullptr;
    c.mTickCount = 0;
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    // The item covers the label margins as well, so the mouse must also lie within the plot area.
    c.mHovered = c.mHovered && mouse.x >= c.mMin.x && mouse.x <= c.mMax.x && mouse.y >= c.mMin.y && mouse.y <= c.mMax.y;
    c.mMouseX = x.mMin + Fraction(mouse.x, c.mMin.x, c.mMax.x) * (x.mMax - x.mMin);

    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRect(c.mMin, c.mMax, kPlotBorderColor);
    const uint32_t textColour = ImGui::GetColorU32(ImGuiCol_Text);
    if (HasLabel(x))
    {
        const float labelWidth = ImGui::CalcTextSize(x.mLabel).x;
        list->AddText(ImVec2((c.mMin.x + c.mMax.x - labelWidth) * 0.5f, c.mMax.y + kLabelMargin * 0.5f), textColour,
                      x.mLabel);
    }
    if (HasLabel(y1))
        list->AddText(ImVec2(origin.x, c.mMin.y), textColour, y1.mLabel);
    if (y2 != nullptr && HasLabel(*y2))
        list->AddText(ImVec2(c.mMax.x + kLabelMargin * 0.5f, c.mMin.y), textColour, y2->mLabel);
    PlotRecord record;
    record.mTitle = title;
    // The open plot's record stays last in the list, where the series and marker calls add to it.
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
    pixelX = c.mMin.x + AxisFraction(c.mX, x) * (c.mMax.x - c.mMin.x);
    // Measured up from the bottom edge, since plot y grows upwards and pixel y downwards.
    pixelY = c.mMax.y - AxisFraction(axis, y) * (c.mMax.y - c.mMin.y);
}

void PlotLine(const char* name, const float* xs, const float* ys, int32_t count, int32_t yAxis, uint32_t colour)
{
    if (sCurrent == nullptr || !sCurrent->mInPlot || count < 0)
        return;
    Context& c = *sCurrent;
    c.mRecords.back().mSeries.emplace_back(name, count);
    PendingSeries series;
    // The points are copied, so the caller's arrays need to last only for this call.
    series.mXs.assign(xs, xs + count);
    series.mYs.assign(ys, ys + count);
    series.mYAxis = yAxis == 1 ? 1 : 0;
    series.mColour = colour;
    AddSeries(c, std::move(series));
}

void PlotBars(const char* name, const float* values, int32_t count, float width, float shift, uint32_t colour)
{
    if (sCurrent == nullptr || !sCurrent->mInPlot || count < 0)
        return;
    Context& c = *sCurrent;
    c.mRecords.back().mSeries.emplace_back(name, count);
    PendingSeries series;
    series.mBars = true;
    series.mWidth = width;
    series.mColour = colour;
    // With a shift of -0.2 and a width of 0.4, bar 3 is centred on 2.8 and covers 2.6 to 3. A
    // second series shifted by 0.2 then stands right beside it.
    for (int32_t i = 0; i < count; ++i)
        series.mXs.push_back(static_cast<float>(i) + shift);
    series.mYs.assign(values, values + count);
    AddSeries(c, std::move(series));
}

void SetupXTicks(const char* const* labels, int32_t count)
{
    if (sCurrent == nullptr || !sCurrent->mInPlot)
        return;
    sCurrent->mTicks = labels;
    sCurrent->mTickCount = std::max(count, 0);
    // Tick positions depend on the x range, so a fitted plot draws them at EndPlot. Otherwise they
    // are drawn now, and their grid lines lie beneath only the series added later.
    if (!sCurrent->mDeferred)
        DrawXTicks(*sCurrent);
}

void PlotVerticalMarker(const char* name, float x, uint32_t colour)
{
    if (sCurrent == nullptr || !sCurrent->mInPlot)
        return;
    Context& c = *sCurrent;
    // Recorded before the range test, so a marker outside the plot area is still in the record.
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

// Keeps the last plot's value after EndPlot, unlike IsPlotHovered, which is true only while a plot
// is open.
float GetPlotMouseX()
{
    return sCurrent != nullptr ? sCurrent->mMouseX : 0.0f;
}

void EndPlot()
{
    if (sCurrent == nullptr || !sCurrent->mInPlot)
        return;
    Context& c = *sCurrent;
    if (c.mDeferred)
    {
        // The ranges must be settled before anything below is drawn, because PlotToPixel reads
        // them. x fits every series, each y axis only its own.
        if ((c.mX.mFlags & ImPlotAxisFlags_AutoFit) != 0)
            FitAxis(c, c.mX, true, 0);
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            if ((c.mY[axis].mFlags & ImPlotAxisFlags_AutoFit) != 0)
                FitAxis(c, c.mY[axis], false, axis);
        }
        // Drawn before the series so that the grid lines lie beneath them.
        DrawXTicks(c);
        for (const PendingSeries& series : c.mPending)
            DrawSeries(c, series);
        c.mPending.clear();
    }
    c.mInPlot = false;
}

const std::vector<PlotRecord>& GetRecords()
{
    // Lets the function return a reference even when no context exists.
    static const std::vector<PlotRecord> kNone;
    return sCurrent != nullptr ? sCurrent->mRecords : kNone;
}

// Call this between plots: an open plot writes to the last record, which must still be there.
void ClearRecords()
{
    if (sCurrent != nullptr)
        sCurrent->mRecords.clear();
}

}  // namespace Charts
}  // namespace vel
