#pragma once
// IRenderComponent: the base of everything drawn in the world (things, animations, lights). It
// carries what the world's sort and draw passes read without knowing the concrete kind: the
// draw-order key (compared unsigned, smaller drawn first), the sort mode, a secondary sort value,
// the highlight flag, the entity and the isometric box used for ordering.
//
// The kind is fixed at construction: assignment copies every field but the type mask, and
// assigning a component of another kind is reported ("Trying to modify immutable IRenderComponent
// type!") and goes on with the same copy. No lock: fields are written on the main thread and read
// by the draw pass; PrepareDraw may run on worker threads, one object per call.
#include "Code/DataStructures/ThingEnums.h"
#include "Code/ECS/Entity.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/IsoBox.h"
#include "Code/Helpers/Rtti.h"

#include <cstdint>

namespace vel
{

class IRenderComponent : public Rtti
{
public:
    static constexpr uint32_t kType = 0x1;
    static constexpr uint32_t kNoSortValue = 0xFFFFFFFFu;

    explicit IRenderComponent(uint32_t type) : Rtti(type) {}
    IRenderComponent(const IRenderComponent& other) = default;
    IRenderComponent& operator=(const IRenderComponent& other);
    IRenderComponent& operator=(IRenderComponent&& other);
    ~IRenderComponent() override = default;

    // Recomputes mSortKey (and, where the kind has them, mSortValue and mIsoBox).
    virtual void UpdateSortKey() = 0;
    // Builds the frame's drawables; different objects may be prepared on different threads.
    virtual void PrepareDraw() = 0;
    // Submits the prepared drawables at the given depth.
    virtual void Draw(float depth) = 0;
    // The draw group whose scene graph and draw list hold the object.
    virtual HashGuid GetGroup() const = 0;
    virtual IsoBox GetIsoBox() const { return mIsoBox; }
    virtual bool IsModel() const { return false; }

    // 1 when a's key is greater, -1 when smaller, 0 when equal (unsigned 64-bit comparison).
    static int CompareSortKeys(const IRenderComponent& a, const IRenderComponent& b);

    uint64_t mSortKey = 0;
    SortMode mSortMode = SortMode::Isometric;
    uint32_t mSortValue = kNoSortValue;
    bool mHighlighted = false;
    Entity mEntity = Entity::Null();
    IsoBox mIsoBox;

private:
    void CopyFields(const IRenderComponent& other);
};

}  // namespace vel
