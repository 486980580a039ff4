/*
 * Stands in for the store's client library, answering from one process-wide state that callers
 * script. Queries read an answer under the state's mutex and fall back to an empty value when the
 * client is not running or the interface is marked missing; actions are passed as text to the
 * recorder under the same condition. Init must succeed before either gives anything. Posted
 * callbacks wait in a queue until RunCallbacks, and handlers, the recorder and the warning hook
 * run with the mutex released, so they may call back in.
 */
#include "Platform/Store/StoreClient.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace vel
{

// Not covered by the state's mutex, so set it while no other thread is making calls.
StoreCallRecorder StoreClient::sCallRecorder;

namespace
{
constexpr uint32_t kUniverseShift = 56;
constexpr uint64_t kUniverseEnd = 5;

struct Registration
{
    int32_t mToken;
    int32_t mId;
    StoreCallbackHandler mHandler;
};

struct ClientState
{
    std::mutex mMutex;
    StoreAnswers mAnswers;
    bool mRunning = false;
    // Counts the input-type questions answered so far; it picks the next entry of the scripted
    // list.
    size_t mInputTypeQuestions = 0;
    int32_t mNextToken = 1;
    std::vector<Registration> mRegistrations;
    std::vector<StoreCallbackData> mQueue;
    StoreWarningHook mWarningHook = nullptr;
};

// Made on first use, so it outlives the integration's singleton, which registers in its constructor.
ClientState& State()
{
    static ClientState sState;
    return sState;
}

bool Available(const ClientState& state, StoreInterface kind)
{
    // Each interface owns the bit at its enumerator's value: a mask of 8 takes away the interface
    // numbered 3. Nothing is available before a successful Init, whatever the mask.
    return state.mRunning && (state.mAnswers.mMissingInterfaces & (1u << static_cast<uint32_t>(kind))) == 0;
}

// Takes the mutex itself, so a caller must not already hold it.
bool HasInterfaceLocked(StoreInterface kind)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    return Available(state, kind);
}

// Reads one answer under the lock; `empty` when the interface is missing.
template <typename Value, typename Read>
Value Answer(StoreInterface kind, Value empty, Read read)
{
    // The reader passed in runs under this lock and must not call StoreClient, as the mutex is not
    // recursive.
    ClientState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    return Available(state, kind) ? read(state.mAnswers) : empty;
}

// An action the client would take: recorded, when its interface is there.
bool Act(StoreInterface kind, const std::string& call)
{
    // The check releases the mutex before the recorder runs. Without a recorder the action is
    // still accepted, just not noted.
    if (!HasInterfaceLocked(kind))
        return false;
    if (StoreClient::sCallRecorder)
        StoreClient::sCallRecorder(call);
    return true;
}

std::string Text(const char* text)
{
    // Building a std::string from a null pointer is undefined, so null becomes empty text.
    return text ? text : "";
}
}  // namespace

bool IsValidStoreUserId(uint64_t id)
{
    const uint64_t universe = id >> kUniverseShift;
    // The low 32 bits must not be 0 and the top byte must be 1 to 4. 0x0100000000000001 passes;
    // 0x0100000000000000 fails on its low part and 0x0500000000000001 on its top byte. The bits
    // between are not looked at.
    return (id & 0xFFFFFFFFu) != 0 && universe > 0 && universe < kUniverseEnd;
}

int32_t StoreClient::Init()
{
    ClientState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    // Anything but 0 leaves the client stopped, even if it was running before this call.
    state.mRunning = state.mAnswers.mInitResult == 0;
    return state.mAnswers.mInitResult;
}

void StoreClient::Shutdown()
{
    ClientState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    // Answers, registrations and queued callbacks survive, so a later Init carries on with them.
    state.mRunning = false;
}

bool StoreClient::IsRunning()
{
    ClientState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    return state.mRunning;
}

bool StoreClient::HasInterface(StoreInterface kind)
{
    return HasInterfaceLocked(kind);
}

