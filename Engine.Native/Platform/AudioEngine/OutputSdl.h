#pragma once
// The device output, through SDL2's audio: the default playback device at kMixRate, 32-bit floats
// in the machine's byte order, one or two channels, 1024 frames a callback. Private to the layer.
//
// The device's callback never takes the layer's lock. Studio::System::update mixes ahead of the
// device into a single-producer, single-consumer ring of frames, up to kDeviceLeadFrames past what
// the device has taken; the callback copies from the ring and counts every frame it hands the
// device, silence for want of mixed frames included. The timeline clock follows that count, so it
// runs at the device's pace: when the ring ran dry, update moves the timeline on without mixing.
//
// Capture is SDL's own "disk" driver: run with SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE=<path>
// and the device path writes the raw stream at its real pace, which is what a player would hear.
// The layer has no capture code of its own.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vel::AudioEngine::Layer
{

// How far update mixes ahead of the device (about 85 ms at kMixRate).
constexpr uint32_t kDeviceLeadFrames = 4096;
// The frames one device callback asks for.
constexpr uint32_t kDeviceBufferFrames = 1024;
// The name getDriverInfo answers for a driver name longer than this is cut.
constexpr int32_t kDriverNameBytes = 64;

class OutputSdl
{
public:
    // Starts SDL's audio and opens the default device; null, with `problem` set, when either fails.
    static std::unique_ptr<OutputSdl> Open(uint32_t channels, std::string& problem);
    // Closes the device (waiting for a callback that runs) and stops SDL's audio when nothing else
    // of the process uses it.
    ~OutputSdl();
    OutputSdl(const OutputSdl&) = delete;
    OutputSdl& operator=(const OutputSdl&) = delete;

    // Frames the device has taken since it opened.
    uint64_t GetConsumedFrames() const;
    // Frames the ring can take now.
    uint32_t GetFreeFrames() const;
    // Appends `count` mixed frames (interleaved, the output's channels) to the ring; at most
    // GetFreeFrames.
    void Write(const float* frames, uint32_t count);
    uint32_t GetDeviceId() const { return mDevice; }
    // SDL stopped the device: it was unplugged, or its driver could not write to it.
    bool IsLost() const;
    // The name of SDL's audio driver ("pulseaudio", "alsa", "disk", "dummy", ...).
    const std::string& GetDriverName() const { return mDriverName; }

    // The playback devices SDL lists (0 when SDL's audio is not running), and one's name.
    static int32_t CountDevices();
    static std::string DeviceName(int32_t index);

private:
    OutputSdl() = default;
    static void FillCallback(void* self, uint8_t* stream, int bytes);
    void Fill(float* out, uint32_t frames);

    uint32_t mDevice = 0;
    uint32_t mChannels = 2;
    std::string mDriverName;
    std::vector<float> mRing;  // kRingFrames x mChannels
    std::atomic<uint64_t> mWritten{0};
    std::atomic<uint64_t> mRead{0};
    std::atomic<uint64_t> mConsumed{0};
};

}  // namespace vel::AudioEngine::Layer
