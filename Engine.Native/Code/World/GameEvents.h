#pragma once
// Game events: small timed jobs the world advances once per step with the step already scaled by
// the speed modifier. Update returns true when the event is finished, and the world then destroys
// it; OnKill runs when the world discards an event that had not finished. An empty callback does
// nothing and counts as false. The world's adders are the only creators; all of it runs on the main
// thread.
#include "Code/Helpers/Rtti.h"
#include "Code/Script/CachedScriptActionArgs.h"

#include <functional>
#include <limits>
#include <string>

namespace vel
{

class ScriptActionArgs;

class GameEvent : public Rtti
{
public:
    static constexpr uint32_t kType = 0x04;

    explicit GameEvent(uint32_t type) : Rtti(type) {}

    virtual bool Update(float dt) = 0;
    virtual void OnKill() {}
};

// Fires its callback once, in the first update in which the world time is past the fire time.
class DelayedGameEvent : public GameEvent
{
public:
    static constexpr uint32_t kType = 0x24;

    DelayedGameEvent(float delay, std::function<void()> callback);
    bool Update(float dt) override;

    float mFireTime;
    std::function<void()> mCallback;
};

// Calls its update every step until the duration runs out or, in the until form, the condition
// holds; the update also runs in the finishing step.
class PersistentGameEvent : public GameEvent
{
public:
    static constexpr uint32_t kType = 0x104;

    PersistentGameEvent(std::function<void()> update, float duration);
    PersistentGameEvent(std::function<void()> update, std::function<bool()> until);
    bool Update(float dt) override;

    std::function<void()> mUpdate;
    std::function<bool()> mUntil;
    float mDuration;
};

// Re-tests a script condition each step and wakes the scripts waiting on the "Notify" name when it
// holds or the time-out runs out. "TimeModifierFraction" (default 1) says how much of the world's
// speed modifier applies to the time-out: 0 counts real seconds.
class ScriptUpdateGameEvent : public GameEvent
{
public:
    static constexpr uint32_t kType = 0x44;
    using UpdateFunction = std::function<bool(CachedScriptActionArgs&, float)>;

    ScriptUpdateGameEvent(UpdateFunction&& update, const ScriptActionArgs& args, float timeout, const std::string& name);
    bool Update(float dt) override;
    void OnKill() override;

    UpdateFunction mUpdate;
    CachedScriptActionArgs mArgs;
    float mTimeout;
    bool mFinished = false;
    std::string mName;

private:
    float AdjustStep(float dt);
    void Notify(bool timedOut);
};

// Calls its update with the step until the update reports done or the duration runs out.
class UpdateGameEvent : public GameEvent
{
public:
    static constexpr uint32_t kType = 0x84;

    UpdateGameEvent(std::function<bool(float)> update, float duration);
    bool Update(float dt) override;

    std::function<bool(float)> mUpdate;
    float mDuration;
};

}  // namespace vel
