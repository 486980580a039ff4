// The process entry of the game program: the three start-up stages in order, then the log closed.
// A failed StartApp or InitWindow ends the process with -1.
#include "Linux/Code/StartupExports.h"
#include "Platform/Os/Log.h"

#include <SDL2/SDL.h>

int main(int argc, char** argv)
{
    int32_t result = -1;
    if (vel::StartApp(argc, argv) == 0 && vel::InitWindow() == 0)
        result = vel::AppMain(argc, argv);
    VEL_LOG(vel::kLogInfo, "Orvane II shut down");
    vel::Log::Shutdown();
    SDL_Quit();
    return result;
}
