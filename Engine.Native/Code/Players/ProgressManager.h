#pragma once
// Progress saving and loading, with the run's debug-tools-used mark, which the option registry and
// the settings reader raise and a save header records, and the time of the last load. Saving,
// loading and the developer saves come with the save system; until then those operations are
// stand-ins (ProgressManagerLeastForm.cpp).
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
    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
    // The save-name suffix of the scripts' checkpoints (the save path is the profile name followed
    // directly by it), the developer save name the next save consumes, and the one save the next
    // map start owes.
    static std::string sSaveName;
    static std::string sDevSaveName;
    static bool sSaveOnNextMapBegin;

    // Clears the debug-tools-used mark, the developer save name and a pending load for a fresh
    // game.
    static void Reset();
    // Frees the progress buffers.
    static void CleanUp();

    // Writes the checkpoint-validity marker (`name` followed by ".v.sav") holding `valid`; false
    // when nothing was written.
    static bool SaveValidCheckpoint(const std::string& name, bool valid);
    // Saves progress under `savePath` on the local and remote devices, with `nextMap` as the map
    // a load starts (empty: the current one); refused while saving is not allowed or the last save
    // is too recent. 0 not saved, 2 the save data could not be built, 3 sealed and queued.
    static uint8_t Save(const std::string& savePath, const std::string& nextMap, bool suspendNonPersisted,
                        bool showSaveSpinner);
    // The most recent save device holds the save of that name.
    static bool HasSaveFile(const std::string& name);

    // Before a map's scripts need it: loads the pending save's script state into Lua; false when
    // that data is corrupt. Any thread.
    static bool PreScriptLoad();
    // The save file and folder of the last load; empty before one.
    static std::string sLoadedFileName;
    static std::string sLoadedFolder;
};

}  // namespace vel
