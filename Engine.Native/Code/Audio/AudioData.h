#pragma once
// AudioData: the audio settings of "Game/Audio.sjson" (listener height, voice-over actors), one
// static record filled when the audio manager starts, read again on a data reload and cleared
// when it cleans up.
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

struct ActorData
{
    std::string mName;
    std::string mGuid;
};

class AudioData
{
public:
    static AudioData Data;

    static void Load(uint32_t directory, const char* path);
    // Empties the lists; the floats stay.
    static void Clear();

    float mListenerHeight = 0.0f;
    std::vector<ActorData> mActors;
};

}  // namespace vel
