/*
 * Checks how weapon records come to hold their values: the defaults, copying from a parent,
 * parsing of sjson text and the reports made on bad input. The record tests work on bare
 * WeaponData objects, while the fixture tests write text into a temporary folder and parse it into
 * the map that GameDataManager shares across the process. Because that map, the weapon folder and
 * the error flags are global, the fixture saves or resets them around a test. Reports are caught
 * by an AssertRecorder, which has to exist before the read whose reports are wanted.
 */
#include "Code/DataStructures/WeaponData.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace vel
{
namespace
{
// Weapon files in a temporary weapon folder, read into the registry's map.
class WeaponDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The old folder and flag are read before anything overwrites them, since TearDown
        // restores from these copies.
        mSavedFolder = FileSystem::GetResourceDirectory(kResourceWeapons);
        mSavedInvalidData = ConfigOptions::InvalidData;
        FileSystem::SetResourceDirectory(kResourceWeapons, mFolder.Path());
        // An empty hook stands in for the wait between retries, so reading a missing file does not
        // hold up the test.
        PlatformFile::SetRetrySleepHook([](uint32_t) {});
    }

    void TearDown() override
    {
        // The map outlives the fixture, so records left in it would turn up as parents or
        // duplicates in the next test.
        GameDataManager::Release();
        PlatformFile::SetRetrySleepHook(nullptr);
        FileSystem::SetResourceDirectory(kResourceWeapons, mSavedFolder);
        ConfigOptions::InvalidData = mSavedInvalidData;
        // A failed read can leave this flag set, as ReportsNameTheWeaponFiles expects, and a later
        // test must not start with it.
        ScriptManager::HasCrashed = false;
    }

    // The file is a bare name: it is written into mFolder and found again because SetUp made that
    // the weapon folder. Repeated calls in one test add to the same map, which is how a duplicate
    // across two files is produced.
    void Read(const std::string& file, const std::string& text)
    {
        mFolder.Write(file, text);
        WeaponData::ReadFile(GameDataManager::sWeaponDataMap, file);
    }

    // Looks the record up by the hash of its name and gives null when there is none. Tests assert
    // on the result first where a failed read would otherwise end in a null dereference.
    static WeaponData* Weapon(const char* name)
    {
        auto found = GameDataManager::sWeaponDataMap.find(HashGuid(name));
        return found != GameDataManager::sWeaponDataMap.end() ? found->second : nullptr;
    }

    test::TempDir mFolder;
    std::string mSavedFolder;
    bool mSavedInvalidData = false;
};

TEST(WeaponDataRecordTest, Defaults)
{
    WeaponData weapon;
    EXPECT_EQ(weapon.mDef.mType, WeaponType::GUN);
    EXPECT_TRUE(weapon.mDef.mEffects.empty());
    // Angles are stored in radians, so this default is a full circle, 2 * pi.
    EXPECT_EQ(weapon.mDef.mFiringArc, 6.2831855f);
    EXPECT_EQ(weapon.mDef.mAutoLockArcDistance, 6.2831855f);
    EXPECT_EQ(weapon.mDef.mNumProjectiles, 1);
    // -1 means that no frame count is given and the seconds stand. Zero could not play that part,
    // since it is a real count that gives 0 seconds.
    EXPECT_EQ(weapon.mDef.mChargeTimeFrames, -1);
    EXPECT_EQ(weapon.mDef.mAimLineAngleOffsetOverride, -1.0f);
    EXPECT_EQ(weapon.mDef.mMinChargeToFire, 1.0f);
    EXPECT_EQ(weapon.mDef.mRootOwnerWhileFiringDuration, 0.02f);
    EXPECT_EQ(weapon.mDef.mProjectileOffsetStart, Justification::CENTER);
    EXPECT_TRUE(weapon.mDef.mEnabled);
    EXPECT_TRUE(weapon.mDef.mDestroySpawnsOnCancel);
    EXPECT_FALSE(weapon.mDef.mSnapAimToAnimationAngles);
    // The largest float works as a cap that no finite speed exceeds, so a weapon is uncapped until
    // a value is set.
    EXPECT_EQ(weapon.mDef.mSelfVelocityCap, std::numeric_limits<float>::max());
    weapon.mName = HashGuid("abc");
    EXPECT_EQ(weapon.GetDebugName(), " abc");
    EXPECT_EQ(weapon.GetThingData(), nullptr);
    EXPECT_TRUE(weapon.GetGraphic().empty());
}

