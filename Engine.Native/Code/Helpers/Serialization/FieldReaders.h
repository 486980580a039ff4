#pragma once
// The field readers: one value of a parsed tree (ConfigData) into one typed field of a data record,
// as the overloaded family VBF_Deserialize (chosen by the destination's type) plus a few named
// variants. Every reader takes the context (whose pData is the tree), the value's location and the
// destination, and writes only the destination. Location 0 is an absent value or an explicit null;
// unless a reader says otherwise it leaves the destination unchanged, so fields whose value is
// null keep their defaults or inherited values.
//
// Type errors are assertion reports naming the current data file and line, which the loaders and
// record readers keep up to date; reading goes on with the fallback each reader states. A value of
// a kind a reader cannot take (an object reader given a number, a text reader given an object) is
// never read as that kind.
//
// The current file and line are plain process-wide values: data files are read one at a time on the
// loading thread. The readers themselves keep no state.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"

#include "ThirdParty/ConfigData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace vel
{

struct Color;
struct SoundCue;
struct Vector2;
struct Vector3;

struct VBF_ReadContext
{
    ConfigData* pData = nullptr;
};

// bool: FALSE and TRUE; other types report "Expected Boolean".
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, bool& value);
// double: a NUMBER; other types report "Expected Number" and leave the value.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, double& value);
// float and int: read as a double that starts at 0, so null and type errors store 0. The int is
// the double truncated toward zero (INT32_MIN outside the 32-bit range).
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, float& value);
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, int32_t& value);
// Degrees in the data, radians in the field; location 0 leaves the field.
void VBF_DeserializeDegrees(const VBF_ReadContext& context, int32_t location, float& radians);
// A three-state flag: FALSE 1, TRUE 2; anything else leaves it (0 means unset).
void VBF_DeserializeOptionalBool(const VBF_ReadContext& context, int32_t location, uint8_t& value);

// Colours from an OBJECT with the channels Red or R, Green or G, Blue or B, Alpha or Opacity or A.
// Channels start at 0, 0, 0, 255 and are read as 8-bit integers.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, Color& colour);
// The same keys; channels start at 1.0 and are fractions (NUMBER, or STRING through strtof),
// clamped to 0..1 (NaN counts as 0) and scaled to 255.
void VBF_DeserializeColorFloats(const VBF_ReadContext& context, int32_t location, Color& colour);

// Vectors from an OBJECT: x from X (else Red), y from Y (else Green), z from Z (else Blue),
// components starting at 0. The three-float form is x, y, z; Vector3 sets its fourth lane to 0.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, Vector2& vector);
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, float (&xyz)[3]);
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, Vector3& vector);
// Walks the OBJECT's entries in order: X or Red sets x, Y or Green sets y, the later entry winning.
void VBF_DeserializeVector2Entries(const VBF_ReadContext& context, int32_t location, Vector2& vector);

// Text: NULL clears; NUMBER as "%f"; STRING; OBJECT the value of its first entry read the same way
// (an empty object clears); FALSE, TRUE and ARRAY leave the text.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, std::string& text);
// Id: NULL gives 0; NUMBER reports "Should not convert a number to a HashGuid" and gives 0; STRING
// is interned; an OBJECT with entries is read as a map-thing-group id; an empty OBJECT gives 0;
// FALSE, TRUE and ARRAY leave the id.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, HashGuid& id);
// The id reader, then the id of "null" becomes 0.
void VBF_DeserializeHashGuidOrNull(const VBF_ReadContext& context, int32_t location, HashGuid& id);
// A path: NULL and "null" give the empty text, other non-STRING types report and give it too;
// backslashes become slashes and doubled slashes single ones before the text is interned.
void VBF_DeserializeStringOrNull(const VBF_ReadContext& context, int32_t location, HashGuid& path);
// The path rule of that reader on a text: every backslash becomes a slash, runs of slashes one.
std::string NormaliseDataPath(const char* text);
// A sound cue by name: the empty text, "null", "/null" and "/EmptyCue" (and non-STRING values) give
// the empty cue; a name the audio system does not know gives it after reporting "Invalid Cue: %s"
// (not while audio is disabled).
void VBF_DeserializeSoundCue(const VBF_ReadContext& context, int32_t location, SoundCue& cue);

// Sets: every entry's value of an OBJECT (keys ignored) is read and inserted.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location,
                     std::unordered_set<HashGuid, HashGuidHash>& ids);
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, std::unordered_set<std::string>& texts);

// Lists: an ARRAY resizes the list to its length and reads item i into element i; a single OBJECT
// makes a list of one. Other values leave the list.
template <typename T>
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, std::vector<T>& list)
{
    ConfigDataType type = ConfigData::Type(context.pData, location);
    if (type == ConfigDataType::Array)
    {
        int count = ConfigData::ArraySize(context.pData, location);
        list.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            VBF_Deserialize(context, ConfigData::ArrayItem(context.pData, location, i), list[static_cast<size_t>(i)]);
    }
    else if (type == ConfigDataType::Object)
    {
        list.resize(1);
        VBF_Deserialize(context, location, list[0]);
    }
}

// As the list reader, but new elements go after the existing ones.
template <typename T>
void VBF_DeserializeAppend(const VBF_ReadContext& context, int32_t location, std::vector<T>& list)
{
    ConfigDataType type = ConfigData::Type(context.pData, location);
    if (type == ConfigDataType::Array)
    {
        int count = ConfigData::ArraySize(context.pData, location);
        size_t first = list.size();
        list.resize(first + static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            VBF_Deserialize(context, ConfigData::ArrayItem(context.pData, location, i),
                            list[first + static_cast<size_t>(i)]);
    }
    else if (type == ConfigDataType::Object)
    {
        list.emplace_back();
        VBF_Deserialize(context, location, list.back());
    }
}

// The data file and line named by the type-error messages: "UNKNOWN" and 0 until set.
// The file of a resource directory is stored as its absolute path.
void VBF_SetCurrentFile(uint32_t resourceDirectory, const char* relativePath);
void VBF_SetCurrentFile(const char* path);
std::string VBF_GetCurrentFile();
void VBF_SetCurrentLine(int32_t line);
int32_t VBF_GetCurrentLine();

// The allocation callback of the trees of the option-file and gamepad readers (the same as
// ConfigDataRealloc).
void* VBF_realloc(void* user, void* block, size_t oldSize, size_t newSize, const char* file, int line);

}  // namespace vel
