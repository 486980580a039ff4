#pragma once
// Progress saving and loading. Present so far only with the run's debug-tools-used mark, which
// the option registry and the settings reader raise and a save header records.
#include "Code/Debug/LeastForm.h"

#include <cstdint>
#include <string>

namespace vel
{

class ProgressManager
{
public:
    // 1 once developer tools were used in this play-through. Written on the main thread.
    static uint8_t sDebugToolsUsed;
    // Sees each call of the least form (tests observe through it).
    static LeastFormCallRecorder sCallRecorder;

    // Frees the progress buffers; none are held until saving exists.
    static void CleanUp();

    // Writes the checkpoint-validity marker (`name` followed by ".v.sav") holding `valid`; false
    // while saving is not built, so nothing is written.
    static bool SaveValidCheckpoint(const std::string& name, bool valid);
};

}  // namespace vel
