/*
 * Drives a World's timed events by hand and checks when each kind runs, ends and is counted. Step
 * plays the part of the world's tick: it scales the step, advances the clock and only then runs
 * the events, so each test reads as a list of steps. The callbacks capture locals by reference and
 * count their own runs. The tests compare those counts with the live and pending totals, since an
 * added event waits as pending until a later step takes it up.
 */
#include "Code/World/GameEvents.h"

#include "Code/Script/ScriptActionArgs.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

class GameEventsTest : public testing::Test
{
protected:
    // One world step: the clock advances by the scaled step before the events run.
    void Step(float dt)
    {
        // The clock and the events get the same scaled value, so delays and durations slow down
        // together: a step of 0.1 at modifier 0.5 counts as 0.05 for both.
        const float scaled = dt * mWorld.mSpeedModifier;
        mWorld.mWorldTime += scaled;
        mWorld.UpdateGameEvents(scaled);
    }

    World mWorld;
};

TEST_F(GameEventsTest, KindsCarryTheGameEventBitAndTheirOwn)
{
    DelayedGameEvent delayed(0.0f, nullptr);
    UpdateGameEvent update([](float) { return false; }, 1.0f);
    // Every kind shares bit 0x04 and adds one of its own: 0x24 is 0x20 + 0x04 and 0x84 is 0x80 +
    // 0x04. A delayed event therefore passes the test for GameEvent but not the one for
    // UpdateGameEvent.
    EXPECT_EQ(delayed.GetType(), 0x24u);
    EXPECT_TRUE(delayed.is<GameEvent>());
    EXPECT_FALSE(delayed.is<UpdateGameEvent>());
    EXPECT_EQ(update.GetType(), 0x84u);
    EXPECT_EQ(PersistentGameEvent::kType, 0x104u);
    EXPECT_EQ(ScriptUpdateGameEvent::kType, 0x44u);
}

