#pragma once
// The core side of the audio layer: the core system that belongs to a Studio system (software
// format, output, drivers, the master channel group, sounds), channel groups and their DSPs, and
// sounds (voice banks and loose WAV files). Every call returns a Result and writes its outputs
// only on success; an output pointer a call needs must not be null (kErrInvalidParam).
//
// Threads: any thread may call; one recursive lock of the layer serialises the calls. Callbacks of
// the layer never run under that lock, except the debug callback (see Debug::Initialize).
//
// Sounds. createSound opens a voice bank ("VSND", see BankFormat.h; PCM16 or Ogg Vorbis lines) or a
// WAV file (PCM, 16 bits, mono or stereo), checking every sub-sound's checksum; the sub-sounds of a
// voice bank are its lines. Without kModeCreateStream it reads the file at once and answers its
// problem: Vorbis lines are decoded whole, or with kModeCreateCompressedSample checked and kept
// coded, each playing voice decoding them through a small buffer of its own. With kModeCreateStream
// the sound is Loading (getOpenState) until the next Studio::System::update reads its table and
// decodes its first block, then Ready, or Error for a file that does not read or decode (its lines
// then play silence); its lines stay in the file, read and decoded as they play, so a file cut or
// removed meanwhile gives silence. A stream has one play position: when an event starts one of its
// lines, the line another event was playing from it ends.
#include "Platform/AudioEngine/AudioHandle.h"
#include "Platform/AudioEngine/AudioTypes.h"

namespace vel::AudioEngine
{

class ChannelGroup;
class DSP;
class Sound;
class System;

// Never under the layer's lock. kSystemCallbackError runs on the thread of the failing call
// (commandData1 is an ErrorCallbackInfo). kSystemCallbackDeviceListChanged (no data) and
// kSystemCallbackMemoryAllocationFailed (commandData1 the source text, commandData2 points to the
// int32_t byte count) are queued and run inside Studio::System::update on its thread.
using SystemCallback = Result (*)(System system, uint32_t type, void* commandData1, void* commandData2);

class System : public Handle
{
public:
    bool isValid() const;

    Result getVersion(uint32_t* version) const;
    // Accepted and kept for getStreamBufferSize; `unit` is one of kTimeUnit....
    Result setStreamBufferSize(uint32_t size, uint32_t unit) const;
    Result getStreamBufferSize(uint32_t* size, uint32_t* unit) const;
    Result setAdvancedSettings(const AdvancedSettings* settings) const;
    Result getAdvancedSettings(AdvancedSettings* settings) const;
    // Before Studio::System::initialize only. The rate must be kMixRate; the speaker mode Mono or
    // Stereo (Default means Stereo); raw speakers 0.
    Result setSoftwareFormat(int32_t sampleRate, SpeakerMode speakerMode, int32_t rawSpeakers) const;
    Result getSoftwareFormat(int32_t* sampleRate, SpeakerMode* speakerMode, int32_t* rawSpeakers) const;
    // Before initialize only; 1 to 4095. The running instances mixed at most; the quietest beyond
    // are virtual.
    Result setSoftwareChannels(int32_t count) const;
    Result getSoftwareChannels(int32_t* count) const;
    // Doppler is not applied. Distances are divided by `distanceFactor`; `rollOffScale` steepens the
    // roll-off (Spatial.h).
    Result set3DSettings(float dopplerScale, float distanceFactor, float rollOffScale) const;
    Result get3DSettings(float* dopplerScale, float* distanceFactor, float* rollOffScale) const;
    // Before initialize only (also after a failed initialize).
    Result setOutput(Output output) const;
    Result getOutput(Output* output) const;
    // The playback devices SDL lists for the device output (Output::Auto once it opened one), 1 for
    // the manual output, 0 for the null output.
    Result getNumDrivers(int32_t* count) const;
    // 0, the default device (or the manual output); -1 for the null output.
    Result getDriver(int32_t* driver) const;
    // The device output names its devices by SDL's list (SDL's driver name for driver 0 when the
    // list is empty), the null output driver -1 (or 0) "No sound", the manual output driver 0
    // "Manual output". Any output may be null; the name is cut to 63 characters, then to
    // `nameLength` - 1 and terminated.
    Result getDriverInfo(int32_t id, char* name, int32_t nameLength, Guid* guid, int32_t* systemRate,
                         SpeakerMode* speakerMode, int32_t* speakerModeChannels) const;
    Result getMasterChannelGroup(ChannelGroup* group) const;
    // `mode`: kMode2D or kMode3D, with kModeCreateCompressedSample or kModeCreateStream; `info` may
    // be null. kErrFileNotFound for a missing or empty file, kErrFormat for another kind of file
    // or version, kErrFileBad for a malformed one.
    Result createSound(const char* path, uint32_t mode, const CreateSoundExInfo* info, Sound* sound) const;
    // Replaces the callback; the mask chooses its types (kSystemCallback...).
    Result setCallback(SystemCallback callback, uint32_t typeMask) const;
    // The core system of a Studio system goes with Studio::System::release; this answers
    // kErrBadCommand while that system lives.
    Result release() const;

