#pragma once
// The Studio side of the audio layer: the system, banks, event descriptions, event instances and
// buses, as the audio manager drives them. Every call returns a Result and writes its outputs
// only on success; an output pointer a call needs must not be null (kErrInvalidParam). Calls on a
// system that is not initialised answer kErrUninitialized.
//
// Banks ("<name>.bank", see BankFormat.h). loadBankFile reads and checks the metadata at once:
// kErrFileNotFound for a missing or empty file, kErrEventAlreadyLoaded when a bank of the same GUID
// is loaded, kErrFormat for a wrong magic, version or codec, kErrFileBad for anything else
// malformed; nothing of a refused bank stays loaded. A loaded bank's loading state is Loaded at once.
// Its sample data are Unloaded until loadSampleData (or creating an instance of one of its events)
// asks for them, Loading until the next update reads and checks them, then Loaded, or Error when
// they do not check, after which its events refuse to start with kErrFileBad. unload invalidates the
// bank, its event descriptions, their instances and the buses only it defined. Paths ("event:/...",
// "bus:/...", "bank:/...", compared without regard to case) resolve while a strings bank that
// lists them is loaded; a "{guid}" text resolves without one.
//
// Timeline, on the output's clock (48 frames a millisecond). start makes an instance Starting; the
// next update makes it Playing at its timeline position (0 unless set since the start) once its
// bank's sample data are loaded. The play head then moves with the output clock, scaled by the
// pitch of the instance, its event and its bus chain. A sustain point holds it (Sustaining) until
// keyOff; a loop region repeats; a one-shot event stops at its length, or, with length 0, when its
// last instrument ends. stop(AllowFadeOut) makes it Stopping while its volume ramps to 0 over the
// event's fade-out, then Stopped; stop(Immediate) makes it Stopped at the next update. A released
// instance is destroyed by the update that finds it Stopped; its handle is invalid from then on. An
// instance that is not released lives until it is released, or its bank or system goes.
// Parameters move toward the values set at their seek speed (units a second) while the event plays.
//
// Callbacks. The timeline queues event callbacks; Studio::System::update delivers them in order,
// on its calling thread, without the layer's lock (so a callback may call the layer, and stop or
// release its own instance). A callback is queued and delivered only while the instance's mask
// holds its type; the callback set at delivery receives it. Programmer instruments ask their sound
// of kEventCallbackCreateProgrammerSound: the instrument plays the sub-sound it is given (the whole
// sound with index -1 for a WAV file), and nothing when none is given; once that callback ran,
// kEventCallbackDestroyProgrammerSound follows when the instrument ends, with the same properties.
// At most kMaxPendingCallbacks wait at a time; later ones are dropped with a warning.
//
// Mixing. Every instrument is mixed at the instance's pitch with linear interpolation, scaled by the
// volumes of the instrument, its volume parameter, the instance, the event and its bus chain, and by
// the bus effects of playing events. 3D events are attenuated by their distance and panned around
// listener 0 (Spatial.h has the curves), as the pan DSP of their channel group blends it with the
// centred 2D mix. An instance's audibility is its gain times its attenuation; with the core flag
// kInitVol0BecomesVirtual an instance below the core advanced settings' virtual volume is virtual,
// and beyond the software channel count the quietest running instances are. A virtual instance is
// not mixed but its timeline moves on (isVirtual answers true while it is).
#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/AudioEngine/AudioHandle.h"
#include "Platform/AudioEngine/AudioTypes.h"

namespace vel::AudioEngine
{

constexpr uint32_t kMaxPendingCallbacks = 4096;

namespace Studio
{

class Bank;
class Bus;
class EventDescription;
class EventInstance;
class System;

// What kEventCallbackTimelineMarker passes: the marker's name and its own position.
struct TimelineMarkerProperties
{
    const char* mName = "";
    int32_t mPosition = 0;  // milliseconds
};

// What the programmer-sound callbacks pass. For the create callback the receiver sets mSound and
// mSubsoundIndex; the destroy callback carries what it set.
struct ProgrammerSoundProperties
{
    const char* mName = "";
    Sound mSound;
    int32_t mSubsoundIndex = -1;
};

// `parameters`: a TimelineMarkerProperties, a ProgrammerSoundProperties, or for
// kEventCallbackSoundPlayed a Sound whose getName is the sample's name. Valid during the call only.
using EventCallback = Result (*)(uint32_t type, EventInstance instance, void* parameters);
// Pre- and post-update run inside update; bank unload inside Bank::unload, with the Bank as
// `commandData`. Never under the layer's lock.
using SystemCallback = Result (*)(System system, uint32_t type, void* commandData);

class System : public Handle
{
public:
    // `headerVersion` from kOldestHeaderVersion to kVersion, else kErrHeaderMismatch.
    static Result create(System* system, uint32_t headerVersion = kVersion);

    bool isValid() const;

