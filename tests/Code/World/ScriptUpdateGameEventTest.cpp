// The script-wait game event on real argument tables: its condition's wake-up, its time-out and
// its kill reach the scripts' waiting framework with the Notify name of the arguments.
#include "Code/Script/CachedScriptActionArgs.h"
#include "Code/World/GameEvents.h"
#include "Code/World/World.h"

#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

constexpr const char* kWaitRoomLogic = R"(
calls = {}
function notifyExistingWaiters( name, timedOut ) table.insert( calls, 'notify ' .. name .. ' ' .. tostring( timedOut ) ) end
function killWaitUntilThreads( name ) table.insert( calls, 'kill ' .. name ) end
function Calls() return table.concat( calls, '; ' ) end
)";

class ScriptUpdateGameEventTest : public testing::Test
{
protected:
    // Advances the world as a frame would: the step is scaled by the speed modifier, and the world
    // time moves before the events run, so they see the new time.
    void Step(float dt)
    {
        World& world = mHost.GetWorld();
        const float scaled = dt * world.mSpeedModifier;
        world.mWorldTime += scaled;
        world.UpdateGameEvents(scaled);
    }

    // Compares inside the script, with the text placed between single quotes; the expected text
    // must not contain one.
    bool CallsAre(const std::string& calls) const { return mHost.Holds("Calls() == '" + calls + "'"); }

    test::ScriptTestHost mHost{kWaitRoomLogic};
};

TEST_F(ScriptUpdateGameEventTest, AMetConditionWakesTheWaitersOfItsName)
{
    int runs = 0;
    mHost.GetWorld().AddScriptUpdateEvent(
        [&](CachedScriptActionArgs& args, float) {
            ++runs;
            // The goal is 2: the first step compares 2 <= 1 and keeps waiting, the second compares
            // 2 <= 2 and is met.
            return args.GetFloat(HashGuid("Goal"), 0.0f) <= static_cast<float>(runs);
        },
        mHost.MakeArgs("{ Notify = 'Door', Goal = 2 }"), 10.0f, "Door");
    Step(0.1f);
    EXPECT_TRUE(CallsAre(""));
    Step(0.1f);
    EXPECT_TRUE(CallsAre("notify Door nil"));
    // A met wait is removed, so it cannot wake the same name again.
    EXPECT_EQ(mHost.GetWorld().GetGameEventCount(), 0u);
}

TEST_F(ScriptUpdateGameEventTest, ATimeOutWakesTheWaitersWithTrue)
{
    // The time-out lies between one step and two: 0.1 is short of 0.15, 0.2 is past it.
    mHost.GetWorld().AddScriptUpdateEvent([](CachedScriptActionArgs&, float) { return false; },
                                          mHost.MakeArgs("{ Notify = 'Gate' }"), 0.15f, "Gate");
    Step(0.1f);
    EXPECT_TRUE(CallsAre(""));
    Step(0.1f);
    EXPECT_TRUE(CallsAre("notify Gate true"));
}

TEST_F(ScriptUpdateGameEventTest, ClearingTheEventsKillsTheWaitingThreads)
{
    mHost.GetWorld().AddScriptUpdateEvent([](CachedScriptActionArgs&, float) { return false; },
                                          mHost.MakeArgs("{ Notify = 'Lever' }"), 10.0f, "Lever");
    Step(0.1f);
    mHost.GetWorld().ClearGameEvents();
    // Clearing reports a kill instead of a notify, so the waiting threads end and do not carry on
    // as if the condition had been met.
    EXPECT_TRUE(CallsAre("kill Lever"));
}

// At half speed a fraction of 0 keeps the condition's time at the unscaled step.
TEST_F(ScriptUpdateGameEventTest, TheTimeModifierFractionComesFromTheArguments)
{
    struct FractionCase
    {
        const char* mArgs;
        float mStep;
    };
    // Step(0.2) at half speed passes on 0.1. Fraction 0 undoes the scaling and gives 0.2, fraction
    // 1 keeps 0.1; a missing fraction acts like 1, and -3 acts like 0.
    const FractionCase cases[] = {
        {"{ Notify = 'A', TimeModifierFraction = 0 }", 0.2f},
        {"{ Notify = 'A', TimeModifierFraction = 1 }", 0.1f},
        {"{ Notify = 'A' }", 0.1f},
        {"{ Notify = 'A', TimeModifierFraction = -3 }", 0.2f},
    };
    mHost.GetWorld().mSpeedModifier = 0.5f;
    for (const FractionCase& item : cases)
    {
        // No step is negative here, so -1 left over would show that the condition did not run.
        float seen = -1.0f;
        mHost.GetWorld().AddScriptUpdateEvent(
            [&](CachedScriptActionArgs&, float step) {
                seen = step;
                // Being met at once ends the event, so the next case can reuse the name without an
                // older wait running beside it.
                return true;
            },
            mHost.MakeArgs(item.mArgs), 10.0f, "A");
        Step(0.2f);
        EXPECT_FLOAT_EQ(seen, item.mStep) << item.mArgs;
    }
}

}  // namespace
}  // namespace vel