    // The manual output only (kErrBadCommand elsewhere): mixes `frames` frames at kMixRate into
    // `out` (interleaved, one float per speaker of the software format, overwritten) and moves every
    // playing timeline on by as much.
    Result mixOutput(float* out, uint32_t frames) const;
    // The manual output only: moves the clock on as mixOutput would, without rendering.
    Result advanceClock(uint32_t milliseconds) const;
};

// The master channel group (every event of the system) or the channel group of a running event.
class ChannelGroup : public Handle
{
public:
    bool isValid() const;

    // A paused master group freezes every timeline and mixes silence; a paused event group pauses
    // its event.
    Result setPaused(bool paused) const;
    Result getPaused(bool* paused) const;
    // Stops every event of the group at once, as EventInstance::stop with StopMode::Immediate.
    Result stop() const;
    // An event's group holds one DSP, its panner; the master group none.
    Result getNumDSPs(int32_t* count) const;
    Result getDSP(int32_t index, DSP* dsp) const;
};

class DSP : public Handle
{
public:
    bool isValid() const;

    Result getType(DspType* type) const;
    // Indices 0 to kPanDspParameterCount - 1 are kept; kPanDsp3DPanBlend takes 0 to 1 (1 at first)
    // and blends the event's centred 2D mix (0) with its 3D one (1).
    Result setParameterFloat(int32_t index, float value) const;
    Result getParameterFloat(int32_t index, float* value) const;
};

class Sound : public Handle
{
public:
    bool isValid() const;

    // Loading, Ready or Error (see Sounds above); every output may be null.
    Result getOpenState(OpenState* state, uint32_t* percentBuffered, bool* starving, bool* diskBusy) const;
    Result setUserData(void* userData) const;
    Result getUserData(void** userData) const;
    // The file name for a sound of createSound, the sample's name for a sound that an event played;
    // cut to `length` - 1 characters and terminated (kErrTruncated when cut).
    Result getName(char* name, int32_t length) const;
    // The lines of a voice bank; 0 for a WAV file, and for a stream that is not Ready.
    Result getNumSubSounds(int32_t* count) const;
    // Lines that events are playing keep their data until they end. The sounds that events hand
    // to sound-played callbacks belong to their bank: kErrBadCommand.
    Result release() const;
};

// Chooses what Output::Auto means for systems initialised afterwards: Output::Auto (the default)
// opens the device and falls back to the null output with a warning when SDL's audio or the device
// cannot start; tests and tools may ask for Output::Null or Output::Manual. Any other value is
// ignored.
void SetDefaultOutput(Output output);

// The application's event pump hands SDL_AUDIODEVICEADDED and SDL_AUDIODEVICEREMOVED here (the
// event's type, its `which` and `iscapture`); other events are ignored. Any change of the playback
// devices queues the system callback kSystemCallbackDeviceListChanged for every system's next
// update. A system whose open device went reports the debug error "Device was unplugged" and moves
// to the null output, whose clock carries on from where the device's stopped.
void OnDeviceEvent(uint32_t eventType, uint32_t which, bool isCapture);

namespace Memory
{
// Before any system is created (kErrBadCommand afterwards). A pool must be a multiple of 512 bytes,
// and the three callbacks come together or not at all; a null pool of length 0 removes the cap.
// The pool's length caps what the layer counts (bank metadata, sample data and decoded lines,
// instances): an allocation that would pass it fails with kErrMemory, leaves its object unloaded
// (bank sample data in the Error state, createSound answering kErrMemory) and queues
// kSystemCallbackMemoryAllocationFailed for the next Studio::System::update. With the callbacks,
// the layer takes the memory of its sample frames (the bulk of what it holds) through them, type 0
// and source "sample frames"; a null answer fails the same way. Everything else, and everything
// without the callbacks, comes from the engine's heap, not from the pool's block.
Result Initialize(void* pool, int32_t poolLength, MemoryAllocCallback allocCallback,
                  MemoryReallocCallback reallocCallback, MemoryFreeCallback freeCallback, uint32_t typeFlags);
// The bytes the layer counts (see Initialize) now and at most so far. Either output may be null.
Result GetStats(int32_t* currentBytes, int32_t* maxBytes, bool blocking);
}  // namespace Memory

namespace Debug
{
// Routes the layer's messages passing `levelFlags` (kDebugLevel...) to the engine log (Log) or to
// `callback` (Callback). The callback may run on any thread that calls the layer and while the
// layer's lock is held: it must not wait for another thread that calls the layer.
Result Initialize(uint32_t levelFlags, DebugMode mode, DebugCallback callback);
}  // namespace Debug

}  // namespace vel::AudioEngine
