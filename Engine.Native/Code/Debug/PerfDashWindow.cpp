// The performance dashboard's window and warning overlay.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Resolution.h"
#include "Code/World/World.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Charts/Charts.h"
#include "Platform/Gpu/GpuPassTimer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace vel
{
namespace
{
// These three are packed alpha, red, green, blue from the top byte down, so 0xFFF7B500 is opaque
// with red F7, green B5 and blue 00. They reach ImGui through Colour, not directly.
constexpr uint32_t kLight = 0xFFF1F0EAu;
constexpr uint32_t kOrange = 0xFFF7B500u;
constexpr uint32_t kRed = 0xFFBB1E10u;
// Size in design units. DrawWindow multiplies it by Resolution::sScale when the window opens, so
// it is not a pixel size.
constexpr float kWindowWidth = 633.6f;
constexpr float kWindowHeight = 918.0f;
constexpr float kPlotHeight = 125.0f;
constexpr float kMsAxisMin = 8.335f;
constexpr float kMsAxisMax = 33.34f;
constexpr float kFpsAxisMin = 15.0f;
constexpr float kFpsAxisMax = 75.0f;
constexpr uint64_t kWindowKilobyte = 1024;
constexpr uint64_t kWindowMegabyte = 1024 * 1024;
// One byte past 10 MB (10 * 1048576 + 1). A measure of exactly 10 MB is therefore still printed in
// kilobytes, as 10240, and anything larger switches to megabytes.
constexpr uint64_t kMegabyteUnitFrom = 0xA00001;
constexpr float kLowFps = 58.0f;
// The window's background hides the game behind it: see-through, as the other debug windows are,
// the game's bright texts (the health and hits over things, the HUD's clock) read through it as if
// drawn over the dashboard's own.
constexpr float kWindowBackgroundAlpha = 1.0f;
constexpr uint32_t kProfilerBits[] = {ProfileZone::kHeavyZoneMask, ProfileZone::kRenderZoneMask,
                                      ProfileZone::kScriptZoneMask, ProfileZone::kAudioZoneMask};
// ImGui keeps red in the lowest byte, the reverse of the constants above. These two go to the plot
// markers as they are, so an ARGB value put here would swap its red and blue.
const uint32_t kHoverMarkerColour = 0xFF0000FFu;    // red, as ImGui packs it
const uint32_t kClickedMarkerColour = 0xFF00FF00u;  // green

// The window's own state: the plot toggles, the categories' shared visibility and their closed
// flags.
bool sShowFps = true;
bool sShowMs = true;
bool sCategoriesVisible = true;
bool sCategoryCollapsed[static_cast<uint32_t>(PerfCategoryId::Count)] = {};
bool sWasOpen = false;

ImVec4 Colour(uint32_t argb)
{
    return ColorToImVec4(Color(argb));
}

// Chooses between raw and smoothed figures across the window: a frozen world shows the exact
// values of the frame in view, a running one shows averages that can be read. A paused world that
// is stepping one frame counts as running, and so does having no world.
bool IsWorldFrozenForWindow()
{
    const World* world = World::Instance();
    return world != nullptr && world->mIsPaused && !world->mStepOneFrame;
}

// A bar across the cell with an overlay text.
void Bar(float fraction, uint32_t colour, const char* overlay)
{
    ImGui::PushStyleColor(ImGuiCol_PlotHistogram, Colour(colour));
    // Only the filled part is clamped. A row at 130% draws a full bar while its overlay still
    // reads 130%. The negative, tiny width is ImGui's way to stretch an item to the right edge.
    ImGui::ProgressBar(std::clamp(fraction, 0.0f, 1.0f), ImVec2(-FLT_MIN, 0.0f), overlay);
    ImGui::PopStyleColor();
}

// Both limits belong to the higher step. With 70 and 98, 69 is light, 70 to 97 are orange and 98
// upwards is red.
uint32_t ThreeStepColour(uint64_t percent, uint64_t orangeFrom, uint64_t redFrom)
{
    return percent < orangeFrom ? kLight : percent < redFrom ? kOrange : kRed;
}

// Goes over the times twice, because a row's bar is its share of its own thread's total and that
// total must be complete before the first row is drawn. Main and render times are never added
// together, so each thread's bars make up their own 100%.
void DrawTimings()
{
    // The figures GameRun's frames line prints, over the frames the dashboard keeps.
    const PerfFrameSummary frames = PerfDash::GetFrameSummary();
    ImGui::Text("frames %u mean %.2f p95 %.2f render %.2f", PerfDash::GetBufferLength(),
                static_cast<double>(frames.mMean * 1000.0f), static_cast<double>(frames.mP95 * 1000.0f),
                static_cast<double>(PerfDash::GetTime(PerfTimeId::Rendering).mSmoothed * 1000.0f));
    if (!PerfDash::BeginPerfTable("perfdash_timings"))
        return;
    const bool frozen = IsWorldFrozenForWindow();
    float totals[PerfDash::kThreadCount] = {};
    for (uint32_t id = 0; id < static_cast<uint32_t>(PerfTimeId::Count); ++id)
    {
        const PerfStat stat = PerfDash::GetTime(static_cast<PerfTimeId>(id));
        // A time whose thread index is outside the array is left out of the totals. Its row is
        // still drawn, with the thread shown as Undefined and an empty bar.
        if (stat.mThread < PerfDash::kThreadCount)
            totals[stat.mThread] += frozen ? stat.mSeconds : stat.mSmoothed;
    }
    for (uint32_t id = 0; id < static_cast<uint32_t>(PerfTimeId::Count); ++id)
    {
        const PerfStat stat = PerfDash::GetTime(static_cast<PerfTimeId>(id));
        const float value = frozen ? stat.mSeconds : stat.mSmoothed;
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(stat.mName);
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(stat.mThread == 0 ? "Main" : stat.mThread == 1 ? "Render" : "Undefined");
        ImGui::TableNextColumn();
        PerfDash::TextRightAligned("%7.3fms", static_cast<double>(value * 1000.0f));
        ImGui::TableNextColumn();
        const float total = stat.mThread < PerfDash::kThreadCount ? totals[stat.mThread] : 0.0f;
        // The guard covers a thread with nothing measured yet, where the division would give NaN.
        // For example, 4 ms on a thread that totals 16 ms gives 0.25 and the overlay 25%.
        const float fraction = total > 0.0f ? value / total : 0.0f;
        char overlay[16];
        snprintf(overlay, sizeof(overlay), "%2d%%", static_cast<int32_t>(fraction * 100.0f));
        Bar(fraction, kLight, overlay);
    }
    ImGui::EndTable();
}

// Lists each count with its peak and, where it has a budget, the share of it in use. The shares
// are then added up into one closing row, which treats the budgets as parts of a common allowance.
void DrawObjects()
{
    if (!PerfDash::BeginPerfTable("perfdash_objects"))
        return;
    uint64_t sum = 0;
    for (uint32_t id = 0; id < static_cast<uint32_t>(PerfCountId::Count); ++id)
    {
        const PerfStat stat = PerfDash::GetCount(static_cast<PerfCountId>(id));
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::Text("%s", stat.mName);
        ImGui::TableNextColumn();
        // A budget of zero means there is none. The row shows only the current value and the peak,
        // and the continue keeps it away from the division below and out of the sum.
        if (stat.mBudget == 0)
        {
            PerfDash::TextRightAligned("%d", static_cast<int32_t>(stat.mCurrent));
            ImGui::TableNextColumn();
            PerfDash::TextRightAligned("(%u)", static_cast<uint32_t>(stat.mMax));
            continue;
        }
        // Whole percent, rounded down: 199 of 200 gives 99. The sum adds these rounded figures,
        // not the raw counts.
        const uint64_t percent = stat.mCurrent * 100 / stat.mBudget;
        sum += percent;
        PerfDash::TextRightAligned("%u", static_cast<uint32_t>(stat.mCurrent));
        ImGui::TableNextColumn();
        PerfDash::TextRightAligned("(%u) / %u", static_cast<uint32_t>(stat.mMax), static_cast<uint32_t>(stat.mBudget));
        ImGui::TableNextColumn();
        char overlay[16];
        snprintf(overlay, sizeof(overlay), "%d%%", static_cast<int32_t>(percent));
        Bar(static_cast<float>(percent) / 100.0f, percent > 97 ? kRed : kLight, overlay);
    }
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted("Budget Used");
    ImGui::TableNextColumn();
    char overlay[16];
    snprintf(overlay, sizeof(overlay), "%d%%", static_cast<int32_t>(sum));
    // The sum can pass 100 with no single count over its budget: rows at 60% and 45% give 105%, a
    // red bar and the text beside it.
    Bar(static_cast<float>(sum) / 100.0f, sum > 100 ? kRed : kLight, overlay);
    if (sum > 100)
    {
        ImGui::TableNextColumn();
        ImGui::TextColored(Colour(kRed), "Over Budget!!");
    }
    ImGui::EndTable();
}

// A memory or bandwidth row: the unit follows the budget (or the value without one).
void SizeRow(const PerfStat& stat, const char* smallUnit, const char* largeUnit, bool bandwidth)
{
    // Following the budget keeps a row's unit steady while its value moves. A row without a budget
    // follows the current value, so it can change from the small unit to the large one as it
    // grows.
    const uint64_t measure = stat.mBudget != 0 ? stat.mBudget : stat.mCurrent;
    const bool large = measure >= kMegabyteUnitFrom;
    const uint64_t unit = large ? kWindowMegabyte : kWindowKilobyte;
    const char* name = large ? largeUnit : smallUnit;
    // The cast makes the argument match %llu whatever type uint64_t is on the platform, since
    // variadic calls do not convert it.
    const auto u = [](uint64_t value) { return static_cast<unsigned long long>(value); };
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(stat.mName);
    ImGui::TableNextColumn();
    if (bandwidth)
        PerfDash::TextRightAligned("%4llu %s", u(stat.mCurrent / unit), name);
    else
        PerfDash::TextRightAligned("%4llu", u(stat.mCurrent / unit));
    ImGui::TableNextColumn();
    if (stat.mBudget == 0)
    {
        PerfDash::TextRightAligned("(%llu) %s", u(stat.mMax / unit), name);
        return;
    }
    // Taken from the bytes, not from the rounded units printed beside it. With 48.5 MB used of 64
    // MB the row prints 48 and the overlay 75%.
    const uint64_t percent = stat.mCurrent * 100 / stat.mBudget;
    PerfDash::TextRightAligned("(%llu) / %llu %s", u(stat.mMax / unit), u(stat.mBudget / unit), name);
    ImGui::TableNextColumn();
    char overlay[24];
    snprintf(overlay, sizeof(overlay), "%llu%%", u(percent));
    Bar(static_cast<float>(percent) / 100.0f, ThreeStepColour(percent, 70, 98), overlay);
}

void DrawMemory()
{
    if (!PerfDash::BeginPerfTable("perfdash_memory"))
        return;
    for (uint32_t id = 0; id < static_cast<uint32_t>(PerfMemoryId::Count); ++id)
        SizeRow(PerfDash::GetMemory(static_cast<PerfMemoryId>(id)), "kb", "mb", false);
    ImGui::EndTable();
}

void DrawBandwidth()
{
    if (!PerfDash::BeginPerfTable("perfdash_bandwidth"))
        return;
    SizeRow(PerfDash::GetBandwidth(PerfBandwidthId::Logging), "kb/s", "mb/s", true);
    ImGui::EndTable();
}

// Shows how many pixels each map group fills against one shared budget. Groups without pixels are
// skipped, and the percentages shown are added up for the last row, so the total agrees with the
// rows above it.
void DrawMapGroups()
{
    ImGui::TextUnformatted("Pixel Fillrate Budgets");
    if (!PerfDash::BeginPerfTable("perfdash_mapgroups"))
        return;
    ImGui::TableNextRow();
    for (const char* header : {"Group Name", "Usage", "% from Total Budget"})
    {
        ImGui::TableNextColumn();
        ImGui::TextColored(ColorToImVec4(Color::FromPacked(Charts::kDarkColor4)), "%s", header);
    }
    int32_t total = 0;
    for (uint32_t i = 0; i < PerfDash::sMapGroupCount; ++i)
    {
        const PerfMapGroup& group = PerfDash::sMapGroups[i];
        if (group.mPixels == 0)
            continue;
        const auto percent =
            static_cast<int32_t>(static_cast<double>(group.mPixels) / PerfDash::kMapGroupPixelBudget * 100.0);
        total += percent;
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(group.mName != nullptr ? group.mName : "");
        ImGui::TableNextColumn();
        ImGui::Text("%d", static_cast<int32_t>(group.mPixels));
        ImGui::TableNextColumn();
        char overlay[16];
        snprintf(overlay, sizeof(overlay), "%2d%%", percent);
        // Clamped at zero before the cast, because a negative percentage turned into an unsigned
        // value would be huge and colour the bar red.
        Bar(static_cast<float>(percent) / 100.0f, ThreeStepColour(static_cast<uint64_t>(std::max(percent, 0)), 10, 25),
            overlay);
    }
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted("Total Usage");
    ImGui::TableNextColumn();
    // Worked back from the summed whole percentages, so this pixel figure moves in steps of one
    // percent of the budget and is not the plain sum of the Usage column.
    ImGui::Text("%d", static_cast<int32_t>(static_cast<double>(total) / 100.0 * PerfDash::kMapGroupPixelBudget));
    ImGui::TableNextColumn();
    char overlay[16];
    snprintf(overlay, sizeof(overlay), "%2d%%", total);
    Bar(static_cast<float>(total) / 100.0f, ThreeStepColour(static_cast<uint64_t>(std::max(total, 0)), 70, 98),
        overlay);
    ImGui::EndTable();
}

// Gives one checkbox to each zone kind in kProfilerBits. The state is read from the shared mask on
// every draw, so a bit changed elsewhere shows up here as well.
void DrawProfiler()
{
    if (!ImGui::CollapsingHeader("Profiler"))
        return;
    for (uint32_t bit : kProfilerBits)
    {
        bool on = (sProfilerMask.load(std::memory_order_relaxed) & bit) != 0;
        if (ImGui::Checkbox(Profiler::GetZoneName(bit), &on))
        {
            // Setting or clearing a single bit atomically leaves the other bits as they are, even
            // if another thread changes the mask at the same moment. A separate load and store
            // could lose that change.
            if (on)
                sProfilerMask.fetch_or(bit, std::memory_order_relaxed);
            else
                sProfilerMask.fetch_and(~bit, std::memory_order_relaxed);
        }
    }
}

// Where the GPU's frame goes, pass by pass, while the pass timer runs (its finishes slow the frame).
void DrawPasses()
{
    if (!ImGui::CollapsingHeader("GPU passes"))
        return;
    bool on = GpuPassTimer::IsEnabled();
    if (ImGui::Checkbox("Time the passes", &on))
        GpuPassTimer::SetEnabled(on);
    // Held in a local vector, so the total and the rows below come from the same set of timings
    // and the shares fit together.
    const std::vector<GpuPassTiming> timings = GpuPassTimer::GetTimings();
    double total = 0.0;
    for (const GpuPassTiming& timing : timings)
        total += timing.mMilliseconds;
    ImGui::Text("%u frames, %.2f ms a frame", GpuPassTimer::GetFrameCount(), total);
    if (!PerfDash::BeginPerfTable("perfdash_passes"))
        return;
    for (const GpuPassTiming& timing : timings)
    {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(timing.mTarget.c_str());
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(timing.mShader.empty() ? "-" : timing.mShader.c_str());
        ImGui::TableNextColumn();
        PerfDash::TextRightAligned("%7.3fms", timing.mMilliseconds);
        ImGui::TableNextColumn();
        // With no time recorded the total is zero, and the share falls back to zero instead of
        // dividing by it.
        const auto fraction = static_cast<float>(total > 0.0 ? timing.mMilliseconds / total : 0.0);
        char overlay[16];
        snprintf(overlay, sizeof(overlay), "%2d%%", static_cast<int32_t>(fraction * 100.0f));
        Bar(fraction, kLight, overlay);
    }
    ImGui::EndTable();
}

// The frame chart and its scrubbing.
void DrawChart()
{
    const uint32_t length = PerfDash::GetBufferLength();
    // Besides having nothing to plot, an empty buffer would make the upper bound of the clamp
    // below -1, under its lower bound of 0, which std::clamp does not allow.
    if (length == 0)
        return;
    Charts::Axis x;
    x.mMin = -static_cast<float>(length);
    x.mMax = 0.0f;
    x.mGrid = false;
    x.mTickLabels = false;
    x.mLockMax = true;
    x.mLabel = "frame";
    Charts::Axis ms;
    ms.mLabel = "ms";
    ms.mMin = kMsAxisMin;
    ms.mMax = kMsAxisMax;
    ms.mGrid = false;
    Charts::Axis fps;
    fps.mLabel = "fps";
    fps.mMin = kFpsAxisMin;
    fps.mMax = kFpsAxisMax;
    fps.mGrid = false;
    const uint32_t flags = Charts::kPlotNoTitle | Charts::kPlotNoLegend | Charts::kPlotNoMenus |
                           Charts::kPlotNoBoxSelect | Charts::kPlotNoMouseText | Charts::kPlotAntiAliased;
    // EndPlot may only follow a BeginPlot that returned true, so this leaves at once.
    if (!Charts::BeginPlot("fps_plot", ImVec2(-1.0f, kPlotHeight * Resolution::sScale.y), flags, x, ms, &fps))
        return;
    std::vector<float> xs(length);
    std::vector<float> msPoints(length);
    std::vector<float> fpsPoints(length);
    const uint32_t slot = PerfDash::GetSlot(1);
    for (uint32_t i = 0; i < length; ++i)
    {
        const float duration = PerfDash::GetFrameDuration(i + slot + 1);
        // Places the points from -length to -1. With 240 frames, index 0 sits at -240 and index
        // 239 at -1; the mouse and marker code converts between offset and position by the same
        // length.
        xs[i] = static_cast<float>(i) - static_cast<float>(length);
        msPoints[i] = duration * 1000.0f;
        // A slot without a duration is drawn as 0 fps, not as infinity.
        fpsPoints[i] = duration > 0.0f ? 1.0f / duration : 0.0f;
    }
    if (sShowMs)
        Charts::PlotLine("ms", xs.data(), msPoints.data(), static_cast<int32_t>(length), 0, Charts::kDarkColor3);
    if (sShowFps)
        Charts::PlotLine("fps", xs.data(), fpsPoints.data(), static_cast<int32_t>(length), 1, Charts::kDarkColor4);
    if (Charts::IsPlotHovered())
    {
        const float mouseX = Charts::GetPlotMouseX();
        Charts::PlotVerticalMarker("##mouse_hover", mouseX, kHoverMarkerColour);
        // Turns a plot position back into an offset: with 240 frames, -30.6 is cut to -30 and
        // gives 210. The clamp keeps the range 0 to 239, as the right edge at 0 would otherwise
        // give 240.
        PerfDash::sViewOffset = std::clamp(static_cast<int32_t>(mouseX) + static_cast<int32_t>(length), 0,
                                           static_cast<int32_t>(length) - 1);
        if (ImGui::IsMouseClicked(ImGuiMouseButton_Left))
        {
            // A click also pauses a running world, so the picked frame can be studied. If the
            // world is frozen already it must not toggle, or the click would set it running again.
            if (!IsWorldFrozenForWindow() && World::Instance() != nullptr)
                World::Instance()->TogglePause();
            PerfDash::sLockedViewOffset = PerfDash::sViewOffset.load();
        }
    }
    else
    {
        PerfDash::sViewOffset = PerfDash::sLockedViewOffset.load();
    }
    // Holding the key repeats the step. It moves the locked offset after sViewOffset was copied
    // from it above, so the view follows on the next draw, once the mouse is off the plot.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_RightArrow), true))
    {
        if (PerfDash::sLockedViewOffset < static_cast<int32_t>(length) - 1)
            ++PerfDash::sLockedViewOffset;
    }
    else if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_LeftArrow), true))
    {
        if (PerfDash::sLockedViewOffset > 0)
            --PerfDash::sLockedViewOffset;
    }
    Charts::PlotVerticalMarker("##mouse_clicked",
                               static_cast<float>(PerfDash::sLockedViewOffset.load()) - static_cast<float>(length),
                               kClickedMarkerColour);
    Charts::EndPlot();
}

