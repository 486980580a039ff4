// The display-mode half of Resolution (Helpers/Resolution.h): it reads the DisplayIndex option,
// which the engine holds, so it is built with the engine rather than the core runtime.
#include "Code/Helpers/Resolution.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/FloatToInt.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Monitors.h"

#include <algorithm>
#include <cstdlib>

namespace vel
{
namespace
{
constexpr uint32_t kMinimumModeWidth = 1024;
constexpr uint32_t kMinimumModeHeight = 720;
// Lifts a DPI product such as 1079.9999 to the whole pixel it stands for before truncation.
constexpr double kNativeSizeEpsilon = 1e-6;

uint32_t NativeSize(uint32_t defaultSize, float dpiScale)
{
    const double scaled = static_cast<double>(static_cast<float>(defaultSize) * dpiScale) + kNativeSizeEpsilon;
    const int64_t whole = TruncateToInt64(scaled);
    return static_cast<uint32_t>(std::clamp<int64_t>(whole, 0, UINT32_MAX));
}
}  // namespace

void Resolution::RefreshMonitorModes()
{
    float dpiX = 1.0f;
    float dpiY = 1.0f;
    Monitors::GetDpiScale(dpiX, dpiY);

    int32_t& displayIndex = ConfigOptions::DisplayIndex;
    if (displayIndex < 0 || static_cast<uint32_t>(displayIndex) >= Monitors::GetMonitorCount())
        displayIndex = 0;

    const MonitorDesc* monitor = Monitors::GetMonitor(static_cast<uint32_t>(displayIndex));
    if (!monitor)
    {
        Monitors::CollectMonitorInfo();
        monitor = Monitors::GetMonitor(static_cast<uint32_t>(displayIndex));
        if (!monitor)
            return;
    }

    sDisplayModes.clear();
    const uint32_t nativeWidth = NativeSize(monitor->mDefaultResolution.mWidth, dpiX);
    const uint32_t nativeHeight = NativeSize(monitor->mDefaultResolution.mHeight, dpiY);
    // A monitor smaller than the minimum on an axis keeps every size on that axis.
    const uint32_t minimumWidth = nativeWidth < kMinimumModeWidth ? 0 : kMinimumModeWidth;
    const uint32_t minimumHeight = nativeHeight < kMinimumModeHeight ? 0 : kMinimumModeHeight;

    std::vector<DisplayMode> kept;
    for (const MonitorResolution& mode : monitor->mResolutions)
    {
        const DisplayMode candidate{mode.mWidth, mode.mHeight};
        if (candidate.mWidth < minimumWidth || candidate.mHeight < minimumHeight || candidate.mWidth > nativeWidth ||
            candidate.mHeight > nativeHeight)
            continue;
        if (std::find(kept.begin(), kept.end(), candidate) == kept.end())
            kept.push_back(candidate);
    }

    VEL_LOG(kLogInfo, "Monitor modes:");
    sDisplayModes.insert(sDisplayModes.end(), kept.begin(), kept.end());
    qsort(sDisplayModes.data(), sDisplayModes.size(), sizeof(DisplayMode), &CompareDisplayModes);
}

}  // namespace vel
