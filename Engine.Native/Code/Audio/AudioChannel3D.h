#pragma once
// A channel placed in the world: following a thing, or fixed at a location. Its 3D attributes are
// sent at Play and again whenever the followed location changes.
#include "Code/Audio/AudioChannel.h"
#include "Code/Helpers/Vector2.h"

namespace vel
{

class Thing;

class AudioChannel3D : public AudioChannel
{
public:
    void InitOnThing(SoundCue* cue, AudioEngine::Studio::EventInstance instance, Thing* source, int32_t id);
    void InitAtLocation(SoundCue* cue, AudioEngine::Studio::EventInstance instance, Vector2 location, int32_t id);
    void Play() override;
    bool Update() override;
    void Release() override;

    void SetSource(Thing* source, Vector2 location);
    // The source's location (screen-located things through the camera), else mSourceLocation.
    Vector2 GetSourceLocation() const;
    void Set3DAttributes(Vector2 location);

    Vector2 mSourceLocation;
    Thing* mSource = nullptr;
};

}  // namespace vel
