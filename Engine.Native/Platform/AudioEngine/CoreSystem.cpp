/*
 * Turns the public handle methods of the core audio layer into reads and writes of the state
 * records behind them. A typical method opens an ApiCall, looks its handle up in the shared table,
 * checks the system's phase and the arguments, and only then changes anything, with Finish
 * carrying the result out. Format, channel count, output and advanced settings must be set before
 * the system is initialized, while creating sounds and advancing the clock by hand need it
 * initialized. Sounds are owned by their system's list, and handles only find them. The free
 * functions at the end change the process-wide globals that the systems share.
 */
#include "Platform/AudioEngine/AudioCore.h"

#include "Platform/AudioEngine/LayerObjects.h"
#include "Platform/AudioEngine/Mixer.h"
#include "Platform/AudioEngine/Timeline.h"
#include "Platform/Os/FileSystem.h"

#include <SDL2/SDL_events.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace vel::AudioEngine
{
namespace
{
using namespace Layer;

// Inclusive upper bound for setSoftwareChannels.
constexpr int32_t kMaxSoftwareChannels = 4095;
// createSound refuses a mode with a bit outside this set, so a new mode flag has to be added here
// before it can be passed.
constexpr uint32_t kKnownModes = kMode2D | kMode3D | kModeCreateStream | kModeCreateCompressedSample;
// A pool's length must be a positive multiple of this: 1024 passes, 1000 is refused.
constexpr uint32_t kMemoryPoolGranularity = 512;
// advanceClock moves this many milliseconds at a time.
constexpr uint32_t kClockChunkMs = 1000;

constexpr const char* kNullDriverName = "No sound";
constexpr const char* kManualDriverName = "Manual output";

// Tells which output the driver queries should describe. An initialized system answers with the
// output it really runs. Before that the answer is a forecast: the requested output, or the
// process-wide default where Auto was requested. That default can itself be Auto, so callers must
// still handle Auto.
Output CurrentOutput(const SystemState& system)
{
    if (system.mInitialized)
        return system.mActiveOutput;
    return system.mOutput == Output::Auto ? GetGlobals().mDefaultOutput : system.mOutput;
}

// Keeps what follows the last separator of either style: "sfx/ui\click.wav" gives "click.wav", a
// path without separators comes back whole, and one that ends in a separator gives an empty name.
// The path must not be null.
std::string FileNameOf(const char* path)
{
    std::string_view text(path);
    size_t separator = text.find_last_of("/\\");
    return std::string(separator == std::string_view::npos ? text : text.substr(separator + 1));
}

// Shared body of mixOutput and advanceClock. The callers pass on their lookup result unchecked, so
// a null system is an expected input here and must be refused before it is attached.
Result AdvanceManual(ApiCall& call, SystemState* system, float* out, uint64_t frames)
{
    if (!system)
        return call.Finish(kErrInvalidHandle);
    call.Attach(system);
    if (!system->mInitialized)
        return call.Finish(kErrUninitialized);
    if (system->mActiveOutput != Output::Manual)
        return call.Finish(kErrBadCommand, "not the manual output");
    // The whole request goes through in one piece when there is a buffer. Only mixOutput passes
    // one, and its count is 32 bits wide, so the cast loses nothing.
    if (out)
    {
        AdvanceClock(*system, out, static_cast<uint32_t>(frames));
        return call.Finish(kOk);
    }
    // Without a buffer the time is walked in chunks, which keeps each count small enough for the
    // 32-bit parameter even when the total isn't: 2500 ms runs as 1000, 1000 and 500. Zero frames
    // skip the loop and succeed.
    for (uint64_t done = 0; done < frames;)
    {
        uint64_t chunk = std::min<uint64_t>(frames - done, uint64_t(kClockChunkMs) * kFramesPerMillisecond);
        AdvanceClock(*system, nullptr, static_cast<uint32_t>(chunk));
        done += chunk;
    }
    return call.Finish(kOk);
}

// Attaches the group's system to the call only when the handle resolves. On null the caller has to
// finish with the invalid-handle error itself.
GroupState* FindGroup(ApiCall& call)
{
    GroupState* group = call.Find<GroupState>(ObjectKind::ChannelGroup);
    if (group)
        call.Attach(group->mSystem);
    return group;
}
}  // namespace

bool System::isValid() const
{
    // The handle table is shared by all systems, so the lookup is made under the layer's lock. A
    // stale handle gives false, not an error.
    LayerLock lock;
    return GetGlobals().mHandles.Find(*this, ObjectKind::System) != nullptr;
}

Result System::getVersion(uint32_t* version) const
{
    ApiCall call(InstanceType::System, *this, "System::getVersion");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!version)
        return call.Finish(kErrInvalidParam, "null");
    *version = kVersion;
    return call.Finish(kOk);
}

