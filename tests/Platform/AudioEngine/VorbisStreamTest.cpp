// Ogg Vorbis-coded samples and voice lines against their PCM originals, the packer's Vorbis output,
// and streams: opened at the next update, one line at a time, and silent (in the error state) when
// their data do not decode.
#include "Platform/AudioEngine/AudioTestSupport.h"

#include "Platform/AudioEngine/BankFormat.h"
#include "Platform/AudioEngine/VorbisCodec.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace vel::test::audio
{
namespace
{
// Takes the sample by value and returns that copy with its coded bytes added, so the caller's PCM
// original stays available for comparison. An encoding failure is reported as a test failure with
// the encoder's message, but the copy is returned all the same.
BankSample Coded(BankSample sample)
{
    std::string problem;
    sample.mCodec = BankFormat::kCodecVorbis;
    EXPECT_TRUE(EncodeVorbis(sample, sample.mCoded, problem)) << problem;
    return sample;
}

// Two events playing the same tone once (or looped), from PCM and from its Vorbis coding.
BankContent PairBank(const BankSample& tone, bool loop = false)
{
    BankContent bank = Bank("Pair");
    bank.mBuses = {Bus("bus:/", nullptr)};
    BankSample pcm = tone;
    pcm.mName = "Pcm";
    BankSample coded = Coded(tone);
    coded.mName = "Coded";
    // The order matters: the instruments below use index 0 for PCM and 1 for the coded sample, and
    // the tests of broken data edit mSamples[1].
    bank.mSamples = {pcm, coded};
    BankEvent plain = Event("event:/Pcm");
    plain.mInstruments = {SampleInstrument(0, 0, 0, loop)};
    BankEvent vorbis = Event("event:/Coded");
    vorbis.mInstruments = {SampleInstrument(1, 0, 0, loop)};
    bank.mEvents = {plain, vorbis};
    return bank;
}

// Ends its instance before returning, so that two calls in a row give mixes that can be compared
// frame by frame with nothing left over from the first. The last update is what carries out the
// immediate stop and removes the released instance.
std::vector<float> PlayAlone(ManualSystem& system, const char* path, uint32_t milliseconds)
{
    Studio::EventInstance instance = system.Start(IdText(path).c_str());
    system.Update();
    std::vector<float> mix = system.Mix(milliseconds);
    EXPECT_EQ(instance.stop(StopMode::Immediate), kOk);
    EXPECT_EQ(instance.release(), kOk);
    system.Update();
    return mix;
}

TEST(VorbisSamples, DecodeToTheirPcmOriginalsWithinTheCodecsError)
{
    struct Case
    {
        const char* mName;
        BankSample mTone;
        bool mLoop;
        uint32_t mPlayMs;
    };
    // The single plays stop at 150 ms, inside the 200 ms tone. The looped ones run for 500 ms, two
    // and a half passes, so the comparison includes two joins. The rates of 22050 and 24000 Hz
    // bring resampling into it.
    const Case cases[] = {
        {"mono 1 kHz", Tone("Tone", 1000, 200, 0.5), false, 150},
        {"stereo 300 Hz", Tone("Tone", 300, 200, 0.5, 2), false, 150},
        {"mono 440 Hz at 22050 Hz", Tone("Tone", 440, 200, 0.5, 1, 22050), false, 150},
        // Each pass of the loop decodes the sample again from its start.
        {"mono 1 kHz looped", Tone("Tone", 1000, 200, 0.5), true, 500},
        {"mono 500 Hz at 24000 Hz looped", Tone("Tone", 500, 200, 0.5, 1, 24000), true, 500},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mName);
        ManualSystem system;
        system.Load(PairBank(entry.mTone, entry.mLoop), "Pair.bank");
        std::vector<float> pcm = PlayAlone(system, "event:/Pcm", entry.mPlayMs);
        std::vector<float> coded = PlayAlone(system, "event:/Coded", entry.mPlayMs);
        ASSERT_EQ(pcm.size(), coded.size());
        std::vector<float> difference(pcm.size());
        for (size_t i = 0; i < pcm.size(); ++i)
            difference[i] = coded[i] - pcm[i];
        // Guards against an empty success: two silent mixes would not differ either. A sine of
        // amplitude 0.5 has an RMS of about 0.354, so the original must really be heard.
        EXPECT_GT(Rms(pcm), 0.3);
        EXPECT_LT(Rms(difference), 0.01);
    }
}

TEST(VorbisSamples, AVoiceHeardAgainAfterGoingVirtualPlaysOnFromWhereItsTimelineGot)
{
    // With this flag and a threshold of 0.001, a voice at volume 0 becomes virtual, which means it
    // is no longer mixed while its position goes on.
    ManualSystem system(SpeakerMode::Stereo, kInitVol0BecomesVirtual, 64, 0.001f);
    BankSample sweep = Tone("Sweep", 200, 2000, 0.5);
    // The tone is replaced by a sweep of the same length, so that each moment has its own pitch.
    // With a steady tone, a voice that came back at the wrong place could still match.
    for (uint32_t n = 0; n < sweep.mFrames; ++n)
        sweep.mPcm[n] = static_cast<int16_t>(std::lround(
            0.5 * 32767.0 * std::sin(6.283185307179586 * (200.0 + 900.0 * n / sweep.mFrames) * n / kMixRate)));
    system.Load(PairBank(sweep), "Pair.bank");
    system.Update();
    std::vector<float> heard[2];
    const char* paths[2] = {"event:/Pcm", "event:/Coded"};
    for (int i = 0; i < 2; ++i)
    {
        Studio::EventInstance instance = system.Start(IdText(paths[i]).c_str());
        system.Update();
        system.Mix(100);
        EXPECT_EQ(instance.setVolume(0.0f), kOk);
        // The voice is inaudible from 100 to 1100 ms. The 300 ms recorded afterwards must be 1100
        // to 1400 of the sweep, so the decoder has to move on by the second it did not play.
        // Resuming at 100 would give a much lower pitch than the PCM voice has there.
        system.Mix(1000);
        bool isVirtual = false;
        EXPECT_EQ(instance.isVirtual(&isVirtual), kOk);
        // Without this check the test could pass with a voice that was merely silent and had been
        // decoding all the time.
        EXPECT_TRUE(isVirtual);
        EXPECT_EQ(instance.setVolume(1.0f), kOk);
        heard[i] = system.Mix(300);
        EXPECT_EQ(instance.stop(StopMode::Immediate), kOk);
        EXPECT_EQ(instance.release(), kOk);
        system.Update();
    }
    std::vector<float> difference(heard[0].size());
    for (size_t k = 0; k < difference.size(); ++k)
        difference[k] = heard[1][k] - heard[0][k];
    EXPECT_GT(Rms(heard[0]), 0.3);
    EXPECT_LT(Rms(difference), 0.01);
}

TEST(VorbisSamples, EncodingIsTheSameEveryTime)
{
    BankSample tone = Tone("Tone", 700, 100, 0.4, 2);
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    std::string problem;
    ASSERT_TRUE(EncodeVorbis(tone, first, problem));
    ASSERT_TRUE(EncodeVorbis(tone, second, problem));
    // Comparing the bytes and not the sound means that anything varying from run to run in the
    // stream's headers would fail as well.
    EXPECT_EQ(first, second);
    EXPECT_LT(first.size(), tone.mPcm.size() * sizeof(int16_t));
}

TEST(VorbisSamples, TheFixturesCodedSampleRendersItsTone)
{
    ManualSystem system;
    Studio::Bank bank;
    ASSERT_EQ(system.mStudio.loadBankFile((FixtureBankDir() + "/Coded.bank").c_str(), 0, &bank), kOk);
    ASSERT_EQ(bank.loadSampleData(), kOk);
    system.Start(IdText("event:/Coded/Tone").c_str());
    system.Update();
    // Starts as Error so that a call that wrote nothing could not be taken for success.
    LoadingState state = LoadingState::Error;
    EXPECT_EQ(bank.getSampleLoadingState(&state), kOk);
    EXPECT_EQ(state, LoadingState::Loaded);
    std::vector<float> left = LeftChannel(system.Mix(200));
    EXPECT_NEAR(Rms(left), 0.5 / std::sqrt(2.0), 0.01);
    // 200 rising crossings in 200 ms mean a tone of 1 kHz. The RMS of 0.354 above gives its
    // amplitude as 0.5.
    EXPECT_NEAR(RisingZeroCrossings(left), 200, 2);
}

TEST(VorbisSamples, SampleDataThatDoNotDecodeAreInTheErrorState)
{
    struct Case
    {
        const char* mName;
        void (*mEdit)(BankSample& coded);
    };
    // Each edit spoils the coded sample after a correct encoding, so either the stream itself is
    // damaged or the bank's description of it no longer agrees with it. Frame count, rate and
    // channels must all match what the stream says.
    const Case cases[] = {
        {"no Ogg stream", [](BankSample& coded) { std::fill(coded.mCoded.begin(), coded.mCoded.end(), uint8_t(0x5A)); }},
        {"more frames than the stream holds", [](BankSample& coded) { coded.mFrames += 1000; }},
        {"another rate", [](BankSample& coded) { coded.mRate = 44100; }},
        {"another channel count", [](BankSample& coded) { coded.mChannels = 2; }},
        {"a stream cut short", [](BankSample& coded) { coded.mCoded.resize(coded.mCoded.size() / 2); }},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mName);
        ManualSystem system;
        BankContent content = PairBank(Tone("Tone", 500, 100, 0.5));
        entry.mEdit(content.mSamples[1]);
        Studio::Bank bank = system.Load(content, "Broken.bank");
        system.Update();
        LoadingState state = LoadingState::Loaded;
        // A failed decode is not an error of the call: getSampleLoadingState returns kOk and
        // reports the failure through the state. The instance below likewise can be created and
        // started, and ends as Stopped at the next update.
        EXPECT_EQ(bank.getSampleLoadingState(&state), kOk);
        EXPECT_EQ(state, LoadingState::Error);
        Studio::EventDescription description;
        Studio::EventInstance instance;
        ASSERT_EQ(system.mStudio.getEvent(IdText("event:/Coded").c_str(), &description), kOk);
        // Creating an instance asks for the data again; they fail again and the event never plays.
        ASSERT_EQ(description.createInstance(&instance), kOk);
        ASSERT_EQ(instance.start(), kOk);
        system.Update();
        EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
        EXPECT_EQ(bank.getSampleLoadingState(&state), kOk);
        EXPECT_EQ(state, LoadingState::Error);
        EXPECT_EQ(Rms(system.Mix(20)), 0.0);
    }
}

