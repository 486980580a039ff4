#pragma once
// Monitors and their display modes, in place of the platform's monitor queries.
//
// The descriptions come from one installed IMonitorProvider: the application shell installs the
// SDL2-backed one (Linux/Code/SdlMonitorProvider.h) once its video subsystem is up; tests install
// a provider with a fixed description. With no provider there is no monitor and the DPI scale is
// (1, 1).
//
// The descriptions are collected once (CollectMonitorInfo) and kept until ClearMonitorInfo, so
// a display change is picked up by clearing and collecting again. A monitor's pointer stays
// valid until the next ClearMonitorInfo or SetProvider. Main thread only; nothing here locks.
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

struct MonitorResolution
{
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
};

struct MonitorDesc
{
    // Every mode the monitor offers, in the provider's order (duplicates possible).
    std::vector<MonitorResolution> mResolutions;
    // The desktop mode.
    MonitorResolution mDefaultResolution;
    // The system's name of the display; empty when it gives none.
    std::string mName;
};

class IMonitorProvider
{
public:
    virtual ~IMonitorProvider() = default;
    // Replaces `monitors` with the description of every connected monitor, in display order.
    virtual void Collect(std::vector<MonitorDesc>& monitors) = 0;
    // The system's scale from logical to physical pixels on each axis.
    virtual void GetDpiScale(float& x, float& y) = 0;
};

namespace Monitors
{
// Installs `provider` (null: none) and drops the descriptions collected so far. The provider
// must outlive its installation.
void SetProvider(IMonitorProvider* provider);
IMonitorProvider* GetProvider();

// Gathers the descriptions from the provider; does nothing while some are held.
void CollectMonitorInfo();
void ClearMonitorInfo();

uint32_t GetMonitorCount();
// The description of monitor `index`; an index not below the count reports
// "Monitor index %d does not exist" and gives null.
const MonitorDesc* GetMonitor(uint32_t index);

void GetDpiScale(float& x, float& y);
}  // namespace Monitors

}  // namespace vel
