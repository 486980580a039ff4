/*
 * Expands the component registry into constant tables indexed by type index and answers lookups of
 * a type's size, name and display text from them. The size and name tables are generated from
 * VEL_COMPONENT_TYPES, while the formatter table is written out by hand and has to be kept in step
 * with it. FormatComponentValue picks a formatter by index; the formatter reads the value from raw
 * bytes and writes its text through CopyName or FormatFloat.
 */
#include "Code/ECS/ComponentManager.h"

#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/Components/Immunities.h"
#include "Code/Helpers/ShakeState.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Thing.h"

#include <cstdio>
#include <cstring>

namespace vel
{

// Stops the build when a value type and its registered size differ. Chunk arrays are spaced by the
// registered number, so a larger value would run into its neighbour.
#define VEL_CHECK_COMPONENT_SIZE(Index, Name, Size, Value) \
    static_assert(sizeof(Value) == (Size), #Name " does not have its registered size");
VEL_COMPONENT_TYPES(VEL_CHECK_COMPONENT_SIZE)
#undef VEL_CHECK_COMPONENT_SIZE

namespace
{

#define VEL_COMPONENT_SIZE(Index, Name, Size, Value) Size,
// Entries land by their place in the registry list, since the macro drops Index; the list must
// stay in ascending order without gaps for kTypeSizes[i] to belong to index i.
constexpr int32_t kTypeSizes[ComponentManager::kTypeCount] = {VEL_COMPONENT_TYPES(VEL_COMPONENT_SIZE)};
#undef VEL_COMPONENT_SIZE

// Copies `text` into the buffer, at most `length` characters; it stays unterminated when it fills
// the buffer.
void CopyName(const char* text, char* buffer, int32_t length)
{
    if (length <= 0)
        return;
    // Looks at no more than `length` characters: with length 4, "Speed" becomes "Spee" without a
    // terminator, while "TBD" copies three characters and is terminated in the fourth.
    const size_t count = strnlen(text, static_cast<size_t>(length));
    std::memcpy(buffer, text, count);
    if (count < static_cast<size_t>(length))
        buffer[count] = '\0';
}

void FormatFloat(const char* format, float value, char* buffer, int32_t length)
{
    // Unlike CopyName, snprintf keeps the last byte for the terminator, so 1.5 with length 4 shows
    // as "1.5".
    if (length > 0)
        std::snprintf(buffer, static_cast<size_t>(length), format, static_cast<double>(value));
}

// Goes through memcpy because packed chunk values may sit at any address, where a plain
// dereference could be misaligned.
template <typename T>
T Load(const void* value)
{
    T result;
    std::memcpy(&result, value, sizeof(T));
    return result;
}

// Fits only types whose value is a float, as it reads four bytes without knowing the type.
void FormatNumber(const void* value, char* buffer, int32_t length)
{
    FormatFloat("%.4f", Load<float>(value), buffer, length);
}

void FormatUnknown(const void*, char* buffer, int32_t length)
{
    CopyName("TBD", buffer, length);
}

// A constructed pointer is null: it shows as the empty text rather than being followed.
void FormatAnimationName(const Animation* animation, char* buffer, int32_t length)
{
    CopyName(animation != nullptr ? animation->mName.c_str() : "", buffer, length);
}

// The stored value is a handle, so it is resolved at each call; a null result shows as empty text.
void FormatAnimHandle(const void* value, char* buffer, int32_t length)
{
    FormatAnimationName(ResolveAnimHandle(Load<AnimHandle>(value)), buffer, length);
}

void FormatAnimationPointer(const void* value, char* buffer, int32_t length)
{
    FormatAnimationName(Load<const Animation*>(value), buffer, length);
}

void FormatTimeMultiplier(const void* value, char* buffer, int32_t length)
{
    // The value is a pointer and the number is read from the thing during the call, so a non-null
    // pointer must refer to a live thing.
    const Thing* thing = Load<const Thing*>(value);
    if (thing != nullptr)
        FormatFloat("%0.4f", thing->mElapsedTimeMultiplier, buffer, length);
    else
        CopyName("", buffer, length);
}

}  // namespace

namespace ComponentManager
{

#define VEL_COMPONENT_NAME(Index, Name, Size, Value) #Name,
const char* const kTypeNames[kTypeCount] = {VEL_COMPONENT_TYPES(VEL_COMPONENT_NAME)};
#undef VEL_COMPONENT_NAME

// Matched to types by position alone. Leaving out an entry shifts the later ones and leaves a null
// pointer at the end, which FormatComponentValue would call.
const ComponentFormatter kTypeFormatters[kTypeCount] = {
    FormatNumber,            // Acceleration
    FormatAnimHandle,        // AnimHandle
    FormatNumber,            // AnimFraction
    FormatUnknown,           // AnimFrame
    FormatTimeMultiplier,    // AttachedToTimeMultiplier
    FormatNumber,            // CameraDistancePerFrame
    FormatUnknown,           // DataPlaySpeed
    FormatUnknown,           // DistancePerFrame
    FormatNumber,            // Duration
    FormatUnknown,           // FlasherComponent
    FormatUnknown,           // BodyModifierComponent
    FormatNumber,            // Gravity
    FormatUnknown,           // HeadingChange
    FormatUnknown,           // Immunities
    FormatNumber,            // ModifiedTime
    FormatNumber,            // PlayBackwards
    FormatNumber,            // PlaySpeedMultiplier
    FormatUnknown,           // RotateWithGravity
    FormatNumber,            // Rotation
    FormatNumber,            // RotationSpeed
    FormatUnknown,           // ShakeOffset
    FormatUnknown,           // SkipUpdate
    FormatUnknown,           // SlideFrame
    FormatNumber,            // Speed
    FormatUnknown,           // TimeFreeze
    FormatNumber,            // TimeModifierFraction
    FormatNumber,            // TimeRemaining
    FormatNumber,            // UpwardVelocity
    FormatAnimationPointer,  // VfxTimeSpawner
    FormatAnimationPointer,  // VfxDistanceSpawner
    FormatUnknown,           // WobbleOffsetZ
    FormatNumber,            // ZLocation
};

}  // namespace ComponentManager

int32_t GetComponentTypeSize(int32_t index)
{
    // The unsigned mask also deals with negative input: -1 becomes 255 and gives 0, whereas 257
    // wraps to 1 and gives the 4 of AnimHandle.
    const uint32_t low = static_cast<uint32_t>(index) & 0xFFu;
    return low < static_cast<uint32_t>(ComponentManager::kTypeCount) ? kTypeSizes[low] : 0;
}

const char* GetComponentTypeName(ComponentType type)
{
    const uint32_t index = type.GetTypeIndex() & 0xFFu;
    return index < static_cast<uint32_t>(ComponentManager::kTypeCount) ? ComponentManager::kTypeNames[index] : "";
}

void FormatComponentValue(ComponentType type, const void* value, char* buffer, int32_t length)
{
    // For an index outside the registry the buffer keeps its old content, without even a
    // terminator, so the caller cannot rely on it holding text.
    const uint32_t index = type.GetTypeIndex() & 0xFFu;
    if (index < static_cast<uint32_t>(ComponentManager::kTypeCount))
        ComponentManager::kTypeFormatters[index](value, buffer, length);
}

}  // namespace vel
