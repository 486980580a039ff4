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

MonitorState& State()
{
    static MonitorState sState;
    return sState;
}
}  // namespace

void Monitors::SetProvider(IMonitorProvider* provider)
{
    State().mProvider = provider;
    ClearMonitorInfo();
}

IMonitorProvider* Monitors::GetProvider()
{
    return State().mProvider;
}

void Monitors::CollectMonitorInfo()
{
    MonitorState& state = State();
    if (!state.mMonitors.empty() || !state.mProvider)
        return;
    state.mProvider->Collect(state.mMonitors);
}

void Monitors::ClearMonitorInfo()
{
    State().mMonitors.clear();
}

uint32_t Monitors::GetMonitorCount()
{
    return static_cast<uint32_t>(State().mMonitors.size());
}

const MonitorDesc* Monitors::GetMonitor(uint32_t index)
{
    MonitorState& state = State();
    if (index < state.mMonitors.size())
        return &state.mMonitors[index];
    VEL_ASSERT_MSG(index < state.mMonitors.size(), "Monitor index %d does not exist", static_cast<int>(index));
    return nullptr;
}

void Monitors::GetDpiScale(float& x, float& y)
{
    x = 1.0f;
    y = 1.0f;
    if (IMonitorProvider* provider = State().mProvider)
        provider->GetDpiScale(x, y);
}

}  // namespace vel
