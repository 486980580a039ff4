#pragma once
// The base of every screen on the screen manager's stack: the gameplay screen, the in-game UI, the
// menus and dialogs, the launch and load screens.
//
// A screen fades in when it opens and out when it exits. mTransitionPosition runs from 1 (fully
// off) to 0 (fully on); the on- and off-transitions take mTransitionOnTime and mTransitionOffTime
// (a zero time finishes in one step), and the screen state follows from them: TransitionOn while
// the position falls, Active once it is 0, TransitionOff while an exiting screen's position rises,
// Hidden once OnExit ran. OnExit comes one step after the off-transition ended, or at once from
// ExitScreen when the off-transition time is zero; it marks the screen for removal, and the
// manager deletes it when its update walk next visits it.
//
// A screen is identified by its type bits (ScreenType.h), given at construction. The manager owns
// every stacked screen and deletes it; nobody else does. Main thread only.
#include "Code/Helpers/DateTime.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Rendering/TextureHandle.h"

#include <cstdint>

namespace vel
{

class InputHandler;
class PlayerManager;
class ScreenManager;
struct Rectangle;

enum class ScreenState : int32_t
{
    TransitionOn = 0,
    Active = 1,
    TransitionOff = 2,
    Hidden = 3,
};

// "TransitionOn", "Active", "TransitionOff" or "Hidden"; "Unknown" for any other value.
const char* GetScreenStateName(ScreenState state);

class GameScreen
{
public:
    explicit GameScreen(uint32_t type) : mType(type) {}
    virtual ~GameScreen() = default;
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // Leaves the stack: RemoveScreen with this screen, UnloadContent unless mBlockContentUnload,
    // Hidden, mIsExiting cleared.
    virtual void OnExit();
    // Called by the manager right after it gave the screen its manager.
    virtual void Load() {}
    // Tells the platform layer the game state 0.
    virtual void UnloadContent();
    // Advances the transition: while exiting the off-transition (OnExit one step after it ended),
    // otherwise the on-transition. `players` is not read here.
    virtual void Update(float dt, PlayerManager* players);
    // The screen's input; true when it consumed the input (nothing below it gets it this step).
    virtual bool HandleInput(InputHandler* input, float dt) { return false; }
    // Called instead of HandleInput in a step in which the screen gets no input.
    virtual void UpdateWithoutInput() {}
    virtual void Draw(float dt) {}
    // With a zero off-transition time OnExit runs at once; otherwise the off-transition starts
    // from the current position.
    virtual void ExitScreen();
    virtual void Reset() {}
    virtual void OnInputMethodChanged(bool usingGamepad) {}
    virtual void Init(ScreenManager* manager, const char* name) {}
    virtual const char* GetName() const = 0;
    // The window size changed; (`oldOffsetX`, `oldOffsetY`) is the game area's offset before it,
    // so that a menu can move its elements by the change. Menu screens only.
    virtual void OnResolutionChanged(float oldOffsetX, float oldOffsetY) {}

    uint32_t GetType() const { return mType; }
    bool IsExiting() const { return mIsExiting; }
    ScreenState GetScreenState() const { return mScreenState; }
    float GetTransitionPosition() const { return mTransitionPosition; }

    // Moves the position by the step's share of `duration` (all the way for a zero duration) in
    // `direction`; true while it stays inside (0, 1), otherwise it is clamped to exactly 0 or 1.
    bool UpdateTransition(float dt, TimeSpan duration, int32_t direction);
    // The screen's off-screen layer `texture` as one screen drawable at mLayerOffset, white at
    // `alpha`, in a batch of the current default effect. `viewport` is not read.
    void DrawLayer(const Rectangle& viewport, TextureHandle texture, float alpha);

    bool mExitFinished = false;
    const TimeSpan mZeroDuration;
    Vector2 mLayerOffset;
    uint8_t mLayerFlags = 0;
    bool mMarkedForRemoval = false;
    bool mVisible = true;
    bool mFadeAsLayer = false;
    bool mBlocksInputBelow = false;
    bool mAllowDuplicates = false;
    bool mBlockContentUnload = false;
    TimeSpan mTransitionOnTime;
    TimeSpan mTransitionOffTime;
    float mTransitionPosition = 1.0f;
    ScreenState mScreenState = ScreenState::TransitionOn;
    bool mIsExiting = false;
    ScreenManager* mScreenManager = nullptr;
    // Flags of the screen's record: the menu shows the cursor whatever else says, hides it, or lets
    // the player's unit take input (the cursor hovers the world) while it is open.
    bool mForceShowCursor = false;
    bool mForceHideCursor = false;
    bool mAllowUnitInput = false;

private:
    uint32_t mType;
};

}  // namespace vel
