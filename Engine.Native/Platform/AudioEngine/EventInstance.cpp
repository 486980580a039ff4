/*
 * Turns calls on an event instance's handle into reads and writes of the InstanceState behind it.
 * Apart from isValid, the public methods open an InstanceCall, which resolves the handle and ties
 * the call to the instance's system; they check the handle before the arguments and return through
 * Finish. Plain settings are stored in the record, while start, stop, timeline jumps and key-off
 * are handed to PrepareStart, RequestStop, JumpTimeline and ReleaseSustain. Final volume and pitch
 * are not stored: they are worked out on each query from the instance, its event and the bus
 * chain. The channel group is made only when first asked for.
 */
#include "Platform/AudioEngine/AudioStudio.h"

#include "Code/Helpers/AsciiCase.h"
#include "Platform/AudioEngine/LayerObjects.h"
#include "Platform/AudioEngine/Timeline.h"

#include <algorithm>
#include <cmath>

namespace vel::AudioEngine::Studio
{
namespace
{
using namespace Layer;

// The index of a parameter of the instance's event, or -1.
int32_t FindParameter(const InstanceState& instance, const char* name)
{
    // The index returned also serves the instance's mTargets and mValues, which run parallel to
    // this list.
    const std::vector<BankParameter>& parameters = instance.mEvent->mDef->mParameters;
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        // The first match wins, so of two names that differ only in ASCII case the later one is
        // not reachable by name.
        if (EqualsNoCaseAscii(parameters[i].mName.c_str(), name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The share of a stop's fade that is left, and 1 outside a fade. Testing mFadeTotal also keeps the
// division away from zero. With mFadeTotal 4800 and mFadeLeft 1200 the level is 0.25.
float FadeLevel(const InstanceState& instance)
{
    if (instance.mState != PlaybackState::Stopping || instance.mFadeTotal == 0)
        return 1.0f;
    return float(instance.mFadeLeft) / float(instance.mFadeTotal);
}

// The channel group of a running instance, made on first use; null when the handle table is full.
GroupState* MakeGroup(InstanceState& instance)
{
    if (instance.mGroup)
        return instance.mGroup.get();
    // Built in a local and handed to the instance only once both handles exist, so a failure
    // leaves mGroup null and a later call can try again.
    auto group = std::make_unique<GroupState>();
    group->mSystem = instance.mSystem;
    group->mInstance = &instance;
    group->mPan = std::make_unique<DspState>();
    HandleTable& handles = GetGlobals().mHandles;
    if (!handles.Add(ObjectKind::ChannelGroup, group.get(), group->mHandle))
        return nullptr;
    if (!handles.Add(ObjectKind::Dsp, group->mPan.get(), group->mPan->mHandle))
    {
        // The group is destroyed on return, so its handle has to go first; otherwise the table
        // would keep a pointer to freed memory.
        handles.Remove(group->mHandle);
        return nullptr;
    }
    // Only ownership moves here. The objects stay at the addresses given to the handle table.
    instance.mGroup = std::move(group);
    return instance.mGroup.get();
}

// The frame of every call on an instance: the lock, the instance and its system.
class InstanceCall
{
public:
    InstanceCall(const EventInstance& handle, const char* function)
        : mCall(InstanceType::EventInstance, handle, function),
          mInstance(mCall.Find<InstanceState>(ObjectKind::EventInstance))
    {
        // A handle that resolves to nothing has no system to attach; the method then finishes with
        // kErrInvalidHandle.
        if (mInstance)
            mCall.Attach(mInstance->mSystem);
    }

    InstanceState* Get() const { return mInstance; }
    ApiCall& Call() { return mCall; }

private:
    // Must stay declared before mInstance: members are initialised in this order, and the lookup
    // for mInstance already uses mCall.
    ApiCall mCall;
    InstanceState* mInstance;
};
}  // namespace

bool EventInstance::isValid() const
{
    // Takes the lock directly and not through InstanceCall, so a stale handle is an ordinary false
    // and no error result is finished.
    LayerLock lock;
    return GetGlobals().mHandles.Find(*this, ObjectKind::EventInstance) != nullptr;
}

Result EventInstance::start() const
{
    InstanceCall call(*this, "Studio::EventInstance::start");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    BankState& bank = *instance->mEvent->mBank;
    // A bank whose samples failed to load refuses every start, with the event's path as the
    // detail.
    if (bank.mSampleState == LoadingState::Error)
        return call.Call().Finish(kErrFileBad, "%s", instance->mEvent->mDef->mPath.c_str());
    // Starting an event of an unloaded bank is itself the request to load its samples. The start
    // goes ahead without waiting for them, and a bank in another state keeps that state.
    if (bank.mSampleState == LoadingState::Unloaded)
        bank.mSampleState = LoadingState::Loading;
    PrepareStart(*instance);
    return call.Call().Finish(kOk);
}

Result EventInstance::stop(StopMode mode) const
{
    InstanceCall call(*this, "Studio::EventInstance::stop");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    // An enum argument can carry any integer a caller casts into it, so the value is checked
    // before it is passed on.
    if (mode != StopMode::AllowFadeOut && mode != StopMode::Immediate)
        return call.Call().Finish(kErrInvalidParam, "%d", int32_t(mode));
    RequestStop(*instance, mode);
    return call.Call().Finish(kOk);
}

Result EventInstance::release() const
{
    InstanceCall call(*this, "Studio::EventInstance::release");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    // Only marks the instance. Its record, its handle and its playback state are unchanged when
    // this returns, so the handle can still be used until the instance is destroyed.
    instance->mReleased = true;
    return call.Call().Finish(kOk);
}

// Reports mState alone; mStartPending and mStopPending are not consulted.
Result EventInstance::getPlaybackState(PlaybackState* state) const
{
    InstanceCall call(*this, "Studio::EventInstance::getPlaybackState");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    if (!state)
        return call.Call().Finish(kErrInvalidParam, "null");
    *state = instance->mState;
    return call.Call().Finish(kOk);
}

Result EventInstance::setPaused(bool paused) const
{
    InstanceCall call(*this, "Studio::EventInstance::setPaused");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    // A flag apart from mState: it can be set in any playback state and does not change that
    // state.
    instance->mPaused = paused;
    return call.Call().Finish(kOk);
}

Result EventInstance::getPaused(bool* paused) const
{
    InstanceCall call(*this, "Studio::EventInstance::getPaused");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    if (!paused)
        return call.Call().Finish(kErrInvalidParam, "null");
    *paused = instance->mPaused;
    return call.Call().Finish(kOk);
}

Result EventInstance::setVolume(float volume) const
{
    InstanceCall call(*this, "Studio::EventInstance::setVolume");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    // NaN compares false with everything, so the sign test alone would let it through. There is no
    // upper limit: 2.0 is accepted and amplifies.
    if (!std::isfinite(volume) || volume < 0.0f)
        return call.Call().Finish(kErrInvalidParam, "%g", volume);
    instance->mVolume = volume;
    return call.Call().Finish(kOk);
}

// Either pointer may be null when the caller wants just one of the values.
Result EventInstance::getVolume(float* volume, float* finalVolume) const
{
    InstanceCall call(*this, "Studio::EventInstance::getVolume");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    const BankEvent& event = *instance->mEvent->mDef;
    if (volume)
        *volume = instance->mVolume;
    // The product of all volume stages. An instance at 0.5, an event at 0.8, a bus chain at 0.5
    // and a fade a quarter left give 0.5 x 0.8 x 0.5 x 0.25 = 0.05. Distance attenuation is not
    // part of it.
    if (finalVolume)
        *finalVolume = instance->mVolume * event.mVolume * GetChainMix(*instance->mSystem, event.mBus).mVolume *
                       FadeLevel(*instance);
    return call.Call().Finish(kOk);
}

Result EventInstance::setPitch(float pitch) const
{
    InstanceCall call(*this, "Studio::EventInstance::setPitch");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    // Zero is allowed. The limit here covers the instance's own factor only.
    if (!std::isfinite(pitch) || pitch < 0.0f || pitch > BankFormat::kMaxPitch)
        return call.Call().Finish(kErrInvalidParam, "%g", pitch);
    instance->mPitch = pitch;
    return call.Call().Finish(kOk);
}

Result EventInstance::getPitch(float* pitch, float* finalPitch) const
{
    InstanceCall call(*this, "Studio::EventInstance::getPitch");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    const BankEvent& event = *instance->mEvent->mDef;
    if (pitch)
        *pitch = instance->mPitch;
    // Capped again because the product can pass the limit although the instance's factor cannot:
    // an instance at kMaxPitch with an event pitch of 2 and a neutral chain would come to twice
    // kMaxPitch.
    if (finalPitch)
        *finalPitch = std::min(BankFormat::kMaxPitch,
                               instance->mPitch * event.mPitch * GetChainMix(*instance->mSystem, event.mBus).mPitch);
    return call.Call().Finish(kOk);
}

Result EventInstance::setTimelinePosition(int32_t position) const
{
    InstanceCall call(*this, "Studio::EventInstance::setTimelinePosition");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    // Has to come before the cast below: -1 would turn into 4294967295 and be clamped to the
    // latest time instead of being refused.
    if (position < 0)
        return call.Call().Finish(kErrInvalidParam, "%d", position);
    // A position beyond kMaxTimeMs is pulled back to it without an error. The timeline itself
    // counts frames, hence the conversion.
    JumpTimeline(*instance, MsToFrames(std::min<uint32_t>(uint32_t(position), BankFormat::kMaxTimeMs)));
    return call.Call().Finish(kOk);
}

// The position is held in frames, with a fraction; the division and cast drop any part of a
// millisecond, so an instance less than one millisecond in reads 0.
Result EventInstance::getTimelinePosition(int32_t* position) const
{
    InstanceCall call(*this, "Studio::EventInstance::getTimelinePosition");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    if (!position)
        return call.Call().Finish(kErrInvalidParam, "null");
    *position = static_cast<int32_t>(instance->mPosition / kFramesPerMillisecond);
    return call.Call().Finish(kOk);
}

Result EventInstance::setParameterByName(const char* name, float value, bool ignoreSeekSpeed) const
{
    InstanceCall call(*this, "Studio::EventInstance::setParameterByName");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    if (!name || !std::isfinite(value))
        return call.Call().Finish(kErrInvalidParam, "%s, %g", name ? name : "null", value);
    int32_t index = FindParameter(*instance, name);
    if (index < 0)
        return call.Call().Finish(kErrEventNotFound, "%s, %g, %d", name, value, ignoreSeekSpeed ? 1 : 0);
    const BankParameter& parameter = instance->mEvent->mDef->mParameters[size_t(index)];
    // An out-of-range value is clamped silently and the call still succeeds. The parameter's
    // minimum must not exceed its maximum, as std::clamp requires.
    float clamped = std::clamp(value, parameter.mMinimum, parameter.mMaximum);
    instance->mTargets[size_t(index)] = clamped;
    // The current value jumps to the target when the caller asks for it, when the parameter has no
    // seek speed, or when nothing is running to carry the seek. Otherwise it stays behind: in a
    // range of 0 to 1, setting 3 while running at 0.2 makes the target 1 and leaves the value at
    // 0.2.
    if (ignoreSeekSpeed || parameter.mSeekSpeed == 0.0f || !IsRunning(*instance))
        instance->mValues[size_t(index)] = clamped;
    return call.Call().Finish(kOk);
}

Result EventInstance::getParameterByName(const char* name, float* value, float* finalValue) const
{
    InstanceCall call(*this, "Studio::EventInstance::getParameterByName");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    if (!name)
        return call.Call().Finish(kErrInvalidParam, "null");
    int32_t index = FindParameter(*instance, name);
    if (index < 0)
        return call.Call().Finish(kErrEventNotFound, "%s", name);
    // The value asked for, after clamping; finalValue below is where the seek stands. The two
    // differ only while a seek is under way.
    if (value)
        *value = instance->mTargets[size_t(index)];
    if (finalValue)
        *finalValue = instance->mValues[size_t(index)];
    return call.Call().Finish(kOk);
}

Result EventInstance::keyOff() const
{
    InstanceCall call(*this, "Studio::EventInstance::keyOff");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    ReleaseSustain(*instance);
    return call.Call().Finish(kOk);
}

Result EventInstance::setCallback(EventCallback callback, uint32_t mask) const
{
    InstanceCall call(*this, "Studio::EventInstance::setCallback");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    // Callback and mask are replaced together. QueueCallback tests both, so a null callback or a
    // mask of 0 stops further callbacks from being queued; entries already in the queue are not
    // removed here.
    instance->mCallback = callback;
    instance->mMask = mask;
    return call.Call().Finish(kOk);
}

Result EventInstance::setUserData(void* userData) const
{
    InstanceCall call(*this, "Studio::EventInstance::setUserData");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    // Kept as a bare pointer that is neither read through nor freed here, so the caller keeps
    // ownership of what it points to.
    instance->mUserData = userData;
    return call.Call().Finish(kOk);
}

Result EventInstance::getUserData(void** userData) const
{
    InstanceCall call(*this, "Studio::EventInstance::getUserData");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    if (!userData)
        return call.Call().Finish(kErrInvalidParam, "null");
    *userData = instance->mUserData;
    return call.Call().Finish(kOk);
}

// Hands out the handle of the event description, which the bank owns; it goes stale when that bank
// is unloaded.
Result EventInstance::getDescription(EventDescription* description) const
{
    InstanceCall call(*this, "Studio::EventInstance::getDescription");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    if (!description)
        return call.Call().Finish(kErrInvalidParam, "null");
    *description = instance->mEvent->mHandle;
    return call.Call().Finish(kOk);
}

Result EventInstance::set3DAttributes(const Attributes3D* attributes) const
{
    InstanceCall call(*this, "Studio::EventInstance::set3DAttributes");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    if (!attributes)
        return call.Call().Finish(kErrInvalidParam, "null");
    // The struct is copied, so the caller's own need not outlive the call.
    instance->mAttributes = *attributes;
    return call.Call().Finish(kOk);
}

Result EventInstance::get3DAttributes(Attributes3D* attributes) const
{
    InstanceCall call(*this, "Studio::EventInstance::get3DAttributes");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    if (!attributes)
        return call.Call().Finish(kErrInvalidParam, "null");
    *attributes = instance->mAttributes;
    return call.Call().Finish(kOk);
}

// mVirtual has a meaning only while the instance runs, so it is combined with IsRunning and an
// instance that is not running answers false.
Result EventInstance::isVirtual(bool* isVirtual) const
{
    InstanceCall call(*this, "Studio::EventInstance::isVirtual");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    if (!isVirtual)
        return call.Call().Finish(kErrInvalidParam, "null");
    *isVirtual = IsRunning(*instance) && instance->mVirtual;
    return call.Call().Finish(kOk);
}

Result EventInstance::getChannelGroup(ChannelGroup* group) const
{
    InstanceCall call(*this, "Studio::EventInstance::getChannelGroup");
    InstanceState* instance = call.Get();
    if (!instance)
        return call.Call().Finish(kErrInvalidHandle);
    if (!group)
        return call.Call().Finish(kErrInvalidParam, "null");
    // Tested before MakeGroup, so no group or handles are made for an instance that is not
    // running. A group made earlier is not handed out then either.
    if (!IsRunning(*instance))
        return call.Call().Finish(kErrUninitialized, "not playing");
    // Repeated calls give the same handle for as long as the instance keeps its group.
    GroupState* made = MakeGroup(*instance);
    if (!made)
        return call.Call().Finish(kErrMemory);
    *group = made->mHandle;
    return call.Call().Finish(kOk);
}

}  // namespace vel::AudioEngine::Studio
