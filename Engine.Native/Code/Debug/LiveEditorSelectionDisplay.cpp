// The live editor's overlay in the world view: the selected things highlighted in the colour of
// their state, the thing under the mouse or the things a drag box is about to take, the last
// property change of each selected thing, attachment links, the length and height measurements
// and the cursor texts. Rebuilt from the editor's state every frame.
#include "Code/App.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugFunctions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugText.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/LiveEditorDisplay.h"
#include "Code/Debug/LiveEditorQuadTree.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Debug/ThingDebugInfo.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Code/World/WorldDebug.h"

#include <cmath>
#include <cstdio>

namespace vel
{
namespace LiveEditor
{

namespace
{

// The colours rank by the order of the tests in DrawSelectedThing and HoverColor, not by their
// order here.
constexpr Color kSelectedColor(0xFFFFFF00u);
constexpr Color kSelectedInGroupsColor(0xFF0000FFu);
constexpr Color kReferenceColor(0xFF800080u);
constexpr Color kInactiveColor(0xFFFF0000u);
constexpr Color kDeselectingColor(0xFF800080u);
constexpr Color kHoverColor(0xFFFFC0CBu);
constexpr Color kHoverInGroupsColor(0xFFADD8E6u);
constexpr Color kHoverInactiveColor(0xFFDB7093u);
constexpr Color kPickingOutlineColor(0xFFADFF2Fu);
constexpr Color kLinkColor(0xFFADD8E6u);
constexpr Color kAttachGestureColor(0xFFFF69B4u);
constexpr Color kAddBoxColor(0xFF0000FFu);
constexpr Color kDeselectBoxColor(0xFF9370DBu);
constexpr Color kLightColor(0xFFFFFFFFu);
constexpr Color kLengthColor(0xFFFF0000u);
constexpr Color kHeightColor(0xFFFFA500u);
constexpr Color kTallnessColor(0xFF0000FFu);
constexpr float kBoxThickness = 16.0f;
constexpr float kMeasureThickness = 4.0f;
// Turns a vertical world distance into the height shown to the user: a y difference of 100 reads
// as 115.
constexpr float kHeightUnfold = 1.154701f;
constexpr Vector2 kPanelPosition(1440.0f, 81.0f);
constexpr Vector2 kCursorTextOffset(20.0f, 0.0f);
constexpr Vector2 kCoordinateTextOffset(20.0f, 30.0f);

// A thing without a map record counts as Active and Visible, attached to nothing, no tallness.
bool IsActive(const Thing& thing)
{
    const MapThing* record = thing.GetMapThing();
    return record == nullptr || record->mDef.mActive;
}

// Hides a link in DrawAttachmentLinks only when both of its ends fail this test.
bool IsRecordVisible(const Thing& thing)
{
    const MapThing* record = thing.GetMapThing();
    return record == nullptr || record->mDef.mVisible;
}

// The colour of a thing under the mouse or in an adding drag box.
Color HoverColor(const Thing& thing)
{
    // Tested before the groups, so an inactive thing shows as inactive however many groups it is
    // in.
    if (!IsActive(thing))
        return kHoverInactiveColor;
    // No group and one group look the same; the second group changes the colour.
    return thing.mGroupNames.size() < 2 ? kHoverColor : kHoverInGroupsColor;
}

// Tells HighlightThing whether the sprite itself can carry the highlight. Anything refused here
// gets an outline instead, so that things with nothing to see on screen can still be found.
bool IsVisibleSprite(const Thing& thing)
{
    const ThingData* data = thing.GetData();
    if (data != nullptr && data->mHasModelAnimation)
        return false;
    if (!thing.HasVisibleColor() || thing.mAnimation == nullptr)
        return false;
    const AnimationData* animation = thing.mAnimation->Data();
    // One zero scale is enough to refuse: an animation growing from 0 to 1 is outlined for its
    // whole life. An animation without data counts as visible.
    return animation == nullptr || (animation->mDef.mStartScale != 0.0f && animation->mDef.mEndScale != 0.0f);
}

// Gives the value part of the label that DrawSelectedThing puts above a thing.
std::string PropertyText(const EditedProperty& property)
{
    switch (property.mValue.GetType())
    {
    case TypeId::Bool:
    case TypeId::Int32:
    case TypeId::String:
    case TypeId::StringId:
        return property.mValue.ToDisplayString();
    case TypeId::Float:
    {
        // The largest float has 39 digits before the point, so with sign, point and two decimals
        // it still fits in 64 characters.
        char text[64];
        std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(property.mValue.ToFloat()));
        return text;
    }
    default:
        // A type without a case is reported and yields an empty text, so the label ends after the
        // equals sign. A new editable type needs a case above.
        VEL_REPORT("false", nullptr, "Unsupported type to display");
        return std::string();
    }
}

// Draws an arrow from each attached child to its parent and queues its number in sDebugLabels,
// then draws the queued labels after all the arrows. While the attach key is held, the selected
// things also get arrows to the cursor.
void DrawAttachmentLinks(World& world)
{
    const Camera& camera = Camera::Instance();
    ObstacleManager* obstacles = ObstacleManager::Instance();
    if (obstacles == nullptr)
        return;
    const float zs = GetWorldToScreenScale();
    for (const auto& [id, thing] : world.mThings)
    {
        Obstacle* parent = thing != nullptr ? thing->cast<Obstacle>() : nullptr;
        // The parent alone decides whether links are drawn: a child in view whose parent is
        // outside the view gets no arrow.
        if (parent == nullptr || !camera.IntersectsView(parent->GetVisibleRect(false)))
            continue;
        for (size_t j = 0; j < parent->mChildren.size(); ++j)
        {
            Obstacle* child = obstacles->GetObstacle(parent->mChildren[j]);
            // A child id may no longer resolve to an obstacle. One visible end is enough to keep
            // the link.
            if (child == nullptr || (!IsRecordVisible(*child) && !IsRecordVisible(*parent)))
                continue;
            // Each end is converted with its own parallax, so the arrow meets both things where
            // they appear even when their parallax differs.
            const Vector2 a = camera.WorldToScreenParallax(GetSelectionPoint(*child), GetThingParallax(*child));
            const Vector2 b = camera.WorldToScreenParallax(GetSelectionPoint(*parent), GetThingParallax(*parent));
            DrawLinkArrow(a, b, kLinkColor);
            char text[32];
            // The number is the child's index in the parent's list, counted from 0. Skipped
            // children keep theirs: if child 1 is hidden along with the parent, the labels read 0
            // and 2.
            std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(j));
            // Placed three quarters of the way towards the parent, then shifted sideways and up to
            // stay off the arrow.
            sDebugLabels.push_back({text, kLinkColor, Vector2Lerp(a, b, 0.75f) + Vector2(20.0f, -20.0f * zs)});
        }
    }
    for (const DebugLabel& label : sDebugLabels)
        DrawDebugText(label.mText, label.mPosition, label.mColor, 1.0f);
    // Without this the labels would pile up from frame to frame. Clearing keeps the vector's
    // memory for the next frame; ReleaseDebugLabels gives it back.
    sDebugLabels.clear();
    if (sAttachKeyHeld)
        ForEachSelected(&DrawAttachArrow);
}

// Shows one ruler at a time: the length ruler wins over the height ruler when both have a start. A
// start equal to a default Vector2 means that ruler is not in use.
void DrawMeasurements(const PlayerCursor& cursor)
{
    const Camera& camera = Camera::Instance();
    const float zs = GetWorldToScreenScale();
    char text[64];
    if (sRulerStart != Vector2())
    {
        const Vector2 start = sRulerStart;
        Vector2 end;
        if (ConfigOptions::GamepadCursorControl)
        {
            // Under gamepad control the line ends at the cursor's own position and keeps its plain
            // thickness; the other branch measures to the cursor's world position.
            end = cursor.mPosition;
            DrawManager::DrawLine(start, end, kMeasureThickness, kLengthColor, true, 1.0f, 0.0f);
        }
        else
        {
            end = cursor.GetWorldPosition();
            // Dividing by the scale keeps the line equally thick on screen at every zoom: at scale
            // 2 it is 2 units thick in the world and 4 on screen.
            DrawManager::DrawLine(start, end, kMeasureThickness / zs, kLengthColor, false, 1.0f, 0.0f);
        }
        // The cast drops the fraction, so 99.9 reads as 99.
        std::snprintf(text, sizeof(text), "Length: %d", static_cast<int32_t>(Vector2Length(end - start)));
        DrawOverlayText(text, cursor.mPosition + kCursorTextOffset);
    }
    else if (sRulerZStart != Vector2())
    {
        const Vector2 start = sRulerZStart;
        // The end takes the start's x, so the line stays vertical however far the mouse moves
        // sideways.
        const Vector2 end(start.x, cursor.GetWorldPosition().y);
        DrawManager::DrawLine(start, end, kMeasureThickness / zs, kHeightColor, false, 1.0f, 0.0f);
        // Measuring up or down gives the same positive number: a y difference of 50 either way
        // reads as 57.
        std::snprintf(text, sizeof(text), "Height: %d",
                      static_cast<int32_t>(std::fabs(end.y - start.y) * kHeightUnfold));
        DrawOverlayText(text, camera.WorldToScreen(end) + kCursorTextOffset);
    }
}

}  // namespace

