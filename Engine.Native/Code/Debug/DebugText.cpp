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

}  // namespace vel