Result System::setStreamBufferSize(uint32_t size, uint32_t unit) const
{
    ApiCall call(InstanceType::System, *this, "System::setStreamBufferSize");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    // Unlike the format setters, this one is accepted both before and after initialization. Size
    // and unit are checked together before either is stored, so a refused call leaves the old pair
    // intact.
    bool knownUnit =
        unit == kTimeUnitMs || unit == kTimeUnitPcm || unit == kTimeUnitPcmBytes || unit == kTimeUnitRawBytes;
    if (size == 0 || !knownUnit)
        return call.Finish(kErrInvalidParam, "%u, %u", size, unit);
    system->mStreamBufferSize = size;
    system->mStreamBufferUnit = unit;
    return call.Finish(kOk);
}

Result System::getStreamBufferSize(uint32_t* size, uint32_t* unit) const
{
    ApiCall call(InstanceType::System, *this, "System::getStreamBufferSize");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    // Each out pointer is optional, so a caller can ask for just one of the two values.
    if (size)
        *size = system->mStreamBufferSize;
    if (unit)
        *unit = system->mStreamBufferUnit;
    return call.Finish(kOk);
}

Result System::setAdvancedSettings(const AdvancedSettings* settings) const
{
    ApiCall call(InstanceType::System, *this, "System::setAdvancedSettings");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    // The caller must fill in mSize before the call. A record built against a different layout is
    // caught here, before the copy below reads it as this one.
    if (!settings || settings->mSize != int32_t(sizeof(AdvancedSettings)))
        return call.Finish(kErrInvalidParam, "a record of the wrong size");
    if (system->mInitialized)
        return call.Finish(kErrBadCommand, "after initialize");
    // Replaces the whole record, so a caller that wants to change one field should start from
    // getAdvancedSettings.
    system->mAdvanced = *settings;
    return call.Finish(kOk);
}

Result System::getAdvancedSettings(AdvancedSettings* settings) const
{
    ApiCall call(InstanceType::System, *this, "System::getAdvancedSettings");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    // The caller's mSize isn't read here, unlike in the setter: the whole record is overwritten,
    // its size field included.
    if (!settings)
        return call.Finish(kErrInvalidParam, "null");
    *settings = system->mAdvanced;
    return call.Finish(kOk);
}

Result System::setSoftwareFormat(int32_t sampleRate, SpeakerMode speakerMode, int32_t rawSpeakers) const
{
    ApiCall call(InstanceType::System, *this, "System::setSoftwareFormat");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (system->mInitialized)
        return call.Finish(kErrBadCommand, "after initialize");
    bool knownMode =
        speakerMode == SpeakerMode::Default || speakerMode == SpeakerMode::Mono || speakerMode == SpeakerMode::Stereo;
    // Raw speakers are tested first, so a call that has both a raw count and a wrong rate reports
    // an invalid parameter, not an unsupported format.
    if (rawSpeakers != 0)
        return call.Finish(kErrInvalidParam, "%d, %d, %d", sampleRate, int32_t(speakerMode), rawSpeakers);
    if (sampleRate != kMixRate || !knownMode)
        return call.Finish(kErrUnsupported, "%d, %d, %d", sampleRate, int32_t(speakerMode), rawSpeakers);
    // Default is resolved to Stereo at once, so after a successful call the stored mode is either
    // Mono or Stereo, and getSoftwareFormat reports that instead of Default.
    system->mSpeakerMode = speakerMode == SpeakerMode::Mono ? SpeakerMode::Mono : SpeakerMode::Stereo;
    return call.Finish(kOk);
}

