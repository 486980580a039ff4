#pragma once
// Writes movie files (MovieFileFormat.md) for tools and tests; the game never links it. Frames go
// through libvpx's VP9 encoder without look-ahead, so every packet is one shown frame, with key
// frames forced every mKeyInterval frames from frame 1 and none elsewhere. Lossless unless
// mLossyQuantizer is set, so a lossless movie decodes to exactly the planes it was given. The
// alpha plane is a second VP9 stream that carries A as luma with neutral chroma and has its key
// frames at the same places.
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

struct MovieWriterOptions
{
    uint32_t mWidth = 64;
    uint32_t mHeight = 64;
    uint32_t mFrames = 30;
    uint32_t mFpsNumerator = 30;
    uint32_t mFpsDenominator = 1;
    uint32_t mKeyInterval = 10;
    bool mAlpha = false;
    // -1: lossless; 0 (best) to 63 (smallest): the encoder's constant quantizer.
    int32_t mLossyQuantizer = -1;
    // 0: no padding; otherwise zero bytes after the payloads make the file this long.
    uint32_t mPadToBytes = 0;
};

// The planes of one frame, each tightly packed: Y and A of W x H bytes, Cr and Cb of W/2 x H/2.
struct MoviePlanes
{
    std::vector<uint8_t> mY;
    std::vector<uint8_t> mCr;
    std::vector<uint8_t> mCb;
    std::vector<uint8_t> mA;
};

// The procedural test picture of frame `frame` (from 1): Y = (frame + x) & 0xFF, Cr = frame & 0xFF,
// Cb = y & 0xFF, A = x & 0xFF, with `frame` raised by `frameOffset` (128 for a mask movie).
MoviePlanes MakeProceduralFrame(uint32_t frame, uint32_t frameOffset, uint32_t width, uint32_t height);

// Encodes `options.mFrames` frames from `makeFrame` (called with 1, 2, ...) into `file`; false
// with the reason in `error` when the options or the encoder fail.
template <typename MakeFrame>
bool WriteMovieFile(const MovieWriterOptions& options, MakeFrame&& makeFrame, std::vector<uint8_t>& file,
                    std::string& error);

class MovieFileWriter
{
public:
    explicit MovieFileWriter(const MovieWriterOptions& options);
    ~MovieFileWriter();
    MovieFileWriter(const MovieFileWriter&) = delete;
    MovieFileWriter& operator=(const MovieFileWriter&) = delete;

    // False when the encoder could not start or a frame failed; the reason is in GetError.
    bool AddFrame(const MoviePlanes& planes);
    // The whole file, once every frame was added.
    bool Finish(std::vector<uint8_t>& file);
    const std::string& GetError() const { return mError; }

private:
    struct Stream;
    struct Payload
    {
        std::vector<uint8_t> mColour;
        std::vector<uint8_t> mAlpha;
        bool mKey = false;
    };

    bool Fail(std::string text);

    MovieWriterOptions mOptions;
    Stream* mColour = nullptr;
    Stream* mAlpha = nullptr;
    std::vector<Payload> mPayloads;
    std::string mError;
};

template <typename MakeFrame>
bool WriteMovieFile(const MovieWriterOptions& options, MakeFrame&& makeFrame, std::vector<uint8_t>& file,
                    std::string& error)
{
    MovieFileWriter writer(options);
    for (uint32_t frame = 1; frame <= options.mFrames; ++frame)
    {
        if (!writer.AddFrame(makeFrame(frame)))
            break;
    }
    const bool written = writer.GetError().empty() && writer.Finish(file);
    error = writer.GetError();
    return written;
}

}  // namespace vel
