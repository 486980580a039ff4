#pragma once
// Interact: the interaction state of a thing that players can use (a door, a lever, a pickup):
// whether it is useable now, when it was last used, where its use point lies, who may use it and
// what happens on use. It reads an InteractData record; without one it makes a default record of
// its own (useable, no height limit, no cooldown, no offsets) and frees it with itself.
//
// The owning thing creates it with its initialisation and deletes it on disposal. Cooldowns are
// measured in world time (World::mWorldTime): an interaction with no world counts the time as 0.
// Main thread only.
#include "Code/Helpers/Vector2.h"

namespace vel
{

class Thing;
class Unit;
struct InteractData;

class Interact
{
public:
    // Useable as the data's StartsUseable says; when the data starts cooling down and has a
    // cooldown, the last use is now.
    Interact(Thing* owner, InteractData* data);
    ~Interact();
    Interact(const Interact&) = delete;
    Interact& operator=(const Interact&) = delete;

    // Useable, owned, visible (alpha above 0), not rising, and past its cooldown (at exactly the
    // last use time plus the cooldown it is still cooling down).
    bool IsReady() const;
    // Whether `unit` may use it now: the unit may interact at all, the owner is not above the
    // data's MaxZ, within DistanceZ of the unit's height when that is set, manual use is not
    // barred by the unit's animation (for things that do not activate by themselves), and ready.
    bool CanBeUsedBy(Unit* unit) const;
    // Uses it: stamps the time, runs the scripts' OnUsed trigger, plays the data's VisualFx at the
    // owner, and disables or ends the owner as the data asks.
    void Use(Unit* user, bool didAutoActivate);

    void Enable();
    // With `notify` the highlight goes off and the scripts' OnMouseOff trigger runs for the owner.
    void Disable(bool notify);
    // The owner shows its normal graphic again (when the data has an unuseable one).
    void ShowUseable();
    // The owner shows the data's UnuseableAnimation.
    void ShowUnuseable();
    void HighlightOn();
    void HighlightOff();
    // AutoActivate, or AutoActivateWithGamepad while the option UseMouse is off.
    bool IsAutoActivate() const;
    // Where a user stands to use it: the owner's location (moved by its parallax when asked) plus
    // the use offset.
    Vector2 GetUseLocation(bool parallax) const;
    // The data's offset, mirrored by the owner's body flips and its animation's angle mirroring.
    Vector2 GetUseOffset() const;
    bool IsUseable() const { return mUseable; }

    float mLastUseTime = 0.0f;
    // Seconds until a held "Select" uses a hovered cursor-only interaction again (RepeatDelay).
    float mRepeatTimer = 0.0f;
    Thing* mOwner = nullptr;
    InteractData* mData = nullptr;
    bool mUsedOnce = false;
    bool mOwnsData = false;
    // True while the owner shows its normal graphic, false while it shows UnuseableAnimation.
    bool mShowsUseable = true;
    bool mUseable = false;
};

}  // namespace vel
