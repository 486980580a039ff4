#pragma once
// The developer save picker. Present so far: its direct load of a save by name, which dropped save
// files and the autoplay queue use when no picker needs to be open, and its cache of the save
// summaries it has read, which every save drops its file's entry from. The picker screen itself
// (its list and filters) comes with the screens. Main thread only.
#include "Code/Players/SaveInfo.h"

#include <map>
#include <string>

namespace vel
{

class LoadSaveScreen
{
public:
    // Asks the live editor to be left, then: ResetRoomData off, LastManualLoadName and
    // DirectLoadSave set to `fileName`, the current profile saved (with the save indicator, on the
    // loading scheduler) and a developer load of the save started.
    static void LoadDevSave(const std::string& fileName);
    // LoadDevSave of the save named by the option LastManualLoadName; nothing while it is empty.
    static void LoadLastManualLoad();

    // The summaries read so far, by file name.
    static std::map<std::string, SaveInfo> mSaveInfos;
};

}  // namespace vel
