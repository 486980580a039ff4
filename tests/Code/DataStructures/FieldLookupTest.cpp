// Reads and writes by name on the thing, unit and weapon records, and through SetProperty.
#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// One expected answer of a lookup by name. GameDataType::Count in mReference means that the field
// refers to no game data, and ExpectLookups derives the expected mIsDataReference from it.
struct LookupCase
{
    const char* mName;
    TypeId mType;
    GameDataType mReference;
};

// Works for any record type with a GetFieldByName. The address is only checked for not being null,
// so tests that care which member was found compare it themselves. The name is added to each
// failure, as the loop would otherwise hide which case broke.
template <typename Record>
void ExpectLookups(Record& record, const std::vector<LookupCase>& cases)
{
    for (const LookupCase& c : cases)
    {
        PropertyInfo info = record.GetFieldByName(c.mName);
        EXPECT_EQ(info.mType, c.mType) << c.mName;
        EXPECT_NE(info.mAddress, nullptr) << c.mName;
        EXPECT_EQ(info.mIsDataReference, c.mReference != GameDataType::Count) << c.mName;
        EXPECT_EQ(info.mDataType, c.mReference) << c.mName;
    }
}

// Counterpart of ExpectLookups for names that must not be found. A miss answers with Animation as
// its data type, whereas a found field without a reference answers with Count, so callers have to
// look at mType or mIsDataReference before they trust mDataType.
template <typename Record>
void ExpectMissing(Record& record, const std::vector<const char*>& names)
{
    for (const char* name : names)
    {
        PropertyInfo info = record.GetFieldByName(name);
        EXPECT_EQ(info.mType, TypeId::None) << name;
        EXPECT_EQ(info.mAddress, nullptr) << name;
        EXPECT_FALSE(info.mIsDataReference) << name;
        EXPECT_EQ(info.mDataType, GameDataType::Animation) << name << ": the default answer";
    }
}

// The listing names `count` distinct names, each found by the lookup, and appends when called again.
template <typename Record>
void ExpectListing(size_t count)
{
    std::vector<const char*> names;
    Record::GetFieldNames(names);
    ASSERT_EQ(names.size(), count);
    Record::GetFieldNames(names);
    EXPECT_EQ(names.size(), 2 * count) << "appended, not replaced";
    // The set compares the texts, so a name listed twice would make it smaller than count.
    std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), count);
    // Each listed name must also be found by the lookup, which catches a name that was added to
    // the listing alone. Record needs a default constructor for this.
    Record record;
    for (const std::string& name : unique)
        EXPECT_NE(record.GetFieldByName(name.c_str()).mType, TypeId::None) << name;
}

TEST(FieldLookupTest, ThingFields)
{
    ThingData thing;
    ExpectLookups(thing, {{"Graphic", TypeId::StringId, GameDataType::Animation},
                          {"AmbientSound", TypeId::SoundCue, GameDataType::Sound},
                          {"Tallness", TypeId::Float, GameDataType::Count},
                          {"Color", TypeId::Color, GameDataType::Count},
                          {"SortMode", TypeId::Enum8, GameDataType::Count},
                          {"Invisible", TypeId::Bool, GameDataType::Count}});
    // Two separate records give two different addresses, which shows that the answer is worked out
    // from the record asked and is not shared between records.
    EXPECT_EQ(thing.GetFieldByName("Graphic").mAddress, &thing.mDef.mGraphic);
    ThingData other;
    EXPECT_EQ(other.GetFieldByName("Graphic").mAddress, &other.mDef.mGraphic) << "inside the record passed";
    // Covers wrong case, the empty name, and names such as "Name" and "Organization" that this
    // record does not offer although the weapon lookup finds "Organization".
    ExpectMissing(thing, {"graphic", "GRAPHIC", "", "Name", "Organization", "GrannyTexture", "Size", "Points",
                          "TimeModifierFraction", "TriggerOnSpawn", "Interact"});
}