// Picks one of three ways to mark a thing and, when a recorder is set, tells it the choice just
// before drawing. Thickness and threshold matter only to the glow; the outline and the tint ignore
// them.
void HighlightThing(const Thing& thing, Color colour, float thickness, float threshold)
{
    if (!IsVisibleSprite(thing))
    {
        if (sHighlightRecorder)
            sHighlightRecorder(thing, colour, HighlightKind::Outline);
        DrawThingOutline(thing, colour);
    }
    else if (ConfigOptions::EditorSelectionAsHighlight)
    {
        if (sHighlightRecorder)
            sHighlightRecorder(thing, colour, HighlightKind::Tint);
        const_cast<Thing&>(thing).DrawTinted(colour);
    }
    else
    {
        if (sHighlightRecorder)
            sHighlightRecorder(thing, colour, HighlightKind::Glow);
        thing.DrawHighlight(colour, thickness, threshold, true, true);
    }
}

// Marks one selected thing and labels it with its last edit. The colour is settled by overwriting,
// so the later tests win: groups, then reference thing, then inactive, then about to be
// deselected. Reordering the tests changes what the user sees.
void DrawSelectedThing(const SelectedThingDrawContext& context, Thing& thing)
{
    // Leaves before the hover flag is set. The hover code in DrawSelectionProperties tests the
    // animation as well, so such a thing is not highlighted there either.
    if (thing.mAnimation == nullptr)
        return;
    Color colour = thing.mGroupNames.size() < 2 ? kSelectedColor : kSelectedInGroupsColor;
    // The flag is raised here and never lowered, so the caller has to start it at false for every
    // frame.
    if (thing.mId == sHoveredId && context.mHoveredIsSelected != nullptr)
        *context.mHoveredIsSelected = true;
    if (thing.mId == sReferenceThingId)
        colour = kReferenceColor;
    if (!IsActive(thing))
        colour = kInactiveColor;
    // Only the selection point counts: a thing that merely overlaps the drag box keeps its other
    // colour.
    if (!context.mDragBox.empty() && sLassoInSelection &&
        Polygon::ContainsPoint(context.mDragBox, GetSelectionPoint(thing)))
        colour = kDeselectingColor;
    HighlightThing(thing, colour, context.mOutlineThickness, context.mOutlineThreshold);

    const auto edited = sLastEditedProperties.find(thing.mId);
    if (edited == sLastEditedProperties.end())
        return;
    // A float property named Scale with the value 1.5 reads "Scale = 1.50".
    const std::string label = edited->second.mName + " = " + PropertyText(edited->second);
    Vector2 offset(0.0f, 20.0f);
    DrawLabelAboveThing(thing, label, offset);
}

