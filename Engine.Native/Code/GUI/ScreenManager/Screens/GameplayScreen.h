#pragma once
// The screen under everything else while a game runs: it updates and draws the world. Present so
// far: the screen on the stack and its update, which steps the world once per update while a map
// runs (the world's frame count is at least 1); the drawing comes with the screens. Main thread
// only.
#include "Code/GUI/ScreenManager/GameScreen.h"

namespace vel
{

class GameplayScreen : public GameScreen
{
public:
    static constexpr uint32_t kType = 0x1000;

    GameplayScreen() : GameScreen(kType) {}
    const char* GetName() const override { return "GameplayScreen"; }
    void Update(float dt) override;
};

}  // namespace vel
