/*
 * Stores the session record as raw bytes, so a later run can continue the session count and send
 * an end event that was not accepted before. Writing stamps a checksum; reading takes the bytes
 * only after size, checksum and magic have matched. ReadLastSession changes Db.Record and takes
 * its buffer from the shared arena, so it must run under the analytics lock.
 */
#include "Code/Helpers/Serialization/Adler32.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Linux/Code/GameAnalyticsDb.h"
#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace vel
{
namespace
{

uint32_t ComputeSessionChecksum(const uint8_t* bytes)
{
    // The Checksum field has to lie before kSessionChecksumStart, because the sum is stored in it
    // after being computed.
    return Adler32(kAdler32Initial, bytes, kSessionChecksumStart, kSessionRecordBytes - kSessionChecksumStart);
}

// A stored record's texts are used as texts: each is cut at its last byte, whatever the file held.
void TerminateTexts(SessionRecord& record)
{
    record.UserId[kSessionUserIdBytes - 1] = '\0';
    record.SessionId[kSessionTextBytes - 1] = '\0';
    record.Build[kSessionTextBytes - 1] = '\0';
    for (char(&custom)[kSessionTextBytes] : record.Custom)
        custom[kSessionTextBytes - 1] = '\0';
    record.OsVersion[kSessionTextBytes - 1] = '\0';
    record.Device[kSessionTextBytes - 1] = '\0';
    record.Manufacturer[kSessionTextBytes - 1] = '\0';
}
}  // namespace

void GameAnalyticsService::WriteLastSession(SessionRecord& record)
{
    // Must be the last change before the write; a field altered afterwards would make the next run
    // reject the file.
    record.Checksum = ComputeSessionChecksum(reinterpret_cast<const uint8_t*>(&record));
    // Through the crash-safe writer, so a run that ends mid-write leaves the last complete record.
    const std::string path = FileSystem::ResolvePath(kResourceSaveRootSecond, kSessionFileName);
    if (!WriteFileCrashSafe(path, std::string_view(reinterpret_cast<const char*>(&record), sizeof(record))))
        VEL_LOG(kLogInfo, "Failed to write out %s", kSessionFileName);
}

const SessionRecord* GameAnalyticsService::CheckSessionFile(const uint8_t* bytes, size_t size)
{
    // Has to stay the first test: ReadLastSession passes null bytes with a wrong size just to get
    // this message logged.
    if (size != kSessionRecordBytes)
    {
        VEL_LOG(kLogInfo, "%s has the wrong size %zu, expecting %zu, ignoring", kSessionFileName, size,
                kSessionRecordBytes);
        return nullptr;
    }
    // A flag instead of an early return, so one call logs both a checksum and a magic mismatch.
    bool usable = true;
    uint32_t stored = 0;
    memcpy(&stored, bytes + offsetof(SessionRecord, Checksum), sizeof(stored));
    const uint32_t computed = ComputeSessionChecksum(bytes);
    if (computed != stored)
    {
        VEL_LOG(kLogInfo, "%s checksum mismatch, got %ul, expecting %ul", kSessionFileName, computed, stored);
        usable = false;
    }
    const uint8_t* magicBytes = bytes + offsetof(SessionRecord, Magic);
    if (memcmp(magicBytes, kSessionMagic, sizeof(kSessionMagic)) != 0)
    {
        // Each byte is widened as a signed value, as the message has always shown them.
        const int8_t* magic = reinterpret_cast<const int8_t*>(magicBytes);
        VEL_LOG(kLogInfo, "%s magic bytes mismatch, got %02x %02x %02x %02x", kSessionFileName,
                static_cast<unsigned>(magic[0]), static_cast<unsigned>(magic[1]), static_cast<unsigned>(magic[2]),
                static_cast<unsigned>(magic[3]));
        usable = false;
    }
    return usable ? reinterpret_cast<const SessionRecord*>(bytes) : nullptr;
}

void GameAnalyticsService::ReadLastSession()
{
    FileStream stream;
    if (!stream.Open(kResourceSaveRootSecond, kSessionFileName, kFileRead | kFileBinary | kFileAllowRead))
        return;
    const int64_t size = stream.GetSize();
    if (size != static_cast<int64_t>(kSessionRecordBytes))
    {
        CheckSessionFile(nullptr, size < 0 ? 0 : static_cast<size_t>(size));
        return;
    }
    // The record stays in the arena while SendSessionEnd builds its body behind it, so nothing may
    // reset the arena before this method returns.
    uint8_t* bytes = static_cast<uint8_t*>(ArenaAlloc(kSessionRecordBytes));
    if (!bytes)
        return;
    if (stream.Read(bytes, kSessionRecordBytes) != kSessionRecordBytes)
    {
        VEL_LOG(kLogInfo, "%s read error, ignoring", kSessionFileName);
        return;
    }
    stream.Close();
    if (!CheckSessionFile(bytes, kSessionRecordBytes))
        return;
    SessionRecord& stored = *reinterpret_cast<SessionRecord*>(bytes);
    TerminateTexts(stored);
    // Only the count passes to Db.Record; the other fields already describe the new run.
    Db.Record.SessionNum = stored.SessionNum;
    // The event carries the old session's own id and times. InitSessionJob then overwrites the
    // file, so the end is sent from here once, whatever the answer.
    if (stored.EndSent == 0)
        SendSessionEnd(stored);
}

}  // namespace vel
