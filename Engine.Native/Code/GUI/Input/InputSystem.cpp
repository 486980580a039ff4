/*
 * Starts and stops SDL's game controller subsystem, with sStarted recording a successful start so
 * that shut-down without one does nothing.
 */
#include "Code/GUI/Input/InputSystem.h"

#include "Code/GUI/Input/InputHelpers.h"
#include "Platform/Os/Log.h"

#include <SDL2/SDL.h>

namespace vel
{
namespace
{
bool sStarted = false;
}  // namespace

bool initInputSystemSDL(SDL_Window* window)
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        VEL_LOG(kLogError, "Could not start the game controllers: %s", SDL_GetError());
        return false;
    }
    // Set only once SDL has accepted the start; a failed start leaves nothing to quit.
    sStarted = true;
    return true;
}

void cleanExitInputSystem()
{
    if (!sStarted)
        return;
    ClearPlatformInputState();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    sStarted = false;
}

void InputSystem::UpdatePlatform(int32_t width, int32_t height)
{
    updateInputSystem(width, height);
}

}  // namespace vel
