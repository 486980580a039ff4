#pragma once
// A gate that tests put into code other threads run, to hold the calls there: each call that
// enters is an arrival, numbered from 1 in the order they come. An arrival waits until `together`
// arrivals are in, so the test knows that many threads are inside the same code at once. In turn
// mode an arrival then waits further until the test lets its number through, so the test picks
// the order in which they go on. A caller notes with Leave that it is done; the test waits for a
// caller with AwaitLeft. Every wait is bounded (kWaitForBound), so a test that goes wrong fails
// instead of hanging: TimedOut tells whether one ran out.
#include "Support/WaitFor.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace vel::test
{

class CallGate
{
public:
    enum class Mode
    {
        Together,
        InTurn,
    };

    CallGate(int32_t together, Mode mode) : mTogether(together), mMode(mode) {}

    // Called by the held code; returns the arrival's number once it may go on.
    int32_t Arrive()
    {
        std::unique_lock<std::mutex> lock(mLock);
        mArrivals.push_back(std::this_thread::get_id());
        const int32_t arrival = static_cast<int32_t>(mArrivals.size());
        mChanged.notify_all();
        Await(lock, [this, arrival] {
            return static_cast<int32_t>(mArrivals.size()) >= mTogether &&
                   (mMode == Mode::Together || mLetThrough.count(arrival) != 0);
        });
        return arrival;
    }

    // The calling thread is done with what the test holds.
    void Leave()
    {
        std::lock_guard<std::mutex> lock(mLock);
        mLeft.insert(std::this_thread::get_id());
        mChanged.notify_all();
    }

    void AwaitArrivals(int32_t count)
    {
        std::unique_lock<std::mutex> lock(mLock);
        Await(lock, [this, count] { return static_cast<int32_t>(mArrivals.size()) >= count; });
    }

    // The thread of an arrival that is in; the default id for one that is not.
    std::thread::id ArrivalThread(int32_t arrival) const
    {
        std::lock_guard<std::mutex> lock(mLock);
        return arrival >= 1 && static_cast<size_t>(arrival) <= mArrivals.size() ? mArrivals[arrival - 1]
                                                                                : std::thread::id();
    }

    void LetThrough(int32_t arrival)
    {
        std::lock_guard<std::mutex> lock(mLock);
        mLetThrough.insert(arrival);
        mChanged.notify_all();
    }

    void AwaitLeft(std::thread::id thread)
    {
        std::unique_lock<std::mutex> lock(mLock);
        Await(lock, [this, thread] { return mLeft.count(thread) != 0; });
    }

    int32_t Arrivals() const
    {
        std::lock_guard<std::mutex> lock(mLock);
        return static_cast<int32_t>(mArrivals.size());
    }

    bool TimedOut() const
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mTimedOut;
    }

private:
    template <typename Condition>
    void Await(std::unique_lock<std::mutex>& lock, Condition condition)
    {
        if (!mChanged.wait_for(lock, kWaitForBound, condition))
            mTimedOut = true;
    }

    const int32_t mTogether;
    const Mode mMode;
    mutable std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<std::thread::id> mArrivals;
    std::set<int32_t> mLetThrough;
    std::set<std::thread::id> mLeft;
    bool mTimedOut = false;
};

}  // namespace vel::test
