// Property edits of the selection. An edit never changes a live thing directly: it changes the
// thing's map record and re-applies the whole record (ApplyMapThing). Each takes its undo snapshot
// before it starts and notes the last property changed on each thing.
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/LiveEditorQuadTree.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Light.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Systems/LightSystem.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingHandle.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/FileSystem.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace vel
{
namespace LiveEditor
{
namespace
{

// Changes the map records of the selected things and carries each change over to the live things.
// Most commands run through a few helpers that take the undo snapshot, walk the selection and call
// ApplyMapThing, which rebuilds the live state from the record and the thing's data. Commands that
// move things about a common centre, mean or fitted line work that value out before the first
// edit, because each edit shifts it. Sending the selection's data is put off by a countdown that
// UpdateSelectionData runs down.
constexpr double kEditorDegreesToRadians = 0.017453292519943295;
constexpr float kPiF = 3.14159265358979323846f;

int32_t MultiplyColourChannel(int32_t a, int32_t b)
{
    // 255 is neutral and the division drops the remainder: 128 times 128 gives 16384 / 255 = 64.
    // Two channels of at most 255 never give more than 255, so the result fits a byte.
    return a * b / 255;
}

Color MultiplyColour(Color a, Color b)
{
    return Color(static_cast<uint8_t>(MultiplyColourChannel(a.Red(), b.Red())),
                 static_cast<uint8_t>(MultiplyColourChannel(a.Green(), b.Green())),
                 static_cast<uint8_t>(MultiplyColourChannel(a.Blue(), b.Blue())),
                 static_cast<uint8_t>(MultiplyColourChannel(a.Alpha(), b.Alpha())));
}

MapThingDef& EditedDef(Thing& thing)
{
    // The thing must have a map record; there is no null check here.
    return thing.GetMapThing()->mDef;
}

// Note and re-apply, after the record of the thing changed.
void NoteAndApply(Thing& thing, const char* property, const Value& value)
{
    SetLastEditedProperty(thing, property, value);
    ApplyMapThing(thing);
}

void SnapshotAndEditUnfrozen(const std::function<void(Thing&)>& edit)
{
    // The snapshot has to come before the first edit, or undo would bring back values already
    // changed.
    RecordSelectionChange();
    ForEachUnfrozenSelected(edit);
}

// Runs the change on each thing's own colour, so a selection of mixed colours keeps its
// differences when brightened or darkened.
void ChangeColour(const std::function<Color(Color)>& change, bool resetHsv)
{
    SnapshotAndEditUnfrozen([&](Thing& thing) {
        MapThingDef& def = EditedDef(thing);
        def.mColor = change(def.mColor);
        if (resetHsv)
        {
            // The record's hue, saturation and value are added to those of the thing's data, so
            // zero leaves the data's own values.
            def.mHue = 0.0f;
            def.mSaturation = 0.0f;
            def.mValue = 0.0f;
        }
        NoteAndApply(thing, "Color", Value(FormatColorText(def.mColor)));
    });
    QueueSendSelectionData();
}

void ChangeParallax(const std::function<float(float)>& change)
{
    SnapshotAndEditUnfrozen([&](Thing& thing) {
        MapThing& record = *thing.GetMapThing();
        // The old amount must be read before it is overwritten: ReanchorParallax needs it to find
        // where the thing stood on screen.
        const float previous = record.GetParallaxAmount();
        record.SetParallaxAmount(change(previous));
        thing.ForgetDrawGridRect();
        ReanchorParallax(record, previous);
        NoteAndApply(thing, "Parallax", Value(record.GetParallaxAmount()));
    });
}

void MoveToGroupStep(int32_t step)
{
    RecordSelectionChange();
    const int32_t count = static_cast<int32_t>(sThingGroups.size());
    ForEachSelected([&](Thing& thing) {
        const int32_t index = FindThingGroupIndex(thing.GetGroup());
        // A group outside the list moves to the first one going up and stays going down.
        const int32_t next = index < 0 ? (step > 0 ? 0 : -1) : index + step;
        // A step past either end leaves the thing in its group: with three groups, index 2 and
        // step 1 give 3, which is not below the count.
        if (next >= 0 && next < count)
            SetThingGroup(thing, sThingGroups[static_cast<size_t>(next)].GetName());
    });
    QueueSendSelectionData();
    MarkUnsavedChanges();
}

// A line y = mSlope * x + mIntercept; the two numbers may be used as a line only when mDefined is
// true.
struct SelectionLineFit
{
    double mSlope = 0.0;
    double mIntercept = 0.0;
    // Fewer than two points, or all on one x: no slope.
    bool mDefined = false;
};

// Fits a least-squares line through the live locations using running sums. For (0, 1) and (2, 3)
// the sums are sx 2, sy 4, sxx 4, sxy 6, so the slope is (6 - 4) / (4 - 2) = 1 and the intercept 2
// - 1 = 1.
SelectionLineFit FitUnfrozenLocations()
{
    double sx = 0.0;
    double sy = 0.0;
    double sxx = 0.0;
    double sxy = 0.0;
    int32_t n = 0;
    ForEachUnfrozenSelected([&](Thing& thing) {
        const Vector2 p = thing.GetLocation();
        sx += p.x;
        sy += p.y;
        // Widened before multiplying, since a float product of large coordinates would already
        // have lost digits.
        sxx += static_cast<double>(p.x) * p.x;
        sxy += static_cast<double>(p.x) * p.y;
        ++n;
    });
    SelectionLineFit fit;
    if (n == 0)
        return fit;
    const double count = n;
    // Points all on one x make the divisor zero. In floating point that gives NaN or infinity
    // instead of a stop, and the isfinite checks below turn it into an undefined fit.
    fit.mSlope = (sxy - sx * sy / count) / (sxx - sx * sx / count);
    fit.mIntercept = sy / count - fit.mSlope * sx / count;
    fit.mDefined = n >= 2 && std::isfinite(fit.mSlope) && std::isfinite(fit.mIntercept);
    return fit;
}

// Averages the locations in the records, not the live ones the line fit reads. With nothing
// unfrozen the result is 0.
float MeanUnfrozen(bool useX)
{
    double sum = 0.0;
    int32_t n = 0;
    ForEachUnfrozenSelected([&](Thing& thing) {
        const Vector2 location = EditedDef(thing).mLocation;
        sum += useX ? location.x : location.y;
        ++n;
    });
    return n > 0 ? static_cast<float>(sum / n) : 0.0f;
}

// Keeps each record's x and computes y from it. It applies the record directly, so the last edited
// property stays as it was.
void SetUnfrozenY(const std::function<float(float)>& yOfX)
{
    SnapshotAndEditUnfrozen([&](Thing& thing) {
        MapThing& record = *thing.GetMapThing();
        record.SetLocationY(yOfX(record.mDef.mLocation.x));
        ApplyMapThing(thing);
    });
}

// Moves the point up by the thing's height, scaled by its parallax amount, so scaling and rotating
// turn about the raised point and not the spot on the ground.
Vector2 HeightAdjustedPivot(const MapThingDef& def, Vector2 location)
{
    return {location.x, location.y - def.mOffsetZ * kIsoHeightFactor * def.mParallaxAmount};
}

void FlipHorizontalOnSelection()
{
    auto flip = [](Thing& thing) {
        MapThingDef& def = EditedDef(thing);
        def.mFlipHorizontal = !def.mFlipHorizontal;
        // Mirroring reverses the turn: 30 degrees goes in as 330. The skew is mirrored about 90,
        // so 20 becomes 160 and a second flip brings back 20.
        def.mAngle = WrapDegrees(360.0f - def.mAngle);
        def.mSkewAngle = 180.0f - def.mSkewAngle;
    };
    if (ConfigOptions::SelectionRelativeEditing)
    {
        // Taken once before the loop; read inside it, the centre would drift as things move.
        const Vector2 centre = GetSelectionCenter();
        SnapshotAndEditUnfrozen([&](Thing& thing) {
            flip(thing);
            MapThingDef& def = EditedDef(thing);
            // Mirrors x about the centre: with the centre at 100, a thing at 70 goes to 130. The y
            // stays.
            thing.GetMapThing()->SetLocation({2.0f * centre.x - def.mLocation.x, def.mLocation.y});
            NoteAndApply(thing, "FlipHorizontal", Value(def.mFlipHorizontal));
        });
        return;
    }
    // Without relative editing things flip in place, and the walk is over ForEachSelected instead
    // of the unfrozen things.
    RecordSelectionChange();
    ForEachSelected([&](Thing& thing) {
        flip(thing);
        NoteAndApply(thing, "FlipHorizontal", Value(EditedDef(thing).mFlipHorizontal));
    });
}

}  // namespace

// Brings the live thing in line with its record. Nothing is carried over from the previous edit:
// scale, colour and the rest are computed afresh from data and record, so applying the same record
// twice does not add up. A disposed thing or one without a record is left alone.
void ApplyMapThing(Thing& thing)
{
    if (thing.mDisposed || thing.GetMapThing() == nullptr)
        return;
    MapThing* record = thing.GetMapThing();
    const MapThingDef& def = record->mDef;
    ThingData* data = thing.GetData();
    thing.InitLightOccluder(data, record);
    thing.SetLocation(def.mLocation);
    thing.SetZLocation(def.mOffsetZ);
    const float dataScale = data != nullptr ? data->mDef.mScale : 1.0f;
    // The record's scale multiplies the data's: 2 in the data and 1.5 in the record show as 3.
    thing.SetScale(dataScale * def.mScale, true);
    thing.UpdateTallness();
    if (BodyComponent* body = thing.mBody)
    {
        const Color dataColour = data != nullptr ? data->mDef.mColor : Color(0xFFFFFFFFu);
        body->SetColor(MultiplyColour(dataColour, def.mColor));
        const float hue = data != nullptr ? data->mDef.mHue : 0.0f;
        const float saturation = data != nullptr ? data->mDef.mSaturation : 0.0f;
        const float value = data != nullptr ? data->mDef.mValue : 0.0f;
        body->SetHsv(Vector4{hue + def.mHue, saturation + def.mSaturation, value + def.mValue, 0.0f});
        // A negative ambient in the record means the data's value is used, if the thing has data.
        body->SetAmbient(def.mAmbient < 0.0f && data != nullptr ? data->mDef.mAmbient : def.mAmbient);
        body->SetSkewAngle(static_cast<float>(def.mSkewAngle * kEditorDegreesToRadians));
        body->SetSkewScale(def.mSkewScale);
        body->SetIntensity(def.mIntensity);
    }
    const float angle = static_cast<float>(def.mAngle * kEditorDegreesToRadians);
    // Units take their angle through SnapToAngle, all other things through SetAngle.
    if (Unit* unit = thing.cast<Unit>())
        unit->SnapToAngle(angle);
    else
        thing.SetAngle(angle);
    if (BodyComponent* body = thing.mBody)
    {
        // The flip calls toggle, so each runs only when the body differs from the record;
        // otherwise every apply would turn the thing over again.
        if (body->IsFlippedHorizontally() != def.mFlipHorizontal)
            body->FlipHorizontal();
        if (body->IsFlippedVertically() != def.mFlipVertical)
            body->FlipVertical();
    }
    thing.mVisible = def.mVisible;
    thing.UpdateDrawGrid();

    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (groups != nullptr)
    {
        // The record leaves every group before the names are set, then joins only the one GetGroup
        // answers, so a change of group leaves no entry behind in the old one.
        for (const MapThingGroup& group : groups->GetGroups())
            const_cast<MapThingGroup&>(group).RemoveThing(record);
    }
    thing.SetGroups(def.mGroupNames);
    if (groups != nullptr)
    {
        if (MapThingGroup* group = groups->GetGroup(thing.GetGroup()))
            group->AddThing(record);
    }
    DrawGridManager::QueueRemove(ThingHandle(&thing));
    if (thing.mLight != nullptr)
    {
        if (LightSystem* lights = World::GetLightSystem())
            lights->MarkOwnerDirty(thing.mLight);
    }
    if (Obstacle* obstacle = thing.cast<Obstacle>())
        AddAttachmentFamilyToDrawSystems(*obstacle);
    // The edit may have changed the thing's place or size, so it goes into the picking tree again.
    // With no tree there is nothing to do: picking builds one when needed.
    if (sQuadTree.has_value())
        sQuadTree->Insert(thing.mId);
}

void SetLastEditedProperty(const Thing& thing, const char* name, const Value& value)
{
    // One entry per thing id; a later edit replaces the earlier one.
    sLastEditedProperties[thing.mId] = EditedProperty{name, value};
}

// Keeps the thing at the same spot on screen when its parallax changes: to screen with the old
// amount, back to world with the new. The record must already hold the new amount.
void ReanchorParallax(MapThing& record, float previousAmount)
{
    const Camera& camera = Camera::Instance();
    const Vector2 screen = camera.WorldToScreenParallax(record.mDef.mLocation, previousAmount);
    record.SetLocation(camera.ScreenToWorldParallax(screen, record.GetParallaxAmount()));
}

void QueueSendSelectionData()
{
    // Each call starts the wait again, so a burst of edits ends in one send after the last of
    // them.
    sSelectionDataDelay = kSelectionDataDelay;
}

void UpdateSelectionData(float frameSeconds)
{
    // Zero or less means nothing is waiting. With 0.03 seconds left and frames of 0.016, the first
    // frame leaves 0.014 and the second falls below zero and sends, once.
    if (sSelectionDataDelay <= 0.0f)
        return;
    sSelectionDataDelay -= frameSeconds;
    if (sSelectionDataDelay <= 0.0f)
        SendSelectionData();
}

std::string FormatColorText(Color color)
{
    char text[96];
    snprintf(text, sizeof(text), "(Red: %d Green: %d Blue: %d Alpha: %d)", color.Red(), color.Green(), color.Blue(),
             color.Alpha());
    return text;
}

int32_t CountSelectedInGroup(HashGuid group)
{
    int32_t count = 0;
    ForEachSelected([&](Thing& thing) {
        // Counts only things whose first group is this one; CountSelectedWithGroup counts
        // membership in any position.
        if (thing.GetMapThing() != nullptr && thing.GetMapThing()->GetFirstGroup() == group)
            ++count;
    });
    return count;
}

int32_t CountSelectedWithGroup(HashGuid group)
{
    int32_t count = 0;
    ForEachSelected([&](Thing& thing) {
        if (thing.GetMapThing() != nullptr && thing.GetMapThing()->IsInGroup(group))
            ++count;
    });
    return count;
}

// Replaces every occurrence in the first readable file that contains the old text, so the order of
// the paths decides which file changes. Returns true only after a successful write.
bool ReplaceTextInFirstFile(const std::vector<std::string>& paths, const std::string& oldText,
                            const std::string& newText)
{
    // An empty search text matches at every position, and the loop below would never end.
    if (oldText.empty())
        return false;
    for (const std::string& path : paths)
    {
        // Binary mode keeps the file's line endings as they are.
        std::ifstream in(path, std::ios::binary);
        if (!in)
            continue;
        std::ostringstream buffer;
        buffer << in.rdbuf();
        std::string text = buffer.str();
        if (text.find(oldText) == std::string::npos)
            continue;
        // The search goes on behind the inserted text, so a new text that contains the old one is
        // not replaced again: "a" to "aa" turns "ba" into "baa" and stops.
        for (size_t at = text.find(oldText); at != std::string::npos; at = text.find(oldText, at + newText.size()))
            text.replace(at, oldText.size(), newText);
        // A failed write ends the search; later paths are not tried.
        if (!WriteFileCrashSafe(path, std::string_view(text)))
            return false;
        DebugPrintf(kDebugPrintCategoryDefault, "Changes saved to %s", path.c_str());
        return true;
    }
    return false;
}

void ScaleSelection(float factor, bool recordUndo)
{
    if (factor < kMinScaleFactor)
    {
        VEL_REPORT("scalar >= M_EPSILON_F", nullptr, "bad scalar (%f)", static_cast<double>(factor));
        factor = kMinScaleFactor;
    }
    const Vector2 centre = GetSelectionCenter();
    // A single thing has no spacing to others to scale, so it keeps its location.
    const bool relative = ConfigOptions::SelectionRelativeEditing && GetSelectionCount() >= 2;
    // Callers that repeat the edit, as a drag does, can pass false and keep the whole run under
    // one snapshot.
    if (recordUndo)
        RecordSelectionChange();
    ForEachUnfrozenSelected([&](Thing& thing) {
        MapThing& record = *thing.GetMapThing();
        const float before = record.mDef.mScale;
        record.SetScale(before * factor);
        if (relative)
        {
            // The ratio comes from the scale the record holds after SetScale, so the spacing
            // follows that value even if it differs from the requested one. A thing 10 right of
            // the centre with a ratio of 1.5 moves 5 further out.
            const float ratio = record.mDef.mScale / before;
            const Vector2 d = HeightAdjustedPivot(record.mDef, record.mDef.mLocation) - centre;
            // A drag's first frame scales by 1: a record left where it is is not set again (one at
            // the origin would report a move to (0, 0)).
            const Vector2 offset = d * ratio - d;
            if (offset != Vector2())
                record.SetLocation(record.mDef.mLocation + offset);
        }
        NoteAndApply(thing, "Scale", Value(record.mDef.mScale));
    });
}

// Takes the angle in radians, while the record stores degrees. No undo snapshot is taken here, so
// a caller that wants an undo step records it first.
void RotateSelection(float angle)
{
    if (angle == 0.0f)
        return;
    const Vector2 centre = GetSelectionCenter();
    const bool relative = ConfigOptions::SelectionRelativeEditing && GetSelectionCount() >= 2;
    ForEachUnfrozenSelected([&](Thing& thing) {
        MapThing& record = *thing.GetMapThing();
        // Goes to radians, adds and goes back: 90 degrees plus half of pi gives 180 before
        // wrapping.
        record.mDef.mAngle = WrapDegrees((record.mDef.mAngle * kPiF / 180.0f + angle) * 180.0f / kPiF);
        if (relative)
        {
            const Vector2 world = thing.GetLocation();
            const Vector2 d = HeightAdjustedPivot(record.mDef, world) - centre;
            const Vector2 turned = RotateVector(d, -angle);
            // Only the difference between the turned and the unturned arm is added, so the height
            // shift inside d does not end up in the stored location.
            record.SetLocation(world + (turned - d));
        }
        NoteAndApply(thing, "Angle", Value(record.mDef.mAngle));
    });
}

void OffsetSelectionZ(float delta, bool recordUndo)
{
    if (recordUndo)
        RecordSelectionChange();
    ForEachUnfrozenSelected([&](Thing& thing) {
        EditedDef(thing).mOffsetZ += delta;
        NoteAndApply(thing, "OffsetZ", Value(EditedDef(thing).mOffsetZ));
    });
}

void ResetSelectionOffsetZ()
{
    SnapshotAndEditUnfrozen([](Thing& thing) {
        EditedDef(thing).mOffsetZ = 0.0f;
        NoteAndApply(thing, "OffsetZ", Value(0.0f));
    });
}

void AdjustSelectionTallness(float delta, bool recordUndo)
{
    if (recordUndo)
        RecordSelectionChange();
    ForEachUnfrozenSelected([&](Thing& thing) {
        // Attached things keep their tallness. The return leaves only the lambda, and the walk
        // goes on with the next thing.
        if (EditedDef(thing).mAttachToID != 0)
            return;
        EditedDef(thing).mTallness += delta;
        NoteAndApply(thing, "Tallness", Value(EditedDef(thing).mTallness));
    });
}

void ResetSelectionTallness()
{
    SnapshotAndEditUnfrozen([](Thing& thing) {
        if (EditedDef(thing).mAttachToID != 0)
            return;
        EditedDef(thing).mTallness = 0.0f;
        NoteAndApply(thing, "Tallness", Value(0.0f));
    });
}

void ResetSelectionScale()
{
    SnapshotAndEditUnfrozen([](Thing& thing) {
        // As the record's scale is a factor, 1 shows the thing at its data's scale.
        thing.GetMapThing()->SetScale(1.0f);
        NoteAndApply(thing, "Scale", Value(1.0f));
    });
}

void SelectionAngleReset()
{
    SnapshotAndEditUnfrozen([](Thing& thing) {
        EditedDef(thing).mAngle = 0.0f;
        NoteAndApply(thing, "Angle", Value(0.0f));
    });
}

void ColorSelectionUp()
{
    ChangeColour([](Color c) { return Color::Brighten(c, kColorStep); }, false);
}

void ColorSelectionDown()
{
    ChangeColour([](Color c) { return Color::Darken(c, kColorStep); }, false);
}

void ResetSelectionColor()
{
    // White is neutral in the colour product, so the data's own colour shows again; the true also
    // clears the record's hue, saturation and value.
    ChangeColour([](Color) { return Color(255, 255, 255, 255); }, true);
}

void SelectionParallaxUp()
{
    ChangeParallax([](float amount) { return amount + kParallaxStep; });
}

void SelectionParallaxDown()
{
    ChangeParallax([](float amount) { return amount - kParallaxStep; });
}

void SelectionParallaxReset()
{
    // Ignores the current amount. The thing still goes through ReanchorParallax, so it stays put
    // on screen.
    ChangeParallax([](float) { return 1.0f; });
}

void SelectionGroupUp()
{
    MoveToGroupStep(1);
}

void SelectionGroupDown()
{
    MoveToGroupStep(-1);
}

void SelectionGroupStanding()
{
    RecordSelectionChange();
    const int32_t index = FindThingGroupIndex(HashGuid("Standing"));
    // With no "Standing" entry in the list no thing changes its group.
    if (index >= 0)
    {
        const HashGuid standing = sThingGroups[static_cast<size_t>(index)].GetName();
        ForEachSelected([standing](Thing& thing) { SetThingGroup(thing, standing); });
    }
    QueueSendSelectionData();
    MarkUnsavedChanges();
}

void FlipSelectionHorizontal()
{
    FlipHorizontalOnSelection();
}

// Flips a random part of the selection by making that part the selection, running the normal flip
// on it and then stepping the selection history back. With relative editing, the mirror line is
// therefore the centre of the picked things.
void FlipHorizontalRandom()
{
    // Picks are gathered first, so the selection does not change while it is being walked.
    std::vector<Thing*> picked;
    ForEachSelected([&picked](Thing& thing) {
        if (RandomCoinFlip())
            picked.push_back(&thing);
    });
    ClearSelection(true);
    for (Thing* thing : picked)
        AddToSelection(thing);
    FlipHorizontalOnSelection();
    UndoSelectionHistory();
}

void FlipSelectionVertical()
{
    const bool relative = ConfigOptions::SelectionRelativeEditing;
    const Vector2 centre = GetSelectionCenter();
    RecordSelectionChange();
    ForEachSelected([&](Thing& thing) {
        MapThingDef& def = EditedDef(thing);
        def.mFlipVertical = !def.mFlipVertical;
        // Mirrors y about the centre taken before the loop: centre 50 and y 20 give 80. Unlike the
        // horizontal flip, angle and skew stay as they are.
        if (relative)
            thing.GetMapThing()->SetLocation({def.mLocation.x, 2.0f * centre.y - def.mLocation.y});
        NoteAndApply(thing, "FlipVertical", Value(def.mFlipVertical));
    });
}

void AlignVertical()
{
    // Leaves before the snapshot, so a selection too small to align adds no undo step.
    if (GetSelectionCount() < 2)
        return;
    // Sharing one x puts the things on a vertical line: 10, 20 and 60 all become 30.
    const float mean = MeanUnfrozen(true);
    SnapshotAndEditUnfrozen([mean](Thing& thing) {
        thing.GetMapThing()->SetLocationX(mean);
        ApplyMapThing(thing);
    });
}

void AlignHorizontal()
{
    if (GetSelectionCount() < 2)
        return;
    // The counterpart of AlignVertical: one common y, while each x stays.
    const float mean = MeanUnfrozen(false);
    SnapshotAndEditUnfrozen([mean](Thing& thing) {
        thing.GetMapThing()->SetLocationY(mean);
        ApplyMapThing(thing);
    });
}

void AlignIsometric()
{
    if (GetSelectionCount() < 2)
        return;
    const SelectionLineFit fit = FitUnfrozenLocations();
    // Any slope that is not above 0, an undefined one included, takes the falling diagonal.
    const float slope = fit.mSlope > 0.0 ? kIsoSlope : -kIsoSlope;
    const Vector2 centre = GetSelectionCenter();
    // Chosen so the line runs through the selection's centre: with a slope of 0.5 and a centre of
    // (100, 60) the intercept is 10, and a thing at x 120 gets y 70.
    const float intercept = centre.y - slope * centre.x;
    SetUnfrozenY([slope, intercept](float x) { return slope * x + intercept; });
}

void AlignToFittedLine()
{
    if (GetSelectionCount() < 2)
        return;
    const SelectionLineFit fit = FitUnfrozenLocations();
    // Things stacked on one x have no usable slope, so they stay where they are and no snapshot is
    // taken.
    if (!fit.mDefined)
        return;
    // Capturing the fit by reference works because SetUnfrozenY finishes all its edits before it
    // returns.
    SetUnfrozenY([&fit](float x) { return static_cast<float>(fit.mSlope * x + fit.mIntercept); });
}

}  // namespace LiveEditor
}  // namespace vel
