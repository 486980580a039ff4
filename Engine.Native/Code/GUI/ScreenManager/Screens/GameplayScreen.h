#pragma once
// The screen under everything else while a game runs: it updates and draws the world. Present so
// far: the screen on the stack and its update, which carries out a pending begin request (after
// waiting up to 80 ms for the renderer to let go of the old map) and otherwise steps the world
// once per update while a map runs (the world's frame count is at least 1) and no map load is in
// progress. Its drawing is a stand-in until the gameplay screen is built
// (GameplayScreenLeastForm.cpp): the running world drawn on the application's full-screen
// targets and put onto the default target one texel per pixel. Main thread only.
#include "Code/GUI/ScreenManager/GameScreen.h"

namespace vel
{

class RenderTarget2D;
struct Rectangle;

class GameplayScreen : public GameScreen
{
public:
    static constexpr uint32_t kType = 0x101;

    GameplayScreen() : GameScreen(kType) {}
    const char* GetName() const override { return "GameplayScreen"; }
    void Update(float dt, PlayerManager* players) override;
    void Draw(float dt) override;
    // The world's picture `target` (may be null) onto the default target in `viewport`, one texel
    // per pixel, with the Blit2D effect; ends the batch the world's draw left open first.
    static void PresentWorldTarget(RenderTarget2D* target, const Rectangle& viewport);
};

}  // namespace vel
