/*
 * Sends script actions to units through SetProperty and checks the state they leave behind:
 * angles, movement target, height, effects and allegiance. Arguments travel in a Lua table that a
 * test fills through the callback given to Run, so leaving a key out exercises the action's
 * default. Rotation tests also call UpdateRotation themselves, because an action may set a goal
 * that the body reaches later. Tests that charm a unit add a player to the shared PlayerManager
 * first and shut it down at the end.
 */
#include "Code/Combat/Effects/Effect.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Things/Units/Unit.h"
#include "Support/AssertRecorder.h"
#include "UnitTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Radians in one degree. Scripts give angles in degrees while the units store radians.
constexpr double kDegree = 0.017453292519943295;

class UnitScriptActionsTest : public test::UnitFixture
{
protected:
    // Without a fill callback the action gets no arguments from the test, which is how the
    // defaults are checked.
    void Run(Unit& unit, ScriptActionType action, const std::function<void(const LuaTable&)>& fill = nullptr)
    {
        ScriptActionArgs args = Args(fill);
        unit.SetProperty(action, args);
    }
};

TEST_F(UnitScriptActionsTest, GoalAnglesComeInDegreesAndAMissingAngleIsKeptAsItsDefault)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(500, 500));
    Run(unit, ScriptActionType::SetGoalAngle, [](const LuaTable& t) { t.SetDouble("Angle", 90.0); });
    EXPECT_FLOAT_EQ(unit.mGoalAngle, static_cast<float>(90.0 * kDegree));
    EXPECT_EQ(unit.GetAngle(), 0.0f) << "the body turns later";

    // CompleteAngle skips the turn: the body and the cosmetic angle are at the goal at once,
    // without an UpdateRotation.
    Run(unit, ScriptActionType::SetGoalAngle, [](const LuaTable& t) {
        t.SetDouble("Angle", 180.0);
        t.SetBool("CompleteAngle", true);
    });
    EXPECT_FLOAT_EQ(unit.GetAngle(), static_cast<float>(180.0 * kDegree));
    EXPECT_EQ(unit.mCosmeticAngle, unit.GetAngle());

    Run(unit, ScriptActionType::SetGoalAngle);
    // The default of -999999 is not taken as a sign to do nothing. It is converted like a real
    // angle and becomes the goal, about -17453.3 radians.
    EXPECT_FLOAT_EQ(unit.mGoalAngle, static_cast<float>(-999999.0 * kDegree));
}

TEST_F(UnitScriptActionsTest, AngleTowardTargetFacesTheFirstExistingDestination)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(500, 500));
    Unit& north = SpawnUnitNamed("Turret", Vector2(500, 300));
    Unit& east = SpawnUnitNamed("Turret", Vector2(700, 500));
    Run(unit, ScriptActionType::AngleTowardTarget, [&](const LuaTable& t) {
        lua_newtable(mLua);
        const LuaTable ids(mLua);
        // No unit has the id 999, so it is passed over. Both turrets exist, and the order of the
        // list makes the north one win.
        ids.SetInt(1, 999);
        ids.SetInt(2, north.mId);
        ids.SetInt(3, east.mId);
        t.SetTable("DestinationIds", ids);
    });
    EXPECT_FLOAT_EQ(unit.mGoalAngle, AngleTo(unit.GetLocation(), north.GetLocation()));

    // A missing target, or one at (0, 0), changes nothing.
    const float before = unit.mGoalAngle;
    Run(unit, ScriptActionType::AngleTowardTarget, [](const LuaTable& t) { t.SetInt("DestinationId", 999); });
    EXPECT_EQ(unit.mGoalAngle, before);

    // Name lookups are not supported: reported, and the ids still count.
    test::AssertRecorder asserts;
    Run(unit, ScriptActionType::AngleTowardTarget, [&](const LuaTable& t) {
        t.SetString("Name", "Turret");
        t.SetInt("DestinationId", east.mId);
        t.SetBool("CompleteAngle", true);
    });
    EXPECT_TRUE(asserts.Saw("Unsupported AngleTowardTarget lookup"));
    // The east turret is level with the unit and to its right, which is angle 0. The goal still
    // pointed north before, so a 0 here shows that the id was used in spite of the name.
    EXPECT_EQ(unit.GetAngle(), 0.0f);
    EXPECT_EQ(unit.mGoalAngle, 0.0f);
}

TEST_F(UnitScriptActionsTest, AnEasedTurnRunsOverItsDurationWhateverTheRotationSpeed)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(500, 500));
    Unit& north = SpawnUnitNamed("Turret", Vector2(500, 300));
    Run(unit, ScriptActionType::AngleTowardTarget, [&](const LuaTable& t) {
        t.SetInt("DestinationId", north.mId);
        t.SetDouble("Duration", 1.0);
    });
    const float goal = AngleTo(unit.GetLocation(), north.GetLocation());
    unit.UpdateRotation(0.5f);
    // Half of the one second duration covers half of the angle, starting from 0.
    EXPECT_NEAR(unit.GetAngle(), goal * 0.5f, 1e-4f) << "halfway after half the duration";
    unit.UpdateRotation(0.5f);
    EXPECT_FLOAT_EQ(unit.GetAngle(), goal);
    EXPECT_TRUE(unit.IsFacingTargetAngle());

    // Once ended, a later goal turns at the rotation speed again.
    unit.SetTargetAngle(0.0f);
    // One step is enough at the rotation speed, whereas a turn still eased over a second would
    // fall short of 0.
    unit.UpdateRotation(kStep);
    EXPECT_EQ(unit.GetAngle(), 0.0f);
}

