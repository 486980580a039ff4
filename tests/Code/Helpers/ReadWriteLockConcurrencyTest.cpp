#include "Code/Helpers/ReadWriteLock.h"

#include "Platform/Os/Clock.h"
#include "Platform/Os/Thread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
constexpr uint32_t kTimeoutMs = 10000;
// Long enough that a thread that should be blocked would have got through.
constexpr uint32_t kBlockedCheckMs = 30;

template <typename Predicate>
bool WaitUntil(Predicate predicate)
{
    uint32_t start = Clock::GetTimeMs();
    while (!predicate())
    {
        if (Clock::GetTimeMs() - start > kTimeoutMs)
            return false;
        Thread::Sleep(1);
    }
    return true;
}

class ReadWriteLockConcurrencyTest : public testing::Test
{
protected:
    ReadWriteLockConcurrencyTest() { mLock.Init(); }
    ~ReadWriteLockConcurrencyTest() override { mLock.Destroy(); }

    bool StateHas(uint64_t bits) const { return (mLock.GetState() & bits) == bits; }

    ReadWriteLock mLock;
};

TEST_F(ReadWriteLockConcurrencyTest, AWriterWaitsForTheReadersInsideThenHoldsTheLockAlone)
{
    mLock.LockRead();
    mLock.LockRead();
    std::atomic<bool> writing{false};
    std::atomic<bool> release{false};
    std::atomic<uint64_t> stateWhileWriting{0};
    std::thread writer([&] {
        mLock.LockWrite();
        stateWhileWriting = mLock.GetState();
        writing = true;
        WaitUntil([&] { return release.load(); });
        mLock.UnlockWrite();
    });

    ASSERT_TRUE(WaitUntil([&] { return StateHas(ReadWriteLock::kActiveWriter); }));
    EXPECT_EQ(mLock.GetState() & ReadWriteLock::kReaderCountMask, 2u);
    mLock.UnlockRead();
    Thread::Sleep(kBlockedCheckMs);
    EXPECT_FALSE(writing.load());
    mLock.UnlockRead();

    EXPECT_TRUE(WaitUntil([&] { return writing.load(); }));
    EXPECT_EQ(stateWhileWriting.load(), ReadWriteLock::kActiveWriter);
    release = true;
    writer.join();
    EXPECT_EQ(mLock.GetState(), 0u);
}

TEST_F(ReadWriteLockConcurrencyTest, AReaderArrivingBehindAWriterWaitsUntilTheWriterLeaves)
{
    mLock.LockRead();
    std::atomic<bool> writing{false};
    std::atomic<bool> releaseWriter{false};
    std::thread writer([&] {
        mLock.LockWrite();
        writing = true;
        WaitUntil([&] { return releaseWriter.load(); });
        mLock.UnlockWrite();
    });
    ASSERT_TRUE(WaitUntil([&] { return StateHas(ReadWriteLock::kActiveWriter); }));

    std::atomic<bool> reading{false};
    std::atomic<bool> releaseReader{false};
    std::atomic<uint64_t> stateWhileReading{0};
    std::thread reader([&] {
        mLock.LockRead();
        stateWhileReading = mLock.GetState();
        reading = true;
        WaitUntil([&] { return releaseReader.load(); });
        mLock.UnlockRead();
    });

    Thread::Sleep(kBlockedCheckMs);
    EXPECT_FALSE(reading.load());
    mLock.UnlockRead();  // the writer's drain ends; the new reader still waits for it
    EXPECT_TRUE(WaitUntil([&] { return writing.load(); }));
    Thread::Sleep(kBlockedCheckMs);
    EXPECT_FALSE(reading.load());

    releaseWriter = true;
    EXPECT_TRUE(WaitUntil([&] { return reading.load(); }));
    EXPECT_EQ(stateWhileReading.load(), 1u);
    releaseReader = true;
    writer.join();
    reader.join();
    EXPECT_EQ(mLock.GetState(), 0u);
}

TEST_F(ReadWriteLockConcurrencyTest, ASecondWriterWaitsAnnouncedUntilTheFirstLeaves)
{
    mLock.LockWrite();
    std::atomic<bool> writing{false};
    std::atomic<uint64_t> stateWhileWriting{0};
    std::thread second([&] {
        mLock.LockWrite();
        stateWhileWriting = mLock.GetState();
        writing = true;
        mLock.UnlockWrite();
    });

    ASSERT_TRUE(WaitUntil([&] {
        return (mLock.GetState() & ReadWriteLock::kWaitingWriterMask) == ReadWriteLock::kWaitingWriterOne;
    }));
    Thread::Sleep(kBlockedCheckMs);
    EXPECT_FALSE(writing.load());
    EXPECT_EQ(mLock.GetState(), ReadWriteLock::kActiveWriter | ReadWriteLock::kWaitingWriterOne);
    mLock.UnlockWrite();

    second.join();
    EXPECT_EQ(stateWhileWriting.load(), ReadWriteLock::kActiveWriter);
    EXPECT_EQ(mLock.GetState(), 0u);
}

// Writers keep two fields equal under the write lock; readers must never see them differ. Writers
// go on until the readers have read enough, so the two sides overlap.
TEST_F(ReadWriteLockConcurrencyTest, ReadersNeverSeeAHalfFinishedWrite)
{
    constexpr int kWriters = 2;
    constexpr int kReaders = 4;
    constexpr int kMinWritesPerWriter = 2000;
    constexpr int kMinReads = 4000;
    struct Shared
    {
        uint64_t mFirst = 0;
        uint64_t mSecond = 0;
    } shared;
    std::atomic<int> writersDone{0};
    std::atomic<int> writes{0};
    std::atomic<int> reads{0};
    std::atomic<int> tornReads{0};

    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w)
    {
        threads.emplace_back([&] {
            for (int i = 0; i < kMinWritesPerWriter || reads.load() < kMinReads; ++i)
            {
                WriteLockScope write(mLock);
                ++shared.mFirst;
                ++shared.mSecond;
                ++writes;
            }
            ++writersDone;
        });
    }
    for (int r = 0; r < kReaders; ++r)
    {
        threads.emplace_back([&] {
            while (writersDone.load() < kWriters)
            {
                ReadLockScope read(mLock);
                if (shared.mFirst != shared.mSecond)
                    ++tornReads;
                ++reads;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(tornReads.load(), 0);
    EXPECT_GE(reads.load(), kMinReads);
    EXPECT_EQ(shared.mFirst, static_cast<uint64_t>(writes.load()));
    EXPECT_EQ(mLock.GetState(), 0u);
}
}  // namespace
}  // namespace vel
