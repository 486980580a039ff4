// Fuzzes the movie layer with arbitrary bytes as a movie file opened from memory. A movie that
// opens gets two sets of plane buffers, decodes every frame forwards and then seeks to the middle
// and to the first frame. A frame that fails to decode is the layer's answer to bad input, not a
// finding; a sanitizer report, a read outside the given bytes or a handle left open is.
#include "FuzzSupport.h"

#include "Platform/Movie/BinkRuntime.h"

#include <vector>

namespace
{
using namespace vel;
using fuzz::Check;

struct PlaneMemory
{
    std::vector<uint8_t> mBytes[kBinkFrameSetCount][kBinkPlaneCount];
};

void Register(BinkHandle* handle, BinkFrameBuffers& buffers, PlaneMemory& memory)
{
    BinkGetFrameBuffersInfo(handle, &buffers);
    Check(buffers.mLumaWidth == handle->Width && buffers.mChromaHeight == handle->Height / 2,
          "the frame buffers have the movie's size");
    for (uint32_t s = 0; s < kBinkFrameSetCount; ++s)
    {
        for (uint32_t p = 0; p < kBinkPlaneCount; ++p)
        {
            BinkPlane& plane = buffers.mSets[s].mPlanes[p];
            if (plane.mAllocate <= 0)
                continue;
            const bool chroma = p == kBinkPlaneCr || p == kBinkPlaneCb;
            const uint32_t width = chroma ? buffers.mChromaWidth : buffers.mLumaWidth;
            const uint32_t height = chroma ? buffers.mChromaHeight : buffers.mLumaHeight;
            memory.mBytes[s][p].assign(size_t(width) * height, 0);
            plane.mBuffer = memory.mBytes[s][p].data();
            plane.mPitch = width;
        }
    }
    BinkRegisterFrameBuffers(handle, &buffers);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly `size` bytes, so that any read past them is seen by the sanitizer.
    std::vector<uint8_t> bytes(data, data + size);
    BinkHandle* handle = BinkOpen(bytes.data(), bytes.size(), kBinkOpenFromMemory);
    if (handle == nullptr)
    {
        Check(BinkGetError()[0] != '\0', "a refused movie says why");
        Check(BinkGetOpenHandleCount() == 0, "a refused movie leaves no handle");
        return 0;
    }
    Check(handle->Frames >= 1 && BinkGetKeyFrame(handle, 1) == 1, "frame 1 is a key frame");
    BinkFrameBuffers buffers;
    PlaneMemory memory;
    Register(handle, buffers, memory);
    for (uint32_t frame = 1; frame <= handle->Frames; ++frame)
    {
        if (frame > 1)
            BinkNextFrame(handle);
        const uint32_t before = buffers.mCurrentSet.load();
        if (BinkDoFrame(handle))
            Check(buffers.mCurrentSet.load() != before, "a decoded frame flips the current set");
        else
            Check(buffers.mCurrentSet.load() == before, "a failed decode keeps the current set");
    }
    for (uint32_t frame : {handle->Frames / 2 + 1, 1u})
    {
        BinkGoto(handle, frame);
        Check(BinkGetPosition(handle) == frame, "a seek moves the position");
        BinkDoFrame(handle);
    }
    BinkClose(handle);
    Check(BinkGetOpenHandleCount() == 0, "every handle is closed");
    return 0;
}