Result System::getSoftwareFormat(int32_t* sampleRate, SpeakerMode* speakerMode, int32_t* rawSpeakers) const
{
    ApiCall call(InstanceType::System, *this, "System::getSoftwareFormat");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    // The rate is the constant because the setter accepts no other, and raw speakers are zero for
    // the same reason.
    if (sampleRate)
        *sampleRate = kMixRate;
    if (speakerMode)
        *speakerMode = system->mSpeakerMode;
    if (rawSpeakers)
        *rawSpeakers = 0;
    return call.Finish(kOk);
}

Result System::setSoftwareChannels(int32_t count) const
{
    ApiCall call(InstanceType::System, *this, "System::setSoftwareChannels");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (system->mInitialized)
        return call.Finish(kErrBadCommand, "after initialize");
    // Both ends are allowed: 1 and 4095 pass, 0 and 4096 are refused.
    if (count < 1 || count > kMaxSoftwareChannels)
        return call.Finish(kErrInvalidParam, "%d", count);
    system->mSoftwareChannels = count;
    return call.Finish(kOk);
}

Result System::getSoftwareChannels(int32_t* count) const
{
    ApiCall call(InstanceType::System, *this, "System::getSoftwareChannels");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!count)
        return call.Finish(kErrInvalidParam, "null");
    *count = system->mSoftwareChannels;
    return call.Finish(kOk);
}

Result System::set3DSettings(float dopplerScale, float distanceFactor, float rollOffScale) const
{
    ApiCall call(InstanceType::System, *this, "System::set3DSettings");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    // The finite tests turn away NaN and the infinities; infinity would otherwise pass the
    // comparisons. The distance factor must be above zero, while the other two scales may be zero.
    bool valid = std::isfinite(dopplerScale) && dopplerScale >= 0.0f && std::isfinite(distanceFactor) &&
                 distanceFactor > 0.0f && std::isfinite(rollOffScale) && rollOffScale >= 0.0f;
    if (!valid)
        return call.Finish(kErrInvalidParam, "%g, %g, %g", dopplerScale, distanceFactor, rollOffScale);
    // The slot order is doppler, distance, roll-off. get3DSettings relies on the same indices, so
    // the two must change together.
    system->m3DSettings[0] = dopplerScale;
    system->m3DSettings[1] = distanceFactor;
    system->m3DSettings[2] = rollOffScale;
    return call.Finish(kOk);
}

Result System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rollOffScale) const
{
    ApiCall call(InstanceType::System, *this, "System::get3DSettings");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (dopplerScale)
        *dopplerScale = system->m3DSettings[0];
    if (distanceFactor)
        *distanceFactor = system->m3DSettings[1];
    if (rollOffScale)
        *rollOffScale = system->m3DSettings[2];
    return call.Finish(kOk);
}

Result System::setOutput(Output output) const
{
    ApiCall call(InstanceType::System, *this, "System::setOutput");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (system->mInitialized)
        return call.Finish(kErrBadCommand, "after initialize");
    // An output this layer doesn't offer is reported as unsupported, and the earlier choice stays
    // in place.
    if (output != Output::Auto && output != Output::Null && output != Output::Manual)
        return call.Finish(kErrUnsupported, "%d", int32_t(output));
    system->mOutput = output;
    return call.Finish(kOk);
}

Result System::getOutput(Output* output) const
{
    ApiCall call(InstanceType::System, *this, "System::getOutput");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!output)
        return call.Finish(kErrInvalidParam, "null");
    *output = CurrentOutput(*system);
    return call.Finish(kOk);
}

Result System::getNumDrivers(int32_t* count) const
{
    ApiCall call(InstanceType::System, *this, "System::getNumDrivers");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!count)
        return call.Finish(kErrInvalidParam, "null");
    // Before initialization this counts the drivers of the output that would be picked, so the
    // number can change when setOutput or SetDefaultOutput is called.
    Output output = CurrentOutput(*system);
    *count = output == Output::Null ? 0 : output == Output::Manual ? 1 : OutputSdl::CountDevices();
    return call.Finish(kOk);
}

