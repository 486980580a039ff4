#include "Code/Helpers/ReadWriteLock.h"

#include "Platform/Os/ThreadFence.h"

#include "Support/WaitFor.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vel
{
namespace
{
using test::WaitFor;

// A thread that must stay blocked has not got through within a while.
template <typename Predicate>
bool StaysFalse(Predicate predicate)
{
    return !WaitFor(predicate, test::kStaysFalseBound);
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
        WaitFor([&] { return release.load(); });
        mLock.UnlockWrite();
    });

    ASSERT_TRUE(WaitFor([&] { return StateHas(ReadWriteLock::kActiveWriter); }));
    EXPECT_EQ(mLock.GetState() & ReadWriteLock::kReaderCountMask, 2u);
    mLock.UnlockRead();
    EXPECT_TRUE(StaysFalse([&] { return writing.load(); }));
    mLock.UnlockRead();

    EXPECT_TRUE(WaitFor([&] { return writing.load(); }));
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
        WaitFor([&] { return releaseWriter.load(); });
        mLock.UnlockWrite();
    });
    ASSERT_TRUE(WaitFor([&] { return StateHas(ReadWriteLock::kActiveWriter); }));

    std::atomic<bool> reading{false};
    std::atomic<bool> releaseReader{false};
    std::atomic<uint64_t> stateWhileReading{0};
    std::thread reader([&] {
        mLock.LockRead();
        stateWhileReading = mLock.GetState();
        reading = true;
        WaitFor([&] { return releaseReader.load(); });
        mLock.UnlockRead();
    });

    EXPECT_TRUE(StaysFalse([&] { return reading.load(); }));
    mLock.UnlockRead();  // the writer's drain ends; the new reader still waits for it
    EXPECT_TRUE(WaitFor([&] { return writing.load(); }));
    EXPECT_TRUE(StaysFalse([&] { return reading.load(); }));

    releaseWriter = true;
    EXPECT_TRUE(WaitFor([&] { return reading.load(); }));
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

    ASSERT_TRUE(WaitFor(
        [&] { return (mLock.GetState() & ReadWriteLock::kWaitingWriterMask) == ReadWriteLock::kWaitingWriterOne; }));
    EXPECT_TRUE(StaysFalse([&] { return writing.load(); }));
    EXPECT_EQ(mLock.GetState(), ReadWriteLock::kActiveWriter | ReadWriteLock::kWaitingWriterOne);
    mLock.UnlockWrite();

    second.join();
    EXPECT_EQ(stateWhileWriting.load(), ReadWriteLock::kActiveWriter);
    EXPECT_EQ(mLock.GetState(), 0u);
}

