/*
 * Checks how a map is put together from its header and its list of things, in text and in both
 * binary forms. A load runs in a fixed order: the header creates the groups, the thing list is
 * read and its attachments are cleaned, then the things are filed into the groups, which also sets
 * the bounds and the light flags. Problems are judged by the reports an assert recorder collects
 * and by the crash flag in ScriptManager. The fixture redirects the folders, supplies obstacle
 * records and frees the things handed to it.
 */
#include "Code/DataStructures/MapData/MapData.h"

#include "Code/DataStructures/BloomData.h"
#include "Code/DataStructures/ColorGradingData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/MapGroupData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "MapDataFixture.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "ThingBinWriter.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace vel
{
namespace
{
class MapDataTest : public test::MapDataFixture
{
protected:
    // Finds a group by its hashed name. A missing group fails the test but does not stop it, and
    // the first group is returned because a reference must refer to something; the map therefore
    // needs at least one group.
    static const MapThingGroup& Group(const MapData& map, const char* name)
    {
        for (const MapThingGroup& group : map.mDef.mThingGroups)
        {
            if (group.GetName() == HashGuid(name))
                return group;
        }
        ADD_FAILURE() << "no group " << name;
        return map.mDef.mThingGroups.front();
    }

    // The ids are sorted, so comparisons do not depend on the order in which the group's container
    // yields them.
    static std::vector<int32_t> ThingIds(const MapThingGroup& group)
    {
        std::vector<int32_t> ids;
        for (const auto& entry : group.mDef.mThings)
            ids.push_back(entry.first);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Some asserts carry no message; for those the failed expression stands in, so no record turns
    // into an empty string.
    static std::vector<std::string> Messages(const test::AssertRecorder& recorder)
    {
        std::vector<std::string> messages;
        for (const test::AssertRecord& record : recorder.Records())
            messages.push_back(record.mMessage.empty() ? record.mExpression : record.mMessage);
        return messages;
    }

    // Writes the binary thing list of TestMap from its text one and points the maps folder at a
    // copy of the header alone, so that the binary list is the one read.
    void UseBinaryTestMap(const std::vector<MapThing*>& things, bool compatible)
    {
        // The things passed in have already been through a load, so the binary list holds their
        // cleaned attachments and groups, not the raw ones of the text file.
        std::vector<uint8_t> bytes = test::MakeThingBin(things, compatible);
        mTemp.Write("bin/TestMap.thing_bin", std::string(bytes.begin(), bytes.end()));
        std::ifstream header(test::DataPath("MapData/Content/Maps/TestMap.map_text"));
        mTemp.Write("Maps/TestMap.map_text", std::string(std::istreambuf_iterator<char>(header), {}));
        // The text list is looked for first. The new folder has none, so the loader goes on to the
        // bin folder that the fixture set. TearDown puts the old folder back.
        FileSystem::SetResourceDirectory(kResourceMaps, mTemp.File("Maps"));
    }
};

TEST_F(MapDataTest, TheTestMapFromItsTextFiles)
{
    // Must stand before the load, as the full list of reports is compared below.
    test::AssertRecorder recorder;
    MapData map;
    std::vector<MapThing*> things = LoadMap("TestMap", map);

    EXPECT_EQ(map.mName, "TestMap");
    EXPECT_EQ(map.GetBrightness(), 0.75f);
    EXPECT_EQ(map.mDef.mTimeLapseCameraZoom, 0.8f);
    EXPECT_EQ(map.mDef.mTimeLapseCameraLocation, Vector2(100, 200));
    // Alpha comes first: 255, then red 10, green 20, blue 30.
    EXPECT_EQ(map.mDef.mBackdropColor.ToArgb(), 0xFF0A141Eu);
    EXPECT_EQ(map.mDef.mAmbientLightColor, Vector3(0.25f, 0.5f, 0.0f));

    std::vector<std::string> names;
    for (const MapThingGroup& group : map.mDef.mThingGroups)
        names.push_back(group.GetName().c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"Standing", "Props", "Mixed", "Lights1", "Lights2", "Lights3",
                                               "Lights4", "Units"}));
    EXPECT_EQ(Group(map, "Standing").mDef.mChildGroups, (std::vector<HashGuid>{HashGuid("Props"), HashGuid("Standing")}));
    EXPECT_EQ(Group(map, "Props").GetParentGroup(), HashGuid("Standing"));
    EXPECT_FALSE(Group(map, "Props").IsVisible());
    EXPECT_EQ(Group(map, "Units").mDef.mNumThings, 1);

    ASSERT_EQ(things.size(), 13u);
    const MapThingDef& rock = MapData::FindMapThing(things, 1)->mDef;
    EXPECT_EQ(rock.mGroupNames, std::vector<HashGuid>{HashGuid("Standing")});
    EXPECT_EQ(rock.mAttachedIDs, (std::vector<int32_t>{5, 5})) << "three repeats report three times and drop one";
    // An attached thing gets its root's first group at the front of its own list, and its other
    // groups follow in their old order.
    EXPECT_EQ(MapData::FindMapThing(things, 5)->mDef.mGroupNames,
              (std::vector<HashGuid>{HashGuid("Standing"), HashGuid("Props"), HashGuid("Extra")}));
    EXPECT_EQ(MapData::FindMapThing(things, 6)->mDef.mGroupNames,
              (std::vector<HashGuid>{HashGuid("Standing"), HashGuid("Other")}));
    // The owner id in the file leads to no thing, so it is reset to 0, the value that marks a
    // root.
    EXPECT_EQ(MapData::FindMapThing(things, 7)->mDef.mAttachToID, 0) << "a missing owner makes a root";

    // A thing is filed under its first group alone: thing 5 also names Props, but it appears here
    // and not there.
    EXPECT_EQ(ThingIds(Group(map, "Standing")), (std::vector<int32_t>{1, 5, 6}));
    EXPECT_EQ(ThingIds(Group(map, "Props")), std::vector<int32_t>{7});
    EXPECT_EQ(ThingIds(Group(map, "Mixed")), (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(ThingIds(Group(map, "Units")), std::vector<int32_t>{30});
    // Torch 10 marks the group as a light group, then Rock 11, which is no light, takes the mark
    // away again. With the light checks off the mark stays, as a later test shows.
    EXPECT_FALSE(Group(map, "Mixed").IsLightGroup());
    for (const char* lights : {"Lights1", "Lights2", "Lights3", "Lights4"})
        EXPECT_TRUE(Group(map, lights).IsLightGroup()) << lights;
    EXPECT_EQ(map.mBounds, Rectangle(38, 0, 405, 376)) << "the 2-sigma box of the eleven filed things";

    // The order matters: cleaning the attachments comes before filing, so the duplicate reports
    // precede those about lights. Five groups get announced as light groups and three are allowed,
    // which fits the two reports at the end; Mixed is among the five although it loses its mark.
    const std::vector<std::string> reports = {
        "Found and removing duplicate AttachedId: 5",
        "Found and removing duplicate AttachedId: 5",
        "Found and removing duplicate AttachedId: 5",
        "In map TestMap found non-light object Rock (11) mixed with light objects from group Mixed. All light "
        "objects should be kept in their own groups for best performance.",
        "Too many light groups in map TestMap. Make sure all light objects are part of not more than 3 groups.",
        "Too many light groups in map TestMap. Make sure all light objects are part of not more than 3 groups.",
    };
    EXPECT_EQ(Messages(recorder), reports);
    // Index 4 is the first report about too many light groups, after three duplicates and the
    // mixed group.
    EXPECT_EQ(recorder.Records()[4].mOwner, "MapData");
    EXPECT_EQ(mPrints.size(), 5u) << "each light group is announced once";
    EXPECT_NE(mPrints[0].find("Group Mixed marked as Lighting by MapThing Id = 10, Name = Torch"), std::string::npos)
        << mPrints[0];
}

TEST_F(MapDataTest, TheDemoContentLoadsCleanly)
{
    // Replaces the folders chosen by the fixture. They are among those it saved, so TearDown
    // restores them.
    FileSystem::SetResourceDirectory(kResourceMaps, test::DataPath("../../Content/Maps"));
    FileSystem::SetResourceDirectory(kResourceGame, test::DataPath("../../Content/Game"));
    // Stays alive to the end of the test, so the zero expected there covers the obstacle files,
    // both maps and the settings files.
    test::AssertRecorder recorder;
    // The obstacles of both maps come from the demo's own files alone (the courtyard's light check reads
    // their records).
    GameDataManager::Release();
    FileSystem::SetResourceDirectory(kResourceObstacles, test::DataPath("../../Content/Game/Obstacles"));
    ObstacleData::ReadFile(GameDataManager::sObstacleDataMap, "Courtyard.sjson");
    ObstacleData::ReadFile(GameDataManager::sObstacleDataMap, "Props.sjson");
    MapData map;
    std::vector<MapThing*> things = LoadMap("Crypt01", map);
    EXPECT_EQ(map.mName, "Crypt01");
    EXPECT_EQ(things.size(), 15u);
    EXPECT_EQ(ThingIds(Group(map, "Standing")), std::vector<int32_t>{1});
    EXPECT_EQ(ThingIds(Group(map, "Enemies")), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(ThingIds(Group(map, "Walls")), (std::vector<int32_t>{10, 11, 12, 13, 14, 15, 16}));

    MapData courtyard;
    std::vector<MapThing*> courtyardThings = LoadMap("Courtyard01", courtyard);
    EXPECT_EQ(courtyardThings.size(), 15u);
    EXPECT_EQ(ThingIds(Group(courtyard, "Enemies")), (std::vector<int32_t>{20, 21, 22}));
    const MapThing* torch = MapData::FindMapThing(courtyardThings, 11);
    ASSERT_NE(torch, nullptr);
    // Attachment in real content: the torch keeps the id of its owner, which shows that the owner
    // was found in the same list.
    EXPECT_EQ(torch->mDef.mAttachToID, 10);
    const MapThing* barrel = MapData::FindMapThing(courtyardThings, 15);
    ASSERT_NE(barrel, nullptr);
    EXPECT_FALSE(barrel->mDef.mCollision);

    BloomData::ReadFile(GameDataManager::sBloomData, "BloomSettings.sjson");
    ColorGradingData::ReadFile(GameDataManager::sColorGradingData, "ColorGrading.sjson");
    MapGroupData::ReadFile(GameDataManager::sMapGroupData, "MapGroups.sjson");
    EXPECT_NE(GameDataManager::GetBloomData("Off"), nullptr);
    EXPECT_NE(GameDataManager::GetColorGradingData("Neutral"), nullptr);
    EXPECT_STREQ(GameDataManager::GetMapGroupName("Crypt01"), "Crypts");
    EXPECT_EQ(recorder.Count(), 0u);
    // The flag is checked besides the recorder because a header or thing list that fails to parse
    // sets it.
    EXPECT_FALSE(ScriptManager::HasCrashed);
}

TEST_F(MapDataTest, BothBinaryFormsLoadTheSameMap)
{
    // These things serve twice, as the source of the binary files and as the expected values. The
    // fixture owns them until TearDown, so they outlive both rounds of the loop.
    std::vector<MapThing*> textThings;
    MapData fromText;
    std::vector<std::string> textReports;
    {
        // Limited to this block so that the reports of the text load do not mix with those of the
        // binary loads.
        test::AssertRecorder recorder;
        textThings = LoadMap("TestMap", fromText);
        // Duplicate attachments are reported from the raw text alone, since the binary list is
        // written after cleaning. Only the messages about lights can come up again, so the rest
        // are left out.
        for (const std::string& message : Messages(recorder))
        {
            if (message.find("light") != std::string::npos)
                textReports.push_back(message);
        }
    }
    for (bool compatible : {true, false})
    {
        UseBinaryTestMap(textThings, compatible);
        test::AssertRecorder recorder;
        MapData fromBinary;
        std::vector<MapThing*> things = LoadMap("TestMap", fromBinary);
        // The compact form does not store the kind, so its obstacles are not recognised as lights
        // and no light check has anything to report.
        EXPECT_EQ(Messages(recorder), compatible ? textReports : std::vector<std::string>{}) << compatible;
        // Stops the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(things.size(), textThings.size());
        for (size_t i = 0; i < things.size(); ++i)
        {
            const MapThingDef& a = things[i]->mDef;
            const MapThingDef& b = textThings[i]->mDef;
            EXPECT_EQ(a.mId, b.mId);
            EXPECT_EQ(a.mName, b.mName);
            EXPECT_EQ(a.mGroupNames, b.mGroupNames);
            EXPECT_EQ(a.mAttachedIDs, b.mAttachedIDs);
            EXPECT_EQ(a.mLocation, b.mLocation);
            EXPECT_EQ(a.mColor.ToArgb(), b.mColor.ToArgb());
            EXPECT_EQ(a.mComments, b.mComments);
            EXPECT_EQ(a.mHelpTextId, b.mHelpTextId);
            EXPECT_EQ(a.mPoints, b.mPoints);
            EXPECT_EQ(a.mHue, b.mHue);
            EXPECT_EQ(a.mScale, b.mScale);
            EXPECT_EQ(a.mParallaxAmount, b.mParallaxAmount);
            EXPECT_EQ(a.mIgnoreGridManager, b.mIgnoreGridManager);
            // The compact form lacks the kind and the four overrides.
            EXPECT_EQ(a.mDataType, compatible ? b.mDataType : GameDataType::Unknown) << a.mId;
            // Undefined means that the map does not override the obstacle's own setting, so it is
            // the right value where the file stores none.
            EXPECT_EQ(a.mStopsLight, compatible ? b.mStopsLight : OverrideBool::Undefined) << a.mId;
            EXPECT_EQ(a.mCreatesShadows, compatible ? b.mCreatesShadows : OverrideBool::Undefined) << a.mId;
            EXPECT_EQ(a.mUseBoundsForSortDrawArea, compatible ? b.mUseBoundsForSortDrawArea : OverrideBool::Undefined);
            EXPECT_EQ(a.mDrawVfxOnTop, compatible ? b.mDrawVfxOnTop : OverrideBool::Undefined) << a.mId;
            // Not in the binary file: the constructor's value.
            EXPECT_EQ(a.mIntensity, 1.0f);
        }
        EXPECT_EQ(fromBinary.mBounds, fromText.mBounds);
        // The same header is read in both cases, so groups can be compared by position.
        ASSERT_EQ(fromBinary.mDef.mThingGroups.size(), fromText.mDef.mThingGroups.size());
        for (size_t i = 0; i < fromText.mDef.mThingGroups.size(); ++i)
        {
            const MapThingGroup& a = fromBinary.mDef.mThingGroups[i];
            const MapThingGroup& b = fromText.mDef.mThingGroups[i];
            EXPECT_EQ(a.GetName(), b.GetName());
            EXPECT_EQ(ThingIds(a), ThingIds(b)) << a.GetName().c_str();
            // Without their kind the compact form's obstacles are no lights.
            EXPECT_EQ(a.IsLightGroup(), compatible && b.IsLightGroup()) << a.GetName().c_str();
        }
    }
}

TEST_F(MapDataTest, HeaderDefaultsAndParseFailures)
{
    {
        // A header that sets nothing still loads: brightness is 0.5, zoom 1 and both colours are
        // white, without raising the crash flag.
        MapData empty;
        empty.Load("Tower");
        EXPECT_EQ(empty.mName, "Tower");
        EXPECT_EQ(empty.mDef.mTimeLapseCameraZoom, 1.0f);
        EXPECT_EQ(empty.GetBrightness(), 0.5f);
        EXPECT_EQ(empty.mDef.mBackdropColor.ToArgb(), 0xFFFFFFFFu);
        EXPECT_EQ(empty.mDef.mAmbientLightColor, Vector3(1, 1, 1));
        EXPECT_FALSE(ScriptManager::HasCrashed);
    }
    struct Case
    {
        const char* mMap;
        const char* mReport;
        const char* mName;  // a header that opens names the map before it is parsed
    };
    // The name column tells the two failures apart. Broken is opened and then fails to parse, so
    // the map already has its name; the other three are not opened and leave it empty.
    // "../Maps/TestMap" would lead to an existing header, so it is refused for its form and not
    // because the file is absent, and so is a name with a drive prefix.
    const Case cases[] = {
        {"Broken", "[SyntaxError][MapData]  Game is NOT playable, Syntax error in ", "Broken"},
        {"Missing", "Unable to read MapData for: Missing", ""},
        {"../Maps/TestMap", "Unable to read MapData for: ../Maps/TestMap", ""},
        {"C:TestMap", "Unable to read MapData for: C:TestMap", ""},
    };
    for (const Case& c : cases)
    {
        test::AssertRecorder recorder;
        MapData map;
        map.Load(c.mMap);
        EXPECT_TRUE(recorder.Saw(c.mReport)) << c.mMap;
        EXPECT_TRUE(ScriptManager::HasCrashed) << c.mMap;
        EXPECT_EQ(map.mName, c.mName) << c.mMap;
        // A failed header leaves no groups at all, not the ones read before the error.
        EXPECT_TRUE(map.mDef.mThingGroups.empty()) << c.mMap;
        // The flag is static and stays set. Without this reset, the next case would pass its check
        // on the flag of the one before.
        ScriptManager::HasCrashed = false;
    }
    EXPECT_TRUE(MapData::MapFileExists("TestMap"));
    EXPECT_FALSE(MapData::MapFileExists("Missing"));
    // Backslashes count as path separators here as well, so this form is turned down even though
    // the map exists.
    EXPECT_FALSE(MapData::MapFileExists("..\\Maps\\TestMap"));
}

TEST_F(MapDataTest, HeaderTextRules)
{
    struct Case
    {
        const char* mText;
        bool mParses;
    };
    // The outer braces may be left out, but keys need quotes, a colon must separate key and value,
    // and entries need commas between them. The thing lists are looser and accept bare keys.
    const Case cases[] = {
        {"\"Brightness\": 0.25", true},
        {"{ \"Brightness\": 0.25 }", true},
        {"{ Brightness: 0.25 }", false},
        {"{ \"Brightness\" = 0.25 }", false},
        {"{ \"Brightness\": 0.25 \"TimeLapseCameraZoom\": 2 }", false},
    };
    FileSystem::SetResourceDirectory(kResourceMaps, mTemp.File("Maps"));
    for (const Case& c : cases)
    {
        mTemp.Write("Maps/Header.map_text", c.mText);
        test::AssertRecorder recorder;
        MapData map;
        map.Load("Header");
        EXPECT_EQ(recorder.Count() == 0, c.mParses) << c.mText;
        // The last case has a valid Brightness ahead of the missing comma, yet the map must show
        // the default 0.5: nothing from a header that fails to parse is applied.
        EXPECT_EQ(map.GetBrightness(), c.mParses ? 0.25f : 0.5f) << c.mText;
        ScriptManager::HasCrashed = false;
    }
    // Once the colour is given, channels it leaves out become 0. They do not keep the 1 that the
    // default white would give them.
    mTemp.Write("Maps/Header.map_text", "{ \"AmbientLightColor\": { \"Red\": 0.5 } }");
    MapData ambient;
    ambient.Load("Header");
    EXPECT_EQ(ambient.mDef.mAmbientLightColor, Vector3(0.5f, 0, 0));
}

TEST_F(MapDataTest, RepeatedGroupNames)
{
    FileSystem::SetResourceDirectory(kResourceMaps, mTemp.File("Maps"));
    // Builds a header with `count` groups. With repeatEvery 2, each odd index reuses the name
    // before it, so a count of 4 gives G0, G0, G2, G2. Zero means no repeats and also keeps the
    // remainder from dividing by zero.
    auto header = [](size_t count, size_t repeatEvery)
    {
        std::string text = "\"ThingGroups\": [";
        for (size_t i = 0; i < count; ++i)
        {
            text += i == 0 ? "" : ",";
            text += "{ \"Id\": \"G" + std::to_string(repeatEvery != 0 && i % repeatEvery == 1 ? i - 1 : i) + "\" }";
        }
        return text + "]";
    };
    mTemp.Write("Maps/Few.map_text", header(4, 2));
    {
        test::AssertRecorder recorder;
        MapData map;
        map.Load("Few");
        // The second use of a name is reported, once per repeat and in file order.
        EXPECT_EQ(Messages(recorder),
                  (std::vector<std::string>{"Few has duplicate thing group named: 'G0'",
                                            "Few has duplicate thing group named: 'G2'"}));
    }
    // Past 180 names the stack set warns about its load; past 256 the set grows and no name is
    // taken for a repeat.
    mTemp.Write("Maps/Many.map_text", header(200, 0));
    {
        test::AssertRecorder recorder;
        MapData map;
        map.Load("Many");
        // The warning starts when the set already holds 180 names, as 180 / 256 = 0.703 is past
        // 0.7 while 179 / 256 = 0.699 is not. Adding names 181 to 200 therefore gives 20 reports.
        EXPECT_EQ(recorder.Count(), 200u - 180u);
        EXPECT_TRUE(recorder.Saw("FixedHashSet32 performance warning, load factor > 0.7, increase size 180 / 256"));
    }
    mTemp.Write("Maps/Lots.map_text", header(600, 0));
    {
        test::AssertRecorder recorder;
        MapData map;
        map.Load("Lots");
        // 600 names exceed both limits, yet there is neither a load warning nor a false repeat,
        // and no group is dropped.
        EXPECT_EQ(map.mDef.mThingGroups.size(), 600u);
        EXPECT_EQ(recorder.Count(), 0u);
    }
}

TEST_F(MapDataTest, ThingFilesAndTheirFallBack)
{
    {
        // A root that is no array gives no things, and the binary file is not tried.
        mTemp.Write("bin/Single.thing_bin", "not a thing list");
        test::AssertRecorder recorder;
        EXPECT_TRUE(LoadThings("Single").empty());
        // The bytes in the binary file are no thing list, so opening it would have raised a
        // report; a count of zero shows that it was not read.
        EXPECT_EQ(recorder.Count(), 0u);
    }
    {
        // Tower has a header but no thing list in either form. The report names the binary file
        // because that is the last one tried.
        test::AssertRecorder recorder;
        EXPECT_TRUE(LoadThings("Tower").empty());
        EXPECT_TRUE(recorder.Saw("MapThings Bin File not Found! : Tower.thing_bin"));
    }
    {
        // Five bytes cannot hold a whole thing list, so the reader has to notice the end of the
        // data instead of reading on.
        mTemp.Write("bin/Crypt01.thing_bin", "VKB1\x0c");
        test::AssertRecorder recorder;
        LogCapture log;
        EXPECT_TRUE(LoadThings("Crypt01").empty());
        EXPECT_TRUE(recorder.Saw("Corrupted map file"));
        EXPECT_TRUE(log.Contains("Corrupted map file"));
    }
    {
        FileSystem::SetResourceDirectory(kResourceMaps, mTemp.File("Maps"));
        // The array and the object are left open, which has to give a syntax error and no
        // half-read thing.
        mTemp.Write("Maps/Bad.thing_text", "[ { Id: 1 ");
        test::AssertRecorder recorder;
        EXPECT_TRUE(LoadThings("Bad").empty());
        EXPECT_TRUE(recorder.Saw("[SyntaxError][MapData::LoadMapThings]  Game is NOT playable, Syntax error in "));
        EXPECT_TRUE(ScriptManager::HasCrashed);
    }
    {
        test::AssertRecorder recorder;
        // The file this path leads to was written two blocks earlier, so an empty result with a
        // single report means that the name itself was refused.
        EXPECT_TRUE(LoadThings("../bin/Crypt01").empty());
        EXPECT_EQ(recorder.Count(), 1u);
    }
}

// Makes a thing without any file, for tests that need exact attachments. An attachTo of 0 makes a
// root, and the first entry of `groups` is the group it is filed under. The caller must pass the
// result to Own, otherwise nothing releases it.
MapThing* Thing(int32_t id, int32_t attachTo, std::vector<int32_t> attached, std::vector<const char*> groups)
{
    MapThing* thing = NewMapThing(__FILE__, __LINE__, "test");
    thing->mDef.mId = id;
    thing->mDef.mAttachToID = attachTo;
    thing->mDef.mAttachedIDs = std::move(attached);
    for (const char* group : groups)
        thing->mDef.mGroupNames.push_back(HashGuid(group));
    return thing;
}

TEST_F(MapDataTest, AttachmentsAreCleanedAndHandDownTheirGroup)
{
    // A long chain, a wide fan (more than 64 owners with attachments of their own) and a
    // two-thing cycle that no root reaches.
    std::vector<MapThing*> things = {Thing(1, 0, {2}, {"Root"}), Thing(2, 1, {}, {"Two", "Root"})};
    // Thing 1 owns 100 to 199, and each of those owns one more: for i = 5, thing 105 owns thing
    // 1005. The group of thing 1 therefore has to travel down two levels on a hundred separate
    // branches.
    for (int32_t i = 0; i < 100; ++i)
    {
        int32_t owner = 100 + i;
        things[0]->mDef.mAttachedIDs.push_back(owner);
        things.push_back(Thing(owner, 1, {1000 + i}, {"Fan"}));
        things.push_back(Thing(1000 + i, owner, {}, {}));
    }
    // Both things name each other as owner and as attachment, so neither is a root and a walk down
    // from the roots cannot meet them.
    things.push_back(Thing(50, 51, {51}, {"Loop"}));
    things.push_back(Thing(51, 50, {50}, {"Loop"}));
    things.push_back(Thing(60, 1, {}, {"Late"}));  // attached, but its owner does not list it
    Own(things);
    test::AssertRecorder recorder;
    MapData::ValidateMapThings(things);
    // Thing 2 already had Root in second place. It moves to the front and is not listed twice.
    EXPECT_EQ(MapData::FindMapThing(things, 2)->mDef.mGroupNames,
              (std::vector<HashGuid>{HashGuid("Root"), HashGuid("Two")}));
    for (int32_t i = 0; i < 100; ++i)
    {
        // The middle things had Fan as their first group, but what they pass on is Root, the group
        // of the topmost owner.
        EXPECT_EQ(MapData::FindMapThing(things, 100 + i)->GetFirstGroup(), HashGuid("Root"));
        ASSERT_EQ(MapData::FindMapThing(things, 1000 + i)->GetFirstGroup(), HashGuid("Root")) << i;
    }
    EXPECT_EQ(MapData::FindMapThing(things, 60)->GetFirstGroup(), HashGuid("Root"));
    // The link is repaired in the other direction too: the owner's list gains the thing that names
    // it as owner.
    EXPECT_EQ(things[0]->mDef.mAttachedIDs.back(), 60);
    // One report for each thing in the cycle, and none for thing 60, whose missing entry is mended
    // in silence.
    EXPECT_EQ(Messages(recorder), (std::vector<std::string>{
                                      "Map thing 50 is attached in a cycle: no root passes its group on",
                                      "Map thing 51 is attached in a cycle: no root passes its group on"}));
    // A root without groups hands nothing down.
    std::vector<MapThing*> bare = {Thing(1, 0, {2}, {}), Thing(2, 1, {}, {"Own"})};
    Own(bare);
    MapData::ValidateMapThings(bare);
    // Without a group to hand down, the attached thing's list stays untouched; no empty name is
    // put in front.
    EXPECT_EQ(bare[1]->mDef.mGroupNames, std::vector<HashGuid>{HashGuid("Own")});
}

TEST_F(MapDataTest, BoundsOfTheFiledThings)
{
    struct Case
    {
        std::vector<Vector2> mLocations;
        Rectangle mBefore;
        Rectangle mAfter;
    };
    // The box is the mean plus and minus two standard deviations, cut to whole numbers toward
    // zero: -10.7 becomes -10. In the third case both axes have mean 5 and deviation 12.5, so the
    // box runs from -20 to 30; joined with the earlier 0 to 50 it becomes -20 to 50, a width of
    // 70. An empty earlier box is not joined, or the first case would stretch to the origin.
    // Without filed things the bounds stay as they were.
    const Case cases[] = {
        {{Vector2(100, 200)}, Rectangle(), Rectangle(100, 200, 0, 0)},
        {{Vector2(-10.7f, 3.9f)}, Rectangle(), Rectangle(-10, 3, 0, 0)},
        {{Vector2(-7.5f, -7.5f), Vector2(17.5f, 17.5f)}, Rectangle(0, 0, 50, 50), Rectangle(-20, -20, 70, 70)},
        {{}, Rectangle(1, 2, 3, 4), Rectangle(1, 2, 3, 4)},
    };
    for (const Case& c : cases)
    {
        MapData map;
        // Filing creates no groups, so G has to exist before the things are added.
        map.GetOrAddGroup(HashGuid("G"));
        map.mBounds = c.mBefore;
        std::vector<MapThing*> things;
        for (Vector2 location : c.mLocations)
        {
            things.push_back(Thing(static_cast<int32_t>(things.size()) + 1, 0, {}, {"G"}));
            things.back()->mDef.mLocation = location;
        }
        // No group of this name exists in the map, so the thing is not filed. Its far location
        // would show in the bounds at once if it were counted.
        things.push_back(Thing(99, 0, {}, {"Elsewhere"}));
        things.back()->mDef.mLocation = Vector2(1e6f, 1e6f);
        Own(things);
        map.AddMapThingsToGroups(things);
        EXPECT_EQ(map.mBounds, c.mAfter) << c.mLocations.size();
    }
}

TEST_F(MapDataTest, LightChecksFollowTheFirstSnapshot)
{
    // The option has to be off before the first filing, which stores its value in a static
    // snapshot. The fixture clears that snapshot before and after each test.
    ConfigOptions::UseHalfResolutionOverlays = false;
    MapData first;
    // An empty list is enough to take the snapshot.
    first.AddMapThingsToGroups({});
    // Turning the option on now must have no effect, since later filings follow the stored value.
    ConfigOptions::UseHalfResolutionOverlays = true;
    test::AssertRecorder recorder;
    MapData map;
    LoadMap("TestMap", map);
    for (const std::string& message : Messages(recorder))
        EXPECT_EQ(message.find("light"), std::string::npos) << message;
    // Rock 11 sits in this group too, but taking the mark away is part of the checks, so the group
    // stays a light group here.
    EXPECT_TRUE(Group(map, "Mixed").IsLightGroup()) << "flags are still set, only the checks are off";
    EXPECT_TRUE(Group(map, "Lights4").IsLightGroup());
}

TEST_F(MapDataTest, GroupHelpersAndFieldLookup)
{
    MapData map;
    MapThingGroup& a = map.GetOrAddGroup(HashGuid("A"));
    a.AddChildGroup(HashGuid("X"));
    EXPECT_TRUE(map.HasGroup(HashGuid("A")));
    EXPECT_FALSE(map.HasGroup(HashGuid("B")));
    // Comparing addresses shows that the second call finds the existing group and does not add
    // another.
    EXPECT_EQ(&map.GetOrAddGroup(HashGuid("A")), &map.mDef.mThingGroups[0]);
    MapThingGroup other(HashGuid("A"));
    other.AddChildGroup(HashGuid("X"));
    other.AddChildGroup(HashGuid("Y"));
    map.MergeGroup(other);
    // X is in both groups and stays single, while Y is added after it.
    EXPECT_EQ(map.mDef.mThingGroups[0].mDef.mChildGroups, (std::vector<HashGuid>{HashGuid("X"), HashGuid("Y")}));
    map.MergeGroup(MapThingGroup(HashGuid("B")));
    // Merging a group that the map does not have yet adds it, so A and B make two.
    EXPECT_EQ(map.mDef.mThingGroups.size(), 2u);

    EXPECT_EQ(map.GetFieldByName("Brightness").mAddress, &map.mDef.mBrightness);
    EXPECT_EQ(map.GetFieldByName("BackdropColor").mType, TypeId::Color);
    EXPECT_EQ(map.GetFieldByName("TimeLapseCameraZoom").mDataType, GameDataType::Count);
    // The header reader accepts this key, but the name lookup does not offer it.
    EXPECT_EQ(map.GetFieldByName("AmbientLightColor").mType, TypeId::None);
    std::vector<const char*> names;
    MapData::GetFieldNames(names);
    EXPECT_EQ(names.size(), 3u);
    map.SetName("Renamed");
    EXPECT_EQ(map.mName, "Renamed");
}
// Texts no earlier load has interned: `count` of them, each starting with `prefix`.
std::vector<std::string> FreshNames(const std::string& prefix, uint32_t count)
{
    // Names stay in the table after a test, and a known name does not count as new. Each caller
    // therefore needs a prefix of its own, or fewer names than planned would count toward the
    // limit.
    std::vector<std::string> names;
    for (uint32_t i = 0; i < count; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

// Leaves a comma after the last name, which the thing-list format accepts. The stricter header
// text cannot use this and joins its groups itself.
std::string Quoted(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += "\"" + name + "\", ";
    return text;
}

// The name table never shrinks: a map file past its share of new names is refused as corrupt, what
// it read is freed, and the table keeps room for the maps after it.
TEST_F(MapDataTest, AFileCannotFillTheNameTable)
{
    // The limit is 4096, so this gives 5096 names: 4096 are taken and the remaining 1000 appear in
    // the log as refused.
    const uint32_t count = MapData::kFileNewNameLimit + 1000;
    FileSystem::SetResourceDirectory(kResourceMaps, mTemp.File("Maps"));
    FileSystem::CreateDirectories(mTemp.File("Maps"));
    {
        const std::vector<std::string> names = FreshNames("HostileBinaryGroup", count);
        // This thing only supplies the fields for the writer and lives on the stack, so it is not
        // handed to Own.
        MapThing thing;
        thing.mDef.mId = 1;
        std::vector<uint8_t> bytes = test::ThingBinBytes(false).Header(1).Thing(thing, &names).Get();
        mTemp.Write("bin/Hostile.thing_bin", std::string(bytes.begin(), bytes.end()));
        test::AssertRecorder recorder;
        LogCapture log;
        EXPECT_TRUE(LoadThings("Hostile").empty());
        EXPECT_TRUE(recorder.Saw("Corrupted map file"));
        EXPECT_TRUE(log.Contains("Hostile.thing_bin adds more than 4096 new names"));
        EXPECT_TRUE(log.Contains("; 1000 more refused"));
        // The last name lies beyond the limit, so the table must not know it.
        EXPECT_TRUE(HashGuid::FindString(names.back()).empty());
    }
    {
        const std::vector<std::string> names = FreshNames("HostileTextGroup", count);
        mTemp.Write("Maps/Hostile.thing_text", "[ { Id: 1 GroupNames: [ " + Quoted(names) + "] } ]");
        test::AssertRecorder recorder;
        LogCapture log;
        // The text reader has the same limit, counted afresh for this file: the names taken by the
        // binary file do not use it up.
        EXPECT_TRUE(LoadThings("Hostile").empty());
        EXPECT_TRUE(recorder.Saw("Corrupted map file"));
        EXPECT_TRUE(log.Contains("Hostile.thing_text adds more than 4096 new names"));
    }
    {
        std::string groups;
        for (const std::string& name : FreshNames("HostileHeaderGroup", count))
            groups += (groups.empty() ? "{ \"Id\": \"" : ", { \"Id\": \"") + name + "\" }";
        // The header has a third path to the table. Here a refusal must also empty the group list
        // and raise the crash flag.
        mTemp.Write("Maps/Hostile.map_text", "\"ThingGroups\": [ " + groups + " ]");
        test::AssertRecorder recorder;
        MapData map;
        map.Load("Hostile");
        EXPECT_TRUE(recorder.Saw("Corrupted map file"));
        EXPECT_TRUE(map.mDef.mThingGroups.empty());
        EXPECT_TRUE(ScriptManager::HasCrashed);
        ScriptManager::HasCrashed = false;
    }
    {
        // While the table refuses every new name, a load fails rather than going on with empty
        // names, and the refusal is reported once.
        mTemp.Write("Maps/Shut.thing_text", "[ { Id: 1 GroupNames: [ " + Quoted(FreshNames("ShutGroup", 3)) + "] } ]");
        // A table that is shut down refuses new names, which stands in for a full one without
        // having to fill it. The file is written beforehand as plain text.
        HashGuid::ShutdownInternTable();
        LogCapture log;
        std::vector<MapThing*> things;
        MapData::LoadMapThings(things, "Shut");
        // Has to come back before anything else needs a new name; the checks below use local
        // results only.
        HashGuid::InitInternTable();
        EXPECT_TRUE(things.empty());
        // Three names are refused but a single line is logged, so a large file cannot flood the
        // log.
        EXPECT_EQ(log.Count("String intern table is shut down"), 1u);
        EXPECT_TRUE(log.Contains("Shut.thing_text not loaded: the name table is full"));
    }
    mTemp.Write("Maps/After.thing_text", "[ { Id: 2 GroupNames: [ \"GroupAfterTheHostileMaps\" ] } ]");
    test::AssertRecorder recorder;
    // After all the refused files, an ordinary map with a new name still has to load without a
    // report.
    std::vector<MapThing*> things = LoadThings("After");
    ASSERT_EQ(things.size(), 1u);
    // Compares the text itself: an empty name, which a refused entry would leave, fails here.
    EXPECT_TRUE(things[0]->GetFirstGroup().EqualsString("GroupAfterTheHostileMaps"));
    EXPECT_EQ(recorder.Count(), 0u);
}

}  // namespace
}  // namespace vel
