// The audio layer across threads: banks load on a worker while the main thread updates and mixes,
// event callbacks still run only on the updating thread, the master group is paused from another
// thread, and failing calls report on their own thread.
#include "Platform/AudioEngine/AudioTestSupport.h"

#include "Support/TestEvent.h"
#include "Support/WaitFor.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace vel::test::audio
{
namespace
{
// Runs a Studio system from two threads at once and checks on which thread its callbacks arrive.
// Small banks with one event each are written to the system's folder, so that a worker can load
// them in turn while the main thread polls for their events, starts them, updates and mixes. The
// callbacks append the id of the thread they run on to lists guarded by a mutex, which the tests
// clear before registering and read after joining the worker.
constexpr int kWorkerBanks = 12;

std::string WorkerBankPath(const TempDir& folder, int index)
{
    return folder.File("Worker" + std::to_string(index) + ".bank");
}

std::string WorkerEventPath(int index)
{
    return "event:/Worker/" + std::to_string(index);
}

void WriteWorkerBanks(const TempDir& folder)
{
    for (int i = 0; i < kWorkerBanks; ++i)
    {
        BankContent bank = Bank(("Worker" + std::to_string(i)).c_str());
        bank.mBuses = {Bus("bus:/", nullptr)};
        // Index 0 gives 200 and index 11 gives 750, so the sample differs from bank to bank.
        bank.mSamples = {Tone("Tone", 200 + 50 * i, 30, 0.2)};
        BankEvent event = Event(WorkerEventPath(i).c_str());
        event.mInstruments = {SampleInstrument(0)};
        event.mMarkers = {BankMarker{"Mark", 5}};
        bank.mEvents = {event};
        WriteBytes(WorkerBankPath(folder, i), WriteBankFile(bank));
    }
}

std::mutex sCallbackThreadsMutex;
std::vector<std::thread::id> sCallbackThreads;

Result RecordCallbackThread(uint32_t, Studio::EventInstance, void*)
{
    std::lock_guard<std::mutex> lock(sCallbackThreadsMutex);
    sCallbackThreads.push_back(std::this_thread::get_id());
    return kOk;
}

TEST(StudioSystemConcurrency, BanksLoadOnAWorkerWhileTheMainThreadUpdates)
{
    ManualSystem system;
    WriteWorkerBanks(system.Folder());
    // Needs no lock yet: no callback is registered and the worker has not started.
    sCallbackThreads.clear();
    std::atomic<int> loaded{0};
    TestEvent done;
    std::thread worker([&] {
        for (int i = 0; i < kWorkerBanks; ++i)
        {
            Studio::Bank bank;
            // A failed load is just not counted; it shows as a total below kWorkerBanks after the
            // join.
            if (system.mStudio.loadBankFile(WorkerBankPath(system.Folder(), i).c_str(), 0, &bank) == kOk &&
                bank.loadSampleData() == kOk)
                loaded.fetch_add(1);
        }
        done.Set();
    });

    std::vector<bool> started(kWorkerBanks, false);
    auto deadline = std::chrono::steady_clock::now() + kWaitForBound;
    bool finished = false;
    while (!finished && std::chrono::steady_clock::now() < deadline)
    {
        // Read before the sweep: once this is true the last bank is in, so the final round still
        // finds an event that has not started. Read after the sweep, it could end the loop with
        // that event missed.
        finished = done.IsSet();
        for (int i = 0; i < kWorkerBanks; ++i)
        {
            Studio::EventDescription description;
            Guid id = DeriveGuid(WorkerEventPath(i));
            Studio::EventInstance instance;
            // A failed lookup here means the bank is not in yet, so the index is tried again next
            // round instead of failing the test.
            if (started[size_t(i)] || system.mStudio.getEventByID(&id, &description) != kOk ||
                description.createInstance(&instance) != kOk)
                continue;
            // Set before start, so that callbacks from the start onwards are recorded too.
            EXPECT_EQ(instance.setCallback(RecordCallbackThread, kEventCallbackAll), kOk);
            EXPECT_EQ(instance.start(), kOk);
            EXPECT_EQ(instance.release(), kOk);
            started[size_t(i)] = true;
        }
        system.Update();
        system.Mix(5);
    }
    // The join comes before the ASSERT, which returns from the test: destroying a std::thread that
    // is still joinable ends the process.
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(loaded.load(), kWorkerBanks);
    // Events started in the last sweep have had one update at most, so further rounds give their
    // callbacks time to run.
    for (int i = 0; i < 20; ++i)
    {
        system.Update();
        system.Mix(5);
    }
    std::lock_guard<std::mutex> lock(sCallbackThreadsMutex);
    // With an empty list the loop below would pass without checking a thread.
    EXPECT_FALSE(sCallbackThreads.empty());
    for (std::thread::id thread : sCallbackThreads)
        EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST(StudioSystemConcurrency, AnotherThreadPausesTheMasterGroupWhileTheMainThreadMixes)
{
    ManualSystem system;
    WriteWorkerBanks(system.Folder());
    Studio::Bank bank;
    ASSERT_EQ(system.mStudio.loadBankFile(WorkerBankPath(system.Folder(), 0).c_str(), 0, &bank), kOk);
    ChannelGroup master;
    ASSERT_EQ(system.mCore.getMasterChannelGroup(&master), kOk);
    TestEvent done;
    std::thread pauser([&] {
        for (int i = 0; i < 200; ++i)
        {
            // Even steps pause and odd steps resume: 198 pauses, 199 resumes. The call after the
            // loop keeps the final state independent of the step count.
            EXPECT_EQ(master.setPaused(i % 2 == 0), kOk);
            bool paused = false;
            EXPECT_EQ(master.getPaused(&paused), kOk);
        }
        EXPECT_EQ(master.setPaused(false), kOk);
        done.Set();
    });
    Studio::EventDescription description;
    Guid id = DeriveGuid(WorkerEventPath(0));
    ASSERT_EQ(system.mStudio.getEventByID(&id, &description), kOk);
    while (!done.IsSet())
    {
        Studio::EventInstance instance;
        ASSERT_EQ(description.createInstance(&instance), kOk);
        ASSERT_EQ(instance.start(), kOk);
        ASSERT_EQ(instance.release(), kOk);
        system.Update();
        system.Mix(2);
    }
    pauser.join();
    // Starts as true, so a query that writes nothing fails the check.
    bool paused = true;
    EXPECT_EQ(master.getPaused(&paused), kOk);
    EXPECT_FALSE(paused);
}

std::mutex sFailureThreadsMutex;
std::vector<std::thread::id> sFailureThreads;

Result RecordFailureThread(System, uint32_t, void*, void*)
{
    std::lock_guard<std::mutex> lock(sFailureThreadsMutex);
    sFailureThreads.push_back(std::this_thread::get_id());
    return kOk;
}

TEST(StudioSystemConcurrency, FailingCallsReportOnTheirOwnThread)
{
    ManualSystem system;
    sFailureThreads.clear();
    ASSERT_EQ(system.mCore.setCallback(RecordFailureThread, kSystemCallbackError), kOk);
    // Filled in by the worker and read after the join, which makes the write visible here. Asking
    // worker.get_id() that late would give the id of no thread.
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        Studio::EventDescription description;
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(system.mStudio.getEvent("event:/Nowhere", &description), kErrEventNotFound);
    });
    // These updates run beside the failing calls, so a report put off until an update would carry
    // the main thread's id.
    for (int i = 0; i < 50; ++i)
        system.Update();
    worker.join();
    std::lock_guard<std::mutex> lock(sFailureThreadsMutex);
    // One report for each failing call; a failing update would push the count past 50.
    ASSERT_EQ(sFailureThreads.size(), 50u);
    for (std::thread::id thread : sFailureThreads)
        EXPECT_EQ(thread, workerId);
}

}  // namespace
}  // namespace vel::test::audio