void DrawFirstTable()
{
    if (!ImGui::BeginTable("perfdash_table1", 3, ImGuiTableFlags_SizingStretchSame))
        return;
    const ImGuiStyle& style = ImGui::GetStyle();
    // The text widths serve as stretch weights, so the columns keep their proportions when the
    // window is resized.
    ImGui::TableSetupColumn("controls", ImGuiTableColumnFlags_WidthStretch,
                            ImGui::CalcTextSize("Capture").x + style.FramePadding.x * 2.0f);
    ImGui::TableSetupColumn("numbers", ImGuiTableColumnFlags_WidthStretch, ImGui::CalcTextSize("1000.00").x);
    ImGui::TableSetupColumn("chart", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    // The checkbox label takes the colour of its line in DrawChart, and with the legend switched
    // off this is what tells the two lines apart. Change the colours in both places together.
    ImGui::PushStyleColor(ImGuiCol_Text, ColorToImVec4(Color::FromPacked(Charts::kDarkColor4)));
    ImGui::Checkbox("FPS", &sShowFps);
    ImGui::PopStyleColor();
    ImGui::PushStyleColor(ImGuiCol_Text, ColorToImVec4(Color::FromPacked(Charts::kDarkColor3)));
    ImGui::Checkbox("ms", &sShowMs);
    ImGui::PopStyleColor();
    const bool frozen = IsWorldFrozenForWindow();
    if (ImGui::Button(frozen ? "Unpause" : "Pause") && World::Instance() != nullptr)
        World::Instance()->TogglePause();
    // The lowest bit of the mask decides which button is shown. Capture only raises a request, so
    // the button stays as it is until that bit is set; Stop withdraws the request and clears the
    // bit before closing the capture.
    if ((sProfilerMask.load(std::memory_order_relaxed) & 1u) != 0)
    {
        if (ImGui::Button("Stop"))
        {
            PerfDash::sCaptureRequested = false;
            sProfilerMask.fetch_and(~1u, std::memory_order_relaxed);
            Profiler::CloseCapture();
        }
    }
    else if (ImGui::Button("Capture"))
    {
        PerfDash::sCaptureRequested = true;
    }

    ImGui::TableNextColumn();
    const PerfFrameStats stats = PerfDash::GetFrameStats();
    // The same duration feeds both numbers, frames per second above and milliseconds below: 0.02 s
    // prints 50.00 and 20.00.
    const float frame = frozen ? stats.mCurrent : stats.mAverage;
    ImGui::PushStyleColor(ImGuiCol_Text, Colour(PerfDash::GetFrameTimeColor(frame)));
    PerfDash::TextRightAligned("%7.2f", static_cast<double>(frame > 0.0f ? 1.0f / frame : 0.0f));
    PerfDash::TextRightAligned("%7.2f", static_cast<double>(frame * 1000.0f));
    ImGui::PopStyleColor();

    ImGui::TableNextColumn();
    DrawChart();
    ImGui::EndTable();
}
}  // namespace

