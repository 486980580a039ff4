#pragma once
// ThingData: the definition block that every kind of world object shares: its look (graphic, model,
// colour, mesh kind, sort mode), its size (extent polygon, size, offsets, scales, selection area),
// how physics treats it, its sounds and effects, how it occludes, and whether it can be used (its
// interaction block). It has no name and no virtual table: unit, obstacle and projectile records
// each own one through a pointer, read from their "Thing" object. A record that inherits copies
// its parent's block first, so its own "Thing" object changes only the keys it names.
//
// A block owns its two lists and its InteractData; copies never share the InteractData. Things
// and components that use a block hold plain pointers and never free it. A block has no lock: it
// is read on the loading thread, then used read-only (single fields may be changed by name).
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/FieldTableMembers.h"
#include "Code/DataStructures/ThingEnums.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace vel
{

struct FieldTable;
struct InteractData;
struct PropertyInfo;
struct VBF_ReadContext;

// One entry of a thing's "Using" list: a name with a scale.
#define VEL_USING_ENTRY_FIELDS(X)                                   \
    X(Name, "Name", HashGuid, HashGuid(), IdOrNull, None, Count) \
    X(Scale, "Scale", float, 0.0f, Float, None, Count)

struct UsingEntry
{
    VEL_USING_ENTRY_FIELDS(VEL_FIELD_MEMBER)
};

// Every field's data key is its name (see FieldTable.h for the columns). Besides these keys the
// reader takes "Point" (as "Points"), "Usings" (as "Using"), "Width" and "Height" (for Size),
// "OffsetX" and "OffsetY" (for Offset) and "Material" (for Ambient).
#define VEL_THING_DATA_FIELDS(X)                                                                               \
    X(Points, "Points", std::vector<Vector2>, {}, Custom, None, Count)                                         \
    X(Using, "Using", std::vector<UsingEntry>, {}, Custom, None, Count)                                        \
    X(Interact, "Interact", InteractData*, nullptr, Custom, None, Count)                                        \
    X(Offset, "Offset", Vector2, Vector2(), Vector2, None, Count)                                              \
    X(Size, "Size", Vector2, Vector2(), Vector2, None, Count)                                                  \
    X(Graphic, "Graphic", HashGuid, ThingData::kBlankGraphic, Path, StringId, Animation)                       \
    X(ActiveGrannyAttachment, "ActiveGrannyAttachment", HashGuid, HashGuid(), Path, StringId, Animation)       \
    X(GrannyModel, "GrannyModel", HashGuid, HashGuid(), Path, StringId, Animation)                             \
    X(GrannyModelVerticalMask, "GrannyModelVerticalMask", float, 1.0f, Float, Float, Count)                    \
    X(AmbientSound, "AmbientSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)                  \
    X(ImpulsedFx, "ImpulsedFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                           \
    X(ImpulsedFxCooldown, "ImpulsedFxCooldown", float, 0.3f, Float, Float, Count)                              \
    X(FootstepSound, "FootstepSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)                \
    X(FootstepFxL, "FootstepFxL", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                         \
    X(FootstepFxR, "FootstepFxR", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                         \
    X(Tallness, "Tallness", float, 85.0f, Float, Float, Count)                                                 \
    X(RelativeExtentScale, "RelativeExtentScale", float, 0.0f, Float, Float, Count)                            \
    X(ExtentScale, "ExtentScale", float, 0.0f, Float, Float, Count)                                            \
    X(SortBoundsScale, "SortBoundsScale", float, 1.0f, Float, Float, Count)                                    \
    X(Radius, "Radius", float, 0.0f, Float, Float, Count)                                                      \
    X(SelectionRadius, "SelectionRadius", float, 0.0f, Float, Float, Count)                                    \
    X(SelectionWidth, "SelectionWidth", float, 0.0f, Float, Float, Count)                                      \
    X(SelectionHeight, "SelectionHeight", float, 0.0f, Float, Float, Count)                                    \
    X(SelectionShiftY, "SelectionShiftY", float, 0.0f, Float, Float, Count)                                    \
    X(Scale, "Scale", float, 1.0f, Float, Float, Count)                                                        \
    X(OffsetZ, "OffsetZ", float, 0.0f, Float, Float, Count)                                                    \
    X(OriginX, "OriginX", float, 0.0f, Float, Float, Count)                                                    \
    X(OriginY, "OriginY", float, 0.0f, Float, Float, Count)                                                    \
    X(Grip, "Grip", float, std::numeric_limits<float>::max(), Float, Float, Count)                             \
    X(Gravity, "Gravity", float, 8000.0f, Float, Float, Count)                                                 \
    X(TerminalVelocity, "TerminalVelocity", float, 9000.0f, Float, Float, Count)                               \
    X(UpwardTerminalVelocity, "UpwardTerminalVelocity", float, 9000.0f, Float, Float, Count)                   \
    X(ExternalForceMultiplier, "ExternalForceMultiplier", float, 1.0f, Float, Float, Count)                    \
    X(Color, "Color", ::vel::Color, ::vel::Color(0xFFFFFFFFu), Color, Color, Count)                            \
    X(Hue, "Hue", float, 0.0f, Float, Float, Count)                                                            \
    X(Saturation, "Saturation", float, 0.0f, Float, Float, Count)                                              \
    X(Value, "Value", float, 0.0f, Float, Float, Count)                                                        \
    X(OcclusionWidth, "OcclusionWidth", float, 0.0f, Float, Float, Count)                                      \
    X(OcclusionHeight, "OcclusionHeight", float, 0.0f, Float, Float, Count)                                    \
    X(OcclusionOpacity, "OcclusionOpacity", float, 0.0f, Float, Float, Count)                                  \
    X(OcclusionInterpolateDuration, "OcclusionInterpolateDuration", float, 0.0f, Float, Float, Count)          \
    X(OcclusionAreaScalar, "OcclusionAreaScalar", float, 1.0f, Float, Float, Count)                            \
    X(OcclusionOutlineRed, "OcclusionOutlineRed", float, 0.0f, Float, Float, Count)                            \
    X(OcclusionOutlineGreen, "OcclusionOutlineGreen", float, 0.0f, Float, Float, Count)                        \
    X(OcclusionOutlineBlue, "OcclusionOutlineBlue", float, 0.0f, Float, Float, Count)                          \
    X(OcclusionOutlineThickness, "OcclusionOutlineThickness", float, 0.0f, Float, Float, Count)                \
    X(OcclusionOutlineOpacity, "OcclusionOutlineOpacity", float, 0.0f, Float, Float, Count)                    \
    X(OcclusionOutlineThreshold, "OcclusionOutlineThreshold", float, 0.0f, Float, Float, Count)                \
    X(OcclusionOutlineDelay, "OcclusionOutlineDelay", float, 0.0f, Float, Float, Count)                        \
    X(OcclusionOutlineFadeSpeed, "OcclusionOutlineFadeSpeed", float, 0.0f, Float, Float, Count)                \
    X(OcclusionBaseAnim, "OcclusionBaseAnim", HashGuid, HashGuid(), IdOrNull, StringId, Animation)             \
    X(SortMode, "SortMode", ::vel::SortMode, ::vel::SortMode::Isometric, Enum, Enum8, Count)                   \
    X(AttachedAnim, "AttachedAnim", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                       \
    X(TouchdownSound, "TouchdownSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)              \
    X(OnTouchdownFxAnim, "OnTouchdownFxAnim", HashGuid, HashGuid(), IdOrNull, StringId, Animation)             \
    X(TouchdownGraphic, "TouchdownGraphic", HashGuid, HashGuid(), IdOrNull, StringId, Animation)               \
    X(Light, "Light", HashGuid, HashGuid(), PathText, StringId, Animation)                                     \
    X(MeshType, "MeshType", ::vel::MeshType, ::vel::MeshType::Vertical, Enum, Enum8, Count)                    \
    X(TimeModifierFraction, "TimeModifierFraction", float, 1.0f, Float, None, Count)                           \
    X(Ambient, "Ambient", float, 1.0f, Float, Float, Count)                                                    \
    X(GrannyMaskPulseSpeed, "GrannyMaskPulseSpeed", float, 0.0f, Float, None, Count)                           \
    X(GrannyMaskScrollSpeed, "GrannyMaskScrollSpeed", float, 0.0f, Float, None, Count)                         \
    X(GrannyMaskScrollSize, "GrannyMaskScrollSize", float, 0.2f, Float, None, Count)                           \
    X(GrannyMaskScrollAngle, "GrannyMaskScrollAngle", float, 0.0f, Float, None, Count)                         \
    X(GrannyMaskAlpha, "GrannyMaskAlpha", float, 0.0f, Float, Float, Count)                                    \
    X(HighPrioritySfx, "HighPrioritySfx", bool, false, Bool, None, Count)                                      \
    X(Invisible, "Invisible", bool, false, Bool, Bool, Count)                                                  \
    X(ImmuneToVacuum, "ImmuneToVacuum", bool, false, Bool, Bool, Count)                                        \
    X(ImmuneToForce, "ImmuneToForce", bool, false, Bool, Bool, Count)                                          \
    X(RotateGeometry, "RotateGeometry", bool, false, Bool, Bool, Count)                                        \
    X(MirrorGeometry, "MirrorGeometry", bool, false, Bool, Bool, Count)                                        \
    X(GeometryScaleY, "GeometryScaleY", float, 0.0f, Float, Float, Count)                                      \
    X(CreatesShadows, "CreatesShadows", bool, false, Bool, Bool, Count)                                        \
    X(StopsLight, "StopsLight", bool, false, Bool, Bool, Count)                                                \
    X(StopsUnits, "StopsUnits", bool, false, Bool, Bool, Count)                                                \
    X(StopsProjectiles, "StopsProjectiles", bool, false, Bool, Bool, Count)                                    \
    X(AddColor, "AddColor", bool, false, Bool, Bool, Count)                                                    \
    X(CanBeOccluded, "CanBeOccluded", bool, false, Bool, Bool, Count)                                          \
    X(CausesOcclusion, "CausesOcclusion", bool, false, Bool, Bool, Count)                                      \
    X(DrawEmbeddedBehind, "DrawEmbeddedBehind", bool, false, Bool, Bool, Count)                                \
    X(DrawVfxOnTop, "DrawVfxOnTop", bool, false, Bool, Bool, Count)                                            \
    X(UseBoundsForSortDrawArea, "UseBoundsForSortDrawArea", bool, false, Bool, Bool, Count)                    \
    X(UseScreenLocation, "UseScreenLocation", bool, false, Bool, Bool, Count)                                  \
    X(AllowDrawableCache, "AllowDrawableCache", bool, true, Bool, Bool, Count)                                 \
    X(DieOnTouchdown, "DieOnTouchdown", bool, false, Bool, Bool, Count)                                        \
    X(SpeechCapable, "SpeechCapable", bool, false, Bool, Bool, Count)                                          \
    X(AmbientSoundDistanceCheck, "AmbientSoundDistanceCheck", bool, false, Bool, Bool, Count)                  \
    X(TriggerOnSpawn, "TriggerOnSpawn", bool, true, Bool, None, Count)                                         \
    X(EditorOutlineDrawBounds, "EditorOutlineDrawBounds", bool, false, Bool, None, Count)

class ThingData
{
public:
    // The main animation of a thing whose data names none.
    static const HashGuid kBlankGraphic;

    struct Def
    {
        VEL_THING_DATA_FIELDS(VEL_FIELD_MEMBER)
    };

    ThingData() = default;
    // An independent copy: the source's lists and a block of its own for the interaction.
    ThingData(const ThingData& source);
    ThingData& operator=(const ThingData& source);
    ~ThingData();

    // Makes this block an independent copy of `source`.
    void Copy(const ThingData& source);
    // Frees the interaction block; a second call does nothing.
    void Release();
    // Applies the keys of a "Thing" object over what the block holds. Keys are matched by their
    // FNV-1a hash alone; any other key ("InheritFrom" included) is reported ("Unknown ThingData
    // attribute: %s"). "Width"/"Height" and "OffsetX"/"OffsetY" set Size and Offset only when those
    // are still (0, 0) after the block. "Points" empties the list once per block, then adds.
    // "Using" adds the entries whose names the list does not hold yet.
    void ReadProperties(const VBF_ReadContext& context, int32_t location);
    // Creates the interaction block when there is none, then reads the object into it.
    void ReadInteract(const VBF_ReadContext& context, int32_t location);

    // The 76 fields offered by name (exact text); anything else, the empty name included, answers
    // the default PropertyInfo: a block has no base fields.
    PropertyInfo GetFieldByName(const char* name);
    // Sets "SortMode" or "MeshType" from text, letter case ignored (an unknown text stores the first
    // value after its report) and answers true; false and no change for any other name.
    bool SetEnumFieldByName(const char* name, const char* text);
    // Appends the names the lookup offers, in declaration order; the vector is not emptied first.
    static void GetFieldNames(std::vector<const char*>& names);

    static const FieldTable& GetFieldTable();

    Def mDef;
    // Set once a model animation plays on a thing of this data: the live editor measures such a
    // thing by its model.
    bool mHasModelAnimation = false;
};

inline const HashGuid ThingData::kBlankGraphic = HashGuid::Intern("Blank");

// ThingData::ReadProperties of the object: a record's "Thing" key.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, ThingData& data);
// "Name" and "Scale" (exact text); other keys are skipped without a report.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, UsingEntry& entry);
// Adds the points of an array, or the one point of an object, after those in `points`; a null
// item adds (0, 0). Users expect at most Extents::kMaxPoints points: points past that are
// reported and dropped.
void VBF_DeserializePoints(const VBF_ReadContext& context, int32_t location, std::vector<Vector2>& points);

}  // namespace vel