// A writer that found the lock free holds no mutex; a reader coming after it still waits for it,
// and leaves no mark in the state word while it does.
TEST_F(ReadWriteLockConcurrencyTest, AReaderWaitsForAWriterThatFoundTheLockFree)
{
    mLock.LockWrite();
    std::atomic<bool> reading{false};
    std::atomic<uint64_t> stateWhileReading{0};
    std::thread reader([&] {
        mLock.LockRead();
        stateWhileReading = mLock.GetState();
        reading = true;
        mLock.UnlockRead();
    });

    EXPECT_TRUE(StaysFalse([&] { return reading.load(); }));
    EXPECT_EQ(mLock.GetState(), ReadWriteLock::kActiveWriter);
    mLock.UnlockWrite();
    reader.join();
    EXPECT_TRUE(reading.load());
    EXPECT_EQ(stateWhileReading.load(), 1u);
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
// A thread that takes the write lock often enough alone enters by its bias, without a locked
// instruction; a reader or writer on another thread still waits for it and takes the bias away.
TEST_F(ReadWriteLockConcurrencyTest, AWriterThatEarnedTheBiasStillExcludesOtherThreads)
{
    if (!EnableAsymmetricThreadFences())
        GTEST_SKIP() << "the system has no process-wide fence";
    mLock.EnableWriterBias();
    for (uint32_t i = 0; i + 1 < WriterBias::kStreak; ++i)
    {
        mLock.LockWrite();
        mLock.UnlockWrite();
    }
    EXPECT_FALSE(mLock.HoldsWriterBias());
    mLock.LockWrite();
    mLock.UnlockWrite();
    ASSERT_TRUE(mLock.HoldsWriterBias());

    mLock.LockWrite();
    EXPECT_EQ(mLock.GetState(), ReadWriteLock::kActiveWriter);
    std::atomic<bool> reading{false};
    std::atomic<bool> writing{false};
    std::thread reader([&] {
        ReadLockScope read(mLock);
        reading = true;
    });
    std::thread writer([&] {
        WriteLockScope write(mLock);
        writing = true;
    });
    EXPECT_TRUE(StaysFalse([&] { return reading.load() || writing.load(); }));
    mLock.UnlockWrite();
    reader.join();
    writer.join();
    EXPECT_TRUE(reading.load());
    EXPECT_TRUE(writing.load());
    EXPECT_FALSE(mLock.HoldsWriterBias());
    EXPECT_EQ(mLock.GetState(), 0u);

    // The owner taking the read lock lets its bias go at once.
    for (uint32_t i = 0; i < WriterBias::kStreak; ++i)
    {
        mLock.LockWrite();
        mLock.UnlockWrite();
    }
    ASSERT_TRUE(mLock.HoldsWriterBias());
    mLock.LockRead();
    EXPECT_FALSE(mLock.HoldsWriterBias());
    EXPECT_EQ(mLock.GetState(), 1u);
    mLock.UnlockRead();
}

// One thread writes much and earns the bias again and again; each time it has written by the bias,
// a reader or a second writer (in turns) takes the bias away, while the writer goes on writing
// beside it (the readers read on a while beside the writer's ordinary writes). The rounds are
// handed over explicitly, so every run revokes the bias exactly kRevocations times whatever the
// scheduler does. Nobody ever sees the two fields differ.
TEST_F(ReadWriteLockConcurrencyTest, ABiasTakenAndGivenBackNeverLetsAHalfFinishedWriteBeSeen)
{
    if (!EnableAsymmetricThreadFences())
        GTEST_SKIP() << "the system has no process-wide fence";
    mLock.EnableWriterBias();
    constexpr int kRevocations = 24;
    constexpr int kRevokers = 3;  // a writer and two readers
    constexpr int kReadsAfterRevoking = 20;
    // Writes a round may take to earn the bias (it is given after a few hundred in a row), and
    // writes made beside the revoker before the writer waits for it.
    constexpr int kMaxEarningWrites = 4096;
    constexpr int kOverlapWrites = 512;
    uint64_t first = 0;
    uint64_t second = 0;
    // The round whose revocation may start, and the number of revocations done.
    std::atomic<int> revokeRound{0};
    std::atomic<int> revocations{0};
    std::atomic<bool> failed{false};
    std::atomic<int> tornReads{0};
    std::atomic<int> otherWrites{0};
    int mainWrites = 0;
    int biasedWrites = 0;

    const auto write = [&] {
        const bool held = mLock.HoldsWriterBias();
        {
            WriteLockScope scope(mLock);
            ++first;
            ++second;
        }
        ++mainWrites;
        if (held)
            ++biasedWrites;
        return held;
    };
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        for (int round = 0; round < kRevocations && !failed; ++round)
        {
            bool wroteBiased = false;
            for (int i = 0; i < kMaxEarningWrites && !wroteBiased; ++i)
                wroteBiased = write();
            if (!wroteBiased)
            {
                failed = true;
                break;
            }
            revokeRound = round + 1;
            for (int i = 0; i < kOverlapWrites && revocations.load() <= round; ++i)
                write();
            if (!WaitFor([&] { return revocations.load() > round; }))
                failed = true;
        }
        revokeRound = kRevocations + 1;
    });
    // Revoker `index` takes rounds index, index + kRevokers, ...; it comes in by the ordinary way
    // once the writer has written by its bias in that round, and so takes the bias away.
    const auto revoker = [&](int index) {
        const bool writes = index == 0;
        for (int round = index; round < kRevocations; round += kRevokers)
        {
            if (!WaitFor([&] { return revokeRound.load() > round; }) || revokeRound.load() > kRevocations)
                return;
            for (int i = 0; i < (writes ? 1 : kReadsAfterRevoking); ++i)
            {
                if (writes)
                {
                    WriteLockScope scope(mLock);
                    ++first;
                    ++second;
                    ++otherWrites;
                }
                else
                {
                    ReadLockScope read(mLock);
                    if (first != second)
                        ++tornReads;
                }
            }
            ++revocations;
        }
    };
    for (int index = 0; index < kRevokers; ++index)
        threads.emplace_back(revoker, index);
    for (std::thread& thread : threads)
        thread.join();

    ASSERT_FALSE(failed.load()) << "a round never earned the bias or was never revoked";
    EXPECT_EQ(tornReads.load(), 0);
    EXPECT_EQ(revocations.load(), kRevocations);
    EXPECT_GE(biasedWrites, kRevocations);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, static_cast<uint64_t>(mainWrites + otherWrites.load()));
    EXPECT_EQ(mLock.GetState(), 0u);
}
}  // namespace
}  // namespace vel
