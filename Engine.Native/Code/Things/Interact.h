#pragma once
// Interact: the state of a thing that can be used (its interaction block): whether it is useable
// now and whether its highlight is forced off.
//
// Least form: interactions are not built yet. An interaction keeps its useable switch; enabling
// and disabling only set it.
namespace vel
{

class Interact
{
public:
    void Enable() { mUseable = true; }
    void Disable(bool forceHighlightOff)
    {
        mUseable = false;
        mForceHighlightOff = forceHighlightOff;
    }
    bool IsUseable() const { return mUseable; }

    bool mUseable = true;
    bool mForceHighlightOff = false;
};

}  // namespace vel
