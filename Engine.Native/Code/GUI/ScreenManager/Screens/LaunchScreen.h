#pragma once
// The boot screen, shown while the game data loads. Present so far: the screen on the stack and
// the full data load, queued on the loading task scheduler when the screen is made; a load that
// found broken data files queues the "DataFileCorrupt" error with the screen manager. The launch
// animations, the audio and package loads, the progress bar and the full hand-over to the gameplay
// screen come with the screens; until then the hand-over is a stand-in (LaunchScreenLeastForm.cpp).
// Main thread only, apart from the queued job.
#include "Code/GUI/ScreenManager/GameScreen.h"

#include <cstdint>
#include <vector>

namespace vel
{

class LaunchScreen : public GameScreen
{
public:
    static constexpr uint32_t kType = 0x2003;

    // A new launch screen for `manager`, its boot jobs queued; the caller pushes it.
    static LaunchScreen* Create(ScreenManager& manager);

    LaunchScreen() : GameScreen(kType) {}
    // Waits for the boot jobs, running queued work meanwhile.
    ~LaunchScreen() override;
    const char* GetName() const override { return "LaunchScreen"; }

    // True when none of the boot jobs is pending.
    bool IsDoneLoading();
    // Hands over to the gameplay screen once the boot load is done.
    void Update(float dt, PlayerManager* players) override;

    // Handles of the queued boot jobs on the loading task scheduler.
    std::vector<uint32_t> mPendingJobs;
};

}  // namespace vel
