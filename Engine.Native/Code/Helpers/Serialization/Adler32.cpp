/*
 * Delegates to zlib's adler32_z, whose length is a size_t, so large buffers need no splitting.
 */
#include "Code/Helpers/Serialization/Adler32.h"

#include <zlib.h>

namespace vel
{

uint32_t Adler32(uint32_t value, const uint8_t* bytes, size_t start, size_t length)
{
    if (bytes == nullptr)
        return kAdler32Initial;
    return static_cast<uint32_t>(adler32_z(value, bytes + start, length));
}

}  // namespace vel
