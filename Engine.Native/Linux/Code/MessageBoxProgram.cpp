// The dialog program of the game's message boxes (MessageBox.h): started beside the game as
// "Orvane2MessageBox KIND CAPTION TEXT" (KIND "information", "warning" or "error"), it shows one
// dialog with an OK button on the display of its environment and ends when it is dismissed. Exit
// code 0 once dismissed, 1 when the dialog could not be shown, 2 for a wrong command line.
#include <SDL2/SDL.h>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kArguments = 4;

uint32_t FlagsOf(const char* kind)
{
    if (strcmp(kind, "information") == 0)
        return SDL_MESSAGEBOX_INFORMATION;
    if (strcmp(kind, "warning") == 0)
        return SDL_MESSAGEBOX_WARNING;
    return SDL_MESSAGEBOX_ERROR;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != kArguments)
    {
        fprintf(stderr, "usage: Orvane2MessageBox information|warning|error CAPTION TEXT\n");
        return 2;
    }
    if (SDL_ShowSimpleMessageBox(FlagsOf(argv[1]), argv[2], argv[3], nullptr) != 0)
    {
        fprintf(stderr, "Orvane2MessageBox: %s\n", SDL_GetError());
        return 1;
    }
    return 0;
}
