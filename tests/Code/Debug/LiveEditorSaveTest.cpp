// Saving the edited map: the two files' layouts, the round trip through the map readers, the
// all-or-nothing replacement, the backups and their pruning, and the read-only check.
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/LiveEditorFixture.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/World/Camera.h"
#include "Platform/Os/FileSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <ctime>

namespace vel::test
{
namespace
{

// Adds a temporary folder to the editor fixture. The test framework builds a new fixture object
// for each test, so the files of one save can't be seen by another.
class LiveEditorSaveTest : public LiveEditorFixture
{
protected:
    // Names the header file; the writer puts the thing file beside it, with the ending thing_text.
    std::string MapPath() const { return mDir.File("EditorFixture.map_text"); }

    // The records as the map readers read the saved files back.
    std::vector<MapThing*> ReadBack()
    {
        // The readers find maps by name in the maps folder, so that folder is pointed at the
        // temporary one for the load and put back afterwards.
        const std::string saved = FileSystem::GetResourceDirectory(kResourceMaps);
        FileSystem::SetResourceDirectory(kResourceMaps, mDir.Path());
        std::vector<MapThing*> things;
        MapData::LoadMapThings(things, "EditorFixture");
        FileSystem::SetResourceDirectory(kResourceMaps, saved);
        // The loaded records belong to the caller, who has to pass each one to DeleteMapThing.
        return things;
    }

    // Collects the records of the six fixture things in ascending id order. The pointers are
    // borrowed from the live things and are valid only as long as those exist.
    static std::vector<const MapThing*> Live()
    {
        std::vector<const MapThing*> records;
        for (int32_t id : {101, 102, 103, 104, 105, 106})
            records.push_back(World::FindThing(id)->GetMapThing());
        return records;
    }

    TempDir mDir;
};

// The plain crate 102 in the full layout: every always-written item, nothing optional.
constexpr const char* kPlainCrate = R"(  {
    "Active": true,
    "AllowMovementReaction": false,
    "Ambient": -1.000,
    "Angle": 0.000,
    "AttachedIDs": [],
    "AttachToID": 0,
    "CausesOcclusion": false,
    "Collision": true,
    "Color": {
      "R": 255,
      "G": 255,
      "B": 255,
      "A": 255
    },
    "DataType": "Obstacle",
    "FlipHorizontal": false,
    "FlipVertical": false,
    "Frozen": false,
    "GroupNames": [
      "Walls"
    ],
    "Id": 102,
    "IgnoreGridManager": false,
    "Invert": false,
    "Location": {
      "X": 300.000,
      "Y": 0.000
    },
    "Name": "Crate",
    "OffsetZ": 0.000,
    "ParallaxAmount": 1.000,
    "Points": [],
    "Scale": 1.000,
    "Selectable": true,
    "SkewAngle": 0.000,
    "SkewScale": 1.000,
    "SortIndex": 0,
    "Tallness": 0.000
  })";

