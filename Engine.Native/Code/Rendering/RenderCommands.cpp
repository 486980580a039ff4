#include "Code/Rendering/RenderCommands.h"

#include "Code/Debug/Assert.h"
#include "Code/Rendering/DrawManager.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/ConditionVariable.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Mutex.h"

#include <atomic>

namespace vel
{
namespace
{
struct ClearList
{
    uint32_t mCount = 0;
    RenderCommandClear mItems[RenderCommands::kMaxClears];
};

std::atomic<int64_t> sWrite{0};
std::atomic<int64_t> sRead{0};
std::atomic<uint32_t> sWriteSlot{0};
std::atomic<uint32_t> sReadSlot{0};

// One lock for both events: each waiter tests its predicate and sleeps under it, and each side
// signals under it, so a wake-up cannot slip in between a test and the sleep that follows it.
Mutex sFrameLock;
ConditionVariable sReadEvent;   // a recorded frame is ready
ConditionVariable sWriteEvent;  // a slot is free

ClearList sClears[RenderCommands::kFrameSlots];

void Signal(ConditionVariable& event)
{
    MutexLock lock(sFrameLock);
    event.WakeOne();
}
}  // namespace

bool RenderCommands::sDoZPass = true;

void RenderCommands::CreateSyncObjects()
{
    sFrameLock.Init(Mutex::kDefaultSpinCount, "s_frameLock");
    sReadEvent.Init();
    sWriteEvent.Init();
    sWrite.store(0);
    sRead.store(0);
    sWriteSlot.store(0);
    sReadSlot.store(0);
    for (ClearList& list : sClears)
        list.mCount = 0;
}

void RenderCommands::Exit()
{
    sReadEvent.Destroy();
    sWriteEvent.Destroy();
    sFrameLock.Destroy();
}

bool RenderCommands::CanWrite()
{
    return sWrite.load() - sRead.load() < static_cast<int64_t>(kFrameSlots);
}

bool RenderCommands::CanRead()
{
    return sRead.load() < sWrite.load();
}

bool RenderCommands::HasNoPendingFrames()
{
    return sRead.load() >= sWrite.load();
}

void RenderCommands::WaitUntilCanWrite()
{
    MutexLock lock(sFrameLock);
    while (!CanWrite())
        sWriteEvent.Wait(sFrameLock);
}

void RenderCommands::WaitCanWrite(uint32_t timeoutMs)
{
    MutexLock lock(sFrameLock);
    if (!CanWrite())
        sWriteEvent.Wait(sFrameLock, timeoutMs);
}

bool RenderCommands::WaitCanRead(uint32_t timeoutMs)
{
    MutexLock lock(sFrameLock);
    if (!CanRead())
        sReadEvent.Wait(sFrameLock, timeoutMs);
    return CanRead();
}

bool RenderCommands::WaitUntilDrained(uint32_t timeoutMs)
{
    const uint32_t start = Clock::GetTimeMs();
    MutexLock lock(sFrameLock);
    while (!HasNoPendingFrames())
    {
        if (timeoutMs == kWaitForever)
        {
            sWriteEvent.Wait(sFrameLock);
            continue;
        }
        const uint32_t waited = Clock::GetTimeMs() - start;
        if (waited >= timeoutMs)
            break;
        sWriteEvent.Wait(sFrameLock, timeoutMs - waited);
    }
    return HasNoPendingFrames();
}

void RenderCommands::FinishWrite()
{
    int64_t write = sWrite.fetch_add(1) + 1;
    sWriteSlot.store(static_cast<uint32_t>(write % kFrameSlots));
    VEL_CHECK(write >= sRead.load(), "WRITE >= READ", nullptr);
    Signal(sReadEvent);
}

void RenderCommands::FinishRead(bool duringExit)
{
    int64_t read = sRead.fetch_add(1) + 1;
    sReadSlot.store(static_cast<uint32_t>(read % kFrameSlots));
    VEL_CHECK(duringExit || read <= sWrite.load(), "duringExit || READ <= WRITE", nullptr);
    Signal(sWriteEvent);
}

int64_t RenderCommands::GetWriteCount()
{
    return sWrite.load();
}

int64_t RenderCommands::GetReadCount()
{
    return sRead.load();
}

uint32_t RenderCommands::GetWriteSlot()
{
    return sWriteSlot.load();
}

uint32_t RenderCommands::GetReadSlot()
{
    return sReadSlot.load();
}

RenderCommandClear* RenderCommands::AddClear(Color color, bool clearColor, bool clearDepth, bool clearSecond)
{
    ClearList& list = sClears[GetWriteSlot()];
    if (list.mCount >= kMaxClears)
    {
        VEL_LOG(kLogError, "CmdList<%s> ran out of Cmds (max %d)!", "RenderCommandClear", static_cast<int>(kMaxClears));
        VEL_REPORT("index < N", nullptr, "CmdList<%s> ran out of Cmds (max %d)!", "RenderCommandClear",
                   static_cast<int>(kMaxClears));
        return nullptr;
    }
    RenderCommandClear& clear = list.mItems[list.mCount++];
    clear.mColor = color;
    clear.mClearColor = clearColor;
    clear.mClearDepth = clearDepth;
    clear.mClearSecond = clearSecond;
    clear.mDone = false;
    return &clear;
}

void RenderCommands::AddImGui()
{
}

void RenderCommands::Run()
{
    ClearList& list = sClears[GetReadSlot()];
    for (uint32_t i = 0; i < list.mCount; ++i)
    {
        RenderCommandClear& clear = list.mItems[i];
        if (!clear.mDone)
            DrawManager::ExecuteClear(clear);
    }
    list.mCount = 0;
}

void RenderCommands::DiscardReadSlot()
{
    sClears[GetReadSlot()].mCount = 0;
}

uint32_t RenderCommands::GetReadClearCount()
{
    return sClears[GetReadSlot()].mCount;
}

const RenderCommandClear* RenderCommands::GetReadClear(uint32_t index)
{
    const ClearList& list = sClears[GetReadSlot()];
    return index < list.mCount ? &list.mItems[index] : nullptr;
}

void RenderCommands::FinallyDisposeBinks()
{
}

void RenderCommands::DisposeTextures()
{
}

}  // namespace vel
