/*
 * Moves event instances along a timeline and mixes their voices into the output. PrepareStart
 * resets an instance, BeginPlaying sets it going, and AdvanceInstance cuts a block of output
 * frames into segments in which nothing happens on the timeline. After a segment it moves the play
 * head, queues marker callbacks, acts on the point reached and lets EvaluateVoices start or end
 * voices to match the new position. Programmer instruments ask for their sound through a queued
 * callback, and BindProgrammerSound later takes the answer. Nearly all state lives in
 * InstanceState, whose mVoices run parallel to the event's mInstruments.
 */
#include "Platform/AudioEngine/Timeline.h"

#include "Platform/AudioEngine/SampleReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vel::AudioEngine::Layer
{
namespace
{
// Maps 16-bit samples to floats: -32768 becomes -1.0 and 32767 lands just below 1.0.
constexpr float kPcmScale = 1.0f / 32768.0f;
// Infinity lets each real point compare as nearer, and a play head never reaches it, so "nothing
// ahead" needs no separate case when the position is tested.
constexpr double kNoBoundary = std::numeric_limits<double>::infinity();

const BankEvent& EventOf(const InstanceState& instance)
{
    return *instance.mEvent->mDef;
}

// Timeline positions are frames at the mix rate, held as doubles so that speeds other than 1 keep
// their fractions.
double InstrumentStart(const BankInstrument& instrument)
{
    return MsToFrames(instrument.mStartMs);
}

// The end is exclusive. For length 0 it equals the start and says nothing about when the sound
// ends, so callers test mLengthMs first.
double InstrumentEnd(const BankInstrument& instrument)
{
    return InstrumentStart(instrument) + MsToFrames(instrument.mLengthMs);
}

// Tests the current value, not the target, so a parameter that is still seeking switches the
// instrument when it actually crosses a limit. Both limits are inclusive.
bool ConditionHolds(const InstanceState& instance, const BankInstrument& instrument)
{
    if (instrument.mConditionParameter == BankFormat::kNoIndex)
        return true;
    float value = instance.mValues[instrument.mConditionParameter];
    return value >= instrument.mConditionMinimum && value <= instrument.mConditionMaximum;
}

float InstrumentGain(const InstanceState& instance, const BankInstrument& instrument)
{
    float gain = instrument.mVolume;
    // A negative parameter value is raised to 0; as a factor it would turn the signal's phase over
    // instead of silencing it.
    if (instrument.mVolumeParameter != BankFormat::kNoIndex)
        gain *= std::max(0.0f, instance.mValues[instrument.mVolumeParameter]);
    return gain;
}

// The sound a sound-played callback hands over for a bank sample, made on first use.
Sound SampleSound(BankState& bank, uint32_t sampleIndex)
{
    // The resize has to come before the reference to the slot is taken, since growing the vector
    // can move its elements. Once the size fits it changes nothing.
    bank.mSampleSounds.resize(bank.mSamples.size());
    std::unique_ptr<SoundState>& sound = bank.mSampleSounds[sampleIndex];
    if (!sound)
    {
        int64_t bytes = static_cast<int64_t>(sizeof(SoundState) + bank.mSamples[sampleIndex]->mName.size());
        // On refusal the slot stays null, so the next call tries again. The caller still queues
        // its callback, with an empty sound.
        if (!FitsInPool(*bank.mSystem, bytes, "sound"))
            return Sound();
        auto made = std::make_unique<SoundState>();
        made->mCounted.Add(bytes);
        made->mSystem = bank.mSystem;
        made->mName = bank.mSamples[sampleIndex]->mName;
        made->mWhole = bank.mSamples[sampleIndex];
        made->mBank = &bank;
        // The handle refers to the object itself, which stays where it is when the unique_ptr
        // moves into the slot. If adding fails, the object is destroyed on return and the slot
        // stays null.
        if (!GetGlobals().mHandles.Add(ObjectKind::Sound, made.get(), made->mHandle))
            return Sound();
        sound = std::move(made);
    }
    return sound->mHandle;
}

void QueueDestroyProgrammerSound(InstanceState& instance, const Sound& sound, int32_t subsoundIndex)
{
    PendingCallback callback;
    callback.mType = kEventCallbackDestroyProgrammerSound;
    callback.mSound = sound;
    callback.mSubsoundIndex = subsoundIndex;
    QueueCallback(instance, std::move(callback));
}

// Does nothing on an inactive voice, so a second call can't queue a second destroy callback. mDone
// is left alone: a voice ended by its condition may start again, while one that played out goes
// through FinishVoice.
void EndVoice(InstanceState& instance, uint32_t index)
{
    VoiceState& voice = instance.mVoices[index];
    if (!voice.mActive)
        return;
    voice.mActive = false;
    voice.mAwaiting = false;
    voice.mSample.reset();
    voice.mDecoder.reset();
    // mCreated is set only when BindProgrammerSound accepted an answer. A voice ended while still
    // waiting queues nothing here; its late answer fails the mAwaiting test there and is given
    // back at that point.
    if (voice.mCreated)
    {
        voice.mCreated = false;
        QueueDestroyProgrammerSound(instance, voice.mGivenSound, voice.mGivenIndex);
    }
}

// A voice of length 0 whose sound has played out.
void FinishVoice(InstanceState& instance, uint32_t index)
{
    // Without this mark EvaluateVoices would start the voice again at once, because an instrument
    // of length 0 has no end that the play head could pass.
    instance.mVoices[index].mDone = true;
    EndVoice(instance, index);
}

// Puts a sample voice `offset` timeline frames into its instrument; false when a voice of length 0
// is then past its sound's end.
bool PlaceCursor(VoiceState& voice, const BankInstrument& instrument, double offset)
{
    const SampleBuffer& sample = *voice.mSample;
    // Converts mix-rate frames to sample frames: for a sample at half the mix rate, an offset of
    // 1000 gives cursor 500.
    double cursor = offset * sample.mRate / kMixRate;
    // An empty sample has no place for a cursor and would make fmod divide by 0. With length 0 the
    // voice is over; with a set length it stays active but silent until the instrument ends.
    if (sample.mFrames == 0)
        return instrument.mLengthMs != 0;
    // With 1000 sample frames, a cursor of 2500 wraps to 500.
    if (instrument.mLoop)
        cursor = std::fmod(cursor, double(sample.mFrames));
    else if (cursor >= sample.mFrames && instrument.mLengthMs == 0)
        return false;
    // With a set length and no loop, the cursor may lie past the sound's end. The voice then
    // renders silence until the play head leaves the instrument.
    voice.mCursor = cursor;
    return true;
}

// `offset` is how far the play head already is into the instrument. It is above 0 after an
// overshoot, a jump, or a condition that came true midway. Programmer voices ignore it and begin
// at cursor 0 when their sound arrives.
void StartVoice(InstanceState& instance, uint32_t index, double offset)
{
    const BankInstrument& instrument = EventOf(instance).mInstruments[index];
    VoiceState& voice = instance.mVoices[index];
    voice.mActive = true;
    voice.mAwaiting = false;
    voice.mCursor = 0.0;
    voice.mSample.reset();
    voice.mDecoder.reset();
    if (instrument.mKind == InstrumentKind::Programmer)
    {
        PendingCallback callback;
        callback.mType = kEventCallbackCreateProgrammerSound;
        callback.mVoice = index;
        // The number ties an answer to this start of the voice. If the voice ends and starts again
        // before the answer comes, the old number no longer matches and the old sound is not
        // bound.
        callback.mRequest = ++instance.mSystem->mNextRequest;
        voice.mRequest = callback.mRequest;
        voice.mAwaiting = QueueCallback(instance, std::move(callback));
        // With no callback queued there is no answer to wait for. A voice of length 0 must finish
        // here, or it would stay active and HasPlayedOut would never let the event end.
        if (!voice.mAwaiting && instrument.mLengthMs == 0)
            FinishVoice(instance, index);
        return;
    }
    BankState& bank = *instance.mEvent->mBank;
    voice.mSample = bank.mSamples[instrument.mSample];
    if (!PlaceCursor(voice, instrument, offset))
    {
        FinishVoice(instance, index);
        return;
    }
    voice.mDecoder = MakeVoiceDecoder(*instance.mSystem, voice.mSample);
    PendingCallback callback;
    callback.mType = kEventCallbackSoundPlayed;
    // Checked before SampleSound so that no sound object is made, and no pool memory counted, for
    // a callback that isn't wanted.
    if (instance.mCallback && (instance.mMask & callback.mType) != 0)
    {
        callback.mSound = SampleSound(bank, instrument.mSample);
        QueueCallback(instance, std::move(callback));
    }
}

// Starts and ends voices as the play head's position and the conditions demand.
void EvaluateVoices(InstanceState& instance)
{
    // Acts only where the wanted state differs from the active one, so calling it again at the
    // same position changes nothing for voices that already match.
    const BankEvent& event = EventOf(instance);
    double position = instance.mPosition;
    for (uint32_t i = 0; i < event.mInstruments.size(); ++i)
    {
        const BankInstrument& instrument = event.mInstruments[i];
        VoiceState& voice = instance.mVoices[i];
        double start = InstrumentStart(instrument);
        // Being before the start again, after a loop or a jump back, allows a voice of length 0 to
        // play once more.
        if (position < start)
            voice.mDone = false;
        // The range is half open: an instrument covering frames 4800 to 9600 plays at 4800 and no
        // longer at 9600, so instruments placed end to end don't overlap.
        bool inside =
            position >= start && (instrument.mLengthMs != 0 ? position < InstrumentEnd(instrument) : !voice.mDone);
        bool wanted = inside && ConditionHolds(instance, instrument);
        // A voice whose condition failed and holds again starts at the place the play head has
        // reached, not at the beginning of its sound. If a sound of length 0 would be over by
        // then, StartVoice finishes it at once.
        if (wanted && !voice.mActive)
            StartVoice(instance, i, position - start);
        else if (!wanted && voice.mActive)
            EndVoice(instance, i);
    }
}

// After a jump: sample voices that stay inside their instruments follow the play head.
void JumpVoices(InstanceState& instance)
{
    // EvaluateVoices alone would leave the cursor of a voice that is active before and after the
    // jump at its old place. mPosition must already hold the new position. Programmer voices still
    // inside their instrument play on from where they are.
    const BankEvent& event = EventOf(instance);
    for (uint32_t i = 0; i < event.mInstruments.size(); ++i)
    {
        const BankInstrument& instrument = event.mInstruments[i];
        VoiceState& voice = instance.mVoices[i];
        if (instance.mPosition < InstrumentStart(instrument))
        {
            voice.mDone = false;
            EndVoice(instance, i);
        }
        else if (voice.mActive && voice.mSample && instrument.mKind == InstrumentKind::Sample &&
                 !PlaceCursor(voice, instrument, instance.mPosition - InstrumentStart(instrument)))
            FinishVoice(instance, i);
    }
    EvaluateVoices(instance);
}

// Arms the points at or ahead of the play head and disarms those behind it. At position 4800,
// points at 4800 and 9600 are armed and one at 0 is not. Points released earlier are armed again
// if they still lie ahead.
void ArmSustainPoints(InstanceState& instance)
{
    const BankEvent& event = EventOf(instance);
    instance.mSustainArmed.resize(event.mSustainMs.size());
    for (size_t i = 0; i < event.mSustainMs.size(); ++i)
        instance.mSustainArmed[i] = MsToFrames(event.mSustainMs[i]) >= instance.mPosition ? 1 : 0;
}

// Exact comparison of doubles works because the positions reached in ReachBoundary are set to the
// boundary, a value that came from the same MsToFrames call, rather than to a running sum.
bool HoldsAtSustain(const InstanceState& instance, double position)
{
    const BankEvent& event = EventOf(instance);
    for (size_t i = 0; i < event.mSustainMs.size(); ++i)
    {
        if (instance.mSustainArmed[i] && MsToFrames(event.mSustainMs[i]) == position)
            return true;
    }
    return false;
}

// An event of length 0 ends once the play head has passed every instrument's start and no voice
// plays or waits for its sound.
bool HasPlayedOut(const InstanceState& instance)
{
    // An active voice includes one still waiting for its sound. An instrument whose condition
    // fails has no active voice and holds nothing up once its range is past. With no instruments
    // the result is true at once.
    const BankEvent& event = EventOf(instance);
    for (uint32_t i = 0; i < event.mInstruments.size(); ++i)
    {
        const BankInstrument& instrument = event.mInstruments[i];
        if (instance.mVoices[i].mActive || instance.mPosition < InstrumentStart(instrument))
            return false;
        if (instrument.mLengthMs != 0 && instance.mPosition < InstrumentEnd(instrument))
            return false;
    }
    return true;
}

// What the position alone demands, after a start or a jump.
void Settle(InstanceState& instance)
{
    const BankEvent& event = EventOf(instance);
    if (instance.mState == PlaybackState::Playing && HoldsAtSustain(instance, instance.mPosition))
        instance.mState = PlaybackState::Sustaining;
    // An event with a set length is stopped here, before EvaluateVoices could start voices at or
    // past its end. The position is clamped to the length.
    if (event.mLengthMs != 0 && instance.mPosition >= MsToFrames(event.mLengthMs))
    {
        instance.mPosition = MsToFrames(event.mLengthMs);
        StopInstance(instance);
        return;
    }
    EvaluateVoices(instance);
    // Without a set length or a loop region, only the voices decide the end. This check has to
    // follow EvaluateVoices, which starts the voices due at this position.
    if (event.mLengthMs == 0 && !event.mHasLoop && HasPlayedOut(instance))
        StopInstance(instance);
}

// The nearest point ahead of the play head where something happens on the timeline.
double NextBoundary(const InstanceState& instance)
{
    const BankEvent& event = EventOf(instance);
    double position = instance.mPosition;
    double next = kNoBoundary;
    // The strict test leaves out the point where the play head stands; returning it would give a
    // segment of no frames. At 4800 with points at 4800, 9600 and 12000, the result is 9600.
    auto consider = [&next, position](double point) {
        if (point > position && point < next)
            next = point;
    };
    for (const BankInstrument& instrument : event.mInstruments)
    {
        consider(InstrumentStart(instrument));
        if (instrument.mLengthMs != 0)
            consider(InstrumentEnd(instrument));
    }
    // A fading instance no longer holds at sustain points, so they don't cut its segments.
    if (instance.mState == PlaybackState::Playing)
    {
        for (size_t i = 0; i < event.mSustainMs.size(); ++i)
        {
            if (instance.mSustainArmed[i])
                consider(MsToFrames(event.mSustainMs[i]));
        }
    }
    if (event.mHasLoop)
        consider(MsToFrames(event.mLoopEndMs));
    if (event.mLengthMs != 0)
        consider(MsToFrames(event.mLengthMs));
    return next;
}

// Output frames until the first voice of length 0 plays out its sound.
uint32_t FramesToVoiceEnd(const InstanceState& instance, double speed, uint32_t limit)
{
    const BankEvent& event = EventOf(instance);
    uint32_t frames = limit;
    for (uint32_t i = 0; i < event.mInstruments.size(); ++i)
    {
        const VoiceState& voice = instance.mVoices[i];
        const BankInstrument& instrument = event.mInstruments[i];
        if (!voice.mActive || !voice.mSample || instrument.mLoop || instrument.mLengthMs != 0)
            continue;
        double step = speed * voice.mSample->mRate / kMixRate;
        // Rounded up so that the last partial step is still rendered: 10 sample frames left at
        // step 1.5 take 7 output frames.
        double left = std::ceil((voice.mSample->mFrames - voice.mCursor) / step);
        // Limited while still a double, because converting a value too large for uint32_t is
        // undefined. The minimum of 1 keeps the loop in AdvanceInstance moving.
        frames = std::min<uint32_t>(frames, static_cast<uint32_t>(std::max(1.0, std::min(left, double(limit)))));
    }
    return frames;
}

void QueueMarkers(InstanceState& instance, double from, double to)
{
    // Takes markers at `from` but not at `to`. With segments 0 to 480 and 480 to 960, a marker at
    // 480 is queued once, by the second. A marker on a sustain point therefore waits until the
    // play head moves on.
    const BankEvent& event = EventOf(instance);
    std::vector<const BankMarker*> passed;
    for (const BankMarker& marker : event.mMarkers)
    {
        double position = MsToFrames(marker.mPositionMs);
        if (position >= from && position < to)
            passed.push_back(&marker);
    }
    // Callbacks go out in timeline order, whatever order the bank lists the markers in; markers at
    // the same position keep the bank's order.
    std::stable_sort(passed.begin(), passed.end(),
                     [](const BankMarker* a, const BankMarker* b) { return a->mPositionMs < b->mPositionMs; });
    for (const BankMarker* marker : passed)
    {
        PendingCallback callback;
        callback.mType = kEventCallbackTimelineMarker;
        callback.mMarker = marker->mName;
        callback.mPosition = static_cast<int32_t>(marker->mPositionMs);
        QueueCallback(instance, std::move(callback));
    }
}

// Frames, at most `limit`, that the cursor can take from `cursor` on while the next frame of the
// interpolation stays inside the sample.
uint32_t InteriorFrames(double cursor, double step, uint32_t sampleFrames, uint32_t limit)
{
    // With 100 sample frames, cursor 97 and step 0.5, the result is 4: cursors 97, 97.5, 98 and
    // 98.5 all have a next frame. A result of 0 sends the caller to RenderEdgeFrame for one frame,
    // which can happen shortly before the last frame too.
    double last = double(sampleFrames) - 1.0;
    if (cursor >= last)
        return 0;
    return static_cast<uint32_t>(std::min<double>(limit, std::floor((last - cursor) / step)));
}

// The common stretch of a voice: no wrap, no end, the sample's channel count known.
template <uint32_t kChannels>
double RenderInterior(const SampleBuffer& sample, double cursor, double step, float scale, float* scratch,
                      uint32_t frames)
{
    // Reads without bounds checks on the strength of the count from InteriorFrames, so `frames`
    // must not exceed it.
    const int16_t* pcm = sample.mPcm.data();
    if (step == 1.0 && cursor == std::floor(cursor))
    {
        // The common voice at its own rate, on whole frames: no interpolation to do.
        const int16_t* a = pcm + static_cast<size_t>(cursor) * kChannels;
        for (uint32_t k = 0; k < frames; ++k, a += kChannels)
        {
            float left = float(a[0]) * scale;
            scratch[2 * k] += left;
            scratch[2 * k + 1] += kChannels == 1 ? left : float(a[kChannels - 1]) * scale;
        }
        return cursor + double(frames);
    }
    // Cannot wrap below 0: InteriorFrames gives 0 for a sample of one frame, so at least two exist
    // here.
    size_t lastIndex = sample.mFrames - 2;
    for (uint32_t k = 0; k < frames; ++k)
    {
        // Adding `step` over and over gathers rounding error, which could carry the cursor onto
        // the last frame. The limit keeps the read of the next frame inside the sample; the
        // fraction then reaches about 1 and yields that last frame.
        size_t index = std::min(static_cast<size_t>(cursor), lastIndex);
        float fraction = static_cast<float>(cursor - double(index));
        const int16_t* a = pcm + index * kChannels;
        float left = a[0];
        float nextLeft = a[kChannels];
        float value = (left + (nextLeft - left) * fraction) * scale;
        if constexpr (kChannels == 1)
        {
            scratch[2 * k] += value;
            scratch[2 * k + 1] += value;
        }
        else
        {
            float right = a[1];
            float nextRight = a[kChannels + 1];
            scratch[2 * k] += value;
            scratch[2 * k + 1] += (right + (nextRight - right) * fraction) * scale;
        }
        cursor += step;
    }
    return cursor;
}

// One frame at the sample's last frame, where the interpolation wraps to its start or fades to 0.
void RenderEdgeFrame(const SampleBuffer& sample, bool loop, double cursor, float scale, float* scratch)
{
    size_t index = static_cast<size_t>(cursor);
    float fraction = static_cast<float>(cursor - double(index));
    uint32_t channels = sample.mChannels;
    const int16_t* a = sample.mPcm.data() + index * channels;
    const int16_t* b = sample.mPcm.data();
    // The next frame can still be inside the sample when less than one step was left before the
    // last frame. Otherwise, with a last frame of 400, a first frame of 800 and fraction 0.25, a
    // loop gives 500 and a sound that ends gives 300.
    bool hasNext = index + 1 < sample.mFrames || loop;
    if (index + 1 < sample.mFrames)
        b += (index + 1) * channels;
    float left = a[0];
    // For mono, channels - 1 is 0, so both sides read the same value.
    float right = a[channels - 1];
    float nextLeft = hasNext ? float(b[0]) : 0.0f;
    float nextRight = hasNext ? float(b[channels - 1]) : 0.0f;
    scratch[0] += (left + (nextLeft - left) * fraction) * scale;
    scratch[1] += (right + (nextRight - right) * fraction) * scale;
}

// A voice of a sample it decodes as it plays: frame by frame through its decoder's window, silent
// where the decoder has nothing to give.
double RenderDecodedVoice(VoiceState& voice, bool loop, double step, float scale, float* scratch, uint32_t frames)
{
    const SampleBuffer& sample = *voice.mSample;
    VoiceDecoder* decoder = voice.mDecoder.get();
    uint32_t channels = sample.mChannels;
    double length = double(sample.mFrames);
    double cursor = voice.mCursor;
    for (uint32_t k = 0; k < frames; ++k)
    {
        if (cursor >= length)
        {
            // Counts the frames not rendered as played, so the cursor stays at or past the end,
            // where FinishPlayedVoices looks for it.
            if (!loop)
                return cursor + step * (frames - k);
            cursor = std::fmod(cursor, length);
        }
        uint64_t index = static_cast<uint64_t>(cursor);
        // With no decoder or no frame the output stays silent, but the cursor still advances, so
        // the voice keeps its place in time.
        const int16_t* a = decoder ? decoder->Frame(index) : nullptr;
        if (a)
        {
            float fraction = static_cast<float>(cursor - double(index));
            float left = a[0];
            float right = a[channels - 1];
            // The next frame may move the window, so this one's values are taken first.
            const int16_t* b = index + 1 < sample.mFrames ? decoder->Frame(index + 1)
                               : loop                     ? decoder->Frame(0)
                                                          : nullptr;
            float nextLeft = b ? float(b[0]) : 0.0f;
            float nextRight = b ? float(b[channels - 1]) : 0.0f;
            scratch[2 * k] += (left + (nextLeft - left) * fraction) * scale;
            scratch[2 * k + 1] += (right + (nextRight - right) * fraction) * scale;
        }
        cursor += step;
    }
    return cursor;
}

// Adds one voice's frames to the stereo scratch and moves its cursor.
void RenderVoice(VoiceState& voice, bool loop, float gain, double speed, float* scratch, uint32_t frames)
{
    const SampleBuffer& sample = *voice.mSample;
    // Sample frames per output frame: a sample at half the mix rate played at speed 2 gives a step
    // of 1, which allows the copy without interpolation when the cursor is whole.
    double step = speed * sample.mRate / kMixRate;
    double length = double(sample.mFrames);
    double cursor = voice.mCursor;
    // With no scratch the instance is not being mixed, yet its voices must move on so that they
    // end on time and are in the right place when mixing resumes.
    if (!scratch || sample.mFrames == 0)
    {
        cursor += step * frames;
        voice.mCursor = loop && sample.mFrames != 0 ? std::fmod(cursor, length) : cursor;
        return;
    }
    float scale = gain * kPcmScale;
    if (!sample.IsHeld())
    {
        voice.mCursor = RenderDecodedVoice(voice, loop, step, scale, scratch, frames);
        return;
    }
    // Alternates between long interior runs and single edge frames, so the bounds and wrap
    // handling costs time only near the sample's end.
    for (uint32_t done = 0; done < frames;)
    {
        if (cursor >= length)
        {
            if (!loop)
            {
                cursor += step * (frames - done);
                break;
            }
            cursor = std::fmod(cursor, length);
        }
        uint32_t interior = InteriorFrames(cursor, step, sample.mFrames, frames - done);
        if (interior != 0)
        {
            cursor = sample.mChannels == 1
                         ? RenderInterior<1>(sample, cursor, step, scale, scratch + 2 * size_t(done), interior)
                         : RenderInterior<2>(sample, cursor, step, scale, scratch + 2 * size_t(done), interior);
            done += interior;
            continue;
        }
        RenderEdgeFrame(sample, loop, cursor, scale, scratch + 2 * size_t(done));
        cursor += step;
        ++done;
    }
    voice.mCursor = cursor;
}

// Adds the instance's rendered scratch to the output: fade-out ramp, volume, low-pass, speakers.
void MixScratch(InstanceState& instance, const InstanceMix& mix, const float* scratch, float* out, uint32_t channels,
                uint32_t frames)
{
    // mFadeTotal is the divisor of the ramp below, so a total of 0 counts as not fading.
    bool fading = instance.mState == PlaybackState::Stopping && instance.mFadeTotal != 0;
    float leftGain = mix.mGain * mix.mLeft;
    float rightGain = mix.mGain * mix.mRight;
    if (!fading && mix.mLowPass == 1.0f && channels == 2)
    {
        // Neither ramp nor filter: the filter state only needs to end where the signal does.
        for (uint32_t k = 0; k < frames; ++k)
        {
            out[2 * k] += scratch[2 * k] * leftGain;
            out[2 * k + 1] += scratch[2 * k + 1] * rightGain;
        }
        // Keeps the last output value so that a later segment with a filter or a fade continues
        // from it without a jump. `frames` must be at least 1, or the index would wrap.
        instance.mFilter[0] = scratch[2 * size_t(frames) - 2] * leftGain;
        instance.mFilter[1] = scratch[2 * size_t(frames) - 1] * rightGain;
        return;
    }
    float fadeStep = fading ? 1.0f / float(instance.mFadeTotal) : 0.0f;
    // The ramp is taken from the frames left, so it carries on across segments: with 4800 in total
    // and 1200 left, this segment begins at 0.25.
    float fade = fading ? float(instance.mFadeLeft) * fadeStep : 1.0f;
    for (uint32_t k = 0; k < frames; ++k)
    {
        float left = scratch[2 * k] * leftGain * fade;
        float right = scratch[2 * k + 1] * rightGain * fade;
        // A one-pole low-pass that moves by the fraction mLowPass toward the input. At 0.25, an
        // input of 1 from state 0 gives 0.25, then 0.4375; at 1 the input passes unchanged.
        instance.mFilter[0] += mix.mLowPass * (left - instance.mFilter[0]);
        instance.mFilter[1] += mix.mLowPass * (right - instance.mFilter[1]);
        if (channels == 1)
            out[k] += 0.5f * (instance.mFilter[0] + instance.mFilter[1]);
        else
        {
            out[2 * k] += instance.mFilter[0];
            out[2 * k + 1] += instance.mFilter[1];
        }
        fade = std::max(0.0f, fade - fadeStep);
    }
}

// One stretch of output frames in which nothing happens on the timeline.
void RenderSegment(InstanceState& instance, const InstanceMix& mix, float* out, uint32_t channels, uint32_t frames,
                   float* scratch)
{
    const BankEvent& event = EventOf(instance);
    // `scratch` is interleaved stereo whatever the output's channel count, so it needs room for 2
    // * frames floats. A null `out` makes RenderVoice move the cursors only.
    float* voiceScratch = out ? scratch : nullptr;
    if (voiceScratch)
        std::fill(voiceScratch, voiceScratch + 2 * size_t(frames), 0.0f);
    for (uint32_t i = 0; i < event.mInstruments.size(); ++i)
    {
        VoiceState& voice = instance.mVoices[i];
        if (voice.mActive && voice.mSample)
        {
            const BankInstrument& instrument = event.mInstruments[i];
            RenderVoice(voice, instrument.mLoop, InstrumentGain(instance, instrument), mix.mSpeed, voiceScratch,
                        frames);
        }
    }
    if (out)
        MixScratch(instance, mix, scratch, out, channels, frames);
}

// Voices of length 0 whose sounds played out in the last segment.
void FinishPlayedVoices(InstanceState& instance)
{
    // Uses the same conditions as FramesToVoiceEnd, which cut the segment so that such a voice is
    // noticed at its end and not a whole block later.
    const BankEvent& event = EventOf(instance);
    for (uint32_t i = 0; i < event.mInstruments.size(); ++i)
    {
        const VoiceState& voice = instance.mVoices[i];
        const BankInstrument& instrument = event.mInstruments[i];
        if (voice.mActive && voice.mSample && !instrument.mLoop && instrument.mLengthMs == 0 &&
            voice.mCursor >= voice.mSample->mFrames)
            FinishVoice(instance, i);
    }
}

void WrapLoop(InstanceState& instance, double overshoot)
{
    const BankEvent& event = EventOf(instance);
    double start = MsToFrames(event.mLoopStartMs);
    double length = MsToFrames(event.mLoopEndMs) - start;
    // For a region from 1000 to 3000, an overshoot of 50 leads to 1050, and so does 2050 at a
    // speed that passes the whole region. The region's length must not be 0, since fmod would give
    // NaN.
    instance.mPosition = start + std::fmod(overshoot, length);
    ArmSustainPoints(instance);
    // The caller queued markers only up to the loop's end, so those between the loop's start and
    // the new position are queued here.
    QueueMarkers(instance, start, instance.mPosition);
    JumpVoices(instance);
}

// What reaching `boundary` means: a sustain point holds, the loop region wraps, the event ends.
// False when the instance stopped.
bool ReachBoundary(InstanceState& instance, double boundary)
{
    const BankEvent& event = EventOf(instance);
    // The order decides what wins when points coincide: an armed sustain point before the loop's
    // end, and the loop's end before the event's end. An instrument's start or end matches none of
    // them and is left to EvaluateVoices.
    if (instance.mState == PlaybackState::Playing && HoldsAtSustain(instance, boundary))
    {
        // Segments are whole output frames, so the play head may have gone slightly past. Setting
        // it back exactly is what lets HoldsAtSustain and ReleaseSustain recognise the point.
        instance.mPosition = boundary;
        instance.mState = PlaybackState::Sustaining;
    }
    else if (event.mHasLoop && boundary == MsToFrames(event.mLoopEndMs))
        WrapLoop(instance, instance.mPosition - boundary);
    else if (event.mLengthMs != 0 && boundary == MsToFrames(event.mLengthMs))
    {
        instance.mPosition = boundary;
        StopInstance(instance);
        return false;
    }
    return true;
}
}  // namespace

// Starting does not count: until BeginPlaying has run, the instance has no voices and
// AdvanceInstance renders nothing.
bool IsRunning(const InstanceState& instance)
{
    return instance.mState == PlaybackState::Playing || instance.mState == PlaybackState::Sustaining ||
           instance.mState == PlaybackState::Stopping;
}

// Ends what an earlier run left playing, including its destroy callbacks, and drops a pending
// stop. A JumpTimeline between this call and BeginPlaying only sets the position, and playback
// then begins there.
void PrepareStart(InstanceState& instance)
{
    for (uint32_t i = 0; i < instance.mVoices.size(); ++i)
    {
        EndVoice(instance, i);
        instance.mVoices[i].mDone = false;
    }
    instance.mState = PlaybackState::Starting;
    instance.mStartPending = true;
    instance.mStopPending = false;
    instance.mPosition = 0.0;
    instance.mFadeLeft = 0;
}

void BeginPlaying(InstanceState& instance)
{
    instance.mStartPending = false;
    instance.mState = PlaybackState::Playing;
    // Values start at their targets instead of gliding from those of an earlier run. This and the
    // arming below must come before Settle, which reads both to choose voices and to hold.
    instance.mValues = instance.mTargets;
    instance.mFilter[0] = instance.mFilter[1] = 0.0f;
    ArmSustainPoints(instance);
    Settle(instance);
}

// Voices end first so that programmer sounds in use get their destroy callbacks. mPosition is left
// as it is.
void StopInstance(InstanceState& instance)
{
    for (uint32_t i = 0; i < instance.mVoices.size(); ++i)
        EndVoice(instance, i);
    instance.mState = PlaybackState::Stopped;
    instance.mStartPending = false;
    instance.mStopPending = false;
    instance.mFadeLeft = 0;
}

void RequestStop(InstanceState& instance, StopMode mode)
{
    if (instance.mState == PlaybackState::Stopped)
        return;
    // Only a playing or held instance can begin a fade. A second AllowFadeOut during a fade does
    // nothing, so the ramp isn't restarted, while Immediate still marks a pending stop. An
    // instance that is starting, or an event with no fade time, gets the pending stop in either
    // mode.
    bool audible = instance.mState == PlaybackState::Playing || instance.mState == PlaybackState::Sustaining;
    uint32_t fade = EventOf(instance).mFadeOutMs * kFramesPerMillisecond;
    if (mode == StopMode::AllowFadeOut && audible && fade != 0)
    {
        // Leaving Sustaining also frees the play head, which moves on through the timeline during
        // the fade.
        instance.mState = PlaybackState::Stopping;
        instance.mFadeTotal = fade;
        instance.mFadeLeft = fade;
    }
    else if (mode == StopMode::Immediate || instance.mState != PlaybackState::Stopping)
        instance.mStopPending = true;
}

void ReleaseSustain(InstanceState& instance)
{
    if (instance.mState != PlaybackState::Sustaining)
        return;
    const BankEvent& event = EventOf(instance);
    // Disarms each point at this position. One left armed would make AdvanceInstance hold again
    // before the play head moved.
    for (size_t i = 0; i < event.mSustainMs.size(); ++i)
    {
        if (MsToFrames(event.mSustainMs[i]) == instance.mPosition)
            instance.mSustainArmed[i] = 0;
    }
    instance.mState = PlaybackState::Playing;
}

void JumpTimeline(InstanceState& instance, double position)
{
    instance.mPosition = position;
    if (!IsRunning(instance))
        return;
    // The hold belonged to the old position. Settle holds again if an armed point lies exactly at
    // the new one.
    if (instance.mState == PlaybackState::Sustaining)
        instance.mState = PlaybackState::Playing;
    ArmSustainPoints(instance);
    // Needed before Settle, whose EvaluateVoices doesn't move the cursors of voices that are
    // already active.
    JumpVoices(instance);
    Settle(instance);
}

void SeekParameters(InstanceState& instance, double seconds)
{
    const BankEvent& event = EventOf(instance);
    for (size_t i = 0; i < event.mParameters.size(); ++i)
    {
        float target = instance.mTargets[i];
        float& value = instance.mValues[i];
        float step = static_cast<float>(event.mParameters[i].mSeekSpeed * seconds);
        // Never passes the target. With seek speed 2 and 0.5 seconds the step is 1: a value of 0
        // with target 5 becomes 1, and 4.5 becomes 5.
        value = value < target ? std::min(target, value + step) : std::max(target, value - step);
    }
}

// Adds to `out` and doesn't clear it; if the instance stops partway, the remaining frames are left
// as they were. With a null `out`, time passes, voices advance and callbacks are queued, but
// nothing is mixed.
void AdvanceInstance(InstanceState& instance, const InstanceMix& mix, float* out, uint32_t channels, uint32_t frames,
                     float* scratch)
{
    uint32_t done = 0;
    while (done < frames && IsRunning(instance))
    {
        if (instance.mState == PlaybackState::Playing && HoldsAtSustain(instance, instance.mPosition))
            instance.mState = PlaybackState::Sustaining;
        // At a sustain point only the play head stands still; the voices keep sounding and moving
        // through their samples.
        bool moving = instance.mState != PlaybackState::Sustaining;
        double boundary = moving ? NextBoundary(instance) : kNoBoundary;
        uint32_t segment = frames - done;
        // Rounded up so that the segment reaches the boundary: 100 timeline frames at speed 1.5
        // take 67 output frames and end 0.5 past it. ReachBoundary deals with that excess.
        if (boundary != kNoBoundary)
            segment = static_cast<uint32_t>(
                std::min<double>(segment, std::ceil((boundary - instance.mPosition) / mix.mSpeed)));
        segment = FramesToVoiceEnd(instance, mix.mSpeed, segment);
        // Ends the segment exactly where the fade ends, which also keeps the unsigned subtraction
        // below from wrapping.
        if (instance.mState == PlaybackState::Stopping)
            segment = std::min(segment, instance.mFadeLeft);

        RenderSegment(instance, mix, out ? out + size_t(done) * channels : nullptr, channels, segment, scratch);
        done += segment;
        if (instance.mState == PlaybackState::Stopping)
        {
            instance.mFadeLeft -= segment;
            if (instance.mFadeLeft == 0)
            {
                StopInstance(instance);
                break;
            }
        }
        if (moving)
        {
            double from = instance.mPosition;
            instance.mPosition += mix.mSpeed * segment;
            // Stops at the boundary, because markers beyond it may never be reached if the
            // timeline holds, wraps or ends there.
            QueueMarkers(instance, from, std::min(instance.mPosition, boundary));
        }
        // Must come before ReachBoundary, where a loop can place the cursors anew and hide that a
        // sound had played out.
        FinishPlayedVoices(instance);
        if (moving && instance.mPosition >= boundary && !ReachBoundary(instance, boundary))
            break;
        // Runs while held at a sustain point too, so a changed parameter can still start or end
        // voices by their conditions.
        EvaluateVoices(instance);
        const BankEvent& event = EventOf(instance);
        if (event.mLengthMs == 0 && !event.mHasLoop && HasPlayedOut(instance))
            StopInstance(instance);
    }
}

namespace
{
// A stream plays one line at a time: the voice that played from it before comes to its end.
void TakeStream(SoundState& sound, InstanceState& instance, uint32_t voiceIndex)
{
    // The earlier user is kept as a handle and looked up again, so an instance that no longer
    // exists is simply not found.
    auto* previous =
        static_cast<InstanceState*>(GetGlobals().mHandles.Find(sound.mStreamUser, ObjectKind::EventInstance));
    if (previous && (previous != &instance || sound.mStreamVoice != voiceIndex) &&
        sound.mStreamVoice < previous->mVoices.size())
    {
        VoiceState& voice = previous->mVoices[sound.mStreamVoice];
        // The slot may have moved on to another sound since; only a voice still playing this one
        // is cut short. If it doesn't loop it is silent from here on, and with length 0 it
        // finishes after its next segment.
        if (voice.mSample && voice.mGivenSound == sound.mHandle)
            voice.mCursor = double(voice.mSample->mFrames);
    }
    sound.mStreamUser = instance.mHandle;
    sound.mStreamVoice = voiceIndex;
}
}  // namespace

void BindProgrammerSound(InstanceState& instance, uint32_t voiceIndex, uint32_t request,
                         const Studio::ProgrammerSoundProperties* given)
{
    VoiceState* voice = voiceIndex < instance.mVoices.size() ? &instance.mVoices[voiceIndex] : nullptr;
    if (!voice || !voice->mAwaiting || voice->mRequest != request)
    {
        // The answer came too late or to the wrong voice. The sound is handed back through a
        // destroy callback, since no voice will own it and EndVoice would never do so.
        if (given)
            QueueDestroyProgrammerSound(instance, given->mSound, given->mSubsoundIndex);
        return;
    }
    voice->mAwaiting = false;
    SampleRef sample;
    if (given)
    {
        // Set before the handle is looked up, so the destroy callback follows even when the sound
        // turns out to be unusable.
        voice->mCreated = true;
        voice->mGivenSound = given->mSound;
        voice->mGivenIndex = given->mSubsoundIndex;
        auto* sound = static_cast<SoundState*>(GetGlobals().mHandles.Find(given->mSound, ObjectKind::Sound));
        // An index of 0 or more picks a subsound and a negative one the whole sound. An index past
        // the list leaves the sample empty, which is handled below like no sound at all.
        if (sound && given->mSubsoundIndex >= 0 && size_t(given->mSubsoundIndex) < sound->mSubSounds.size())
            sample = sound->mSubSounds[size_t(given->mSubsoundIndex)];
        else if (sound && given->mSubsoundIndex < 0)
            sample = sound->mWhole;
        if (sound && sound->mStream && sample)
            TakeStream(*sound, instance, voiceIndex);
    }
    if (sample && sample->mFrames != 0)
    {
        voice->mSample = sample;
        voice->mDecoder = MakeVoiceDecoder(*instance.mSystem, sample);
        voice->mCursor = 0.0;
    }
    else if (EventOf(instance).mInstruments[voiceIndex].mLengthMs == 0)
    {
        // Nothing can be played, and a voice of length 0 would otherwise stay active for good.
        // With a set length it stays silent until the play head leaves the instrument.
        FinishVoice(instance, voiceIndex);
        const BankEvent& event = EventOf(instance);
        // This voice may have been the last thing that kept an event without a length running.
        if (event.mLengthMs == 0 && !event.mHasLoop && HasPlayedOut(instance))
            StopInstance(instance);
    }
}

}  // namespace vel::AudioEngine::Layer
