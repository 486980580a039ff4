/*
 * Reads unit files from a temporary folder into the registry's map and checks inheritance,
 * duplicates, value conversion, error reports and source positions. Units are read in order, and a
 * parent has to be in the map before its child, either from an earlier file or from further up in
 * the same one. Results show in four places: the map, the list of retired records, the recorded
 * reports, and the two global flags for invalid data and a crash. The last two tests need no files
 * and work on UnitData objects directly.
 */
#include "Code/DataStructures/UnitData.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/MoveAIData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
// Unit files in a temporary unit folder, read into the registry's map.
class UnitDataTest : public testing::Test
{
protected:
    // The unit folder and the InvalidData flag are process-wide, so both are saved here for
    // TearDown to put back. The empty hook keeps retries on a missing file from sleeping.
    void SetUp() override
    {
        mSavedUnitFolder = FileSystem::GetResourceDirectory(kResourceUnits);
        mSavedInvalidData = ConfigOptions::InvalidData;
        FileSystem::SetResourceDirectory(kResourceUnits, mFolder.Path());
        PlatformFile::SetRetrySleepHook([](uint32_t) {});
    }

    // Clears the map and the flags, so that units and errors of one test don't reach the next.
    void TearDown() override
    {
        GameDataManager::Release();
        PlatformFile::SetRetrySleepHook(nullptr);
        FileSystem::SetResourceDirectory(kResourceUnits, mSavedUnitFolder);
        ConfigOptions::InvalidData = mSavedInvalidData;
        ScriptManager::HasCrashed = false;
    }

    // Returns nothing, so callers look at the map, the reports and the flags. Units of earlier
    // calls stay in the map, which lets a second file inherit from the first.
    void Read(const std::string& file, const std::string& text)
    {
        mFolder.Write(file, text);
        UnitData::ReadFile(GameDataManager::sUnitDataMap, file);
    }

    // The map is keyed by the hashed name. A missing unit gives a null pointer and leaves the map
    // unchanged.
    static UnitData* Unit(const char* name)
    {
        auto found = GameDataManager::sUnitDataMap.find(HashGuid(name));
        return found != GameDataManager::sUnitDataMap.end() ? found->second : nullptr;
    }

    test::TempDir mFolder;
    std::string mSavedUnitFolder;
    bool mSavedInvalidData = false;
};

TEST_F(UnitDataTest, AChildStartsAsACopyOfItsParent)
{
    Read("A.sjson", R"(Units = [{
        Name = "Boss", DisplayInEditor = false, Speed = 300, CanAttack = false
        Thing = {Graphic = "BossIdle", Tallness = 120, Interact = {Distance = 300}}
        Life = {Invulnerable = true}
        MoveAI = {NodeDistance = 48}
    }])");
    // "InheritFrom" comes last and still applies before every other key.
    Read("B.sjson", R"(Units = [{
        Name = "BossB", Speed = 350
        Thing = {Tallness = 90}
        MoveAI = {SkippedNodeLimit = 2}
        InheritFrom = "Boss"
    }])");
    UnitData* parent = Unit("Boss");
    UnitData* child = Unit("BossB");
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->mInheritFrom, HashGuid("Boss"));
    EXPECT_EQ(child->mOrganization, HashGuid("B"));
    EXPECT_EQ(child->mDef.mSpeed, 350.0f);
    EXPECT_FALSE(child->mDef.mCanAttack);
    EXPECT_TRUE(child->mDef.mDisplayInEditor) << "the one field a child never takes over";
    // Thing is refined, not replaced: the child's own Tallness of 90 overrides 120, while Graphic
    // still comes from the parent. Life isn't named in the child at all and is taken over whole.
    EXPECT_EQ(child->mDef.mThing->mDef.mTallness, 90.0f);
    EXPECT_EQ(child->mDef.mThing->mDef.mGraphic, HashGuid("BossIdle"));
    EXPECT_TRUE(child->mDef.mLife->mInvulnerable);
    EXPECT_EQ(child->mDef.mMoveAI->mDef.mNodeDistance, 48.0f);
    EXPECT_EQ(child->mDef.mMoveAI->mDef.mSkippedNodeLimit, 2);
    // Sub-records of their own, and the parent as it was.
    EXPECT_NE(child->mDef.mThing, parent->mDef.mThing);
    // The interaction block lies one level deeper, inside Thing, and has to be copied too; sharing
    // it would let a change to the child alter the parent.
    EXPECT_NE(child->mDef.mThing->mDef.mInteract, parent->mDef.mThing->mDef.mInteract);
    EXPECT_NE(child->mDef.mLife, parent->mDef.mLife);
    EXPECT_EQ(parent->mDef.mThing->mDef.mTallness, 120.0f);
    // A.sjson doesn't set this limit, so 4 is the default, and the child's 2 has not leaked back.
    EXPECT_EQ(parent->mDef.mMoveAI->mDef.mSkippedNodeLimit, 4);
}

