#pragma once
// The in-game interface on top of the gameplay screen (health, resources, the save indicator, the
// build number). Present so far: the screen on the stack, found by its type; its components come
// with the in-game UI. Main thread only.
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"

namespace vel
{

class InGameUI : public GameScreen
{
public:
    static constexpr uint32_t kType = ScreenManager::kInGameUIType;

    InGameUI() : GameScreen(kType) {}
    const char* GetName() const override { return "InGameUI"; }
};

}  // namespace vel
