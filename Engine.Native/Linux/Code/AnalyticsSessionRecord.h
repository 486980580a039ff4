#pragma once
// What the analytics client knows about one play session, kept as one fixed 688-byte record that
// is also the exact content of the file "sandboxLastSession.ga" (little-endian, memory order), so
// that the next run can end a session that died without its end event and go on counting.
// Texts are NUL-terminated and zero-filled behind the terminator; Checksum is the Adler-32 of
// every byte behind it and is set only when the record is written.
#include <cstddef>
#include <cstdint>

namespace vel
{

constexpr uint32_t kSessionTextBytes = 65;
constexpr uint32_t kSessionUserIdBytes = 129;
constexpr uint32_t kSessionCustomCount = 3;
constexpr uint8_t kSessionMagic[4] = {0x67, 0x61, 0x76, 0x02};
constexpr const char* kSessionFileName = "sandboxLastSession.ga";

struct SessionRecord
{
    uint32_t Checksum;
    uint8_t Magic[4];
    int32_t SessionNum;
    uint32_t Reserved0;
    int64_t SessionStart;  // collector time, Unix seconds
    int64_t LastActivity;  // collector time of the last heartbeat or end request
    uint8_t EndSent;       // 1 once an end event of this session was accepted
    char UserId[kSessionUserIdBytes];
    char SessionId[kSessionTextBytes];
    char Build[kSessionTextBytes];
    char Custom[kSessionCustomCount][kSessionTextBytes];  // only the first, the store tag, is set
    char OsVersion[kSessionTextBytes];
    char Device[kSessionTextBytes];
    char Manufacturer[kSessionTextBytes];
    uint8_t Reserved1[6];
};

constexpr size_t kSessionRecordBytes = 688;
// The checksum covers everything from the magic bytes on.
constexpr size_t kSessionChecksumStart = 4;

static_assert(sizeof(SessionRecord) == kSessionRecordBytes);
static_assert(offsetof(SessionRecord, Magic) == 4 && offsetof(SessionRecord, SessionNum) == 8);
static_assert(offsetof(SessionRecord, SessionStart) == 16 && offsetof(SessionRecord, LastActivity) == 24);
static_assert(offsetof(SessionRecord, EndSent) == 32 && offsetof(SessionRecord, UserId) == 33);
static_assert(offsetof(SessionRecord, SessionId) == 162 && offsetof(SessionRecord, Build) == 227);
static_assert(offsetof(SessionRecord, Custom) == 292 && offsetof(SessionRecord, OsVersion) == 487);
static_assert(offsetof(SessionRecord, Device) == 552 && offsetof(SessionRecord, Manufacturer) == 617);
static_assert(offsetof(SessionRecord, Reserved1) == 682);
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the record is stored in memory order");

}  // namespace vel