// A voice bank of two Vorbis lines and a programmer event to play them.
class StreamFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        BankContent bank = Bank("Voice");
        // No samples are loaded with this bank: the event's only instrument asks for its sound
        // through the callback, and the sound comes from the separate lines file.
        bank.mBuses = {Bus("bus:/", nullptr)};
        BankEvent voice = Event("event:/Voice");
        voice.mInstruments = {ProgrammerInstrument()};
        bank.mEvents = {voice};
        mSystem.Load(bank, "Voice.bank");
        VoiceBankContent lines;
        lines.mLines = {Coded(Tone("LINE_0001", 400, 300, 0.5)), Coded(Tone("LINE_0002", 800, 300, 0.5))};
        mLinesPath = mSystem.Folder().File("Lines.fsb");
        WriteBytes(mLinesPath, WriteVoiceBankFile(lines));
    }

    Sound OpenStream(const std::string& path)
    {
        Sound sound;
        // Creation succeeds before the file has been opened, so kOk here does not promise a
        // playable stream. A file that is missing or damaged shows up only in the open state after
        // the next update.
        EXPECT_EQ(mSystem.mCore.createSound(path.c_str(), kMode2D | kModeCreateStream, nullptr, &sound), kOk);
        return sound;
    }

    OpenState StateOfSound(const Sound& sound)
    {
        OpenState state = OpenState::Ready;
        EXPECT_EQ(sound.getOpenState(&state, nullptr, nullptr, nullptr), kOk);
        return state;
    }

    // Starts the voice event with line `index` of `sound`; the update binds it.
    Studio::EventInstance Say(const Sound& sound, int32_t index)
    {
        // The recorder must hold the sound before the start, because the update at the end of this
        // method runs the callback that asks for it. An index of -1 stands for the sound itself,
        // as with a WAV file, which has no sub-sounds.
        mRecorder.mGiveSound = true;
        mRecorder.mSound = sound;
        mRecorder.mSubsoundIndex = index;
        Studio::EventDescription description;
        Studio::EventInstance instance;
        EXPECT_EQ(mSystem.mStudio.getEvent(IdText("event:/Voice").c_str(), &description), kOk);
        EXPECT_EQ(description.createInstance(&instance), kOk);
        EXPECT_EQ(instance.setCallback(EventRecorder::Callback, kEventCallbackCreateProgrammerSound), kOk);
        EXPECT_EQ(instance.start(), kOk);
        mSystem.Update();
        return instance;
    }

    ManualSystem mSystem;
    EventRecorder mRecorder;
    std::string mLinesPath;
};

