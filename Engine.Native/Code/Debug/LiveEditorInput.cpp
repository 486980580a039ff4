// The editor's per-frame input: the held-key view flags, the command tables, the pan, the lasso,
// hover and click selection, and the drag family (vertex snap, rotate, scale, height, tallness,
// move, constrained move, nudge). Every edit goes through the selection and property operations,
// which take the undo snapshots.
#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/LiveEditorDisplay.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Geometry.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/ToolsUI/UndoRedoManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <cfloat>
#include <cmath>

namespace vel
{
namespace LiveEditor
{
namespace
{

using namespace KeyboardButtonId;

constexpr MouseButtonCode kLeftButton = 0;
constexpr MouseButtonCode kRightButton = 1;
// A constrained drag picks its axis once the cursor is this far from where it started.
constexpr float kConstrainedDragThreshold = 50.0f;
// A cursor moving this far (squared screen units) in a frame keeps only a hover it already had.
constexpr float kHoverMoveThresholdSquared = 64.0f;
constexpr float kDegreesToRadiansEditor = 0.017453292519943295f;
constexpr float kPiEditor = 3.14159265358979323846f;

// The four isometric axis directions, one per quadrant.
constexpr float kIsoDirections[] = {kIsoDirection, 2.6779451f, 3.6052403f, 5.8195376f};

bool HeldOnHandlerOrSystem(const InputHandler& input, KeyCode key)
{
    return input.IsKeyDown(key) || IsKeyHeldOnSystem(key);
}

Vector2 PreviousCursorScreen(const InputHandler& input)
{
    return input.mCursor.mPreviousPosition;
}

float ZoomOf(const Camera& camera)
{
    return camera.GetZoom();
}

// The move of this frame is applied only when it is finite.
bool CheckShift(Vector2 shift)
{
    // A NaN or infinite offset would be written into the map records and stay there, so callers
    // drop the move when this answers false.
    if (IsFiniteVector2(shift))
        return true;
    VEL_REPORT("IsValid( shiftVal )", nullptr, "invalid value at %s:%d", __FILE__, __LINE__);
    return false;
}

void TakeMoveSnapshot()
{
    // One snapshot covers the whole gesture: a drag over a hundred frames is one undo step.
    // HandleMove clears the flag once the button is up and nothing moves.
    if (!sMoveStarted)
    {
        RecordSelectionChange();
        sMoveStarted = true;
    }
}

// Step 11: the right-button pan; answers this frame's pan vector.
Vector2 Pan(InputHandler& input)
{
    Vector2 pan;
    const Vector2 cursor = input.GetCursorScreenPosition();
    // After Ctrl and the right button opened the select box, the same hold must not pan, nor may
    // its release count as a click that deselects.
    if (sSelectBoxOpened)
    {
        if (!input.IsMouseButtonDown(kRightButton))
            sSelectBoxOpened = false;
        return pan;
    }
    if (input.IsMouseButtonDown(kRightButton))
    {
        // A zero anchor means none is set. The window callbacks zero it, so a button still held
        // afterwards starts from the cursor's present place instead of a distant old one.
        if (input.IsMouseButtonPressed(kRightButton) || sPanAnchor == Vector2())
            sPanAnchor = cursor;
        Camera& camera = Camera::Instance();
        // The distance from the anchor sets the speed, so the camera keeps scrolling while the
        // cursor rests away from it. At 100 pixels, a scroll speed of 0.1 and zoom 2 it moves 5
        // world units a frame.
        pan = (cursor - sPanAnchor) * (ConfigOptions::EditorCameraScrollSpeed / ZoomOf(camera));
        camera.Offset(pan);
    }
    else if (input.IsMouseButtonReleased(kRightButton) && cursor == sPanAnchor)
    {
        // A release exactly on the anchor counts as a click, not as a pan.
        DisarmSpawnAndDeselect();
    }
    return pan;
}

// Steps 12 and 13: true when a lasso began or is in progress.
bool HandleLasso(InputHandler& input)
{
    const Vector2 world = input.GetCursorWorldPosition();
    if (input.IsMouseButtonPressed(kLeftButton) && sLassoStart == Vector2())
    {
        // B adds to the selection and N removes from it; with both held, B wins. The zero vector
        // in sLassoStart stands for no lasso.
        const bool add = input.IsKeyDown(KeyB);
        if (add || input.IsKeyDown(KeyN))
        {
            sHoveredId = -1;
            sLassoStart = world;
            sLassoEnd = world;
            sLassoInSelection = !add;
            return true;
        }
    }
    if (sLassoStart == Vector2())
        return false;
    sHoveredId = -1;
    sLassoEnd = world;
    if (!input.IsMouseButtonDown(kLeftButton))
    {
        // The polygon is built from the two lasso points, so they are reset only after it has been
        // used.
        const std::vector<Vector2> polygon = GetLassoPolygon();
        if (sLassoInSelection)
            DeselectInLasso(input, polygon);
        else
            SelectInLasso(input, polygon);
        sLassoStart = Vector2();
        sLassoEnd = Vector2();
    }
    return true;
}

// Step 14: true when a drag gesture took the frame.
bool HandleDrags(InputHandler& input)
{
    // The snap reference lasts only while S and the left button are both held.
    if (!input.IsMouseButtonDown(kLeftButton) || !input.IsKeyDown(KeyS))
        sReferenceThingId = -1;
    if (!input.IsMouseButtonDown(kLeftButton))
        return false;
    const float dy = input.GetCursorScreenPosition().y - PreviousCursorScreen(input).y;
    if (input.IsKeyDown(KeyS))
    {
        // The last hovered thing is remembered so that the snap keeps its anchor when the hover is
        // lost during the drag; HandleLeftRelease forgets it.
        if (sHoveredId != -1)
            sLastHoveredId = sHoveredId;
        sReferenceThingId = sLastHoveredId;
        Thing* anchor = World::FindThing(sLastHoveredId);
        // An anchor outside the selection does not snap, and the frame goes on to the gestures
        // below.
        if (anchor != nullptr && IsSelected(*anchor))
        {
            const Vector2 offset = GetVertexSnapOffset(input.GetCursorWorldPosition(), *anchor);
            if (offset != Vector2() && CheckShift(offset))
            {
                TakeMoveSnapshot();
                ForEachSelected([offset](Thing& thing) { MoveSelectedThing(offset, thing); });
            }
            // The frame is taken even when there is no offset, so that an ordinary move does not
            // pull the selection off its snapped place.
            return true;
        }
    }
    const bool ctrl = input.IsCtrlDown();
    // Ctrl with Alt is tested before Ctrl alone, which would otherwise take the gesture as
    // scaling.
    if (ctrl && input.IsAltDown())
    {
        sHoveredId = -1;
        const float angle = AngleTo(GetSelectionCenter(), input.GetCursorWorldPosition());
        if (!sRotateStarted)
        {
            RecordSelectionChange();
            sRotateStartAngle = angle;
            sRotateStarted = true;
        }
        float delta = angle - sRotateStartAngle;
        const float step = ConfigOptions::EditorAngleSnapping * kDegreesToRadiansEditor;
        // Small turns build up against the start angle until they exceed the step. With a step of
        // 15 degrees, a cursor that has swung 20 turns the selection by 15, and counting restarts
        // from the cursor's angle. A step of zero passes every turn on in full.
        if (std::fabs(delta) > step)
        {
            // With snapping the selection turns by exactly one step; the rest is dropped.
            if (step > 0.0f)
                delta = delta > 0.0f ? step : -step;
            RotateSelection(delta);
            sRotateStartAngle = angle;
        }
        return true;
    }
    if (ctrl)
    {
        sHoveredId = -1;
        float factor = 1.0f - dy / kScaleDragDivisor;
        // Keeps a fast downward drag from shrinking the selection below the minimum factor in one
        // frame; the negated test sends a NaN there too.
        if (!(factor > kMinScaleFactor))
            factor = kMinScaleFactor;
        // True for the first frame of a gesture only; HandleMove resets the flag once no drag
        // takes the frame. Height and tallness below work the same way.
        const bool first = !sScaleStarted;
        sScaleStarted = true;
        ScaleSelection(factor, first);
        return true;
    }
    if (input.IsKeyDown(KeyZ))
    {
        sHoveredId = -1;
        const bool first = !sOffsetZStarted;
        sOffsetZStarted = true;
        // Screen y grows downwards, so the sign is turned round: dragging up raises the selection.
        OffsetSelectionZ(-dy, first);
        return true;
    }
    if (input.IsKeyDown(KeyT))
    {
        sHoveredId = -1;
        const bool first = !sTallnessStarted;
        sTallnessStarted = true;
        AdjustSelectionTallness(-dy, first);
        return true;
    }
    return false;
}

// Step 15.
void UpdateHover(InputHandler& input)
{
    if (ConfigOptions::GamepadCursorControl)
    {
        sHoveredId = -1;
        return;
    }
    Thing* candidate = GetClosestPossibleSelection(&input);
    const int32_t id = candidate != nullptr ? candidate->mId : -1;
    // Keys that give the mouse another job, and an armed spawn, suppress the hover. A press takes
    // the candidate at any cursor speed, because HandleLeftPress reads sHoveredId next.
    if (sSpawnArmed || input.IsCtrlDown() || input.IsAltDown() || input.IsKeyDown(KeyB) || input.IsKeyDown(KeyN))
        sHoveredId = -1;
    else if (input.IsMouseButtonPressed(kLeftButton))
        sHoveredId = id;
    else
    {
        const Vector2 moved = input.GetCursorScreenPosition() - PreviousCursorScreen(input);
        const float m = Vector2LengthSquared(moved);
        // A move of 8 pixels gives 64 and drops a new candidate, while one of 5 gives 25 and
        // accepts it. This stops the highlight from flickering over everything a fast cursor
        // passes.
        sHoveredId = m >= kHoverMoveThresholdSquared && id != sHoveredId ? -1 : id;
    }
}

// Step 16: answers whether the frame ends here, and with which result.
bool HandleLeftPress(InputHandler& input, bool& result)
{
    // The return value says whether the frame ends here, and result is then what HandleInput
    // answers; result means nothing when this returns false.
    if (!input.IsMouseButtonPressed(kLeftButton))
        return false;
    if (sSpawnArmed)
    {
        SpawnNewThing();
        sSpawnArmed = false;
        result = true;
        return true;
    }
    sClickPosition = input.GetCursorScreenPosition();
    Thing* target = World::FindThing(sHoveredId);
    if (target == nullptr)
    {
        // A press on empty ground clears the selection but leaves the frame running, so release
        // and move handling still follow.
        ClearSelection(true);
        return false;
    }
    result = false;
    if (sAttachKeyHeld)
    {
        if (target->is<Obstacle>())
        {
            // The transaction ties the snapshot and the attachments of all selected things into
            // one undo step.
            UndoTransaction transaction(&sUndoRedoManager, "Attachment");
            RecordSelectionChange();
            ForEachSelected([target](Thing& thing) { AttachToTarget(*target, thing); });
        }
        return true;
    }
    const bool shift = input.IsShiftDown();
    if (IsSelected(*target))
    {
        if (shift)
        {
            std::erase(sSelectedIds, target->mId);
            // Outside attachment mode a family is deselected as a whole, not just the member that
            // was clicked.
            if (!ConfigOptions::AttachmentMode)
            {
                if (Obstacle* obstacle = target->cast<Obstacle>())
                    DeselectAttachmentFamily(*obstacle);
            }
            QueueSendSelectionData();
        }
        else
        {
            // A plain press on a selected thing may be the start of a drag of the whole selection,
            // so narrowing it to this thing waits for the release.
            sDeselectOnRelease = true;
        }
        return true;
    }
    if (!shift)
        ClearSelection(true);
    AddToSelection(target);
    QueueSendSelectionData();
    return true;
}

// Step 17.
void HandleLeftRelease(InputHandler& input)
{
    if (!input.IsMouseButtonReleased(kLeftButton) || input.IsMouseButtonPressed(kLeftButton))
        return;
    Thing* hovered = World::FindThing(sHoveredId);
    const Vector2 moved = input.GetCursorScreenPosition() - sClickPosition;
    // Less than one pixel between press and release makes it a click: only the hovered thing stays
    // selected. After a longer drag the selection is left as it was.
    if (sDeselectOnRelease && Vector2Length(moved) < 1.0f && hovered != nullptr)
    {
        ClearSelection(true);
        AddToSelection(hovered);
    }
    sClickPosition = Vector2();
    sDeselectOnRelease = false;
    sLastHoveredId = -1;
}

// Step 18, constrained: the move along the isometric axis of the quadrant the drag left first.
Vector2 ConstrainedMove(InputHandler& input)
{
    const Camera& camera = Camera::Instance();
    const Vector2 screen = input.GetCursorScreenPosition();
    if (sDragAnchor == Vector2())
        sDragAnchor = screen;
    const Vector2 w0 = camera.ScreenToWorld(PreviousCursorScreen(input));
    const Vector2 w1 = input.GetCursorWorldPosition();
    if (screen == sClickPosition)
        return Vector2();
    // Nothing moves until the cursor is more than 50 pixels from the anchor, so that the direction
    // is clear before an axis is chosen; once chosen, the axis holds even if the cursor comes
    // back.
    if (!(Vector2Length(screen - sDragAnchor) > kConstrainedDragThreshold || sDragAngle > 0.0f))
        return Vector2();
    const bool locked = sDragAngle >= 0.0f;
    float a = 0.0f;
    if (locked)
    {
        a = AngleTo(w0, w1);
        // The axis stays locked but may be followed both ways. If the cursor heads more than a
        // quarter turn away from it, the opposite direction is used: 2.678 becomes 5.820, the
        // fourth entry of kIsoDirections.
        a = AngleDifference(a, sDragAngle) < kPiEditor / 2.0f ? sDragAngle : WrapAngle(sDragAngle + kPiEditor);
    }
    else
    {
        a = AngleTo(sDragAnchor, screen);
    }
    // Each quadrant maps to its own axis direction: an angle of 2.0 lies between 1.571 and 3.142
    // and gives 2.678.
    const float direction = a < kPiEditor / 2.0f          ? kIsoDirections[0]
                            : a < kPiEditor               ? kIsoDirections[1]
                            : a < 3.0f * kPiEditor / 2.0f ? kIsoDirections[2]
                                                          : kIsoDirections[3];
    if (!locked)
        sDragAngle = direction;
    const Vector2 far = PointAtAngle(w0, direction, kFarDistance);
    const Vector2 foot = ProjectPointOnLine(w1, w0, far);
    Vector2 move = foot - w0;
    // The projection gives the direction only; the length is the cursor's full travel. A cursor
    // that moves 10 units at 60 degrees to the axis has its foot 5 away, yet the move is 10. A
    // zero move is not normalized, as it has no direction.
    if (move != Vector2())
        move = Vector2Normalize(move) * Vector2Length(w1 - w0);
    return move;
}

// Step 18.
bool HandleMove(InputHandler& input, Vector2 pan)
{
    Vector2 move;
    bool valid = true;
    const bool leftHeld = input.IsMouseButtonDown(kLeftButton);
    if (leftHeld && input.IsKeyDown(KeyI))
    {
        move = ConstrainedMove(input);
        valid = CheckShift(move);
    }
    else if (leftHeld)
    {
        sDragAngle = -1.0f;
        sDragAnchor = Vector2();
        const Camera& camera = Camera::Instance();
        move =
            camera.ScreenToWorld(input.GetCursorScreenPosition()) - camera.ScreenToWorld(PreviousCursorScreen(input));
        // Both cursor positions are converted with the same camera, so the difference leaves out
        // this frame's scrolling. Adding the pan keeps the dragged things under the cursor.
        if (input.IsMouseButtonDown(kRightButton))
            move += pan;
    }
    // Getting this far means no rotate, scale, height or tallness drag took the frame, so the next
    // one counts as new and begins with its own first frame.
    sRotateStarted = false;
    sScaleStarted = false;
    sOffsetZStarted = false;
    sTallnessStarted = false;
    if (!input.IsShiftDown())
    {
        const float zoom = ZoomOf(Camera::Instance());
        // Arrow keys nudge each frame while held, twice as far across as down, and by the same
        // screen distance at any zoom: at zoom 2 that is 1 and 0.5 world units. Left wins over
        // Right, and Up over Down.
        if (input.IsKeyDown(Left))
            move.x += -2.0f / zoom;
        else if (input.IsKeyDown(Right))
            move.x += 2.0f / zoom;
        if (input.IsKeyDown(Up))
            move.y += -1.0f / zoom;
        else if (input.IsKeyDown(Down))
            move.y += 1.0f / zoom;
    }
    if (valid && move != Vector2() && CheckShift(move))
    {
        TakeMoveSnapshot();
        ForEachUnfrozenSelected([move](Thing& thing) { MoveSelectedThing(move, thing); });
        return false;
    }
    // A pause with the button still down does not end the gesture, so moving on afterwards belongs
    // to the same undo step.
    if (!leftHeld)
    {
        sMoveStarted = false;
        sDragAngle = -1.0f;
        sDragAnchor = Vector2();
    }
    return false;
}

bool IsMenuOpen()
{
    if (!App::Exists())
        return false;
    const ScreenManager* screens = App::Instance()->GetScreenManager();
    return screens != nullptr && screens->IsAnyMenuOpen();
}

}  // namespace

void RefreshExtentDrawGrids()
{
    if (ObstacleManager* obstacles = ObstacleManager::Instance())
        obstacles->RefreshDrawGrid();
    UnitManager::RefreshDrawGrid();
}

bool HandleInput(InputHandler& input, float frameSeconds)
{
    if (!ConfigOptions::EditingMode)
    {
        // Leaving editing mode must also drop the hide flag, since the code below that follows the
        // space bar no longer runs.
        sHideExtentThings = false;
        return false;
    }
    if (!INITIALIZED)
        return false;
    ProfileZone zone;
    ProfileZone::Begin(zone, "LiveEditorHandleInput", __FILE__, __LINE__);
    sHighlightLights = HeldOnHandlerOrSystem(input, KeyL);
    // While a thumbnail or time-lapse delay runs, the space bar must not change what is hidden.
    if (!(sThumbnailDelay > 0.0f) && !(sThumbnailRestoreDelay > 0.0f) && !(sTimeLapseDelay > 0.0f))
    {
        const bool hide = HeldOnHandlerOrSystem(input, Space);
        if (hide != sHideExtentThings)
        {
            // The draw grids are refreshed only when the state flips, not in every frame the key
            // is held.
            sHideExtentThings = hide;
            RefreshExtentDrawGrids();
        }
    }
    // Placed after the held-key flags, so that letting go of a key while a menu is open is still
    // noticed.
    if (IsMenuOpen())
        return false;
    // Editor commands are skipped while the debug windows take mouse or text input; a command that
    // was handled ends the frame.
    if (!DebugGuiWantsInput() && !DebugGuiWantsTextInput() &&
        Debug::HandleDebugKeys(input, frameSeconds, Debug::sEditorKeyActions, Debug::sEditorMouseActions, true))
        return true;
    if (UpdateEditorTimers(frameSeconds))
        return true;
    sAttachKeyHeld = ConfigOptions::AttachmentMode && input.IsKeyDown(KeyA);
    if (DebugGuiWantsInput())
        return false;
    if (input.IsMouseButtonPressed(kRightButton))
    {
        if (input.IsCtrlDown())
        {
            OpenThingSelectBox(GetSelectionCandidates(&input));
            sSelectBoxOpened = true;
            return true;
        }
        if (input.IsKeyDown(KeyZ))
            ResetSelectionOffsetZ();
        else if (input.IsKeyDown(KeyT))
            ResetSelectionTallness();
    }
    // Pan runs before the gestures because HandleMove needs this frame's pan vector. After it the
    // order sets the priority: lasso, then drags, then hover, press, release and move.
    const Vector2 pan = Pan(input);
    if (HandleLasso(input))
        return true;
    if (HandleDrags(input))
        return true;
    UpdateHover(input);
    bool result = false;
    if (HandleLeftPress(input, result))
        return result;
    HandleLeftRelease(input);
    return HandleMove(input, pan);
}

Thing* GetClosestPossibleSelection(InputHandler* input)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "GetClosestPossibleSelection", __FILE__, __LINE__);
    if (input == nullptr)
        return nullptr;
    const Camera& camera = Camera::Instance();
    const Vector2 cursor = input->GetCursorScreenPosition();
    Thing* best = nullptr;
    float bestDistance = FLT_MAX;
    for (Thing* thing : GetSelectionCandidates(input))
    {
        // Distances are compared on the screen, because things with different parallax do not
        // share one mapping from world to cursor.
        const Vector2 screen = camera.WorldToScreenParallax(GetSelectionPoint(*thing), GetThingParallax(*thing));
        const float distance = Vector2LengthSquared(screen - cursor);
        // Strictly nearer: ties keep the earlier candidate.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = thing;
        }
    }
    return best;
}

