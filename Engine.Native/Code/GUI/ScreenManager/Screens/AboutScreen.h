#pragma once
// The credits screen: the settings' Credits category, opened beside the misc settings screen.
//
// Least form: the credits are not built yet (AboutScreenLeastForm.cpp): an empty screen that
// agrees to close. Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/ScreenManager/ShellScreen.h"

namespace vel
{

class AboutScreen : public ShellScreen
{
public:
    static constexpr uint32_t kType = 0x1B;

    AboutScreen(ScreenManager* manager, GameScreen* opener);
    const char* GetName() const override { return "AboutScreen"; }

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    GameScreen* mOpenerScreen = nullptr;

protected:
    void CreateComponents() override;
};

}  // namespace vel
