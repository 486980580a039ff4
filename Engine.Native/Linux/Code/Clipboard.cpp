/*
 * Moves text to and from the system clipboard through SDL, retrying a refused copy, and turns
 * image copies down.
 */
#include "Linux/Code/Clipboard.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"

#include <SDL2/SDL.h>

namespace vel
{

bool CopyTextToClipboard(const char* text)
{
    for (int attempt = 0; attempt < kClipboardAttempts; ++attempt)
    {
        // Pauses between attempts but not before the first, so a failing copy sleeps about 2 ms in
        // total.
        if (attempt > 0)
            Thread::Sleep(1);
        // A null text is placed as an empty one.
        if (SDL_SetClipboardText(text ? text : "") == 0)
            return true;
    }
    VEL_LOG(kLogError, "Clipboard error: %s", SDL_GetError());
    VEL_LOG(kLogError, "Could not open clipboard! Try Ctrl-C again.");
    VEL_ASSERT_FAIL_MSG("Could not open clipboard! Try Ctrl-C again.");
    return false;
}

std::string GetClipboardText()
{
    if (!SDL_HasClipboardText())
        return {};
    char* text = SDL_GetClipboardText();
    // SDL hands over a buffer the caller must free, so the text is copied out first.
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

bool Internal_CopyImageToClipboard(int32_t width, int32_t height, int32_t bytesPerPixel, const uint8_t* pixels)
{
    (void)pixels;
    VEL_LOG(kLogError, "Copy Image to Clipboard Failed.");
    VEL_LOG(kLogInfo, "The clipboard takes text only here; the %dx%d image (%d bytes per pixel) was not copied",
            width, height, bytesPerPixel);
    return false;
}

}  // namespace vel
