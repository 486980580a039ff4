/*
 * Turns values of parsed config data into typed fields. A value is named by its location, and 0
 * stands for a key that was not found. Readers of colours, vectors and sets look up or walk an
 * object's entries and hand each location to a simpler overload, down to the ones that fetch the
 * number or string. A value of an unsuitable type often leaves the field alone, but some overloads
 * store a zero or empty value instead, so check this before relying on a default. The current file
 * and line are set from outside and serve the error messages.
 */
#include "Code/Helpers/Serialization/FieldReaders.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/MapData/MapThingGroupId.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GUIFieldReaders.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector3.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/FileSystem.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vel
{
namespace
{
constexpr double kDegreesToRadians = 0.017453292519943295;

// One pair for the whole process and without a lock, so reading and setting belong on one thread.
std::string sCurrentFile = "UNKNOWN";
int32_t sCurrentLine = 0;

ConfigDataType TypeOf(const VBF_ReadContext& context, int32_t location)
{
    return ConfigData::Type(context.pData, location);
}

// The first of the keys that the object holds, or 0.
int32_t LookUpFirst(const VBF_ReadContext& context, int32_t object, std::initializer_list<const char*> keys)
{
    // The order of the keys is their rank: with "Red" before "R", an object that holds both yields
    // the value of "Red".
    for (const char* key : keys)
    {
        int32_t found = ConfigData::ObjectLookup(context.pData, object, key);
        if (found != 0)
            return found;
    }
    return 0;
}

std::string PrintNumber(double number)
{
    // The first call only measures, the second prints. The extra 1 in its size is for the
    // terminator, which lands on the string's own closing null. The format keeps six decimals, so
    // 3 becomes "3.000000".
    int length = snprintf(nullptr, 0, "%f", number);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    snprintf(text.data(), text.size() + 1, "%f", number);
    return text;
}

// The 0..1 fraction of a float colour channel as a byte.
uint8_t FractionToByte(float fraction)
{
    // NaN is tested first because its comparisons are false: it would slip through both limits and
    // reach the integer conversion, which is undefined for it.
    float clamped = std::isnan(fraction) ? 0.0f : (fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction));
    // The fraction is cut off, not rounded: 0.5 gives 127.5 and so 127, while 1.0 gives 255.
    return static_cast<uint8_t>(static_cast<int32_t>(clamped * 255.0f));
}

// Takes a number or a number written as text, such as "0.5". Text that does not start with a
// number gives 0, and a value of another type keeps what the caller put in the channel.
void ReadFloatChannel(const VBF_ReadContext& context, int32_t location, float& channel)
{
    ConfigDataType type = TypeOf(context, location);
    if (type == ConfigDataType::Number)
        VBF_Deserialize(context, location, channel);
    else if (type == ConfigDataType::String)
        channel = strtof(ConfigData::ToString(context.pData, location), nullptr);
}

// A component whose key is absent becomes 0, so {"X": 3} reads as (3, 0). The key table has three
// rows, so count must not exceed 3.
void ReadVectorComponents(const VBF_ReadContext& context, int32_t location, float* components, size_t count)
{
    static const std::initializer_list<const char*> kKeys[3] = {{"X", "Red"}, {"Y", "Green"}, {"Z", "Blue"}};
    for (size_t i = 0; i < count; ++i)
    {
        components[i] = 0.0f;
        VBF_Deserialize(context, LookUpFirst(context, location, kKeys[i]), components[i]);
    }
}

// These spellings mean "no sound" in the data; they are sorted out before the validity check so
// that they do not raise an invalid cue message.
bool IsEmptyCueName(const char* name)
{
    return name[0] == '\0' || strcmp(name, "null") == 0 || strcmp(name, "/null") == 0 ||
           strcmp(name, "/EmptyCue") == 0;
}
}  // namespace

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, bool& value)
{
    if (location == 0)
        return;
    switch (TypeOf(context, location))
    {
    case ConfigDataType::False:
        value = false;
        break;
    case ConfigDataType::True:
        value = true;
        break;
    // An explicit null acts like an absent key: the field keeps its default.
    case ConfigDataType::Null:
        break;
    default:
        VEL_ASSERT_FAIL_MSG("[JsonReader][TypeError] Expected Boolean. %s::%d", sCurrentFile.c_str(), sCurrentLine);
        break;
    }
}

