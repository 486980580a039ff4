#pragma once
// The base of every object handle of the audio layer. A handle is a value: an index into the
// layer's one handle table and the generation of the object that held that slot when the handle
// was made. Releasing, destroying or unloading an object bumps its slot's generation, so every
// copy of the old handle then answers kErrInvalidHandle and never reaches freed memory. A
// default-constructed handle names nothing. Copy handles freely; comparing two tells whether they
// name the same object.
#include <cstdint>

namespace vel::AudioEngine
{

class Handle
{
public:
    constexpr Handle() = default;
    bool operator==(const Handle& other) const = default;

    // The handle as one number (generation above, index below), as the error callback reports it.
    uint64_t GetRaw() const { return (uint64_t(mGeneration) << 32) | mIndex; }

protected:
    friend struct HandleAccess;

    uint32_t mIndex = 0;
    uint32_t mGeneration = 0;
};

}  // namespace vel::AudioEngine
