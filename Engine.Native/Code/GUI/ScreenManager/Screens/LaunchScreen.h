#pragma once
// The boot screen, shown while the game data loads. Present so far: the screen on the stack; the
// launch animations, the queued full data load and the hand-over to the gameplay screen come with
// the screens. Main thread only.
#include "Code/GUI/ScreenManager/GameScreen.h"

namespace vel
{

class LaunchScreen : public GameScreen
{
public:
    static constexpr uint32_t kType = 0x2003;

    // A new launch screen for `manager`; the caller pushes it.
    static LaunchScreen* Create(ScreenManager& manager);

    LaunchScreen() : GameScreen(kType) {}
    const char* GetName() const override { return "LaunchScreen"; }
};

}  // namespace vel
