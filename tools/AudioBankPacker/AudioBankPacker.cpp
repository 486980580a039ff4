// Packs an audio source into the audio layer's files:
//   AudioBankPacker SOURCE.sjson OUTDIR
// writes OUTDIR/<bank>.bank per bank, OUTDIR/../GUIDs.txt, and OUTDIR/VO/<actor>.fsb with its header
// OUTDIR/VO/<actor>.txt per voice bank (Platform/AudioEngine/BankSource.h gives the source's keys).
// Prints every problem of the source and exits 1 without writing when there is one; 2 on bad
// arguments.
#include "Platform/AudioEngine/BankSource.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf(stderr, "usage: AudioBankPacker SOURCE.sjson OUTDIR\n");
        return 2;
    }
    std::vector<std::string> errors;
    bool packed = vel::AudioEngine::PackAudioSource(argv[1], argv[2], errors);
    for (const std::string& error : errors)
        fprintf(stderr, "%s\n", error.c_str());
    return packed ? 0 : 1;
}
