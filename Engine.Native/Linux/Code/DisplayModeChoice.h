#pragma once
// Choosing the window's resolution among a monitor's display modes. Sizes are compared by the
// square of their diagonal (width² + height²) in 64-bit integers. A mode qualifies when its size
// lies between a lower bound (that of 1024 × 720, or 0 on a monitor smaller than that) and the
// monitor's native size; among qualifying modes the one closest to the target wins, and of equally
// close ones the earlier in the list.
#include "Code/Helpers/Resolution.h"

#include <cstddef>
#include <cstdint>

namespace vel
{

constexpr int64_t kMinimumModeSizeSquared = 1024 * 1024 + 720 * 720;  // 1566976
constexpr DisplayMode kFallbackResolution = {1024, 576};

int64_t SizeSquared(int64_t width, int64_t height);

// The lower bound for a monitor of native size `nativeSquared`.
int64_t MinimumModeSizeFor(int64_t nativeSquared);

// Walks `modes` in order; a mode of size s with lower <= s <= upper becomes `choice` when
// |s - target| is strictly below the best difference so far, which starts at `bestDifference`.
// True when some mode was chosen.
bool FindClosestMode(const DisplayMode* modes, size_t count, int64_t target, int64_t upper, int64_t lower,
                     uint64_t bestDifference, DisplayMode& choice);

// The start-up choice: a wish of both `wishWidth` and `wishHeight` non-zero stands whatever the
// monitor offers; otherwise the mode closest to the native size. `found` is false (and the result
// kFallbackResolution) when nothing qualified.
DisplayMode ChooseResolution(uint32_t nativeWidth, uint32_t nativeHeight, int32_t wishWidth, int32_t wishHeight,
                             const DisplayMode* modes, size_t count, bool& found);

// After the window moved to another monitor: false when `current` is one of `modes`, so nothing
// needs resizing. Otherwise true, with `choice` the mode closest to `current` whose size lies
// between the lower bound and the size of the monitor's default resolution, or `current` itself
// when no mode does.
bool ChooseModeOnNewDisplay(DisplayMode current, DisplayMode monitorDefault, const DisplayMode* modes, size_t count,
                            DisplayMode& choice);

// A window of `wanted` inside a display area of `space`: `wanted` itself when it fits (or the
// area is empty), else the largest size of the same aspect that fits, at least 1 x 1.
DisplayMode FitInside(DisplayMode wanted, DisplayMode space);

}  // namespace vel
