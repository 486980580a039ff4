#pragma once
// The audio layer's two file formats, byte by byte. Every number is little-endian; floats are IEEE
// single precision; a GUID is 16 bytes: u32 mData1, u16 mData2, u16 mData3, then the 8 bytes of
// mData4. XXH64 checksums use seed 0. Times are whole milliseconds.
//
// Sound bank "<name>.bank"
//   Header, 32 bytes:
//     0   4  magic "VSBK"
//     4   u32 version, 1
//     8   u32 flags: bit 0 a strings bank; no other bit may be set
//     12  16 bank GUID
//     28  u32 section count, 1 to 16
//   Section table, right after the header, 32 bytes per section:
//     0   u32 kind (kSection... below), each kind at most once
//     4   u32 reserved, 0
//     8   u64 offset from the file's start, at or after the table's end
//     16  u64 size
//     24  u64 XXH64 of the section's bytes
//   Sections lie inside the file and do not overlap. A missing section counts as empty, except the
//   string pool, which every bank has.
//
//   1 String pool: texts ending in a zero byte, the pool's last byte a zero. A text reference is
//     the u32 offset of a text's first byte; the text is at most kMaxTextLength bytes long.
//   2 Buses: u32 count, then per bus 40 bytes: 16 GUID, u32 path (a text, "bus:/..."), 16 parent
//     GUID (zero for none), f32 volume (0 or more).
//   3 Events: six u32 counts (events, parameters, instruments, markers, sustain points, bus
//     effects), then the six arrays in that order; an event names its slices of the other five
//     arrays by first index and count, and its parameters, instruments and effects refer to its own
//     parameters by index within its slice (kNoIndex for none).
//     Event, 116 bytes:
//       0   16 GUID            16  u32 path ("event:/...")   20  16 output bus GUID
//       36  u32 flags: bit 0 3D, bit 1 has a loop region
//       40  f32 minimum distance   44  f32 maximum distance (0 <= minimum <= maximum)
//       48  u32 roll-off (0 inverse, 1 linear)
//       52  u32 length (0: the event ends when its last instrument ends)
//       56  u32 loop start   60  u32 loop end (start < end, end <= length unless length is 0)
//       64  u32 fade-out   68  f32 volume (0 or more)   72  f32 pitch (above 0, at most 16)
//       76  u32 first parameter, 80 count   84 first instrument, 88 count   92 first marker, 96 count
//       100 u32 first sustain point, 104 count   108 first bus effect, 112 count
//     Parameter, 20 bytes: u32 name (a text, unique within the event, not empty), f32 minimum,
//       f32 maximum (minimum <= maximum), f32 default (inside the range), f32 seek speed (units a
//       second, 0 or more; 0 moves at once).
//     Instrument, 40 bytes: u32 kind (0 sample, 1 programmer), u32 sample (an index into the sample
//       index; kNoIndex for a programmer instrument), u32 start, u32 length (0: as long as its
//       sound), u32 flags (bit 0 the sound loops), f32 volume (0 or more), u32 volume parameter (its
//       value, at least 0, scales the instrument), u32 condition parameter (the instrument plays only
//       while the parameter is inside [minimum, maximum]), f32 condition minimum, f32 condition
//       maximum.
//     Marker, 8 bytes: u32 name (a text), u32 position.
//     Sustain point, 4 bytes: u32 position.
//     Bus effect, 32 bytes: u32 parameter, 16 bus GUID, u32 property (0 volume, 1 pitch, 2 low-pass
//       cutoff in Hz), f32 value at the parameter's minimum, f32 value at its maximum (both 0 or
//       more; between them the value follows the parameter linearly).
//   4 Sample index: u32 count, then per sample 40 bytes: u32 name (a text), u32 codec
//     (kCodecPcm16 or kCodecVorbis), u32 rate (8000 to 192000), u32 channels (1 or 2), u32
//     frames, u32 reserved (0), u64 offset and u64 size inside the sample data (PCM16: frames x
//     channels x 2 bytes; Vorbis: the Ogg stream's bytes, not 0).
//   5 Sample data: the samples' bytes (PCM16 interleaved, or an Ogg Vorbis stream of the sample's
//     rate and channels, decoded to its frame count).
//   6 Path table (strings banks only): u32 count, then per entry 20 bytes: 16 GUID, u32 path (a
//     text beginning "event:/", "bus:/" or "bank:/").
//   Every array section's size is exactly its counts' worth of bytes. The metadata (all but section
//   5) is checked when the bank loads, the sample data when they load.
//
// Voice bank "VO/<actor>.fsb"
//   0   4  magic "VSND"
//   4   u32 version, 1
//   8   u32 sub-sound count, at most kMaxSubSounds
//   12  u32 size of the name block
//   16  sub-sound table, 48 bytes each: u32 name (offset in the name block), u32 codec, u32 rate,
//       u32 channels, u32 frames, u32 reserved (0), u64 offset from the file's start, u64 size,
//       u64 XXH64 of the sub-sound's bytes
//   then the name block (texts ending in a zero byte, its last byte a zero), then the data; every
//   sub-sound's bytes lie after the name block and inside the file.
#include <cstdint>

namespace vel::AudioEngine::BankFormat
{

constexpr char kBankMagic[4] = {'V', 'S', 'B', 'K'};
constexpr char kVoiceBankMagic[4] = {'V', 'S', 'N', 'D'};
constexpr uint32_t kVersion = 1;

constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kSectionEntrySize = 32;
constexpr uint32_t kMaxSections = 16;
constexpr uint32_t kFlagStrings = 0x1;

constexpr uint32_t kSectionStrings = 1;
constexpr uint32_t kSectionBuses = 2;
constexpr uint32_t kSectionEvents = 3;
constexpr uint32_t kSectionSampleIndex = 4;
constexpr uint32_t kSectionSampleData = 5;
constexpr uint32_t kSectionPaths = 6;

constexpr uint32_t kBusSize = 40;
constexpr uint32_t kEventTableCounts = 6;
constexpr uint32_t kEventSize = 116;
constexpr uint32_t kParameterSize = 20;
constexpr uint32_t kInstrumentSize = 40;
constexpr uint32_t kMarkerSize = 8;
constexpr uint32_t kSustainSize = 4;
constexpr uint32_t kBusEffectSize = 32;
constexpr uint32_t kSampleIndexSize = 40;
constexpr uint32_t kPathSize = 20;

constexpr uint32_t kEventFlag3D = 0x1;
constexpr uint32_t kEventFlagLoop = 0x2;
constexpr uint32_t kInstrumentFlagLoop = 0x1;

constexpr uint32_t kNoIndex = 0xFFFFFFFF;
constexpr uint32_t kCodecPcm16 = 0;
constexpr uint32_t kCodecVorbis = 1;
constexpr uint32_t kMinRate = 8000;
constexpr uint32_t kMaxRate = 192000;
constexpr uint32_t kMaxChannels = 2;
constexpr uint32_t kMaxTextLength = 1023;
// Times beyond a day are refused, so that frame counts stay far inside exact double arithmetic.
constexpr uint32_t kMaxTimeMs = 24 * 60 * 60 * 1000;
constexpr float kMaxPitch = 16.0f;

constexpr uint32_t kVoiceHeaderSize = 16;
constexpr uint32_t kSubSoundEntrySize = 48;
constexpr uint32_t kMaxSubSounds = 65535;

}  // namespace vel::AudioEngine::BankFormat
