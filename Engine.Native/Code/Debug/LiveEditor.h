#pragma once
// The live map editor: free functions and process-wide state in the namespace LiveEditor; there is
// no editor object. While the option EditingMode is on the developer picks, selects and edits the
// running map's things. Every edit changes a thing's map record (MapThing), re-applies the whole
// record to the live thing (ApplyMapThing) and leaves an undo step on sUndoRedoManager; selection
// changes leave steps on sSelectionHistory. The picking quad tree (LiveEditorQuadTree.h) finds the
// things under the cursor. Main thread only; nothing here is locked.
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/Debug/LiveEditorRecords.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Value.h"
#include "Code/Helpers/Vector2.h"
#include "Code/ToolsUI/UndoRedoManager.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vel
{

class Animation;
class AnimationData;
class ExitConfirmDialog;
struct MapDataDef;
class InputHandler;
class MapThing;
class Obstacle;
class QuadTreeNode;
class Thing;
enum class GameDataType : uint8_t;

namespace LiveEditor
{

// --- Constants ---
constexpr float kMinScaleFactor = 1e-4f;
constexpr float kColorStep = 5.0f / 255.0f;
constexpr float kParallaxStep = 0.01f;
constexpr float kIsoHeightFactor = 0.8660254f;
constexpr float kIsoSlope = 0.5f;
constexpr float kSelectionDataDelay = 0.06f;
// Paths the editor builds are refused past this length rather than cut.
constexpr size_t kMaxPathLength = 512;
// atan(1/2): the first of the four isometric axis directions.
constexpr float kIsoDirection = 0.4636476f;
// The length of the rays that stand in for lines.
constexpr float kFarDistance = 99999.0f;
// A scale drag grows the selection by dy / this per frame.
constexpr float kScaleDragDivisor = 500.0f;

// --- State ---
// Editing has been started on the current map; while set, the unit script and model budget checks
// stay quiet. Cleared by ResetEditorState when the world is cleared.
inline bool INITIALIZED = false;
inline UndoRedoManager sUndoRedoManager;
inline UndoRedoManager sSelectionHistory;
// The selection, in the order things were selected; an id occurs once.
inline std::vector<int32_t> sSelectedIds;
struct EditedProperty
{
    std::string mName;
    Value mValue;
};
inline std::unordered_map<int32_t, EditedProperty> sLastEditedProperties;
inline std::unordered_map<int32_t, bool> sSavedVisibility;
inline std::string sSavedVisibilityMapName;
inline std::vector<MapThingGroup> sThingGroups;
inline std::vector<MapThing> sClipboardThings;
inline std::vector<MapThingGroup> sClipboardGroups;
inline std::string sClipboardMapName;
inline int32_t sLastAssignedId = -1;
// The picking quad tree (LiveEditor::sQuadTree, LiveEditorQuadTree.h) must be rebuilt first.
inline bool sQuadTreeDirty = false;
inline bool sUnsavedChanges = false;
inline bool sSpawnArmed = false;
inline int32_t sHoveredId = -1;
inline int32_t sLastHoveredId = -1;
inline Vector2 sPanAnchor;
inline Vector2 sClickPosition;
inline Vector2 sLassoStart;
inline Vector2 sLassoEnd;
inline Vector2 sDragAnchor;
inline float sDragAngle = -1.0f;
inline float sRotateStartAngle = 0.0f;
inline bool sLassoInSelection = false;
inline bool sMoveStarted = false;
inline bool sRotateStarted = false;
inline bool sScaleStarted = false;
inline bool sOffsetZStarted = false;
inline bool sTallnessStarted = false;
inline bool sSelectBoxOpened = false;
inline bool sDeselectOnRelease = false;
inline bool sAttachKeyHeld = false;
inline bool sPropertyEditStarted = false;
// (0, 0) means off.
inline Vector2 sRulerStart;
inline Vector2 sRulerZStart;
inline float sBackupTimer = 0.0f;
inline float sTimeLapseTimer = 0.0f;
inline float sThumbnailDelay = 0.0f;
inline float sThumbnailRestoreDelay = 0.0f;
inline float sTimeLapseDelay = 0.0f;
inline float sTimeLapseRestoreDelay = 0.0f;
inline float sSelectionDataDelay = 0.0f;
inline Vector2 sSavedCameraLocation;
inline float sSavedCameraZoom = 0.0f;
inline Vector2 sTimeLapseSavedCameraLocation;
inline float sTimeLapseSavedCameraZoom = 0.0f;
inline bool sSavedDebugMessages = false;
inline bool sSavedDebugDraw = false;
inline bool sSavedPerfDashWarnings = false;
inline bool sSavedDrawExtents = false;
// The next-spawn request: from the asset swatch (type, name, group) or from a copied thing.
inline bool sSpawnFromSwatch = false;
inline uint8_t sSwatchSpawnType = 0;
inline std::string sSwatchSpawnName;
inline std::string sSwatchSpawnGroup;
inline uint8_t sCopySpawnType = 0;
inline HashGuid sCopySpawnName;
inline HashGuid sCopySpawnGroup;
// Space is held: things drawn only for the extents view are hidden. The editor's input sets it.
inline bool sHideExtentThings = false;
// L is held: the selection drawing highlights every visible map thing that has a light.
inline bool sHighlightLights = false;
// Selection summaries sent since start-up.
inline int32_t sSelectionDataSent = 0;
// Set while live editing of the current map runs; the unit manager's combat unit cap stays quiet.
inline bool sLiveEditing = false;
// UseRenderMeshCache as it was when editing was switched on.
inline bool sSavedUseRenderMeshCache = false;

// --- Start, input and end ---
// True when the editor consumed the frame's input.
bool HandleInput(InputHandler& input, float frameSeconds);
// Files the 49 key and 11 mouse commands, once at start-up, only when DebugKeysEnabled and
// UnsafeDebugKeysEnabled are both on.
void RegisterCommands();
void RegisterKeyCommand(uint32_t modifiers, int32_t key, std::function<void()> callback, const char* name, bool repeat);
void RegisterMouseCommand(uint32_t modifiers, int32_t button, std::function<void()> callback, const char* name);
// Runs the registered editor command of that name as its key would; false for an unknown name.
bool RunCommand(const std::string& name);
void StartLiveEditing();
// The world exits: the quad tree, the editor's containers and all four undo stacks are released.
void Shutdown();
// The world is cleared for a new map: editing ends, the selection empties without history, the
// gesture state and the edit stacks are reset (the selection history stays).
void ResetEditorState();
void MarkUnsavedChanges();
// The F5 toggle of EditingMode; editing starts when it turns on.
void ToggleEditingMode();
void RegisterToggleEditingModeKey();
// The developer command "ToggleParseTextMarkup": flips the option ParseTextMarkup and prints it.
void ToggleParseTextMarkup();
// Runs `action` when the game may leave the current map: at once without unsaved edits, otherwise
// after the designer answered the unsaved-changes question (or never, on cancel).
void AttemptLeave(const std::function<void()>& action);
// The unsaved-changes question of AttemptLeave: save, leave without saving, or stay.
inline constexpr const char* kUnsavedChangesDialogName = "ThreeWayDialog";
inline constexpr const char* kUnsavedChangesLayout = "GUI/UnsavedChangesDialog.sjson";
inline constexpr const char* kUnsavedChangesPrompt = "Save changes to this map?";
// The world's clear: with unsaved edits a backup is written first, then the Visible flag of every
// map record is kept with the map's name; a map start of the same map while editing puts them back.
void BackUpUnsavedEdits();
void SaveVisibility();
void RestoreVisibility();
// Draws the editor grid into the open batch.
void DrawGrid();
// The game window became active (with the left button held or not) or inactive.
void OnWindowActivated(bool leftButtonHeld);
void OnWindowDeactivated();

// --- Selection (LiveEditorSelection.cpp) ---
// Visits each selected thing that still exists, in order; vanished ids are dropped afterwards, each
// by moving the last id into its place. `visit` must not change the selection.
void ForEachSelected(const std::function<void(Thing&)>& visit);
// The same, skipping things whose map record is Frozen.
void ForEachUnfrozenSelected(const std::function<void(Thing&)>& visit);
bool IsSelected(const Thing& thing);
void ClearSelection(bool recordHistory);
void AddToSelection(Thing* thing);
void SelectAttachmentFamily(Obstacle& obstacle);
void DeselectAttachmentFamily(Obstacle& obstacle);
void SetSelection(std::span<const int32_t> ids);
void SelectThings(const std::vector<Thing*>& things);
void CollectAttachedDescendants(const MapThing& record, std::vector<Thing*>& out);
void CollectAttachAncestors(const MapThing& record, std::vector<Thing*>& out);
bool IsOnCamera(Thing& thing, std::vector<Thing*> visited);
int32_t GetSelectionCount();
// The first selected thing that still exists, in selection order; null for none.
Thing* GetFirstSelectedThing();
Vector2 GetSelectionCenter();
void RecordSelectionChange();
void SelectAll();
void SelectAllBySelectedType();
void DeselectOffCamera();
void SelectChildren();
void SelectParents();
void SelectDirectParent();
void UndoSelectionHistory();
void RedoSelectionHistory();
void CenterCameraOnSelection();
void TeleportSelectionToCursor();
// The first player's cursor in the world; (0, 0) without a player.
Vector2 GetMouseWorldPosition();

// --- Input (LiveEditorInput.cpp, LiveEditorSnap.cpp) ---
// The candidate under the cursor nearest to it on screen; ties keep the earlier one.
Thing* GetClosestPossibleSelection(InputHandler* input);
// The lasso's parallelogram along the isometric diagonals; empty while a corner is unset or both
// are equal.
std::vector<Vector2> GetLassoPolygon();
void SelectInLasso(InputHandler& input, const std::vector<Vector2>& polygon);
void DeselectInLasso(InputHandler& input, const std::vector<Vector2>& polygon);
void DisarmSpawnAndDeselect();
void ArmSpawn();
// The key's state on the system keyboard (letters and the space bar).
bool IsKeyHeldOnSystem(int32_t virtualKey);
bool IsFiniteVector2(Vector2 v);
// Moves an unfrozen thing's record by the offset and applies it.
void MoveSelectedThing(Vector2 offset, Thing& thing);
// The move that puts a corner of the anchor's collision polygon onto the nearest corner of a
// neighbouring thing; (0, 0) for none.
Vector2 GetVertexSnapOffset(Vector2 cursor, const Thing& anchor);
// The smallest distance from the point to the thing's collision polygon's edges; the largest float
// for an empty polygon.
float DistanceToPolygon(Vector2 point, const Thing& thing);
// The thing select box of Ctrl+right click, given the things under the cursor.
void OpenThingSelectBox(const std::vector<Thing*>& candidates);

// --- Picking (LiveEditorPicking.cpp) ---
std::vector<Vector2> GetSelectionOutline(const Animation& mainDrawable);
RectangleF GetSelectionOutlineBounds(const Thing& thing);
Vector2 GetSelectionPoint(const Thing& thing);
// The things under the cursor; the quad tree is built first when it is empty or marked dirty.
std::vector<Thing*> GetSelectionCandidates(InputHandler* input);
// The unselected, selectable things whose selection point lies in the polygon.
std::vector<Thing*> GetPolygonCandidates(const std::vector<Vector2>& polygon);
// The parallax a thing is drawn with: its own times its map record's ParallaxAmount.
float GetThingParallax(const Thing& thing);
// Visible when the group manager has no record of the name, or its record is visible.
bool IsDrawGroupVisible(HashGuid group);
// The pick rule: with DrawExtents on the extents rule, else the normal one.
bool PassesPickRule(const Thing& thing);

// --- Property edits (LiveEditorProperties.cpp) ---
void ApplyMapThing(Thing& thing);
void SetLastEditedProperty(const Thing& thing, const char* name, const Value& value);
void ReanchorParallax(MapThing& record, float previousAmount);
void QueueSendSelectionData();
// Rebuilds the selection summary the tool windows show (LiveEditorSummary.cpp).
void SendSelectionData();
// Counts down the selection-summary delay by the frame time.
void UpdateSelectionData(float frameSeconds);
std::string FormatColorText(Color color);
int32_t CountSelectedInGroup(HashGuid group);
int32_t CountSelectedWithGroup(HashGuid group);
bool ReplaceTextInFirstFile(const std::vector<std::string>& paths, const std::string& oldText,
                            const std::string& newText);
void ScaleSelection(float factor, bool recordUndo);
void RotateSelection(float angle);
void OffsetSelectionZ(float delta, bool recordUndo);
void ResetSelectionOffsetZ();
void AdjustSelectionTallness(float delta, bool recordUndo);
void ResetSelectionTallness();
void ResetSelectionScale();
void SelectionAngleReset();
void ColorSelectionUp();
void ColorSelectionDown();
void ResetSelectionColor();
void SelectionParallaxUp();
void SelectionParallaxDown();
void SelectionParallaxReset();
void SelectionGroupUp();
void SelectionGroupDown();
void SelectionGroupStanding();
void FlipSelectionHorizontal();
void FlipHorizontalRandom();
void FlipSelectionVertical();
void AlignVertical();
void AlignHorizontal();
void AlignIsometric();
void AlignToFittedLine();

// --- Records and groups (LiveEditorGroups.cpp) ---
void RecordMapThingChange(const std::vector<Thing*>& things);
void ApplyMapThingChanges(const std::vector<MapThingChange>& changes);
void RecordThingGroupsChange();
void ApplyThingGroups(const std::vector<MapThingGroup>& groups);
// The list given to the current map's data (the editor's own records left out) and to the editor,
// then the map's groups set up again; no undo step.
void SyncWorldGroups(const std::vector<MapThingGroup>& groups);
void SetThingGroups(const std::vector<MapThingGroup>& groups);
void UpdateThingGroup(const MapThingGroup& group);
MapThingGroup* AddThingGroup(const char* name);
int32_t FindThingGroupIndex(HashGuid name);
void SetThingGroup(Thing& thing, HashGuid group);
void AddAttachmentFamilyToDrawSystems(Obstacle& obstacle);
// The current map's groups take the world's member tables and the groups scripts blended, the
// world's groups are rebuilt from the list (the other groups the running game made for itself
// kept at the front, the deleted ones dropped), then the scripts' "SetupMap" runs.
void SetupMap();
// Deletes an empty group (nothing when the world has no such group or it still holds things): its
// children take its parent and its place in the parent's list, its name leaves every child list,
// and the last entry of that name leaves the working list. The world follows when the list is
// next applied.
void DeleteThingGroup(HashGuid name);
// Every Name, ParentGroup and ChildGroups entry equal to `oldName` becomes `newName`.
void ReplaceGroupName(std::vector<MapThingGroup>& groups, HashGuid oldName, HashGuid newName);
// Renames the group in the world's groups and the working list, in every map record's GroupNames
// (each changed thing re-applied), then one "RenameGroup" step that renames it back.
void RenameGroup(HashGuid oldName, HashGuid newName);
// Attach-by-click: attaches `thing` to the obstacle `target`, or detaches it when it is the target.
void AttachToTarget(Thing& target, Thing& thing);
// Links the records (both must be obstacles) with the child's id before `index` in the parent's list
// (appended for an index outside it) and the live things with it.
void AttachMapThing(Thing& thing, Thing& attachTo, int32_t index);
// AttachMapThing and an "Attach" step that detaches again.
void AttachWithUndo(Thing& thing, Thing& attachTo, int32_t index);
// Unlinks the thing from its parent; a "Detach" step of (child, parent, index) when the parent exists.
void DetachMapThing(Thing& thing);
void DetachChildren(Thing& thing);
// True (and reported) when the target is the thing or hangs below it.
bool IsCircularAttachment(const Thing& thing, const Thing& attachTo);
// False (and reported) for a non-light thing onto a light.
bool CanAttachLightCheck(const Thing& thing, const Thing& attachTo);

// --- Deleting, spawning and the clipboard ---
// Removes the things with their attached descendants inside one "UndoDeleteThings" transaction: a
// thing whose parent stays is detached first (a "Detach" step), the records leave their groups, the
// live things are queued for removal, and an "UndoDeleteThings" step holding the records brings
// them back. Nothing is recorded for an empty list.
void DeleteMapThings(const std::vector<Thing*>& things);
// Re-creates the records under their own ids, then one "DeleteThings" step.
void RespawnMapThings(const std::vector<MapThing>& records);
// Swaps every unfrozen selected thing not already of the next-spawn name for a thing of that name
// with the same id, place and groups, its children and its place in its parent's list kept, inside
// one "UndoReplaceSelection" transaction; nothing without a name that has a data record.
void ReplaceSelection();
// Starts the TextEditorCommand program on "<file>:<line>" without waiting for it; nothing (after a
// report) for a location without a file or with a line below 1.
bool OpenDefinitionInTextEditor(const std::string& file, int32_t line);
// The data definition of the first selected thing, when it is an obstacle, in the text editor.
void GotoDataDefinition();
// The selection's textures forgotten and loaded again.
void InvalidateTextures();
// Files editor-owned copies of the records in their first groups and creates their things (an
// attached one under its live parent, else stand-alone); the ids created, in order. Pending
// removals are flushed first so the ids are free.
std::vector<int32_t> CreateEditorThings(const std::vector<MapThing>& records, bool triggerOnSpawn);
MapThing* AdoptEditorRecord(const MapThing& source);
// The record is one the editor took out of the map or made, and frees itself.
bool IsEditorRecord(const MapThing* record);
void ReleaseEditorRecords();
// The highest id among the records the editor holds (deleted ones included); 0 for none.
int32_t GetHighestEditorRecordId();
void FlushRemovals();
// One above the highest id of the groups, the last one given, the clipboard and `pending`; kept as
// the last one given.
int32_t NextThingId(const std::vector<MapThing>& pending);
// The point the clipboard's things are placed relative to.
Vector2 GetPasteAnchor();

// --- Flags (LiveEditorFlags.cpp) ---
void VisibleAll();
void SelectableAll();
void SelectableNone();
// Every record selectable exactly when it shares a group with a selected thing.
void FocusSelectableCurrentGroups();
void ToggleVisible();
void ToggleSelectable();
void ToggleFrozen();
void ToggleAnimFreeze();
void HideAllButGroups(const std::vector<HashGuid>& groups);
// The group and, recursively, its child groups.
void SetGroupVisible(HashGuid group, bool visible);
void SetGroupSelectable(HashGuid group, bool selectable);
void SetGroupFrozen(HashGuid group, bool frozen);

// --- Edits of the tool windows (LiveEditorWindowEdits.cpp) ---
const char* GetColorChannelName(int32_t channel);
bool SetMapThingProperty(MapThing& record, const char* name, const Value& value);
bool SetMapThingPropertyFromText(MapThing& record, const char* name, const char* text);
void SetSelectionRgb(Color color);
// Channel 0 alpha, 1 red, 2 green, 3 blue.
void SetSelectionColorChannel(int32_t channel, float amount);
void SetSelectionSkewAngle(float amount);
void SetSelectionSkewScale(float amount);
void SetSelectionIntensity(float amount, float minimum, float maximum);
void AdjustSelectionProperty(const std::string& name, float amount, float minimum, float maximum);
void SetSelectionPropertyText(const std::string& name, const std::string& text);
void SetSelectionPropertyValue(const std::string& name, const Value& value);
void SetSelectionMaterial(const std::string& material);

// --- Commands of the table (LiveEditorCommands.cpp) ---
bool ParseInt(const char* text, int32_t& value);
// The current map's ".map_text" file in the maps folder; empty (with a log line) when the path
// would not fit kMaxPathLength.
std::string GetMapTextPath();
void Undo();
void Redo();
void GoToClipboard();
void CycleDrawGrid();
void ToggleRuler();
void ToggleRulerZ();
void TogglePhysicalEditor();
void OpenGoToBox();
void GrabTemplate();
void ApplyTemplate();

// --- Saving (LiveEditorSave.cpp, LiveEditorCheckOut.cpp) ---
// The thumbnail is written this long after its staging, and restored as long after that.
constexpr float kThumbnailSeconds = 0.1f;
// The longest path a version-control file pattern is made from.
constexpr size_t kMaxFilePatternSource = 511;
// The ".thing_text" file: every record as one object of the 36 items, sorted by the caller.
std::string BuildThingText(const std::vector<const MapThing*>& records);
// The ".map_text" file: the header's six items with the groups in the order given.
std::string BuildMapText(const MapDataDef& header, const std::vector<MapThingGroup>& groups);
// Writes the records of every group (sorted by Id) and the header with the working group list
// (counters written as 0) to "<path minus .map_text>.thing_text<suffix>" and ".map_text<suffix>".
// Both files are replaced together or not at all; on success "Changes saved to %s" and, when
// asked, the unsaved mark cleared.
bool WriteMapFiles(const std::string& path, const std::string& suffix, bool clearUnsaved);
// Saves the current map (to the maps folder for an empty path); with `checkReadOnly` a read-only
// file asks for a check-out first and nothing is written.
void AttemptMapSave(const std::string& path, const std::string& suffix, bool clearUnsaved, bool checkReadOnly);
// The path with its extension replaced by ".thing_text"; empty past kMaxPathLength.
std::string GetThingTextPath(const std::string& mapPath);
// "." and the local time as month-day-hour-minute-second.
std::string GetBackupStamp(const std::tm& localTime);
// One stamped copy of both files in "Map Backups", then this map's oldest backups beyond
// 2 x EditorAutoSaveBackups files deleted.
void WriteBackup();
void PruneMapBackups(const std::string& folder, const std::string& mapName, int32_t keep);
void StageThumbnail();
void WriteThumbnail();
void RestoreAfterThumbnail();
void StageTimeLapse();
// The per-frame timers of thumbnails, time-lapse frames, the selection summary and backups; true
// when the frame ends here.
bool UpdateEditorTimers(float frameSeconds);
// Re-files obstacles and units in the draw grid after sHideExtentThings changed.
void RefreshExtentDrawGrids();
// The file exists and no write-permission bit is set.
bool IsFileReadOnly(const std::string& path);
// The path up to its last "." followed by "*"; empty for a path past kMaxFilePatternSource.
std::string GetFilePattern(const std::string& path);
// The file name without folder and extension.
std::string GetShortFileName(const std::string& path);
// The check-out flow's labels: the confirm button's, and the title of the out-of-date warning.
inline constexpr const char* kCheckOutLabel = "Check Out";
inline constexpr const char* kGetLatestLabel = "Get Latest";
inline constexpr const char* kCheckOutFailedLabel = "Check out failed";
inline constexpr const char* kAlreadyLockedTitle = "WARNING: Already Locked";
// When editing starts: a warning dialog when someone else has the map's files open, else when
// the local copy is out of date (nothing with EditorWarnIfLocked off).
void WarnIfMapLockedBySomeoneElseOrOutOfDate(const std::string& path);
// True when both files can be written, checked out now if need be (a quiet sync first with
// `sync`); otherwise the dialog's confirm label and prompt are set for another try and false.
bool CheckOutMapFiles(ExitConfirmDialog& dialog, const std::string& first, const std::string& second, bool sync);
// The yes/no question "prompt" with its confirm button labelled "Check Out": confirming checks the
// files out (syncing first once the label reads "Get Latest", when `mayGetLatest`) and, once they
// can be written, closes it and runs `write`; cancel only closes it. Without a screen manager the
// question is printed and nothing is written.
void AskForCheckOut(const std::string& prompt, const std::string& first, const std::string& second, bool mayGetLatest,
                    const std::function<void()>& write);
// The save of an animation record's model file: a read-only file asks for a check-out first; the
// save itself writes nothing.
void AttemptAnimationSave(const AnimationData& record);

// --- Commands of the editor's tools ---
void SaveLiveEdits();
void DeleteSelection();
void SpawnNewThing();
void Copy();
void Cut();
void Paste();
void ToggleAttachmentMode();
void DetachSelection();
void SetTimeLapseCameraSettings();
void RestoreTimeLapseCameraSettings();
void SetAttachmentTallness();
void SetAllAttachmentTallness();

}  // namespace LiveEditor

}  // namespace vel
