/*
 * Answers the presence calls from one process-wide set of scripted answers, with no real client
 * behind them. Requests settle their result when they are made and park it in the core;
 * RunCallbacks then hands out log messages, the current-user event and those results. The answers
 * and recorded activities are shared by all cores and guarded by one mutex, while hooks, handlers
 * and parked results belong to a single core and have no lock.
 */
#include "Platform/Presence/PresenceClient.h"

#include <mutex>
#include <utility>

namespace vel
{
namespace
{
std::mutex sAnswersMutex;
PresenceAnswers sAnswers;
std::vector<PresenceActivity> sActivities;

PresenceAnswers CopyAnswers()
{
    std::lock_guard<std::mutex> lock(sAnswersMutex);
    return sAnswers;
}
}  // namespace

int32_t PresenceCore::Create(int64_t, uint64_t, PresenceCore** core)
{
    *core = nullptr;
    const int32_t result = CopyAnswers().mCreateResult;
    if (result == kPresenceResultOk)
        *core = new PresenceCore();
    return result;
}

PresenceCore::~PresenceCore() = default;

int32_t PresenceCore::RunCallbacks()
{
    // Messages are taken out of the shared answers, so each is handed out once, by whichever core
    // runs first. Working on a copy lets a hook call SetAnswers without deadlocking on the mutex.
    PresenceAnswers answers;
    {
        std::lock_guard<std::mutex> lock(sAnswersMutex);
        answers = sAnswers;
        sAnswers.mLogMessages.clear();
    }
    for (const auto& message : answers.mLogMessages)
    {
        // A smaller number is more severe: at Warning (2), Error (1) passes and Info (3) is
        // dropped for good.
        if (mLogHook && static_cast<int32_t>(message.first) <= static_cast<int32_t>(mLogLevel))
            mLogHook(message.first, message.second.c_str());
    }
    if (answers.mHasCurrentUser && !mCurrentUserSent && mCurrentUserHandler)
    {
        // Set before the call, so a handler that runs callbacks again is not told twice. Without a
        // handler the flag stays false and the event waits.
        mCurrentUserSent = true;
        mCurrentUserHandler();
    }
    std::vector<std::function<void()>> results;
    // A callback that makes a new request appends to the emptied member, not to the list being
    // walked; its result comes with the next RunCallbacks.
    results.swap(mPendingResults);
    for (const auto& result : results)
        result();
    return kPresenceResultOk;
}

void PresenceCore::SetLogHook(PresenceLogLevel minLevel, PresenceLogHook hook)
{
    mLogLevel = minLevel;
    mLogHook = std::move(hook);
}

void PresenceCore::OnCurrentUserUpdate(std::function<void()> handler)
{
    mCurrentUserHandler = std::move(handler);
}

int32_t PresenceCore::GetCurrentUser(PresenceUser& user) const
{
    const PresenceAnswers answers = CopyAnswers();
    if (!answers.mHasCurrentUser)
        return kPresenceResultNotRunning;
    user = answers.mCurrentUser;
    return kPresenceResultOk;
}

void PresenceCore::GetUser(int64_t userId, std::function<void(int32_t result, const PresenceUser& user)> callback)
{
    const PresenceAnswers answers = CopyAnswers();
    PresenceUser user;
    // Another id still gets the set result, but with a default user whose mId is 0.
    if (answers.mGetUserResult == kPresenceResultOk && answers.mCurrentUser.mId == userId)
        user = answers.mCurrentUser;
    const int32_t result = answers.mGetUserResult;
    mPendingResults.push_back([callback = std::move(callback), result, user] { callback(result, user); });
}

void PresenceCore::UpdateActivity(const PresenceActivity& activity, std::function<void(int32_t result)> callback)
{
    int32_t result = 0;
    {
        std::lock_guard<std::mutex> lock(sAnswersMutex);
        sActivities.push_back(activity);
        result = sAnswers.mUpdateActivityResult;
    }
    mPendingResults.push_back([callback = std::move(callback), result] { callback(result); });
}

void PresenceCore::SetAnswers(const PresenceAnswers& answers)
{
    std::lock_guard<std::mutex> lock(sAnswersMutex);
    sAnswers = answers;
}

PresenceAnswers PresenceCore::GetAnswers()
{
    return CopyAnswers();
}

void PresenceCore::ResetAnswers()
{
    std::lock_guard<std::mutex> lock(sAnswersMutex);
    sAnswers = PresenceAnswers();
    sActivities.clear();
}

std::vector<PresenceActivity> PresenceCore::GetActivities()
{
    std::lock_guard<std::mutex> lock(sAnswersMutex);
    return sActivities;
}

}  // namespace vel
