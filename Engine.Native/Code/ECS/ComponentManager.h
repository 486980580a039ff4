#pragma once
// The fixed catalogue of component types. A ComponentType is one 32-bit word: the type index in
// bits 12-22, the size of one value (TypeSize) in bits 23-30 and, only in the type lists of
// queries, the exclude flag in bit 31 (the query wants entities that lack the type); bits 0-11 are
// 0. Two words name the same component when their indices are equal.
//
// ComponentManager holds one constant word per registered type, named as its component
// (ComponentManager::AnimHandle), and a typed accessor (ComponentManager::Get<AnimHandle>()).
// The registry never changes at run time. Typed calls name a component by its tag: the value
// record itself where the value is a record (AnimFrame, Immunities), else a declared-only tag
// whose ComponentTraits give the value type (Speed: float, VfxTimeSpawner: Animation*).
//
// Values are stored as raw bytes; the per-type operations are in ComponentValues.h.
#include <cstdint>

namespace vel
{

class Animation;
class BodyComponent;
class ShakeState;
class Thing;
struct AnimHandle;

struct ComponentType
{
    uint32_t mValue = 0;

    constexpr uint32_t GetTypeIndex() const { return (mValue >> 12) & 0x7FFu; }
    constexpr uint32_t GetTypeSize() const { return (mValue >> 23) & 0xFFu; }
    constexpr bool IsExcluded() const { return (mValue >> 31) != 0; }
    // The same component: the size and the exclude flag are not compared.
    constexpr bool operator==(const ComponentType& other) const { return GetTypeIndex() == other.GetTypeIndex(); }
};

// Writes index << 12 | (size & 0xFF) << 23 | exclude << 31 into `word` and returns it.
constexpr ComponentType RegisterComponentType(ComponentType& word, int32_t index, int32_t size, bool exclude)
{
    word.mValue = (static_cast<uint32_t>(index) & 0x7FFu) << 12 | (static_cast<uint32_t>(size) & 0xFFu) << 23 |
                  static_cast<uint32_t>(exclude) << 31;
    return word;
}

// The same type word in its excluded form (index and size kept, bit 31 set), for query type lists.
constexpr ComponentType ExcludeComponent(ComponentType type)
{
    return ComponentType{type.mValue | 0x80000000u};
}

// The registry: index, name, TypeSize and value type of each component.
#define VEL_COMPONENT_TYPES(X)                               \
    X(0, Acceleration, 4, float)                             \
    X(1, AnimHandle, 4, AnimHandle)                          \
    X(2, AnimFraction, 4, float)                             \
    X(3, AnimFrame, 12, AnimFrame)                           \
    X(4, AttachedToTimeMultiplier, 8, Thing*)                \
    X(5, CameraDistancePerFrame, 4, float)                   \
    X(6, DataPlaySpeed, 28, DataPlaySpeed)                   \
    X(7, DistancePerFrame, 24, DistancePerFrame)             \
    X(8, Duration, 4, float)                                 \
    X(9, FlasherComponent, 56, FlasherComponent)             \
    X(10, BodyModifierComponent, 8, BodyComponent*)          \
    X(11, Gravity, 4, float)                                 \
    X(12, HeadingChange, 8, HeadingChange)                   \
    X(13, Immunities, 24, Immunities)                        \
    X(14, ModifiedTime, 4, float)                            \
    X(15, PlayBackwards, 4, float)                           \
    X(16, PlaySpeedMultiplier, 4, float)                     \
    X(17, RotateWithGravity, 1, uint8_t)                     \
    X(18, Rotation, 4, float)                                \
    X(19, RotationSpeed, 4, float)                           \
    X(20, ShakeOffset, 60, ShakeState)                       \
    X(21, SkipUpdate, 1, uint8_t)                            \
    X(22, SlideFrame, 12, SlideFrame)                        \
    X(23, Speed, 4, float)                                   \
    X(24, TimeFreeze, 1, uint8_t)                            \
    X(25, TimeModifierFraction, 4, float)                    \
    X(26, TimeRemaining, 4, float)                           \
    X(27, UpwardVelocity, 4, float)                          \
    X(28, VfxTimeSpawner, 8, Animation*)                     \
    X(29, VfxDistanceSpawner, 8, Animation*)                 \
    X(30, WobbleOffsetZ, 16, WobbleOffsetZ)                  \
    X(31, ZLocation, 4, float)

// The component tags (the records are defined in Code/ECS/Components).
#define VEL_DECLARE_COMPONENT_TAG(Index, Name, Size, Value) struct Name;
VEL_COMPONENT_TYPES(VEL_DECLARE_COMPONENT_TAG)
#undef VEL_DECLARE_COMPONENT_TAG

template <typename Tag>
struct ComponentTraits;

#define VEL_DEFINE_COMPONENT_TRAITS(Index, Name, Size, ValueType) \
    template <>                                                 \
    struct ComponentTraits<Name>                                \
    {                                                           \
        static constexpr int32_t kIndex = Index;                \
        static constexpr int32_t kSize = Size;                  \
        using Value = ValueType;                                \
    };
VEL_COMPONENT_TYPES(VEL_DEFINE_COMPONENT_TRAITS)
#undef VEL_DEFINE_COMPONENT_TRAITS

// Writes a value's text of at most `length` characters into `buffer`.
using ComponentFormatter = void (*)(const void* value, char* buffer, int32_t length);

namespace ComponentManager
{
inline constexpr int32_t kTypeCount = 32;

constexpr ComponentType MakeType(int32_t index, int32_t size)
{
    ComponentType word;
    return RegisterComponentType(word, index, size, false);
}

#define VEL_DEFINE_COMPONENT_TYPE(Index, Name, Size, Value) inline constexpr ComponentType Name = MakeType(Index, Size);
VEL_COMPONENT_TYPES(VEL_DEFINE_COMPONENT_TYPE)
#undef VEL_DEFINE_COMPONENT_TYPE

template <typename Tag>
constexpr ComponentType Get()
{
    return MakeType(ComponentTraits<Tag>::kIndex, ComponentTraits<Tag>::kSize);
}

// Indexed by type index: the component names ("AnimHandle") and the display formatters.
extern const char* const kTypeNames[kTypeCount];
extern const ComponentFormatter kTypeFormatters[kTypeCount];
}  // namespace ComponentManager

// The registered TypeSize of a type index; 0 outside 0 to 31 (only the low 8 bits are examined).
int32_t GetComponentTypeSize(int32_t index);
// The type's name, or "" for an index outside the registry.
const char* GetComponentTypeName(ComponentType type);
// Formats one value with its type's formatter; an index outside the registry writes nothing.
void FormatComponentValue(ComponentType type, const void* value, char* buffer, int32_t length);

}  // namespace vel