// Colours a frame time against the two limits. Red is tested first, since a time past the red
// limit is normally past the orange one too. A time equal to a limit keeps the milder colour, and
// zero or less, meaning nothing measured, stays light.
uint32_t PerfDash::GetFrameTimeColor(float seconds)
{
    const float milliseconds = seconds * 1000.0f;
    if (seconds <= 0.0f)
        return kLight;
    if (milliseconds > sRedMilliseconds)
        return kRed;
    if (milliseconds > sOrangeMilliseconds)
        return kOrange;
    return kLight;
}

// Opens the four-column layout that the dashboard's tables share, with widths measured from sample
// texts in the current font. On true the caller must call ImGui::EndTable; on false it must not,
// which is why the callers return straight away. A row may leave its last columns empty.
bool PerfDash::BeginPerfTable(const char* id)
{
    if (!ImGui::BeginTable(id, 4,
                           ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersOuterH | ImGuiTableFlags_BordersInnerV |
                               ImGuiTableFlags_BordersOuterV))
        return false;
    ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthFixed, ImGui::CalcTextSize("Static Drawn In Square").x);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, ImGui::CalcTextSize("123456789").x);
    ImGui::TableSetupColumn("budget", ImGuiTableColumnFlags_WidthStretch,
                            ImGui::CalcTextSize("(124352) / (1243522) mb").x);
    ImGui::TableSetupColumn("bar", ImGuiTableColumnFlags_WidthStretch, 100.0f);
    return true;
}

