#pragma once
// The screen manager: the stack of screens (menus, the launch screen, the gameplay screen and the
// in-game UI) that the application updates and draws every frame, and the queue of save and
// load errors that become dialogs.
//
// Input, the entity systems of the screens, messages and the dialogs come with the screens; until
// then a queued error is logged and kept, and the messages and the screens' hot load are stand-ins
// (ScreenManagerLeastForm.cpp). Everything but ReportError and QueueMessage runs on the main
// thread; those two may come from any thread.
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/IGUIComponentContainer.h"
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Platform/Os/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class App;
class GameAssetManager;
class GameScreen;
class GUIComponent;
class InGameUI;
class RenderTargetManager;
class ScriptActionArgs;

class ScreenManager : public IInGameUIQuery
{
public:
    // The in-game UI's type (its own bit with those of its menu-screen bases), and the bit every
    // menu screen carries.
    static constexpr uint32_t kInGameUIType = 0x7;
    static constexpr uint32_t kMenuScreenType = 0x2;

    ScreenManager(App* app, RenderTargetManager* renderTargets);
    // Deletes every screen on the stack.
    ~ScreenManager() override;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    App* GetApp() const { return mApp; }
    RenderTargetManager* GetRenderTargets() const { return mRenderTargets; }
    void SetAssetManager(GameAssetManager* assetManager) { mAssetManager = assetManager; }
    GameAssetManager* GetAssetManager() const { return mAssetManager; }

    // Loads the "Launch" and "Dev" packages, starts localisation and the current language's fonts,
    // then lets every screen on the stack load.
    void LoadLaunchContent();
    // The entity systems of the launch manager while the launch screen is on the stack, else of
    // the GUI manager; then the screens from the top of the stack down.
    void Update(float dt);
    // The screens from the bottom of the stack up.
    void Draw(float dt);

    // Takes ownership of `screen`, lets it load, and inserts it under the screen named `underName`
    // when there is one, else on top when `onTop`, else at the bottom.
    void AddScreenAt(GameScreen* screen, bool onTop, const char* underName);
    void PushScreen(GameScreen* screen) { AddScreenAt(screen, true, nullptr); }
    // Creates the screen of that name, reading what it needs from a script call's arguments, and
    // puts it on the stack; the new screen, or null for an empty name or one that names no screen.
    GameScreen* AddScreen(const char* name, const ScriptActionArgs& args);
    // The first screen from the bottom that is not leaving whose name equals `name`; null when none.
    GameScreen* FindScreenByName(const char* name) const;
    // Moves a screen of the stack to its top; nothing for one that is not on it.
    void BringToFront(GameScreen* screen);
    // True when a screen other than the gameplay screen and the in-game UI is on the stack.
    bool IsAnyMenuOpen() const;
    bool HasScreen(uint32_t type) const;
    InGameUI* GetInGameUI() const override;
    size_t GetScreenCount() const { return mScreens.size(); }
    // Index 0 is the bottom of the stack; null past the top.
    GameScreen* GetScreen(size_t index) const { return index < mScreens.size() ? mScreens[index] : nullptr; }

    // Removes every screen that is not the gameplay screen, also keeping the in-game UI when
    // `keepInGameUI` and the top screen when `keepTop`. The removed screens are deleted before this
    // returns whatever `immediately` says: leave transitions come with the screens.
    void RemoveAllNonGameplayScreens(bool keepInGameUI, bool immediately, bool keepTop);
    // Tells every menu screen, bottom first, that the window size changed; the offsets are the
    // game area's offset from before the change.
    void ForEachMenuScreenResolutionChanged(float oldOffsetX, float oldOffsetY);

    // The top-most screen whose type has the menu bit, or null. Screens carry no skip flag yet, so
    // `skipFlagged` changes nothing.
    GameScreen* GetTopMenuScreen(bool skipFlagged) const;
    // The component under the mouse on the top menu; null while components take no mouse.
    GUIComponent* GetMouseOverComponent() const;
    // No menu on the stack is modal; screens are never modal yet.
    bool HasNoModalMenu() const;
    // Queues an on-screen message for the player, which the in-game UI draws; any thread.
    void QueueMessage(const char* text);
    std::vector<std::string> GetQueuedMessages();

    // Queues the error for a dialog on the next update; logs it.
    void ReportError(const SaveLoadError& error);
    std::vector<SaveLoadError> GetQueuedErrors();

    // Full updates since the process started; input stamps its binding edits with it.
    static uint32_t GetUpdateCount();
    // Seconds of the steps of every update so far: the time of what runs apart from the world's
    // clock (the post effects' transitions in real time).
    static double GetRunningTime();

    // Reloads the definitions of the screens on the stack.
    void HotLoadScreens();
    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    // Queued errors become dialogs only while set: off during a map load (from the load's start
    // until its load screen leaves) so that an error of the load shows over the new map.
    std::atomic<bool> mErrorsEnabled{true};

private:
    App* mApp = nullptr;
    RenderTargetManager* mRenderTargets = nullptr;
    GameAssetManager* mAssetManager = nullptr;
    std::vector<GameScreen*> mScreens;  // bottom first
    Mutex mErrorLock;
    std::vector<SaveLoadError> mErrors;
    std::vector<std::string> mMessages;  // under mErrorLock
};

}  // namespace vel
