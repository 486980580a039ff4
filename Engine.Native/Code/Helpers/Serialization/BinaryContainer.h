#pragma once
// The header of the binary container that wraps every whole-file binary format of the engine
// (saves, profiles, control bindings, the cloud cache, map things): the magic "VKB1", then, when
// the file kind uses one, the little-endian Adler-32 of every byte after the header, then the
// payload. Whether a kind carries the checksum is not stored: its writer and reader agree.
// Files without the magic are the older layout: the checksum, if any, at offset 0.
#include <cstddef>
#include <cstdint>

namespace vel
{

constexpr uint8_t kContainerMagic[4] = {'V', 'K', 'B', '1'};
constexpr size_t kContainerMagicSize = sizeof(kContainerMagic);
constexpr size_t kContainerChecksumSize = 4;

// Bytes before the payload.
constexpr size_t ContainerHeaderSize(bool hasMagic, bool hasChecksum)
{
    return (hasMagic ? kContainerMagicSize : 0) + (hasChecksum ? kContainerChecksumSize : 0);
}

}  // namespace vel