void StoreClient::RunCallbacks()
{
    ClientState& state = State();
    std::vector<StoreCallbackData> queue;
    std::vector<Registration> registrations;
    {
        // Both lists are snapshots. A callback posted by a handler waits for the next run, and so
        // does a handler registered meanwhile. One unregistered during the run can still be called
        // for the rest of this batch, so whatever it captures must live until the run ends.
        std::lock_guard<std::mutex> lock(state.mMutex);
        queue.swap(state.mQueue);
        registrations = state.mRegistrations;
    }
    // Callbacks go out in the order posted, and for each one the handlers in the order registered.
    for (const StoreCallbackData& data : queue)
        for (const Registration& registration : registrations)
            if (registration.mId == data.mId && registration.mHandler)
                registration.mHandler(data);
}

int32_t StoreClient::RegisterCallback(int32_t id, StoreCallbackHandler handler)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    const int32_t token = state.mNextToken++;
    state.mRegistrations.push_back({token, id, std::move(handler)});
    return token;
}

void StoreClient::UnregisterCallback(int32_t token)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    // An unknown or already removed token changes nothing.
    std::erase_if(state.mRegistrations, [token](const Registration& entry) { return entry.mToken == token; });
}

void StoreClient::SetWarningMessageHook(StoreWarningHook hook)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    // Without the Utils interface this clears a hook set earlier instead of keeping it, so it has
    // to come after Init.
    state.mWarningHook = Available(state, StoreInterface::Utils) ? hook : nullptr;
}

bool StoreClient::RequestCurrentStats()
{
    return Act(StoreInterface::UserStats, "RequestCurrentStats");
}

bool StoreClient::SetAchievement(const char* name)
{
    return Act(StoreInterface::UserStats, "SetAchievement " + Text(name));
}

bool StoreClient::StoreStats()
{
    return Act(StoreInterface::UserStats, "StoreStats");
}

bool StoreClient::SetRichPresence(const char* key, const char* value)
{
    return Act(StoreInterface::Friends, "SetRichPresence " + Text(key) + " " + Text(value));
}

void StoreClient::ActivateGameOverlayToWebPage(const char* address)
{
    Act(StoreInterface::Friends, "ActivateGameOverlayToWebPage " + Text(address));
}

std::string StoreClient::GetPersonaName()
{
    return Answer(StoreInterface::Friends, std::string(), [](const StoreAnswers& a) { return a.mPersonaName; });
}

bool StoreClient::InitInput(bool explicitlyCallRunFrame)
{
    // The attempt is recorded even when the scripted answer then says that input does not start.
    if (!Act(StoreInterface::Input, explicitlyCallRunFrame ? "InitInput 1" : "InitInput 0"))
        return false;
    return Answer(StoreInterface::Input, false, [](const StoreAnswers& a) { return a.mInputStarts; });
}

void StoreClient::RunInputFrame()
{
    Act(StoreInterface::Input, "RunInputFrame");
}

uint64_t StoreClient::GetControllerForGamepadIndex(int32_t index)
{
    return Answer(StoreInterface::Input, uint64_t{0}, [index](const StoreAnswers& a) {
        // The sign is tested before the cast, which would turn -1 into a huge index. With two
        // handles, indices 0 and 1 find one and 2 gives 0.
        return index >= 0 && static_cast<size_t>(index) < a.mControllerHandles.size()
                   ? a.mControllerHandles[static_cast<size_t>(index)]
                   : uint64_t{0};
    });
}

StoreInputType StoreClient::GetInputTypeForHandle(uint64_t handle)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    if (!Available(state, StoreInterface::Input) || handle == 0 || state.mAnswers.mInputTypes.empty())
        return StoreInputType::Unknown;
    const std::vector<StoreInputType>& types = state.mAnswers.mInputTypes;
    // Answers walk the list and then stay on its last entry: with two types, questions one, two
    // and three get the first, second and second. The list is known not to be empty here, so
    // size() - 1 cannot wrap. Questions turned away above do not advance the count.
    const size_t question = std::min(state.mInputTypeQuestions++, types.size() - 1);
    return types[question];
}