// 101 is given each optional item under test and 102 is left plain, so one text shows both the
// full layout and the absence of the optional items.
TEST_F(LiveEditorSaveTest, TheThingFileWritesTheFullLayoutAndTheOptionalItemsOnlyWhenSet)
{
    MapThingDef& edited = RecordOf(101);
    edited.mIntensity = 1.5f;
    edited.mHue = 10.0f;
    // The inner quotes matter: the comment is written between triple quotes, so they need no
    // escaping.
    edited.mComments = R"(say "hi" here)";
    edited.mCreatesShadows = OverrideBool::True;
    edited.mGroupNames = {HashGuid("Walls"), HashGuid("Props")};
    const std::string text = LiveEditor::BuildThingText(Live());

    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(text.rfind("[\n  {", 0), 0u);
    // The expected ending is five characters long: two spaces, a brace, a line break and the
    // bracket.
    EXPECT_EQ(text.substr(text.size() - 5), "  }\n]") << "no line break after the last bracket";
    // More things follow 102, so its block must be closed by a comma and a line break.
    EXPECT_NE(text.find(std::string(kPlainCrate) + ",\n"), std::string::npos) << text;
    // The three optional items have a fixed place right after the colour, and one search over the
    // joined text checks that order along with their formats.
    EXPECT_NE(text.find("      \"A\": 255\n    },\n    \"Intensity\": 1.500,\n    \"Comments\": \"\"\"say \"hi\" "
                        "here\"\"\",\n    \"CreatesShadows\": true,\n"),
              std::string::npos)
        << text;
    // A hue alone brings out the whole block, with the two parts left at zero written too.
    EXPECT_NE(text.find("    \"Hsv\": {\n      \"X\": 10.000,\n      \"Y\": 0.000,\n      \"Z\": 0.000\n    },\n"),
              std::string::npos);
    EXPECT_NE(text.find("    \"GroupNames\": [\n      \"Walls\",\n      \"Props\"\n    ],\n"), std::string::npos);
    // Only 101 has an Intensity above 1 and a hue.
    EXPECT_EQ(text.find("\"Intensity\""), text.rfind("\"Intensity\""));
    EXPECT_EQ(text.find("\"Hsv\""), text.rfind("\"Hsv\""));
}

TEST_F(LiveEditorSaveTest, ASavedMapReadsBackToTheSameRecordsAndTheHeaderCountersAreZero)
{
    RecordOf(103).mComments = R"(say "hi" here)";
    RecordOf(103).mHue = 10.0f;
    RecordOf(103).mIntensity = 1.5f;
    // An override of false is a setting of its own, distinct from an unset one, so it has to be
    // written and read back as such.
    RecordOf(104).mStopsLight = OverrideBool::False;
    LiveEditor::sUnsavedChanges = true;
    // With the last argument true, a successful write also clears the unsaved mark, which is why
    // the mark was set just before.
    ASSERT_TRUE(LiveEditor::WriteMapFiles(MapPath(), "", true));
    EXPECT_FALSE(LiveEditor::sUnsavedChanges);

    std::vector<MapThing*> read = ReadBack();
    // The indices used below, up to 5, depend on this count.
    ASSERT_EQ(read.size(), 6u);
    // The readers' order isn't relied on: after sorting by id, index 2 is 103, index 3 is 104 and
    // index 5 is 106, and the list lines up with Live.
    std::sort(read.begin(), read.end(), [](const MapThing* a, const MapThing* b) { return a->mDef.mId < b->mDef.mId; });
    std::vector<const MapThing*> reread(read.begin(), read.end());
    // Comparing the two texts covers every item the writer puts out in one step.
    EXPECT_EQ(LiveEditor::BuildThingText(reread), LiveEditor::BuildThingText(Live()));
    // An item that the writer left out would be missing from both texts and the comparison would
    // still hold, so a few values are checked on the records themselves.
    EXPECT_EQ(read[2]->mDef.mComments, R"(say "hi" here)");
    EXPECT_EQ(read[3]->mDef.mStopsLight, OverrideBool::False);
    EXPECT_EQ(read[5]->mDef.mAttachToID, 105);
    for (MapThing* thing : read)
        DeleteMapThing(thing);

    const std::string header = mDir.Read("EditorFixture.map_text");
    EXPECT_EQ(header.rfind("{\n  \"AmbientLightColor\": {", 0), 0u) << header;
    // The line break and the two spaces in the search pattern tie each match to a key at the top
    // level of the header.
    const size_t backdrop = header.find("\n  \"BackdropColor\"");
    const size_t brightness = header.find("\n  \"Brightness\"");
    const size_t groups = header.find("\n  \"ThingGroups\"");
    const size_t location = header.find("\n  \"TimeLapseCameraLocation\"");
    const size_t zoom = header.find("\n  \"TimeLapseCameraZoom\"");
    // Rising positions show that the top-level keys are written in alphabetical order.
    EXPECT_TRUE(backdrop < brightness && brightness < groups && groups < location && location < zoom) << header;
    // The closing quote after NumThings keeps that search from also counting the three longer
    // names that begin with it.
    for (const char* counter : {"NumSelectedAsDraw", "NumSelectedAsLogic", "NumThings\"", "NumThingsFrozen",
                                "NumThingsSelectable", "NumThingsVisible"})
    {
        size_t count = 0;
        for (size_t at = header.find(counter); at != std::string::npos; at = header.find(counter, at + 1))
        {
            ++count;
            // From the colon that follows the key, the next four characters must be a zero and its
            // comma, so a value such as 10 or 0.5 fails.
            EXPECT_EQ(header.substr(header.find(':', at), 4), ": 0,") << counter;
        }
        // The fixture map has three thing groups, and each counter is found three times.
        EXPECT_EQ(count, 3u) << counter;
    }
    EXPECT_EQ(header.back(), '}');
}

