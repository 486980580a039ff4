// Writes a procedural movie file (Platform/Movie/MovieFileFormat.md) and, on request, its mask
// movie and its movie-atlas file:
//   MovieWriter OUT_DIR NAME [--size WxH] [--frames N] [--fps N[/D]] [--key-interval K] [--alpha]
//               [--mask] [--atlas VERSION] [--scale S] [--lossy QUALITY] [--pad BYTES]
// Defaults: 64x64, 30 frames, 30/1 frames per second, a key frame every 10, lossless. Frame f
// shows Y = (f + x) & 0xFF, Cr = f & 0xFF, Cb = y & 0xFF and, with --alpha, A = x & 0xFF; the mask
// movie "NAME_mask.bik" (with the same options) shows the same with f + 128. --lossy QUALITY encodes
// with that quantizer (0 best to 63 smallest); --pad BYTES fills each file with zeros up to BYTES.
// --atlas VERSION writes "NAME.bik_atlas": the version (little-endian), the movie's name (a record
// name), then big-endian the width and height, from version 2 the untrimmed width and height, from version 3 the scale
// (--scale). Exit status 0 on success, 1 on a usage error, 2 when a file could not be made.
#include "../Common/RecordBytes.h"
#include "Platform/Movie/MovieFileWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using vel::tools::PutBig;
using vel::tools::PutName;

namespace
{
constexpr uint32_t kMaskFrameOffset = 128;

struct WriterArguments
{
    std::string mFolder;
    std::string mName;
    vel::MovieWriterOptions mOptions;
    bool mMask = false;
    int32_t mAtlasVersion = 0;
    float mScale = 1.0f;
};

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
    return true;
}

bool ParseUnsigned(const char* text, uint32_t& value)
{
    char* end = nullptr;
    const unsigned long long parsed = strtoull(text, &end, 10);
    if (end == text || *end != '\0' || parsed > UINT32_MAX || text[0] == '-')
        return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

bool ParsePair(const char* text, char separator, uint32_t& first, uint32_t& second, bool secondOptional)
{
    const std::string whole(text);
    const size_t at = whole.find(separator);
    if (at == std::string::npos)
        return secondOptional && ParseUnsigned(text, first);
    return ParseUnsigned(whole.substr(0, at).c_str(), first) && ParseUnsigned(whole.substr(at + 1).c_str(), second);
}

bool ParseArguments(int argc, char** argv, WriterArguments& args)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        vel::MovieWriterOptions& options = args.mOptions;
        bool ok = true;
        if (arg == "--alpha")
            options.mAlpha = true;
        else if (arg == "--mask")
            args.mMask = true;
        else if (arg == "--size" && hasValue)
            ok = ParsePair(argv[++i], 'x', options.mWidth, options.mHeight, false);
        else if (arg == "--frames" && hasValue)
            ok = ParseUnsigned(argv[++i], options.mFrames);
        else if (arg == "--fps" && hasValue)
        {
            options.mFpsDenominator = 1;
            ok = ParsePair(argv[++i], '/', options.mFpsNumerator, options.mFpsDenominator, true);
        }
        else if (arg == "--key-interval" && hasValue)
            ok = ParseUnsigned(argv[++i], options.mKeyInterval);
        else if (arg == "--atlas" && hasValue)
        {
            uint32_t version = 0;
            ok = ParseUnsigned(argv[++i], version) && version >= 1 && version <= 3;
            args.mAtlasVersion = static_cast<int32_t>(version);
        }
        else if (arg == "--scale" && hasValue)
        {
            char* end = nullptr;
            args.mScale = strtof(argv[++i], &end);
            ok = end != argv[i] && *end == '\0' && args.mScale > 0.0f;
        }
        else if (arg == "--lossy" && hasValue)
        {
            uint32_t quantizer = 0;
            ok = ParseUnsigned(argv[++i], quantizer) && quantizer <= 63;
            options.mLossyQuantizer = static_cast<int32_t>(quantizer);
        }
        else if (arg == "--pad" && hasValue)
            ok = ParseUnsigned(argv[++i], options.mPadToBytes);
        else if (arg.rfind("--", 0) == 0)
            ok = false;
        else
            positional.push_back(arg);
        if (!ok)
            return false;
    }
    if (positional.size() != 2 || positional[1].empty())
        return false;
    args.mFolder = positional[0];
    args.mName = positional[1];
    return true;
}

std::vector<uint8_t> AtlasFile(int32_t version, const std::string& name, uint32_t width, uint32_t height, float scale)
{
    std::vector<uint8_t> out;
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(uint32_t(version) >> shift));
    PutName(out, name);
    PutBig(out, width);
    PutBig(out, height);
    if (version >= 2)
    {
        PutBig(out, width);
        PutBig(out, height);
    }
    if (version >= 3)
    {
        uint32_t bits = 0;
        memcpy(&bits, &scale, sizeof(bits));
        PutBig(out, bits);
    }
    return out;
}

bool WriteMovie(const std::filesystem::path& path, const vel::MovieWriterOptions& options, uint32_t frameOffset)
{
    std::vector<uint8_t> bytes;
    std::string error;
    const auto frame = [&](uint32_t f) {
        return vel::MakeProceduralFrame(f, frameOffset, options.mWidth, options.mHeight);
    };
    if (!vel::WriteMovieFile(options, frame, bytes, error))
    {
        fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return WriteBytes(path, bytes);
}
}  // namespace

int main(int argc, char** argv)
{
    WriterArguments args;
    if (!ParseArguments(argc, argv, args))
    {
        fprintf(stderr, "usage: MovieWriter OUT_DIR NAME [--size WxH] [--frames N] [--fps N[/D]] [--key-interval K] "
                        "[--alpha] [--mask] [--atlas VERSION] [--scale S] [--lossy QUALITY] [--pad BYTES]\n");
        return 1;
    }
    const std::filesystem::path folder(args.mFolder);
    if (!WriteMovie(folder / (args.mName + ".bik"), args.mOptions, 0))
        return 2;
    if (args.mMask)
    {
        if (!WriteMovie(folder / (args.mName + "_mask.bik"), args.mOptions, kMaskFrameOffset))
            return 2;
    }
    if (args.mAtlasVersion != 0 && !WriteBytes(folder / (args.mName + ".bik_atlas"),
                                               AtlasFile(args.mAtlasVersion, args.mName, args.mOptions.mWidth,
                                                         args.mOptions.mHeight, args.mScale)))
        return 2;
    return 0;
}