TEST_F(StreamFixture, AStreamOpensAtTheNextUpdateAndPlaysItsLines)
{
    Sound sound = OpenStream(mLinesPath);
    EXPECT_EQ(StateOfSound(sound), OpenState::Loading);
    mSystem.Update();
    EXPECT_EQ(StateOfSound(sound), OpenState::Ready);
    int32_t count = 0;
    EXPECT_EQ(sound.getNumSubSounds(&count), kOk);
    EXPECT_EQ(count, 2);
    Studio::EventInstance first = Say(sound, 1);
    std::vector<float> left = LeftChannel(mSystem.Mix(200));
    EXPECT_NEAR(RisingZeroCrossings(left), 160, 2);
    EXPECT_NEAR(Rms(left), 0.5 / std::sqrt(2.0), 0.01);
    // Together with the 200 ms above this makes 350, past the line's 300, so the event has come to
    // its end.
    mSystem.Mix(150);
    mSystem.Update();
    EXPECT_EQ(StateOf(first), PlaybackState::Stopped);
}

TEST_F(StreamFixture, AStreamServesOneLineAtATime)
{
    Sound sound = OpenStream(mLinesPath);
    mSystem.Update();
    Studio::EventInstance first = Say(sound, 0);
    mSystem.Mix(50);
    EXPECT_EQ(StateOf(first), PlaybackState::Playing);
    // The second line takes the stream: the first ends at once.
    Studio::EventInstance second = Say(sound, 1);
    // 80 crossings in 100 ms are the 800 Hz line alone. The first line had 250 ms left to play, so
    // its stop comes from losing the stream and not from reaching its end.
    std::vector<float> left = LeftChannel(mSystem.Mix(100));
    mSystem.Update();
    EXPECT_EQ(StateOf(first), PlaybackState::Stopped);
    EXPECT_EQ(StateOf(second), PlaybackState::Playing);
    EXPECT_NEAR(RisingZeroCrossings(left), 80, 2);

    // Two streams of the same file each play their own line.
    Sound other = OpenStream(mLinesPath);
    mSystem.Update();
    Studio::EventInstance third = Say(other, 0);
    mSystem.Mix(20);
    mSystem.Update();
    EXPECT_EQ(StateOf(second), PlaybackState::Playing);
    EXPECT_EQ(StateOf(third), PlaybackState::Playing);
}