// Formats first, as the width is only known from the finished text, then moves the cursor right by
// the space left over. Text wider than the cell starts at its left edge. Output is cut at 127
// characters, and arguments must match the format exactly, as with printf.
void PerfDash::TextRightAligned(const char* format, ...)
{
    char text[128];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    const float width = ImGui::CalcTextSize(text).x;
    const float room = ImGui::GetContentRegionAvail().x;
    if (room > width)
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + room - width);
    ImGui::TextUnformatted(text);
}

// Draws the window while either option is on. PerfDashFpsOnly alone keeps just the first table and
// the dump button, without the categories, profiler and passes.
void PerfDash::DrawWindow(Vector2 designPoint)
{
    if (!ConfigOptions::PerfDash && !ConfigOptions::PerfDashFpsOnly)
    {
        sWasOpen = false;
        return;
    }
    if (!DebugGui2::IsFrameOpen())
        return;
    // Position and size are forced only on the first drawn frame after opening, so the user can
    // move and resize the window afterwards. The flag is set after the frame check above, so an
    // opening that finds no ImGui frame is still placed later.
    if (!sWasOpen)
    {
        const Vector2 at = GameToImGuiScreenPos(designPoint);
        ImGui::SetNextWindowPos(ImVec2(at.x, at.y), ImGuiCond_Always, ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(kWindowWidth * Resolution::sScale.x, kWindowHeight * Resolution::sScale.y),
                                 ImGuiCond_Always);
    }
    sWasOpen = true;
    ImGui::SetNextWindowBgAlpha(kWindowBackgroundAlpha);
    // Begin writes false into the option when the close button is pressed, so the earlier value is
    // needed to notice the change. Testing the option alone would record a choice on every frame
    // drawn for PerfDashFpsOnly with PerfDash off.
    const bool optionOn = ConfigOptions::PerfDash;
    const bool shown = ImGui::Begin("Performance Dashboard", &ConfigOptions::PerfDash, ImGuiWindowFlags_NoScrollbar);
    // The window's close button is the player's choice, as the option's other switches are.
    if (optionOn && !ConfigOptions::PerfDash)
        ConfigOptions::NotePlayerChoice("PerfDash");
    if (!shown)
    {
        // ImGui requires End after every Begin, even one that returns false for a collapsed
        // window. This differs from tables and plots, which are ended only on success.
        ImGui::End();
        return;
    }
    DrawFirstTable();
    if (ImGui::Button("Dump HashGuid Strings"))
        DumpStringInternTable();
    if (!ConfigOptions::PerfDashFpsOnly)
    {
        const struct
        {
            PerfCategoryId mId;
            void (*mDraw)();
        } categories[] = {{PerfCategoryId::Timings, &DrawTimings},
                          {PerfCategoryId::Memory, &DrawMemory},
                          {PerfCategoryId::Objects, &DrawObjects},
                          {PerfCategoryId::Bandwidth, &DrawBandwidth},
                          {PerfCategoryId::GpuLoad, &DrawMapGroups}};
        for (const auto& category : categories)
        {
            // All five headers share one visibility flag, so closing any of them hides the whole
            // set. A hidden header returns false, and its table is then not drawn.
            const bool open = ImGui::CollapsingHeader(GetCategoryName(category.mId), &sCategoriesVisible,
                                                      ImGuiTreeNodeFlags_DefaultOpen);
            sCategoryCollapsed[static_cast<uint32_t>(category.mId)] = !open;
            if (open)
                category.mDraw();
        }
        DrawProfiler();
        DrawPasses();
    }
    ImGui::End();
}

