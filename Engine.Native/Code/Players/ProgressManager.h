#pragma once
// Progress saving and loading. Present so far only with the run's debug-tools-used mark, which
// the option registry and the settings reader raise and a save header records, and the time of
// the last load; saving, loading and the developer saves come with the save system.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/DateTime.h"

#include <cstdint>
#include <string>

namespace vel
{

class ProgressManager
{
public:
    // 1 once developer tools were used in this play-through. Written on the main thread.
    static uint8_t sDebugToolsUsed;
    // The time of the last successful load (UTC); the epoch at start and after a game reset.
    static DateTime sLastLoadTime;
    // Sees each call of the least form (tests observe through it).
    static LeastFormCallRecorder sCallRecorder;

    // Clears the debug-tools-used mark for a fresh game; dropping the developer save name and a
    // pending load comes with the save system, so the call is also reported ("ProgressManager
    // Reset").
    static void Reset();
    // Frees the progress buffers; none are held until saving exists.
    static void CleanUp();

    // Writes the checkpoint-validity marker (`name` followed by ".v.sav") holding `valid`; false
    // while saving is not built, so nothing is written.
    static bool SaveValidCheckpoint(const std::string& name, bool valid);

    // Before a map's scripts need it: loads the pending save's script state into Lua; false when
    // that data is corrupt. Nothing is ever pending while loading is not built, so the answer is
    // true ("PreScriptLoad"). Any thread.
    static bool PreScriptLoad();
    // The save file and folder of the last load; empty while loading is not built.
    static std::string sLoadedFileName;
    static std::string sLoadedFolder;
};

}  // namespace vel
