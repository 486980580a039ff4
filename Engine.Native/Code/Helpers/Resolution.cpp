/*
 * Turns a window size into the shared static viewport, scale and offset values, and maps window
 * points back with them. Resize stores the window size first, derives the other values from it
 * step by step, and ends with the matrix and a log. WindowToGame uses whatever the last Resize
 * left, so the design size must be set before Resize runs.
 */
#include "Code/Helpers/Resolution.h"

#include "Code/Helpers/FloatToInt.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cmath>

namespace vel
{
namespace
{
void LogResize()
{
    VEL_LOG(kLogInfo, "____________________________________Resolution::Resize __________________");
    VEL_LOG(kLogInfo, "VIEWPORT: X: %d  Y: %d W: %d H: %d", Resolution::sViewport.x, Resolution::sViewport.y,
            Resolution::sViewport.width, Resolution::sViewport.height);
    VEL_LOG(kLogInfo, "SCALE: X: %f Y: %f", static_cast<double>(Resolution::sScale.x),
            static_cast<double>(Resolution::sScale.y));
    VEL_LOG(kLogInfo, "FULL_VIEWPORT: X: %d  Y: %d W: %d H: %d", Resolution::sFullViewport.x,
            Resolution::sFullViewport.y, Resolution::sFullViewport.width, Resolution::sFullViewport.height);
    VEL_LOG(kLogInfo, "____________________________________Resolution::Resize__________________");
}
}  // namespace

int32_t Resolution::sDesignWidth = 0;
int32_t Resolution::sDesignHeight = 0;
int32_t Resolution::sWindowWidth = 0;
int32_t Resolution::sWindowHeight = 0;
Rectangle Resolution::sFullViewport;
Rectangle Resolution::sViewport;
Vector2 Resolution::sScale;
Vector2 Resolution::sAspectScale;
Vector2 Resolution::sDesignOffset;
Matrix4 Resolution::sScaleMatrix;
bool Resolution::sNonUniformScale = false;
int32_t Resolution::sBackBufferWidth = 0;
int32_t Resolution::sBackBufferHeight = 0;
std::vector<DisplayMode> Resolution::sDisplayModes = {DisplayMode{1920, 1080}};

void Resolution::Resize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
    {
        VEL_LOG(kLogError, "Resolution::Resize refused the window size %d x %d", width, height);
        return;
    }
    sWindowWidth = width;
    sWindowHeight = height;
    sFullViewport = Rectangle(0, 0, width, height);

    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    // Answers from sWindowWidth and sWindowHeight, so both must be stored before this call.
    GetViewportSize(viewportWidth, viewportHeight);
    sViewport = Rectangle((width - viewportWidth) / 2, (height - viewportHeight) / 2, viewportWidth, viewportHeight);

    const float designWidth = static_cast<float>(sDesignWidth);
    const float designHeight = static_cast<float>(sDesignHeight);
    // A design size still at 0 makes both scales infinite here; WindowToGame tests for that before
    // it divides.
    const float scaleX = static_cast<float>(viewportWidth) / designWidth;
    const float scaleY = static_cast<float>(viewportHeight) / designHeight;
    sScale = Vector2(scaleX, scaleY);
    sAspectScale = Vector2(1.0f, 1.0f);
    sDesignOffset = Vector2(0.0f, 0.0f);

    const float aspect = static_cast<float>(viewportWidth) / static_cast<float>(viewportHeight);
    // An exact float comparison, so near-16:9 windows count too: with a 1920 by 1080 design, 1366
    // by 768 sets the flag, yet the truncated visible width is 1920 and the offset stays 0.
    sNonUniformScale = scaleX != scaleY;
    if (sNonUniformScale)
    {
        if (scaleX >= scaleY)
        {
            // Wider than the design: a 2160 by 1080 window has aspect 2, so 2160 units are
            // visible, the offset is 120 and the aspect scale 1.125.
            const float visible = static_cast<float>(TruncateToInt32(designHeight * aspect));
            sDesignOffset.x = (visible - designWidth) / 2.0f;
            sAspectScale.x = visible / designWidth;
        }
        else
        {
            // Taller than the design: a 1280 by 1024 window has aspect 1.25, so 1536 units are
            // visible, the offset is 228 and the aspect scale about 1.42.
            const float visible = static_cast<float>(TruncateToInt32(designWidth / aspect));
            sDesignOffset.y = (visible - designHeight) / 2.0f;
            sAspectScale.y = visible / designHeight;
        }
        // The smaller scale keeps the whole design area inside the window on both axes.
        const float uniform = std::min(scaleX, scaleY);
        sScale = Vector2(uniform, uniform);
    }

    sScaleMatrix = Matrix4::Scale(sScale.x, sScale.y, 1.0f);
    LogResize();
}

Vector2 Resolution::WindowToGame(Vector2 windowPoint)
{
    const float x = windowPoint.x - static_cast<float>(sViewport.x);
    const float y = windowPoint.y - static_cast<float>(sViewport.y);
    const bool scaled = sScale.x > 0.0f && sScale.y > 0.0f && std::isfinite(sScale.x) && std::isfinite(sScale.y);
    // sDesignOffset is not subtracted, so the result counts from the corner of the visible area,
    // not of the design area.
    return scaled ? Vector2(x / sScale.x, y / sScale.y) : Vector2(x, y);
}

void Resolution::GetViewportSize(int32_t& width, int32_t& height)
{
    width = sWindowWidth;
    height = sWindowHeight;
}

int Resolution::CompareDisplayModes(const void* a, const void* b)
{
    const DisplayMode& left = *static_cast<const DisplayMode*>(a);
    const DisplayMode& right = *static_cast<const DisplayMode*>(b);
    // The unsigned difference wraps and the cast restores its sign: 1280 against 1920 gives -640.
    // The order holds while sizes differ by less than 2^31.
    const uint32_t difference = left.mWidth != right.mWidth ? left.mWidth - right.mWidth : left.mHeight - right.mHeight;
    return static_cast<int32_t>(difference);
}

void Resolution::ClearDisplayModes()
{
    // Swapping with an empty temporary frees the storage, whereas clear() would keep the capacity.
    std::vector<DisplayMode>().swap(sDisplayModes);
}

}  // namespace vel
