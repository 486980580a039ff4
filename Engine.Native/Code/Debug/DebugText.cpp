#include "Code/Debug/DebugText.h"

#include "Code/GUI/Fonts.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/SpriteFont.h"

#include <cstdio>

namespace vel
{

std::string sDebugTextBuffer;
FontHandle sDebugFontHandle;
SpriteFont* sDebugFont = nullptr;
int32_t sDebugLineHeight = 0;
LeastFormCallRecorder sDebugTextRecorder;

namespace
{
constexpr float kDebugLineSpacingFactor = 1.1f;
constexpr Color kDebugTextOutline(0xFF000000u);
constexpr Color kDebugButtonText(0xFFFFFFFFu);

bool EnsureDebugFont()
{
    // Before the first font load there is nothing to ask for: debug text drawn that early is
    // dropped rather than reported as a missing font every frame.
    if (sDebugFont == nullptr && Fonts::IsInitialized())
        LoadDebugFont();
    return sDebugFont != nullptr;
}
}  // namespace

void LoadDebugFont()
{
    sDebugFontHandle = Fonts::GetFontHandle(kDebugTextFontName, kDebugTextFontSize);
    sDebugFont = Fonts::GetSpriteFont(sDebugFontHandle);
    if (sDebugFont != nullptr)
        sDebugLineHeight = static_cast<int32_t>(static_cast<float>(sDebugFont->mLineSpacing) * kDebugLineSpacingFactor);
}

void ReleaseDebugTextBuffer()
{
    std::string().swap(sDebugTextBuffer);
}

void DrawDebugText(const std::string& text, Vector2 position, Color colour, float scale)
{
    if (sDebugTextRecorder)
    {
        char call[64];
        std::snprintf(call, sizeof(call), "DrawDebugText %g %g ", static_cast<double>(position.x),
                      static_cast<double>(position.y));
        sDebugTextRecorder(call + text);
    }
    if (!EnsureDebugFont())
        return;
    if (&text != &sDebugTextBuffer)
        sDebugTextBuffer.assign(text);
    TextDrawable drawable;
    drawable.mText = sDebugTextBuffer;
    drawable.mFont = sDebugFont;
    drawable.mPosition = position;
    drawable.mColor = colour;
    drawable.mOutlineColor = kDebugTextOutline;
    drawable.mOutlineThickness = kDebugTextOutlineThickness;
    drawable.mScale = sDebugFontHandle.mRatio * scale;
    DrawManager::DrawString(drawable);
}

bool DrawDebugButton(const std::string& text, Vector2 position, Color highlight, float scale)
{
    return DrawDebugButton(text, position, kDebugButtonText, highlight, scale);
}

bool DrawDebugButton(const std::string& text, Vector2 position, Color textColour, Color highlight, float scale)
{
    bool over = false;
    if (EnsureDebugFont())
    {
        const Vector2 size = sDebugFont->MeasureString(text);
        const float factor = sDebugFontHandle.mRatio * scale;
        const Rectangle rect(static_cast<int32_t>(position.x), static_cast<int32_t>(position.y),
                             static_cast<int32_t>(size.x * factor), static_cast<int32_t>(size.y * factor));
        over = CursorManager::IsMouseCursorOverRect(rect, -1);
        if (over)
            DrawManager::DrawRectangle(RectangleF(static_cast<float>(rect.x), static_cast<float>(rect.y),
                                                  static_cast<float>(rect.width), static_cast<float>(rect.height)),
                                       highlight);
    }
    DrawDebugText(text, position, textColour, scale);
    const InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput();
    return over && input != nullptr && input->IsSelectPressed();
}

bool DebugOverlayClickableText(const std::string& text, Vector2 position, Color highlight, float scale)
{
    return DrawDebugButton(text, position, highlight, scale);
}

void DrawDebugLabel(const char* label, const std::string& text, Vector2 position, Color colour, float scale)
{
    const std::string prefix = std::string(label != nullptr ? label : "") + ": ";
    // The value may be the buffer itself.
    if (&text == &sDebugTextBuffer)
    {
        sDebugTextBuffer.insert(0, prefix);
    }
    else
    {
        sDebugTextBuffer.assign(prefix);
        sDebugTextBuffer.append(text);
    }
    DrawDebugText(sDebugTextBuffer, position, colour, scale);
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