TEST_F(UnitScriptActionsTest, StopAndPutDownGentlyResetTheUnit)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(500, 500));
    // Gives the unit a turn and a move target first, so that Stop has something to undo.
    unit.SetTargetAngle(2.0f);
    unit.mAI.mMoveAI->mTarget = TargetPoint(Vector2(900, 900), 0);
    Run(unit, ScriptActionType::Stop);
    EXPECT_EQ(unit.mGoalAngle, unit.GetAngle()) << "StopRotation defaults to true";
    // A cleared target reads as (0, 0).
    EXPECT_EQ(unit.mAI.mMoveAI->mTarget.GetLocation(), Vector2());

    unit.SetZLocation(40.0f);
    Run(unit, ScriptActionType::PutDownGently);
    EXPECT_EQ(unit.GetZLocation(), 0.0f);
}

TEST_F(UnitScriptActionsTest, EffectActionsClearBlockAndExtendEffects)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(500, 500));
    Effect* haste = unit.mStatus.ApplyEffect(EffectRecord("Haste", EffectType::SPEED, 2.0f), nullptr, 0.0f);
    Effect* burn = unit.mStatus.ApplyEffect(EffectRecord("Burn", EffectType::TAG, 2.0f), nullptr, 0.0f);
    ASSERT_NE(haste, nullptr);
    ASSERT_NE(burn, nullptr);

    Run(unit, ScriptActionType::ModifyEffect, [](const LuaTable& t) {
        t.SetString("Name", "Haste");
        t.SetDouble("AddTime", 1.5);
    });
    // The added time goes on top of what is left: 2 + 1.5 = 3.5.
    EXPECT_EQ(haste->mTimeRemaining, 3.5f);

    Run(unit, ScriptActionType::AddEffectBlock, [](const LuaTable& t) { t.SetString("Name", "Stun"); });
    // Blocks are kept by name and need no such effect on the unit.
    EXPECT_EQ(unit.mStatus.mBlockedEffectNames.count(HashGuid("Stun")), 1u);
    Run(unit, ScriptActionType::RemoveEffectBlock, [](const LuaTable& t) { t.SetString("Name", "Stun"); });
    EXPECT_TRUE(unit.mStatus.mBlockedEffectNames.empty());

    // All clears the effects except those named in ExcludeNames, so Burn goes and Haste stays for
    // the next step.
    Run(unit, ScriptActionType::ClearEffect, [&](const LuaTable& t) {
        t.SetBool("All", true);
        t.SetTable("ExcludeNames", List({"Haste"}));
    });
    EXPECT_TRUE(unit.mStatus.HasEffect(HashGuid("Haste")));
    EXPECT_FALSE(unit.mStatus.HasEffect(HashGuid("Burn")));

    // Added before the charm, which puts a unit on the first player's side.
    PlayerManager::Instance().AddPlayer(0);
    unit.mStatus.SetCharmed(10.0f, nullptr);
    Run(unit, ScriptActionType::ClearEffect, [](const LuaTable& t) {
        t.SetBool("All", true);
        t.SetBool("BlockAll", true);
    });
    EXPECT_TRUE(unit.mStatus.mEffects.empty()) << "clearing everything also resets the status";
    EXPECT_FALSE(unit.mStatus.mCharmed) << "with the allegiance by default";
    EXPECT_TRUE(unit.mStatus.mBlockAll);
    // The same effect was accepted at the start of the test. The block set along with the clearing
    // outlasts it and refuses the effect now.
    EXPECT_EQ(unit.mStatus.ApplyEffect(EffectRecord("Haste", EffectType::SPEED, 2.0f), nullptr, 0.0f), nullptr);
    // The manager is a single shared instance, so the player would otherwise still be there for
    // the next test.
    PlayerManager::Instance().ShutDown();
}

TEST_F(UnitScriptActionsTest, SwitchAllegianceCharmsOnlyUnitsThatAllowIt)
{
    PlayerManager::Instance().AddPlayer(0);
    Unit& unit = SpawnUnitNamed("Walker", Vector2(500, 500));
    Run(unit, ScriptActionType::SwitchAllegiance);
    EXPECT_TRUE(unit.mStatus.mCharmed);
    EXPECT_EQ(unit.mAllegiance, PlayerManager::Instance().GetFirstPlayer());

    // Ends the first charm, so that the flag checked below can come from the second action alone.
    unit.mStatus.EndCharm();
    unit.mUnitData->mDef.mImmuneToCharm = true;
    Run(unit, ScriptActionType::SwitchAllegiance);
    EXPECT_FALSE(unit.mStatus.mCharmed);
    PlayerManager::Instance().ShutDown();
}

}  // namespace
}  // namespace vel