// Gives -1 under the Null output, matching its driver count of zero, and 0 under any other output,
// even if SDL lists no devices at that moment.
Result System::getDriver(int32_t* driver) const
{
    ApiCall call(InstanceType::System, *this, "System::getDriver");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!driver)
        return call.Finish(kErrInvalidParam, "null");
    *driver = CurrentOutput(*system) == Output::Null ? -1 : 0;
    return call.Finish(kOk);
}

// Describes one driver. Which ids are valid depends on the current output, and an unknown id
// returns before any out parameter is written.
Result System::getDriverInfo(int32_t id, char* name, int32_t nameLength, Guid* guid, int32_t* systemRate,
                             SpeakerMode* speakerMode, int32_t* speakerModeChannels) const
{
    ApiCall call(InstanceType::System, *this, "System::getDriverInfo");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    Output output = CurrentOutput(*system);
    std::string text;
    // The Null output takes -1 as well as 0, so the id that getDriver returns can be passed
    // straight in. The Auto case with an open device but an empty SDL list has to come before the
    // range test: with a count of 0 that test would refuse id 0, though getDriver still reports
    // it. The name then comes from the open device.
    if (output == Output::Null && (id == -1 || id == 0))
        text = kNullDriverName;
    else if (output == Output::Manual && id == 0)
        text = kManualDriverName;
    else if (output == Output::Auto && id == 0 && system->mDevice && OutputSdl::CountDevices() == 0)
        text = system->mDevice->GetDriverName();
    else if (output == Output::Auto && id >= 0 && id < OutputSdl::CountDevices())
        text = OutputSdl::DeviceName(id);
    else
        return call.Finish(kErrInvalidParam, "%d", id);
    // Cuts the name one byte short of the limit, which leaves room for the terminating zero within
    // kDriverNameBytes.
    if (text.size() >= size_t(kDriverNameBytes))
        text.resize(kDriverNameBytes - 1);
    // The copy's result is held back until the end, so the remaining out values are filled in even
    // when the name could not be copied as asked.
    Result result = CopyText(text.c_str(), name, nameLength, nullptr);
    // Every driver gets the same value-initialized Guid, so it can't be used to tell devices
    // apart.
    if (guid)
        *guid = Guid{};
    if (systemRate)
        *systemRate = kMixRate;
    if (speakerMode)
        *speakerMode = system->mSpeakerMode;
    if (speakerModeChannels)
        *speakerModeChannels = static_cast<int32_t>(OutputChannels(*system));
    return call.Finish(result, "%d, %d", id, nameLength);
}

Result System::getMasterChannelGroup(ChannelGroup* group) const
{
    ApiCall call(InstanceType::System, *this, "System::getMasterChannelGroup");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    // There is no check for initialization, so the master group's handle can be fetched early.
    if (!group)
        return call.Finish(kErrInvalidParam, "null");
    *group = system->mMaster.mHandle;
    return call.Finish(kOk);
}

