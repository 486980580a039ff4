/*
 * Covers a placed map thing: its defaults, its checked setters, its group list, access to fields
 * by name, reading from text and the lookup of shared thing data. Most tests work on a lone
 * MapThing and inspect its mDef directly. Setters and readers signal bad input through reports, so
 * an AssertRecorder is opened just before the calls whose reports matter. The last test also fills
 * a static table in GameDataManager, and its fixture releases that again.
 */
#include "Code/DataStructures/MapData/MapThing.h"

#include "../DataDoc.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Takes the entries of an object without the outer braces and reads them over a
// default-constructed thing, so a key left out of the body keeps its default.
MapThing ReadThing(const std::string& body)
{
    MapThing thing;
    test::ReadObject(body, thing);
    return thing;
}

TEST(MapThingTest, ConstructionDefaults)
{
    MapThing thing;
    const MapThingDef& d = thing.mDef;
    EXPECT_EQ(d.mScale, 1.0f);
    EXPECT_EQ(d.mSkewScale, 1.0f);
    EXPECT_EQ(d.mParallaxAmount, 1.0f);
    EXPECT_EQ(d.mIntensity, 1.0f);
    // Ambient starts at -1, unlike the neighbouring factors, which start at 1.
    EXPECT_EQ(d.mAmbient, -1.0f);
    EXPECT_EQ(d.mColor.ToArgb(), 0xFFFFFFFFu);
    EXPECT_TRUE(d.mActive && d.mCollision && d.mVisible && d.mSelectable);
    EXPECT_FALSE(d.mFrozen);
    for (OverrideBool flag : {d.mCreatesShadows, d.mStopsLight, d.mDrawVfxOnTop, d.mUseBoundsForSortDrawArea})
        EXPECT_EQ(flag, OverrideBool::Undefined);
    EXPECT_TRUE(d.mGroupNames.empty() && d.mAttachedIDs.empty() && d.mPoints.empty() && d.mComments.empty());
    EXPECT_EQ(d.mDataType, GameDataType::Unknown);

    // The constructor stores the group name unchecked, so an empty name still makes a list of one.
    // AddGroup, by contrast, ignores an empty name.
    MapThing spawned(GameDataType::Unit, HashGuid("Hero"), Vector2(5, 6), HashGuid(), 12);
    EXPECT_EQ(spawned.mDef.mGroupNames, std::vector<HashGuid>{HashGuid()}) << "the empty group is kept";
    EXPECT_EQ(spawned.mDef.mId, 12);
    EXPECT_EQ(spawned.mDef.mLocation, Vector2(5, 6));
    // Copies the whole definition and replaces only the id.
    MapThing duplicate(spawned, 13);
    EXPECT_EQ(duplicate.mDef.mId, 13);
    EXPECT_EQ(duplicate.mDef.mName, HashGuid("Hero"));
}

