#pragma once
// The screen under everything else while a game runs: it updates and draws the world. Present so
// far: the screen on the stack and its update, which carries out a pending begin request (after
// waiting up to 80 ms for the renderer to let go of the old map) and otherwise steps the world
// once per update while a map runs (the world's frame count is at least 1) and no map load is in
// progress; the drawing comes with the screens. Main thread only.
#include "Code/GUI/ScreenManager/GameScreen.h"

namespace vel
{

class GameplayScreen : public GameScreen
{
public:
    static constexpr uint32_t kType = 0x101;

    GameplayScreen() : GameScreen(kType) {}
    const char* GetName() const override { return "GameplayScreen"; }
    void Update(float dt, PlayerManager* players) override;
};

}  // namespace vel
