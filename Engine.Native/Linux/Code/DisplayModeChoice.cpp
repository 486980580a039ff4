#include "Linux/Code/DisplayModeChoice.h"

#include <limits>

namespace vel
{

int64_t SizeSquared(int64_t width, int64_t height)
{
    return width * width + height * height;
}

int64_t MinimumModeSizeFor(int64_t nativeSquared)
{
    return nativeSquared < kMinimumModeSizeSquared ? 0 : kMinimumModeSizeSquared;
}

bool FindClosestMode(const DisplayMode* modes, size_t count, int64_t target, int64_t upper, int64_t lower,
                     uint64_t bestDifference, DisplayMode& choice)
{
    bool chosen = false;
    for (size_t i = 0; i < count; ++i)
    {
        int64_t size = SizeSquared(modes[i].mWidth, modes[i].mHeight);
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
    choice = current;
    FindClosestMode(modes, count, SizeSquared(current.mWidth, current.mHeight), upper, MinimumModeSizeFor(upper),
                    std::numeric_limits<uint64_t>::max(), choice);
    return true;
}

}  // namespace vel