TEST_F(GameEventsTest, DelayedEventFiresOnTheFirstStepPastItsTimeAndNeverInTheAddingStep)
{
    int fired = 0;
    // A delay of 0 is due at once, yet the event stays pending until the next step.
    mWorld.AddDelayedEvent(0.0f, [&] { ++fired; });
    EXPECT_EQ(mWorld.GetPendingGameEventCount(), 1u);
    Step(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(mWorld.GetGameEventCount(), 0u);

    // Half speed: a 2-second delay takes 4 seconds of play.
    mWorld.mSpeedModifier = 0.5f;
    mWorld.AddDelayedEvent(2.0f, [&] { ++fired; });
    // 39 steps of 0.1 at half speed add 1.95, short of the delay. The last step of 0.11 adds 0.055
    // and lands at 2.005, clearly past 2, so float rounding cannot decide the result.
    for (int i = 0; i < 39; ++i)
    {
        Step(0.1f);
    }
    EXPECT_EQ(fired, 1);
    Step(0.11f);
    EXPECT_EQ(fired, 2);
}

TEST_F(GameEventsTest, DurationsEndOnlyBelowZeroAndUpdatesRunInTheFinishingStep)
{
    int persistentRuns = 0;
    int updateRuns = 0;
    mWorld.AddPersistentEvent([&] { ++persistentRuns; }, 1.0f);
    mWorld.AddUpdateEvent(
        [&](float) {
            ++updateRuns;
            return false;
        },
        1.0f);
    Step(0.5f);
    Step(0.5f);  // exactly 0 left: one more step
    EXPECT_EQ(mWorld.GetGameEventCount(), 2u);
    // This step takes the time left from 0 to -0.5. Both callbacks still run in it, which makes
    // three runs each.
    Step(0.5f);
    EXPECT_EQ(mWorld.GetGameEventCount(), 0u);
    EXPECT_EQ(persistentRuns, 3);
    EXPECT_EQ(updateRuns, 3);

    int negativeRuns = 0;
    mWorld.AddUpdateEvent(
        [&](float) {
            ++negativeRuns;
            return false;
        },
        -1.0f);
    // A duration that starts below zero still gets one run, because the update comes before the
    // event is dropped.
    Step(0.1f);
    EXPECT_EQ(negativeRuns, 1);
    EXPECT_EQ(mWorld.GetGameEventCount(), 0u);
}

TEST_F(GameEventsTest, UntilFormEndsWhenTheConditionHolds)
{
    int runs = 0;
    mWorld.AddPersistentEventUntil([&] { ++runs; }, [&] { return runs == 3; });
    for (int i = 0; i < 5; ++i)
    {
        // The huge step shows that elapsed time does not end this form. The condition holds after
        // the third run, and the last two steps add nothing.
        Step(100.0f);
    }
    EXPECT_EQ(runs, 3);
}

TEST_F(GameEventsTest, FinishedEventsLeaveTheOthersInOrderAndNewEventsWaitAStep)
{
    std::string order;
    int middleRuns = 0;
    mWorld.AddUpdateEvent(
        [&](float) {
            order += "a";
            return false;
        },
        10.0f);
    mWorld.AddUpdateEvent(
        [&](float) {
            order += "b";
            // Added while the events are being run, so it must neither run in this step nor
            // disturb the walk over the live events.
            mWorld.AddUpdateEvent(
                [&](float) {
                    order += "n";
                    return true;
                },
                10.0f);
            // True on the first run only, which ends this event between its two neighbours.
            return ++middleRuns == 1;
        },
        10.0f);
    mWorld.AddUpdateEvent(
        [&](float) {
            order += "c";
            return false;
        },
        10.0f);
    Step(0.1f);
    EXPECT_EQ(order, "abc");
    // The first and third events are live; the one added during the step is still pending and not
    // counted here.
    EXPECT_EQ(mWorld.GetGameEventCount(), 2u);
    Step(0.1f);
    EXPECT_EQ(order, "abcacn");
}

TEST_F(GameEventsTest, EmptyUpdatesAreReportedAndRunOutTheirDuration)
{
    test::AssertRecorder recorder;
    mWorld.AddUpdateEvent(nullptr, 0.5f);
    mWorld.AddPersistentEvent(nullptr, 0.5f);
    // One report for each add. The events are kept all the same and run down from 0.5 to 0.1, then
    // below zero.
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_TRUE(recorder.Saw("null update function"));
    Step(0.4f);
    EXPECT_EQ(mWorld.GetGameEventCount(), 2u);
    Step(0.4f);
    EXPECT_EQ(mWorld.GetGameEventCount(), 0u);
}

TEST_F(GameEventsTest, TheEventLimitIsReportedAndDropsNothing)
{
    // Stops one short of the limit, and the step below makes these events live, so the next add is
    // the one that reaches it.
    for (size_t i = 0; i < World::kMaxGameEvents - 1; ++i)
    {
        mWorld.AddUpdateEvent([](float) { return false; }, 100.0f);
    }
    Step(0.1f);
    {
        test::AssertRecorder recorder;
        mWorld.AddUpdateEvent([](float) { return false; }, 100.0f);
        Step(0.1f);
        EXPECT_TRUE(recorder.Saw("Exceeded max game events 500 > 500"));
    }
    EXPECT_EQ(mWorld.GetGameEventCount(), World::kMaxGameEvents);
}

TEST_F(GameEventsTest, ClearKillsPendingEventsBeforeLiveOnes)
{
    int liveRuns = 0;
    mWorld.AddUpdateEvent(
        [&](float) {
            ++liveRuns;
            return false;
        },
        100.0f);
    Step(0.1f);
    mWorld.AddDelayedEvent(5.0f, nullptr);
    mWorld.ClearGameEvents();
    EXPECT_EQ(mWorld.GetGameEventCount(), 0u);
    EXPECT_EQ(mWorld.GetPendingGameEventCount(), 0u);
    // Stepping again shows that the live callback is really gone: its count stays at 1.
    Step(0.1f);
    EXPECT_EQ(liveRuns, 1);
}

TEST_F(GameEventsTest, ScriptEventWithoutANotifyNameEndsWithoutCallingScripts)
{
    int conditionRuns = 0;
    mWorld.AddScriptUpdateEvent(
        [&](CachedScriptActionArgs&, float) {
            ++conditionRuns;
            return false;
        },
        ScriptActionArgs(), 0.15f, "");
    // 0.15 falls to 0.05 and then to -0.05, so the condition runs twice and the second step ends
    // the event.
    Step(0.1f);
    EXPECT_EQ(mWorld.GetGameEventCount(), 1u);
    Step(0.1f);
    EXPECT_EQ(mWorld.GetGameEventCount(), 0u);
    EXPECT_EQ(conditionRuns, 2);

    mWorld.AddScriptUpdateEvent([](CachedScriptActionArgs&, float) { return false; }, ScriptActionArgs(), 10.0f, "");
    Step(0.1f);
    // Cleared with nearly all of its time left, so this covers removal before the event ends by
    // itself.
    mWorld.ClearGameEvents();
    EXPECT_EQ(mWorld.GetGameEventCount(), 0u);
}

TEST_F(GameEventsTest, ScriptEventConstructionTakesTheUpdate)
{
    ScriptUpdateGameEvent::UpdateFunction update = [](CachedScriptActionArgs&, float) { return true; };
    ScriptUpdateGameEvent event(std::move(update), ScriptActionArgs(), 1.0f, "name");
    EXPECT_FALSE(static_cast<bool>(update));
    // The condition ends the event here, as 0.9 of its time is left. Update tells this by its
    // return value and leaves mFinished alone.
    EXPECT_TRUE(event.Update(0.1f));
    EXPECT_FALSE(event.mFinished);
}

}  // namespace
}  // namespace vel
