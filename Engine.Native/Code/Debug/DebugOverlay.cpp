#include "Code/Debug/DebugOverlay.h"

namespace vel
{

Vector2 sDebugOverlayOrigin{8.0f, 8.0f};
int32_t sDebugWindowFlags = 0x2010;

namespace
{
constexpr float kDebugOverlayLineHeight = 16.0f;
}  // namespace

float GetDebugOverlayLineHeight()
{
    return kDebugOverlayLineHeight;
}

}  // namespace vel
