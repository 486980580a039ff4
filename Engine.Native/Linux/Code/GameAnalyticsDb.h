#pragma once
// The analytics client's process-wide state, shared by the files of GameAnalyticsService only.
// Everything but the two atomics and HeartbeatTimer is touched only under Lock; the main thread
// reads Initialized and ServerTimeOffset and owns HeartbeatTimer.
#include "Linux/Code/AnalyticsSessionRecord.h"
#include "Linux/Code/GameAnalyticsService.h"
#include "Platform/Os/Mutex.h"

#include <atomic>

namespace vel
{

struct AnalyticsArena
{
    uint64_t Pos = 0;
    bool Overflowed = false;  // an allocation did not fit since the last reset
    alignas(8) uint8_t Buffer[GameAnalyticsService::kArenaBytes];
};

struct AnalyticsDb
{
    Mutex Lock;
    std::atomic<bool> Initialized{false};
    std::atomic<int64_t> ServerTimeOffset{0};
    float HeartbeatTimer = 0.0f;
    SessionRecord Record;
    AnalyticsArena Arena;
    AnalyticsSettings Settings;
    bool Enabled = false;  // the settings are complete
};

extern AnalyticsDb Db;

}  // namespace vel

namespace vel
{

// One POST to the collector and what came back. The answer text lies in the arena (empty when
// none arrived); `mTransferred` is false when the transfer itself failed, with libcurl's text in
// `mError`, or when the request or its answer did not fit the arena.
struct CollectorAnswer
{
    bool mTransferred = false;
    long mCode = 0;
    const char* mText = "";
    char mError[256] = {};
};

// Compresses `body` (falling back to the plain bytes), signs it and posts it to the collector's
// `endpoint` ("init" or "events"). Called under the analytics lock.
void PostToCollector(const char* endpoint, AnalyticsBody body, CollectorAnswer& answer);

}  // namespace vel
