/*
 * Picks a window resolution by comparing diagonals, without keeping state or calling the system.
 * ChooseResolution serves the start and ChooseModeOnNewDisplay a change of monitor; both set a
 * target and bounds and leave the search to FindClosestMode. FitInside works apart from the mode
 * list and scales a size down to an area.
 */
#include "Linux/Code/DisplayModeChoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vel
{

int64_t SizeSquared(int64_t width, int64_t height)
{
    return width * width + height * height;
}

int64_t MinimumModeSizeFor(int64_t nativeSquared)
{
    // An 800 x 600 monitor has 1000000, below the minimum, so the bound drops to 0; otherwise none
    // of its modes could qualify.
    return nativeSquared < kMinimumModeSizeSquared ? 0 : kMinimumModeSizeSquared;
}

bool FindClosestMode(const DisplayMode* modes, size_t count, int64_t target, int64_t upper, int64_t lower,
                     uint64_t bestDifference, DisplayMode& choice)
{
    bool chosen = false;
    for (size_t i = 0; i < count; ++i)
    {
        int64_t size = SizeSquared(modes[i].mWidth, modes[i].mHeight);
        // Only diagonals are compared, so 1600 x 1200 (4000000) qualifies under 1920 x 1080
        // (4852800) although it is taller.
        if (size < lower || size > upper)
            continue;
        uint64_t difference = static_cast<uint64_t>(size > target ? size - target : target - size);
        if (difference < bestDifference)
        {
            bestDifference = difference;
            choice = modes[i];
            chosen = true;
        }
    }
    return chosen;
}

DisplayMode ChooseResolution(uint32_t nativeWidth, uint32_t nativeHeight, int32_t wishWidth, int32_t wishHeight,
                             const DisplayMode* modes, size_t count, bool& found)
{
    int64_t native = SizeSquared(nativeWidth, nativeHeight);
    DisplayMode choice;
    int64_t target = native;
    uint64_t bestDifference = std::numeric_limits<uint64_t>::max();
    if (wishWidth != 0 && wishHeight != 0)
    {
        // A best difference of 0 can never be beaten: the wish stands.
        choice = {static_cast<uint32_t>(wishWidth), static_cast<uint32_t>(wishHeight)};
        target = SizeSquared(wishWidth, wishHeight);
        bestDifference = 0;
    }
    FindClosestMode(modes, count, target, native, MinimumModeSizeFor(native), bestDifference, choice);
    // The walk's own result would not do here: with a wish it is false, yet the wish counts as
    // found.
    found = choice.mWidth != 0 || choice.mHeight != 0;
    return found ? choice : kFallbackResolution;
}

bool ChooseModeOnNewDisplay(DisplayMode current, DisplayMode monitorDefault, const DisplayMode* modes, size_t count,
                            DisplayMode& choice)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (modes[i] == current)
            return false;
    }
    int64_t upper = SizeSquared(monitorDefault.mWidth, monitorDefault.mHeight);
    // Set before the walk, which leaves `choice` alone when no mode qualifies.
    choice = current;
    FindClosestMode(modes, count, SizeSquared(current.mWidth, current.mHeight), upper, MinimumModeSizeFor(upper),
                    std::numeric_limits<uint64_t>::max(), choice);
    return true;
}

DisplayMode FitInside(DisplayMode wanted, DisplayMode space)
{
    if (space.mWidth == 0 || space.mHeight == 0 || wanted.mWidth == 0 || wanted.mHeight == 0 ||
        (wanted.mWidth <= space.mWidth && wanted.mHeight <= space.mHeight))
        return wanted;
    const double scale = std::min(static_cast<double>(space.mWidth) / wanted.mWidth,
                                  static_cast<double>(space.mHeight) / wanted.mHeight);
    // The floor keeps the fitted side inside the area even when the scale rounds up.
    const auto side = [scale](uint32_t length, uint32_t limit) {
        // A 4000 x 2 window in a 1000 x 1000 area has scale 0.25, and its height of 0.5 floors to
        // 0 and is raised to 1. The early return has ruled out a limit of 0, which std::clamp
        // could not take.
        return std::clamp(static_cast<uint32_t>(std::floor(length * scale)), 1u, limit);
    };
    return {side(wanted.mWidth, space.mWidth), side(wanted.mHeight, space.mHeight)};
}

}  // namespace vel