// Case does not matter in the text: "blink" and "Blink" give the same type.
TEST(WeaponDataRecordTest, WeaponTypesFromText)
{
    EXPECT_EQ(ParseWeaponType("blink"), WeaponType::BLINK);
    EXPECT_EQ(ParseWeaponType("Blink"), WeaponType::BLINK);
    EXPECT_EQ(ParseWeaponType("RAM"), WeaponType::RAM);
    test::AssertRecorder recorder;
    // The fallback is GUN, which is also the default type, so the report is the only sign that the
    // text was not understood.
    EXPECT_EQ(ParseWeaponType("Sword"), WeaponType::GUN);
    EXPECT_TRUE(recorder.Saw("Unknown WeaponData enum value: Sword"));
}

TEST(WeaponDataRecordTest, FrameCountsWinOverSeconds)
{
    struct Case
    {
        int32_t mFrames;
        float mSeconds;
    };
    // Frames count at 60 per second: 30 / 60 = 0.5 and 0 / 60 = 0. With -1 the conversion leaves
    // the 7 seconds set below as they are.
    const Case cases[] = {{30, 0.5f}, {0, 0.0f}, {-1, 7.0f}};
    for (const Case& c : cases)
    {
        WeaponData weapon;
        // Seven seconds matches neither converted result, so the value afterwards tells whether
        // the conversion wrote to the field.
        weapon.mDef.mChargeTime = 7.0f;
        weapon.mDef.mChargeTimeFrames = c.mFrames;
        weapon.mDef.mDisableOwnerForDuration = 7.0f;
        weapon.mDef.mDisableOwnerForDurationFrames = c.mFrames;
        weapon.ConvertFramesToSeconds();
        EXPECT_EQ(weapon.mDef.mChargeTime, c.mSeconds) << c.mFrames;
        EXPECT_EQ(weapon.mDef.mDisableOwnerForDuration, c.mSeconds) << c.mFrames;
    }
}

TEST(WeaponDataRecordTest, CopiesHaveEffectsOfTheirOwn)
{
    WeaponData parent;
    parent.mName = HashGuid("Rifle");
    // Both effects get the same name so that FindEffect has two candidates to choose from further
    // down.
    parent.mDef.mEffects.resize(2);
    parent.mDef.mEffects[0].mName = HashGuid("Slow");
    parent.mDef.mEffects[1].mName = HashGuid("Slow");
    parent.mDef.mEffects[1].mDef.mModifier = 2.0f;
    parent.mDef.mClipSize = 6;
    WeaponData child;
    child.mName = HashGuid("ShockRifle");
    child.mOrganization = HashGuid("A");
    child.mInheritFrom = HashGuid("Rifle");
    // The child starts with three effects and must end with the parent's two, which shows that the
    // list is replaced rather than extended.
    child.mDef.mEffects.resize(3);
    child.CopyFromParent(parent);
    // Name, organization and parent name identify the child and survive the copy; the definition,
    // such as the clip size, comes from the parent.
    EXPECT_EQ(child.mName, HashGuid("ShockRifle"));
    EXPECT_EQ(child.mOrganization, HashGuid("A"));
    EXPECT_EQ(child.mInheritFrom, HashGuid("Rifle"));
    EXPECT_EQ(child.mDef.mClipSize, 6);
    ASSERT_EQ(child.mDef.mEffects.size(), 2u);
    // Writing through the child and then reading the parent would reveal effects shared between
    // the two records.
    child.mDef.mEffects[0].mDef.mModifier = 5.0f;
    EXPECT_EQ(parent.mDef.mEffects[0].mDef.mModifier, 0.0f);
    EXPECT_EQ(child.FindEffect(HashGuid("Slow")), &child.mDef.mEffects[0]) << "the first of the name";
    EXPECT_EQ(WeaponData().FindEffect(HashGuid("Slow")), nullptr);
    // The copy constructor takes the name along as well, unlike CopyFromParent.
    WeaponData copy(parent);
    EXPECT_EQ(copy.mName, HashGuid("Rifle"));
    EXPECT_EQ(copy.mDef.mEffects.size(), 2u);
}