TEST_F(StreamFixture, AStreamThatDoesNotDecodeIsInTheErrorStateAndSilent)
{
    VoiceBankContent lines;
    lines.mLines = {Coded(Tone("LINE_0001", 400, 300, 0.5))};
    // The first 40 bytes are kept and the rest is zeroed, so the data begin like a stream but
    // cannot be decoded.
    std::fill(lines.mLines[0].mCoded.begin() + 40, lines.mLines[0].mCoded.end(), uint8_t(0));
    std::string path = mSystem.Folder().File("Broken.fsb");
    WriteBytes(path, WriteVoiceBankFile(lines));
    Sound sound = OpenStream(path);
    Sound missing = OpenStream(mLinesPath);
    // The file is removed between the creation and the update that opens it, so this second stream
    // fails for lack of a file and the first for its contents. Both end in the same state.
    std::remove(mLinesPath.c_str());
    mSystem.Update();
    EXPECT_EQ(StateOfSound(sound), OpenState::Error);
    EXPECT_EQ(StateOfSound(missing), OpenState::Error);
    // An event given a sound in the error state still starts without an error, then plays nothing
    // and stops.
    Studio::EventInstance instance = Say(sound, 0);
    EXPECT_EQ(Rms(mSystem.Mix(50)), 0.0);
    mSystem.Update();
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
}

