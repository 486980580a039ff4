// Writes a texture package from PNG files.
//   PackageWriter OUT_DIR NAME [--lz4|--lzf] [--manifest] [--version N] [--include NAME]...
//                 [--atlas ATLAS --root DIR IMG...] [--root DIR IMG...] [--movie NAME[:SCALE]]...
//                 [--movie-atlas FILE]... [--volume NAME=FILE]...
// Images after "--root DIR" are named by their path below DIR without the extension; after
// "--atlas ATLAS --root DIR" they are packed into the atlas texture ATLAS, else each becomes a
// loose texture. --movie adds a movie record naming the movie file NAME (of the movie folder) with
// its scale (default 1); --movie-atlas adds the movie-atlas record of a ".bik_atlas" file
// (MovieWriter), which names its movie itself. --volume adds the volume texture NAME (a colour-grading
// table) made from the strip picture FILE, whose edge its file name gives as the live loader reads
// it ("Warm_32.png": 32 slices of 32 x 32; 16 when the name has no '_'). --manifest also writes
// NAME.pkg_manifest. Exit status 0 on success, 1 on a usage error, 2 when an image, a movie atlas
// or the package cannot be read or written, or a strip is too small for its edge.
#include "Code/Helpers/PackageWriter.h"
#include "Code/Helpers/GameAssetManager.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../Common/RecordBytes.h"

using vel::tools::PutBig;
using vel::tools::PutName;

namespace
{

bool LoadImage(const std::string& root, const std::string& relative, vel::PackageImage& image)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load((root + "/" + relative).c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr)
    {
        std::fprintf(stderr, "cannot read %s/%s: %s\n", root.c_str(), relative.c_str(), stbi_failure_reason());
        return false;
    }
    image.mWidth = width;
    image.mHeight = height;
    image.mPixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    const size_t dot = relative.find_last_of('.');
    const size_t slash = relative.find_last_of('/');
    image.mName =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? relative.substr(0, dot) : relative;
    return true;
}

constexpr uint8_t kMovieRecord = 0xBB;
constexpr uint8_t kMovieAtlasRecord = 0xEE;
constexpr uint8_t kMovieRecordWithVersion = 0xFF;
constexpr int32_t kMovieRecordVersion = 1;
constexpr const char* kMovieAtlasExtension = ".bik_atlas";
constexpr size_t kMovieAtlasVersionBytes = 4;

// "NAME" or "NAME:SCALE": a movie record with its version and scale.
bool MovieRecord(const std::string& argument, std::vector<uint8_t>& record)
{
    const size_t colon = argument.find(':');
    const std::string name = argument.substr(0, colon);
    float scale = 1.0f;
    if (colon != std::string::npos)
    {
        char* end = nullptr;
        scale = std::strtof(argument.c_str() + colon + 1, &end);
        if (*end != '\0' || !(scale > 0.0f))
            return false;
    }
    if (name.empty())
        return false;
    record = {kMovieRecord, kMovieRecordWithVersion};
    PutBig(record, kMovieRecordVersion);
    record.push_back(0);
    uint32_t bits = 0;
    std::memcpy(&bits, &scale, sizeof(bits));
    PutBig(record, bits);
    PutName(record, name);
    return true;
}

// The movie-atlas record of a ".bik_atlas" file: the file is one atlas body (version, movie name,
// sizes), carried as it is.
bool MovieAtlasRecord(const std::string& path, std::vector<uint8_t>& record)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t suffix = std::strlen(kMovieAtlasExtension);
    if (!in.is_open() || file.size() <= kMovieAtlasVersionBytes || path.size() <= suffix ||
        path.compare(path.size() - suffix, suffix, kMovieAtlasExtension) != 0)
    {
        std::fprintf(stderr, "cannot read the movie atlas %s\n", path.c_str());
        return false;
    }
    record = {kMovieAtlasRecord};
    PutBig(record, static_cast<uint32_t>(file.size()));
    record.insert(record.end(), file.begin(), file.end());
    return true;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: PackageWriter OUT_DIR NAME [--lz4|--lzf] [--manifest] [--version N] [--include NAME]... "
                 "[--atlas ATLAS --root DIR IMG...] [--root DIR IMG...] [--movie NAME[:SCALE]]... "
                 "[--movie-atlas FILE]... [--volume NAME=FILE]...\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string outDir = argv[1];
    const std::string name = argv[2];
    vel::PackageCompression compression = vel::PackageCompression::None;
    uint32_t version = 5;
    bool manifest = false;
    vel::PackageWriter writer;
    std::string atlas;
    std::string root;
    std::vector<vel::PackageImage> atlasImages;
    auto finishAtlas = [&]() {
        if (atlas.empty())
            return true;
        const bool packed = writer.AddAtlas(atlas, atlasImages);
        if (!packed)
            std::fprintf(stderr, "the images of %s do not fit one atlas\n", atlas.c_str());
        atlas.clear();
        atlasImages.clear();
        return packed;
    };
    for (int i = 3; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--lz4")
            compression = vel::PackageCompression::Lz4;
        else if (arg == "--lzf")
            compression = vel::PackageCompression::Lzf;
        else if (arg == "--manifest")
            manifest = true;
        else if (arg == "--version" && hasValue)
            version = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--include" && hasValue)
            writer.AddInclude(argv[++i]);
        else if ((arg == "--movie" || arg == "--movie-atlas") && hasValue)
        {
            std::vector<uint8_t> record;
            const bool made = arg == "--movie" ? MovieRecord(argv[++i], record) : MovieAtlasRecord(argv[++i], record);
            if (!made)
                return arg == "--movie" ? Usage() : 2;
            writer.AddRawRecord(record);
        }
        else if (arg == "--volume" && hasValue)
        {
            const std::string volume = argv[++i];
            const size_t equals = volume.find('=');
            if (equals == std::string::npos || equals == 0 || equals + 1 == volume.size())
                return Usage();
            const std::string file = volume.substr(equals + 1);
            const size_t slash = file.find_last_of('/');
            vel::PackageImage strip;
            if (!LoadImage(slash == std::string::npos ? "." : file.substr(0, slash),
                           slash == std::string::npos ? file : file.substr(slash + 1), strip) ||
                !writer.AddVolumeTexture(volume.substr(0, equals), strip, vel::GetColorGradingEdge(file)))
                return 2;
        }
        else if (arg == "--atlas" && hasValue)
        {
            if (!finishAtlas())
                return 2;
            atlas = argv[++i];
            root.clear();
        }
        else if (arg == "--root" && hasValue)
        {
            if (!root.empty() && !finishAtlas())
                return 2;
            root = argv[++i];
        }
        else if (arg.rfind("--", 0) == 0 || root.empty())
            return Usage();
        else
        {
            vel::PackageImage image;
            if (!LoadImage(root, arg, image))
                return 2;
            if (atlas.empty())
                writer.AddTexture(image);
            else
                atlasImages.push_back(std::move(image));
        }
    }
    if (!finishAtlas())
        return 2;
    std::string error;
    if (!writer.Write(outDir, name, compression, version, error) ||
        (manifest && !writer.WriteManifest(outDir, name, version, error)))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    return 0;
}