// Opens the file, charges its record against the memory limit, then either notes a stream to be
// loaded later or reads the sound at once. The handle is written to the caller only on success.
Result System::createSound(const char* path, uint32_t mode, const CreateSoundExInfo* info, Sound* sound) const
{
    ApiCall call(InstanceType::System, *this, "System::createSound");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!system->mInitialized)
        return call.Finish(kErrUninitialized, "%s", path ? path : "null");
    // The record in info is optional, but if given its mSize must match. The mode is masked
    // against the known flags, so one stray bit refuses the call.
    if (!path || !sound || (mode & ~kKnownModes) != 0 || (info && info->mSize != int32_t(sizeof(CreateSoundExInfo))))
        return call.Finish(kErrInvalidParam, "%s, 0x%x", path ? path : "null", mode);
    FileStream file;
    if (!file.OpenPath(path, kFileRead | kFileBinary))
        return call.Finish(kErrFileNotFound, "%s, 0x%x", path, mode);
    // Charges the record plus twice the path's length, which covers the file name and a stream's
    // stored path, as neither is longer than the path. A path of 20 characters adds 40 bytes. The
    // check comes before the allocation, so a refusal has nothing to undo.
    int64_t recordBytes = static_cast<int64_t>(sizeof(SoundState) + 2 * strlen(path));
    if (!FitsInPool(*system, recordBytes, "createSound"))
        return call.Finish(kErrMemory, "%s, 0x%x", path, mode);
    // The unique_ptr owns the record until it is moved into the system's list, so every early
    // return below destroys it.
    auto state = std::make_unique<SoundState>();
    state->mCounted.Add(recordBytes);
    state->mSystem = system;
    state->mName = FileNameOf(path);
    // A stream isn't decoded here: its path is kept and it starts out as Loading, so success only
    // means that the file opened and wasn't empty. An empty file is reported as not found. The
    // stream flag wins if the compressed-sample flag is set too, as only the other branch looks at
    // that one.
    if ((mode & kModeCreateStream) != 0)
    {
        if (file.GetSize() <= 0)
            return call.Finish(kErrFileNotFound, "%s, 0x%x", path, mode);
        state->mStream = true;
        state->mPath = path;
        state->mOpenState = OpenState::Loading;
    }
    else
    {
        std::string problem;
        // Reads the contents before the call returns, so a malformed file fails here, with the
        // reason in the log and the reader's error code as the result.
        Result result = ReadSoundFile(file, *state, (mode & kModeCreateCompressedSample) != 0, problem);
        if (result != kOk)
        {
            VEL_AUDIO_MESSAGE(kDebugLevelWarning, "Sound %s refused: %s", path, problem.c_str());
            return call.Finish(result, "%s, 0x%x", path, mode);
        }
    }
    // The table gets the raw pointer, which stays good after the move below because moving a
    // unique_ptr doesn't move the object. If the table can't take the sound, it is destroyed and
    // the caller's handle is left untouched.
    if (!GetGlobals().mHandles.Add(ObjectKind::Sound, state.get(), state->mHandle))
        return call.Finish(kErrMemory, "%s, 0x%x", path, mode);
    *sound = state->mHandle;
    system->mSounds.push_back(std::move(state));
    return call.Finish(kOk);
}

Result System::setCallback(SystemCallback callback, uint32_t typeMask) const
{
    ApiCall call(InstanceType::System, *this, "System::setCallback");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    // A null callback is accepted, which is how one is taken away. Callback and mask are replaced
    // together.
    system->mCoreCallback = callback;
    system->mCoreMask = typeMask;
    return call.Finish(kOk);
}

// Has no success path: a handle that resolves gets a bad-command error and the system is left as
// it was.
Result System::release() const
{
    ApiCall call(InstanceType::System, *this, "System::release");
    SystemState* system = call.FindSystem(ObjectKind::System);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    return call.Finish(kErrBadCommand, "the core system of a live Studio system");
}

Result System::mixOutput(float* out, uint32_t frames) const
{
    ApiCall call(InstanceType::System, *this, "System::mixOutput");
    // Tested before the handle, so a null buffer with a nonzero count is an invalid parameter even
    // on a dead handle. Null with zero frames passes and moves nothing.
    if (frames != 0 && !out)
        return call.Finish(kErrInvalidParam, "null, %u", frames);
    return AdvanceManual(call, call.Find<SystemState>(ObjectKind::System), out, frames);
}

Result System::advanceClock(uint32_t milliseconds) const
{
    ApiCall call(InstanceType::System, *this, "System::advanceClock");
    // Widened to 64 bits before the multiplication, as the product of two 32-bit values could
    // wrap: at only two frames per millisecond, 3,000,000,000 ms would already be past the 32-bit
    // range.
    return AdvanceManual(call, call.Find<SystemState>(ObjectKind::System), nullptr,
                         uint64_t(milliseconds) * kFramesPerMillisecond);
}

bool ChannelGroup::isValid() const
{
    LayerLock lock;
    return GetGlobals().mHandles.Find(*this, ObjectKind::ChannelGroup) != nullptr;
}

Result ChannelGroup::setPaused(bool paused) const
{
    ApiCall call(InstanceType::ChannelGroup, *this, "ChannelGroup::setPaused");
    GroupState* group = FindGroup(call);
    if (!group)
        return call.Finish(kErrInvalidHandle);
    // A group with an instance belongs to that instance, and one without is the system's master
    // group. Pausing the master sets a separate flag and leaves the instances' own flags alone, so
    // getPaused on an instance's group doesn't show a paused master.
    if (group->mInstance)
        group->mInstance->mPaused = paused;
    else
        group->mSystem->mMasterPaused = paused;
    return call.Finish(kOk);
}