// The location and scale setters report a bad value but store it all the same, so callers can't
// count on the value being rejected. The parallax setter differs: it replaces the bad value.
TEST(MapThingTest, PlacementChecksReportAndStore)
{
    MapThing thing;
    {
        test::AssertRecorder recorder;
        thing.SetLocation(Vector2(0, 0));
        EXPECT_TRUE(recorder.Saw("moved to (0,0)!"));
        EXPECT_EQ(thing.mDef.mLocation, Vector2(0, 0));
    }
    {
        test::AssertRecorder recorder;
        thing.SetLocationX(std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE(recorder.Saw("invalid value at "));
        EXPECT_TRUE(std::isnan(thing.mDef.mLocation.x));
    }
    // Sets both coordinates and so clears the NaN left in x; the move then gives (3+1, 4-1) =
    // (4,3).
    thing.SetLocation(Vector2(3, 4));
    thing.MoveBy(Vector2(1, -1));
    EXPECT_EQ(thing.mDef.mLocation, Vector2(4, 3));
    {
        test::AssertRecorder recorder;
        thing.SetScale(0.0f);
        // The report embeds the debug string of a fresh thing: id 0, no name, type 0 and an empty
        // group list.
        EXPECT_TRUE(recorder.Saw("MapThing Id = 0, Name = , Type = 0, Groups = () has a bad scale (0.000000)"));
        EXPECT_EQ(thing.mDef.mScale, 0.0f);
    }
    {
        test::AssertRecorder recorder;
        thing.SetScale(std::numeric_limits<float>::quiet_NaN());
        // Two separate checks fail, so one call raises two reports.
        EXPECT_EQ(recorder.Count(), 2u) << "NaN is neither large enough nor finite";
    }
    thing.SetScale(2.0f);
    thing.MultiplyScale(1.5f);
    EXPECT_EQ(thing.mDef.mScale, 3.0f);

    thing.SetParallaxAmount(0.5f);
    // A negative amount is replaced by 1. The previous amount records what was in force before the
    // call, 0.5, and not the rejected -2.
    thing.SetParallaxAmount(-2.0f);
    EXPECT_EQ(thing.GetParallaxAmount(), 1.0f);
    EXPECT_EQ(thing.mDef.mPrevParallaxAmount, 0.5f);
    thing.SetParallaxAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(thing.GetParallaxAmount(), 1.0f);
}

// Pins the order and the repeat rules of the group list. Order matters because GetFirstGroup
// returns the front entry, or an empty name when the list is empty.
TEST(MapThingTest, GroupOperations)
{
    const HashGuid a("A"), b("B"), c("C");
    MapThing thing;
    EXPECT_EQ(thing.GetFirstGroup(), HashGuid());
    thing.SetGroup(a);
    // The group is already present, so nothing is added even though the flag asks for the front.
    thing.AddGroup(a, true);
    EXPECT_EQ(thing.mDef.mGroupNames, (std::vector<HashGuid>{a}));
    // An empty name is dropped. Then b goes to the back, giving {a, b}, and c with the flag set
    // goes to the front, giving {c, a, b}.
    thing.AddGroup(HashGuid(), true);
    thing.AddGroup(b, false);
    thing.AddGroup(c, true);
    EXPECT_EQ(thing.mDef.mGroupNames, (std::vector<HashGuid>{c, a, b}));
    EXPECT_EQ(thing.GetFirstGroup(), c);
    EXPECT_TRUE(thing.IsInGroup("B"));
    // Group names are compared with their case.
    EXPECT_FALSE(thing.IsInGroup("b"));
    EXPECT_TRUE(thing.IsInAnyGroup({HashGuid("Z"), b}));

    // The list is set directly, because AddGroup would refuse the repeated entry.
    thing.mDef.mGroupNames = {a, c, a};
    // Replacing a group with itself counts as no change and returns false.
    EXPECT_FALSE(thing.ReplaceGroup(a, a));
    EXPECT_TRUE(thing.ReplaceGroup(a, b));
    // Replacement covers both occurrences and may leave repeats, while RemoveGroup below takes out
    // only the first match: {b, c, b} becomes {c, b}.
    EXPECT_EQ(thing.mDef.mGroupNames, (std::vector<HashGuid>{b, c, b}));
    thing.RemoveGroup(b);
    EXPECT_EQ(thing.mDef.mGroupNames, (std::vector<HashGuid>{c, b}));
    EXPECT_EQ(thing.GetDebugString(), "MapThing Id = 0, Name = , Type = 0, Groups = (C,B,)");
}

// A lookup by name yields the type and the address of the member inside this very thing, so the
// result is usable only as long as the thing lives and stays in place.
TEST(MapThingTest, FieldLookupAndNames)
{
    MapThing thing;
    struct Case
    {
        const char* mName;
        TypeId mType;
        const void* mAddress;
    };
    const Case cases[] = {
        {"Scale", TypeId::Float, &thing.mDef.mScale},
        {"DataType", TypeId::Enum8, &thing.mDef.mDataType},
        {"StopsLight", TypeId::Enum8, &thing.mDef.mStopsLight},
        {"Name", TypeId::StringId, &thing.mDef.mName},
        {"Location", TypeId::Vector2, &thing.mDef.mLocation},
        {"Visible", TypeId::Bool, &thing.mDef.mVisible},
        {"Color", TypeId::Color, &thing.mDef.mColor},
        {"SortIndex", TypeId::Int32, &thing.mDef.mSortIndex},
        {"Comments", TypeId::String, &thing.mDef.mComments},
        {"Hue", TypeId::Float, &thing.mDef.mHue},
        {"scale", TypeId::None, nullptr},
        {"Id", TypeId::None, nullptr},
        {"Points", TypeId::None, nullptr},
        {"Hsv", TypeId::None, nullptr},
    };
    for (const Case& c : cases)
    {
        PropertyInfo info = thing.GetFieldByName(c.mName);
        EXPECT_EQ(info.mType, c.mType) << c.mName;
        EXPECT_EQ(info.mAddress, c.mAddress) << c.mName;
        EXPECT_FALSE(info.mIsDataReference) << c.mName;
        // A field that is found carries Count as its data type, while a failed lookup carries
        // Animation. Check mType first, since Animation here does not mean a reference to an
        // animation.
        EXPECT_EQ(info.mDataType, c.mType == TypeId::None ? GameDataType::Animation : GameDataType::Count) << c.mName;
    }

    std::vector<MapThingFieldName> names;
    MapThing::GetFieldNames(names);
    // The positions below pin the order of the list as well as its length, so inserting a name
    // shifts them.
    ASSERT_EQ(names.size(), 45u);
    EXPECT_STREQ(names[9].first, "ActivateAtRange");
    EXPECT_STREQ(names[40].first, "_gridSquares");
    EXPECT_STREQ(names[44].second, "ImPhysicalProperties");
    // Counts the listed names that resolve to a field. With 38 of 45, seven names are listed
    // without being reachable through GetFieldByName.
    size_t offered = 0;
    for (const MapThingFieldName& name : names)
        offered += thing.GetFieldByName(name.first).mType != TypeId::None ? 1 : 0;
    EXPECT_EQ(offered, 38u) << "every offered field is in the editor's list";
}

TEST(MapThingTest, EnumFieldsFromNames)
{
    MapThing thing;
    // Through this path the case of the value is ignored: "TRUE" and "obstacle" both match.
    EXPECT_TRUE(thing.SetEnumFieldFromString("StopsLight", "TRUE"));
    EXPECT_EQ(thing.mDef.mStopsLight, OverrideBool::True);
    EXPECT_TRUE(thing.SetEnumFieldFromString("DataType", "obstacle"));
    EXPECT_EQ(thing.mDef.mDataType, GameDataType::Obstacle);
    // Scale exists but is not an enum, so the call returns false and leaves it alone.
    EXPECT_FALSE(thing.SetEnumFieldFromString("Scale", "True"));
    EXPECT_EQ(thing.mDef.mScale, 1.0f);
    {
        test::AssertRecorder recorder;
        // The return value tells that the field is an enum, not that the text was understood. An
        // unknown text still returns true, raises a report and sets Undefined.
        EXPECT_TRUE(thing.SetEnumFieldFromString("DrawVfxOnTop", "Maybe"));
        EXPECT_TRUE(recorder.Saw("Unknown MapThing enum value: Maybe"));
        EXPECT_EQ(thing.mDef.mDrawVfxOnTop, OverrideBool::Undefined);
    }
    EXPECT_EQ(OverrideBoolFromName("False", true), OverrideBool::False);
    test::AssertRecorder recorder;
    // With true as the second argument the case has to match: "False" is accepted above, "false"
    // is reported and gives Undefined.
    EXPECT_EQ(OverrideBoolFromName("false", true), OverrideBool::Undefined);
    EXPECT_TRUE(recorder.Saw("Unknown MapThing enum value: false"));
}

// Reads one object that mixes accepted forms, ignored keys and odd values. Numbers bound for
// integers are cut, so 7.9 becomes 7 and 4.5 becomes 4, and the unknown key is passed over.
TEST(MapThingTest, TextReaderValues)
{
    MapThing thing = ReadThing(R"(DataType = "UNIT" Name = "Hero" Id = 7.9 Location = { Red = 10 Y = 20 }
        GroupNames = [ "Crypt" "Torches" ] Color = { R = 16 G = 32 B = 48 A = 64 } Scale = 0
        Hsv = { Red = 0.1 Blue = 0.3 } Hue = 0.9 Visible = false ParallaxDirty = true
        StopsLight = false UseBoundsForSortDrawArea = true CreatesShadows = "True" DrawVfxOnTop = 2
        AttachedIDs = [ 3 4.5 ] Points = { X = 1 Y = 2 } Comments = "by the door" HelpTextId = "Help"
        Unknown = 3)");
    const MapThingDef& d = thing.mDef;
    EXPECT_EQ(d.mDataType, GameDataType::Unit);
    EXPECT_EQ(d.mName, HashGuid("Hero"));
    EXPECT_EQ(d.mId, 7);
    // Red is accepted in place of X, and it can be mixed with Y in one vector.
    EXPECT_EQ(d.mLocation, Vector2(10, 20));
    EXPECT_EQ(d.mGroupNames, (std::vector<HashGuid>{HashGuid("Crypt"), HashGuid("Torches")}));
    // The packed form puts alpha first: 64, 16, 32, 48 become 40, 10, 20, 30 in hexadecimal.
    EXPECT_EQ(d.mColor.ToArgb(), 0x40102030u);
    EXPECT_EQ(d.mScale, 0.0f) << "stored as read, without the scale check";
    // Hsv fills hue, saturation and value from its three components. The later Hue = 0.9 has no
    // effect, and the missing middle component gives 0.
    EXPECT_FLOAT_EQ(d.mHue, 0.1f);
    EXPECT_EQ(d.mSaturation, 0.0f);
    EXPECT_FLOAT_EQ(d.mValue, 0.3f);
    // Visible and ParallaxDirty appear in the text with the opposite values, yet both members keep
    // their defaults: these keys do not set them.
    EXPECT_TRUE(d.mVisible);
    EXPECT_FALSE(d.mParallaxDirty);
    EXPECT_EQ(d.mStopsLight, OverrideBool::False);
    EXPECT_EQ(d.mUseBoundsForSortDrawArea, OverrideBool::True);
    EXPECT_EQ(d.mCreatesShadows, OverrideBool::Undefined) << "a text is no override";
    EXPECT_EQ(d.mDrawVfxOnTop, OverrideBool::Undefined) << "a number is no override";
    EXPECT_EQ(d.mAttachedIDs, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(d.mPoints, std::vector<Vector2>{Vector2(1, 2)}) << "an object is a list of one";
    EXPECT_EQ(d.mComments, "by the door");
    EXPECT_EQ(d.mHelpTextId, HashGuid("Help"));

    // Wrong or null values leave usable results: the quoted "null" gives an empty name, and a null
    // Hsv leaves the hue at 0.
    MapThing bare = ReadThing(R"(GroupNames = "Crypt" Name = "null" Hsv = null Location = null)");
    EXPECT_TRUE(bare.mDef.mGroupNames.empty()) << "a bare text is no list";
    EXPECT_TRUE(bare.mDef.mName.empty());
    EXPECT_EQ(bare.mDef.mHue, 0.0f);
}

TEST(MapThingTest, TextReaderTypeErrorsAreReportedAndReadingGoesOn)
{
    test::AssertRecorder recorder;
    // Frozen and Angle get values of the wrong type, one report each, and keep their defaults.
    // Clutter comes after them to show that the rest of the object is still read.
    MapThing thing = ReadThing(R"(Frozen = 3 Angle = "x" Clutter = true)");
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_FALSE(thing.mDef.mFrozen);
    EXPECT_EQ(thing.mDef.mAngle, 0.0f);
    EXPECT_TRUE(thing.mDef.mClutter);
}

// Needed for tests that put entries into GameDataManager's static maps, which would otherwise
// remain for the tests that follow.
class MapThingDataTest : public testing::Test
{
protected:
    void TearDown() override { GameDataManager::Release(); }
};

TEST_F(MapThingDataTest, ThingDataOfObstaclesAndUnits)
{
    // Allocated with VEL_NEW and entered in the static map under its own name. The test does not
    // delete it; clean-up is left to the Release call in TearDown.
    ObstacleData* torch = VEL_NEW(ObstacleData);
    torch->mName = HashGuid("Torch");
    GameDataManager::sObstacleDataMap[torch->mName] = torch;
    // The result is the very pointer held in the obstacle's definition, not a copy.
    EXPECT_EQ(MapThing::GetThingData(GameDataType::Obstacle, HashGuid("Torch")), torch->mDef.mThing);
    EXPECT_EQ(MapThing::GetThingData(GameDataType::Unit, HashGuid("Nobody")), nullptr);
    // The type decides where the name is looked up: Torch exists as an obstacle, but asking for it
    // as a weapon gives null.
    EXPECT_EQ(MapThing::GetThingData(GameDataType::Weapon, HashGuid("Torch")), nullptr);
    {
        test::AssertRecorder recorder;
        // A missing obstacle gives null and also raises a report that names it.
        EXPECT_EQ(MapThing::GetThingData(GameDataType::Obstacle, HashGuid("Nothing")), nullptr);
        EXPECT_TRUE(recorder.Saw("ObstacleData does not exist: Nothing"));
    }
}
}  // namespace
}  // namespace vel