// The float and int32_t overloads build on this one. An absent, null or wrongly typed value leaves
// the number untouched, and those overloads depend on that to end up with their own starting 0.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, double& value)
{
    if (location == 0)
        return;
    ConfigDataType type = TypeOf(context, location);
    if (type == ConfigDataType::Number)
        value = ConfigData::ToNumber(context.pData, location);
    else if (type != ConfigDataType::Null)
        VEL_ASSERT_FAIL_MSG("[JsonReader][TypeError] Expected Number. %s::%d", sCurrentFile.c_str(), sCurrentLine);
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, float& value)
{
    // Unlike the double overload, this one stores a result in each case: absent and null values
    // come out as 0, so a default set beforehand does not survive. A caller that needs its default
    // must test the location first.
    double number = 0.0;
    VBF_Deserialize(context, location, number);
    value = static_cast<float>(number);
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, int32_t& value)
{
    // Starts at 0 and is stored unconditionally, so an absent or null value overwrites the field
    // with 0 here too.
    double number = 0.0;
    VBF_Deserialize(context, location, number);
    value = TruncateToInt32(number);
}

void VBF_DeserializeDegrees(const VBF_ReadContext& context, int32_t location, float& radians)
{
    // Needed to keep the caller's angle when the key is absent, since the float overload would
    // store 0. A key that is present with null still gives 0 radians.
    if (location == 0)
        return;
    float degrees = 0.0f;
    VBF_Deserialize(context, location, degrees);
    // Multiplied in double and narrowed once at the end; 180 degrees gives about 3.14159.
    radians = static_cast<float>(static_cast<double>(degrees) * kDegreesToRadians);
}

// Packs three states into a byte: 1 for false, 2 for true, and whatever the caller put there when
// the value is no boolean. Starting from 0 therefore lets the caller see that nothing was set.
void VBF_DeserializeOptionalBool(const VBF_ReadContext& context, int32_t location, uint8_t& value)
{
    ConfigDataType type = TypeOf(context, location);
    if (type == ConfigDataType::False)
        value = 1;
    else if (type == ConfigDataType::True)
        value = 2;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, Color& colour)
{
    // Anything but an object keeps the old colour, whereas an object replaces the four channels
    // together, whichever keys it holds.
    if (TypeOf(context, location) != ConfigDataType::Object)
        return;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;
    VBF_Deserialize(context, LookUpFirst(context, location, {"Red", "R"}), red);
    VBF_Deserialize(context, LookUpFirst(context, location, {"Green", "G"}), green);
    VBF_Deserialize(context, LookUpFirst(context, location, {"Blue", "B"}), blue);
    VBF_Deserialize(context, LookUpFirst(context, location, {"Alpha", "Opacity", "A"}), alpha);
    colour = Color(red, green, blue, alpha);
}

// The channels are fractions here, not bytes: red 0.5, green 0 and blue 1 become 127, 0 and 255. A
// channel given as null stays at 1 and so becomes 255.
void VBF_DeserializeColorFloats(const VBF_ReadContext& context, int32_t location, Color& colour)
{
    if (TypeOf(context, location) != ConfigDataType::Object)
        return;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 1.0f;
    ReadFloatChannel(context, LookUpFirst(context, location, {"Red", "R"}), red);
    ReadFloatChannel(context, LookUpFirst(context, location, {"Green", "G"}), green);
    ReadFloatChannel(context, LookUpFirst(context, location, {"Blue", "B"}), blue);
    ReadFloatChannel(context, LookUpFirst(context, location, {"Alpha", "Opacity", "A"}), alpha);
    colour = Color(FractionToByte(red), FractionToByte(green), FractionToByte(blue), FractionToByte(alpha));
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, Vector2& vector)
{
    if (TypeOf(context, location) != ConfigDataType::Object)
        return;
    float components[2];
    ReadVectorComponents(context, location, components, 2);
    vector = Vector2(components[0], components[1]);
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, float (&xyz)[3])
{
    if (TypeOf(context, location) != ConfigDataType::Object)
        return;
    ReadVectorComponents(context, location, xyz, 3);
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, Vector3& vector)
{
    if (TypeOf(context, location) != ConfigDataType::Object)
        return;
    float components[3];
    ReadVectorComponents(context, location, components, 3);
    vector = Vector3(components[0], components[1], components[2]);
}

