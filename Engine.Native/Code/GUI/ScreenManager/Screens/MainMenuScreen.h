#pragma once
// The main menu, the screen the front end returns to. Its buttons, layout and music come with the
// front end; until then it is a stand-in (MainMenuScreenLeastForm.cpp) that shows the game's name
// and plays the DirectLoad map on the select input. Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/ScreenManager/GameScreen.h"

#include <string>

namespace vel
{

class MainMenuScreen : public GameScreen
{
public:
    static constexpr uint32_t kType = 0x20003;

    MainMenuScreen(ScreenManager* manager, const char* name);
    const char* GetName() const override { return mName.c_str(); }
    bool HandleInput(InputHandler* input, float dt) override;
    void Draw(float dt) override;

    // Sees the calls of the stand-in (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

private:
    std::string mName;
};

}  // namespace vel
