#pragma once
// InteractData: how a thing can be used by the player: from how far, whether it activates by
// itself, where its tooltip and highlight sit, what plays when it is used or refused, its cooldown
// and repeat timing. A plain block of values (no name, no registry entry, no pointers), copied
// whole; a thing block owns at most one, made on its "Interact" key. Numbers are kept as the data
// gives them (ArcDistance is not converted from degrees).
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/FieldTableMembers.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <limits>

namespace vel
{

struct FieldTable;
struct PropertyInfo;
struct VBF_ReadContext;

// Every field's data key is its name (see FieldTable.h for the columns).
#define VEL_INTERACT_DATA_FIELDS(X)                                                                  \
    X(Distance, "Distance", float, 0.0f, Float, Float, Count)                                        \
    X(DistanceZ, "DistanceZ", float, 0.0f, Float, Float, Count)                                      \
    X(ArcDistance, "ArcDistance", float, 0.0f, Float, Float, Count)                                  \
    X(AutoActivate, "AutoActivate", bool, false, Bool, Bool, Count)                                  \
    X(AutoActivateWithGamepad, "AutoActivateWithGamepad", bool, false, Bool, Bool, Count)            \
    X(CursorOnly, "CursorOnly", bool, false, Bool, Bool, Count)                                      \
    X(UseExtents, "UseExtents", bool, false, Bool, Bool, Count)                                      \
    X(UseTextBoxes, "UseTextBoxes", bool, true, Bool, Bool, Count)                                   \
    X(FreeFormSelectable, "FreeFormSelectable", bool, true, Bool, Bool, Count)                       \
    X(FreeFormSelectOffsetX, "FreeFormSelectOffsetX", float, 0.0f, Float, Float, Count)              \
    X(FreeFormSelectOffsetY, "FreeFormSelectOffsetY", float, 0.0f, Float, Float, Count)              \
    X(FreeFormSelectInputMultiplierX, "FreeFormSelectInputMultiplierX", float, 1.0f, Float, Float, Count) \
    X(FreeFormSelectInputMultiplierY, "FreeFormSelectInputMultiplierY", float, 1.0f, Float, Float, Count) \
    X(StartsUseable, "StartsUseable", bool, true, Bool, Bool, Count)                                 \
    X(UseableWhileInputDisabled, "UseableWhileInputDisabled", bool, false, Bool, Bool, Count)        \
    X(TooltipOffsetX, "TooltipOffsetX", float, 0.0f, Float, Float, Count)                            \
    X(TooltipOffsetY, "TooltipOffsetY", float, 0.0f, Float, Float, Count)                            \
    X(TooltipX, "TooltipX", float, 0.0f, Float, Float, Count)                                        \
    X(TooltipY, "TooltipY", float, 0.0f, Float, Float, Count)                                        \
    X(OffsetX, "OffsetX", float, 0.0f, Float, Float, Count)                                          \
    X(OffsetY, "OffsetY", float, 0.0f, Float, Float, Count)                                          \
    X(ExtentOffsetY, "ExtentOffsetY", float, 0.0f, Float, Float, Count)                              \
    X(MaxZ, "MaxZ", float, std::numeric_limits<float>::max(), Float, Float, Count)                   \
    X(UnuseableAnimation, "UnuseableAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation) \
    X(AutoUseFailedAnimation, "AutoUseFailedAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation) \
    X(VisualFx, "VisualFx", HashGuid, HashGuid(), IdOrNull, StringId, Animation)                     \
    X(DisabledUseSound, "DisabledUseSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound) \
    X(HighlightOnAnimation, "HighlightOnAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation) \
    X(HighlightOffAnimation, "HighlightOffAnimation", HashGuid, HashGuid(), IdOrNull, StringId, Animation) \
    X(Cooldown, "Cooldown", float, 0.0f, Float, Float, Count)                                        \
    X(StartsCoolingDown, "StartsCoolingDown", bool, false, Bool, Bool, Count)                        \
    X(RepeatDelay, "RepeatDelay", float, 0.0f, Float, Float, Count)                                  \
    X(RepeatInterval, "RepeatInterval", float, 0.0f, Float, Float, Count)                            \
    X(DisableOnUse, "DisableOnUse", bool, false, Bool, Bool, Count)                                  \
    X(DestroyOnUse, "DestroyOnUse", bool, false, Bool, Bool, Count)

struct InteractData
{
    VEL_INTERACT_DATA_FIELDS(VEL_FIELD_MEMBER)

    // Every field; the five animation names and the sound are references.
    PropertyInfo GetFieldByName(const char* name);
    // The block has no enum field: always false, nothing changes.
    bool SetEnumByName(const char* name, const char* text);

    static const FieldTable& GetFieldTable();
};

// Reads one "Interact" object into the block over what it holds. Keys are compared as exact text;
// any other key is reported ("Unknown InteractData attribute: %s").
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, InteractData& data);

}  // namespace vel