Result ChannelGroup::getPaused(bool* paused) const
{
    ApiCall call(InstanceType::ChannelGroup, *this, "ChannelGroup::getPaused");
    GroupState* group = FindGroup(call);
    if (!group)
        return call.Finish(kErrInvalidHandle);
    if (!paused)
        return call.Finish(kErrInvalidParam, "null");
    *paused = group->mInstance ? group->mInstance->mPaused : group->mSystem->mMasterPaused;
    return call.Finish(kOk);
}

Result ChannelGroup::stop() const
{
    ApiCall call(InstanceType::ChannelGroup, *this, "ChannelGroup::stop");
    GroupState* group = FindGroup(call);
    if (!group)
        return call.Finish(kErrInvalidHandle);
    // Stops the group's one instance, or for the master group every instance of the system. The
    // loop iterates over mInstances directly, so RequestStop must not add or remove entries of
    // that list.
    if (group->mInstance)
        RequestStop(*group->mInstance, StopMode::Immediate);
    else
    {
        for (const std::unique_ptr<InstanceState>& instance : group->mSystem->mInstances)
            RequestStop(*instance, StopMode::Immediate);
    }
    return call.Finish(kOk);
}

// The pan unit is the only DSP a group exposes, so the count is 1 with one and 0 without.
Result ChannelGroup::getNumDSPs(int32_t* count) const
{
    ApiCall call(InstanceType::ChannelGroup, *this, "ChannelGroup::getNumDSPs");
    GroupState* group = FindGroup(call);
    if (!group)
        return call.Finish(kErrInvalidHandle);
    if (!count)
        return call.Finish(kErrInvalidParam, "null");
    *count = group->mPan ? 1 : 0;
    return call.Finish(kOk);
}

Result ChannelGroup::getDSP(int32_t index, DSP* dsp) const
{
    ApiCall call(InstanceType::ChannelGroup, *this, "ChannelGroup::getDSP");
    GroupState* group = FindGroup(call);
    if (!group)
        return call.Finish(kErrInvalidHandle);
    // Index 0 is the only valid one, and only where the group has a pan unit, in step with
    // getNumDSPs.
    if (!dsp || index != 0 || !group->mPan)
        return call.Finish(kErrInvalidParam, "%d", index);
    *dsp = group->mPan->mHandle;
    return call.Finish(kOk);
}

bool DSP::isValid() const
{
    LayerLock lock;
    return GetGlobals().mHandles.Find(*this, ObjectKind::Dsp) != nullptr;
}

Result DSP::getType(DspType* type) const
{
    ApiCall call(InstanceType::Dsp, *this, "DSP::getType");
    // The lookup serves only to validate the handle; the type is the same for every DSP, so
    // nothing is read from the state.
    if (!call.Find<DspState>(ObjectKind::Dsp))
        return call.Finish(kErrInvalidHandle);
    if (!type)
        return call.Finish(kErrInvalidParam, "null");
    *type = DspType::Pan;
    return call.Finish(kOk);
}

Result DSP::setParameterFloat(int32_t index, float value) const
{
    ApiCall call(InstanceType::Dsp, *this, "DSP::setParameterFloat");
    DspState* dsp = call.Find<DspState>(ObjectKind::Dsp);
    if (!dsp)
        return call.Finish(kErrInvalidHandle);
    // Every parameter must be finite, and the 3D pan blend must also lie in 0 to 1, ends included:
    // 1.5 is refused for the blend but accepted for another index. The index is checked on the
    // next line, before it reaches the array.
    bool inRange = std::isfinite(value) && (index != kPanDsp3DPanBlend || (value >= 0.0f && value <= 1.0f));
    if (index < 0 || index >= kPanDspParameterCount || !inRange)
        return call.Finish(kErrInvalidParam, "%d, %g", index, value);
    dsp->mParameters[index] = value;
    return call.Finish(kOk);
}

