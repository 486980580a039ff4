/*
 * Starts, resets and shuts down map editing by working on the state shared through the LiveEditor
 * namespace. StartLiveEditing prepares the player, camera and world and raises the editing flags
 * last. ResetEditorState lowers them and empties the per-map state, while Shutdown gives the
 * containers' memory back.
 */
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/LiveEditorDisplay.h"
#include "Code/Debug/LiveEditorWindow.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/EditorLog.h"
#include "Code/Debug/LiveEditorQuadTree.h"
#include "Code/Platform/PlatformAnalytics.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"

#include <unistd.h>

namespace vel
{
namespace LiveEditor
{
namespace
{

// Swapping with an empty temporary frees the storage as well; clear() may keep the capacity.
template <typename T>
void ReleaseEditorContainer(T& container)
{
    T().swap(container);
}

}  // namespace

void StartLiveEditing()
{
    if (!ConfigOptions::EditingMode)
        return;
    EDITOR_LOGF(__FILE__, __LINE__, "StartLiveEditing");
    LiveEditorWindow::AutoOpen();
    ConfigOptions::UseMouse = true;
    if (Thing* unit = PlayerManager::Instance().GetFirstPlayerUnit(); unit != nullptr && unit->mLife != nullptr)
        unit->mLife->SetInvulnerable();
    PlatformAnalytics::Disable();
    sQuadTreeDirty = true;

    Camera& camera = Camera::Instance();
    Vector2 target = camera.GetFollowTarget();
    // A follow target of (0, 0) counts as none, and the camera then stays where it is. The target
    // is read before the follow targets are cleared.
    if (target == Vector2())
        target = camera.mLocation;
    camera.ClearFollowTargets(true);
    camera.SetLocation(target);

    World* world = World::Instance();
    // Without a world the start ends here with both editing flags untouched, though the mouse,
    // player and camera changes above have been made.
    if (world == nullptr)
    {
        VEL_REPORT("map", nullptr);
        return;
    }
    world->mIsPaused = false;
    const std::string mapName = world->mMap.GetName();
    if (world->mMap.mData == nullptr)
        VEL_REPORT("map", nullptr);
    const std::string mapFile = mapName + ".map_text";
    if (!FileSystem::Exists(FileSystem::ResolvePath(kResourceMaps, mapFile)))
        VEL_REPORT("PlatformFile::FileExists((ResourceDirectory)(RD_MIDDLEWARE_0 + 3), mapName.c_str())", nullptr);
    const std::string path = GetMapTextPath();
    // A read-only map only prints a warning; editing still starts.
    if (!path.empty() && IsFileReadOnly(path))
        DebugPrintf(kDebugPrintCategoryDefault,
                    "Warning: %s is read only. Get the lock on it before editing if you need.", mapName.c_str());
    if (!path.empty())
        WarnIfMapLockedBySomeoneElseOrOutOfDate(path);

    // Every map thing exists while editing: the ones kept back at load are created now.
    std::unordered_map<int32_t, MapThing*>& inactive = world->GetInactiveMapThings();
    // Takes the first entry afresh each time and erases it before creating the thing, so no
    // iterator is held across CreateMapThing, even if that call changes the map.
    while (!inactive.empty())
    {
        MapThing* mapThing = inactive.begin()->second;
        inactive.erase(inactive.begin());
        world->CreateMapThing(mapThing, false, false);
    }
    // Raised only after the held-back things exist, so code run by their creation still sees the
    // flags as they were before.
    sLiveEditing = true;
    INITIALIZED = true;
    LiveEditorWindow::SaveAutoOpenOptions();
}

void Shutdown()
{
    sQuadTree.reset();
    ReleaseEditorRecords();
    ReleaseEditorContainer(sSelectedIds);
    ReleaseEditorContainer(sLastEditedProperties);
    ReleaseEditorContainer(sThingGroups);
    ReleaseEditorContainer(sClipboardThings);
    ReleaseEditorContainer(sClipboardGroups);
    ReleaseEditorContainer(sSavedVisibilityMapName);
    ReleaseEditorContainer(sClipboardMapName);
    ReleaseEditorContainer(sSavedVisibility);
    sUndoRedoManager.Clear();
    sSelectionHistory.Clear();
}

void ResetEditorState()
{
    INITIALIZED = false;
    sLiveEditing = false;
    sQuadTreeDirty = true;
    // Empties the selection directly, so no step is added to the selection history.
    sSelectedIds.clear();
    sMoveStarted = false;
    sRotateStarted = false;
    sScaleStarted = false;
    sOffsetZStarted = false;
    sTallnessStarted = false;
    sSpawnArmed = false;
    sPropertyEditStarted = false;
    sUnsavedChanges = false;
    sDragAngle = -1.0f;
    sDragAnchor = Vector2();
    sRulerStart = Vector2();
    sRulerZStart = Vector2();
    sLastAssignedId = -1;
    sReferenceThingId = -1;
    ReleaseDebugLabels();
    sUndoRedoManager.Clear();
    // Both timers restart from their configured intervals, so time counted on the previous map
    // does not carry over.
    sBackupTimer = ConfigOptions::EditorAutoSaveInterval;
    sTimeLapseTimer = ConfigOptions::EditorTimeLapseInterval;
}

void MarkUnsavedChanges()
{
    sUnsavedChanges = true;
}

}  // namespace LiveEditor
}  // namespace vel