TEST_F(WeaponDataTest, ValuesByKind)
{
    test::AssertRecorder recorder;
    Read("Weapons.sjson", R"(Weapons = [{
        Name = "Rifle", Type = "ram", FiringArc = 90, Spread = 45, Scatter = 30, FullChargeSpread = 10
        ClipSize = 3.9, AddControlOnFire3 = "Dash", Projectile = "null", ProjectileOffsetStart = "left"
        RlRlgC = true, oWIlEB = false, CancelMovement = 1, Organization = "null"
    }, {
        Name = "Blank", FiringArc = null, ScatterCap = null, ProjectileOffsetStart = "Sideways", Enabled = null
    }])");
    WeaponData* rifle = Weapon("Rifle");
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->mDef.mType, WeaponType::RAM);
    // Degrees in the text become radians in the field: 90 * pi / 180 = 1.5707964, and 45 gives
    // half of that.
    EXPECT_EQ(rifle->mDef.mFiringArc, 1.5707964f);
    EXPECT_EQ(rifle->mDef.mSpread, 0.78539819f);
    EXPECT_EQ(rifle->mDef.mScatter, 30.0f) << "kept in degrees";
    EXPECT_EQ(rifle->mDef.mFullChargeSpread, 10.0f) << "kept in degrees";
    // The fraction is dropped, not rounded: 3.9 becomes 3.
    EXPECT_EQ(rifle->mDef.mClipSize, 3);
    EXPECT_EQ(rifle->mDef.mAddControlOnFire3, HashGuid("Dash"));
    // This key is not in the text; the check makes sure that the value of AddControlOnFire3 did
    // not land in its neighbour.
    EXPECT_TRUE(rifle->mDef.mAddControlOnFire2.empty());
    // For this field the text "null" means no name at all, whereas Organization below keeps it as
    // an ordinary name.
    EXPECT_TRUE(rifle->mDef.mProjectile.empty());
    EXPECT_EQ(rifle->mDef.mProjectileOffsetStart, Justification::LEFT);
    EXPECT_TRUE(rifle->mDef.mSnapAimToAnimationAngles) << "a key known by its hash";
    // The default is true, so false here proves that the key was matched to this field.
    EXPECT_FALSE(rifle->mDef.mDestroySpawnsOnCancel);
    EXPECT_FALSE(rifle->mDef.mCancelMovement) << "1 is no bool";
    EXPECT_EQ(rifle->mOrganization, HashGuid("null")) << "the plain name reader";
    // The one report belongs to CancelMovement = 1. The lower-case type, the fractional clip size,
    // the null values and the unknown justification all pass in silence.
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_TRUE(recorder.Saw("[JsonReader][TypeError] Expected Boolean."));
    WeaponData* blank = Weapon("Blank");
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->mDef.mFiringArc, 6.2831855f) << "null keeps an angle";
    EXPECT_EQ(blank->mDef.mScatterCap, 0.0f) << "null sets a number to 0";
    EXPECT_EQ(blank->mDef.mProjectileOffsetStart, Justification::CENTER) << "an unknown text, without a report";
    EXPECT_TRUE(blank->mDef.mEnabled);
    // Without an Organization key the record is given the name Weapons, which here is both the
    // file name without its extension and the top-level key.
    EXPECT_EQ(blank->mOrganization, HashGuid("Weapons"));
}

