// Prints what a movie file holds and, with --verify, checks its decoded planes:
//   MovieDump FILE [--verify] [--frames LIST]
// prints "movie <w>x<h> frames <n> fps <num>/<den> alpha <0|1> keys <k,...>". --verify decodes
// the frames of LIST (comma-separated, default every frame in order) in the given order into two
// frame-buffer sets, stepping with BinkNextFrame to the next frame and seeking with BinkGoto
// otherwise, and compares every plane with the procedural picture MovieWriter draws (frame + 128
// for a "_mask.bik" file): "frame <n> next|goto ok", or the first differing plane and pixel.
// Exit status 0, 1 on a difference or a failed decode, 2 when the file does not open
// ("open failed: <reason>"), 3 on a usage error.
#include "Platform/Movie/BinkRuntime.h"
#include "Platform/Movie/MovieFileWriter.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Matched with its case against the end of the path given, so a renamed mask file is checked as a
// colour movie and its planes are compared with the wrong picture.
constexpr const char* kMaskSuffix = "_mask.bik";
constexpr uint32_t kMaskFrameOffset = 128;
// Indexed by plane number, so the order has to follow the runtime's plane constants, as does the
// array of expected planes in Compare.
constexpr const char* kPlaneNames[vel::kBinkPlaneCount] = {"Y", "Cr", "Cb", "A"};

// Accepts decimal frame numbers from 1 up and keeps their order and duplicates, which Verify
// relies on to choose between stepping and seeking. Values read before a bad item stay in the
// vector, so the result counts only when this returns true.
bool ParseFrames(const char* text, std::vector<uint32_t>& frames)
{
    std::string list(text);
    size_t start = 0;
    // The bound includes the list's size so that an empty last item is still seen: "3,4" ends with
    // start at 4, past size 3, while "3," comes back with start at 2, equal to the size, and is
    // refused.
    while (start <= list.size())
    {
        // Without a further comma, find gives npos, which min turns into the end of the list.
        const size_t end = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, end - start);
        char* stop = nullptr;
        const unsigned long value = strtoul(item.c_str(), &stop, 10);
        if (item.empty() || *stop != '\0' || value == 0 || value > UINT32_MAX)
            return false;
        frames.push_back(static_cast<uint32_t>(value));
        start = end + 1;
    }
    return !frames.empty();
}

// Owns the bytes that the registered planes point into. It must outlive every decode, and its
// vectors must not be resized after registration, or the runtime would write through stale
// pointers.
struct PlaneMemory
{
    std::vector<uint8_t> mBytes[vel::kBinkFrameSetCount][vel::kBinkPlaneCount];
};

void RegisterBuffers(vel::BinkHandle* handle, vel::BinkFrameBuffers& buffers, PlaneMemory& memory)
{
    vel::BinkGetFrameBuffersInfo(handle, &buffers);
    for (uint32_t s = 0; s < vel::kBinkFrameSetCount; ++s)
    {
        for (uint32_t p = 0; p < vel::kBinkPlaneCount; ++p)
        {
            vel::BinkPlane& plane = buffers.mSets[s].mPlanes[p];
            // A plane the runtime does not ask for gets no memory here; Compare passes over planes
            // whose buffer is null.
            if (plane.mAllocate <= 0)
                continue;
            const bool chroma = p == vel::kBinkPlaneCr || p == vel::kBinkPlaneCb;
            // Rows are 16 bytes longer than the picture, so a row is reached by pitch and not by
            // width: a 320 wide plane has a pitch of 336.
            plane.mPitch = (chroma ? buffers.mChromaWidth : buffers.mLumaWidth) + 16;
            memory.mBytes[s][p].assign(size_t(plane.mPitch) * (chroma ? buffers.mChromaHeight : buffers.mLumaHeight),
                                       0);
            plane.mBuffer = memory.mBytes[s][p].data();
        }
    }
    vel::BinkRegisterFrameBuffers(handle, &buffers);
}