Result DSP::getParameterFloat(int32_t index, float* value) const
{
    ApiCall call(InstanceType::Dsp, *this, "DSP::getParameterFloat");
    DspState* dsp = call.Find<DspState>(ObjectKind::Dsp);
    if (!dsp)
        return call.Finish(kErrInvalidHandle);
    if (index < 0 || index >= kPanDspParameterCount || !value)
        return call.Finish(kErrInvalidParam, "%d", index);
    *value = dsp->mParameters[index];
    return call.Finish(kOk);
}

bool Sound::isValid() const
{
    LayerLock lock;
    return GetGlobals().mHandles.Find(*this, ObjectKind::Sound) != nullptr;
}

Result Sound::getOpenState(OpenState* state, uint32_t* percentBuffered, bool* starving, bool* diskBusy) const
{
    ApiCall call(InstanceType::Sound, *this, "Sound::getOpenState");
    SoundState* sound = call.Find<SoundState>(ObjectKind::Sound);
    if (!sound)
        return call.Finish(kErrInvalidHandle);
    call.Attach(sound->mSystem);
    if (state)
        *state = sound->mOpenState;
    // There is no partial progress: a sound is at 100 percent once Ready and at 0 in any other
    // state, so a newly created stream reads 0.
    if (percentBuffered)
        *percentBuffered = sound->mOpenState == OpenState::Ready ? 100 : 0;
    if (starving)
        *starving = false;
    if (diskBusy)
        *diskBusy = false;
    return call.Finish(kOk);
}

// The pointer is stored as given and never followed here; null is accepted and clears it. What it
// points to stays the caller's to manage.
Result Sound::setUserData(void* userData) const
{
    ApiCall call(InstanceType::Sound, *this, "Sound::setUserData");
    SoundState* sound = call.Find<SoundState>(ObjectKind::Sound);
    if (!sound)
        return call.Finish(kErrInvalidHandle);
    call.Attach(sound->mSystem);
    sound->mUserData = userData;
    return call.Finish(kOk);
}

Result Sound::getUserData(void** userData) const
{
    ApiCall call(InstanceType::Sound, *this, "Sound::getUserData");
    SoundState* sound = call.Find<SoundState>(ObjectKind::Sound);
    if (!sound)
        return call.Finish(kErrInvalidHandle);
    call.Attach(sound->mSystem);
    if (!userData)
        return call.Finish(kErrInvalidParam, "null");
    *userData = sound->mUserData;
    return call.Finish(kOk);
}

Result Sound::getName(char* name, int32_t length) const
{
    ApiCall call(InstanceType::Sound, *this, "Sound::getName");
    SoundState* sound = call.Find<SoundState>(ObjectKind::Sound);
    if (!sound)
        return call.Finish(kErrInvalidHandle);
    call.Attach(sound->mSystem);
    if (!name)
        return call.Finish(kErrInvalidParam, "null, %d", length);
    // The copy's own result becomes the call's result, so a caller must check it before relying on
    // the text.
    return call.Finish(CopyText(sound->mName.c_str(), name, length, nullptr), "%d", length);
}

Result Sound::getNumSubSounds(int32_t* count) const
{
    ApiCall call(InstanceType::Sound, *this, "Sound::getNumSubSounds");
    SoundState* sound = call.Find<SoundState>(ObjectKind::Sound);
    if (!sound)
        return call.Finish(kErrInvalidHandle);
    call.Attach(sound->mSystem);
    if (!count)
        return call.Finish(kErrInvalidParam, "null");
    *count = static_cast<int32_t>(sound->mSubSounds.size());
    return call.Finish(kOk);
}

Result Sound::release() const
{
    ApiCall call(InstanceType::Sound, *this, "Sound::release");
    SoundState* sound = call.Find<SoundState>(ObjectKind::Sound);
    if (!sound)
        return call.Finish(kErrInvalidHandle);
    call.Attach(sound->mSystem);
    // A bank's sounds can't be released one by one. The test also protects the erase below, which
    // needs the sound to be in the system's own list: erasing the end iterator would be undefined
    // behaviour.
    if (sound->mBank)
        return call.Finish(kErrBadCommand, "a sound of a bank");
    std::vector<std::unique_ptr<SoundState>>& sounds = sound->mSystem->mSounds;
    // The handle has to go first, because it is read from the record that the erase destroys.
    // After the erase the sound pointer dangles and must not be used.
    GetGlobals().mHandles.Remove(sound->mHandle);
    sounds.erase(std::find_if(sounds.begin(), sounds.end(),
                              [sound](const std::unique_ptr<SoundState>& owned) { return owned.get() == sound; }));
    return call.Finish(kOk);
}

