/*
 * Turns planar frames into VP9 packets and lays them out as one movie file in memory. The
 * constructor checks the options and starts one encoder per stream, AddFrame encodes a frame into
 * a payload, and Finish writes header, table and payloads once the count matches. The first
 * failure is kept in mError, and from then on AddFrame and Finish return false. Frames must arrive
 * in display order, because a frame's number is the count of payloads stored before it.
 */
#include "Platform/Movie/MovieFileWriter.h"

#include "Platform/Movie/MovieFileFormat.h"

#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <cstring>

namespace vel
{

// An encoder with the image it reads from. The two flags record which libvpx objects exist, so the
// destructor releases just those when the constructor stopped halfway.
struct MovieFileWriter::Stream
{
    vpx_codec_ctx_t mCodec{};
    vpx_image_t mImage{};
    bool mCodecReady = false;
    bool mImageReady = false;
};

namespace
{
constexpr uint8_t kNeutralChroma = 128;
// Realtime deadline at the fastest speed: lossless output does not depend on it, and the tools
// and tests write many small movies.
constexpr int kEncoderSpeed = 8;

// Stores the low byte first whatever the host's byte order: 0x1234 becomes 34 12. The buffer must
// already reach past the last byte written, since nothing here grows it.
void PutU16(std::vector<uint8_t>& out, size_t at, uint16_t value)
{
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        out[at + i] = uint8_t(value >> (8 * i));
}

// The source rows are tightly packed while the image's rows lie `stride` bytes apart, so the plane
// cannot be copied in one piece. With a width of 66 and a stride of 80, row 1 is read from byte 66
// and written at byte 80.
void CopyIn(uint8_t* target, int stride, const uint8_t* source, uint32_t width, uint32_t height)
{
    for (uint32_t row = 0; row < height; ++row)
        memcpy(target + ptrdiff_t(row) * stride, source + size_t(row) * width, width);
}

void FillRows(uint8_t* target, int stride, uint8_t value, uint32_t width, uint32_t height)
{
    for (uint32_t row = 0; row < height; ++row)
        memset(target + ptrdiff_t(row) * stride, value, width);
}
}  // namespace

// Each value wraps at 256: frame 1 with offset 128 gives Y = 129 at x = 0 and Y = 0 at x = 127.
// The A plane is filled even for a movie without alpha, where AddFrame ignores it.
MoviePlanes MakeProceduralFrame(uint32_t frame, uint32_t frameOffset, uint32_t width, uint32_t height)
{
    const uint32_t shown = frame + frameOffset;
    MoviePlanes planes;
    planes.mY.resize(size_t(width) * height);
    planes.mA.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            planes.mY[size_t(y) * width + x] = uint8_t((shown + x) & 0xFF);
            planes.mA[size_t(y) * width + x] = uint8_t(x & 0xFF);
        }
    }
    // The chroma planes have half the size both ways, so `y` below counts chroma rows: Cb row 5
    // belongs to luma rows 10 and 11.
    const uint32_t chromaWidth = width / 2;
    const uint32_t chromaHeight = height / 2;
    planes.mCr.assign(size_t(chromaWidth) * chromaHeight, uint8_t(shown & 0xFF));
    planes.mCb.resize(size_t(chromaWidth) * chromaHeight);
    for (uint32_t y = 0; y < chromaHeight; ++y)
        memset(planes.mCb.data() + size_t(y) * chromaWidth, int(y & 0xFF), chromaWidth);
    return planes;
}

