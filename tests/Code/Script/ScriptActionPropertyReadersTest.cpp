/*
 * Runs the script actions that read properties and checks both the answers found and the ones
 * given when nothing is found. Each test writes its arguments as script text, lets the fixture's
 * Call turn them into ScriptActionArgs, and runs the action by its ScriptActionType. A value
 * reader says "not found" with nil, a number reader with a number of its own such as 0 or -1.
 * Words such as TURRET or WALL in the text stand for ids, so a thing has to be spawned and named
 * with NameId before a text that mentions it is run.
 */
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Helpers/Value.h"
#include "Code/Script/ScriptPropertyFixture.h"
#include "Code/Things/Components/LifeComponent.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

class ScriptActionPropertyReadersTest : public test::ScriptPropertyFixture
{
protected:
    // For actions that answer with a Value, whose type can be tested as well as its content.
    Value Read(ScriptActionType action, const std::string& expression)
    {
        ScriptActionArgs args = Call(expression);
        return ScriptAction::RunValue(action, args);
    }

    // For actions that answer with a plain float, where nil is impossible and a missing target
    // shows as a special number.
    float ReadNumber(ScriptActionType action, const std::string& expression)
    {
        ScriptActionArgs args = Call(expression);
        return ScriptAction::RunNumber(action, args);
    }

    // The answer a script receives as nil.
    static bool IsNil(const Value& value) { return value.GetType() == TypeId::CString && value.ToCString() == nullptr; }

    static std::string Text(const Value& value)
    {
        std::string text;
        // ASSERT_TRUE would not compile in a function that returns a value, so a failed conversion
        // is recorded here and the test goes on with whatever the text holds.
        EXPECT_TRUE(value.TryToDisplayString(text));
        return text;
    }
};

// One call that must answer nil: the action and its argument table as script text.
struct NilCase
{
    ScriptActionType mAction;
    const char* mArgs;
};

TEST_F(ScriptActionPropertyReadersTest, ReadersAnswerNilForMissingTargetsWrongKindsAndNonFields)
{
    // The record has to exist before Spawn can look it up by name, so the lambda does both steps
    // and leaves just the id.
    const uint32_t wall = [this] {
        AddObstacleData("Wall", true, true);
        return Spawn("Wall", Vector2(3000.0f, 500.0f));
    }();
    NameId("WALL", ObstacleOf(wall).mId);
    // The rows differ in what is missing: the target (999999), a readable id ('nine'), the right
    // kind of thing (a wall asked as a unit), the weapon or the field. 'Speed' is a unit's data
    // field, so GetUnitProperty answers nil for it. The Pistol row with SpawnedProjectile = true
    // is nil, though the same lookup without that key finds a speed.
    const NilCase cases[] = {
        {ScriptActionType::GetUnitDataValue, "{ Id = WALL, Property = 'Speed' }"},
        {ScriptActionType::GetUnitDataValue, "{ Id = 'nine', Property = 'Speed' }"},
        {ScriptActionType::GetUnitDataValue, "{ Id = TURRET, Property = 'NoSuchField' }"},
        {ScriptActionType::GetUnitProperty, "{ Id = TURRET, Property = 'Speed' }"},
        {ScriptActionType::GetUnitProperty, "{ Id = WALL, Property = 'SpawnedBy' }"},
        {ScriptActionType::GetWeaponProperty, "{ Id = TURRET, WeaponName = 'Bow', Property = 'Volley' }"},
        {ScriptActionType::GetWeaponDataValue, "{ Id = TURRET, WeaponName = 'Pistol', Property = 'Nope' }"},
        {ScriptActionType::GetProjectileProperty, "{ ProjectileId = 999999, Property = 'Range' }"},
        {ScriptActionType::GetProjectileProperty,
         "{ Id = TURRET, WeaponName = 'Pistol', SpawnedProjectile = true, Property = 'Speed' }"},
        {ScriptActionType::GetThingDataValue, "{ Id = 999999, Property = 'Grip' }"},
        {ScriptActionType::GetLifeDataValue, "{ Id = WALL, Property = 'NoSuchField' }"},
        {ScriptActionType::GetInteractDataValue, "{ Id = TURRET, Property = 'HighlightOnAnimation' }"},
        {ScriptActionType::GetBaseDataValue, "{ Type = 'Unit', Name = 'Nobody', Property = 'Speed' }"},
        {ScriptActionType::GetConfigOptionValue, "{ Name = 'NoSuchOption' }"},
    };
    for (const NilCase& nilCase : cases)
    {
        // Several rows share an action, so the trace needs the arguments too to tell which row
        // failed.
        SCOPED_TRACE(std::string(ScriptAction::GetName(nilCase.mAction)) + " " + nilCase.mArgs);
        EXPECT_TRUE(IsNil(Read(nilCase.mAction, nilCase.mArgs)));
    }
}