// Sets the output that CurrentOutput falls back on for systems that asked for Auto and aren't
// initialized yet. An unsupported value is ignored without a message, as there is no result to
// return.
void SetDefaultOutput(Output output)
{
    if (output != Output::Auto && output != Output::Null && output != Output::Manual)
        return;
    LayerLock lock;
    GetGlobals().mDefaultOutput = output;
}

// Takes SDL's device events. Either kind marks the device list as changed in every system, but
// only a removal can take away the device a system is playing on.
void OnDeviceEvent(uint32_t eventType, uint32_t which, bool isCapture)
{
    if ((eventType != SDL_AUDIODEVICEADDED && eventType != SDL_AUDIODEVICEREMOVED) || isCapture)
        return;
    LayerLock lock;
    for (SystemState* system : GetGlobals().mSystems)
    {
        system->mDeviceListChanged = true;
        // SDL gives a device index in an added event and a device id in a removed one, so the
        // comparison with the open device's id makes sense only for a removal.
        if (eventType == SDL_AUDIODEVICEREMOVED && system->mDevice && system->mDevice->GetDeviceId() == which)
        {
            VEL_AUDIO_MESSAGE(kDebugLevelError, "Device was unplugged");
            FallBackToNull(*system);
        }
    }
}

namespace Memory
{
// Sets the process-wide memory limit and callbacks. It must run while no system exists, so that
// the rules can't change under one that is already allocating.
Result Initialize(void* pool, int32_t poolLength, MemoryAllocCallback allocCallback,
                  MemoryReallocCallback reallocCallback, MemoryFreeCallback freeCallback, uint32_t typeFlags)
{
    LayerLock lock;
    if (!GetGlobals().mSystems.empty())
        return kErrBadCommand;
    // A pool needs a positive length in whole granules, and no pool needs a length of exactly 0; a
    // length without a pool is refused.
    bool poolOk = pool ? poolLength > 0 && poolLength % kMemoryPoolGranularity == 0 : poolLength == 0;
    // The callbacks come as a full set or not at all, so an allocation callback can't be installed
    // without its matching free.
    bool callbacksOk =
        (allocCallback && reallocCallback && freeCallback) || (!allocCallback && !reallocCallback && !freeCallback);
    if (!poolOk || !callbacksOk || typeFlags == 0)
        return kErrInvalidParam;
    Globals& globals = GetGlobals();
    // Only the length is kept, not the pool's address; zero is stored when no pool was given.
    globals.mPoolBytes = pool ? poolLength : 0;
    globals.mAllocCallback = allocCallback;
    globals.mFreeCallback = freeCallback;
    return kOk;
}

// Reads the two counters through their atomic loads without taking the layer's lock, so current
// and peak need not come from the same instant.
Result GetStats(int32_t* currentBytes, int32_t* maxBytes, bool)
{
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    const Globals& globals = GetGlobals();
    if (currentBytes)
        *currentBytes = static_cast<int32_t>(std::min(globals.mLiveBytes.load(), kLargest));
    if (maxBytes)
        *maxBytes = static_cast<int32_t>(std::min(globals.mPeakBytes.load(), kLargest));
    return kOk;
}
}  // namespace Memory

namespace Debug
{
Result Initialize(uint32_t levelFlags, DebugMode mode, DebugCallback callback)
{
    // Callback mode without a callback is refused up front, so that mode always has one to call.
    // In Log mode the callback may be null.
    if ((mode != DebugMode::Log && mode != DebugMode::Callback) || (mode == DebugMode::Callback && !callback))
        return kErrInvalidParam;
    // Levels, mode and callback change under one lock, so code holding it never sees the new mode
    // paired with the old callback.
    LayerLock lock;
    Globals& globals = GetGlobals();
    globals.mDebugLevels = levelFlags;
    globals.mDebugMode = mode;
    globals.mDebugCallback = callback;
    return kOk;
}
}  // namespace Debug

}  // namespace vel::AudioEngine
