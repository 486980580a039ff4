/*
 * Runs the timed jobs' steps: an Update calls the job's callback, then settles whether the job is
 * over from the callback's answer, a separate condition or a counter lowered by the step. A
 * delayed job instead compares the world time with a moment fixed at construction. Script jobs
 * also report their end to waiting scripts, and share mFinished between Update and OnKill so that
 * waiters already notified are not killed as well.
 */
#include "Code/World/GameEvents.h"

#include "Code/Debug/Assert.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <utility>

namespace vel
{

namespace
{

constexpr const char* kOwner = "Engine.Native/Code/World/GameEvents";

const HashGuid kTimeModifierFraction = HashGuid::Intern("TimeModifierFraction");
const HashGuid kNotify = HashGuid::Intern("Notify");

float SpeedModifier()
{
    World* world = World::Instance();
    return world == nullptr ? 1.0f : world->mSpeedModifier;
}

}  // namespace

DelayedGameEvent::DelayedGameEvent(float delay, std::function<void()> callback)
    : GameEvent(kType), mFireTime(World::CurrentTime() + delay), mCallback(std::move(callback))
{
}

bool DelayedGameEvent::Update(float /*dt*/)
{
    // The test is strict, so a job made with delay 0 at time 12.5 waits until the world time has
    // moved past 12.5.
    if (World::CurrentTime() > mFireTime)
    {
        if (mCallback)
        {
            mCallback();
        }
        return true;
    }
    return false;
}

PersistentGameEvent::PersistentGameEvent(std::function<void()> update, float duration)
    : GameEvent(kType), mUpdate(std::move(update)), mDuration(duration)
{
    VEL_CHECK(static_cast<bool>(mUpdate), "update", kOwner, "null update function");
}

// With an empty until, Update falls back to the countdown, which starts at the largest float;
// ordinary steps are too small to lower it, so the job keeps running.
PersistentGameEvent::PersistentGameEvent(std::function<void()> update, std::function<bool()> until)
    : GameEvent(kType), mUpdate(std::move(update)), mUntil(std::move(until)),
      mDuration(std::numeric_limits<float>::max())
{
    VEL_CHECK(static_cast<bool>(mUpdate), "update", kOwner, "null update function");
}

bool PersistentGameEvent::Update(float dt)
{
    if (mUpdate)
    {
        mUpdate();
    }
    if (mUntil)
    {
        return mUntil();
    }
    // A duration of 0.5 with steps of 0.25 leaves 0.25, 0 and -0.25, so the update is called three
    // times.
    mDuration -= dt;
    return mDuration < 0.0f;
}

ScriptUpdateGameEvent::ScriptUpdateGameEvent(UpdateFunction&& update, const ScriptActionArgs& args, float timeout,
                                             const std::string& name)
    : GameEvent(kType), mUpdate(std::exchange(update, nullptr)), mArgs(args), mTimeout(timeout), mName(name)
{
    VEL_CHECK(static_cast<bool>(mUpdate), "mUpdate", kOwner, "null update function");
}

float ScriptUpdateGameEvent::AdjustStep(float dt)
{
    // A negative fraction counts as none, so the divisor stays at least the speed modifier and
    // never reaches 0.
    const float fraction = std::max(0.0f, mArgs.GetFloat(kTimeModifierFraction, 1.0f));
    if (fraction >= 1.0f)
    {
        return dt;
    }
    const float speed = SpeedModifier();
    // With speed 0.5 and a step of 0.1, fraction 0 gives 0.1 / 0.5 = 0.2 and fraction 0.5 gives
    // 0.1 / 0.75, about 0.133.
    return dt / (speed + fraction * (1.0f - speed));
}

void ScriptUpdateGameEvent::Notify(bool timedOut)
{
    const char* name = mArgs.GetString(kNotify, "");
    if (name[0] == '\0')
    {
        return;
    }
    if (timedOut)
    {
        ScriptManager::CallFunction("notifyExistingWaiters", name, true);
    }
    else
    {
        ScriptManager::CallFunction("notifyExistingWaiters", name);
    }
    mFinished = true;
}

bool ScriptUpdateGameEvent::Update(float dt)
{
    const float step = AdjustStep(dt);
    // The condition is tested before the time-out is charged, so one that holds in the last step
    // counts as met.
    if (mUpdate && mUpdate(mArgs, step))
    {
        Notify(false);
        return true;
    }
    mTimeout -= step;
    if (mTimeout >= 0.0f)
    {
        return false;
    }
    Notify(true);
    return true;
}

void ScriptUpdateGameEvent::OnKill()
{
    if (mFinished)
    {
        return;
    }
    const char* name = mArgs.GetString(kNotify, "");
    if (name[0] != '\0')
    {
        ScriptManager::CallFunction("killWaitUntilThreads", name);
    }
}

UpdateGameEvent::UpdateGameEvent(std::function<bool(float)> update, float duration)
    : GameEvent(kType), mUpdate(std::move(update)), mDuration(duration)
{
    VEL_CHECK(static_cast<bool>(mUpdate), "update", kOwner, "null update function");
}

bool UpdateGameEvent::Update(float dt)
{
    if (mUpdate && mUpdate(dt))
    {
        return true;
    }
    mDuration -= dt;
    return mDuration < 0.0f;
}

}  // namespace vel
