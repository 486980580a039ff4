/*
 * Builds one monitor description per SDL display from its name, desktop mode and mode list,
 * replacing whatever the caller's list held, and answers a fixed scale of one.
 */
#include "Linux/Code/SdlMonitorProvider.h"

#include "Platform/Os/Log.h"

#include <SDL.h>

namespace vel
{

void SdlMonitorProvider::Collect(std::vector<MonitorDesc>& monitors)
{
    // Cleared before the checks, so both early returns leave an empty list instead of stale
    // monitors.
    monitors.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        VEL_LOG(kLogError, "SdlMonitorProvider: SDL video is not initialised; no monitors");
        return;
    }
    const int displayCount = SDL_GetNumVideoDisplays();
    if (displayCount < 0)
    {
        VEL_LOG(kLogError, "SdlMonitorProvider: cannot count displays: %s", SDL_GetError());
        return;
    }
    for (int display = 0; display < displayCount; ++display)
    {
        MonitorDesc desc;
        if (const char* name = SDL_GetDisplayName(display))
            desc.mName = name;
        // Reused for the desktop mode and then for each listed mode. When the desktop query fails,
        // the default resolution keeps its initial value and the display is still reported.
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(display, &mode) == 0)
            desc.mDefaultResolution = {static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h)};
        else
            VEL_LOG(kLogError, "SdlMonitorProvider: no desktop mode for display %d: %s", display, SDL_GetError());
        // A negative count, SDL's error answer, skips the loop just as an empty list does. Sizes
        // are tested above zero before the cast, since a negative int would become a huge unsigned
        // one.
        const int modeCount = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < modeCount; ++i)
        {
            if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w > 0 && mode.h > 0)
                desc.mResolutions.push_back({static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h)});
        }
        // Some drivers (the offscreen one among them) list no modes at all; the desktop mode is
        // then the one size the display is known to take.
        if (desc.mResolutions.empty() && desc.mDefaultResolution.mWidth > 0 && desc.mDefaultResolution.mHeight > 0)
            desc.mResolutions.push_back(desc.mDefaultResolution);
        monitors.push_back(std::move(desc));
    }
}

void SdlMonitorProvider::GetDpiScale(float& x, float& y)
{
    x = 1.0f;
    y = 1.0f;
}

}  // namespace vel
