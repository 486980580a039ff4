/*
 * Puts status effects on units through script calls and checks which unit gets which effect, with
 * what stacks, source and duration. A test writes its arguments as Lua text, Call turns that text
 * into ScriptActionArgs, the action runs, and the test reads the result from the status of the
 * source or the victim. Effects stay on a unit between calls, so loops that count them clear the
 * units first. The weapon tests add effects to the game data records before they run the action,
 * since that is where it looks them up by default.
 */
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Weapons/WeaponTestSupport.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/ECS/EntityManager.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

// Two units in the world: the source and a victim; the weapon records of the weapon fixture.
class ScriptActionEffectsTest : public test::WeaponFixture
{
protected:
    void SetUp() override
    {
        // Other tests of this program may have cleaned up the world manager's systems.
        EntityManager::InitializeSystems();
        // The base fixture has to be set up before the units are spawned, as the spawning and the
        // Lua state come from it.
        test::WeaponFixture::SetUp();
        mSource = &SpawnUnitNamed("Turret", Vector2(1000.0f, 1000.0f));
        // The name matters: the exclusion test filters on 'Walker' exactly, so renaming this unit
        // would make that test fail.
        mVictim = &SpawnUnitNamed("Walker", Vector2(1400.0f, 1000.0f));
    }

    // Arguments of a Lua table expression in which SOURCE and VICTIM name the two units' ids.
    ScriptActionArgs Call(std::string expression)
    {
        // Plain text replacement: SOURCE and VICTIM are swapped wherever they occur, even inside
        // quotes, so a table must not use these words for anything else. The loop ends because the
        // digits put in cannot contain the word again.
        for (const auto& [word, id] : {std::pair<std::string, int32_t>{"SOURCE", mSource->mId},
                                       std::pair<std::string, int32_t>{"VICTIM", mVictim->mId}})
        {
            for (size_t at = expression.find(word); at != std::string::npos; at = expression.find(word))
                expression.replace(at, word.size(), std::to_string(id));
        }
        // The added return makes the table the result of the chunk, which leaves it on the Lua
        // stack for LuaTable to pick up. A syntax error shows up here with the full expression.
        EXPECT_EQ(luaL_dostring(mLua, ("return " + expression).c_str()), 0) << expression;
        return ScriptActionArgs(LuaTable(mLua));
    }

    Unit* mSource = nullptr;
    Unit* mVictim = nullptr;
};

// The count is kept as Lua source text because it is pasted into the table, next to the stack
// count it should lead to.
struct StackCase
{
    const char* mNumStacks;
    int32_t mStacks;
};

TEST_F(ScriptActionEffectsTest, ApplyEffectStacksAsAskedAndRecordsTheSource)
{
    // A request for 0 stacks still applies the effect once; 1 and 3 are taken as they are.
    const StackCase cases[] = {{"0", 1}, {"1", 1}, {"3", 3}};
    for (const StackCase& stackCase : cases)
    {
        SCOPED_TRACE(stackCase.mNumStacks);
        // Clearing and flushing go together, so that each case counts its stacks on a unit without
        // the effect and not on top of the previous case.
        mVictim->mStatus.ClearAllEffects();
        mVictim->mStatus.FlushRemovals();
        // MaxStacks is 9, well above the 3 asked for, so the limit cannot be what decides the
        // count.
        ScriptActionArgs args = Call(std::string("{ Id = SOURCE, DestinationId = VICTIM, EffectName = 'Burn', "
                                                 "NumStacks = ") +
                                     stackCase.mNumStacks +
                                     ", DataProperties = { Type = 'DAMAGE_OVER_TIME', Duration = 5, Stacks = true, "
                                     "MaxStacks = 9 } }");
        ScriptAction::ApplyEffect(args);
        const Effect* effect = mVictim->mStatus.GetEffect(HashGuid("Burn"));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetStackCount(), stackCase.mStacks);
        EXPECT_EQ(effect->mSourceId, mSource->mId);
        EXPECT_FALSE(effect->mForced);
    }
}

