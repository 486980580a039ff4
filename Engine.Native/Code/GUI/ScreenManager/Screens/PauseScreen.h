#pragma once
// The pause menu. Present so far: its test whether the current progress is safely saved, which the
// window's close request also asks. The menu screen (resume, settings, give up, exit) comes with
// the screens. Main thread only.
namespace vel
{

class PauseScreen
{
public:
    // In order: false in kiosk mode; true in editing mode; true when there is no world or no map
    // has run; false when pausing is not allowed; true when the checkpoint is valid; otherwise
    // true exactly when the scripts' global "CurrentHubRoom" exists (the player is in the hub).
    static bool IsValidCheckpoint();
};

}  // namespace vel