TEST(FieldLookupTest, UnitFieldsThenTheBaseFields)
{
    UnitData unit;
    // EffectDamageMultiplier is the beginning of EffectDamageMultiplierMinRequired and has another
    // type, so this pair fails if names are compared by prefix instead of in full.
    ExpectLookups(unit, {{"Speed", TypeId::Float, GameDataType::Count},
                         {"PriorityWeapon", TypeId::StringId, GameDataType::Weapon},
                         {"MagnetismFx", TypeId::StringId, GameDataType::Animation},
                         {"EffectDamageMultiplier", TypeId::Float, GameDataType::Count},
                         {"EffectDamageMultiplierMinRequired", TypeId::Int32, GameDataType::Count},
                         {"Name", TypeId::StringId, GameDataType::Count},
                         {"InheritFrom", TypeId::StringId, GameDataType::Count}});
    EXPECT_EQ(unit.GetFieldByName("Name").mAddress, &unit.mName);
    EXPECT_EQ(unit.GetFieldByName("RotationSpeed").mAddress, &unit.mDef.mRotationSpeed) << "held in radians";
    // Tallness is found on a ThingData but not here: the unit's lookup does not reach into thing
    // fields.
    ExpectMissing(unit, {"speed", "", "Tallness", "Thing", "Life", "MoveAI", "StopMoveOnContact", "Invulnerable"});
    // Both names exist, but neither is an enum, so the setter refuses them even though the texts
    // would suit a number and a flag.
    EXPECT_FALSE(unit.SetEnumFieldByName("Speed", "1"));
    EXPECT_FALSE(unit.SetEnumFieldByName("CanMove", "true"));
}

TEST(FieldLookupTest, WeaponFieldsThenTheBaseFields)
{
    WeaponData weapon;
    ExpectLookups(weapon, {{"Type", TypeId::Enum8, GameDataType::Count},
                           {"ProjectileOffsetStart", TypeId::Enum8, GameDataType::Count},
                           {"Projectile", TypeId::StringId, GameDataType::Projectile},
                           {"SwapOnFire", TypeId::StringId, GameDataType::Weapon},
                           {"PostBlinkAnim", TypeId::StringId, GameDataType::Animation},
                           {"ChargeSound", TypeId::SoundCue, GameDataType::Sound},
                           {"Control", TypeId::StringId, GameDataType::Count},
                           {"ChargeTimeFrames", TypeId::Int32, GameDataType::Count},
                           {"Organization", TypeId::StringId, GameDataType::Count}});
    // Organization sits on the record itself, not in mDef, so the lookup has to reach both places.
    EXPECT_EQ(weapon.GetFieldByName("Organization").mAddress, &weapon.mOrganization);
    ExpectMissing(weapon, {"type", "", "RetainAimLocationWindow", "SnapAimToAnimationAngles", "DestroySpawnsOnCancel",
                           "RlRlgC", "Effects", "Effect"});
}

TEST(FieldLookupTest, EnumFieldsSetFromText)
{
    WeaponData weapon;
    // The text of the value may differ in case, as "blink" does from BLINK, but the field name may
    // not: "type" is refused two lines below and BLINK stays.
    EXPECT_TRUE(weapon.SetEnumFieldByName("Type", "blink"));
    EXPECT_EQ(weapon.mDef.mType, WeaponType::BLINK);
    EXPECT_FALSE(weapon.SetEnumFieldByName("type", "RAM"));
    EXPECT_EQ(weapon.mDef.mType, WeaponType::BLINK);
    EXPECT_TRUE(weapon.SetEnumFieldByName("ProjectileOffsetStart", "right"));
    EXPECT_EQ(weapon.mDef.mProjectileOffsetStart, Justification::RIGHT);
    ThingData thing;
    EXPECT_TRUE(thing.SetEnumFieldByName("SortMode", "FROMPARENT"));
    EXPECT_EQ(thing.mDef.mSortMode, SortMode::FromParent);
    EXPECT_FALSE(thing.SetEnumFieldByName("Graphic", "Flat"));
    // The refused write left the graphic a new ThingData starts with.
    EXPECT_EQ(thing.mDef.mGraphic, ThingData::kBlankGraphic);

    // Unknown texts still return true and overwrite what was there: the offset goes from RIGHT to
    // LEFT and the type from BLINK to GUN. The return value therefore tells that the field was
    // found, and the report is the sign that the text was not.
    test::AssertRecorder recorder;
    EXPECT_TRUE(thing.SetEnumFieldByName("MeshType", "Cube"));
    EXPECT_EQ(thing.mDef.mMeshType, MeshType::Flat);
    EXPECT_TRUE(weapon.SetEnumFieldByName("ProjectileOffsetStart", "Middle"));
    EXPECT_EQ(weapon.mDef.mProjectileOffsetStart, Justification::LEFT);
    EXPECT_TRUE(weapon.SetEnumFieldByName("Type", "Sword"));
    EXPECT_EQ(weapon.mDef.mType, WeaponType::GUN);
    EXPECT_TRUE(recorder.Saw("Unknown ThingData enum value: Cube"));
    EXPECT_TRUE(recorder.Saw("Unknown ThingData enum value: Middle"));
    EXPECT_TRUE(recorder.Saw("Unknown WeaponData enum value: Sword"));
}