int32_t StoreClient::GetConnectedControllers(uint64_t* handles, int32_t capacity)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    if (!Available(state, StoreInterface::Controller))
        return 0;
    const std::vector<uint64_t>& connected = state.mAnswers.mConnectedControllers;
    // A negative capacity counts as 0. Three connected with room for two gives 2, and the third
    // goes unreported.
    const int32_t count = static_cast<int32_t>(std::min<size_t>(connected.size(), capacity > 0 ? capacity : 0));
    // A null array skips the copy, but the count is still limited by the capacity.
    if (handles)
        std::copy_n(connected.begin(), count, handles);
    return count;
}

uint64_t StoreClient::GetUserId()
{
    return Answer(StoreInterface::User, uint64_t{0}, [](const StoreAnswers& a) { return a.mUserId; });
}

uint32_t StoreClient::GetAppId()
{
    return Answer(StoreInterface::Utils, uint32_t{0}, [](const StoreAnswers& a) { return a.mAppId; });
}

bool StoreClient::IsOnHandheld()
{
    return Answer(StoreInterface::Utils, false, [](const StoreAnswers& a) { return a.mOnHandheld; });
}

bool StoreClient::IsInBigPictureMode()
{
    return Answer(StoreInterface::Utils, false, [](const StoreAnswers& a) { return a.mInBigPicture; });
}

bool StoreClient::IsOverlayEnabled()
{
    return Answer(StoreInterface::Utils, false, [](const StoreAnswers& a) { return a.mOverlayEnabled; });
}

std::string StoreClient::GetUiLanguage()
{
    return Answer(StoreInterface::Utils, std::string(), [](const StoreAnswers& a) { return a.mUiLanguage; });
}

uint32_t StoreClient::GetServerRealTime()
{
    return Answer(StoreInterface::Utils, uint32_t{0}, [](const StoreAnswers& a) { return a.mServerTime; });
}

bool StoreClient::GetCurrentBetaName(std::string& name)
{
    name = Answer(StoreInterface::Apps, std::string(), [](const StoreAnswers& a) { return a.mBetaName; });
    // Keeps one byte free for the terminator that the size limit includes.
    if (name.size() >= kStoreBetaNameBytes)
        name.resize(kStoreBetaNameBytes - 1);
    return !name.empty();
}

void StoreClient::HookScreenshots(bool hook)
{
    Act(StoreInterface::Screenshots, hook ? "HookScreenshots 1" : "HookScreenshots 0");
}

void StoreClient::SetAnswers(const StoreAnswers& answers)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    state.mAnswers = answers;
    // New answers start the input-type list from its first entry. The running state is left alone,
    // so a changed init result counts from the next Init.
    state.mInputTypeQuestions = 0;
}

StoreAnswers StoreClient::GetAnswers()
{
    ClientState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    return state.mAnswers;
}

void StoreClient::ResetAnswers()
{
    ClientState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    // Registrations and the token counter are kept, so tokens held by long-lived objects stay
    // valid; the call recorder stays too.
    state.mAnswers = StoreAnswers{};
    state.mRunning = false;
    state.mInputTypeQuestions = 0;
    state.mQueue.clear();
    state.mWarningHook = nullptr;
}

void StoreClient::PostCallback(const StoreCallbackData& data)
{
    ClientState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    // Queued whether or not the client runs; handlers see it at the next RunCallbacks.
    state.mQueue.push_back(data);
}

void StoreClient::EmitWarning(int32_t severity, const char* text)
{
    StoreWarningHook hook = nullptr;
    {
        ClientState& state = State();
        std::lock_guard<std::mutex> lock(state.mMutex);
        // Copied out so the hook runs unlocked and may itself call the client.
        hook = state.mWarningHook;
    }
    if (hook)
        hook(severity, text ? text : "");
}

}  // namespace vel