TEST_F(ScriptActionPropertyReadersTest, UnitReadersFindDataBaseFieldsAndRuntimeFields)
{
    // Set on the unit itself and not in its data, which is why GetUnitProperty has to be the
    // action that finds it.
    mTurret->mSpawnedBy = 42;
    EXPECT_EQ(Text(Read(ScriptActionType::GetUnitDataValue, "{ Id = TURRET, Property = 'Name' }")), "Turret");
    // A numeric text is read as the id.
    EXPECT_EQ(Text(Read(ScriptActionType::GetUnitDataValue, "{ Id = 'TURRET', Property = 'Name' }")), "Turret");
    const Value spawnedBy = Read(ScriptActionType::GetUnitProperty, "{ Id = TURRET, Property = 'SpawnedBy' }");
    EXPECT_EQ(spawnedBy.GetType(), TypeId::Int32);
    EXPECT_EQ(spawnedBy.ToInt32(), 42);
    // No spawned walker is needed, since the record is found by type and name. The type is written
    // 'unit' here and 'Unit' in the nil cases.
    EXPECT_EQ(Text(Read(ScriptActionType::GetBaseDataValue, "{ Type = 'unit', Name = 'Walker', Property = 'Speed' }")),
              "200");
}

TEST_F(ScriptActionPropertyReadersTest, ComponentReadersTakeTheFirstThingThatHasTheComponent)
{
    ASSERT_NE(mTurret->mLife, nullptr);
    // Switched on first so that a true answer can come from this turret's life data.
    mTurret->mLife->GetData()->mHomingEligible = true;
    const Value eligible = Read(ScriptActionType::GetLifeDataValue, "{ Id = TURRET, Property = 'HomingEligible' }");
    EXPECT_EQ(eligible.GetType(), TypeId::Bool);
    EXPECT_TRUE(eligible.ToBool());

    // Without this step the same property of the turret reads as nil, as the nil cases show.
    mTurret->SetInteractProperty("HighlightOnAnimation", Value("WalkerStart"), ValueChangeType::Absolute);
    EXPECT_EQ(Text(Read(ScriptActionType::GetInteractDataValue,
                        "{ Ids = { TURRET, 999999 }, Property = 'HighlightOnAnimation' }")),
              "WalkerStart");
}

TEST_F(ScriptActionPropertyReadersTest, AnUnsupportedLookupIsReportedAndTheReaderStillAnswers)
{
    test::AssertRecorder asserts;
    // Id and Ids are given together. The second lookup is reported, yet the answer is a unit's
    // grip and not nil.
    const Value grip = Read(ScriptActionType::GetThingDataValue, "{ Id = TURRET, Ids = { HERO }, Property = 'Grip' }");
    EXPECT_TRUE(asserts.Saw("Unsupported GetThingDataValue lookups"));
    EXPECT_FLOAT_EQ(grip.ToFloat(), kUnitGrip);
}

TEST_F(ScriptActionPropertyReadersTest, ProjectileReadersTellLiveProjectilesFromWeaponData)
{
    Projectile* spark = FireSpark(mTurret);
    // The next lines dereference the projectile, so a failed shot has to end the test here.
    ASSERT_NE(spark, nullptr);
    NameId("SPARK", spark->mId);
    spark->mBlastRadiusModifier = 1.5f;
    // Written to this projectile alone, so an answer of 77 can't have come from the shared record.
    spark->mProjectileData.mDef.mSpeed = 77.0f;
    EXPECT_FLOAT_EQ(
        Read(ScriptActionType::GetProjectileProperty, "{ ProjectileId = SPARK, Property = 'ModifiedDamageRadius' }")
            .ToFloat(),
        60.0f);
    // The live projectile's own copy, not the shared record.
    EXPECT_FLOAT_EQ(Read(ScriptActionType::GetProjectileDataValue, "{ Id = SPARK, Property = 'Speed' }").ToFloat(),
                    77.0f);
    // With a unit and its weapon: the data of the projectile the weapon fires.
    WeaponOf(*mTurret, "Pistol").GetProjectileData()->mDef.mSpeed = 321.0f;
    EXPECT_FLOAT_EQ(
        Read(ScriptActionType::GetProjectileProperty, "{ Id = TURRET, WeaponName = 'Pistol', Property = 'Speed' }")
            .ToFloat(),
        321.0f);
    // GetProjectileDataValue accepts the same unit and weapon keys. The range was not touched
    // above, so it still reads 400.
    EXPECT_FLOAT_EQ(
        Read(ScriptActionType::GetProjectileDataValue, "{ Id = TURRET, WeaponName = 'Pistol', Property = 'Range' }")
            .ToFloat(),
        400.0f);
}