TEST_F(LiveEditorSaveTest, AFileThatCannotBeWrittenLeavesBothOldFilesAndTheEditsUnsaved)
{
    mDir.Write("EditorFixture.map_text", "old header");
    mDir.Write("EditorFixture.thing_text", "old things");
    // The thing file's place is taken by a folder: it cannot be replaced.
    ASSERT_EQ(::remove(mDir.File("EditorFixture.thing_text").c_str()), 0);
    ASSERT_TRUE(FileSystem::CreateDirectories(mDir.File("EditorFixture.thing_text")));
    LiveEditor::sUnsavedChanges = true;
    {
        // The recorder is limited to this block, so only the failing save runs under it.
        AssertRecorder asserts;
        EXPECT_FALSE(LiveEditor::WriteMapFiles(MapPath(), "", true));
        EXPECT_TRUE(asserts.Saw("Failed to write to " + mDir.File("EditorFixture.thing_text"))) << asserts.Count();
    }
    EXPECT_TRUE(LiveEditor::sUnsavedChanges);
    // The header could have been replaced by itself, but the pair is kept together: a new header
    // beside old things would be a mixed map.
    EXPECT_EQ(mDir.Read("EditorFixture.map_text"), "old header");
    // The folder shows up under the thing file's name. Nothing else may be listed, so the failed
    // save must also have removed its temporary files.
    EXPECT_EQ(mDir.Names(), (std::vector<std::string>{"EditorFixture.map_text", "EditorFixture.thing_text"}));
}

TEST_F(LiveEditorSaveTest, AReadOnlyFileStopsTheSaveBeforeAnythingIsWritten)
{
    mDir.Write("EditorFixture.map_text", "old header");
    mDir.Write("EditorFixture.thing_text", "old things");
    EXPECT_FALSE(LiveEditor::IsFileReadOnly(mDir.File("EditorFixture.thing_text")));
    // A missing file doesn't count as read-only, so a map can be saved for the first time.
    EXPECT_FALSE(LiveEditor::IsFileReadOnly(mDir.File("missing.thing_text")));
    ASSERT_EQ(chmod(mDir.File("EditorFixture.thing_text").c_str(), 0444), 0);
    EXPECT_TRUE(LiveEditor::IsFileReadOnly(mDir.File("EditorFixture.thing_text")));

    // No screens to ask on: the question is printed and nothing is written.
    std::vector<std::string> prints;
    // The recorder holds a reference to the local list, so it must be taken off again before the
    // test ends.
    sDebugPrintRecorder = [&prints](const std::string& print) { prints.push_back(print); };
    LiveEditor::sUnsavedChanges = true;
    LiveEditor::AttemptMapSave(MapPath(), "", true, true);
    sDebugPrintRecorder = nullptr;
    // The question names the header's path although it is the thing file that is locked, since the
    // two are treated as one map.
    EXPECT_NE(std::find(prints.begin(), prints.end(),
                        "DebugPrintf 2 Map must be checked out for editing.  Check out? (" + MapPath() + ")"),
              prints.end())
        << prints.size();
    EXPECT_EQ(mDir.Read("EditorFixture.map_text"), "old header");
    EXPECT_EQ(mDir.Read("EditorFixture.thing_text"), "old things");
    EXPECT_TRUE(LiveEditor::sUnsavedChanges);
    // Without the check, as the backups write, the files are replaced.
    chmod(mDir.File("EditorFixture.thing_text").c_str(), 0644);
    LiveEditor::AttemptMapSave(MapPath(), "", false, false);
    EXPECT_NE(mDir.Read("EditorFixture.thing_text"), "old things");
    EXPECT_TRUE(LiveEditor::sUnsavedChanges) << "only a save that asks clears the mark";
}