TEST_F(StreamFixture, LooseWavFilesStreamToo)
{
    std::string path = mSystem.Folder().File("Loose.wav");
    WriteBytes(path, WriteWavFile(Tone("", 600, 200, 0.5)));
    Sound sound = OpenStream(path);
    EXPECT_EQ(StateOfSound(sound), OpenState::Loading);
    mSystem.Update();
    EXPECT_EQ(StateOfSound(sound), OpenState::Ready);
    // The WAV file is played as a whole, hence -1. Its 600 Hz tone has 60 rising crossings in 100
    // ms.
    Say(sound, -1);
    EXPECT_NEAR(RisingZeroCrossings(LeftChannel(mSystem.Mix(100))), 60, 2);
}

// A rising sweep: a block played out of its place or twice shows in the comparison.
BankSample Sweep(const char* name, uint32_t milliseconds)
{
    BankSample sample;
    sample.mName = name;
    sample.mFrames = milliseconds * kFramesPerMillisecond;
    double phase = 0.0;
    for (uint32_t n = 0; n < sample.mFrames; ++n)
    {
        // The phase is summed frame by frame, so the pitch at each frame is exactly the one in the
        // brackets, from 200 Hz at the start to nearly 2200 at the end, without jumps in the wave.
        phase += 6.283185307179586 * (200.0 + 2000.0 * n / sample.mFrames) / kMixRate;
        sample.mPcm.push_back(static_cast<int16_t>(std::lround(0.5 * 32767.0 * std::sin(phase))));
    }
    return sample;
}

// The largest single difference, not an average: one misplaced block in a long mix would hardly
// change an RMS but shows here. Lengths that differ are reported, and the shorter one then bounds
// the loop so that it does not read past an end.
double LargestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    EXPECT_EQ(a.size(), b.size());
    double largest = 0.0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, double(std::fabs(a[i] - b[i])));
    return largest;
}

// Callers use differences between two readings, widened to 64 bits. That leaves out whatever the
// system already held before the first reading.
int64_t LiveBytes()
{
    int32_t current = 0;
    EXPECT_EQ(Memory::GetStats(&current, nullptr, false), kOk);
    return current;
}

// Plays `sound`'s sub-sound `index` alone for `milliseconds` and lets it end.
std::vector<float> PlayLine(ManualSystem& system, std::function<Studio::EventInstance()> say, uint32_t milliseconds)
{
    // `say` starts the line only now, so the mix begins at its first frame. `milliseconds` must be
    // longer than the line, or the check that the instance has stopped fails. Releasing and
    // updating leave nothing playing for the next line.
    Studio::EventInstance instance = say();
    std::vector<float> mix = system.Mix(milliseconds);
    system.Update();
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
    EXPECT_EQ(instance.release(), kOk);
    system.Update();
    return mix;
}