TEST_F(UnitDataTest, AParentNotReadYetIsReported)
{
    test::AssertRecorder recorder;
    // Late is in the same file but further down, so it isn't in the map yet when Early is read.
    // Early is added all the same, with default values and no parent noted.
    Read("Forward.sjson", R"(Units = [
        {Name = "Early", InheritFrom = "Late"}
        {InheritFrom = "Ghost"}
        {Name = "Late", Speed = 7}
    ])");
    EXPECT_TRUE(recorder.Saw("Forward: Early trying to inherit from Late which does not exist"));
    EXPECT_TRUE(recorder.Saw("Forward:  trying to inherit from Ghost which does not exist"))
        << "a record without a name prints an empty one";
    UnitData* early = Unit("Early");
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE(early->mInheritFrom.empty());
    EXPECT_EQ(early->mDef.mSpeed, 0.0f);
}

TEST_F(UnitDataTest, AParentGivenAsNoTextIsNone)
{
    test::AssertRecorder recorder;
    // This record is stored under the empty name. If an empty parent name were looked up, the
    // three units below would find it and start with its speed of 5, so a speed of 0 shows that no
    // lookup took place.
    Read("Nameless.sjson", R"(Units = [{Speed = 5}])");
    Read("Units.sjson", R"(Units = [
        {Name = "Null", InheritFrom = null}
        {Name = "Number", InheritFrom = 5}
        {Name = "Empty", InheritFrom = ""}
    ])");
    for (const char* name : {"Null", "Number", "Empty"})
    {
        UnitData* unit = Unit(name);
        ASSERT_NE(unit, nullptr) << name;
        EXPECT_EQ(unit->mDef.mSpeed, 0.0f) << name << " copied the record without a name";
        EXPECT_TRUE(unit->mInheritFrom.empty()) << name;
    }
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_TRUE(recorder.Saw("Expected String")) << "only the number is reported";
}

TEST_F(UnitDataTest, RecordsWithoutANameShareTheEmptyName)
{
    test::AssertRecorder recorder;
    // All three records end up under the empty name and each replaces the one before. The last
    // one's speed of 3 stays, and the two replaced records go to the retired list.
    Read("A.sjson", R"(Units = [{Speed = 1}, {Speed = 2}, {Name = "null", Speed = 3}])");
    EXPECT_EQ(GameDataManager::sUnitDataMap.size(), 1u);
    EXPECT_EQ(Unit("")->mDef.mSpeed, 3.0f);
    EXPECT_EQ(recorder.Count(), 1u) << "only the name given as null meets a record of its name";
    EXPECT_EQ(GameDataManager::sRetiredData.size(), 2u);
}

TEST_F(UnitDataTest, ADuplicateIsReportedAndReplacesTheFirst)
{
    Read("A.sjson", R"(Units = [{Name = "Grunt", Speed = 200}])");
    // The address is kept to recognise the record later: a replaced unit moves to the retired list
    // and isn't deleted at once, so pointers to it stay valid until the registry is released.
    UnitData* first = Unit("Grunt");
    test::AssertRecorder recorder;
    Read("B.sjson", "Units = [\n{\nName = \"Grunt\"\nSpeed = 250\n}\n]");
    ASSERT_EQ(recorder.Count(), 1u);
    test::AssertRecord report = recorder.Records()[0];
    EXPECT_EQ(report.mExpression, "unitDataMap.count( unitData->mName ) == 0");
    EXPECT_EQ(report.mMessage, "Duplicate UnitData Name: Grunt " + mFolder.Path() + "/B.sjson:3");
    EXPECT_EQ(Unit("Grunt")->mDef.mSpeed, 250.0f);
    ASSERT_EQ(GameDataManager::sRetiredData.size(), 1u);
    EXPECT_EQ(GameDataManager::sRetiredData[0], first);
}

TEST_F(UnitDataTest, ValuesByKind)
{
    test::AssertRecorder recorder;
    Read("A.sjson", R"(Units = [{
        Name = "A", RotationSpeed = 90, CosmeticRotationSpeed = null, Speed = null, DefaultAngle = 90
        CanMove = 1, PriorityWeapon = "null", MoveGraphic = "Walk", AhBjPV = false
    }])");
    UnitData* unit = Unit("A");
    ASSERT_NE(unit, nullptr);
    // RotationSpeed is written in degrees and stored in radians: 90 * pi / 180 = 1.5707964.
    // DefaultAngle below is also an angle but is stored as written.
    EXPECT_EQ(unit->mDef.mRotationSpeed, 1.5707964f);
    EXPECT_EQ(unit->mDef.mCosmeticRotationSpeed, 99999.0f) << "null keeps an angle";
    EXPECT_EQ(unit->mDef.mSpeed, 0.0f) << "null sets a number to 0";
    EXPECT_EQ(unit->mDef.mDefaultAngle, 90.0f) << "kept in degrees";
    // The number 1 is reported as not being a Boolean, yet the field is true afterwards.
    EXPECT_TRUE(unit->mDef.mCanMove);
    EXPECT_TRUE(recorder.Saw("[JsonReader][TypeError] Expected Boolean."));
    EXPECT_TRUE(unit->mDef.mPriorityWeapon.empty());
    EXPECT_EQ(unit->mDef.mMoveGraphic, HashGuid("Walk"));
    EXPECT_FALSE(unit->mDef.mStopMoveOnContact) << "its key is known by its hash";
}