TEST_F(LiveEditorSaveTest, BackupsAreStampedByLocalTimeAndPruningKeepsOnlyThisMapsNewest)
{
    std::tm local = {};
    // Months count from zero in this structure, so 6 is July and the stamp begins with 07; the
    // single digits are padded to two places.
    local.tm_mon = 6;
    local.tm_mday = 3;
    local.tm_hour = 14;
    local.tm_min = 5;
    local.tm_sec = 9;
    EXPECT_EQ(LiveEditor::GetBackupStamp(local), ".07-03-14-05-09");

    // Twelve backups of the map, older to newer, beside another map's and a foreign file.
    for (int i = 0; i < 12; ++i)
    {
        // The two file kinds alternate, so an order by full name differs from the order of age.
        const std::string name = "EditSave." + std::string(i % 2 == 0 ? "thing_text" : "map_text") + ".01-01-00-00-" +
                                 (i < 10 ? "0" : "") + std::to_string(i);
        mDir.Write(name, "backup");
        // The file times rise with the index, which sets the age of each backup without waiting
        // between the writes.
        const utimbuf times{1000 + i, 1000 + i};
        ASSERT_EQ(utime(mDir.File(name).c_str(), &times), 0);
    }
    mDir.Write("Other.map_text.01-01-00-00-00", "other");
    mDir.Write("notes.txt", "foreign");
    // These times are older than those of the backups, so pruning by age alone would delete the
    // two unrelated files first.
    utimbuf old{10, 10};
    utime(mDir.File("Other.map_text.01-01-00-00-00").c_str(), &old);
    utime(mDir.File("notes.txt").c_str(), &old);
    LiveEditor::PruneMapBackups(mDir.Path(), "EditSave", 10);
    const std::vector<std::string> names = mDir.Names();
    // Ten backups are kept and the two unrelated files remain. The limit counts both file kinds
    // together, so one of each goes, numbers 00 and 01, and 02 is the oldest left.
    EXPECT_EQ(names.size(), 12u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "EditSave.thing_text.01-01-00-00-00"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "EditSave.map_text.01-01-00-00-01"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "EditSave.thing_text.01-01-00-00-02"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Other.map_text.01-01-00-00-00"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "notes.txt"), 1);
}

// Points one resource folder at the test's folder for the test's length.
class ScopedResourceFolder
{
public:
    // The old folder is read in the initialiser list, before the body replaces it.
    ScopedResourceFolder(uint32_t directory, const std::string& path)
        : mDirectory(directory),
          mSaved(FileSystem::GetResourceDirectory(directory))
    {
        FileSystem::SetResourceDirectory(directory, path);
    }
    // Restoring in the destructor also covers a test that leaves early on a failed assertion.
    ~ScopedResourceFolder() { FileSystem::SetResourceDirectory(mDirectory, mSaved); }

private:
    uint32_t mDirectory;
    std::string mSaved;
};

// The map files are on disk as soon as the save returns, while the staging for the picture lasts
// for several frames and is driven by the editor timers.
TEST_F(LiveEditorSaveTest, SavingTwiceWritesOnceAndTheThumbnailStagingIsUndoneWithoutAnImage)
{
    const ScopedResourceFolder maps(kResourceMaps, mDir.Path());
    ConfigOptions::EditorCreateThumbnails = false;
    Camera& camera = Camera::Instance();
    camera.SetDebugZoom(1.0f);
    // A copy is taken, so that the camera can be compared with its place from before the staging.
    const Vector2 location = camera.GetLocation();
    LiveEditor::sUnsavedChanges = true;
    LiveEditor::SaveLiveEdits();
    EXPECT_FALSE(LiveEditor::sUnsavedChanges);
    EXPECT_EQ(mDir.Names(), (std::vector<std::string>{"EditorFixture.map_text", "EditorFixture.thing_text"}));
    EXPECT_TRUE(LiveEditor::sHideExtentThings);
    EXPECT_FALSE(ConfigOptions::ShowUIAnimations);

    // Staged, written after 0.1 s and restored 0.1 s later; every one of those frames ends there.
    int32_t frames = 0;
    // The update returns true for a frame that ends there. The limit of 100 stops the loop if the
    // staging never finishes.
    while (LiveEditor::UpdateEditorTimers(0.04f) && frames < 100)
        ++frames;
    // At 0.04 s a frame, 0.1 s is passed on the third frame (0.12 s). The two waits take three
    // frames each.
    EXPECT_EQ(frames, 6);
    EXPECT_TRUE(ConfigOptions::ShowUIAnimations);
    EXPECT_FLOAT_EQ(camera.mDebugZoom, 1.0f);
    EXPECT_EQ(camera.GetLocation(), location);
    EXPECT_EQ(mDir.Names().size(), 2u) << "no thumbnail while they are switched off";

    const std::string before = mDir.Read("EditorFixture.thing_text");
    // Writing to the record directly doesn't set the unsaved mark, so the next save finds nothing
    // to do although the scale differs.
    RecordOf(101).mScale = 2.0f;
    LiveEditor::SaveLiveEdits();
    EXPECT_EQ(mDir.Read("EditorFixture.thing_text"), before) << "nothing unsaved, nothing written";
    // These settings are static and outlive the test object, so they are put back by hand.
    ConfigOptions::EditorCreateThumbnails = true;
    LiveEditor::sHideExtentThings = false;
}

TEST_F(LiveEditorSaveTest, TheWorldClearBacksUpUnsavedEditsAndAReloadKeepsHiddenThingsHidden)
{
    const ScopedResourceFolder backups(kResourceMapBackups, mDir.Path());
    LiveEditor::INITIALIZED = true;
    LiveEditor::sUnsavedChanges = true;
    LiveEditor::BackUpUnsavedEdits();
    const std::vector<std::string> names = mDir.Names();
    ASSERT_EQ(names.size(), 2u);
    // The stamp depends on the time of the run, so only the part before it and the total length
    // are compared.
    EXPECT_EQ(names[0].rfind("EditorFixture.map_text.", 0), 0u) << names[0];
    EXPECT_EQ(names[1].rfind("EditorFixture.thing_text.", 0), 0u) << names[1];
    EXPECT_EQ(names[0].size(), std::string("EditorFixture.map_text.01-02-03-04-05").size());
    EXPECT_TRUE(LiveEditor::sUnsavedChanges) << "a backup is not a save";
    LiveEditor::sUnsavedChanges = false;
    LiveEditor::BackUpUnsavedEdits();
    EXPECT_EQ(mDir.Names().size(), 2u) << "nothing unsaved, no backup";

    RecordOf(103).mVisible = false;
    LiveEditor::SaveVisibility();
    // Making the thing visible again stands in for a reload that brings it back with default
    // flags, so the restore has something to change.
    RecordOf(103).mVisible = true;
    ConfigOptions::EditingMode = true;
    LiveEditor::RestoreVisibility();
    EXPECT_FALSE(RecordOf(103).mVisible);
    // Another map's saved flags are not applied.
    RecordOf(103).mVisible = true;
    // Editing mode is still on and the saved flags are still there, so the map name is the one
    // thing that keeps this restore from acting.
    LiveEditor::sSavedVisibilityMapName = "Other";
    LiveEditor::RestoreVisibility();
    EXPECT_TRUE(RecordOf(103).mVisible);
    ConfigOptions::EditingMode = false;
    LiveEditor::sSavedVisibility.clear();
}

}  // namespace
}  // namespace vel::test
