#pragma once
// The screen under everything else while a game runs: it updates and draws the world. Present so
// far: the screen on the stack; the world's update and drawing come with the screens and the world.
// Main thread only.
#include "Code/GUI/ScreenManager/GameScreen.h"

namespace vel
{

class GameplayScreen : public GameScreen
{
public:
    static constexpr uint32_t kType = 0x1000;

    GameplayScreen() : GameScreen(kType) {}
    const char* GetName() const override { return "GameplayScreen"; }
};

}  // namespace vel
