#pragma once
// What a sound bank and a voice bank hold, as plain values: the writer packs them (BankWriter.h),
// the reader fills them from a file (BankReader.h), and the layer plays from them. Times are
// milliseconds; indices refer to the same bank (an instrument's sample) or the same event (its
// parameters), BankFormat::kNoIndex meaning none. The rules each field must keep are those of
// BankFormat.h.
#include "Platform/AudioEngine/AudioTypes.h"
#include "Platform/AudioEngine/BankFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel::AudioEngine
{

struct BankBus
{
    Guid mId;
    std::string mPath;  // "bus:/..."
    Guid mParent;       // zero for the master bus
    float mVolume = 1.0f;
};

struct BankParameter
{
    std::string mName;
    float mMinimum = 0.0f;
    float mMaximum = 1.0f;
    float mDefault = 0.0f;
    float mSeekSpeed = 0.0f;  // units a second; 0 moves at once
};

enum class InstrumentKind : uint32_t
{
    Sample = 0,
    Programmer = 1,
};

struct BankInstrument
{
    InstrumentKind mKind = InstrumentKind::Sample;
    uint32_t mSample = BankFormat::kNoIndex;
    uint32_t mStartMs = 0;
    uint32_t mLengthMs = 0;  // 0: as long as its sound
    bool mLoop = false;
    float mVolume = 1.0f;
    uint32_t mVolumeParameter = BankFormat::kNoIndex;
    uint32_t mConditionParameter = BankFormat::kNoIndex;
    float mConditionMinimum = 0.0f;
    float mConditionMaximum = 0.0f;
};

struct BankMarker
{
    std::string mName;
    uint32_t mPositionMs = 0;
};

enum class BusProperty : uint32_t
{
    Volume = 0,
    Pitch = 1,
    LowPassCutoff = 2,  // Hz
};

struct BankBusEffect
{
    uint32_t mParameter = 0;
    Guid mBus;
    BusProperty mProperty = BusProperty::Volume;
    float mFrom = 1.0f;  // at the parameter's minimum
    float mTo = 1.0f;    // at its maximum
};

enum class RollOff : uint32_t
{
    Inverse = 0,
    Linear = 1,
};

struct BankEvent
{
    Guid mId;
    std::string mPath;  // "event:/..."
    Guid mBus;
    bool mIs3D = false;
    float mMinDistance = 1.0f;
    float mMaxDistance = 20.0f;
    RollOff mRollOff = RollOff::Inverse;
    uint32_t mLengthMs = 0;  // 0: ends when its last instrument ends
    bool mHasLoop = false;
    uint32_t mLoopStartMs = 0;
    uint32_t mLoopEndMs = 0;
    std::vector<uint32_t> mSustainMs;
    uint32_t mFadeOutMs = 0;
    float mVolume = 1.0f;
    float mPitch = 1.0f;
    std::vector<BankParameter> mParameters;
    std::vector<BankInstrument> mInstruments;
    std::vector<BankMarker> mMarkers;
    std::vector<BankBusEffect> mBusEffects;
};

// A sample or voice line: its PCM16 frames, interleaved, and for kCodecVorbis the coded stream
// the writer stores (VorbisCodec.h makes it from the frames; the reader decodes it into mPcm).
struct BankSample
{
    std::string mName;
    uint32_t mCodec = BankFormat::kCodecPcm16;
    uint32_t mRate = kMixRate;
    uint32_t mChannels = 1;
    uint32_t mFrames = 0;
    std::vector<int16_t> mPcm;     // mFrames x mChannels values; empty until the data are read
    std::vector<uint8_t> mCoded;   // kCodecVorbis: the Ogg Vorbis stream the writer stores
};

struct BankPath
{
    Guid mId;
    std::string mPath;  // "event:/...", "bus:/..." or "bank:/..."
};

struct BankContent
{
    Guid mId;
    bool mIsStrings = false;
    std::vector<BankBus> mBuses;
    std::vector<BankEvent> mEvents;
    std::vector<BankSample> mSamples;
    std::vector<BankPath> mPaths;
};

struct VoiceBankContent
{
    std::vector<BankSample> mLines;
};

}  // namespace vel::AudioEngine
