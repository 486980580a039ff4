#pragma once
// The chart layer of the debug windows: small line and bar plots drawn on the current Dear ImGui
// window's draw list. A plot is begun with its size, its flags and up to two y axes, takes line
// and bar series on either axis, category tick labels and vertical markers, answers whether the
// mouse is over it and where in plot units, and is ended. An axis has a fixed range unless it
// fits itself to the data (ImPlotAxisFlags_AutoFit): a plot with such an axis draws its series at
// EndPlot, once all of them are known; an x axis may be logarithmic. Every plot drawn in a frame leaves a record
// (title, series and their point counts, markers) that tools and tests read. Its context lives beside ImGui's for as
// long as the debug GUI does. Main thread only, inside an ImGui window.
#include <cstdint>
#include <string>
#include <vector>

struct ImVec2;

namespace vel
{
namespace Charts
{

struct Context;

// Makes a context and makes it current.
Context* CreateContext();
// Destroys the context (the current one when null); no context is current afterwards when it was.
void DestroyContext(Context* context = nullptr);
Context* GetCurrentContext();

// Plot flags.
enum PlotFlags : uint32_t
{
    kPlotNoTitle = 1u << 0,
    kPlotNoLegend = 1u << 1,
    kPlotNoMenus = 1u << 2,
    kPlotNoBoxSelect = 1u << 3,
    kPlotNoMouseText = 1u << 4,
    kPlotAntiAliased = 1u << 5,
};
// The names the benchmark charts use for the plot and axis flags.
constexpr uint32_t ImPlotFlags_AntiAliased = kPlotAntiAliased;
enum AxisFlags : uint32_t
{
    ImPlotAxisFlags_NoLabel = 1u << 0,      // the axis label is not drawn
    ImPlotAxisFlags_NoGridLines = 1u << 1,  // no grid lines
    ImPlotAxisFlags_AutoFit = 1u << 2,      // the range fits the plot's data
    ImPlotAxisFlags_LogScale = 1u << 3,     // logarithmic (x axis only; values above 0)
};

// An axis: its label (null or "" for none), its fixed range, and whether it draws grid lines and
// tick labels. A locked maximum keeps the range's top however the data lies.
struct Axis
{
    const char* mLabel = nullptr;
    float mMin = 0.0f;
    float mMax = 1.0f;
    bool mGrid = true;
    bool mTickLabels = true;
    bool mLockMax = false;
    uint32_t mFlags = 0;  // AxisFlags
};

// The colours of the dark palette the debug windows' lines use (packed as ImGui packs them).
constexpr uint32_t kDarkColor3 = 0xFFA34E98u;  // purple
constexpr uint32_t kDarkColor4 = 0xFF007FFFu;  // orange
// The plot's frame: no fill, a half-transparent black border.
constexpr uint32_t kPlotBorderColor = 0x80000000u;

// Begins a plot of `size` (a width of 0 or less takes the available width) in the current window;
// false when nothing is drawn (no window, a size of 0). Only when true must EndPlot follow.
bool BeginPlot(const char* title, const ImVec2& size, uint32_t flags, const Axis& x, const Axis& y1,
               const Axis* y2 = nullptr);
// A line series of `count` points on y axis 0 or 1, in `colour`.
void PlotLine(const char* name, const float* xs, const float* ys, int32_t count, int32_t yAxis, uint32_t colour);
// A bar series: bar i stands at x = i + shift, `width` wide, from 0 to values[i], on y axis 0.
void PlotBars(const char* name, const float* values, int32_t count, float width, float shift, uint32_t colour);
// Labels for the x axis' whole positions 0 .. count - 1 (the categories of a bar chart); the texts
// must live until EndPlot.
void SetupXTicks(const char* const* labels, int32_t count);
// A vertical marker at plot x `x`.
void PlotVerticalMarker(const char* name, float x, uint32_t colour);
// The mouse is over the plot area this frame, and its x in plot units.
bool IsPlotHovered();
float GetPlotMouseX();
// The pixel of a plot point on y axis 0 or 1, for the plot being drawn.
void PlotToPixel(float x, float y, int32_t yAxis, float& pixelX, float& pixelY);
void EndPlot();

// What a plot drew: its title, its series with their point counts and its markers.
struct PlotRecord
{
    std::string mTitle;
    std::vector<std::pair<std::string, int32_t>> mSeries;
    std::vector<std::string> mMarkers;
};
// The plots drawn since the last ClearRecords (the debug GUI clears them as each frame begins).
const std::vector<PlotRecord>& GetRecords();
void ClearRecords();

}  // namespace Charts
}  // namespace vel
