// Sends one message to the sound browser's developer channel of the current user's running game:
//
//   SoundBrowserSend TEXT...
//
// The words are joined by single spaces ("SoundBrowserSend Play: /Music/Theme" makes the game
// select the cue and play it alone). Exits 1 when no game listens or the text is too long.
#include "Code/Audio/SoundBrowserChannel.h"
#include "Platform/Os/Log.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: SoundBrowserSend TEXT...\n");
        return 2;
    }
    vel::Log::SetConsoleLevels(vel::kLogError);
    std::string text = argv[1];
    for (int i = 2; i < argc; ++i)
        text += std::string(" ") + argv[i];
    return vel::SoundBrowserChannel::Send(text) ? 0 : 1;
}