TEST_F(WeaponDataTest, TextKeysGivenNoTextKeepTheirFields)
{
    test::AssertRecorder recorder;
    Read("Weapons.sjson", R"(Weapons = [{Name = "Rifle", Type = 2, ProjectileOffsetStart = 1, FireSound = 4}])");
    WeaponData* rifle = Weapon("Rifle");
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->mDef.mType, WeaponType::GUN);
    EXPECT_EQ(rifle->mDef.mProjectileOffsetStart, Justification::CENTER);
    EXPECT_FALSE(rifle->mDef.mFireSound.IsValid());
    // Three keys hold a number where text belongs, yet two reports are expected, so one of them is
    // passed over quietly. The fields keep their defaults either way.
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_TRUE(recorder.Saw("[JsonReader][TypeError] Expected String."));
}

TEST_F(WeaponDataTest, EffectKeysReplaceTheList)
{
    // Rifle stands first so that its record exists when the following ones name it as their
    // parent.
    Read("Weapons.sjson", R"(Weapons = [
        {Name = "Rifle", Effects = [{Name = "Slow"}, {Name = "Burn", Trigger = "charging", DurationFrames = 30}]}
        {Name = "Shock", InheritFrom = "Rifle", Effect = {Name = "Shock"}}
        {Name = "Plain", InheritFrom = "Rifle", ChargeTime = 2}
        {Name = "Null", InheritFrom = "Rifle", Effects = null}
        {Name = "Number", InheritFrom = "Rifle", Effects = 5}
        {Name = "Twice", Effect = {Name = "A"}, Effects = [{Name = "B"}, {Name = "C"}]}
    ])");
    WeaponData* rifle = Weapon("Rifle");
    ASSERT_EQ(rifle->mDef.mEffects.size(), 2u);
    // An effect without a Trigger key gets Fire.
    EXPECT_EQ(rifle->mDef.mEffects[0].mDef.mTrigger, EffectTrigger::Fire);
    EXPECT_EQ(rifle->mDef.mEffects[1].mDef.mTrigger, EffectTrigger::Charging);
    // The frame conversion reaches into the effects too: 30 / 60 = 0.5 seconds.
    EXPECT_EQ(rifle->mDef.mEffects[1].mDef.mDuration, 0.5f);
    WeaponData* shock = Weapon("Shock");
    // Shock inherits two effects, but its own Effect key discards them and leaves just the one it
    // lists.
    ASSERT_EQ(shock->mDef.mEffects.size(), 1u);
    EXPECT_EQ(shock->mDef.mEffects[0].mName, HashGuid("Shock"));
    EXPECT_EQ(shock->mDef.mEffects[0].mDef.mTrigger, EffectTrigger::Fire);
    EXPECT_EQ(Weapon("Plain")->mDef.mEffects.size(), 2u) << "no effect key: the parent's effects";
    // A null or a number still counts as an effect key, so the inherited list is emptied instead
    // of kept.
    EXPECT_TRUE(Weapon("Null")->mDef.mEffects.empty());
    EXPECT_TRUE(Weapon("Number")->mDef.mEffects.empty());
    // A, given by the Effect key, is gone rather than joined with B and C.
    ASSERT_EQ(Weapon("Twice")->mDef.mEffects.size(), 2u);
    EXPECT_EQ(Weapon("Twice")->mDef.mEffects[0].mName, HashGuid("B"));
}

TEST_F(WeaponDataTest, FrameCountsAreInheritedAndWinInEitherOrder)
{
    Read("Weapons.sjson", R"(Weapons = [
        {Name = "Before", ChargeTimeFrames = 45, ChargeTime = 2}
        {Name = "After", ChargeTime = 2, ChargeTimeFrames = 45}
        {Name = "Child", InheritFrom = "After", ChargeTime = 1}
        {Name = "Free", InheritFrom = "After", ChargeTime = 1, ChargeTimeFrames = -1}
    ])");
    // 45 / 60 = 0.75. The conversion has to run after all keys of a record are read; done key by
    // key, the ChargeTime = 2 that follows the count would overwrite its result.
    EXPECT_EQ(Weapon("Before")->mDef.mChargeTime, 0.75f);
    EXPECT_EQ(Weapon("After")->mDef.mChargeTime, 0.75f);
    EXPECT_EQ(Weapon("Child")->mDef.mChargeTime, 0.75f) << "the inherited count wins";
    // Writing -1 switches the inherited 45 frames off, which lets the weapon's own seconds count.
    EXPECT_EQ(Weapon("Free")->mDef.mChargeTime, 1.0f);
}