TEST_F(UnitDataTest, KeysTheRecordLacksAreReported)
{
    test::AssertRecorder recorder;
    Read("A.sjson", R"(Units = [{EffectDamageMultiplier = 3, Name = "A", StopMoveOnContact = false, Speed = 2}])");
    UnitData* unit = Unit("A");
    ASSERT_NE(unit, nullptr);
    // Keys are handled in the order of the file. This one stands before Name, so the report has no
    // name to print, while the later one ends in A.
    EXPECT_TRUE(recorder.Saw("Unknown UnitData attribute: EffectDamageMultiplier in "));
    EXPECT_TRUE(recorder.Saw("Unknown UnitData attribute: StopMoveOnContact in A"));
    EXPECT_EQ(unit->mDef.mEffectDamageMultiplier, 0.0f) << "set by name only";
    // The readable key isn't known and its false is dropped, so the default of true stays. The
    // test above sets the same field through the key AhBjPV.
    EXPECT_TRUE(unit->mDef.mStopMoveOnContact);
    EXPECT_EQ(unit->mDef.mSpeed, 2.0f);
}

TEST_F(UnitDataTest, FilesOfTheWrongShapeAddNothing)
{
    struct Case
    {
        const char* mText;
        const char* mReport;
    };
    // An empty file fails at the same check as one whose Units value is no list. A single object
    // isn't taken as a list of one here, unlike Points in a Thing.
    const Case cases[] = {
        {"Weapons = [{Name = \"A\"}]", "[SyntaxError][UnitData] should start with \"Units\" key "},
        {"Units = {Name = \"A\"}", "[SyntaxError][UnitData] expected [ in "},
        {"", "[SyntaxError][UnitData] expected [ in "},
        {"Units = 5", "[SyntaxError][UnitData] expected [ in "},
    };
    for (const Case& c : cases)
    {
        // An earlier case leaves the flag set, so it is cleared to make each case prove that it
        // sets it. A wrong shape marks the data as invalid but not the game as crashed.
        ConfigOptions::InvalidData = false;
        test::AssertRecorder recorder;
        Read("Bad.sjson", c.mText);
        EXPECT_TRUE(GameDataManager::sUnitDataMap.empty()) << c.mText;
        EXPECT_EQ(recorder.Count(), 1u) << c.mText;
        EXPECT_TRUE(recorder.Saw(c.mReport)) << c.mText;
        EXPECT_TRUE(ConfigOptions::InvalidData) << c.mText;
        EXPECT_FALSE(ScriptManager::HasCrashed) << c.mText;
    }
    Read("Extra.sjson", "Units = [{Name = \"A\"}]\nWeapons = 5");
    EXPECT_NE(Unit("A"), nullptr) << "root keys after the first are never read";
}

TEST_F(UnitDataTest, FilesThatCannotBeReadMarkTheGameCrashed)
{
    test::AssertRecorder recorder;
    // The report names the file without its folder and ending: Sub\Missing.sjson becomes Missing.
    UnitData::ReadFile(GameDataManager::sUnitDataMap, "Sub\\Missing.sjson");
    EXPECT_TRUE(recorder.Saw("UnitData Missing Create Stream Had Errors."));
    EXPECT_TRUE(ScriptManager::HasCrashed);

    // The flag is cleared so that the check after the second file can't pass on the first file's
    // error.
    ScriptManager::HasCrashed = false;
    recorder.Clear();
    // The value of Speed is missing. Unlike text files, where records before an error stay, a unit
    // file with a syntax error adds nothing, not even the unit whose name was already given.
    Read("Broken.sjson", "Units = [{Name = \"A\", Speed = }]");
    EXPECT_TRUE(recorder.Saw("[SyntaxError][UnitData]  Game is NOT playable, Syntax error in " + mFolder.Path() +
                             "/Broken.sjson:1: "));
    EXPECT_TRUE(ScriptManager::HasCrashed);
    EXPECT_TRUE(GameDataManager::sUnitDataMap.empty());
}