MovieFileWriter::MovieFileWriter(const MovieWriterOptions& options) : mOptions(options)
{
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
    const uint64_t area = uint64_t(options.mWidth) * options.mHeight;
    // Even sizes let the chroma planes be exact halves. 1920x1080 is 2073600 bytes and fits;
    // 2048x1536 is 0x300000, one byte too many.
    if (options.mWidth < 2 || options.mHeight < 2 || options.mWidth % 2 != 0 || options.mHeight % 2 != 0 ||
        area > kMovieMaxPlaneBytes)
    {
        Fail("the movie size must be even, at least 2x2 and at most 0x2FFFFF pixels");
        return;
    }
    // A key interval of 0 would divide by zero in AddFrame. A negative quantizer passes, as it
    // selects lossless coding.
    if (options.mFrames == 0 || options.mKeyInterval == 0 || options.mFpsNumerator == 0 ||
        options.mFpsDenominator == 0 || options.mLossyQuantizer > 63)
    {
        Fail("frames, key interval and frame rate must be above 0 and a quantizer at most 63");
        return;
    }
    vpx_codec_enc_cfg_t config{};
    if (vpx_codec_enc_config_default(vpx_codec_vp9_cx(), &config, 0) != VPX_CODEC_OK)
    {
        Fail("the VP9 encoder has no default configuration");
        return;
    }
    config.g_w = options.mWidth;
    config.g_h = options.mHeight;
    // The time base is the length of one frame, hence the frame rate turned over: 30000/1001
    // frames per second gives ticks of 1001/30000 s. EncodeOne then uses the frame index as time
    // stamp and a duration of 1.
    config.g_timebase.num = int(options.mFpsDenominator);
    config.g_timebase.den = int(options.mFpsNumerator);
    config.g_threads = 1;
    // With look-ahead or frame dropping an encode call could return no packet, which EncodeOne
    // treats as a failure.
    config.g_lag_in_frames = 0;
    config.rc_dropframe_thresh = 0;
    // The encoder places no key frames by its own choice; they come from the force flag that
    // EncodeOne passes.
    config.kf_mode = VPX_KF_DISABLED;
    if (options.mLossyQuantizer >= 0)
    {
        // Equal lower and upper bounds pin the quantizer, so rate control cannot move it from
        // frame to frame.
        config.rc_end_usage = VPX_Q;
        config.rc_min_quantizer = uint32_t(options.mLossyQuantizer);
        config.rc_max_quantizer = uint32_t(options.mLossyQuantizer);
    }
    const int streams = options.mAlpha ? 2 : 1;
    for (int s = 0; s < streams; ++s)
    {
        // Stored in its member before anything can fail, so that the destructor finds it after an
        // early return.
        Stream* stream = new Stream();
        (s == 0 ? mColour : mAlpha) = stream;
        if (vpx_codec_enc_init(&stream->mCodec, vpx_codec_vp9_cx(), &config, 0) != VPX_CODEC_OK)
        {
            Fail(std::string("the VP9 encoder did not start: ") + vpx_codec_error(&stream->mCodec));
            return;
        }
        stream->mCodecReady = true;
        vpx_codec_control(&stream->mCodec, VP8E_SET_CPUUSED, kEncoderSpeed);
        vpx_codec_control(&stream->mCodec, VP9E_SET_LOSSLESS, options.mLossyQuantizer < 0 ? 1 : 0);
        if (options.mLossyQuantizer >= 0)
            vpx_codec_control(&stream->mCodec, VP8E_SET_CQ_LEVEL, options.mLossyQuantizer);
        if (vpx_img_alloc(&stream->mImage, VPX_IMG_FMT_I420, options.mWidth, options.mHeight, 16) == nullptr)
        {
            Fail("no memory for a frame");
            return;
        }
        stream->mImageReady = true;
    }
}

MovieFileWriter::~MovieFileWriter()
{
    // Also runs for a writer whose constructor gave up, where a stream may be null or only partly
    // set up.
    for (Stream* stream : {mColour, mAlpha})
    {
        if (stream == nullptr)
            continue;
        if (stream->mImageReady)
            vpx_img_free(&stream->mImage);
        if (stream->mCodecReady)
            vpx_codec_destroy(&stream->mCodec);
        delete stream;
    }
}

bool MovieFileWriter::Fail(std::string text)
{
    // Keeps the first reason, as later failures tend to follow from it. Returning false lets
    // callers report and leave in one statement.
    if (mError.empty())
        mError = std::move(text);
    return false;
}

