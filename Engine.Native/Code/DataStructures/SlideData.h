#pragma once
// SlideData: one slide of a slide show (an image, how many frames it stays, sounds, effects and
// rumble): one element of an animation record's "Slides" ("Slide") list. A value that owns its two
// texts; copying a slide copies them.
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

// Keys are matched exactly, letter case included. FilePath is read by the slide's own reader
// (path slashes folded); Comment only feeds the description.
#define VEL_SLIDE_DATA_FIELDS(X)                                                                \
    X(FilePath, "FilePath", std::string, std::string(), Custom, String, Count)                  \
    X(Frame, "Frame", int32_t, 0, Int32, Int32, Count)                                          \
    X(DurationFrames, "DurationFrames", int32_t, 1, Int32, Int32, Count)                        \
    X(RandomDurationFramesMin, "RandomDurationFramesMin", int32_t, 0, Int32, Int32, Count)      \
    X(RandomDurationFramesMax, "RandomDurationFramesMax", int32_t, 0, Int32, Int32, Count)      \
    X(AdvanceRequireVolumeAbove, "AdvanceRequireVolumeAbove", float, 0.0f, Float, Float, Count) \
    X(Scale, "Scale", float, 1.0f, Float, Float, Count)                                         \
    X(Rumble, "Rumble", float, 0.0f, Float, Float, Count)                                       \
    X(LeftRumble, "LeftRumble", float, 0.0f, Float, Float, Count)                               \
    X(RightRumble, "RightRumble", float, 0.0f, Float, Float, Count)                             \
    X(FootstepSound, "FootstepSound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound) \
    X(FootstepFxL, "FootstepFxL", HashGuid, HashGuid(), Id, StringId, Animation)                \
    X(FootstepFxR, "FootstepFxR", HashGuid, HashGuid(), Id, StringId, Animation)                \
    X(Sound, "Sound", SoundCue, SoundCue::kEmptyCue, SoundCue, SoundCue, Sound)                 \
    X(VisualFx, "VisualFx", HashGuid, HashGuid(), Id, StringId, Animation)                      \
    X(SoundPlayChance, "SoundPlayChance", float, 1.0f, Float, Float, Count)                     \
    X(DisableOwnerForDuration, "DisableOwnerForDuration", float, 0.0f, Float, Float, Count)     \
    X(Comment, "Comment", std::string, std::string(), Text, String, Count)

struct SlideData
{
    VEL_SLIDE_DATA_FIELDS(VEL_FIELD_MEMBER)

    // "<Comment>: FilePath: <path>, DurationFrames: <n>", without the comment part when it is empty.
    std::string ToString() const;
    // The member offered under `key` (exact text); None and no address for any other key.
    PropertyInfo GetFieldByName(const char* key);
    // Appends the eighteen names in member order.
    static void GetFieldNames(std::vector<const char*>& names);
    // No member is an enumeration: always false, nothing changes.
    bool SetEnumFieldFromString(const char* key, const char* value);

    static const FieldTable& GetFieldTable();
};

// Reads one object's keys into `slide`; unknown keys are ignored. FilePath is held with every
// backslash turned into a slash and runs of slashes made single.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, SlideData& slide);

}  // namespace vel