// Walks the entries instead of looking keys up, so the last match wins: {"X": 1, "Red": 2} gives x
// = 2 here, but 1 in the Vector2 overload, where "X" ranks first. An axis without an entry keeps
// the value of a default Vector2.
void VBF_DeserializeVector2Entries(const VBF_ReadContext& context, int32_t location, Vector2& vector)
{
    if (TypeOf(context, location) != ConfigDataType::Object)
        return;
    Vector2 read;
    int count = ConfigData::ObjectSize(context.pData, location);
    for (int i = 0; i < count; ++i)
    {
        const char* key = ConfigData::ObjectKey(context.pData, location, i);
        if (key == nullptr)
            continue;
        int32_t value = ConfigData::ObjectValue(context.pData, location, i);
        if (strcmp(key, "X") == 0 || strcmp(key, "Red") == 0)
            VBF_Deserialize(context, value, read.x);
        else if (strcmp(key, "Y") == 0 || strcmp(key, "Green") == 0)
            VBF_Deserialize(context, value, read.y);
    }
    vector = read;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, std::string& text)
{
    // An object stands for the value of its first entry, however deeply nested.
    while (TypeOf(context, location) == ConfigDataType::Object)
    {
        // An empty object has no first entry to follow, so it counts as empty text.
        if (ConfigData::ObjectSize(context.pData, location) == 0)
        {
            text.clear();
            return;
        }
        location = ConfigData::ObjectValue(context.pData, location, 0);
    }
    switch (TypeOf(context, location))
    {
    case ConfigDataType::Null:
        text.clear();
        break;
    case ConfigDataType::Number:
        text = PrintNumber(ConfigData::ToNumber(context.pData, location));
        break;
    case ConfigDataType::String:
        text = ConfigData::ToString(context.pData, location);
        break;
    // Other types, such as booleans, leave the text as it was.
    default:
        break;
    }
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, HashGuid& id)
{
    switch (TypeOf(context, location))
    {
    case ConfigDataType::Null:
        id = HashGuid();
        break;
    case ConfigDataType::Number:
        VEL_ASSERT_FAIL_MSG("Should not convert a number to a HashGuid");
        id = HashGuid();
        break;
    case ConfigDataType::String:
        id = HashGuid::Intern(ConfigData::ToString(context.pData, location));
        break;
    case ConfigDataType::Object:
        if (ConfigData::ObjectSize(context.pData, location) == 0)
        {
            id = HashGuid();
        }
        else
        {
            // A non-empty object is read as a group that starts from the current id, and the
            // group's name becomes the id.
            MapThingGroupId group{id};
            VBF_Deserialize(context, location, group);
            id = group.mName;
        }
        break;
    default:
        break;
    }
}

void VBF_DeserializeHashGuidOrNull(const VBF_ReadContext& context, int32_t location, HashGuid& id)
{
    // Data may spell null as the text "null", which the overload below would intern like a normal
    // name. Interned once, that name can be compared by id on later calls.
    static const HashGuid sNullId = HashGuid::Intern("null");
    VBF_Deserialize(context, location, id);
    if (id == sNullId)
        id = HashGuid();
}

