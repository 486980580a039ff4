/*
 * Checks the record base class and the classes built on it through the calls they share: kind,
 * debug name, life block, thing block, graphic and field lookup by name. Pointers are compared by
 * address, so an accessor has to hand out the record's own block or field and not a copy. The last
 * tests cover the free functions that turn a kind's name into its enum value and that hash text.
 * Records are built in place, and no data file is loaded.
 */
#include "Code/DataStructures/GameData.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/TextData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Helpers/StringHash.h"

#include <gtest/gtest.h>
#include <memory>

namespace vel
{
namespace
{
TEST(GameDataTest, BaseFieldsStartEmptyAndCopy)
{
    GameData record;
    EXPECT_TRUE(record.mName.empty());
    EXPECT_TRUE(record.mOrganization.empty());
    EXPECT_TRUE(record.mInheritFrom.empty());
    record.mName = HashGuid("Boss");
    record.mOrganization = HashGuid("Units/Bosses.sjson");
    record.mInheritFrom = HashGuid("BaseBoss");
    GameData copy = record;
    EXPECT_EQ(copy.mName, record.mName);
    EXPECT_EQ(copy.mOrganization, record.mOrganization);
    EXPECT_EQ(copy.mInheritFrom, record.mInheritFrom);
}

TEST(GameDataTest, KindsAndDebugNamesOfTheRecordClasses)
{
    GameData plain;
    ObstacleData obstacle;
    UnitData unit;
    ProjectileData projectile;
    WeaponData weapon;
    AnimationData animation;
    TextData text;
    struct Case
    {
        GameData* mRecord;
        GameDataType mType;
        const char* mDebugName;
        LifeData* mLife;
    };
    // The debug name joins the record's name with a class text whose place differs: before
    // "AnimationData" there is a space, before "ObstacleData" none, and records without a class
    // text of their own give " Foo" with a leading space. WeaponData has a kind but shares that
    // plain form, and TextData reports Unknown although the enum has a Text value.
    const Case cases[] = {
        {&plain, GameDataType::Unknown, " Foo", nullptr},
        {&obstacle, GameDataType::Obstacle, "FooObstacleData", obstacle.mDef.mLife},
        {&unit, GameDataType::Unit, "FooUnitData", unit.mDef.mLife},
        {&projectile, GameDataType::Projectile, "FooProjectileData", nullptr},
        {&weapon, GameDataType::Weapon, " Foo", nullptr},
        {&animation, GameDataType::Animation, "Foo AnimationData", nullptr},
        {&text, GameDataType::Unknown, " Foo", nullptr},
    };
    for (const Case& c : cases)
    {
        // The name has to be set before GetDebugName is asked, since the expected texts contain
        // "Foo".
        c.mRecord->mName = HashGuid("Foo");
        EXPECT_EQ(c.mRecord->GetType(), c.mType) << c.mDebugName;
        EXPECT_EQ(c.mRecord->GetDebugName(), c.mDebugName);
        EXPECT_EQ(c.mRecord->GetLifeData(), c.mLife) << c.mDebugName;
    }
    // The table compares GetLifeData with the record's own mLife, which would also pass if both
    // were null, so the two kinds that carry a life block are checked again here.
    EXPECT_NE(unit.GetLifeData(), nullptr);
    EXPECT_NE(obstacle.GetLifeData(), nullptr);
    // Pins the number behind the enum value, so inserting a kind ahead of Obstacle fails here.
    EXPECT_EQ(static_cast<int>(obstacle.GetType()), 1);
}

TEST(GameDataTest, GraphicComesFromTheThingBlock)
{
    UnitData unit;
    EXPECT_EQ(unit.GetGraphic(), HashGuid("Blank")) << "a new thing block shows the blank animation";
    unit.mDef.mThing->mDef.mGraphic = HashGuid("BossIdle");
    EXPECT_EQ(unit.GetGraphic(), HashGuid("BossIdle"));
    EXPECT_EQ(unit.GetThingData(), unit.mDef.mThing);
    // Release drops the thing block, after which GetGraphic has to answer with an empty name
    // instead of reading through the null pointer.
    unit.Release();
    EXPECT_TRUE(unit.GetGraphic().empty()) << "no thing block";
    EXPECT_EQ(unit.GetThingData(), nullptr);
    ProjectileData projectile;
    EXPECT_EQ(projectile.GetGraphic(), HashGuid("Blank"));
    EXPECT_EQ(projectile.GetThingData(), projectile.mDef.mThing);
    projectile.Release();
    EXPECT_TRUE(projectile.GetGraphic().empty()) << "no thing block";
    EXPECT_TRUE(GameData().GetGraphic().empty());
    EXPECT_EQ(GameData().GetThingData(), nullptr);
}

TEST(GameDataTest, BaseFieldLookup)
{
    GameData record;
    struct Case
    {
        const char* mName;
        HashGuid* mField;
    };
    const Case cases[] = {
        {"Name", &record.mName},
        {"Organization", &record.mOrganization},
        {"InheritFrom", &record.mInheritFrom},
    };
    for (const Case& c : cases)
    {
        PropertyInfo info = record.GetFieldByName(c.mName);
        EXPECT_EQ(info.mType, TypeId::StringId) << c.mName;
        EXPECT_EQ(info.mAddress, c.mField) << c.mName;
        EXPECT_FALSE(info.mIsDataReference) << c.mName;
        // Count stands for "refers to no data kind" in a field's description; Unknown is not used
        // for that.
        EXPECT_EQ(info.mDataType, GameDataType::Count) << c.mName;
    }
    // Names must match in full and in case. "Graphic" is refused too: the base class answers
    // GetGraphic, but it has no such field.
    for (const char* unknown : {"name", "NAME", "Names", "", "Graphic"})
    {
        PropertyInfo info = record.GetFieldByName(unknown);
        EXPECT_EQ(info.mType, TypeId::None) << unknown;
        EXPECT_EQ(info.mAddress, nullptr) << unknown;
    }
    EXPECT_EQ(record.GetFieldByName(nullptr).mType, TypeId::None);
}

TEST(GameDataTest, TextRecordFields)
{
    TextData text;
    EXPECT_EQ(text.GetFieldByName("DisplayName").mType, TypeId::CString) << "a pointer into the strings buffer";
    EXPECT_EQ(text.GetFieldByName("DisplayName").mAddress, &text.DisplayName);
    EXPECT_EQ(text.GetFieldByName("OverwriteLocalization").mType, TypeId::Bool);
    EXPECT_EQ(text.GetFieldByName("DescriptionMaxLength").mType, TypeId::Int64);
    EXPECT_EQ(text.GetFieldByName("Name").mAddress, &text.mName) << "falls back to the base fields";
    EXPECT_EQ(text.GetFieldByName("Colour").mType, TypeId::None);
}

TEST(GameDataTest, KindNames)
{
    struct Case
    {
        const char* mText;
        bool mCaseSensitive;
        GameDataType mExpected;
    };
    // Without the exact flag case is ignored, so "UNIT" gives Unit; with it the same text gives
    // Unknown. "Count" is accepted as a name, so a caller can get that value back, and a result of
    // Unknown does not tell a bad name from the text "Unknown".
    const Case cases[] = {
        {"Unit", false, GameDataType::Unit},       {"unit", false, GameDataType::Unit},
        {"UNIT", false, GameDataType::Unit},       {"UNIT", true, GameDataType::Unknown},
        {"Unit", true, GameDataType::Unit},        {"Count", false, GameDataType::Count},
        {"sound", false, GameDataType::Sound},     {"sound", true, GameDataType::Unknown},
        {"Sound", true, GameDataType::Sound},      {"", false, GameDataType::Unknown},
        {"Units", false, GameDataType::Unknown},   {"Obstacle", false, GameDataType::Obstacle},
        {"projectile", false, GameDataType::Projectile}, {"WEAPON", false, GameDataType::Weapon},
        {"Animation", true, GameDataType::Animation}, {"text", false, GameDataType::Text},
        {"component", false, GameDataType::Component}, {"Unknown", true, GameDataType::Unknown},
        {nullptr, false, GameDataType::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameDataTypeFromName(c.mText, c.mCaseSensitive), c.mExpected)
            << (c.mText ? c.mText : "(null)") << (c.mCaseSensitive ? " exact" : "");
}

TEST(GameDataTest, NameHashes)
{
    // Fixed numbers pin both hashes, so a change to the algorithm shows up even if the two
    // functions still agree with each other.
    EXPECT_EQ(HashStringFnv1a("Unit"), 1759602215u);
    EXPECT_EQ(HashStringFnv1aUpper("Unit"), 638013191u);
    EXPECT_EQ(HashStringFnv1aUpper("weapon"), HashStringFnv1aUpper("WEAPON"));
    // The upper-case variant equals the plain hash of the text already in capitals, which lets one
    // stored hash serve every spelling.
    EXPECT_EQ(HashStringFnv1aUpper("weapon"), HashStringFnv1a("WEAPON"));
    // In Latin-1 a capital exists for this byte, so a locale-aware conversion would change the
    // hash; only a to z may be raised.
    EXPECT_EQ(HashStringFnv1aUpper("\xE9"), HashStringFnv1a("\xE9")) << "bytes above 0x7F are hashed unchanged";
}
}  // namespace
}  // namespace vel
