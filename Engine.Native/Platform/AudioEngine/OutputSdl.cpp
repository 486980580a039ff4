/*
 * Plays mixed frames through SDL by way of a ring buffer shared by two threads. The mixing side
 * calls Write, and SDL's audio thread drains the ring through FillCallback. Each side stores only
 * its own position, mWritten or mRead, with release order and reads the other's with acquire, so
 * no lock is needed. mConsumed counts what the device asked for, silence included, and serves as
 * the clock.
 */
#include "Platform/AudioEngine/OutputSdl.h"

#include "Platform/AudioEngine/AudioTypes.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace vel::AudioEngine::Layer
{
namespace
{
// Room for the lead and a whole callback beyond it.
constexpr uint32_t kRingFrames = 2 * kDeviceLeadFrames;
}  // namespace

std::unique_ptr<OutputSdl> OutputSdl::Open(uint32_t channels, std::string& problem)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        problem = std::string("SDL's audio cannot start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<OutputSdl> output(new OutputSdl());
    output->mChannels = channels;
    output->mRing.assign(size_t(kRingFrames) * channels, 0.0f);
    const char* driver = SDL_GetCurrentAudioDriver();
    output->mDriverName = driver ? driver : "";
    SDL_AudioSpec wanted;
    memset(&wanted, 0, sizeof(wanted));
    wanted.freq = kMixRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = &OutputSdl::FillCallback;
    // The callback keeps this raw pointer; moving the unique_ptr leaves the object at the same
    // address.
    wanted.userdata = output.get();
    SDL_AudioSpec obtained;
    // With no changes allowed, SDL converts to the hardware's format itself, so the callback gets
    // the rate, format and channels asked for.
    output->mDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (output->mDevice == 0)
    {
        problem = std::string("the audio device cannot open: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(output->mDevice, 0);
    return output;
}

OutputSdl::~OutputSdl()
{
    // Closing comes first, as it ends the callbacks that read the ring; the members are destroyed
    // after this body.
    SDL_CloseAudioDevice(mDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint64_t OutputSdl::GetConsumedFrames() const
{
    return mConsumed.load(std::memory_order_acquire);
}

uint32_t OutputSdl::GetFreeFrames() const
{
    // A stale mRead only makes the ring look fuller, so the writer never overestimates its room.
    uint64_t queued = mWritten.load(std::memory_order_relaxed) - mRead.load(std::memory_order_acquire);
    return kRingFrames - static_cast<uint32_t>(queued);
}

bool OutputSdl::IsLost() const
{
    return SDL_GetAudioDeviceStatus(mDevice) == SDL_AUDIO_STOPPED;
}

// The caller must keep count within GetFreeFrames, as nothing here checks it and unread frames
// would be overwritten.
void OutputSdl::Write(const float* frames, uint32_t count)
{
    uint64_t written = mWritten.load(std::memory_order_relaxed);
    for (uint32_t done = 0; done < count;)
    {
        uint32_t at = static_cast<uint32_t>((written + done) % kRingFrames);
        // Stops at the ring's end. In a ring of 1000 frames, writing 256 at position 900 copies
        // 100, then 156 from position 0.
        uint32_t run = std::min(count - done, kRingFrames - at);
        memcpy(mRing.data() + size_t(at) * mChannels, frames + size_t(done) * mChannels,
               sizeof(float) * run * mChannels);
        done += run;
    }
    mWritten.store(written + count, std::memory_order_release);
}

void OutputSdl::FillCallback(void* self, uint8_t* stream, int bytes)
{
    auto* output = static_cast<OutputSdl*>(self);
    // In stereo a frame takes 8 bytes, so 4096 bytes are 512 frames.
    uint32_t frames = static_cast<uint32_t>(bytes) / uint32_t(sizeof(float) * output->mChannels);
    output->Fill(reinterpret_cast<float*>(stream), frames);
}

void OutputSdl::Fill(float* out, uint32_t frames)
{
    uint64_t read = mRead.load(std::memory_order_relaxed);
    uint64_t available = mWritten.load(std::memory_order_acquire) - read;
    uint32_t taken = static_cast<uint32_t>(std::min<uint64_t>(available, frames));
    for (uint32_t done = 0; done < taken;)
    {
        uint32_t at = static_cast<uint32_t>((read + done) % kRingFrames);
        uint32_t run = std::min(taken - done, kRingFrames - at);
        memcpy(out + size_t(done) * mChannels, mRing.data() + size_t(at) * mChannels, sizeof(float) * run * mChannels);
        done += run;
    }
    std::fill(out + size_t(taken) * mChannels, out + size_t(frames) * mChannels, 0.0f);
    mRead.store(read + taken, std::memory_order_release);
    // Counts the whole request even on an underrun: with 100 frames queued and 512 asked for,
    // mRead moves by 100 and mConsumed by 512, and the mixer then skips its clock past the
    // silence.
    mConsumed.fetch_add(frames, std::memory_order_release);
}

int32_t OutputSdl::CountDevices()
{
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0)
        return 0;
    // SDL returns -1 when it cannot tell the number, which becomes 0 here.
    return std::max(0, SDL_GetNumAudioDevices(0));
}

std::string OutputSdl::DeviceName(int32_t index)
{
    const char* name = SDL_WasInit(SDL_INIT_AUDIO) != 0 ? SDL_GetAudioDeviceName(index, 0) : nullptr;
    return name ? name : "";
}

}  // namespace vel::AudioEngine::Layer
