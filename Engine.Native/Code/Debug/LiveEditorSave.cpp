// Writing the edited map back to its two text files (every map thing in ".thing_text", the header
// with its groups in ".map_text"), the timestamped backups kept while editing, the thumbnail taken
// after a save, the time-lapse staging and the per-frame timers that drive them.
//
// Both files are replaced crash-safe and together: each text goes to a temporary file first, and
// only when both are whole on disk are they moved over the old files; a failure leaves both old
// files as they were and the edits unsaved.
#include "Code/App.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataType.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapTextWriter.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugFunctions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <unordered_set>

namespace vel
{
namespace LiveEditor
{
namespace
{

// StageThumbnail fits the camera to the base viewport and not to this size, so the framing does
// not depend on these two numbers.
constexpr int32_t kThumbnailWidth = 640;
constexpr int32_t kThumbnailHeight = 360;
// WriteMapFiles cuts this extension off a path by its length alone, and ListMapBackups builds its
// name prefixes from both extensions, so a changed extension leaves older backups out of the
// pruning.
constexpr const char* kMapTextExtension = ".map_text";
constexpr const char* kThingTextExtension = ".thing_text";
// Two blanks before the question, as every check-out prompt has them.
constexpr const char* kCheckOutQuestion = " must be checked out for editing.  Check out?";
constexpr const char* kMapCheckOutPrompt = "Map must be checked out for editing.  Check out?";

// The returned text goes into the thing file as the "DataType" value, so changing a name here
// changes the file format.
const char* DataTypeText(GameDataType type)
{
    // The table is indexed by the numeric value of the enum, so its order has to follow
    // GameDataType.
    static constexpr std::array<const char*, 9> kNames = {"Unknown",   "Obstacle", "Unit",      "Projectile", "Weapon",
                                                          "Animation", "Text",     "Component", "Sound"};
    // The bound check comes before the lookup: index 8 gives "Sound", while 9 or a negative value,
    // which wraps to a huge size_t, falls back to "Unknown".
    const size_t index = static_cast<size_t>(type);
    return index < kNames.size() ? kNames[index] : kNames[0];
}

// Adds one unnamed object to the array that BuildThingText has open. The keys come in a fixed
// order, so an unchanged record gives the same text at each save. "Clutter", "Intensity",
// "Comments" and "Hsv" are written under a condition; the other keys are written whatever their
// value.
void WriteThing(MapTextWriter& writer, const MapThingDef& d)
{
    writer.BeginObject(nullptr);
    writer.WriteBool("Active", d.mActive);
    writer.WriteBool("AllowMovementReaction", d.mAllowMovementReaction);
    writer.WriteFloat("Ambient", d.mAmbient);
    writer.WriteFloat("Angle", d.mAngle);
    writer.WriteArray("AttachedIDs", d.mAttachedIDs);
    writer.WriteInt("AttachToID", d.mAttachToID);
    writer.WriteBool("CausesOcclusion", d.mCausesOcclusion);
    if (d.mClutter)
        writer.WriteBool("Clutter", true);
    writer.WriteBool("Collision", d.mCollision);
    writer.WriteColor("Color", d.mColor);
    // Values up to and including 1 leave the key out: 1.5 is written, 1.0 is not.
    if (d.mIntensity > 1.0f)
        writer.WriteFloat("Intensity", d.mIntensity);
    if (!d.mComments.empty())
        writer.WriteString("Comments", d.mComments.c_str());
    // The field is handed over as its raw value and not as a bool, so a state besides true and
    // false is not folded into one of them here.
    writer.WriteOptionalBool("CreatesShadows", static_cast<uint8_t>(d.mCreatesShadows));
    writer.WriteString("DataType", DataTypeText(d.mDataType));
    writer.WriteOptionalBool("DrawVfxOnTop", static_cast<uint8_t>(d.mDrawVfxOnTop));
    writer.WriteBool("FlipHorizontal", d.mFlipHorizontal);
    writer.WriteBool("FlipVertical", d.mFlipVertical);
    writer.WriteBool("Frozen", d.mFrozen);
    writer.WriteArray("GroupNames", d.mGroupNames);
    // The three components share one key, so a single non-zero one writes them all: hue 0,
    // saturation 0.2 and value 0 gives the vector (0, 0.2, 0).
    if (d.mHue != 0.0f || d.mSaturation != 0.0f || d.mValue != 0.0f)
        writer.WriteVector3("Hsv", Vector3(d.mHue, d.mSaturation, d.mValue));
    writer.WriteInt("Id", d.mId);
    writer.WriteBool("IgnoreGridManager", d.mIgnoreGridManager);
    writer.WriteBool("Invert", d.mInvert);
    writer.WritePoint("Location", d.mLocation);
    writer.WriteName("Name", d.mName);
    writer.WriteFloat("OffsetZ", d.mOffsetZ);
    writer.WriteFloat("ParallaxAmount", d.mParallaxAmount);
    writer.WriteArray("Points", d.mPoints);
    writer.WriteFloat("Scale", d.mScale);
    writer.WriteBool("Selectable", d.mSelectable);
    writer.WriteFloat("SkewAngle", d.mSkewAngle);
    writer.WriteFloat("SkewScale", d.mSkewScale);
    writer.WriteInt("SortIndex", d.mSortIndex);
    writer.WriteOptionalBool("StopsLight", static_cast<uint8_t>(d.mStopsLight));
    writer.WriteFloat("Tallness", d.mTallness);
    writer.WriteOptionalBool("UseBoundsForSortDrawArea", static_cast<uint8_t>(d.mUseBoundsForSortDrawArea));
    writer.EndLevel();
}

// Stages both texts beside their targets, then moves both in; false (both targets untouched, the
// failing path reported) when either cannot be written whole.
bool ReplaceBoth(const std::string& thingPath, const std::string& thingText, const std::string& mapPath,
                 const std::string& mapText)
{
    // Both objects live until the function returns, so the first text stays staged while the
    // second is being written.
    CrashSafeFile files[2];
    const std::string* paths[2] = {&thingPath, &mapPath};
    const std::string* texts[2] = {&thingText, &mapText};
    for (int i = 0; i < 2; ++i)
    {
        CrashSafeFile& file = files[i];
        // The order of the conditions matters: the stream is used only once Begin has succeeded,
        // and Finish runs only after the full length was accepted. A short write, as on a full
        // disk, counts as a failure.
        const bool written = file.Begin(*paths[i]) &&
                             file.Stream().Write(texts[i]->data(), texts[i]->size()) == texts[i]->size() &&
                             file.Finish();
        if (!written)
        {
            VEL_ASSERT_FAIL_MSG("Failed to write to %s", paths[i]->c_str());
            return false;
        }
    }
    // Moving starts in a loop of its own. With Commit inside the first loop, the thing file would
    // already be replaced when the map text turned out not to be writable.
    for (int i = 0; i < 2; ++i)
    {
        if (!files[i].Commit())
        {
            VEL_ASSERT_FAIL_MSG("Failed to write to %s", paths[i]->c_str());
            return false;
        }
    }
    return true;
}

// The things the thumbnail frames: visible, drawn in the world, placed, standing alone on the
// ground plane in the group "Standing".
bool FramesThumbnail(Thing& thing)
{
    const MapThing* record = thing.GetMapThing();
    // The null test stands first because the record is read further down; a thing without a map
    // record is never framed.
    if (record == nullptr || !thing.IsVisible() || !thing.HasVisibleColor() || thing.mUseScreenLocation)
        return false;
    const Vector2 location = thing.GetLocation();
    // Only the exact origin counts as not placed: (0, 0) is left out, (0, 5) is kept.
    if (location.x == 0.0f && location.y == 0.0f)
        return false;
    const MapThingDef& d = record->mDef;
    // Static, so the name is turned into a HashGuid once and not again for each thing tested.
    static const HashGuid kStanding("Standing");
    return d.mAttachToID < 1 && d.mCollision && d.mParallaxAmount == 1.0f && thing.GetGroup() == kStanding;
}

// Copies the three switches before clearing them; RestoreAfterThumbnail writes the copies back.
// There is one set of copies, so the switches must hold the user's own values when this is called.
void SaveAndSilenceDebugOutput()
{
    sSavedDebugMessages = ConfigOptions::DebugMessages;
    sSavedDebugDraw = ConfigOptions::DebugDraw;
    sSavedPerfDashWarnings = ConfigOptions::PerfDashWarnings;
    ConfigOptions::DebugMessages = false;
    ConfigOptions::DebugDraw = false;
    ConfigOptions::PerfDashWarnings = false;
}

void HideExtentThingsForCapture()
{
    ConfigOptions::ShowUIAnimations = false;
    // The grids are refreshed only when the flag really changes, so a call while the things are
    // already hidden does not refresh them again.
    if (!sHideExtentThings)
    {
        sHideExtentThings = true;
        RefreshExtentDrawGrids();
    }
}

// Backups of this map only, by modification time, oldest first (the name breaks a tie).
std::vector<std::string> ListMapBackups(const std::string& folder, const std::string& mapName)
{
    std::vector<FileSystem::DirectoryEntry> entries;
    FileSystem::ListDirectory(folder, entries);
    std::vector<std::pair<int64_t, std::string>> backups;
    // The prefix takes in the extension and the dot that begins the stamp. For the map "Town" it
    // matches "Town.thing_text." plus a stamp, but neither a backup of "Town2" nor a plain
    // "Town.thing_text" without a stamp.
    const std::string thingPrefix = mapName + kThingTextExtension + ".";
    const std::string mapPrefix = mapName + kMapTextExtension + ".";
    for (const FileSystem::DirectoryEntry& entry : entries)
    {
        // Searching backwards from position 0 can match only at the start of the name, which makes
        // this a "starts with" test.
        if (!entry.mIsRegularFile || !(entry.mName.rfind(thingPrefix, 0) == 0 || entry.mName.rfind(mapPrefix, 0) == 0))
            continue;
        const std::string path = FileSystem::JoinPath(folder, entry.mName);
        int64_t modified = 0;
        FileSystem::GetModifiedTime(path, modified);
        backups.emplace_back(modified, path);
    }
    // Pairs compare by time first and by path second. The name alone would not do: its stamp
    // begins with the month and holds no year, so a January backup would sort before the older
    // December one.
    std::sort(backups.begin(), backups.end());
    std::vector<std::string> paths;
    paths.reserve(backups.size());
    for (auto& backup : backups)
        paths.push_back(std::move(backup.second));
    return paths;
}

}  // namespace

// Writes the records in the order given, so the caller decides the order in the file. The pointers
// must not be null; an empty list still gives a well-formed empty array.
std::string BuildThingText(const std::vector<const MapThing*>& records)
{
    MapTextWriter writer;
    writer.BeginArray(nullptr);
    for (const MapThing* record : records)
        WriteThing(writer, record->mDef);
    writer.EndLevel();
    return writer.GetText();
}

// Builds the header text from the values passed in and reads no editor state. The groups are
// written as they are, so WriteMapFiles resets their counters beforehand.
std::string BuildMapText(const MapDataDef& header, const std::vector<MapThingGroup>& groups)
{
    MapTextWriter writer;
    writer.BeginObject(nullptr);
    writer.WriteVector3("AmbientLightColor", header.mAmbientLightColor);
    writer.WriteColor("BackdropColor", header.mBackdropColor);
    writer.WriteFloat("Brightness", header.mBrightness);
    writer.WriteArray("ThingGroups", groups);
    writer.WritePoint("TimeLapseCameraLocation", header.mTimeLapseCameraLocation);
    writer.WriteFloat("TimeLapseCameraZoom", header.mTimeLapseCameraZoom);
    writer.EndLevel();
    return writer.GetText();
}

// Takes the things from the group manager, the group list from sThingGroups and the header from
// the loaded map. The path must end in ".map_text", since its tail is cut by length without a look
// at it: "maps/Town.map_text" with the suffix ".x" writes "maps/Town.thing_text.x" and
// "maps/Town.map_text.x". Returns false, with the unsaved flag untouched, when there is no map or
// group manager, the path is too short or the writing fails.
bool WriteMapFiles(const std::string& path, const std::string& suffix, bool clearUnsaved)
{
    World* world = World::Instance();
    MapData* map = world != nullptr ? world->mMap.mData : nullptr;
    GroupManager* groupManager = world != nullptr ? world->GetGroupManager() : nullptr;
    const size_t extension = std::string(kMapTextExtension).size();
    if (map == nullptr || groupManager == nullptr || path.size() < extension)
        return false;
    std::vector<const MapThing*> records;
    // A thing can be listed in more than one group, so the same record pointer may be collected
    // several times here.
    for (const MapThingGroup& group : groupManager->GetGroups())
    {
        for (const auto& entry : group.mDef.mThings)
        {
            if (entry.second != nullptr)
                records.push_back(entry.second);
        }
    }
    // Ordering by id makes the file independent of the order of groups and containers, so a small
    // edit stays a small difference in the text. It also brings repeated pointers together, which
    // the std::unique call below relies on: a thing in three groups is written once.
    std::sort(records.begin(), records.end(),
              [](const MapThing* a, const MapThing* b) { return a->mDef.mId < b->mDef.mId; });
    records.erase(std::unique(records.begin(), records.end()), records.end());

    // Works on a copy, because the counters are zeroed below and the live group list must keep its
    // own.
    std::vector<MapThingGroup> groups = sThingGroups;
    std::unordered_set<HashGuid, HashGuidHash> seen;
    for (MapThingGroup& group : groups)
    {
        // A repeated name is reported but does not stop the save; both groups are still written.
        if (!seen.insert(group.GetName()).second)
            VEL_ASSERT_FAIL_MSG("%s has duplicate thing group named: '%s'", map->mName.c_str(),
                                group.GetName().c_str());
        MapThingGroupDef& def = group.mDef;
        // These counts depend on what is selected, visible or frozen at the moment. Zeroing them
        // keeps that state out of the file, so selecting something does not alter the saved text.
        def.mNumThings = def.mNumThingsSelectable = def.mNumThingsVisible = def.mNumThingsFrozen = 0;
        def.mNumSelectedAsLogic = def.mNumSelectedAsDraw = 0;
    }
    const std::string base = path.substr(0, path.size() - extension);
    if (!ReplaceBoth(base + kThingTextExtension + suffix, BuildThingText(records), base + kMapTextExtension + suffix,
                     BuildMapText(map->mDef, groups)))
        return false;
    DebugPrintf(kDebugPrintCategoryDefault, "Changes saved to %s", path.c_str());
    // Reached only after both files were replaced, so a failed save keeps the edits marked as
    // unsaved. WriteBackup passes false, because a backup does not save the map itself.
    if (clearUnsaved)
        sUnsavedChanges = false;
    return true;
}

// Checks that there is a named map, settles the path and hands over to WriteMapFiles, at once or
// from the check-out answer. An empty path means the map's own file. Nothing is returned, and
// after a check-out question the save may still be pending when this returns.
void AttemptMapSave(const std::string& path, const std::string& suffix, bool clearUnsaved, bool checkReadOnly)
{
    World* world = World::Instance();
    MapData* map = world != nullptr ? world->mMap.mData : nullptr;
    if (map == nullptr || map->mName.empty())
    {
        // Without a name there is no file to write.
        VEL_ASSERT_FAIL_MSG("Missing map name!");
        return;
    }
    const std::string mapPath = path.empty() ? GetMapTextPath() : path;
    if (mapPath.empty())
        return;
    if (checkReadOnly)
    {
        const std::string thingPath = GetThingTextPath(mapPath);
        if (thingPath.empty())
            return;
        // One read-only file is enough to ask, as the two are always replaced as a pair.
        if (IsFileReadOnly(mapPath) || IsFileReadOnly(thingPath))
        {
            // The name is copied, and the callback captures by value, because it may run after
            // this call has returned and the map pointer is no longer valid.
            const std::string mapName = map->mName;
            AskForCheckOut(kMapCheckOutPrompt, mapPath, thingPath, true, [mapName, mapPath, suffix, clearUnsaved] {
                // The question may outlive the map it was asked for: another map's records never go
                // to this map's files.
                if (World::GetCurrentMapName() != mapName)
                {
                    VEL_LOG(kLogWarning, "The map changed before its check-out: %s is not written", mapPath.c_str());
                    return;
                }
                WriteMapFiles(mapPath, suffix, clearUnsaved);
            });
            // The callback does the writing in this case; going on to the call below would write
            // before the question was answered.
            return;
        }
    }
    WriteMapFiles(mapPath, suffix, clearUnsaved);
}

void AttemptAnimationSave(const AnimationData& record)
{
    // The record came from a file of the animation model folder; the save itself writes nothing
    // yet, so only the check-out question has anything to do.
    const std::string source = record.mOrganization.c_str();
    // Both kinds of separator are accepted, so a path stored with backslashes is also cut down to
    // its file name.
    const size_t slash = source.find_last_of("/\\");
    const std::string fileName = slash == std::string::npos ? source : source.substr(slash + 1);
    // Covers an empty source as well as one that ends in a separator.
    if (fileName.empty())
        return;
    const std::string path = FileSystem::JoinPath(FileSystem::ResolvePath(kResourceModelAnimations, ""), fileName);
    if (path.size() > kMaxPathLength || !IsFileReadOnly(path))
        return;
    // The prompt takes two paths, so the one file is passed for both.
    AskForCheckOut(fileName + kCheckOutQuestion, path, path, false, [] {});
}

// Swaps the extension of the map path for the thing extension: "maps/Town.map_text" gives
// "maps/Town.thing_text". An empty result means the path is too long, and AttemptMapSave then
// gives up without writing.
std::string GetThingTextPath(const std::string& mapPath)
{
    const size_t dot = mapPath.find_last_of('.');
    const size_t slash = mapPath.find_last_of('/');
    // A dot before the last slash belongs to a folder, not to an extension: "maps.old/Town" is
    // kept whole and becomes "maps.old/Town.thing_text".
    const std::string base =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? mapPath : mapPath.substr(0, dot);
    std::string thingPath = base + kThingTextExtension;
    if (thingPath.size() > kMaxPathLength)
    {
        VEL_LOG(kLogError, "The thing file path is longer than %zu characters: %s", kMaxPathLength, thingPath.c_str());
        return std::string();
    }
    return thingPath;
}

// Gives a dot followed by month, day, hour, minute and second, two digits each, 15 characters in
// all. The leading dot is part of the prefix by which ListMapBackups knows a backup, so it must
// stay.
std::string GetBackupStamp(const std::tm& localTime)
{
    char text[32] = {};
    std::strftime(text, sizeof(text), ".%m-%d-%H-%M-%S", &localTime);
    return text;
}

// Saves through AttemptMapSave under a stamped name. The two false arguments keep the edits marked
// as unsaved and skip the read-only check, so a timed backup never interrupts the user with a
// question.
void WriteBackup()
{
    const std::string mapName = World::GetCurrentMapName();
    if (mapName.empty())
        return;
    const std::string folder = FileSystem::ResolvePath(kResourceMapBackups, "");
    const std::string path = FileSystem::JoinPath(folder, mapName + kMapTextExtension);
    if (path.size() > kMaxPathLength)
        return;
    // The folder has to be there before the save, which stages its temporary files beside their
    // targets.
    FileSystem::CreateDirectories(folder);
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    AttemptMapSave(path, GetBackupStamp(local), false, false);
    // One backup is two files, hence the factor: a setting of 10 keeps up to 20 files. Pruning
    // comes after the save so that the new pair is counted too.
    PruneMapBackups(folder, mapName, 2 * ConfigOptions::EditorAutoSaveBackups);
}

// The limit counts files, not pairs. Zero removes all backups of this map, and a negative number
// removes none.
void PruneMapBackups(const std::string& folder, const std::string& mapName, int32_t keep)
{
    const std::vector<std::string> backups = ListMapBackups(folder, mapName);
    // The sign is tested first, because a negative number cast to size_t would become a huge
    // limit.
    if (keep < 0 || backups.size() <= static_cast<size_t>(keep))
        return;
    // The list is oldest first, so the surplus is at its front: with 23 files and a limit of 20,
    // the first three go. A file that cannot be removed is passed over and is listed again at the
    // next pruning.
    const size_t excess = backups.size() - static_cast<size_t>(keep);
    for (size_t i = 0; i < excess; ++i)
        std::remove(backups[i].c_str());
}

// Frames the standing things and sets the display up for the capture. It takes no picture:
// UpdateEditorTimers later calls WriteThumbnail and, after another delay, RestoreAfterThumbnail,
// which needs the values saved here.
void StageThumbnail()
{
    // The box starts inside out, so the first rectangle sets all four sides. If it is still inside
    // out after the loop, nothing was framed.
    float left = FLT_MAX;
    float top = FLT_MAX;
    float right = -FLT_MAX;
    float bottom = -FLT_MAX;
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (groups != nullptr)
    {
        for (const MapThing* record : groups->GetAllMapThings())
        {
            Thing* thing = World::FindThing(record->mDef.mId);
            // Comparing the record pointers makes sure that the thing found by id really is the
            // one made from this record.
            if (thing == nullptr || thing->GetMapThing() != record || !FramesThumbnail(*thing))
                continue;
            const Rectangle rect = thing->GetDrawRect();
            left = std::min(left, static_cast<float>(rect.x));
            top = std::min(top, static_cast<float>(rect.y));
            right = std::max(right, static_cast<float>(rect.x + rect.width));
            bottom = std::max(bottom, static_cast<float>(rect.y + rect.height));
        }
    }
    Camera& camera = Camera::Instance();
    // Saved before the camera moves, and also when nothing is framed, because the restore step
    // puts the camera back in either case.
    sSavedCameraLocation = camera.GetLocation();
    sSavedCameraZoom = camera.mDebugZoom;
    // Without a standing thing to frame the thumbnail shows the view as it is.
    if (left <= right && top <= bottom)
    {
        const int32_t x0 = static_cast<int32_t>(left);
        const int32_t y0 = static_cast<int32_t>(top);
        const int32_t x1 = static_cast<int32_t>(right);
        const int32_t y1 = static_cast<int32_t>(bottom);
        // At least one pixel, so a box without width or height does not divide by zero below.
        const float width = static_cast<float>(std::max(1, x1 - x0));
        const float height = static_cast<float>(std::max(1, y1 - y0));
        // The smaller ratio fits the whole box: a 3840 by 1080 box in a 1920 by 1080 viewport
        // gives 0.5 and 1.0, and 0.5 is taken. The clamp below may still change it.
        const float zoom = std::min(static_cast<float>(camera.GetBaseViewport()[0]) / width,
                                    static_cast<float>(camera.GetBaseViewport()[1]) / height);
        camera.SetDebugZoom(std::clamp(zoom, Camera::kMinDebugZoom, Camera::kMaxDebugZoom));
        camera.SetLocation(Vector2(static_cast<float>((x0 + x1) / 2), static_cast<float>((y0 + y1) / 2)));
    }
    HideExtentThingsForCapture();
    SaveAndSilenceDebugOutput();
    sHoveredId = -1;
}

void WriteThumbnail()
{
    if (!ConfigOptions::EditorCreateThumbnails)
        return;
    const std::string name = World::GetCurrentMapName() + "_Thumbnail";
    // The loaded texture of that name shows the picture about to be replaced, so it is dropped
    // from the asset manager.
    if (GameAssetManager::sInstance != nullptr)
        GameAssetManager::sInstance->RemoveTexture(HashGuid::Intern(name.c_str()));
    const std::string path = FileSystem::ResolvePath(kResourceMaps, name + ".png");
    // This only asks for the screenshot. UpdateEditorTimers therefore keeps the staged view for
    // another kThumbnailSeconds before it restores anything.
    if (App::Exists())
        App::Instance()->RequestScreenshot(path.c_str(), kScreenshotToFile, kThumbnailWidth, kThumbnailHeight, false);
}

// Undoes the camera move and the silenced output of StageThumbnail, which must have run first to
// fill the saved values.
void RestoreAfterThumbnail()
{
    ConfigOptions::ShowUIAnimations = true;
    ConfigOptions::PerfDashWarnings = sSavedPerfDashWarnings;
    ConfigOptions::DebugMessages = sSavedDebugMessages;
    ConfigOptions::DebugDraw = sSavedDebugDraw;
    Camera& camera = Camera::Instance();
    camera.SetLocation(sSavedCameraLocation);
    camera.SetDebugZoom(sSavedCameraZoom);
}

// Starts a time-lapse step by moving the camera to the view stored in the map; the countdown set
// here is carried on by UpdateEditorTimers. The camera is saved in variables of its own, so a
// thumbnail's saved view is not overwritten.
void StageTimeLapse()
{
    World* world = World::Instance();
    const MapData* map = world != nullptr ? world->mMap.mData : nullptr;
    if (!ConfigOptions::EnableEditorTimeLapse || map == nullptr)
        return;
    Camera& camera = Camera::Instance();
    sTimeLapseSavedCameraLocation = camera.GetLocation();
    sTimeLapseSavedCameraZoom = camera.mDebugZoom;
    sTimeLapseDelay = kThumbnailSeconds;
    camera.SetLocation(map->mDef.mTimeLapseCameraLocation);
    camera.SetDebugZoom(map->mDef.mTimeLapseCameraZoom);
    HideExtentThingsForCapture();
    SaveAndSilenceDebugOutput();
    // Noted before the toggle below, so the restore step can tell whether extents were on.
    // ToggleExtents flips the state, so it is called only when they are.
    sSavedDrawExtents = ConfigOptions::DrawExtents;
    if (ConfigOptions::DrawExtents)
        DebugFunctions::ToggleExtents();
}

// Stores the current view in the map header, which BuildMapText writes out. It lasts only once the
// map is saved, hence the unsaved mark.
void SetTimeLapseCameraSettings()
{
    World* world = World::Instance();
    MapData* map = world != nullptr ? world->mMap.mData : nullptr;
    if (map == nullptr)
        return;
    const Camera& camera = Camera::Instance();
    map->mDef.mTimeLapseCameraZoom = camera.mDebugZoom;
    map->mDef.mTimeLapseCameraLocation = camera.GetLocation();
    MarkUnsavedChanges();
}

void RestoreTimeLapseCameraSettings()
{
    World* world = World::Instance();
    const MapData* map = world != nullptr ? world->mMap.mData : nullptr;
    if (map == nullptr)
        return;
    Camera& camera = Camera::Instance();
    camera.SetDebugZoom(map->mDef.mTimeLapseCameraZoom);
    camera.SetLocation(map->mDef.mTimeLapseCameraLocation);
}

// Runs one stage per frame and returns true while a capture is staged or being undone. In those
// frames the early returns hold back the selection update and the backup and time-lapse timers, so
// they cannot disturb the capture.
bool UpdateEditorTimers(float frameSeconds)
{
    if (sThumbnailDelay > 0.0f)
    {
        sThumbnailDelay -= frameSeconds;
        // With 0.5 seconds left and frames of 0.2, the rest is 0.3, 0.1 and then -0.1, so the
        // picture is requested in the third frame.
        if (!(sThumbnailDelay > 0.0f))
        {
            WriteThumbnail();
            sThumbnailRestoreDelay = kThumbnailSeconds;
        }
        return true;
    }
    if (ConfigOptions::EnableEditorTimeLapse)
    {
        if (sTimeLapseDelay > 0.0f)
        {
            sTimeLapseDelay -= frameSeconds;
            if (!(sTimeLapseDelay > 0.0f))
            {
                ConfigOptions::DrawExtents = false;
                // The capture itself records nothing yet.
                sTimeLapseRestoreDelay = kThumbnailSeconds;
            }
            return true;
        }
        if (sTimeLapseRestoreDelay > 0.0f)
        {
            // The value serves as a flag and is not counted down: the view is restored in the
            // first frame that gets here.
            sTimeLapseRestoreDelay = 0.0f;
            // ToggleExtents flips the setting, so it runs only when the current state differs from
            // the saved one.
            if (ConfigOptions::DrawExtents != sSavedDrawExtents)
                DebugFunctions::ToggleExtents();
            Camera& camera = Camera::Instance();
            camera.SetLocation(sTimeLapseSavedCameraLocation);
            camera.SetDebugZoom(sTimeLapseSavedCameraZoom);
            return true;
        }
    }
    if (sThumbnailRestoreDelay > 0.0f)
    {
        sThumbnailRestoreDelay -= frameSeconds;
        if (!(sThumbnailRestoreDelay > 0.0f))
            RestoreAfterThumbnail();
        return true;
    }
    UpdateSelectionData(frameSeconds);
    sBackupTimer -= frameSeconds;
    if (sBackupTimer < 0.0f)
    {
        WriteBackup();
        // Set afresh and not increased by the interval, so one very long frame leads to one backup
        // and not to a run of them.
        sBackupTimer = ConfigOptions::EditorAutoSaveInterval;
    }
    if (ConfigOptions::EnableEditorTimeLapse)
    {
        sTimeLapseTimer -= frameSeconds;
        if (sTimeLapseTimer < 0.0f)
        {
            StageTimeLapse();
            sTimeLapseTimer = ConfigOptions::EditorTimeLapseInterval;
        }
    }
    return false;
}

}  // namespace LiveEditor
}  // namespace vel
