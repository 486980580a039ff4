#pragma once
// Writes texture packages that GameAssetManager reads (the format is described in
// GameAssetManager.h): loose textures, atlases of packed images with their entries (version 4),
// volume textures (colour-grading tables) and includes, in raw, LZ4 or LZF chunks. Records are
// gathered whole and cut into chunks on the reader's grid; a record larger than a chunk is
// refused. Used by the package tool and by tests.
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

// RGBA8 pixels, rows top to bottom.
struct PackageImage
{
    std::string mName;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<uint8_t> mPixels;
};

enum class PackageCompression : uint8_t
{
    None,
    Lz4,
    Lzf,
};

// Compresses `input` as one LZF block (greedy, 8 KiB window).
std::vector<uint8_t> CompressLzf(const std::vector<uint8_t>& input);

class PackageWriter
{
public:
    void AddInclude(const std::string& package);
    // A loose texture record under the image's name.
    void AddTexture(const PackageImage& image);
    // A volume texture record (a colour-grading table) named `name`, made from a strip of `edge`
    // square slices side by side as the live loader makes it (BuildColorGradingVolume); false,
    // after its error line, when the strip is too small for the edge.
    bool AddVolumeTexture(const std::string& name, const PackageImage& strip, int32_t edge);
    // Packs the images into one texture named `atlasName` (trimmed of fully transparent borders)
    // and writes an atlas record of their entries; false when they do not fit 4096 x 4096.
    bool AddAtlas(const std::string& atlasName, const std::vector<PackageImage>& images);
    // A record written as given (type byte first), for tests of the reader.
    void AddRawRecord(const std::vector<uint8_t>& record);

    // The whole file; empty (with `error` set) when a record does not fit a chunk.
    std::vector<uint8_t> Build(PackageCompression compression, uint32_t version, std::string& error) const;
    // The manifest: the includes and the atlases' entries, never compressed.
    std::vector<uint8_t> BuildManifest(uint32_t version) const;
    // Writes "<directory>/<name>.pkg".
    bool Write(const std::string& directory, const std::string& name, PackageCompression compression, uint32_t version,
               std::string& error) const;

    bool WriteManifest(const std::string& directory, const std::string& name, uint32_t version,
                       std::string& error) const;

private:
    std::vector<std::vector<uint8_t>> mRecords;
    std::vector<std::vector<uint8_t>> mManifestRecords;
};

}  // namespace vel
