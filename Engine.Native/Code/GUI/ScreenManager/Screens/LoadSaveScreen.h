#pragma once
// The developer save picker. Present so far: its direct load of a save by name, which dropped save
// files and the autoplay queue use when no picker needs to be open. The picker screen itself (its
// list, filters and summaries) comes with the screens. Main thread only.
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
};

}  // namespace vel
