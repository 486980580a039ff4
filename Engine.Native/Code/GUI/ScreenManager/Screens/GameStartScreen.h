#pragma once
// GameStartScreen: a press-any-button screen. Shown at once, it ignores input for a quarter of a
// second, then closes on a key or pad button held down or a mouse button pressed in that frame,
// and starts the world once its off-transition has finished. Nothing in the game opens it; a
// caller that wants it pushes it. Main thread only.
#include "Code/GUI/ScreenManager/MenuScreen.h"

namespace vel
{

class GameStartScreen : public MenuScreen
{
public:
    static constexpr uint32_t kType = 0x203;
    static constexpr const char* kLayout = "GUI/GameStartScreen.sjson";
    // Seconds of screen-manager time after the screen's Init in which input is ignored.
    static constexpr double kInputDelay = 0.25;

    explicit GameStartScreen(ScreenManager* manager);
    ~GameStartScreen() override = default;

    const char* GetName() const override { return "GameStartScreen"; }
    // The menu's exit, then the world starts.
    void OnExit() override;
    bool HandleInput(InputHandler* input, float dt) override;
};

}  // namespace vel
