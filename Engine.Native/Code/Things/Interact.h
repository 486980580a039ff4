#pragma once
// Interact: the state of a thing that can be used (its interaction block): whether it is useable
// now and whether its highlight is forced off.
//
// Least form: interactions are not built yet. An interaction keeps its owner, its record and its
// useable switch; enabling and disabling only set it.
namespace vel
{

class Thing;
struct InteractData;

class Interact
{
public:
    Interact() = default;
    // The interaction of `owner` driven by `data` (null: a default record).
    Interact(Thing* owner, InteractData* data) : mOwner(owner), mData(data) {}

    void Enable() { mUseable = true; }
    void Disable(bool forceHighlightOff)
    {
        mUseable = false;
        mForceHighlightOff = forceHighlightOff;
    }
    bool IsUseable() const { return mUseable; }

    Thing* mOwner = nullptr;
    InteractData* mData = nullptr;
    bool mUseable = true;
    bool mForceHighlightOff = false;
};

}  // namespace vel