TEST_F(ScriptActionEffectsTest, OnTheSourceItselfTheEffectIsForcedAndNeverStacked)
{
    // The same table properties gave three stacks on the victim. With the source as its own
    // destination NumStacks is ignored, so 3 leads to 1, and the effect is marked as forced, which
    // it is not on another unit.
    ScriptActionArgs args = Call("{ Id = SOURCE, DestinationIds = { SOURCE }, EffectName = 'Burn', NumStacks = 3, "
                                 "DataProperties = { Type = 'DAMAGE_OVER_TIME', Duration = 5, Stacks = true, "
                                 "MaxStacks = 9 } }");
    ScriptAction::ApplyEffect(args);
    const Effect* effect = mSource->mStatus.GetEffect(HashGuid("Burn"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetStackCount(), 1);
    EXPECT_TRUE(effect->mForced);
}

TEST_F(ScriptActionEffectsTest, TheExcludedUnitNameIsSkipped)
{
    // The victim is the sole destination and bears the excluded name, so the effect must not turn
    // up at all.
    ScriptActionArgs args = Call("{ Id = SOURCE, DestinationIds = { VICTIM }, EffectName = 'Burn', "
                                 "DataProperties = { Type = 'DAMAGE_OVER_TIME', Duration = 5, "
                                 "IgnoreExactName = 'Walker' } }");
    ScriptAction::ApplyEffect(args);
    EXPECT_FALSE(mVictim->mStatus.HasEffect(HashGuid("Burn")));
}

struct PropertyErrorCase
{
    const char* mProperties;
    const char* mReport;
};

TEST_F(ScriptActionEffectsTest, WrongDataPropertiesAreReportedAndTheRestStillApply)
{
    // Each table pairs one bad entry with Duration = 7. Finding 7 afterwards shows that the bad
    // entry is reported and skipped without ending the loop over the rest.
    const PropertyErrorCase cases[] = {
        {"{ Name = 'Other', Duration = 7 }", "DataProperties can't include a Name value for Burn"},
        {"{ [1] = 'x', Duration = 7 }", "lua_key.type == LuaKeyStr"},
        {"{ NoSuchField = 1, Duration = 7 }", "NoSuchField"},
    };
    for (const PropertyErrorCase& errorCase : cases)
    {
        SCOPED_TRACE(errorCase.mProperties);
        test::AssertRecorder asserts;
        EffectData data;
        // Set up front so that the first case, which tries to pass another Name, has something to
        // overwrite if the guard fails.
        data.mName = HashGuid("Burn");
        lua_State* state = mLua;
        ASSERT_EQ(luaL_dostring(state, (std::string("return ") + errorCase.mProperties).c_str()), 0);
        ApplyEffectDataProperties(LuaTable(state), data, "Burn");
        EXPECT_TRUE(asserts.Saw(errorCase.mReport));
        EXPECT_EQ(data.mName, HashGuid("Burn"));
        EXPECT_EQ(data.mDef.mDuration, 7.0f);
    }
}

TEST_F(ScriptActionEffectsTest, LookupsOtherThanIdAndDestinationsAreUnsupported)
{
    // The first table lacks Id, the second lacks a destination, and the third has both but adds
    // DestinationNames. Each one is reported, yet the report does not stop the call: the third
    // still reaches the victim through DestinationId.
    const char* const tables[] = {
        "{ DestinationId = VICTIM, EffectName = 'Burn' }",
        "{ Id = SOURCE, EffectName = 'Burn' }",
        ("{ Id = SOURCE, DestinationId = VICTIM, DestinationNames = { 'Props' }, EffectName = 'Burn', "
         "DataProperties = { Type = 'DAMAGE_OVER_TIME', Duration = 5 } }"),
    };
    for (const char* table : tables)
    {
        SCOPED_TRACE(table);
        test::AssertRecorder asserts;
        ScriptActionArgs args = Call(table);
        ScriptAction::ApplyEffect(args);
        EXPECT_TRUE(asserts.Saw("Unsupported ApplyEffect lookup"));
    }
    EXPECT_TRUE(mVictim->mStatus.HasEffect(HashGuid("Burn"))) << "the last call still ran on its destination";
}

// One call and the effect expected on the victim afterwards.
struct FromWeaponCase
{
    const char* mTable;
    const char* mEffect;  // null: none applied
};

TEST_F(ScriptActionEffectsTest, ApplyEffectFromWeaponFindsTheEffectInTheWeaponThenItsProjectile)
{
    GameDataManager::GetWeaponData(HashGuid("Pistol"))
        ->mDef.mEffects.push_back(EffectRecord("Daze", EffectType::DAMAGE_OVER_TIME, 4.0f));
    GameDataManager::GetProjectileData(HashGuid("Bullet"))
        ->mDef.mEffects.push_back(EffectRecord("Burn", EffectType::DAMAGE_OVER_TIME, 4.0f));
    Weapon* pistol = mSource->mWeapons.AddWeaponByName(HashGuid("Pistol"));
    ASSERT_NE(pistol, nullptr);
    // Added to the projectile data of the equipped pistol, not to the Bullet record. Chill is
    // therefore out of reach by default and found only with UseBase = false.
    pistol->GetProjectileData()->mDef.mEffects.push_back(EffectRecord("Chill", EffectType::DAMAGE_OVER_TIME, 4.0f));

    // Daze comes from the weapon record and Burn from its projectile. The last two cases apply
    // nothing because the unit given as Id does not hold the weapon: the source has no Bow, and
    // the victim was given no Pistol.
    const FromWeaponCase cases[] = {
        {"{ Id = SOURCE, DestinationId = VICTIM, WeaponName = 'Pistol', EffectName = 'Daze' }", "Daze"},
        {"{ Id = SOURCE, DestinationId = VICTIM, WeaponName = 'Pistol', EffectName = 'Burn' }", "Burn"},
        {"{ Id = SOURCE, DestinationId = VICTIM, WeaponName = 'Pistol', EffectName = 'Chill' }", nullptr},
        {"{ Id = SOURCE, DestinationId = VICTIM, WeaponName = 'Pistol', EffectName = 'Chill', UseBase = false }",
         "Chill"},
        {"{ Id = SOURCE, DestinationId = VICTIM, WeaponName = 'Bow', EffectName = 'Burn' }", nullptr},
        {"{ Id = VICTIM, DestinationId = SOURCE, WeaponName = 'Pistol', EffectName = 'Daze' }", nullptr},
    };
    for (const FromWeaponCase& weaponCase : cases)
    {
        SCOPED_TRACE(weaponCase.mTable);
        // Both units are cleared because the last case swaps their roles.
        for (Unit* unit : {mSource, mVictim})
        {
            unit->mStatus.ClearAllEffects();
            unit->mStatus.FlushRemovals();
        }
        ScriptActionArgs args = Call(weaponCase.mTable);
        ScriptAction::ApplyEffectFromWeapon(args);
        // Counts the effects of both units, so an effect that landed on the wrong one would be
        // noticed too.
        const size_t applied = mVictim->mStatus.mEffects.size() + mSource->mStatus.mEffects.size();
        if (weaponCase.mEffect == nullptr)
        {
            EXPECT_EQ(applied, 0u);
            continue;
        }
        EXPECT_EQ(applied, 1u);
        EXPECT_TRUE(mVictim->mStatus.HasEffect(HashGuid(weaponCase.mEffect)));
    }
}

TEST_F(ScriptActionEffectsTest, ApplyEffectFromWeaponEquipsOnDemandAndSetsTheDuration)
{
    GameDataManager::GetWeaponData(HashGuid("Bow"))
        ->mDef.mEffects.push_back(EffectRecord("Daze", EffectType::DAMAGE_OVER_TIME, 4.0f));
    // The source holds no Bow, which made the same lookup fail in the test above; AutoEquip adds
    // it first. Daze was recorded with 4, so the 9 read below can only come from the call's
    // Duration.
    ScriptActionArgs args = Call("{ Id = SOURCE, DestinationIds = { VICTIM }, WeaponName = 'Bow', EffectName = 'Daze', "
                                 "AutoEquip = true, Duration = 9 }");
    ScriptAction::ApplyEffectFromWeapon(args);
    EXPECT_NE(mSource->mWeapons.GetWeapon(HashGuid("Bow")), nullptr);
    const Effect* effect = mVictim->mStatus.GetEffect(HashGuid("Daze"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->mTimeRemaining, 9.0f);
}

}  // namespace
}  // namespace vel
