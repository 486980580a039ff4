#pragma once
// The monitor provider of a running game: SDL2's displays and their modes. SDL's video subsystem
// must be initialised before Collect (the window start-up does that); without it the provider
// logs an error and reports no monitor.
//
// SDL gives display modes in physical pixels already, so the DPI scale it reports is (1, 1):
// SDL's per-display DPI figure is the panel's physical density, not the desktop's scaling
// factor, and multiplying the modes by it would shrink or grow the native size wrongly.
#include "Platform/Os/Monitors.h"

namespace vel
{

class SdlMonitorProvider : public IMonitorProvider
{
public:
    void Collect(std::vector<MonitorDesc>& monitors) override;
    void GetDpiScale(float& x, float& y) override;
};

}  // namespace vel
