#pragma once
// The base of every screen on the screen manager's stack. A screen is identified by its type
// bits; the manager lets it load when it joins the stack, updates the stack from the top down and
// draws it from the bottom up, and deletes its screens. Main thread only.
#include "Code/Helpers/DateTime.h"

#include <cstdint>

namespace vel
{

class ScreenManager;

class GameScreen
{
public:
    explicit GameScreen(uint32_t type) : mType(type) {}
    virtual ~GameScreen() = default;
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    virtual void Load() {}
    virtual void Update(float dt) {}
    virtual void Draw(float dt) {}
    virtual const char* GetName() const = 0;
    // The window size changed; (`oldOffsetX`, `oldOffsetY`) is the game area's offset before it,
    // so that a menu can move its elements by the change. Menu screens only.
    virtual void OnResolutionChanged(float oldOffsetX, float oldOffsetY) {}

    uint32_t GetType() const { return mType; }
    // Leaves the stack: transitions come with the screens, so the screen is only marked, and the
    // screen manager deletes it once its update walk is over.
    virtual void ExitScreen() { mIsExiting = true; }
    bool IsExiting() const { return mIsExiting; }

    ScreenManager* mScreenManager = nullptr;
    bool mAllowDuplicates = false;
    // Flags of the screen's record, which the screens do not read yet: the menu shows the cursor
    // whatever else says, hides it, or lets the player's unit take input (the cursor hovers the
    // world) while it is open.
    bool mForceShowCursor = false;
    bool mForceHideCursor = false;
    bool mAllowUnitInput = false;
    // How long the screen takes to leave once it exits; the screens' transitions read it.
    TimeSpan mTransitionOffTime;
    // Leaving keeps the content the screen loaded.
    bool mBlockContentUnload = false;

protected:
    bool mIsExiting = false;

private:
    uint32_t mType;
};

}  // namespace vel