TEST(FieldLookupTest, NameListingsFollowTheTables)
{
    // The counts are exact, so adding or removing a listed field means changing the number here as
    // well.
    ExpectListing<ThingData>(76);
    ExpectListing<UnitData>(52);
    ExpectListing<WeaponData>(251);
}

TEST(FieldLookupSetPropertyTest, EnumsGoThroughTheRecordsSetter)
{
    WeaponData weapon;
    // For an enum field the value's text is handed to the record's own setter, so "ram" is matched
    // without regard to case.
    EXPECT_TRUE(ReflectionHelper::SetPropertyByName(&weapon, "Type", Value("ram"), ValueChangeType::Absolute, true));
    EXPECT_EQ(weapon.mDef.mType, WeaponType::RAM);
    EffectData effect;
    // The change type has no effect on an enum: with Add the trigger is simply set to FireEnd.
    EXPECT_TRUE(ReflectionHelper::SetPropertyByName(&effect, "Trigger", Value("FireEnd"), ValueChangeType::Add, true));
    EXPECT_EQ(effect.mDef.mTrigger, EffectTrigger::FireEnd);
    EXPECT_FALSE(ReflectionHelper::SetPropertyByName(&weapon, "Type", Value(), ValueChangeType::Absolute, true))
        << "no text to give the setter";
    EXPECT_EQ(weapon.mDef.mType, WeaponType::RAM);
}

TEST(FieldLookupSetPropertyTest, OtherFieldsTakeTheValueChange)
{
    // Multiply and Add work from the value already held: a cooldown of 2 times 1.5 gives 3, and 4
    // added to a new record's clip size gives 4, since it starts at 0. Absolute replaces the
    // value, here with an id made from the text.
    WeaponData weapon;
    weapon.mDef.mCooldown = 2.0f;
    EXPECT_TRUE(ReflectionHelper::SetPropertyByName(&weapon, "Cooldown", Value(1.5f), ValueChangeType::Multiply, true));
    EXPECT_EQ(weapon.mDef.mCooldown, 3.0f);
    EXPECT_TRUE(ReflectionHelper::SetPropertyByName(&weapon, "ClipSize", Value(4), ValueChangeType::Add, true));
    EXPECT_EQ(weapon.mDef.mClipSize, 4);
    EXPECT_TRUE(ReflectionHelper::SetPropertyByName(&weapon, "Name", Value("Pistol"), ValueChangeType::Absolute, true));
    EXPECT_EQ(weapon.mName, HashGuid("Pistol"));
}

TEST(FieldLookupSetPropertyTest, AnUnknownNameReportsOnlyWhenAsked)
{
    WeaponData weapon;
    test::AssertRecorder recorder;
    // The last argument decides only whether the miss is reported; the call returns false either
    // way. One recorder serves both calls, so the count going from 0 to 1 belongs to the second.
    EXPECT_FALSE(ReflectionHelper::SetPropertyByName(&weapon, "Colour", Value(1), ValueChangeType::Absolute, false));
    EXPECT_EQ(recorder.Count(), 0u);
    EXPECT_FALSE(ReflectionHelper::SetPropertyByName(&weapon, "Colour", Value(1), ValueChangeType::Absolute, true));
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "!useAssert");
    EXPECT_EQ(recorder.Records()[0].mMessage, "Property does not exist: Colour");
}

TEST(FieldLookupSetPropertyTest, ANullRecordIsLoggedAndChangesNothing)
{
    LogCapture capture;
    // The cast gives the null pointer a record type, which a bare nullptr would not carry. The
    // call has to stop before it looks the field up, because a field's address lies inside the
    // record, and this case is written to the log, so a LogCapture is used here.
    EXPECT_FALSE(ReflectionHelper::SetPropertyByName(static_cast<WeaponData*>(nullptr), "ClipSize", Value(4),
                                                     ValueChangeType::Absolute, true));
    EXPECT_TRUE(capture.Contains("SetPropertyByName ClipSize: no record to set it on"));
}

}  // namespace
}  // namespace vel
