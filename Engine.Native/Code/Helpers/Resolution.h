#pragma once
// Resolution: how the game's fixed design resolution (1920 by 1080 design units) maps onto the
// current window, and which display modes the chosen monitor offers.
//
// All state is static and read directly by the rest of the program; it changes only on the main
// thread, between frames, and takes no lock.
//
// Resize turns a window size (pixels) into the viewport, the per-axis and uniform scales (design
// units to pixels), the aspect scale and the design offset (design units) that centre the design
// area when the window is not 16:9, and the scale matrix. Every resize recomputes every derived
// value, sNonUniformScale included: it is set exactly while the window's aspect differs from the
// design's.
//
// RefreshMonitorModes rebuilds sDisplayModes from the monitor that the DisplayIndex option names
// (Platform/Os/Monitors.h): the distinct modes between 1024 by 720 and the monitor's native size,
// ascending by width, then height. Until a monitor is found the list holds 1920 by 1080.
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <vector>

namespace vel
{

struct DisplayMode
{
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;

    constexpr bool operator==(const DisplayMode& o) const = default;
};

class Resolution
{
public:
    static int32_t sDesignWidth;
    static int32_t sDesignHeight;
    static int32_t sWindowWidth;
    static int32_t sWindowHeight;
    static Rectangle sFullViewport;
    static Rectangle sViewport;
    // Design units to window pixels; x and y are equal after every resize.
    static Vector2 sScale;
    // The visible extent over the design extent along the axis on which the window is relatively
    // larger than 16:9; 1 on the other axis.
    static Vector2 sAspectScale;
    // Where the design area's origin lies within the visible area, in design units.
    static Vector2 sDesignOffset;
    static Matrix4 sScaleMatrix;
    static bool sNonUniformScale;
    // Written by the application shell when the renderer (re)creates its back buffer.
    static int32_t sBackBufferWidth;
    static int32_t sBackBufferHeight;
    static std::vector<DisplayMode> sDisplayModes;

    // Both sizes must be above 0; other sizes are refused with an error and change nothing.
    static void Resize(int32_t width, int32_t height);
    // Reads the DisplayIndex option, which the engine holds: defined with the engine in
    // Helpers/Display/MonitorModes.cpp, so that the core runtime stays free of the options.
    static void RefreshMonitorModes();
    // A point in window pixels in design units, through the viewport origin and scale of the last
    // resize; without a usable scale (before the first resize or a design size) only the origin
    // moves it.
    static Vector2 WindowToGame(Vector2 windowPoint);
    // The viewport is always the whole window.
    static void GetViewportSize(int32_t& width, int32_t& height);
    // qsort order of DisplayModes: by width, then by height.
    static int CompareDisplayModes(const void* a, const void* b);
    // Releases the memory of the mode list (application shut-down).
    static void ClearDisplayModes();
};

}  // namespace vel