std::vector<Vector2> GetLassoPolygon()
{
    // A lasso with no extent gives an empty polygon, which the callers reject for having fewer
    // than three points.
    if (sLassoStart == Vector2() || sLassoEnd == Vector2() || sLassoStart == sLassoEnd)
        return {};
    const bool startIsLeft = sLassoStart.x < sLassoEnd.x;
    const Vector2 left = startIsLeft ? sLassoStart : sLassoEnd;
    const Vector2 right = startIsLeft ? sLassoEnd : sLassoStart;
    // The two drag points are opposite corners of a diamond whose sides follow the isometric
    // directions. This angle decides whether they are its side corners or its top and bottom ones.
    const float d = AngleTo(left, right);
    // The crossing of the rays from p at angle a and from q at angle b.
    auto cross = [](Vector2 p, float a, Vector2 q, float b) {
        return SegmentIntersection(p, PointAtAngle(p, a, kFarDistance), q, PointAtAngle(q, b, kFarDistance));
    };
    if (d > kPiEditor && d < kIsoDirections[3])
        return {cross(left, kIsoDirections[2], right, kIsoDirections[1]), right,
                cross(left, kIsoDirections[3], right, kIsoDirections[0]), left};
    // A flat drag makes the points the left and right corners. From (0, 0) to (100, 0) the sides,
    // with a slope of one half, meet at x = 50, a quarter of the width off the line. The branches
    // around this one handle steep drags.
    if (d >= kPiEditor || d <= kIsoDirections[0])
        return {left, cross(left, kIsoDirections[3], right, kIsoDirections[2]), right,
                cross(left, kIsoDirections[0], right, kIsoDirections[1])};
    return {cross(right, kIsoDirections[2], left, kIsoDirections[1]), left,
            cross(right, kIsoDirections[3], left, kIsoDirections[0]), right};
}

