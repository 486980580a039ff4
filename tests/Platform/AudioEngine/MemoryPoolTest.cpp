// The memory pool of Memory::Initialize caps what the layer holds: an allocation that would pass it
// fails with kErrMemory and leaves nothing half loaded, and the allocation-failure callback arrives
// only inside Studio::System::update, on its thread. With the memory callbacks the sample frames
// are allocated through them, and a callback that has no memory to give fails the same way.
#include "Platform/AudioEngine/AudioTestSupport.h"

#include "Platform/AudioEngine/BankFormat.h"
#include "Platform/AudioEngine/VorbisCodec.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace vel::test::audio
{
namespace
{
// Runs the layer short of memory and checks three things: the call that failed, the memory
// statistics, which must return to their earlier value, and the report that arrives with a later
// Update. PoolScope limits the memory, while the last test passes its own allocation functions
// instead. RecordAllocationFailure turns each failure it is told of into one of these records,
// which the tests compare by source, size and thread. Pool or functions are set before a system is
// made and removed after it is gone.
struct AllocationReport
{
    std::string mSource;
    int32_t mBytes = 0;
    std::thread::id mThread;
};

// Static, because the callback is a plain function; PoolScope, or the test itself, empties it
// first.
std::vector<AllocationReport> sAllocationReports;

Result RecordAllocationFailure(System, uint32_t type, void* commandData1, void* commandData2)
{
    // For this type the two pointers are the text of the source and the number of bytes. Both are
    // copied into the report, so it needs nothing of theirs afterwards.
    if (type == kSystemCallbackMemoryAllocationFailed)
        sAllocationReports.push_back(AllocationReport{static_cast<const char*>(commandData1),
                                                      *static_cast<int32_t*>(commandData2),
                                                      std::this_thread::get_id()});
    return kOk;
}

// A pool of `bytes` for the scope, set before its system is made and removed after it went.
class PoolScope
{
public:
    explicit PoolScope(int32_t bytes)
        : mBlock(size_t(bytes))
    {
        // Has to run before a system exists, since Initialize refuses with kErrBadCommand
        // afterwards. The layer keeps the address, so mBlock must not be resized from here on.
        EXPECT_EQ(Memory::Initialize(mBlock.data(), bytes, nullptr, nullptr, nullptr, 0xFFFFFFFF), kOk);
        sAllocationReports.clear();
    }
    // The body of a destructor runs before the members go, so the pool is given up while mBlock
    // still exists.
    ~PoolScope() { EXPECT_EQ(Memory::Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0xFFFFFFFF), kOk); }
    // A copy would take the pool away at its own end, while the original still counts on it.
    PoolScope(const PoolScope&) = delete;
    PoolScope& operator=(const PoolScope&) = delete;

private:
    std::vector<char> mBlock;
};

// Chosen between two sizes: a second of frames, kMixRate * 2 bytes, must not fit, while a tenth of
// that must.
constexpr int32_t kSmallPool = 64 * 1024;
// What a sample's or sound's record may take besides its frames.
constexpr int32_t kRecordSlack = 1024;

TEST(MemoryPool, AVoiceBankTooLargeForThePoolAnswersOutOfMemory)
{
    // Declared before the system and so destroyed after it, which is the order Initialize needs.
    PoolScope pool(kSmallPool);
    ManualSystem system;
    ASSERT_EQ(system.mCore.setCallback(RecordAllocationFailure, kSystemCallbackMemoryAllocationFailed), kOk);
    VoiceBankContent lines;
    lines.mLines = {Tone("LINE_0001", 300, 1000, 0.5)};
    std::string path = system.Folder().File("Big.fsb");
    WriteBytes(path, WriteVoiceBankFile(lines));
    // Read once the system stands, so the comparisons show what the sounds add and not the
    // system's own memory.
    int32_t before = 0;
    ASSERT_EQ(Memory::GetStats(&before, nullptr, false), kOk);
    Sound sound;
    EXPECT_EQ(system.mCore.createSound(path.c_str(), kMode2D | kModeCreateCompressedSample, nullptr, &sound),
              kErrMemory);
    EXPECT_FALSE(sound.isValid());
    int32_t after = 0;
    ASSERT_EQ(Memory::GetStats(&after, nullptr, false), kOk);
    EXPECT_EQ(after, before);
    // The failure is known as soon as createSound returns, but the callback waits for the update.
    EXPECT_TRUE(sAllocationReports.empty());
    system.Update();
    ASSERT_EQ(sAllocationReports.size(), 1u);
    EXPECT_EQ(sAllocationReports[0].mSource, "createSound");
    // The line's frames and its record.
    EXPECT_GE(sAllocationReports[0].mBytes, kMixRate * 2);
    EXPECT_LT(sAllocationReports[0].mBytes, kMixRate * 2 + kRecordSlack);
    EXPECT_EQ(sAllocationReports[0].mThread, std::this_thread::get_id());
    system.Update();
    // A failure is reported once; further updates don't repeat it.
    EXPECT_EQ(sAllocationReports.size(), 1u);

    // As a stream its line stays in the file: it opens and holds only its records.
    ASSERT_EQ(system.mCore.createSound(path.c_str(), kMode2D | kModeCreateStream, nullptr, &sound), kOk);
    system.Update();
    OpenState state = OpenState::Error;
    EXPECT_EQ(sound.getOpenState(&state, nullptr, nullptr, nullptr), kOk);
    EXPECT_EQ(state, OpenState::Ready);
    EXPECT_EQ(sAllocationReports.size(), 1u);
    ASSERT_EQ(Memory::GetStats(&after, nullptr, false), kOk);
    // Still measured against the first reading: the open stream holds less than 1024 bytes,
    // although its line has a full second of frames.
    EXPECT_LT(after - before, kRecordSlack);
    // The stream reads its line from the file, so it is released before the file is written anew
    // below.
    ASSERT_EQ(sound.release(), kOk);

    // A line that fits opens.
    lines.mLines = {Tone("LINE_0001", 300, 100, 0.5)};
    WriteBytes(path, WriteVoiceBankFile(lines));
    EXPECT_EQ(system.mCore.createSound(path.c_str(), kMode2D | kModeCreateCompressedSample, nullptr, &sound), kOk);
}

TEST(MemoryPool, SampleDataTooLargeForThePoolAreInTheErrorState)
{
    PoolScope pool(kSmallPool);
    ManualSystem system;
    ASSERT_EQ(system.mCore.setCallback(RecordAllocationFailure, kSystemCallbackMemoryAllocationFailed), kOk);
    BankContent content = Bank("Big");
    content.mBuses = {Bus("bus:/", nullptr)};
    // 100 ms and 1000 ms make 1100 ms, or 2 * 1100 * kFramesPerMillisecond bytes. Small would fit
    // the pool alone, but the bank asks for its samples together.
    content.mSamples = {Level("Small", 100, 100), Level("Big", 100, 1000)};
    BankEvent event = Event("event:/Small");
    event.mInstruments = {SampleInstrument(0)};
    content.mEvents = {event};
    Studio::Bank bank = system.Load(content, "Big.bank");
    int32_t before = 0;
    ASSERT_EQ(Memory::GetStats(&before, nullptr, false), kOk);
    system.Update();
    // Starts as the opposite of what is expected, so the answer must have been written by the
    // call.
    LoadingState state = LoadingState::Loaded;
    EXPECT_EQ(bank.getSampleLoadingState(&state), kOk);
    EXPECT_EQ(state, LoadingState::Error);
    int32_t after = 0;
    ASSERT_EQ(Memory::GetStats(&after, nullptr, false), kOk);
    // The first reading came after the load, so the bank's own records are in both numbers; equal
    // values mean that no sample was kept, not even the small one.
    EXPECT_EQ(after, before);
    ASSERT_EQ(sAllocationReports.size(), 1u);
    EXPECT_EQ(sAllocationReports[0].mSource, "loadSampleData");
    EXPECT_GE(sAllocationReports[0].mBytes, 2 * 1100 * kFramesPerMillisecond);
    // Twice the slack, because the one request covers the records of two samples.
    EXPECT_LT(sAllocationReports[0].mBytes, 2 * 1100 * kFramesPerMillisecond + 2 * kRecordSlack);
}

TEST(MemoryPool, AVoiceWhoseDecodeBufferDoesNotFitPlaysSilenceAndIsReported)
{
    PoolScope pool(kSmallPool);
    ManualSystem system;
    ASSERT_EQ(system.mCore.setCallback(RecordAllocationFailure, kSystemCallbackMemoryAllocationFailed), kOk);
    BankContent content = Bank("Coded");
    content.mBuses = {Bus("bus:/", nullptr)};
    BankSample coded = Tone("Coded", 500, 200, 0.5);
    coded.mCodec = BankFormat::kCodecVorbis;
    std::string problem;
    // Encodes before the sample is copied into the bank below, otherwise the copy would lack the
    // coded bytes.
    ASSERT_TRUE(EncodeVorbis(coded, coded.mCoded, problem)) << problem;
    content.mSamples = {coded};
    BankEvent event = Event("event:/Coded");
    event.mInstruments = {SampleInstrument(0)};
    content.mEvents = {event};
    Studio::Bank bank = system.Load(content, "Coded.bank");
    system.Update();
    LoadingState state = LoadingState::Error;
    EXPECT_EQ(bank.getSampleLoadingState(&state), kOk);
    EXPECT_EQ(state, LoadingState::Loaded);
    // Loading the coded data went without a failure, so the one report expected later belongs to
    // the voice.
    ASSERT_TRUE(sAllocationReports.empty());
    int32_t before = 0;
    ASSERT_EQ(Memory::GetStats(&before, nullptr, false), kOk);

    // The update that starts the voice reports its buffer; the voice plays silence for its length.
    Studio::EventInstance instance = system.Start(IdText("event:/Coded").c_str());
    system.Update();
    ASSERT_EQ(sAllocationReports.size(), 1u);
    EXPECT_EQ(sAllocationReports[0].mSource, "decode buffer");
    EXPECT_EQ(sAllocationReports[0].mThread, std::this_thread::get_id());
    // Silence and no error: the voice has no buffer to decode into but still counts its time.
    EXPECT_EQ(Rms(system.Mix(100)), 0.0);
    EXPECT_EQ(StateOf(instance), PlaybackState::Playing);
    // 100 + 150 = 250 ms, which is past the 200 ms of the sample, so the event can end.
    system.Mix(150);
    system.Update();
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
    EXPECT_EQ(instance.release(), kOk);
    system.Update();
    int32_t after = 0;
    ASSERT_EQ(Memory::GetStats(&after, nullptr, false), kOk);
    // The first reading was taken before the instance was made, so the failed voice must leave
    // nothing behind.
    EXPECT_EQ(after, before);
}

TEST(MemoryPool, WithoutTheCallbackTypeNothingIsReported)
{
    PoolScope pool(kSmallPool);
    ManualSystem system;
    // Registered for a different type. createSound below still fails with kErrMemory; just the
    // report is left out.
    ASSERT_EQ(system.mCore.setCallback(RecordAllocationFailure, kSystemCallbackError), kOk);
    VoiceBankContent lines;
    lines.mLines = {Tone("LINE_0001", 300, 1000, 0.5)};
    std::string path = system.Folder().File("Big.fsb");
    WriteBytes(path, WriteVoiceBankFile(lines));
    Sound sound;
    EXPECT_EQ(system.mCore.createSound(path.c_str(), kMode2D, nullptr, &sound), kErrMemory);
    system.Update();
    EXPECT_TRUE(sAllocationReports.empty());
}

// Atomic, so the counts hold whichever thread the layer allocates on. This one adds up the bytes
// and is not lowered by a free.
std::atomic<int64_t> sCallbackBytes{0};
std::atomic<int> sLiveBlocks{0};
std::atomic<bool> sRefuseAllocations{false};

void* CountedAlloc(uint32_t size, uint32_t, const char* source)
{
    // Refuses anything but sample frames, so another kind of allocation sent through here would
    // make the test fail.
    if (sRefuseAllocations || strcmp(source, "sample frames") != 0)
        return nullptr;
    sCallbackBytes += size;
    ++sLiveBlocks;
    return malloc(size);
}

void* CountedRealloc(void* block, uint32_t size, uint32_t, const char*)
{
    // A block that is resized is still one block, so the count of live blocks stays.
    return realloc(block, size);
}

void CountedFree(void* block, uint32_t, const char*)
{
    // Freeing null is allowed and must not lower the count, as no block was handed out for it.
    if (block)
        --sLiveBlocks;
    free(block);
}

TEST(MemoryPool, SampleFramesGoThroughTheMemoryCallbacks)
{
    ASSERT_EQ(Memory::Initialize(nullptr, 0, CountedAlloc, CountedRealloc, CountedFree, 0xFFFFFFFF), kOk);
    sCallbackBytes = 0;
    sLiveBlocks = 0;
    sAllocationReports.clear();
    {
        ManualSystem system;
        ASSERT_EQ(system.mCore.setCallback(RecordAllocationFailure, kSystemCallbackMemoryAllocationFailed), kOk);
        VoiceBankContent lines;
        lines.mLines = {Tone("LINE_0001", 300, 100, 0.5), Tone("LINE_0002", 300, 50, 0.5)};
        std::string path = system.Folder().File("Lines.fsb");
        WriteBytes(path, WriteVoiceBankFile(lines));
        Sound sound;
        ASSERT_EQ(system.mCore.createSound(path.c_str(), kMode2D, nullptr, &sound), kOk);
        // 100 + 50 = 150 ms of two-byte frames. The match is exact, so the records of the lines
        // don't pass through the callbacks.
        EXPECT_EQ(sCallbackBytes, 150 * kFramesPerMillisecond * 2);
        // Each line has a block of its own, and release gives both back.
        EXPECT_EQ(sLiveBlocks, 2);
        ASSERT_EQ(sound.release(), kOk);
        EXPECT_EQ(sLiveBlocks, 0);

        // Set for this one call, so the failure happens in createSound and nowhere else.
        sRefuseAllocations = true;
        EXPECT_EQ(system.mCore.createSound(path.c_str(), kMode2D, nullptr, &sound), kErrMemory);
        sRefuseAllocations = false;
        EXPECT_EQ(sLiveBlocks, 0);
        system.Update();
        ASSERT_EQ(sAllocationReports.size(), 1u);
        EXPECT_EQ(sAllocationReports[0].mSource, "sample frames");
        // The size is that of the first line alone, 100 ms: the load stops at the first refusal
        // and does not ask for the second line.
        EXPECT_GE(sAllocationReports[0].mBytes, 100 * kFramesPerMillisecond * 2);
        EXPECT_LT(sAllocationReports[0].mBytes, 100 * kFramesPerMillisecond * 2 + kRecordSlack);
    }
    // Needs the inner scope to have ended, as a living system would refuse it. Without it, later
    // tests would go on allocating through these functions.
    EXPECT_EQ(Memory::Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0xFFFFFFFF), kOk);
}

}  // namespace
}  // namespace vel::test::audio
