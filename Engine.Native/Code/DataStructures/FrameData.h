#pragma once
// FrameData: what happens at one frame of an animation (a speed change, a vertical mask, a freeze,
// sounds, footsteps, rumble, an animation to create): one element of an animation record's
// "FrameData" ("Frames") list. A plain value, copied member by member; the runtime reads the
// members directly.
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/FieldTableMembers.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

struct FieldTable;
struct PropertyInfo;
struct VBF_ReadContext;

// Keys are matched exactly, letter case included. CreateAnimation is read but not offered by name.
#define VEL_FRAME_DATA_FIELDS(X)                                                                \
    X(Frame, "Frame", int32_t, 0, Int32, Int32, Count)                                          \
    X(FrameSpeed, "FrameSpeed", float, 1.0f, Float, Float, Count)                               \
    X(VerticalMask, "VerticalMask", float, -1.0f, Float, Float, Count)                          \
    X(FreezeForDuration, "FreezeForDuration", bool, false, Bool, Bool, Count)                   \
    X(FootstepSound, "FootstepSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound) \
    X(FootstepFxL, "FootstepFxL", HashGuid, HashGuid(), Id, StringId, Animation)                \
    X(FootstepFxR, "FootstepFxR", HashGuid, HashGuid(), Id, StringId, Animation)                \
    X(CreateAnimation, "CreateAnimation", HashGuid, HashGuid(), Id, None, Count)                \
    X(LeftRumble, "LeftRumble", float, 0.0f, Float, Float, Count)                               \
    X(RightRumble, "RightRumble", float, 0.0f, Float, Float, Count)                             \
    X(Rumble, "Rumble", float, 0.0f, Float, Float, Count)                                       \
    X(Sound, "Sound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)                 \
    X(SoundPlayChance, "SoundPlayChance", float, 1.0f, Float, Float, Count)

struct FrameData
{
    VEL_FRAME_DATA_FIELDS(VEL_FIELD_MEMBER)

    // The empty text: a frame entry has no description.
    std::string ToString() const;
    // The member offered under `key` (exact text); None and no address for any other key.
    PropertyInfo GetFieldByName(const char* key);
    // Appends the twelve offered names, in the order tools list them.
    static void GetFieldNames(std::vector<const char*>& names);
    // No member is an enumeration: always false, nothing changes.
    bool SetEnumFieldFromString(const char* key, const char* value);

    static const FieldTable& GetFieldTable();
};

// Reads one object's keys into `frame`; keys not given keep their values. An unknown key is
// reported ("Unknown param found in Framedata called %s") and skipped.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, FrameData& frame);

}  // namespace vel