void SelectInLasso(InputHandler& input, const std::vector<Vector2>& polygon)
{
    // Runs before the size check, so a lasso without extent still clears the selection unless
    // Shift is held.
    if (!input.IsShiftDown())
        ClearSelection(true);
    World* world = World::Instance();
    if (polygon.size() < 3 || world == nullptr)
        return;
    GroupManager* groups = world->GetGroupManager();
    const bool alt = input.IsAltDown();
    for (const auto& [id, thing] : world->mThings)
    {
        if (thing == nullptr || thing->mDead || thing->GetMapThing() == nullptr || IsSelected(*thing))
            continue;
        const MapThingDef& def = thing->GetMapThing()->mDef;
        // Alt lets the lasso take things marked as not selectable, but not invisible ones.
        if (!def.mVisible || !(def.mSelectable || alt) || !PassesPickRule(*thing))
            continue;
        const MapThingGroup* group = groups != nullptr ? groups->GetGroup(thing->GetGroup()) : nullptr;
        // A thing whose group is unknown or hidden is not picked, even if its own record is
        // visible.
        if (group == nullptr || !group->IsVisible())
            continue;
        if (Polygon::ContainsPoint(polygon, GetSelectionPoint(*thing)))
            AddToSelection(thing);
    }
}

void DeselectInLasso(InputHandler&, const std::vector<Vector2>& polygon)
{
    if (polygon.size() < 3)
        return;
    // Gathered first and removed afterwards, because removal changes sSelectedIds, the list behind
    // the walk over the selection.
    std::vector<Thing*> inside;
    ForEachSelected([&](Thing& thing) {
        if (Polygon::ContainsPoint(polygon, GetSelectionPoint(thing)))
            inside.push_back(&thing);
    });
    for (Thing* thing : inside)
    {
        std::erase(sSelectedIds, thing->mId);
        if (!ConfigOptions::AttachmentMode)
        {
            if (Obstacle* obstacle = thing->cast<Obstacle>())
                DeselectAttachmentFamily(*obstacle);
        }
    }
}

