// Writes a texture package from PNG files.
//   PackageWriter OUT_DIR NAME [--lz4|--lzf] [--manifest] [--version N] [--include NAME]...
//                 [--atlas ATLAS --root DIR IMG...] [--root DIR IMG...]
// Images after "--root DIR" are named by their path below DIR without the extension; after
// "--atlas ATLAS --root DIR" they are packed into the atlas texture ATLAS, else each becomes a
// loose texture. --manifest also writes NAME.pkg_manifest. Exit status 0 on success, 1 on a usage error, 2 when an image or the package
// cannot be read or written.
#include "Code/Helpers/PackageWriter.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
    image.mName = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? relative.substr(0, dot)
                                                                                           : relative;
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: PackageWriter OUT_DIR NAME [--lz4|--lzf] [--manifest] [--version N] [--include NAME]... "
                         "[--atlas ATLAS --root DIR IMG...] [--root DIR IMG...]\n");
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