// The first difference between the current set and the procedural picture, or empty.
std::string Compare(const vel::BinkFrameBuffers& buffers, uint32_t frame, uint32_t frameOffset)
{
    const vel::MoviePlanes expected =
        vel::MakeProceduralFrame(frame, frameOffset, buffers.mLumaWidth, buffers.mLumaHeight);
    const std::vector<uint8_t>* planes[vel::kBinkPlaneCount] = {&expected.mY, &expected.mCr, &expected.mCb,
                                                                &expected.mA};
    // The runtime chooses which set it decodes into, so the current index is read anew for each
    // frame.
    const vel::BinkFrameSet& set = buffers.mSets[buffers.mCurrentSet.load()];
    for (uint32_t p = 0; p < vel::kBinkPlaneCount; ++p)
    {
        const vel::BinkPlane& plane = set.mPlanes[p];
        if (plane.mBuffer == nullptr)
            continue;
        const bool chroma = p == vel::kBinkPlaneCr || p == vel::kBinkPlaneCb;
        const uint32_t width = chroma ? buffers.mChromaWidth : buffers.mLumaWidth;
        const uint32_t height = chroma ? buffers.mChromaHeight : buffers.mLumaHeight;
        for (uint32_t y = 0; y < height; ++y)
        {
            for (uint32_t x = 0; x < width; ++x)
            {
                // The decoded plane has padded rows and the expected one has none. At width 320
                // and pitch 336, pixel 5,2 is byte 677 here and byte 645 in the expected plane.
                const uint8_t got = plane.mBuffer[size_t(y) * plane.mPitch + x];
                const uint8_t want = (*planes[p])[size_t(y) * width + x];
                if (got != want)
                    return std::string("plane ") + kPlaneNames[p] + " pixel " + std::to_string(x) + "," +
                           std::to_string(y) + " is " + std::to_string(got) + " not " + std::to_string(want);
            }
        }
    }
    return {};
}

// Stops at the first failed or differing frame, so later frames of the list are neither decoded
// nor printed.
int Verify(vel::BinkHandle* handle, const std::vector<uint32_t>& frames, uint32_t frameOffset)
{
    vel::BinkFrameBuffers buffers;
    PlaneMemory memory;
    RegisterBuffers(handle, buffers, memory);
    uint32_t last = 0;
    for (uint32_t frame : frames)
    {
        // Zero means nothing is decoded yet, so the first frame is reached by a seek even when it
        // is frame 1. The list 3,4,2 runs as goto, next, goto.
        const bool next = last != 0 && frame == last + 1;
        if (next)
            vel::BinkNextFrame(handle);
        else
            vel::BinkGoto(handle, frame);
        last = frame;
        // The range test comes first, so a number past the end is reported without a decode.
        if (frame > handle->Frames || !vel::BinkDoFrame(handle))
        {
            printf("frame %u %s failed: %s\n", frame, next ? "next" : "goto",
                   frame > handle->Frames ? "past the last frame" : vel::BinkGetError());
            return 1;
        }
        const std::string difference = Compare(buffers, frame, frameOffset);
        if (!difference.empty())
        {
            printf("frame %u %s differs: %s\n", frame, next ? "next" : "goto", difference.c_str());
            return 1;
        }
        printf("frame %u %s ok\n", frame, next ? "next" : "goto");
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    const char* path = nullptr;
    bool verify = false;
    std::vector<uint32_t> frames;
    bool understood = true;
    for (int i = 1; i < argc; ++i)
    {
        // A "--frames" without a value falls through to the last branch and gives the usage error.
        // ParseFrames stands before the && so that it runs for every list; repeated lists are
        // joined, and a good one does not hide an earlier bad one.
        if (strcmp(argv[i], "--verify") == 0)
            verify = true;
        else if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            understood = ParseFrames(argv[++i], frames) && understood;
        else if (path == nullptr && argv[i][0] != '-')
            path = argv[i];
        else
            understood = false;
    }
    if (path == nullptr || !understood)
    {
        fprintf(stderr, "usage: MovieDump FILE [--verify] [--frames LIST]\n");
        return 3;
    }
    vel::BinkHandle* handle = vel::BinkOpen(path, 0, 0);
    if (handle == nullptr)
    {
        printf("open failed: %s\n", vel::BinkGetError());
        return 2;
    }
    uint32_t numerator = 0;
    uint32_t denominator = 0;
    vel::BinkGetFrameRate(handle, numerator, denominator);
    std::string keys;
    for (uint32_t frame = 1; frame <= handle->Frames; ++frame)
    {
        // A frame is a key frame when the key frame found for it is itself.
        if (vel::BinkGetKeyFrame(handle, frame) == frame)
            keys += (keys.empty() ? "" : ",") + std::to_string(frame);
    }
    printf("movie %ux%u frames %u fps %u/%u alpha %d keys %s\n", handle->Width, handle->Height, handle->Frames,
           numerator, denominator, vel::BinkHasAlpha(handle) ? 1 : 0, keys.c_str());
    int status = 0;
    if (verify)
    {
        // An empty vector can only mean that no list was given, since ParseFrames refuses an empty
        // one.
        if (frames.empty())
            for (uint32_t frame = 1; frame <= handle->Frames; ++frame)
                frames.push_back(frame);
        const std::string name(path);
        // The length test keeps the subtraction from wrapping on paths shorter than the suffix.
        const bool mask = name.size() >= strlen(kMaskSuffix) &&
                          name.compare(name.size() - strlen(kMaskSuffix), std::string::npos, kMaskSuffix) == 0;
        status = Verify(handle, frames, mask ? kMaskFrameOffset : 0);
    }
    vel::BinkClose(handle);
    return status;
}