TEST_F(UnitDataTest, OrganizationsAndSourceLocations)
{
    Read("Sub/Pack.sjson", "Units = [\n  {Name = \"A\"}\n  {\n  Name = \"B\", Organization = \"Custom\"}\n]");
    UnitData* a = Unit("A");
    UnitData* b = Unit("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The organization is the path within the unit folder without its ending, and its separator is
    // a backslash even though the file was read with a slash. B's own Organization key takes
    // precedence over it.
    EXPECT_STREQ(a->mOrganization.c_str(), "Sub\\Pack");
    EXPECT_EQ(b->mOrganization, HashGuid("Custom"));
    GameDataSourceLocation where = GameDataManager::GetSourceLocation(*b);
    EXPECT_EQ(where.file, mFolder.Path() + "/Sub/Pack.sjson");
    EXPECT_EQ(where.line, 4);
    EXPECT_EQ(GameDataManager::GetSourceLocation(*a).line, 2);
}

TEST(UnitDataRecordTest, CopiesAreIndependent)
{
    UnitData source;
    source.mName = HashGuid("Boss");
    source.mDef.mSpeed = 300.0f;
    source.mDef.mThing->mDef.mTallness = 120.0f;
    // A new ThingData has no interaction block, so one is added to have the deepest level copied
    // as well.
    source.mDef.mThing->mDef.mInteract = VEL_NEW(InteractData);
    source.mDef.mLife->mInvulnerable = true;
    source.mDef.mMoveAI->mDef.mNodeDistance = 48.0f;

    UnitData copy(source);
    // Each level of the copy is changed in turn: the record itself, its three sub-records and the
    // block inside Thing. The source must keep all its values.
    copy.mDef.mSpeed = 1.0f;
    copy.mDef.mThing->mDef.mTallness = 1.0f;
    copy.mDef.mThing->mDef.mInteract->mDistance = 1.0f;
    copy.mDef.mLife->mInvulnerable = false;
    copy.mDef.mMoveAI->mDef.mNodeDistance = 1.0f;
    EXPECT_EQ(copy.mName, source.mName);
    EXPECT_EQ(source.mDef.mSpeed, 300.0f);
    EXPECT_EQ(source.mDef.mThing->mDef.mTallness, 120.0f);
    EXPECT_EQ(source.mDef.mThing->mDef.mInteract->mDistance, 0.0f);
    EXPECT_TRUE(source.mDef.mLife->mInvulnerable);
    EXPECT_EQ(source.mDef.mMoveAI->mDef.mNodeDistance, 48.0f);

    // A released record gets sub-records of its own back when it is copied into.
    copy.Release();
    // A second Release has to be harmless, and the sub-records are null after it.
    copy.Release();
    EXPECT_EQ(copy.GetThingData(), nullptr);
    copy.CopyFrom(source);
    ASSERT_NE(copy.mDef.mThing, nullptr);
    EXPECT_NE(copy.mDef.mThing, source.mDef.mThing);
    EXPECT_EQ(copy.mDef.mThing->mDef.mTallness, 120.0f);
    EXPECT_TRUE(copy.mDef.mLife->mInvulnerable);
    EXPECT_EQ(copy.mDef.mMoveAI->mDef.mNodeDistance, 48.0f);
}

TEST(UnitDataRecordTest, DefaultsAndParentCopies)
{
    UnitData unit;
    EXPECT_TRUE(unit.mDef.mDebugDraw);
    EXPECT_TRUE(unit.mDef.mStopMoveOnContact);
    EXPECT_EQ(unit.mDef.mRotationSpeed, 99999.0f);
    EXPECT_EQ(unit.mDef.mMaxCollisionZ, 150.0f);
    EXPECT_FALSE(unit.mDef.mPlayerControlled);

    // The parent differs from the child in its identity and in its settings. CopyFromParent takes
    // the settings, so the speed becomes 5, but leaves the child's name, organization, parent name
    // and editor visibility as they were.
    UnitData parent;
    parent.mName = HashGuid("Parent");
    parent.mOrganization = HashGuid("P");
    parent.mDef.mDisplayInEditor = false;
    parent.mDef.mSpeed = 5.0f;
    unit.mName = HashGuid("Child");
    unit.mOrganization = HashGuid("C");
    unit.mInheritFrom = HashGuid("Parent");
    unit.CopyFromParent(parent);
    EXPECT_EQ(unit.mName, HashGuid("Child"));
    EXPECT_EQ(unit.mOrganization, HashGuid("C"));
    EXPECT_EQ(unit.mInheritFrom, HashGuid("Parent"));
    EXPECT_TRUE(unit.mDef.mDisplayInEditor);
    EXPECT_EQ(unit.mDef.mSpeed, 5.0f);
}

}  // namespace
}  // namespace vel
