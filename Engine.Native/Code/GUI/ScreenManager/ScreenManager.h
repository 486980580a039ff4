#pragma once
// The screen manager: the stack of screens (the gameplay screen and its in-game UI, menus,
// dialogs, the launch and load screens) that the application updates once per fixed step and
// draws once per frame, the short on-screen notifications, and the queue of save and load errors
// that become dialogs.
//
// The stack owns its screens: a screen is handed over by PushScreen, AddScreenAt or AddScreen and
// deleted by the manager (the update walk, the immediate removals, the destructor). A screen that
// exits marks itself (RemoveScreen) and is deleted when the next update walk visits it; a screen
// removed while the walk runs is unlinked at once and deleted once the walk is past it, so the
// walk never meets a deleted screen.
//
// Types are tested two ways: by bits (HasScreen, GetScreen, GetTopMenuScreen, GetInGameUI, the
// broadcasts) and by exact value (IsLoadScreen, the drawing rules, RemoveScreensAbove,
// IsAnyMenuOpen, RemoveAllNonGameplayScreens, the name table).
//
// Everything runs on the main thread except ReportError and QueueMessage, which append under
// mErrorLock from any thread; the update takes at most one element of each queue per step.
//
// The error queue and the dialogs its records become live in ScreenManagerErrors.cpp.
#include "Code/GUI/IGUIComponentContainer.h"
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Platform/Os/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace vel
{

class App;
class ExitConfirmDialog;
class GameAssetManager;
class GameScreen;
class GUIComponent;
class InGameUI;
class MenuScreen;
class RenderTargetManager;
class ScriptActionArgs;
struct Rectangle;

// A timed text on screen: invisible for mDelay seconds, opaque for mHold, then fading out over
// mFade; dropped once mTime reaches the sum.
struct ScreenNotification
{
    std::string mText;
    float mTime = 0.0f;
    float mDelay = 1.5f;
    float mHold = 2.0f;
    float mFade = 1.5f;
};

class ScreenManager : public IInGameUIQuery
{
public:
    // The in-game UI's type (its own bit with those of its menu-screen bases), and the bit every
    // menu screen carries.
    static constexpr uint32_t kInGameUIType = 0x7;
    static constexpr uint32_t kMenuScreenType = 0x2;
    // The bits of every class derived from MenuScreen (a plain MenuScreen reports only 0x1).
    static constexpr uint32_t kMenuBits = 0x3;
    static constexpr uint32_t kErrorLockSpinCount = 1500;

    // `renderTargets` is the application's render-target manager; the gameplay screen and the
    // faded screens' layer draw through it.
    ScreenManager(App* app, RenderTargetManager* renderTargets);
    // Deletes every screen still on the stack, bottom first.
    ~ScreenManager() override;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    App* GetApp() const { return mApp; }
    RenderTargetManager* GetRenderTargets() const { return mRenderTargets; }
    void SetAssetManager(GameAssetManager* assetManager) { mAssetManager = assetManager; }
    GameAssetManager* GetAssetManager() const { return mAssetManager; }

    // Loads the "Launch", "Dev" and "Base" packages, makes "Dev/Missing" resident, starts
    // localisation and the current language's fonts, then lets every screen on the stack load.
    void LoadLaunchContent();
    // One update step of every screen (dt above 0): the error queue, the notifications, the focus
    // rule, the players' input, one set of entity systems and the top-down walk of the stack.
    void Update(float dt);
    // The visible screens bottom first and the frame's overlays (ScreenManagerDraw.cpp).
    void Draw(float dt);
    // A black rectangle at `alpha` (0-255) over the current viewport, in one batch.
    static void DrawFade(int32_t alpha);

    // Takes ownership of `screen`, gives it this manager, lets it load, and inserts it directly
    // under the screen FindScreenByName finds for `insertUnderName` when there is one, else on top
    // when `onTop`, else at the bottom. A second screen of a type already stacked is reported
    // unless the screen allows duplicates, and inserted all the same.
    void AddScreenAt(GameScreen* screen, bool onTop, const char* insertUnderName);
    void PushScreen(GameScreen* screen) { AddScreenAt(screen, true, nullptr); }
    // The screen a script opens by name, inserted under the argument "InsertUnderScreen"; null
    // for an empty or unknown name. An announcement opened with "EndsRun" true closes the game's
    // end: the current profile's run ends as finished and the main menu follows.
    GameScreen* AddScreen(const char* name, const ScriptActionArgs& args);
    void BringToFront(GameScreen* screen);
    // Marks the screen; the next update walk that visits it deletes it.
    void RemoveScreen(GameScreen* screen);
    // Removes every screen above the lowest screen of exactly `type`; nothing without one.
    void RemoveScreensAbove(uint32_t type, bool immediately);
    // Removes every screen that is not exactly the gameplay screen, also keeping the in-game UI
    // when `keepInGameUI` and the top screen when `keepTop`. With `immediately` the screens are
    // deleted without OnExit; otherwise each exits at once (zero off-transition) and goes with the
    // next update.
    void RemoveAllNonGameplayScreens(bool keepInGameUI, bool immediately, bool keepTop);
    // The map picker, the save picker and the debug key screen exit at once.
    void ExitDebugScreens();
    // Back to the main menu: nothing while the launch screen is up; the screens above a stacked
    // main menu exit; otherwise audio and the world are reset and a new main menu is pushed.
    void GoToMainMenu();

    // Queries (bits unless they say exactly).
    bool HasScreen(uint32_t typeBits) const;
    // The lowest screen with all of `typeBits`; null when none.
    GameScreen* GetScreen(uint32_t typeBits) const;
    // Index 0 is the bottom of the stack; null past the top.
    GameScreen* GetScreenAt(size_t index) const { return index < mScreens.size() ? mScreens[index] : nullptr; }
    size_t GetScreenCount() const { return mScreens.size(); }
    // The first screen from the bottom, not exiting or off, whose type name (or, for a menu, its
    // menu name; for a type without a name, its own GetName) is `name`; null when none.
    GameScreen* FindScreenByName(const char* name) const;
    // The highest screen with the menu bits, skipping exiting screens when `skipExiting`.
    GameScreen* GetTopMenuScreen(bool skipExiting) const;
    // The focused component of the top menu screen (exiting ones count): the one under the
    // selection cursor, which the mouse and the pad move alike; the cursor picks its kind from it.
    // Null when nothing is under the cursor or when that screen is not a MenuScreen.
    GUIComponent* GetTopMenuFocus() const;
    InGameUI* GetInGameUI() const override;
    // True when a screen other than exactly the gameplay screen or the in-game UI is stacked.
    bool IsAnyMenuOpen() const;
    // False when a screen with the menu bits blocks the input below it.
    bool IsNoBlockingMenuOpen() const;
    // A load or launch screen is stacked.
    bool IsLoading() const;
    // The screen is exactly a load screen or a launch screen.
    static bool IsLoadScreen(const GameScreen* screen);
    GameScreen* GetLoadScreen() const;
    std::vector<GameScreen*> GetScreens() const { return mScreens; }
    // The name of an exact type value ("PauseScreen", "MainMenu", ...); "NotValid" otherwise.
    static const char* GetScreenTypeName(uint32_t type);

    // Broadcasts, bottom first.
    // The offsets are the game area's offset from before the window-size change.
    void ForEachMenuScreenResolutionChanged(float oldOffsetX, float oldOffsetY);
    void ForEachScreenInputMethodChanged(bool usingGamepad);
    // Every MenuScreen refreshes its texts, bottom first, after a language change; then the texts of
    // the things in the running world do.
    void RefreshTexts();
    // Told of each screen RefreshTexts refreshed, after it did (tools watch the refresh); null for
    // none.
    static void (*sTextsRefreshedHook)(MenuScreen& screen);
    // Every MenuScreen with the menu bits loads its layout file again, bottom first.
    void ReloadMenus();
    // The screen files changed on disk: the menus reload.
    void HotLoadScreens() { ReloadMenus(); }

    // Posts a notification; any thread. The update shows it from the next step on.
    void QueueMessage(const char* text);
    const std::vector<ScreenNotification>& GetNotifications() const { return mNotifications; }
    size_t GetPendingNotificationCount();

    // Logs the error ("Error message: …"), reports it as an assertion that execution survives and
    // queues it for a dialog; any thread.
    void ReportError(SaveLoadError error);
    std::vector<SaveLoadError> GetQueuedErrors();
    // Called first by every update: while errors are enabled and no error chain is open, takes the
    // oldest queued error and opens the dialog its code names (or drops it: an empty code, an
    // "SaveErrorPC" about a file that is not a save, ShowSaveErrors off).
    void CheckErrors();
    // The yes/no question before a corrupt save is given up: confirm returns to the main menu
    // (the previous load request's save no longer offered when it is `fileName`), cancel only
    // closes; both end the error chain. Returned unstacked: the caller pushes it and it holds the
    // chain from then on.
    ExitConfirmDialog* OverwriteCorruptWarning(const std::string& key, const std::string& container,
                                               const std::string& directory, const std::string& fileName);
    // The screen an open error chain shows now; its deletion without a button ends the chain.
    void HoldErrorChain(GameScreen* dialog);
    // Clears mErrorDialogOpen: the next update takes the next queued error.
    void EndErrorChain();

    // Full updates since the process started; input stamps its binding edits with it.
    static uint32_t GetUpdateCount();
    // Seconds of the steps of every full update so far: the clock of what runs apart from the
    // world's (the post effects' transitions in real time, the menus' delays).
    static double GetRunningTime();
    // True while `time` is less than the running time.
    static bool IsBeforeTotalUpdateTime(double time);

    // An error dialog chain is on screen; CheckErrors waits while it is set.
    bool mErrorDialogOpen = false;
    // Queued errors become dialogs only while set: off during a map load (from the load's start
    // until its load screen leaves) so that an error of the load shows over the new map.
    std::atomic<bool> mErrorsEnabled{true};

private:
    // The overlays of Draw.
    void DrawWorldOverlay(GameScreen* loadScreen);
    void DrawDebugAndTopHud();
    void DrawBrightness();
    void DrawNotifications();
    // Composites the faded screens' layer with `screen`'s DrawLayer and releases the layer target.
    void CompositeLayer(GameScreen* screen, const Rectangle& viewport, float alpha);
    // Unlinks the screen from the stack and deletes it, or, while the update walk runs, leaves the
    // deletion to the walk.
    void DeleteScreen(GameScreen* screen);
    // Every deletion of a stacked screen: a dialog that held the error chain ends it.
    void DestroyScreen(GameScreen* screen);
    // Pushes a dialog of an error chain, which holds the chain from then on.
    void OpenErrorDialog(GameScreen* dialog);
    // The dialog of one queued error (CheckErrors' table).
    void ShowErrorDialog(const SaveLoadError& error);
    void AdvanceNotifications(float dt);
    // The focus rule: true when this step is suspended.
    bool IsSuspendedForFocus() const;

    App* mApp = nullptr;
    RenderTargetManager* mRenderTargets = nullptr;
    GameAssetManager* mAssetManager = nullptr;
    std::vector<GameScreen*> mScreens;  // bottom first
    std::vector<GameScreen*> mScreensToUpdate;
    std::vector<GameScreen*> mScreensToDraw;
    // Screens unlinked during the update walk, deleted once the walk is done with them.
    std::vector<GameScreen*> mUnlinkedScreens;
    bool mInUpdateWalk = false;
    GameScreen* mErrorChainScreen = nullptr;
    std::deque<SaveLoadError> mErrors;                     // under mErrorLock
    std::deque<ScreenNotification> mPendingNotifications;  // under mErrorLock
    std::vector<ScreenNotification> mNotifications;
    Mutex mErrorLock;
};

}  // namespace vel
