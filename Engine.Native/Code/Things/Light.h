#pragma once
// Light: a light carried by an owner thing, drawn and sorted as a render component (mask 0x41).
//
// Least form: lights are not built yet. A light holds its owner and the render component's
// fields; its draw hooks do nothing but report through sCallRecorder (see Debug/LeastForm.h):
// "UpdateSortKey", "PrepareDraw", "Draw". Its group is its owner's, none without an owner.
#include "Code/Debug/LeastForm.h"
#include "Code/Rendering/IRenderComponent.h"

namespace vel
{

class Thing;

class Light : public IRenderComponent
{
public:
    static constexpr uint32_t kType = 0x41;

    Light() : IRenderComponent(kType) {}

    void UpdateSortKey() override;
    void PrepareDraw() override;
    void Draw(float depth) override;
    HashGuid GetGroup() const override;

    Thing* mOwner = nullptr;  // not owned

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