TEST_F(WeaponDataTest, ReportsNameTheWeaponFiles)
{
    struct Case
    {
        const char* mFile;
        const char* mText;
        const char* mReport;
    };
    // The texts fail at successive depths: the syntax, the top-level key, the type of its value,
    // an attribute, and the parent. An empty file gets the report about the missing bracket, not
    // the one about the key.
    const Case cases[] = {
        {"Broken.sjson", "Weapons = [ {", "[SyntaxError][WeaponData]  Game is NOT playable, Syntax error in "},
        {"Units.sjson", "Units = []", "[SyntaxError][WeaponsData] should start with \"Weapons\" key "},
        {"Object.sjson", "Weapons = {}", "[SyntaxError][WeaponsData] expected [ in "},
        {"Empty.sjson", "", "[SyntaxError][WeaponsData] expected [ in "},
        {"Keys.sjson", "Weapons = [{Name = \"A\", RetainAimLocationWindow = 1, Hue = 3}]",
         "Unknown WeaponData attribute: Hue in A"},
        {"Parent.sjson", "Weapons = [{Name = \"B\", InheritFrom = \"Later\"}]",
         "Parent: B trying to inherit from Later which does not exist"},
    };
    for (const Case& c : cases)
    {
        // A recorder for each case keeps the reports of one file from satisfying the check of the
        // next.
        test::AssertRecorder recorder;
        Read(c.mFile, c.mText);
        EXPECT_TRUE(recorder.Saw(c.mReport)) << c.mFile;
        // Reports other than the expected one fail the case. This is also what shows that
        // RetainAimLocationWindow is accepted without a word while Hue is not.
        for (const test::AssertRecord& record : recorder.Records())
            EXPECT_NE(record.mMessage.find(c.mReport), std::string::npos) << c.mFile << ": " << record.mMessage;
    }
    test::AssertRecorder recorder;
    // ReadFile is called directly because Read would first create the file.
    WeaponData::ReadFile(GameDataManager::sWeaponDataMap, "Missing.sjson");
    EXPECT_TRUE(recorder.Saw("WeaponData Missing.sjson Create Stream Had Errors."));
    EXPECT_TRUE(ScriptManager::HasCrashed);
    EXPECT_TRUE(ConfigOptions::InvalidData);
}

TEST_F(WeaponDataTest, DuplicatesAreReplacedAndNoSourceLocationIsKept)
{
    Read("Weapons.sjson", R"(Weapons = [{ClipSize = 1}, {ClipSize = 2}, {Name = "Rifle"}])");
    // Records without a name share the empty name, so the second replaces the first and the clip
    // size is 2.
    EXPECT_EQ(Weapon("")->mDef.mClipSize, 2) << "two nameless records, without a report";
    test::AssertRecorder recorder;
    Read("Null.sjson", R"(Weapons = [{Name = "null", ClipSize = 3}])");
    EXPECT_EQ(Weapon("")->mDef.mClipSize, 3);
    EXPECT_TRUE(recorder.Saw("Duplicate WeaponData Name:  ")) << "the name null is the empty name";
    // Cleared so that the count below covers the reading of B.sjson alone.
    recorder.Clear();
    Read("B.sjson", "Weapons = [\n{\nName = \"Rifle\"\n}\n]");
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "weaponDatas.count( weaponData->mName ) == 0");
    EXPECT_EQ(recorder.Records()[0].mMessage, "Duplicate WeaponData Name: Rifle " + mFolder.Path() + "/B.sjson:3");
    // Replaced records move to the retired list. There are three: the nameless ones with clip
    // sizes 1 and 2, and the first Rifle.
    EXPECT_EQ(GameDataManager::sRetiredData.size(), 3u);
    EXPECT_TRUE(GameDataManager::GetSourceLocation(*Weapon("Rifle")).file.empty());
}

}  // namespace
}  // namespace vel
