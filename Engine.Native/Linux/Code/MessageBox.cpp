#include "Linux/Code/MessageBox.h"

#include "Linux/Code/WindowsService.h"
#include "Platform/Os/Log.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vel
{
namespace
{
bool IsHeadlessDriver(const char* driver)
{
    return driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
}

uint32_t LevelOf(MessageBoxKind kind)
{
    switch (kind)
    {
        case MessageBoxKind::Information:
            return kLogInfo;
        case MessageBoxKind::Warning:
            return kLogWarning;
        case MessageBoxKind::Error:
            break;
    }
    return kLogError;
}

uint32_t SdlFlagsOf(MessageBoxKind kind)
{
    switch (kind)
    {
        case MessageBoxKind::Information:
            return SDL_MESSAGEBOX_INFORMATION;
        case MessageBoxKind::Warning:
            return SDL_MESSAGEBOX_WARNING;
        case MessageBoxKind::Error:
            break;
    }
    return SDL_MESSAGEBOX_ERROR;
}
}  // namespace

bool CanShowMessageBoxes()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && !IsHeadlessDriver(driver);
    }
    if (IsHeadlessDriver(getenv("SDL_VIDEODRIVER")))
        return false;
    return getenv("DISPLAY") != nullptr || getenv("WAYLAND_DISPLAY") != nullptr;
}

void ShowMessageBox(const char* text, const char* caption, MessageBoxKind kind, SDL_Window* owner)
{
    text = text ? text : "";
    caption = caption ? caption : "";
    uint32_t level = LevelOf(kind);
    VEL_LOG(level, "%s: %s", caption, text);
    if ((Log::GetConsoleLevels() & level) == 0)
    {
        fprintf(stderr, "%s: %s\n", caption, text);
        fflush(stderr);
    }
    if (!CanShowMessageBoxes())
        return;
    if (SDL_ShowSimpleMessageBox(SdlFlagsOf(kind), caption, text, owner) != 0)
        VEL_LOG(kLogWarning, "Could not show the message box: %s", SDL_GetError());
}

void ShowErrorMessageBox(const char* text, const char* caption)
{
    ShowMessageBox(text, caption, MessageBoxKind::Error, GetServiceWindow());
}

}  // namespace vel