// Runs once per selected thing from DrawAttachmentLinks, so it looks the cursor up itself and
// draws nothing when there is none.
void DrawAttachArrow(Thing& thing)
{
    const PlayerCursor* cursor = CursorManager::GetMouseCursor();
    if (cursor == nullptr)
        return;
    // The cursor position is in screen coordinates, so the thing's point has to be converted
    // before the two can be joined.
    const Vector2 from = Camera::Instance().WorldToScreenParallax(GetSelectionPoint(thing), GetThingParallax(thing));
    DrawLinkArrow(from, cursor->mPosition, kAttachGestureColor);
}

void DrawTallnessLine(Thing& thing)
{
    const MapThing* record = thing.GetMapThing();
    // An attached thing gets no line, and without a record there is no tallness to read.
    if (record == nullptr || record->mDef.mAttachToID != 0)
        return;
    const Vector2 location = thing.GetLocation();
    // The top has the smaller y, so a positive tallness runs up from the thing's location and a
    // tallness of 0 gives a line of no length.
    const Vector2 top = location - Vector2(0.0f, record->mDef.mTallness * kIsoHeightFactor);
    DrawManager::DrawLine(location, top, kMeasureThickness, kTallnessColor, false, 1.0f, 0.0f);
}

// Draws the whole overlay for one frame. Selected things come first because that pass finds out
// whether the hovered thing is among them; links, drag box, lights and cursor texts follow.
void DrawSelectionProperties(uint8_t effect)
{
    if (IsOverlayBlocked())
        return;
    if (sQuadTree.has_value() && ConfigOptions::DebugDrawLiveEditorQuadTree)
        sQuadTree->DebugDraw();
    ProfileZone zone;
    ProfileZone::Begin(zone, "LiveEditorDraw", __FILE__, __LINE__);

    Vector2 panel = kPanelPosition;
    if (DebugFunctions::IsDrawSortingIssuesOpen())
        panel = WorldDebug::DrawDebugSortPanel(effect, panel);
    (void)panel;

    // Empty when no drag box is open; the tests below use that to tell dragging from hovering.
    const std::vector<Vector2> box = GetLassoPolygon();
    bool hoveredIsSelected = false;
    // Holds a pointer to the local flag, so the context must not outlive this call.
    const SelectedThingDrawContext context{&hoveredIsSelected, box, ConfigOptions::EditorOutlineThickness,
                                           ConfigOptions::EditorOutlineThreshold};
    ForEachSelected([&context](Thing& thing) { DrawSelectedThing(context, thing); });
    // The debug-info panel describes the first selected thing; it keeps its "Scale Info" state
    // across selections.
    static ThingDebugInfoState sDebugInfoState;
    if (DebugGui2::IsFrameOpen())
    {
        const Thing* first = nullptr;
        // The walk visits the whole selection, so the null test is what keeps the first thing from
        // being replaced by later ones.
        ForEachSelected([&first](Thing& thing) {
            if (first == nullptr)
                first = &thing;
        });
        if (first != nullptr)
            DrawThingDebugInfo(sDebugInfoState, *first);
    }

    World* world = World::Instance();
    // An adding box takes the place of the hover highlight. During a deselecting box this test
    // fails, so the thing under the mouse is still handled below.
    if (!box.empty() && !sLassoInSelection)
    {
        for (Thing* thing : GetPolygonCandidates(box))
            HighlightThing(*thing, HoverColor(*thing), context.mOutlineThickness, context.mOutlineThreshold);
    }
    else if (sHoveredId != 0 && world != nullptr)
    {
        // The hovered id can outlast its thing, so it is looked up again each frame and a failed
        // lookup draws nothing.
        if (Thing* hovered = world->GetThing(sHoveredId))
        {
            // A selected thing already wears its state colour, which the hover colour would cover.
            if (!hoveredIsSelected && hovered->mAnimation != nullptr)
            {
                HighlightThing(*hovered, HoverColor(*hovered), context.mOutlineThickness, context.mOutlineThreshold);
                if (ConfigOptions::DebugDrawLiveEditorQuadTree)
                    DrawOutlineLoop(GetSelectionOutline(*hovered->mAnimation), kPickingOutlineColor,
                                    GetThingParallax(*hovered), 2.0f);
            }
            // Outside the test above, so a selected thing shows its name and id too.
            if (ConfigOptions::EditorPreviewNameAndId)
            {
                char text[160];
                // A long name is cut to fit the buffer, and then the id may be lost from the end.
                std::snprintf(text, sizeof(text), "%s (%d)", hovered->GetName().c_str(), hovered->mId);
                Vector2 offset;
                DrawLabelAboveThing(*hovered, text, offset);
            }
        }
    }

    if (ConfigOptions::AttachmentMode && world != nullptr)
        DrawAttachmentLinks(*world);

    if (!box.empty())
    {
        const Color colour = Color::WithAlpha(sLassoInSelection ? kDeselectBoxColor : kAddBoxColor, 0.5f);
        // The remainder closes the shape: with four corners, the last edge runs from corner 3 back
        // to corner 0.
        for (size_t i = 0; i < box.size(); ++i)
            DrawManager::DrawLine(box[i], box[(i + 1) % box.size()], kBoxThickness, colour, false, 1.0f, 0.0f);
    }

    if (sHighlightLights && world != nullptr)
    {
        for (const auto& [id, thing] : world->mThings)
        {
            // A null thing gives null data, so the test below stops before it touches the thing.
            const ThingData* data = thing != nullptr ? thing->GetData() : nullptr;
            if (data == nullptr || thing->GetMapThing() == nullptr || !thing->GetMapThing()->mDef.mVisible ||
                data->mDef.mLight == HashGuid())
                continue;
            // Drawn directly, not through HighlightThing, so lights always get the glow and the
            // recorder hears nothing of them.
            thing->DrawHighlight(kLightColor, context.mOutlineThickness, context.mOutlineThreshold, true, true);
        }
    }

    // Without a mouse cursor there is nothing to measure to and no cursor to write beside.
    if (const PlayerCursor* cursor = CursorManager::GetMouseCursor())
    {
        DrawMeasurements(*cursor);
        if (sTallnessStarted)
            ForEachUnfrozenSelected(&DrawTallnessLine);
        char text[96];
        if (ConfigOptions::GamepadCursorControl)
        {
            // Rounded to the nearest whole number, unlike the ruler texts: 12.6 reads as 13.
            std::snprintf(text, sizeof(text), "(X: %d, Y: %d)", static_cast<int32_t>(std::lround(cursor->mPosition.x)),
                          static_cast<int32_t>(std::lround(cursor->mPosition.y)));
            DrawOverlayText(text, cursor->mPosition + kCoordinateTextOffset);
        }
        // The coordinates sit 30 lower than this text, so both can be shown at once.
        if (sSpawnArmed)
            DrawOverlayText("Click To Place: " + sSwatchSpawnName, cursor->mPosition + kCursorTextOffset);
    }
    else if (sTallnessStarted)
    {
        // Tallness lines depend only on the things, so they are drawn without a cursor too.
        ForEachUnfrozenSelected(&DrawTallnessLine);
    }
}

void ReleaseDebugLabels()
{
    // Clearing would keep the capacity; swapping with an empty temporary frees the memory when the
    // temporary dies.
    std::vector<DebugLabel>().swap(sDebugLabels);
}

}  // namespace LiveEditor
}  // namespace vel
