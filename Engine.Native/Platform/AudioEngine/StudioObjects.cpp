/*
 * Implements the calls on banks, event descriptions and buses. Each call resolves its handle to
 * the state behind it, checks its arguments and reads or marks that state, so a stale handle gives
 * an error. Slow work is left to System::update: loading samples is a state change here, and
 * released instances are destroyed there. Bank::unload differs in running a user callback halfway,
 * after which it looks the bank up again.
 */
#include "Platform/AudioEngine/AudioStudio.h"

#include "Platform/AudioEngine/LayerObjects.h"
#include "Platform/AudioEngine/Timeline.h"

#include <cmath>

namespace vel::AudioEngine::Studio
{
namespace
{
using namespace Layer;

// Marks the bank for LoadRequestedSamples in the next update. A bank already loading or loaded is
// left alone, so repeated requests cost nothing, while one that failed is tried again.
void RequestSamples(BankState& bank)
{
    if (bank.mSampleState == LoadingState::Unloaded || bank.mSampleState == LoadingState::Error)
        bank.mSampleState = LoadingState::Loading;
}

std::unique_ptr<InstanceState> MakeInstance(EventState& event)
{
    auto instance = std::make_unique<InstanceState>();
    const BankEvent& def = *event.mDef;
    instance->mSystem = event.mBank->mSystem;
    // The instance points into its event and, through it, the bank's content, so it must not
    // outlive them.
    instance->mEvent = &event;
    for (const BankParameter& parameter : def.mParameters)
        instance->mTargets.push_back(parameter.mDefault);
    // Current values start equal to their targets, so a new instance has no parameter change to
    // catch up with.
    instance->mValues = instance->mTargets;
    // One voice slot for each instrument and one armed flag for each sustain point, in the order
    // of the event's definition.
    instance->mVoices.resize(def.mInstruments.size());
    instance->mSustainArmed.resize(def.mSustainMs.size());
    return instance;
}
}  // namespace

bool Bank::isValid() const
{
    LayerLock lock;
    return GetGlobals().mHandles.Find(*this, ObjectKind::Bank) != nullptr;
}

Result Bank::getLoadingState(LoadingState* state) const
{
    ApiCall call(InstanceType::Bank, *this, "Studio::Bank::getLoadingState");
    BankState* bank = call.Find<BankState>(ObjectKind::Bank);
    if (!bank)
        return call.Finish(kErrInvalidHandle);
    // A bank gets its handle once loadBankFile has read its metadata, so any bank found here is
    // loaded. Its sample data have a state of their own, given by getSampleLoadingState.
    call.Attach(bank->mSystem);
    if (!state)
        return call.Finish(kErrInvalidParam, "null");
    *state = LoadingState::Loaded;
    return call.Finish(kOk);
}

Result Bank::getSampleLoadingState(LoadingState* state) const
{
    ApiCall call(InstanceType::Bank, *this, "Studio::Bank::getSampleLoadingState");
    BankState* bank = call.Find<BankState>(ObjectKind::Bank);
    if (!bank)
        return call.Finish(kErrInvalidHandle);
    call.Attach(bank->mSystem);
    if (!state)
        return call.Finish(kErrInvalidParam, "null");
    *state = bank->mSampleState;
    return call.Finish(kOk);
}

Result Bank::loadSampleData() const
{
    ApiCall call(InstanceType::Bank, *this, "Studio::Bank::loadSampleData");
    BankState* bank = call.Find<BankState>(ObjectKind::Bank);
    if (!bank)
        return call.Finish(kErrInvalidHandle);
    call.Attach(bank->mSystem);
    // Returns before anything is read. A missing or damaged file shows up later as
    // LoadingState::Error, not as this call's result.
    RequestSamples(*bank);
    return call.Finish(kOk);
}

Result Bank::unload() const
{
    // What the callback needs is copied out in the block below, because `bank` must not be used
    // once user code has run.
    System owner;
    SystemCallback callback = nullptr;
    {
        ApiCall call(InstanceType::Bank, *this, "Studio::Bank::unload");
        BankState* bank = call.Find<BankState>(ObjectKind::Bank);
        if (!bank)
            return call.Finish(kErrInvalidHandle);
        call.Attach(bank->mSystem);
        owner = bank->mSystem->mStudioHandle;
        if ((bank->mSystem->mStudioMask & kStudioCallbackBankUnload) != 0)
            callback = bank->mSystem->mStudioCallback;
        call.Finish(kOk);
    }
    if (callback)
    {
        // The callback gets a pointer to a copy, so writing through it cannot change the handle
        // looked up below.
        Bank self = *this;
        callback(owner, kStudioCallbackBankUnload, &self);
    }
    LayerLock lock;
    // Looked up anew: the callback may have unloaded this bank or released the whole system. A
    // bank already gone still counts as success.
    auto* bank = static_cast<BankState*>(GetGlobals().mHandles.Find(*this, ObjectKind::Bank));
    if (bank)
        UnloadBankState(*bank->mSystem, bank);
    return kOk;
}

bool EventDescription::isValid() const
{
    LayerLock lock;
    return GetGlobals().mHandles.Find(*this, ObjectKind::EventDescription) != nullptr;
}

Result EventDescription::createInstance(EventInstance* instance) const
{
    ApiCall call(InstanceType::EventDescription, *this, "Studio::EventDescription::createInstance");
    EventState* event = call.Find<EventState>(ObjectKind::EventDescription);
    if (!event)
        return call.Finish(kErrInvalidHandle);
    SystemState& system = *event->mBank->mSystem;
    call.Attach(&system);
    if (!instance)
        return call.Finish(kErrInvalidParam, "null");
    // An estimate for the pool made of the instance and its voice slots; the other arrays are not
    // included.
    int64_t bytes = static_cast<int64_t>(sizeof(InstanceState) + sizeof(VoiceState) * event->mDef->mInstruments.size());
    if (!FitsInPool(system, bytes, "createInstance"))
        return call.Finish(kErrMemory, "%s", event->mDef->mPath.c_str());
    std::unique_ptr<InstanceState> made = MakeInstance(*event);
    // On failure `made` is destroyed on return. Nothing has been counted or listed by then, so
    // there is nothing to undo.
    if (!GetGlobals().mHandles.Add(ObjectKind::EventInstance, made.get(), made->mHandle))
        return call.Finish(kErrMemory, "%s", event->mDef->mPath.c_str());
    made->mCountedBytes = bytes;
    AddLiveBytes(bytes);
    // Creating an instance also asks for its bank's samples. A start requested before they arrive
    // waits in ApplyInstanceCommands.
    RequestSamples(*event->mBank);
    *instance = made->mHandle;
    // Must come last, since the move empties `made` and its handle is read just above.
    system.mInstances.push_back(std::move(made));
    return call.Finish(kOk);
}

Result EventDescription::getMinMaxDistance(float* minDistance, float* maxDistance) const
{
    ApiCall call(InstanceType::EventDescription, *this, "Studio::EventDescription::getMinMaxDistance");
    EventState* event = call.Find<EventState>(ObjectKind::EventDescription);
    if (!event)
        return call.Finish(kErrInvalidHandle);
    call.Attach(event->mBank->mSystem);
    // Either pointer may be null when the caller wants just one distance.
    if (minDistance)
        *minDistance = event->mDef->mMinDistance;
    if (maxDistance)
        *maxDistance = event->mDef->mMaxDistance;
    return call.Finish(kOk);
}

Result EventDescription::getPath(char* path, int32_t size, int32_t* retrieved) const
{
    ApiCall call(InstanceType::EventDescription, *this, "Studio::EventDescription::getPath");
    EventState* event = call.Find<EventState>(ObjectKind::EventDescription);
    if (!event)
        return call.Finish(kErrInvalidHandle);
    call.Attach(event->mBank->mSystem);
    return call.Finish(CopyText(event->mDef->mPath.c_str(), path, size, retrieved), "%d", size);
}

Result EventDescription::getID(Guid* id) const
{
    ApiCall call(InstanceType::EventDescription, *this, "Studio::EventDescription::getID");
    EventState* event = call.Find<EventState>(ObjectKind::EventDescription);
    if (!event)
        return call.Finish(kErrInvalidHandle);
    call.Attach(event->mBank->mSystem);
    if (!id)
        return call.Finish(kErrInvalidParam, "null");
    *id = event->mDef->mId;
    return call.Finish(kOk);
}

Result EventDescription::releaseAllInstances() const
{
    ApiCall call(InstanceType::EventDescription, *this, "Studio::EventDescription::releaseAllInstances");
    EventState* event = call.Find<EventState>(ObjectKind::EventDescription);
    if (!event)
        return call.Finish(kErrInvalidHandle);
    call.Attach(event->mBank->mSystem);
    // The list itself is not changed here, so walking it is fine. Update removes an instance once
    // it is both released and stopped.
    for (const std::unique_ptr<InstanceState>& instance : event->mBank->mSystem->mInstances)
    {
        if (instance->mEvent == event)
        {
            RequestStop(*instance, StopMode::Immediate);
            instance->mReleased = true;
        }
    }
    return call.Finish(kOk);
}

bool Bus::isValid() const
{
    LayerLock lock;
    return GetGlobals().mHandles.Find(*this, ObjectKind::Bus) != nullptr;
}

Result Bus::setVolume(float volume) const
{
    ApiCall call(InstanceType::Bus, *this, "Studio::Bus::setVolume");
    BusState* bus = call.Find<BusState>(ObjectKind::Bus);
    if (!bus)
        return call.Finish(kErrInvalidHandle);
    // A bus has no system pointer of its own and reaches it through the first bank that defines
    // it, so mDefiners must not be empty.
    call.Attach(bus->mDefiners.front()->mSystem);
    // Negative, infinite and NaN volumes are refused, because one would spread to everything mixed
    // through the bus. Values above 1 are accepted as gain.
    if (!std::isfinite(volume) || volume < 0.0f)
        return call.Finish(kErrInvalidParam, "%g", volume);
    // Kept apart from the volume the bank defines, which stays in mBankVolume.
    bus->mUserVolume = volume;
    return call.Finish(kOk);
}

Result Bus::getVolume(float* volume, float* finalVolume) const
{
    ApiCall call(InstanceType::Bus, *this, "Studio::Bus::getVolume");
    BusState* bus = call.Find<BusState>(ObjectKind::Bus);
    if (!bus)
        return call.Finish(kErrInvalidHandle);
    SystemState& system = *bus->mDefiners.front()->mSystem;
    call.Attach(&system);
    if (volume)
        *volume = bus->mUserVolume;
    // The first value is what setVolume stored; this one comes from GetChainMix for the bus, so
    // the two can differ.
    if (finalVolume)
        *finalVolume = GetChainMix(system, bus->mId).mVolume;
    return call.Finish(kOk);
}

Result Bus::lockChannelGroup() const
{
    ApiCall call(InstanceType::Bus, *this, "Studio::Bus::lockChannelGroup");
    BusState* bus = call.Find<BusState>(ObjectKind::Bus);
    if (!bus)
        return call.Finish(kErrInvalidHandle);
    call.Attach(bus->mDefiners.front()->mSystem);
    return call.Finish(kOk);
}

}  // namespace vel::AudioEngine::Studio
