#pragma once
// Samples whose frames are not all held in memory: Vorbis-coded bytes kept as they are, and the
// stretches of a streamed file. A playing voice reads such a sample in order through a window of
// its own, decoded when the mixer reaches past it (under the lock, never on the device thread).
#include "Platform/AudioEngine/LayerObjects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vel::AudioEngine::Layer
{

// Frames of a window a voice decodes into from coded bytes in memory.
constexpr uint32_t kDecodeWindowFrames = 2048;
// What a codec's own state takes besides its window, as Memory::GetStats counts it.
constexpr int64_t kDecoderStateBytes = 64 * 1024;

// Reads one sample's frames in order.
class SampleReader
{
public:
    virtual ~SampleReader() = default;
    // Up to `frames` next frames into `out` (mChannels values each); fewer at the sample's end, 0
    // past it or when its data cannot be read or decoded.
    virtual uint32_t Read(int16_t* out, uint32_t frames) = 0;
    // Moves to frame `frame` without decoding the way there; false when the data do not allow it.
    virtual bool Seek(uint32_t frame) = 0;
};

// A reader at the start of `sample`'s frames; null (with `problem`) when its data cannot be opened.
std::unique_ptr<SampleReader> OpenSampleReader(const SampleRef& sample, std::string& problem);

// A playing voice's window on a sample it decodes as it plays.
class VoiceDecoder
{
public:
    VoiceDecoder(SampleRef sample, uint32_t windowFrames, int64_t countedBytes);
    ~VoiceDecoder();
    VoiceDecoder(const VoiceDecoder&) = delete;
    VoiceDecoder& operator=(const VoiceDecoder&) = delete;

    // The values of frame `index`, or null where the sample cannot give it (it plays silence). A
    // frame before the window opens the sample again from its start; one well past it (a voice
    // that went unheard moved on) is sought.
    const int16_t* Frame(uint64_t index);

private:
    SampleRef mSample;
    std::unique_ptr<SampleReader> mReader;
    std::vector<int16_t, FrameAllocator<int16_t>> mWindow;
    uint32_t mWindowFrames = 0;
    uint64_t mStart = 0;  // the frame at the window's start
    uint32_t mValid = 0;  // frames decoded into the window
    bool mEnded = false;
    bool mOpened = false;
    int64_t mCountedBytes = 0;
};

// A decoder for a voice to play `sample`: null for a sample whose frames are held. When its window
// does not fit in the memory pool (the failure queued for the next update) or cannot be had, the
// voice gets a decoder that gives nothing, so it plays silence for its length.
std::shared_ptr<VoiceDecoder> MakeVoiceDecoder(SystemState& system, const SampleRef& sample);

// A sample that stays coded in memory (`sample.mCoded`) or stays in its file at `offset`, `size`
// bytes (`path` not empty), counted by Memory::GetStats while it lives; null as MakeSampleBuffer.
SampleRef MakeUnheldSample(SystemState& system, BankSample&& sample, const std::string& path, uint64_t offset,
                           uint64_t size);

}  // namespace vel::AudioEngine::Layer