namespace
{
// Encodes the stream's image as frame `index` (from 0) and takes its one packet.
bool EncodeOne(vpx_codec_ctx_t& codec, vpx_image_t& image, uint32_t index, bool key, std::vector<uint8_t>& packet,
               bool& isKey, std::string& error)
{
    const vpx_enc_frame_flags_t flags = key ? VPX_EFLAG_FORCE_KF : 0;
    // The index doubles as the presentation time, which libvpx needs to rise with each call.
    if (vpx_codec_encode(&codec, &image, index, 1, flags, VPX_DL_REALTIME) != VPX_CODEC_OK)
    {
        error = std::string("frame ") + std::to_string(index + 1) + " did not encode: " + vpx_codec_error(&codec);
        return false;
    }
    // The packets are counted to the end of the list rather than stopping at the first, because
    // the frame table has room for exactly one per frame and stream.
    int packets = 0;
    vpx_codec_iter_t iterator = nullptr;
    while (const vpx_codec_cx_pkt_t* out = vpx_codec_get_cx_data(&codec, &iterator))
    {
        if (out->kind != VPX_CODEC_CX_FRAME_PKT)
            continue;
        packets += 1;
        const uint8_t* bytes = static_cast<const uint8_t*>(out->data.frame.buf);
        // Copied out because the buffer belongs to the encoder and may be reused by its next
        // encode call.
        packet.assign(bytes, bytes + out->data.frame.sz);
        isKey = (out->data.frame.flags & VPX_FRAME_IS_KEY) != 0;
    }
    if (packets != 1)
    {
        error = std::string("frame ") + std::to_string(index + 1) + " gave " + std::to_string(packets) + " packets";
        return false;
    }
    return true;
}
}  // namespace

bool MovieFileWriter::AddFrame(const MoviePlanes& planes)
{
    if (!mError.empty())
        return false;
    const uint32_t width = mOptions.mWidth;
    const uint32_t height = mOptions.mHeight;
    const size_t luma = size_t(width) * height;
    const size_t chroma = size_t(width / 2) * (height / 2);
    // CopyIn has no bounds of its own, so planes of another size must be turned away before it
    // reads them.
    if (planes.mY.size() != luma || planes.mCr.size() != chroma || planes.mCb.size() != chroma ||
        (mOptions.mAlpha && planes.mA.size() != luma))
        return Fail("a frame's planes do not have the movie's size");
    // Counts from 0, so an interval of 10 makes frames 1, 11 and 21 key frames.
    const uint32_t index = static_cast<uint32_t>(mPayloads.size());
    const bool key = index % mOptions.mKeyInterval == 0;
    Payload payload;
    vpx_image_t& image = mColour->mImage;
    CopyIn(image.planes[VPX_PLANE_Y], image.stride[VPX_PLANE_Y], planes.mY.data(), width, height);
    // I420 names its chroma planes U and V: Cr goes to V and Cb to U. Swapping them would exchange
    // the two colours without any error.
    CopyIn(image.planes[VPX_PLANE_V], image.stride[VPX_PLANE_V], planes.mCr.data(), width / 2, height / 2);
    CopyIn(image.planes[VPX_PLANE_U], image.stride[VPX_PLANE_U], planes.mCb.data(), width / 2, height / 2);
    std::string error;
    if (!EncodeOne(mColour->mCodec, image, index, key, payload.mColour, payload.mKey, error))
        return Fail(error);
    if (mAlpha != nullptr)
    {
        vpx_image_t& alpha = mAlpha->mImage;
        CopyIn(alpha.planes[VPX_PLANE_Y], alpha.stride[VPX_PLANE_Y], planes.mA.data(), width, height);
        FillRows(alpha.planes[VPX_PLANE_U], alpha.stride[VPX_PLANE_U], kNeutralChroma, width / 2, height / 2);
        FillRows(alpha.planes[VPX_PLANE_V], alpha.stride[VPX_PLANE_V], kNeutralChroma, width / 2, height / 2);
        bool alphaKey = false;
        if (!EncodeOne(mAlpha->mCodec, alpha, index, key, payload.mAlpha, alphaKey, error))
            return Fail(error);
        // A table entry has a single key flag for both streams, so they must agree.
        if (alphaKey != payload.mKey)
            return Fail("the alpha stream's key frames differ from the movie's at frame " + std::to_string(index + 1));
    }
    if (payload.mKey != key)
        return Fail("the encoder placed a key frame where none was asked for at frame " + std::to_string(index + 1));
    // Stored only after every check. A failed frame leaves no payload, but the encoders may have
    // advanced, so the kept error ends the writer's work.
    mPayloads.push_back(std::move(payload));
    return true;
}

