#pragma once
// The result of every call of the audio layer: 0 is success, any other value names what went wrong.
// The numbers are fixed (the audio manager logs and compares them), so new results take new numbers.
// Results the layer itself never gives (a DMA or disk fault, say) keep their numbers and texts so
// that a caller's tables stay complete.
#include <cstdint>

namespace vel::AudioEngine
{

enum Result : int32_t
{
    kOk = 0,
    kErrBadCommand = 1,           // the call is not allowed on this object or in its current state
    kErrChannelAlloc = 2,         // no voice could be had
    kErrChannelStolen = 3,        // the voice was taken by a more important sound
    kErrDma = 4,                  // the output device's buffer failed
    kErrDspConnection = 5,        // a DSP connection failed
    kErrFileBad = 13,             // the file is malformed (sizes, offsets, counts, references, checksums)
    kErrFileCouldNotSeek = 14,    // a file seek failed
    kErrFileDiskEjected = 15,     // the medium went away while reading
    kErrFileEof = 16,             // the file ended in the middle of a read
    kErrFileEndOfData = 17,       // a stream has no more data
    kErrFileNotFound = 18,        // the file is missing or empty
    kErrFormat = 19,              // not a file of the expected kind, version or codec
    kErrHeaderMismatch = 20,      // the caller was built against another version of the layer
    kErrInternal = 28,            // a fault of the layer itself
    kErrInvalidHandle = 30,       // the object was released, destroyed or unloaded, or never existed
    kErrInvalidParam = 31,        // an argument is out of range or missing
    kErrMemory = 38,              // an allocation failed
    kErrMemoryCantPoint = 39,     // memory could not be mapped in place
    kErrTooManyChannels = 64,     // more input channels than the format allows
    kErrTruncated = 65,           // a text did not fit the buffer it was written to
    kErrUnimplemented = 66,       // the layer does not offer this
    kErrUninitialized = 67,       // the object is not initialised (yet)
    kErrUnsupported = 68,         // the value is understood but not supported here
    kErrVersion = 69,             // the file's version is not supported
    kErrEventAlreadyLoaded = 70,  // a bank with the same GUID is loaded already
    kErrEventNotFound = 74,       // no event, parameter, bus or path of that name
};

// A text of the layer's own for each result; "Unknown result" for a number it does not define.
const char* ErrorString(int32_t result);

}  // namespace vel::AudioEngine
