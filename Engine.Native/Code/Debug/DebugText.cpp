#include "Code/Debug/DebugText.h"

#include <cstdio>

namespace vel
{

void DrawDebugLabel(const char* label, const std::string& text, Vector2 position, Color colour, float scale)
{
    DrawDebugText(std::string(label != nullptr ? label : "") + ": " + text, position, colour, scale);
}

void DrawDebugLabel(const char* label, int32_t value, Vector2 position, Color colour, float scale)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    DrawDebugLabel(label, std::string(text), position, colour, scale);
}

void DrawDebugLabel(const char* label, float value, Vector2 position, Color colour, float scale)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    DrawDebugLabel(label, std::string(text), position, colour, scale);
}

void DrawDebugValue(const char* label, int32_t value, Vector2 position, Color colour, float scale)
{
    DrawDebugLabel(label, value, position, colour, scale);
}

void DrawDebugValue(const char* label, uint64_t value, Vector2 position, Color colour, float scale)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(value));
    DrawDebugLabel(label, std::string(text), position, colour, scale);
}

bool DebugOverlayCursor::Button(const std::string& text, Color highlight)
{
    const bool clicked = DebugOverlayClickableText(text, mPosition, highlight, mScale);
    NewLine();
    return clicked;
}

bool DebugOverlayCursor::Checkbox(bool& flag, const char* label, Color highlight)
{
    char text[256];
    std::snprintf(text, sizeof(text), "[%c] %s", flag ? 'X' : ' ', label != nullptr ? label : "");
    const bool clicked = Button(text, highlight);
    if (clicked)
        flag = !flag;
    return clicked;
}

}  // namespace vel
