// The player's use target over a headless world: which useable near the player unit becomes the
// target, what the scripts hear as it changes, auto-activation, and the thing under a point.
#include "Code/DataStructures/InteractData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Interact.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/PlayerUnitTestSupport.h"
#include "Code/World/GroupManager.h"
#include "Code/World/UseableManager.h"
#include "Support/TriggerRecorder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class PlayerUseTargetTest : public test::PlayerUnitFixture
{
protected:
    void SetUp() override
    {
        PlayerUnitFixture::SetUp();
        UseableManager::Init(Rectangle(0, 0, kMapWidth, kMapHeight));
        mPlayerState = PlayerManager::Instance().GetPlayer(0);
    }

    // A unit that cannot move, used from `distance` away (the default reach when 0).
    Unit& AddUseable(Vector2 offset, float distance = 60.0f)
    {
        InteractData& data = mInteractData.emplace_back();
        data.mDistance = distance;
        Unit& unit = SpawnUnitNamed("Turret", kPlayerStart + offset);
        unit.mInteract = VEL_NEW(Interact, &unit, &data);
        UseableManager::MarkDirty(&unit);
        UseableManager::Update();
        return unit;
    }

    static InteractData& DataOf(Unit& unit) { return *unit.mInteract->mData; }

    void MovePlayer(Vector2 offset)
    {
        mPlayer->SetLocation(kPlayerStart + offset);
        mPlayerState->UpdateUseTarget();
    }

    // The use-target triggers since the last call, each as "<trigger> <id>".
    std::vector<std::string> Heard()
    {
        std::vector<std::string> lines;
        for (const test::TriggerCall& call : mTriggers.Calls())
            lines.push_back(call.mTrigger + " " +
                            call.Field(call.mTrigger == "OnActiveUseTargetLost" ? "PrevUseTargetId" : "triggeredById"));
        mTriggers.Clear();
        return lines;
    }

    static std::string Id(const Thing& thing) { return std::to_string(thing.mId); }

    test::TriggerRecorder mTriggers{{Trigger::OnActiveUseTarget, Trigger::OnActiveUseTargetLost}};
    std::deque<InteractData> mInteractData;
    Player* mPlayerState = nullptr;
};

using Lines = std::vector<std::string>;

// The nearest useable in reach is the target; walking to another one switches with a loss and a
// gain, and walking away from all loses it.
TEST_F(PlayerUseTargetTest, TheUseableInReachIsTheTargetAndTheScriptsHearEachChange)
{
    Unit& lever = AddUseable(Vector2(200, 0));
    Unit& chest = AddUseable(Vector2(420, 0));
    MovePlayer(Vector2(0, 0));
    EXPECT_EQ(mPlayerState->mUseTarget.Get(), nullptr);
    EXPECT_EQ(Heard(), Lines{});

    MovePlayer(Vector2(190, 0));
    EXPECT_EQ(mPlayerState->mUseTarget.Get(), &lever);
    EXPECT_EQ(Heard(), Lines{"OnActiveUseTarget " + Id(lever)});
    MovePlayer(Vector2(195, 0));
    EXPECT_EQ(Heard(), Lines{}) << "the same target again is no change";

    MovePlayer(Vector2(410, 0));
    EXPECT_EQ(mPlayerState->mUseTarget.Get(), &chest);
    EXPECT_EQ(Heard(), (Lines{"OnActiveUseTargetLost " + Id(lever), "OnActiveUseTarget " + Id(chest)}));

    MovePlayer(Vector2(3000, 0));
    EXPECT_EQ(mPlayerState->mUseTarget.Get(), nullptr);
    EXPECT_EQ(Heard(), Lines{"OnActiveUseTargetLost " + Id(chest)});
    EXPECT_EQ(mPlayerState->mUseTargetId, chest.mId) << "the last target's id stays";
}

TEST_F(PlayerUseTargetTest, AnAutoActivatingTargetIsUsedAndOneDestroyedByItsUseIsClearedAtOnce)
{
    Unit& chest = AddUseable(Vector2(100, 0));
    DataOf(chest).mAutoActivate = true;
    DataOf(chest).mDestroyOnUse = true;
    MovePlayer(Vector2(90, 0));
    EXPECT_TRUE(chest.mDead || chest.mDisposed) << "used";
    EXPECT_EQ(mPlayerState->mUseTarget.Get(), nullptr);
    const std::vector<test::TriggerCall> calls = mTriggers.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].mTrigger, "OnActiveUseTargetLost");
    EXPECT_EQ(calls[1].Field("TriggeredByTable"), "") << "the thing is gone";
}