    Result getCoreSystem(AudioEngine::System* core) const;
    // `maxChannels` from 1 to 4095 and the flags (kStudioInit... and kInit... bits) are checked and
    // accepted; of them kInitVol0BecomesVirtual acts (callbacks are always deferred). Opens the core
    // system's output (see SetDefaultOutput). kErrBadCommand when already initialised.
    Result initialize(int32_t maxChannels, uint32_t studioFlags, uint32_t flags) const;
    // Applies the commands since the last update, loads requested sample data, opens requested
    // streams, moves the clock (the device's, mixing ahead of it, or the null output's), delivers
    // the queued system callbacks (device list changed, allocation failed) and event callbacks and
    // destroys the released instances that stopped. kErrBadCommand while another update of the
    // system runs (called from one of its callbacks, or from another thread).
    Result update() const;
    // Releases everything of this system and its core system; no callback runs.
    Result release() const;
    Result setAdvancedSettings(const StudioAdvancedSettings* settings) const;
    Result getAdvancedSettings(StudioAdvancedSettings* settings) const;
    // `flags` must be 0.
    Result loadBankFile(const char* path, uint32_t flags, Bank* bank) const;
    // An "event:/..." path or a "{guid}" text.
    Result getEvent(const char* pathOrId, EventDescription* description) const;
    Result getEventByID(const Guid* id, EventDescription* description) const;
    Result lookupID(const char* path, Guid* id) const;
    // `path` may be null with `size` 0 to ask only whether the identifier has a path and how many
    // bytes it takes; `retrieved` (may be null) counts the terminating zero. kErrTruncated when cut.
    Result lookupPath(const Guid* id, char* path, int32_t size, int32_t* retrieved) const;
    // A "bus:/..." path or a "{guid}" text.
    Result getBus(const char* pathOrId, Bus* bus) const;
    // Listener 0 only: where 3D events are heard from. Distances are measured from
    // `attenuationPosition` (the listener's position when null), directions from the listener.
    Result setListenerAttributes(int32_t listener, const Attributes3D* attributes,
                                 const Vector* attenuationPosition) const;
    Result getListenerAttributes(int32_t listener, Attributes3D* attributes, Vector* attenuationPosition) const;
    Result getBufferUsage(BufferUsage* usage) const;
    // Replaces the callback; the mask chooses its types (kStudioCallback...).
    Result setCallback(SystemCallback callback, uint32_t typeMask) const;
};

class Bank : public Handle
{
public:
    bool isValid() const;

    Result getLoadingState(LoadingState* state) const;
    Result getSampleLoadingState(LoadingState* state) const;
    Result loadSampleData() const;
    Result unload() const;
};

class EventDescription : public Handle
{
public:
    bool isValid() const;

    Result createInstance(EventInstance* instance) const;
    Result getMinMaxDistance(float* minDistance, float* maxDistance) const;
    // The event's own path; `path` may be null with `size` 0. `retrieved` (may be null) counts the
    // terminating zero. kErrTruncated when cut.
    Result getPath(char* path, int32_t size, int32_t* retrieved) const;
    Result getID(Guid* id) const;
    // Stops every instance at once and releases it.
    Result releaseAllInstances() const;
};

class EventInstance : public Handle
{
public:
    bool isValid() const;

    // Restarts an instance that is playing. kErrFileBad when its bank's sample data failed to load.
    Result start() const;
    Result stop(StopMode mode) const;
    Result release() const;
    Result getPlaybackState(PlaybackState* state) const;
    Result setPaused(bool paused) const;
    Result getPaused(bool* paused) const;
    // 0 or more.
    Result setVolume(float volume) const;
    // `volume` is the volume set; `finalVolume` adds the event, bus chain and fade-out. Either
    // output may be null.
    Result getVolume(float* volume, float* finalVolume) const;
    // 0 to 16.
    Result setPitch(float pitch) const;
    Result getPitch(float* pitch, float* finalPitch) const;
    // Milliseconds, 0 or more. A playing instance jumps there: instruments that cover the new
    // position start there, the others stop; markers in between are not passed.
    Result setTimelinePosition(int32_t position) const;
    Result getTimelinePosition(int32_t* position) const;
    // Names compare without regard to case (kErrEventNotFound for none); the value is clamped to the
    // parameter's range and reached at its seek speed unless `ignoreSeekSpeed`.
    Result setParameterByName(const char* name, float value, bool ignoreSeekSpeed = false) const;
    // `value` is the value set, `finalValue` where the seek has got to. Either may be null.
    Result getParameterByName(const char* name, float* value, float* finalValue) const;
    // Releases a sustain point that holds the play head.
    Result keyOff() const;
    // Replaces the callback and its mask (kEventCallback...); a null callback clears it.
    Result setCallback(EventCallback callback, uint32_t mask) const;
    Result setUserData(void* userData) const;
    Result getUserData(void** userData) const;
    Result getDescription(EventDescription* description) const;
    Result set3DAttributes(const Attributes3D* attributes) const;
    Result get3DAttributes(Attributes3D* attributes) const;
    Result isVirtual(bool* isVirtual) const;
    // kErrUninitialized until the instance plays (Playing, Sustaining or Stopping).
    Result getChannelGroup(ChannelGroup* group) const;
};

class Bus : public Handle
{
public:
    bool isValid() const;

    // 0 or more; multiplies the bank's own volume of the bus.
    Result setVolume(float volume) const;
    // `volume` is the volume set, `finalVolume` the product along the bus chain with the bus
    // effects of playing events. Either output may be null.
    Result getVolume(float* volume, float* finalVolume) const;
    // Accepted; the layer keeps every bus's mix in place anyway.
    Result lockChannelGroup() const;
};

// Parses a "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" text (hexadecimal digits of either case).
Result ParseID(const char* text, Guid* id);

}  // namespace Studio

}  // namespace vel::AudioEngine
