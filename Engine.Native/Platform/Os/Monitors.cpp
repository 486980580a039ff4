/*
 * Holds the installed provider and the monitor descriptions it delivered in one state, built on
 * first use. After SetProvider, CollectMonitorInfo must run before the count and the descriptions
 * show anything; the DPI scale is asked of the provider at each call.
 */
#include "Platform/Os/Monitors.h"

#include "Code/Debug/Assert.h"

namespace vel
{
namespace
{
struct MonitorState
{
    IMonitorProvider* mProvider = nullptr;
    std::vector<MonitorDesc> mMonitors;
};

MonitorState& GetMonitorState()
{
    static MonitorState sState;
    return sState;
}
}  // namespace

void Monitors::SetProvider(IMonitorProvider* provider)
{
    GetMonitorState().mProvider = provider;
    ClearMonitorInfo();
}

IMonitorProvider* Monitors::GetProvider()
{
    return GetMonitorState().mProvider;
}

// Refilling the list could move the entries GetMonitor has pointed callers to, hence the early
// return. A provider that delivered no monitors is asked again next time.
void Monitors::CollectMonitorInfo()
{
    MonitorState& state = GetMonitorState();
    if (!state.mMonitors.empty() || !state.mProvider)
        return;
    state.mProvider->Collect(state.mMonitors);
}

void Monitors::ClearMonitorInfo()
{
    GetMonitorState().mMonitors.clear();
}

uint32_t Monitors::GetMonitorCount()
{
    return static_cast<uint32_t>(GetMonitorState().mMonitors.size());
}

const MonitorDesc* Monitors::GetMonitor(uint32_t index)
{
    MonitorState& state = GetMonitorState();
    if (index < state.mMonitors.size())
        return &state.mMonitors[index];
    VEL_ASSERT_MSG(index < state.mMonitors.size(), "Monitor index %d does not exist", static_cast<int>(index));
    return nullptr;
}

void Monitors::GetDpiScale(float& x, float& y)
{
    // Set first, so that without a provider the scale is 1.
    x = 1.0f;
    y = 1.0f;
    if (IMonitorProvider* provider = GetMonitorState().mProvider)
        provider->GetDpiScale(x, y);
}

}  // namespace vel
