#include "Code/Debug/DebugOverlay.h"

#include "Code/Debug/DebugDisplayCategory.h"

namespace vel
{

Vector2 sDebugOverlayOrigin{8.0f, 8.0f};
int32_t sDebugWindowFlags = 0x2010;
int32_t sDebugOverlayScroll = 0;
std::string sDebugOverlayLine;

namespace
{
constexpr float kDebugOverlayLineHeight = 16.0f;
constexpr float kDebugOverlayIndentWidth = 16.0f;
// The lines that fit a 1080-pixel design screen below the overlay's origin.
constexpr int32_t kDebugOverlayMaxLines = 64;
}  // namespace

float GetDebugOverlayLineHeight()
{
    return kDebugOverlayLineHeight;
}

float GetDebugOverlayIndentWidth()
{
    return kDebugOverlayIndentWidth;
}

int32_t GetDebugOverlayMaxLines()
{
    return kDebugOverlayMaxLines;
}

void ScrollDebugOverlayToEnd()
{
    if (GetDebugDisplayCategory() != DebugDisplayCategory::None)
        sDebugOverlayScroll = 0;
}

}  // namespace vel
