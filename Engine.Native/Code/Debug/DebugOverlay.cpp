#include "Code/Debug/DebugOverlay.h"

namespace vel
{

Vector2 sDebugOverlayOrigin{8.0f, 8.0f};
int32_t sDebugWindowFlags = 0x2010;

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

}  // namespace vel