TEST_F(StreamFixture, AFileLargerThanItsStreamBufferPlaysAsTheSameFileHeldWhole)
{
    struct Case
    {
        const char* mName;
        bool mVorbis;
    };
    const Case cases[] = {{"WAV", false}, {"Vorbis voice bank", true}};
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mName);
        // 1.5 s of mono frames: 144 000 bytes against the stream buffer's 16 384.
        std::string path = mSystem.Folder().File(entry.mVorbis ? "Sweep.fsb" : "Sweep.wav");
        VoiceBankContent lines;
        lines.mLines = {Coded(Sweep("LINE_0001", 1500))};
        WriteBytes(path, entry.mVorbis ? WriteVoiceBankFile(lines) : WriteWavFile(Sweep("", 1500)));
        // A voice bank is played by the index of its line, a WAV file as the sound itself.
        int32_t index = entry.mVorbis ? 0 : -1;
        Sound streamed = OpenStream(path);
        Sound held;
        // The same file without the stream flag is held in memory and serves as the reference.
        ASSERT_EQ(mSystem.mCore.createSound(path.c_str(), kMode2D, nullptr, &held), kOk);
        mSystem.Update();
        std::vector<float> fromFile = PlayLine(mSystem, [&] { return Say(streamed, index); }, 1600);
        std::vector<float> fromMemory = PlayLine(mSystem, [&] { return Say(held, index); }, 1600);
        // Checks that the reference is really heard. The mix is 1600 ms long but the sweep only
        // 1500, so the RMS of 0.354 drops by the square root of 15/16, to about 0.342.
        EXPECT_NEAR(Rms(LeftChannel(fromMemory)), 0.5 / std::sqrt(2.0) * std::sqrt(1500.0 / 1600.0), 0.01);
        // Much less than one step of a 16-bit sample, about 3e-5: reading in blocks must give the
        // same frames, not just similar ones.
        EXPECT_LT(LargestDifference(fromFile, fromMemory), 1e-6);
        EXPECT_EQ(streamed.release(), kOk);
        EXPECT_EQ(held.release(), kOk);
    }
}

TEST_F(StreamFixture, AFileCutOrRemovedWhileStreamingGivesSilenceAndTheLineStillEnds)
{
    struct Case
    {
        const char* mName;
        bool mVorbis;
        bool mRemove;  // else cut to a third
        uint32_t mMilliseconds;  // long enough that a third of the file is more than the reader buffers
    };
    const Case cases[] = {
        {"WAV cut", false, false, 1500},
        {"Vorbis cut", true, false, 10000},
        {"WAV removed", false, true, 1500},
        {"Vorbis removed", true, true, 1500},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.mName);
        std::string path = mSystem.Folder().File(entry.mVorbis ? "Cut.fsb" : "Cut.wav");
        VoiceBankContent lines;
        lines.mLines = {Coded(Sweep("LINE_0001", entry.mMilliseconds))};
        std::vector<uint8_t> bytes =
            entry.mVorbis ? WriteVoiceBankFile(lines) : WriteWavFile(Sweep("", entry.mMilliseconds));
        WriteBytes(path, bytes);
        Sound sound = OpenStream(path);
        mSystem.Update();
        ASSERT_EQ(StateOfSound(sound), OpenState::Ready);
        Studio::EventInstance instance = Say(sound, entry.mVorbis ? 0 : -1);
        // Shows that the line was playing from the intact file before it is cut or removed.
        EXPECT_GT(Rms(mSystem.Mix(100)), 0.1);
        if (entry.mRemove)
            std::remove(path.c_str());
        else
            std::filesystem::resize_file(path, bytes.size() / 3);
        std::vector<float> rest = mSystem.Mix(entry.mMilliseconds);
        // Only a cut file is checked for silence here. On some systems a file that was removed
        // while open can still be read to its end, so what is left of the line may still be heard.
        if (!entry.mRemove)
        {
            // Counts interleaved stereo values: for 1500 ms it is 36 000, which is 375 ms of 48
            // frames of two channels. A file cut to a third has run out well before this last
            // quarter.
            size_t quarter = size_t(2) * entry.mMilliseconds / 4 * kFramesPerMillisecond;
            EXPECT_EQ(Rms(std::vector<float>(rest.end() - static_cast<ptrdiff_t>(quarter), rest.end())), 0.0);
        }
        mSystem.Update();
        // Running out of data does not end the line early or keep it alive: 100 ms and then the
        // full length have been mixed, so it has passed its normal end.
        EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);

        // Played again from the start, the line that is gone plays silence for its length.
        Studio::EventInstance again = Say(sound, entry.mVorbis ? 0 : -1);
        std::vector<float> replay = mSystem.Mix(entry.mMilliseconds + 100);
        // A cut file still has its beginning, so its replay is not silent and only its end is
        // checked.
        if (entry.mRemove)
        {
            EXPECT_EQ(Rms(replay), 0.0);
        }
        mSystem.Update();
        EXPECT_EQ(StateOf(again), PlaybackState::Stopped);
        EXPECT_EQ(sound.release(), kOk);
    }
}

