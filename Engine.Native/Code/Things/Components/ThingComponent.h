#pragma once
// Thing components: optional parts of a thing (body, life, physics, ...). IThingComponent is the
// root, ThingComponent its default implementation, from which every kind derives. A component
// belongs to one owner thing (null for a component built without one, which is also disabled);
// copies of a thing point every component at the newest copy, and when the owner goes while copies
// remain, at the newest copy left. A kind answers its type code from
// GetType; the code also names the thing system that updates things carrying the kind.
#include <cstdint>
#include <string>

namespace vel
{

class Thing;

// Codes 2 and 6 are not used.
enum class ThingComponentType : uint8_t
{
    Body = 0,
    Flash = 1,
    Life = 3,
    LightOccluder = 4,
    Magnetism = 5,
    Physics = 7,
    PlayerNearby = 8,
    Shake = 9,
    Speech = 10,
    Text = 11,
    Translate = 12,
    Vacuum = 13,
};

class IThingComponent
{
public:
    virtual ~IThingComponent() = default;
    virtual void Reset() = 0;
    virtual ThingComponentType GetType() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetNameCopy() const = 0;
    virtual void OnOwnerEvent() = 0;

    bool mEnabled = false;
    Thing* mOwner = nullptr;
    std::string mName;
};

class ThingComponent : public IThingComponent
{
public:
    ThingComponent() = default;
    explicit ThingComponent(Thing* owner)
    {
        mOwner = owner;
        mEnabled = owner != nullptr;
    }

    void Reset() override {}
    std::string GetName() const override { return mName; }
    std::string GetNameCopy() const override { return GetName(); }
    void OnOwnerEvent() override {}
};

}  // namespace vel