void DisarmSpawnAndDeselect()
{
    sSpawnArmed = false;
    ClearSelection(true);
}

void ArmSpawn()
{
    sSpawnArmed = true;
}

bool IsKeyHeldOnSystem(int32_t virtualKey)
{
    // Letters and the space bar: the engine's codes are their Windows virtual-key codes, whose
    // lower-case characters are SDL's key codes.
    const SDL_Keycode key = static_cast<SDL_Keycode>(std::tolower(virtualKey));
    const SDL_Scancode scancode = SDL_GetScancodeFromKey(key);
    if (scancode == SDL_SCANCODE_UNKNOWN)
        return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    // The array's length comes from SDL, so the scancode is checked against it before it is used
    // as an index.
    return state != nullptr && scancode < count && state[scancode] != 0;
}

bool IsFiniteVector2(Vector2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void MoveSelectedThing(Vector2 offset, Thing& thing)
{
    MapThing* record = thing.GetMapThing();
    // Frozen things stay put here too, which matters for the vertex snap: it walks the whole
    // selection, frozen things included. No snapshot is taken, so callers must do that first.
    if (record == nullptr || record->mDef.mFrozen)
        return;
    record->MoveBy(offset);
    ApplyMapThing(thing);
}

void OnWindowActivated(bool leftButtonHeld)
{
    sPanAnchor = Vector2();
    if (!leftButtonHeld)
        return;
    Thing* hovered = World::FindThing(sHoveredId);
    // If the window is activated with the left button down, the hovered thing becomes the
    // selection, as a press would have made it. One that is already selected leaves the selection
    // whole, so it can be dragged.
    if (hovered != nullptr && !IsSelected(*hovered))
    {
        ClearSelection(true);
        AddToSelection(hovered);
    }
}

void OnWindowDeactivated()
{
    // Without an anchor, a pan cut off by losing the window cannot resume from its old starting
    // point.
    sPanAnchor = Vector2();
}

}  // namespace LiveEditor
}  // namespace vel
