#pragma once
// The boot screen, the first screen of a run. App::Initialize pushes it; while the main loop
// already runs and draws it, it queues the boot load on LoadTaskScheduler (the manifests, movie
// atlases and base packages in one job, audio, the game data and the base banks in the other, and a
// third job that waits for both and marks the data caches permanent), shows their progress, and once
// they are done makes the gameplay layer, optionally loads a map directly (the developer options
// DirectLoad and DirectLoadShell) and leaves. Leaving opens the main menu (the ordinary path) or
// starts the world on the map it loaded.
//
// States: Intro lasts one step, BootLoad until the boot jobs are done, FirstLoad (or SaveLoad after
// a developer save was restored) until the map jobs are done, Outro until the outro started, then
// Exiting until OnExit follows the 0.25 s off-transition.
//
// The progress flows from the jobs only through the atomics mJobCount and mProgressPoints (each job
// reports 100 points); the destructor waits for every job still pending, so no job outlives the
// screen. The state steps, the handle list and the drawing are main-thread only.
//
// Its parts are a menu screen's, configured by "GUI/LaunchScreen.sjson" without the menus' shared
// defaults: the standard back panel, background, animated background (in the launch layer of the
// animations) and title, the progress bar (an image cut to the fill) and the developer hint line.
// The bar and the animated background show one second after the first step; the outro chains the
// animated background into its follow-up animation while the bar fades out.
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/Helpers/Color.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class AnnouncementScreen;
class MapData;
struct DebugHintCandidate;

class LaunchScreen : public MenuScreen
{
public:
    static constexpr uint32_t kType = 0x2003;
    static constexpr const char* kLayout = "GUI/LaunchScreen.sjson";
    static constexpr const char* kEarlyAccessAnnouncementKey = "MainMenuScreen_BootAnnouncement_EarlyAccess";
    static constexpr const char* kTechTestAnnouncementKey = "MainMenuScreen_BootAnnouncement_TechTest";
    static constexpr const char* kAnnouncementSignatureKey = "AnnouncementSignature";
    static constexpr float kBootAnnouncementCloseDelay = 0.75f;
    static constexpr float kBootAnnouncementTransitionOnSeconds = 0.4f;

    enum class State : int32_t
    {
        Intro = 0,
        BootLoad = 1,
        FirstLoad = 2,
        SaveLoad = 3,
        Outro = 4,
        Exiting = 5,
    };

    // A new launch screen for `manager`, its boot jobs queued; the caller pushes it.
    static LaunchScreen* Create(ScreenManager& manager);

    explicit LaunchScreen(ScreenManager* manager);
    // Waits for the jobs still pending, running queued work meanwhile.
    ~LaunchScreen() override;
    const char* GetName() const override { return "LaunchScreen"; }

    // True when none of the pending jobs is left (true for none at all).
    bool IsDoneLoading();
    // The state machine step.
    void Update(float dt, PlayerManager* players) override;
    // Starts the outro after a save-restoring load; never consumes the input.
    bool HandleInput(InputHandler* input, float dt) override;
    // The backdrop, then the parts, in one batch.
    void Draw(float dt) override;
    // What follows the launch screen: the boot announcement (which opens the main menu as it
    // closes), or the world on the map loaded here.
    void OnExit() override;
    // The boot announcement (the test build's under DemoMode) with its signature, closable after
    // its delay, opening the main menu of `manager` as it closes; the caller pushes it.
    static AnnouncementScreen* CreateBootAnnouncement(ScreenManager& manager);

    // Queues the map's package load and its preparation for the map `mapName`.
    void MapLoad(const std::string& mapName);
    // Moves the shown fill toward base + span * the loaded fraction.
    void UpdateProgressBar(float base, float span);
    void StartOutro();

    State GetLaunchState() const { return mLaunchState; }
    float GetDisplayedProgress() const { return mDisplayedProgress; }

    // The developer hint for the candidates gathered from the debug-key registries; empty when there
    // are none. `pick` chooses among `count` candidates.
    static std::string FormatDebugHint(const std::vector<DebugHintCandidate>& candidates, uint32_t pick);
    // "None", "Control", "Shift", "ControlShift", "Alt", "ControlAlt", "ShiftAlt", "ControlAltShift"
    // for the modifier sets 0 to 7, "None" for any other value.
    static const char* GetModifierName(int32_t modifiers);

    bool mWaitingForInput = false;
    bool mOutroStarted = false;
    // Kept after the boot load: the sample tools that make their own gameplay layer and begin their
    // own maps hold the screen in BootLoad, so nothing of the front end opens over their world; a
    // held screen that is removed opens nothing either.
    bool mHoldAfterBootLoad = false;
    // The first map comes from a restored save (the SaveLoad path).
    bool mRestoredBootSave = false;
    State mLaunchState = State::Intro;
    float mDisplayedProgress = 0.0f;
    // Made by the map preparation; the world's map takes it over.
    MapData* mMapDataPtr = nullptr;
    // Handles of the jobs still pending on the loading task scheduler.
    std::vector<uint32_t> mPendingJobs;
    std::atomic<int32_t> mJobCount{0};
    std::atomic<int32_t> mProgressPoints{0};
    GUIComponentTextBox* mDebugHintText = nullptr;
    GUIComponentImage* mProgressBar = nullptr;
    Color mBackdropColor = Color(0u);
};

// One action of the debug-key registries the developer hint may name.
struct DebugHintCandidate
{
    int32_t mModifiers = 0;
    int32_t mKey = -1;
    int32_t mMouseButton = -1;
    const char* mFormat = "";
    std::string mAction;
};

}  // namespace vel
