#include "Code/Audio/SpeechComponent.h"

#include "Platform/Os/Memory.h"

namespace vel
{

SpeechComponent* SpeechComponent::Create(Thing* owner)
{
    return VEL_NEW(SpeechComponent, owner);
}

void SpeechComponent::Release()
{
    if (mUseCount > 0 || mSpeaking)
        return;
    SpeechComponent* self = this;
    VEL_DELETE(self);
}

}  // namespace vel