TEST_F(PlayerUseTargetTest, WithInputBlockedOnlyUseablesThatAllowItStayTargets)
{
    Unit& lever = AddUseable(Vector2(100, 0));
    MovePlayer(Vector2(90, 0));
    ASSERT_EQ(mPlayerState->mUseTarget.Get(), &lever);
    mPlayerState->mInputEnabled = false;
    MovePlayer(Vector2(90, 0));
    EXPECT_EQ(mPlayerState->mUseTarget.Get(), nullptr);
    DataOf(lever).mUseableWhileInputDisabled = true;
    MovePlayer(Vector2(90, 0));
    EXPECT_EQ(mPlayerState->mUseTarget.Get(), &lever);

    // Nor is there a target while editing or for a unit that may not use things.
    ConfigOptions::EditingMode = true;
    MovePlayer(Vector2(90, 0));
    EXPECT_EQ(mPlayerState->mUseTarget.Get(), nullptr);
}

// Of two useables in reach: the one the unit can use, then the auto-activating one, then the
// nearer one, and on equal distances the one found later.
TEST_F(PlayerUseTargetTest, TheChoiceBetweenTwoUseablesInReach)
{
    Unit& a = AddUseable(Vector2(-40, 0), 100.0f);
    Unit& b = AddUseable(Vector2(60, 0), 100.0f);
    UseTargetQuery near;
    near.mNearPoint = true;
    const auto find = [&] { return mPlayerState->FindUseTarget(mPlayer, kPlayerStart, near); };
    EXPECT_EQ(find(), &a) << "the nearer";
    DataOf(b).mAutoActivate = true;
    EXPECT_EQ(find(), &b) << "the auto-activating one";
    DataOf(a).mMaxZ = -1.0f;  // a is above its height limit: the unit cannot use it
    DataOf(b).mAutoActivate = false;
    EXPECT_EQ(find(), &b) << "the usable one, though farther";
    DataOf(a).mMaxZ = 1.0e9f;
    b.SetLocation(kPlayerStart + Vector2(40, 0));
    UseableManager::MarkDirty(&b);
    UseableManager::Update();
    EXPECT_EQ(find(), &b) << "a tie goes to the later one";
    EXPECT_EQ(Player::ChooseUseTarget(mPlayer, nullptr, &a), &a);
    EXPECT_EQ(Player::ChooseUseTarget(mPlayer, &a, nullptr), &a);
}

TEST_F(PlayerUseTargetTest, AThingOfAHiddenGroupIsNeverTheTarget)
{
    Unit& gate = AddUseable(Vector2(0, 100));
    GroupManager& groups = *mWorld->GetGroupManager();
    groups.GetOrCreateGroup(HashGuid("Hidden"));
    groups.HideGroup(HashGuid("Hidden"));
    gate.SetGroups({HashGuid("Hidden")});
    MovePlayer(Vector2(0, 90));
    EXPECT_EQ(mPlayerState->mUseTarget.Get(), nullptr);
    EXPECT_EQ(Heard(), Lines{});
}

// The thing under a point: the nearest candidate, except that the unit's aim target wins whenever
// the point hits it, within a selection radius 1.4 times larger.
TEST_F(PlayerUseTargetTest, TheTargetAtAPointPrefersTheAimTarget)
{
    // Each unit copies its record as it spawns.
    GameDataManager::GetUnitData(HashGuid("Walker"))->GetThingData()->mDef.mSelectionRadius = 30.0f;
    Unit& near = SpawnUnitNamed("Walker", kPlayerStart + Vector2(300, 0));
    Unit& far = SpawnUnitNamed("Walker", kPlayerStart + Vector2(340, 0));
    const Vector2 between = kPlayerStart + Vector2(315, 0);
    EXPECT_EQ(mPlayerState->FindTargetAt(between), &near);
    EXPECT_EQ(mPlayerState->FindTargetAt(kPlayerStart + Vector2(378, 0)), nullptr) << "38 away: outside 30";

    mPlayer->mInput.mLockTarget = ThingHandle(&far);
    EXPECT_EQ(mPlayerState->FindTargetAt(between), &far) << "the aim target, though farther";
    EXPECT_EQ(mPlayerState->FindTargetAt(kPlayerStart + Vector2(378, 0)), &far) << "within 30 x 1.4";
    EXPECT_EQ(mPlayerState->FindTargetAt(kPlayerStart), nullptr) << "never the player's own unit";
    mPlayer->mInput.mLockTarget.Clear();
    EXPECT_EQ(std::count(ThingEntityMap::sTargetables.begin(), ThingEntityMap::sTargetables.end(), &near), 1);
}

}  // namespace
}  // namespace vel