TEST_F(ScriptActionPropertyReadersTest, AnEffectListedOnlyOnTheWeaponsProjectileIsFound)
{
    EffectData burn = EffectRecord("Burn", EffectType::DAMAGE_OVER_TIME, 3.0f);
    // Added to the Bullet record and not to the weapon's own effects, so the search has to go on
    // from the Pistol to the projectile it fires. It must happen before the read.
    GameDataManager::GetProjectileData(HashGuid("Bullet"))->mDef.mEffects.push_back(burn);
    EXPECT_FLOAT_EQ(Read(ScriptActionType::GetEffectDataValue,
                         "{ WeaponName = 'Pistol', EffectName = 'Burn', Property = 'Duration' }")
                        .ToFloat(),
                    3.0f);
    // The same road with a name listed nowhere, which shows that the 3 above was matched by name.
    EXPECT_TRUE(IsNil(Read(ScriptActionType::GetEffectDataValue,
                           "{ WeaponName = 'Pistol', EffectName = 'Freeze', Property = 'Duration' }")));
}

TEST_F(ScriptActionPropertyReadersTest, NumberReadersAnswerTheirNotFoundValues)
{
    EXPECT_EQ(ReadNumber(ScriptActionType::GetEffectTimeRemaining, "{ Id = TURRET, EffectName = 'Haste' }"), 0.0f);
    // Applying may return null, and then the reading below would fail for another reason.
    ASSERT_NE(mTurret->mStatus.ApplyEffect(EffectRecord("Haste", EffectType::SPEED, 2.0f), nullptr, 0.0f), nullptr);
    // HERO comes first but has no such effect, so the search moves on to the turret. No time has
    // passed since the effect was applied, so all 2 seconds remain.
    EXPECT_FLOAT_EQ(ReadNumber(ScriptActionType::GetEffectTimeRemaining, "{ Ids = { HERO, TURRET }, EffectName = 'Haste' }"),
                    2.0f);

    // A weapon the unit does not have answers -1, which can't be mistaken for a real range.
    EXPECT_EQ(ReadNumber(ScriptActionType::GetWeaponEffectiveRange, "{ Id = TURRET, WeaponName = 'Bow' }"), -1.0f);
    EXPECT_FLOAT_EQ(ReadNumber(ScriptActionType::GetWeaponEffectiveRange, "{ Id = TURRET, WeaponName = 'Pistol' }"),
                    WeaponOf(*mTurret, "Pistol").GetRange(false, false, true));

    // Before Arm the weapon is not found and the answer is -1. Afterwards it is found but
    // uncharged, which is 0.
    EXPECT_EQ(ReadNumber(ScriptActionType::GetWeaponChargeFraction, "{ Name = 'Charger' }"), -1.0f);
    Arm("Charger");
    EXPECT_EQ(ReadNumber(ScriptActionType::GetWeaponChargeFraction, "{ Name = 'Charger' }"), 0.0f);
}

TEST_F(ScriptActionPropertyReadersTest, ReadersWhoseFirstNameIsRequiredReportItsAbsence)
{
    test::AssertRecorder asserts;
    // This is the same -1 that an absent weapon gives, so the report has to be checked as well as
    // the number.
    EXPECT_EQ(ReadNumber(ScriptActionType::GetWeaponChargeFraction, "{}"), -1.0f);
    EXPECT_TRUE(asserts.Saw("GetWeaponChargeFraction has no weapon name"));
    // An empty list of names counts as no name at all.
    EXPECT_TRUE(IsNil(Read(ScriptActionType::GetConfigOptionValue, "{ Names = {} }")));
    EXPECT_TRUE(asserts.Saw("GetConfigOptionValue has no option name"));
}

TEST_F(ScriptActionPropertyReadersTest, ConfigOptionsReadAsTheirValues)
{
    const Value rumble = Read(ScriptActionType::GetConfigOptionValue, "{ Name = 'GeneralRumbleMultiplier' }");
    // The type is checked first, because the option has to arrive as a number and not as its text.
    EXPECT_EQ(rumble.GetType(), TypeId::Float);
    EXPECT_FLOAT_EQ(rumble.ToFloat(), 1.0f);
}

}  // namespace
}  // namespace vel