bool MovieFileWriter::Finish(std::vector<uint8_t>& file)
{
    if (!mError.empty())
        return false;
    // Too many frames are refused as well as too few, since the header takes its count from the
    // options.
    if (mPayloads.size() != mOptions.mFrames)
        return Fail("the movie has " + std::to_string(mPayloads.size()) + " of its " +
                    std::to_string(mOptions.mFrames) + " frames");
    const size_t tableOffset = kMovieHeaderSize;
    // Payloads start right behind the table: with 30 frames that is 44 + 30 * 20 = 644.
    size_t end = tableOffset + mPayloads.size() * kMovieFrameEntrySize;
    for (const Payload& payload : mPayloads)
        end += payload.mColour.size() + payload.mAlpha.size();
    if (mOptions.mPadToBytes != 0 && mOptions.mPadToBytes < end)
        return Fail("the movie needs " + std::to_string(end) + " bytes, more than the padded size");
    const size_t total = mOptions.mPadToBytes != 0 ? mOptions.mPadToBytes : end;
    // Checked before writing, so the narrowing casts of offsets and sizes below lose nothing.
    if (total > UINT32_MAX)
        return Fail("the movie is larger than a movie file can be");
    // The zero fill supplies the padding and each field that is not written below, such as the
    // alpha offset and size of a movie without alpha.
    file.assign(total, 0);
    memcpy(file.data(), kMovieFileMagic, sizeof(kMovieFileMagic));
    PutU16(file, 4, kMovieFileVersion);
    PutU16(file, 6, mOptions.mAlpha ? kMovieFlagAlpha : 0);
    PutU32(file, 8, uint32_t(total));
    PutU32(file, 12, mOptions.mWidth);
    PutU32(file, 16, mOptions.mHeight);
    PutU32(file, 20, mOptions.mFrames);
    PutU32(file, 24, mOptions.mFpsNumerator);
    PutU32(file, 28, mOptions.mFpsDenominator);
    PutU32(file, 32, uint32_t(tableOffset));
    // Walks through the payload area in frame order, each frame's colour packet directly followed
    // by its alpha packet.
    size_t at = tableOffset + mPayloads.size() * kMovieFrameEntrySize;
    for (size_t i = 0; i < mPayloads.size(); ++i)
    {
        const Payload& payload = mPayloads[i];
        const size_t entry = tableOffset + i * kMovieFrameEntrySize;
        PutU32(file, entry, uint32_t(at));
        PutU32(file, entry + 4, uint32_t(payload.mColour.size()));
        memcpy(file.data() + at, payload.mColour.data(), payload.mColour.size());
        at += payload.mColour.size();
        if (!payload.mAlpha.empty())
        {
            PutU32(file, entry + 8, uint32_t(at));
            PutU32(file, entry + 12, uint32_t(payload.mAlpha.size()));
            memcpy(file.data() + at, payload.mAlpha.data(), payload.mAlpha.size());
            at += payload.mAlpha.size();
        }
        file[entry + 16] = payload.mKey ? 1 : 0;
        file[entry + 17] = kMovieCodecVp9;
    }
    return true;
}

}  // namespace vel
