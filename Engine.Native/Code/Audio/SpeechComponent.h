#pragma once
// SpeechComponent: a thing's voice, playing voice-over lines one at a time. The component counts
// its references: one for its owner and one for every line that plays. The owner drops its
// reference with DecrementUseCount and then calls Release, which deletes the component once no
// reference remains and no line is speaking; a line still playing keeps it alive.
//
// Lines are played by the voice-over system, which comes with audio; until then no line plays, so
// the owner's reference is the only one. The component is made through the tagged allocator
// (Create) and frees itself there.
#include "Code/Things/Components/ThingComponent.h"

#include <cstdint>

namespace vel
{

class SpeechComponent : public ThingComponent
{
public:
    // A component owned by `owner` with one reference (the owner's).
    static SpeechComponent* Create(Thing* owner);

    ThingComponentType GetType() const override { return ThingComponentType::Speech; }

    // The new use count.
    int32_t DecrementUseCount() { return --mUseCount; }
    // Deletes the component when no reference remains and no line is speaking; else nothing.
    void Release();

    int32_t GetUseCount() const { return mUseCount; }

    bool mSpeaking = false;

    explicit SpeechComponent(Thing* owner) : ThingComponent(owner) {}

private:
    int32_t mUseCount = 1;
};

}  // namespace vel