void VBF_DeserializeStringOrNull(const VBF_ReadContext& context, int32_t location, HashGuid& path)
{
    ConfigDataType type = TypeOf(context, location);
    // Starts empty so that null and wrongly typed values still assign the path; the old one is
    // never kept.
    const char* text = "";
    if (type == ConfigDataType::String)
        text = ConfigData::ToString(context.pData, location);
    else if (type != ConfigDataType::Null)
        VEL_ASSERT_FAIL_MSG("Parse error, expected QDAT_TYPE_STRING or QDAT_TYPE_NULL but got %d", static_cast<int>(type));
    if (strcmp(text, "null") == 0)
        text = "";
    path = HashGuid::InternString(NormaliseDataPath(text));
}

std::string NormaliseDataPath(const char* text)
{
    std::string path;
    path.reserve(strlen(text));
    for (const char* c = text; *c != '\0'; ++c)
    {
        // Backslashes are converted before the test for doubles, so mixed separators collapse too:
        // a\b//c becomes a/b/c. A leading or trailing slash is kept, but a pair of them shrinks to
        // one.
        char next = *c == '\\' ? '/' : *c;
        if (next == '/' && !path.empty() && path.back() == '/')
            continue;
        path.push_back(next);
    }
    return path;
}

// The cue is assigned on each path: a known name gives a real cue, while a value that is no
// string, an empty name or an unknown one gives the empty cue.
void VBF_DeserializeSoundCue(const VBF_ReadContext& context, int32_t location, SoundCue& cue)
{
    const char* name = TypeOf(context, location) == ConfigDataType::String
                           ? ConfigData::ToString(context.pData, location)
                           : "";
    if (IsEmptyCueName(name))
    {
        cue = SoundCue::kEmptyCue;
        return;
    }
    if (AudioManager::IsValidSoundName(name))
    {
        cue = SoundCue(nullptr, HashGuid::Intern(name));
        return;
    }
    // Unknown names are tolerated while audio is disabled; otherwise the message points to the bad
    // data.
    VEL_ASSERT_MSG(ConfigOptions::DisableAudio, "Invalid Cue: %s", name);
    cue = SoundCue::kEmptyCue;
}

// Adds to the set without clearing it, so several objects can be merged by calling this
// repeatedly. The keys are ignored and equal values collapse: {"a": "x", "b": "x"} adds one id. A
// null value adds the default id.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, std::unordered_set<HashGuid, HashGuidHash>& ids)
{
    if (TypeOf(context, location) != ConfigDataType::Object)
        return;
    int count = ConfigData::ObjectSize(context.pData, location);
    for (int i = 0; i < count; ++i)
    {
        HashGuid id;
        VBF_Deserialize(context, ConfigData::ObjectValue(context.pData, location, i), id);
        ids.insert(id);
    }
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, std::unordered_set<std::string>& texts)
{
    if (TypeOf(context, location) != ConfigDataType::Object)
        return;
    int count = ConfigData::ObjectSize(context.pData, location);
    for (int i = 0; i < count; ++i)
    {
        // Made anew for each entry: the previous text has been moved away, and a boolean entry
        // leaves its target unwritten, so it adds an empty string.
        std::string text;
        VBF_Deserialize(context, ConfigData::ObjectValue(context.pData, location, i), text);
        texts.insert(std::move(text));
    }
}

void VBF_SetCurrentFile(uint32_t resourceDirectory, const char* relativePath)
{
    // A null relative path is resolved as an empty one, because the name is taken as a string.
    sCurrentFile = GetFullPath(FileSystem::ResolvePath(resourceDirectory, relativePath ? relativePath : ""));
}

void VBF_SetCurrentFile(const char* path)
{
    // A null path clears the name, since assigning a null pointer to a std::string is undefined.
    sCurrentFile = path ? path : "";
}

std::string VBF_GetCurrentFile()
{
    return sCurrentFile;
}

void VBF_SetCurrentLine(int32_t line)
{
    sCurrentLine = line;
}

int32_t VBF_GetCurrentLine()
{
    return sCurrentLine;
}

void* VBF_realloc(void* user, void* block, size_t oldSize, size_t newSize, const char* file, int line)
{
    // The request is passed on unchanged, so blocks obtained under either name can be resized
    // through the other.
    return ConfigDataRealloc(user, block, oldSize, newSize, file, line);
}

}  // namespace vel
