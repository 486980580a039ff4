#pragma once
// MapThingsList: the reader of ".thing_bin" files, the binary fall-back of a map's thing list when
// it has no ".thing_text". Little-endian throughout; nothing in the program writes the format.
//
//   [magic "VKB1"]  compatible form only (BinaryLoadData sets mCppCompatVersion when it sees it)
//   i32 version     must be 12
//   i32 count       then `count` entries, each a presence byte (0: nothing follows) and, when it
//                   is not 0, one map thing's 34 fields in the case-insensitive order of their keys:
//     Active u8, AllowMovementReaction u8, Ambient f32, Angle f32, AttachedIDs (i32 n, n × i32),
//     AttachToID i32, CausesOcclusion u8, Clutter u8, Collision u8, Color u32 0xAARRGGBB,
//     Comments optional string, [CreatesShadows i32], [DataType i32], [DrawVfxOnTop i32],
//     FlipHorizontal u8, FlipVertical u8, GroupNames (i32 n, n × optional string),
//     HelpTextId (u8 presence, id string), Hsv 3 × f32, Id i32, IgnoreGridManager u8, Invert u8,
//     Location 2 × f32, Name (u8 presence, id string), OffsetZ f32, ParallaxAmount f32,
//     Points (i32 n, n × 2 × f32), Scale f32, SkewAngle f32, SkewScale f32, SortIndex i32,
//     [StopsLight i32], Tallness f32, [UseBoundsForSortDrawArea i32]
//   The five bracketed enumerations are in the compatible form only (their low byte counts); the
//   compact form leaves them 0. Strings are coded as BinaryLoadData reads them.
//
// A file that ends early, a negative count, a count or string length beyond the bytes left, an id
// string of 512 bytes or more or a bad 7-bit length is corrupt: "Corrupted map file" is logged and
// reported, the things read so far are freed and the list stays empty.
#include <cstdint>
#include <vector>

namespace vel
{

class BinaryLoadData;
class MapThing;

class MapThingsList
{
public:
    static constexpr int32_t kVersion = 12;

    // Reads the version from `data`'s position and the things after it, appending one new map
    // thing per present entry (NewMapThing; the caller owns them). `things` is empty on entry and
    // stays empty for a corrupt file or an unknown version ("Version %d Not Implemented!"). True
    // when the whole list was read.
    static bool Load(BinaryLoadData& data, std::vector<MapThing*>& things);
    // The body of version 12.
    static bool LoadVersion12(BinaryLoadData& data, std::vector<MapThing*>& things);
};

}  // namespace vel