TEST_F(StreamFixture, ACompressedSampleHoldsItsCodedBytesAndDecodesWhilePlaying)
{
    // 6 s of mono frames would take 576 000 bytes decoded.
    VoiceBankContent lines;
    lines.mLines = {Coded(Sweep("LINE_0001", 6000))};
    size_t codedBytes = lines.mLines[0].mCoded.size();
    constexpr int64_t kPcmBytes = 6000 * kFramesPerMillisecond * 2;
    std::string path = mSystem.Folder().File("Long.fsb");
    WriteBytes(path, WriteVoiceBankFile(lines));
    // Read after the bank is loaded and the file written, so the later differences show what the
    // sound and its instance add.
    int64_t before = LiveBytes();
    Sound compressed;
    ASSERT_EQ(mSystem.mCore.createSound(path.c_str(), kMode2D | kModeCreateCompressedSample, nullptr, &compressed),
              kOk);
    int64_t held = LiveBytes() - before;
    EXPECT_GE(held, int64_t(codedBytes));
    // The upper bound allows 1024 bytes for everything besides the coded data, far too little for
    // decoded frames to hide in.
    EXPECT_LT(held, int64_t(codedBytes) + 1024);

    // Playing adds the voice's decode buffer (and the instance), far less than the frames.
    Studio::EventInstance instance = Say(compressed, 0);
    // Read right after the start and before any mixing, as is the reading for the sound decoded
    // whole, so the two can be compared.
    int64_t playing = LiveBytes() - before - held;
    // A quarter of the 576 000 bytes of PCM is 144 000, which leaves room for a decode buffer but
    // not for the whole line.
    EXPECT_LT(playing, kPcmBytes / 4);
    std::vector<float> head = mSystem.Mix(500);
    EXPECT_EQ(instance.stop(StopMode::Immediate), kOk);
    EXPECT_EQ(instance.release(), kOk);
    mSystem.Update();
    // Back to exactly the earlier amount: stopping, releasing and updating must free all that
    // playing added and leave the coded bytes for the next play.
    EXPECT_EQ(LiveBytes() - before, held);

    // Decoded whole at load it holds the frames, and its instance no decode buffer.
    Sound whole;
    ASSERT_EQ(mSystem.mCore.createSound(path.c_str(), kMode2D, nullptr, &whole), kOk);
    int64_t wholeHeld = LiveBytes() - before - held;
    // The same file loaded without the flag has to add at least its frames, 6000 ms of 48 frames
    // of 2 bytes.
    EXPECT_GE(wholeHeld, kPcmBytes);
    Studio::EventInstance other = Say(whole, 0);
    EXPECT_LT(LiveBytes() - before - held - wholeHeld, playing);
    // Both ways of holding the line must sound the same. `head` was recorded from the compressed
    // sample from its start, and this mix covers the same first 500 ms.
    EXPECT_LT(LargestDifference(head, mSystem.Mix(500)), 1e-6);
    EXPECT_EQ(other.stop(StopMode::Immediate), kOk);
}

}  // namespace
}  // namespace vel::test::audio