// Writes the active warnings over the game in a window with no background that takes no input. It
// stays away while the full dashboard is on, but can appear beside the window opened by
// PerfDashFpsOnly.
void PerfDash::DrawWarnings(Vector2 designPoint)
{
    if (!ConfigOptions::PerfDashWarnings || ConfigOptions::PerfDash || !DebugGui2::IsFrameOpen())
        return;
    const Vector2 at = GameToImGuiScreenPos(designPoint);
    ImGui::SetNextWindowPos(ImVec2(at.x, at.y), ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                   ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs |
                                   ImGuiWindowFlags_AlwaysAutoResize;
    if (ImGui::Begin("perfdash_warnings", nullptr, flags))
    {
        const float average = PerfDash::GetFrameStats().mAverage;
        // An average near zero is reported as 0 fps instead of a huge rate, so the low warning
        // shows until there are real frame times. An average of 0.02 s prints 50 and 20.00 ms.
        const float fps = average < 1e-6f ? 0.0f : 1.0f / average;
        if (fps < kLowFps)
            ImGui::Text("%s %d (%.2f ms)", "Low FPS", static_cast<int32_t>(fps),
                        static_cast<double>(average * 1000.0f));
        for (uint32_t id = 0; id < static_cast<uint32_t>(PerfCountId::Count); ++id)
        {
            const PerfStat stat = GetCount(static_cast<PerfCountId>(id));
            // Reaching the budget already counts as over it. For a budget of 1000, the values 1000
            // to 1049 warn in orange, and from 1050, which is 105%, in red.
            if (stat.mBudget == 0 || stat.mCurrent < stat.mBudget)
                continue;
            ImGui::TextColored(Colour(stat.mCurrent * 100 / stat.mBudget > 104 ? kRed : kOrange), "%s Over Budget!",
                               stat.mName);
        }
        for (uint32_t id = 0; id < static_cast<uint32_t>(PerfMemoryId::Count); ++id)
        {
            const PerfStat stat = GetMemory(static_cast<PerfMemoryId>(id));
            if (stat.mBudget == 0)
                continue;
            // Testing for over budget first keeps both unsigned subtractions from wrapping. The
            // second test is "more than 90%" in whole numbers: for a budget of 100, 91 warns and
            // 90 does not. Exactly at the budget is still orange, with 0.00mb left.
            if (stat.mCurrent > stat.mBudget)
                ImGui::TextColored(Colour(kRed), "%s OOM (%1.2fmb over)", stat.mName,
                                   static_cast<double>(stat.mCurrent - stat.mBudget) / kWindowMegabyte);
            else if (stat.mCurrent * 10 > stat.mBudget * 9)
                ImGui::TextColored(Colour(kOrange), "%s Low Mem (%1.2fmb left)", stat.mName,
                                   static_cast<double>(stat.mBudget - stat.mCurrent) / kWindowMegabyte);
        }
        const PerfStat bandwidth = GetBandwidth(PerfBandwidthId::Logging);
        if (bandwidth.mBudget != 0)
        {
            const uint64_t k = bandwidth.mCurrent / kWindowKilobyte;
            // Swings between 0 and 1 to blend the two colours, faster as the traffic grows: one
            // cycle lasts 4 / k seconds, so 4 kb/s pulses once a second and 8 kb/s twice. Below 1
            // kb/s, k is 0 and the blend rests at one half.
            const float pulse =
                0.5f + 0.5f * std::sin(static_cast<float>(k) * 3.14159265f / 2.0f * GetSecondsSinceStart());
            if (bandwidth.mCurrent > bandwidth.mBudget)
                ImGui::TextColored(ColorToImVec4(LerpColorU32(Color(kOrange), Color(kRed), pulse)),
                                   "%s bandwidth exceeded: %u / %u kb/s", bandwidth.mName, static_cast<uint32_t>(k),
                                   static_cast<uint32_t>(bandwidth.mBudget / kWindowKilobyte));
            else if (bandwidth.mCurrent * 10 > bandwidth.mBudget * 9)
                ImGui::TextColored(ColorToImVec4(LerpColorU32(Color(kLight), Color(kOrange), pulse)),
                                   "%s bandwidth nearly exceeded: %llu / %llu kb/s", bandwidth.mName,
                                   static_cast<unsigned long long>(k),
                                   static_cast<unsigned long long>(bandwidth.mBudget / kWindowKilobyte));
        }
    }
    ImGui::End();
}

}  // namespace vel
