#pragma once
// The pause menu. Present so far: the screen itself, whose construction stops the world (so a
// paused game does not step behind the menu), and its test whether the current progress is safely
// saved, which the window's close request also asks. The menu (resume, settings, give up, exit)
// comes with the screens. Main thread only.
#include "Code/GUI/ScreenManager/GameScreen.h"

namespace vel
{

class PauseScreen : public GameScreen
{
public:
    static constexpr uint32_t kType = 0x100003;

    PauseScreen();
    const char* GetName() const override { return "PauseScreen"; }

    // In order: false in kiosk mode; true in editing mode; true when there is no world or no map
    // has run; false when pausing is not allowed; true when the checkpoint is valid; otherwise
    // true exactly when the scripts' global "CurrentHubRoom" exists (the player is in the hub).
    static bool IsValidCheckpoint();
};

}  // namespace vel
