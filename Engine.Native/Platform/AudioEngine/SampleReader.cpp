/*
 * Supplies sample frames that are not held decoded in memory: Vorbis data from memory or a file,
 * and PCM16 from a file. MakeVoiceDecoder sizes a window and checks it against the pool;
 * VoiceDecoder::Frame opens a reader on first use and refills the window as the asked index moves
 * on. A Vorbis reader goes through vorbisfile, which calls back into CodedSpan for the raw bytes.
 * Data that cannot be opened or decoded ends in a null frame, which the voice plays as silence.
 * MakeUnheldSample builds the shared buffers these readers keep alive.
 */
#include "Platform/AudioEngine/SampleReader.h"

#include "Platform/Os/FileSystem.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace vel::AudioEngine::Layer
{
namespace
{
constexpr int kReaderChunkBytes = 4096;
// Gaps in a damaged stream that a playing voice skips before it falls silent.
constexpr uint32_t kReaderMaxHoles = 64;
// A streamed file's window, whatever setStreamBufferSize asks.
constexpr uint32_t kMinStreamWindowBytes = 4096;
constexpr uint32_t kMaxStreamWindowBytes = 1u << 20;

// The coded bytes of one sample, in memory or in a stretch of a file, read through vorbisfile's
// callbacks.
struct CodedSpan
{
    SampleRef mSample;  // keeps the bytes in memory alive
    FileStream mFile;
    uint64_t mSize = 0;
    // Stays within 0..mSize, because reads are clamped and seeks outside it are refused; the
    // subtraction in ReadCodedSpan relies on that.
    uint64_t mAt = 0;
};

size_t ReadCodedSpan(void* buffer, size_t size, size_t count, void* source)
{
    auto* span = static_cast<CodedSpan*>(source);
    if (size == 0)
        return 0;
    // A file is read a little at a time, so that what vorbisfile buffers ahead stays small.
    uint64_t limit = span->mFile.IsOpen() ? std::max<uint64_t>(1, kReaderChunkBytes / size) : count;
    // Whole items only: the least of what was asked, the chunk limit and what is left. With size 1
    // and 300 bytes left in a file, a request for 8192 gives 300; with plenty left it gives 4096.
    size_t items = static_cast<size_t>(std::min<uint64_t>({count, limit, (span->mSize - span->mAt) / size}));
    size_t bytes = items * size;
    if (!span->mFile.IsOpen())
        memcpy(buffer, span->mSample->mCoded.data() + span->mAt, bytes);
    else if (!span->mFile.Seek(static_cast<int64_t>(span->mSample->mOffset + span->mAt)) ||
             span->mFile.Read(buffer, bytes) != bytes)
        return 0;
    // Moved after the bytes have arrived, so a failed file read leaves the position unchanged.
    span->mAt += bytes;
    return items;
}

int SeekCodedSpan(void* source, ogg_int64_t offset, int whence)
{
    auto* span = static_cast<CodedSpan*>(source);
    ogg_int64_t base = whence == SEEK_CUR ? ogg_int64_t(span->mAt) : whence == SEEK_END ? ogg_int64_t(span->mSize) : 0;
    ogg_int64_t target = base + offset;
    // A target equal to mSize is allowed, since vorbisfile seeks to the end to learn the stream's
    // length.
    if (target < 0 || target > ogg_int64_t(span->mSize))
        return -1;
    span->mAt = static_cast<uint64_t>(target);
    return 0;
}

long TellCodedSpan(void* source)
{
    return static_cast<long>(static_cast<CodedSpan*>(source)->mAt);
}

class VorbisSampleReader : public SampleReader
{
public:
    ~VorbisSampleReader() override
    {
        // A failed ov_open_callbacks leaves nothing to clear. After a successful one, ov_clear is
        // due even when Open then refused the format.
        if (mOpen)
            ov_clear(&mFile);
    }

    bool Open(const SampleRef& sample, std::string& problem)
    {
        mSpan.mSample = sample;
        mSpan.mSize = sample->mPath.empty() ? sample->mCoded.size() : sample->mSize;
        if (!sample->mPath.empty() && !mSpan.mFile.OpenPath(sample->mPath, kFileRead | kFileBinary))
        {
            problem = "the file cannot be opened";
            return false;
        }
        // There is no close callback: mSpan owns the file and closes it itself. vorbisfile keeps
        // the pointer to mSpan, so this object must not move once it is open.
        ov_callbacks callbacks{ReadCodedSpan, SeekCodedSpan, nullptr, TellCodedSpan};
        if (ov_open_callbacks(&mSpan, &mFile, nullptr, 0, callbacks) != 0)
        {
            problem = "it is not an Ogg Vorbis stream";
            return false;
        }
        mOpen = true;
        const vorbis_info* info = ov_info(&mFile, -1);
        // Callers size their buffers from the sample's own channel count, so a stream that
        // disagrees with it is refused before any frame is decoded.
        if (!info || uint32_t(info->channels) != sample->mChannels || uint32_t(info->rate) != sample->mRate)
        {
            problem = "it decodes to another rate or channel count";
            return false;
        }
        return true;
    }

    uint32_t Read(int16_t* out, uint32_t frames) override
    {
        const SampleBuffer& sample = *mSpan.mSample;
        uint32_t channels = sample.mChannels;
        // Clamped to the frames the sample declares, without wrapping if mDone is past them. A
        // stream of full length therefore never reaches its end inside the loop.
        frames = std::min<uint32_t>(frames, sample.mFrames - std::min(sample.mFrames, mDone));
        uint32_t got = 0;
        while (got < frames && !mFailed)
        {
            int section = 0;
            // In bytes, at most one chunk a call: 2048 stereo frames are 8192 bytes, so the first
            // call asks for 4096, which is 1024 frames. ov_read may return less, hence the loop.
            int wanted = static_cast<int>(std::min<size_t>(size_t(frames - got) * channels * 2, kReaderChunkBytes));
            long read =
                ov_read(&mFile, reinterpret_cast<char*>(out + size_t(got) * channels), wanted, 0, 2, 1, &section);
            // Holes are counted over the reader's whole life, seeks included. The 65th falls
            // through to the check below and fails the reader.
            if (read == OV_HOLE && ++mHoles <= kReaderMaxHoles)
                continue;
            // A chained stream can change its format from one section to the next, so the format
            // is checked after each read. An error or an early end leaves `now` null and takes the
            // same way out; frames already got are still returned.
            const vorbis_info* now = read > 0 ? ov_info(&mFile, section) : nullptr;
            if (!now || uint32_t(now->channels) != channels || uint32_t(now->rate) != sample.mRate)
            {
                mFailed = true;
                break;
            }
            got += static_cast<uint32_t>(size_t(read) / (size_t(channels) * 2));
        }
        mDone += got;
        return got;
    }

    bool Seek(uint32_t frame) override
    {
        if (mFailed || ov_pcm_seek(&mFile, ogg_int64_t(frame)) != 0)
            return false;
        mDone = frame;
        return true;
    }

private:
    CodedSpan mSpan;
    OggVorbis_File mFile{};
    bool mOpen = false;
    bool mFailed = false;
    uint32_t mHoles = 0;
    uint32_t mDone = 0;
};

// PCM16 frames read from a stretch of a file.
class PcmFileReader : public SampleReader
{
public:
    bool Open(const SampleRef& sample, std::string& problem)
    {
        mSample = sample;
        if (!mFile.OpenPath(sample->mPath, kFileRead | kFileBinary))
        {
            problem = "the file cannot be opened";
            return false;
        }
        return true;
    }

    uint32_t Read(int16_t* out, uint32_t frames) override
    {
        const SampleBuffer& sample = *mSample;
        size_t frameBytes = size_t(sample.mChannels) * 2;
        frames = std::min<uint32_t>(frames, sample.mFrames - std::min(sample.mFrames, mDone));
        // The file is positioned from mDone before each read, which is why Seek below need only
        // set mDone.
        if (frames == 0 || !mFile.Seek(static_cast<int64_t>(sample.mOffset + uint64_t(mDone) * frameBytes)))
            return 0;
        size_t bytes = mFile.Read(out, size_t(frames) * frameBytes);
        // A trailing part of a frame is dropped: 10 bytes of stereo make 2 frames.
        uint32_t got = static_cast<uint32_t>(bytes / frameBytes);
        auto* raw = reinterpret_cast<uint8_t*>(out);
        // Turns little-endian bytes into native values in place, so 0x34 0x12 becomes 0x1234 on
        // any machine. Each value reads its own two bytes before it overwrites them.
        for (size_t i = 0; i < size_t(got) * sample.mChannels; ++i)
            out[i] = static_cast<int16_t>(uint16_t(raw[2 * i]) | uint16_t(raw[2 * i + 1]) << 8);
        mDone += got;
        return got;
    }

    bool Seek(uint32_t frame) override
    {
        mDone = std::min(frame, mSample->mFrames);
        return true;
    }

private:
    SampleRef mSample;
    FileStream mFile;
    uint32_t mDone = 0;
};

// The window of a streamed file holds about the stream buffer size asked of the system.
uint32_t StreamWindowFrames(const SystemState& system, uint32_t channels)
{
    // A size set in another unit than raw bytes is not converted; 16384 bytes stand in, which is
    // 4096 stereo frames. `channels` must not be 0.
    uint32_t bytes = system.mStreamBufferUnit == kTimeUnitRawBytes ? system.mStreamBufferSize : 16384;
    bytes = std::clamp(bytes, kMinStreamWindowBytes, kMaxStreamWindowBytes);
    return bytes / (2 * channels);
}
}  // namespace

std::unique_ptr<SampleReader> OpenSampleReader(const SampleRef& sample, std::string& problem)
{
    if (sample->mCodec == BankFormat::kCodecVorbis)
    {
        auto reader = std::make_unique<VorbisSampleReader>();
        if (!reader->Open(sample, problem))
            return nullptr;
        return reader;
    }
    if (sample->mPath.empty())
    {
        problem = "its frames are not in a file";
        return nullptr;
    }
    auto reader = std::make_unique<PcmFileReader>();
    if (!reader->Open(sample, problem))
        return nullptr;
    return reader;
}

VoiceDecoder::VoiceDecoder(SampleRef sample, uint32_t windowFrames, int64_t countedBytes)
    : mSample(std::move(sample)),
      mWindowFrames(windowFrames),
      mCountedBytes(countedBytes)
{
    // The destructor takes off the same amount, so the live count balances whether or not the
    // window could be had.
    AddLiveBytes(mCountedBytes);
    if (mWindowFrames == 0)
        return;
    try
    {
        mWindow.resize(size_t(mWindowFrames) * mSample->mChannels);
    }
    catch (const std::bad_alloc&)
    {
        // A window of 0 frames marks a decoder that gives nothing; Frame tests it first.
        mWindowFrames = 0;
    }
}

VoiceDecoder::~VoiceDecoder()
{
    AddLiveBytes(-mCountedBytes);
}

const int16_t* VoiceDecoder::Frame(uint64_t index)
{
    if (mWindowFrames == 0)
        return nullptr;
    // Readers are opened on the first request, not in the constructor. A frame before the window
    // starts over from frame 0 with a new reader, even after the old one ended.
    if (!mOpened || index < mStart)
    {
        std::string problem;
        mReader = OpenSampleReader(mSample, problem);
        // Warns on the first attempt only; a voice that goes back and fails again stays quiet.
        if (!mReader && !mOpened)
            VEL_AUDIO_MESSAGE(kDebugLevelWarning, "Sample %s plays silence: %s", mSample->mName.c_str(),
                              problem.c_str());
        mOpened = true;
        mStart = 0;
        mValid = 0;
        mEnded = !mReader;
    }
    // Within one window past the decoded frames it is read through; further on it is sought. With
    // mStart 0 and 2048 frames in a window of 2048, index 4095 decodes on and 4096 seeks.
    if (!mEnded && index >= mStart + mValid + mWindowFrames)
    {
        mEnded = !mReader->Seek(static_cast<uint32_t>(std::min<uint64_t>(index, mSample->mFrames)));
        mStart = index;
        mValid = 0;
    }
    while (index >= mStart + mValid)
    {
        if (mEnded)
            return nullptr;
        // The window slides on by what it held, and an empty read ends the sample. Frames still in
        // the window stay available after that.
        mStart += mValid;
        mValid = mReader->Read(mWindow.data(), mWindowFrames);
        mEnded = mValid == 0;
    }
    return mWindow.data() + size_t(index - mStart) * mSample->mChannels;
}

std::shared_ptr<VoiceDecoder> MakeVoiceDecoder(SystemState& system, const SampleRef& sample)
{
    if (!sample || sample->IsHeld())
        return nullptr;
    uint32_t frames = sample->mPath.empty() ? kDecodeWindowFrames : StreamWindowFrames(system, sample->mChannels);
    // For in-memory stereo Vorbis that is 2048 x 2 x 2 = 8192 bytes, the object itself and 65536
    // for the codec's state.
    int64_t bytes = int64_t(frames) * sample->mChannels * 2 + int64_t(sizeof(VoiceDecoder));
    if (sample->mCodec == BankFormat::kCodecVorbis)
        bytes += kDecoderStateBytes;
    if (!FitsInPool(system, bytes, "decode buffer"))
        return std::make_shared<VoiceDecoder>(sample, 0, 0);
    return std::make_shared<VoiceDecoder>(sample, frames, bytes);
}

SampleRef MakeUnheldSample(SystemState& system, BankSample&& sample, const std::string& path, uint64_t offset,
                           uint64_t size)
{
    // Taken before the move below, which empties `sample`, because the failure report needs it.
    int64_t bytes = HeldBytes(sample) + static_cast<int64_t>(path.size());
    try
    {
        auto buffer = std::make_shared<SampleBuffer>(std::move(sample));
        buffer->mPath = path;
        buffer->mOffset = offset;
        buffer->mSize = size;
        // Counted after the path was copied, since that copy can throw; the buffer records the
        // same amount in mCountedBytes.
        AddLiveBytes(static_cast<int64_t>(path.size()));
        buffer->mCountedBytes += static_cast<int64_t>(path.size());
        return buffer;
    }
    catch (const std::bad_alloc&)
    {
        // The failure record holds 32 bits, so a larger size is reported as the largest int32_t.
        // System::update passes the record to the core callback.
        int32_t reported = static_cast<int32_t>(std::min<int64_t>(bytes, std::numeric_limits<int32_t>::max()));
        system.mAllocationFailures.push_back(AllocationFailure{"sample frames", reported});
        VEL_AUDIO_MESSAGE(kDebugLevelWarning, "%lld bytes of sample data cannot be had", static_cast<long long>(bytes));
        return nullptr;
    }
}

}  // namespace vel::AudioEngine::Layer
