/*
 * Gathers finished record byte strings in memory, then lays them out as a package file or as its
 * smaller manifest. The adding methods each build a whole record, type byte first, and append it
 * in call order; includes and atlases also leave an entry in the manifest list. Nothing touches
 * the disk until a write call, and building is const, so one writer can be written several times
 * with different compression. Integers that frame records are big-endian, while the texture
 * content embedded inside them uses little-endian fields.
 */
#include "Code/Helpers/PackageWriter.h"

#include "Code/Helpers/GameAssetManager.h"
#include "Platform/Os/Memory.h"

#include <lz4.h>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace vel
{
namespace
{

constexpr int32_t kMaxAtlasSide = 4096;
// A literal run is announced by one control byte holding the run length less one, and values from
// 32 up mean a match, so 32 bytes (stored as 31) is the longest run.
constexpr size_t kLzfMaxLiteral = 32;
// The distance is stored less one in 13 bits, five in the control byte and eight in a byte of its
// own, which covers 1 to 8192.
constexpr size_t kLzfMaxDistance = 8192;
constexpr size_t kLzfMaxLength = 264;  // 7 + 255 + 2

// Append-only byte buffer in which records and whole files are put together. The writing order is
// the format, so calls must follow the order in which the fields are read.
class PackageRecordBytes
{
public:
    void U8(uint8_t value) { mBytes.push_back(value); }
    // Most significant byte first: 0x01020304 is written 01 02 03 04. Shifting an unsigned copy
    // keeps negative values well defined.
    void I32(int32_t value)
    {
        const uint32_t bits = static_cast<uint32_t>(value);
        for (int shift = 24; shift >= 0; shift -= 8)
            mBytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
    // Least significant byte first, for the fields inside a texture content file.
    void LittleI32(int32_t value)
    {
        const uint32_t bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            mBytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
    // Writes the float's bit pattern in big-endian order, so 1.0f (0x3F800000) becomes 3F 80 00
    // 00.
    void F32(float value)
    {
        int32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        I32(bits);
    }
    // The byte count comes first, seven bits at a time from the low end, with the top bit set
    // while more follow. A length of 300 gives AC 02: 300 & 0x7F is 0x2C plus the 0x80 flag, then
    // 300 >> 7 is 2. The do loop makes an empty string still write its single 0 byte.
    void String(const std::string& text)
    {
        uint32_t count = static_cast<uint32_t>(text.size());
        do
        {
            mBytes.push_back(static_cast<uint8_t>((count & 0x7F) | (count > 0x7F ? 0x80 : 0)));
            count >>= 7;
        } while (count != 0);
        mBytes.insert(mBytes.end(), text.begin(), text.end());
    }
    void Bytes(const std::vector<uint8_t>& bytes) { mBytes.insert(mBytes.end(), bytes.begin(), bytes.end()); }
    // Gives access to the buffer itself, so a caller can move the bytes out; do that last, as the
    // buffer's contents are gone afterwards.
    std::vector<uint8_t>& Get() { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

// Format 0 holds its texels blue, green, red, alpha in memory order, so the image's red and blue
// change places on the way in.
std::vector<uint8_t> ColourTexels(const PackageImage& image)
{
    // Works on a copy, since the caller's image stays const and keeps its red-first order.
    std::vector<uint8_t> texels = image.mPixels;
    for (size_t i = 0; i + 3 < texels.size(); i += 4)
        std::swap(texels[i], texels[i + 2]);
    return texels;
}

// A compiled content file of one colour texture: one level of a 2D texture (`levelsOrDepth` 1)
// or a volume of that depth, its texels already in memory order.
std::vector<uint8_t> TextureContentFile(int32_t width, int32_t height, int32_t levelsOrDepth,
                                        const std::vector<uint8_t>& texels)
{
    PackageRecordBytes out;
    for (char c : std::string("XNBw"))
        out.U8(static_cast<uint8_t>(c));
    out.U8(5);
    out.U8(0);
    // Placeholder for the total size, filled in once the texels have been appended.
    out.LittleI32(0);
    out.LittleI32(0);  // colour
    out.LittleI32(width);
    out.LittleI32(height);
    out.LittleI32(levelsOrDepth);
    out.LittleI32(static_cast<int32_t>(texels.size()));
    out.Bytes(texels);
    std::vector<uint8_t> bytes = std::move(out.Get());
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    // Offset 6 is just past the four letters and two single bytes. The size counts the whole
    // content file, its own header included: 30 header bytes plus the texels, so a 2 x 2 image
    // gives 30 + 16 = 46.
    std::memcpy(bytes.data() + 6, &size, sizeof(size));
    return bytes;
}

// The part shared by loose, atlas and volume textures: name, content length, content. The caller
// writes the type byte or sentinel before it.
void NamedContentBody(PackageRecordBytes& out, const std::string& name, const std::vector<uint8_t>& content)
{
    out.String(name);
    out.I32(static_cast<int32_t>(content.size()));
    out.Bytes(content);
}

void NamedTextureBody(PackageRecordBytes& out, const PackageImage& image)
{
    NamedContentBody(out, image.mName, TextureContentFile(image.mWidth, image.mHeight, 1, ColourTexels(image)));
}

// Position and size, in source image pixels, of the part of an image that is kept.
struct PackageTrimBox
{
    int32_t mLeft = 0;
    int32_t mTop = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

// The smallest box holding every pixel with alpha; a wholly transparent image keeps one pixel.
PackageTrimBox TrimTransparentBorder(const PackageImage& image)
{
    // The box starts inside out, so the first visible pixel sets all four edges and a right edge
    // still at -1 means none was found. Visible columns 3 to 6 give left 3 and width 6 - 3 + 1 =
    // 4.
    int32_t left = image.mWidth;
    int32_t top = image.mHeight;
    int32_t right = -1;
    int32_t bottom = -1;
    for (int32_t y = 0; y < image.mHeight; ++y)
        for (int32_t x = 0; x < image.mWidth; ++x)
            if (image.mPixels[(static_cast<size_t>(y) * image.mWidth + x) * 4 + 3] != 0)
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // A 1 x 1 box keeps the image in the atlas with an entry of its own. AddAtlas copies that
    // pixel, so an image must have at least one.
    if (right < 0)
        return PackageTrimBox{0, 0, 1, 1};
    return PackageTrimBox{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

// Walks the input once, taking the latest earlier spot with the same three-byte hash as its one
// match candidate. Eight bytes of 'a' become 00 61 A0 00: one literal, then a match of length 7 at
// distance 1. Empty input gives empty output.
std::vector<uint8_t> CompressLzf(const std::vector<uint8_t>& input)
{
    std::vector<uint8_t> out;
    std::vector<int64_t> lastSeen(1 << 14, -1);
    size_t literalStart = 0;
    // Writes the pending bytes from literalStart up to end, in runs of at most 32, and moves
    // literalStart along. Forty pending bytes become a run of 32 (control 31) and one of 8
    // (control 7); with nothing pending it writes nothing.
    auto flushLiterals = [&](size_t end) {
        while (literalStart < end)
        {
            const size_t run = std::min(kLzfMaxLiteral, end - literalStart);
            out.push_back(static_cast<uint8_t>(run - 1));
            out.insert(out.end(), input.begin() + static_cast<std::ptrdiff_t>(literalStart),
                       input.begin() + static_cast<std::ptrdiff_t>(literalStart + run));
            literalStart += run;
        }
    };
    size_t i = 0;
    while (i + 3 <= input.size())
    {
        // Mixes three bytes into a 14-bit slot number, matching the 1 << 14 entries of lastSeen.
        // The multiplication is done before the shift.
        const uint32_t key =
            (uint32_t(input[i]) << 16 | uint32_t(input[i + 1]) << 8 | input[i + 2]) * 2654435761u >> 18;
        const int64_t candidate = lastSeen[key];
        lastSeen[key] = static_cast<int64_t>(i);
        // Different byte triples can share a slot, so the bytes themselves are compared before the
        // candidate is used. An older spot beyond the distance limit could not be encoded.
        if (candidate >= 0 && i - static_cast<size_t>(candidate) <= kLzfMaxDistance &&
            std::memcmp(&input[i], &input[static_cast<size_t>(candidate)], 3) == 0)
        {
            size_t length = 3;
            const size_t limit = std::min(kLzfMaxLength, input.size() - i);
            // The match may run past i into the bytes it is describing, which is how a short
            // pattern repeats; a decoder copying byte by byte reproduces it.
            while (length < limit && input[i + length] == input[static_cast<size_t>(candidate) + length])
                ++length;
            // Literals before the match must go out first, as the decoder rebuilds the data in
            // order.
            flushLiterals(i);
            const size_t distance = i - static_cast<size_t>(candidate) - 1;
            // Matches are at least 3 long, so the stored length is at least 1 and the control byte
            // at least 32, distinct from any literal run. Length 8 stores 6 in the top three bits;
            // length 9 stores 7 there and an extra byte of 0.
            const size_t stored = length - 2;
            if (stored < 7)
                out.push_back(static_cast<uint8_t>((stored << 5) | (distance >> 8)));
            else
            {
                out.push_back(static_cast<uint8_t>((7 << 5) | (distance >> 8)));
                out.push_back(static_cast<uint8_t>(stored - 7));
            }
            out.push_back(static_cast<uint8_t>(distance & 0xFF));
            i += length;
            literalStart = i;
        }
        else
            ++i;
    }
    // Sends the tail, including the last one or two bytes that are too short to start a match.
    flushLiterals(input.size());
    return out;
}

void PackageWriter::AddInclude(const std::string& package)
{
    PackageRecordBytes out;
    out.U8(static_cast<uint8_t>(PackageRecord::Include));
    out.String(package);
    // Copied for the manifest before the next line moves the buffer away; the order matters.
    mManifestRecords.push_back(out.Get());
    mRecords.push_back(std::move(out.Get()));
}

// Loose textures go into the package alone and leave nothing in the manifest.
void PackageWriter::AddTexture(const PackageImage& image)
{
    PackageRecordBytes out;
    out.U8(static_cast<uint8_t>(PackageRecord::Texture));
    NamedTextureBody(out, image);
    mRecords.push_back(std::move(out.Get()));
}

bool PackageWriter::AddVolumeTexture(const std::string& name, const PackageImage& strip, int32_t edge)
{
    std::vector<uint8_t> texels = ColourTexels(strip);
    // Points into texels without owning them, so texels must stay unchanged until the volume has
    // been built.
    const LooseImage image{texels.data(), strip.mWidth, strip.mHeight};
    uint8_t* volume = BuildColorGradingVolume(image, edge, name.c_str());
    if (volume == nullptr)
        return false;
    const size_t bytes = static_cast<size_t>(edge) * edge * edge * 4;
    // The returned buffer is ours to free, so its texels are copied out first. An edge of 16 gives
    // 16 * 16 * 16 * 4 = 16384 bytes.
    texels.assign(volume, volume + bytes);
    VEL_FREE(volume);
    PackageRecordBytes out;
    out.U8(static_cast<uint8_t>(PackageRecord::Texture3D));
    NamedContentBody(out, name, TextureContentFile(edge, edge, edge, texels));
    mRecords.push_back(std::move(out.Get()));
    return true;
}

// Trims, packs, copies the pixels and writes the entries, then appends to both record lists at the
// end, so a failed packing leaves the writer as it was. The size of the finished record is not
// checked until Build.
bool PackageWriter::AddAtlas(const std::string& atlasName, const std::vector<PackageImage>& images)
{
    std::vector<PackageTrimBox> boxes;
    std::vector<stbrp_rect> rects(images.size());
    for (size_t i = 0; i < images.size(); ++i)
    {
        boxes.push_back(TrimTransparentBorder(images[i]));
        // The id ties a rectangle back to its image and trim box, whatever order the rectangles
        // are in.
        rects[i].id = static_cast<int>(i);
        rects[i].w = boxes[i].mWidth;
        rects[i].h = boxes[i].mHeight;
    }
    // One node per column of the target lets stb_rect_pack work with exact widths instead of
    // rounding them up.
    std::vector<stbrp_node> nodes(kMaxAtlasSide);
    stbrp_context context;
    stbrp_init_target(&context, kMaxAtlasSide, kMaxAtlasSide, nodes.data(), static_cast<int>(nodes.size()));
    if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 0)
        return false;
    // The texture shrinks to the area in use: boxes of 10 x 5 at x 0 and 6 x 8 at x 10, both at y
    // 0, give 16 x 8. Starting from 1 keeps it non-empty even for an empty list.
    int32_t width = 1;
    int32_t height = 1;
    for (const stbrp_rect& r : rects)
    {
        width = std::max(width, r.x + r.w);
        height = std::max(height, r.y + r.h);
    }
    PackageImage atlas{atlasName, width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0)};
    PackageRecordBytes entries;
    entries.I32(PackageConstants::AtlasMagic);
    entries.I32(4);
    entries.I32(static_cast<int32_t>(images.size()));
    for (const stbrp_rect& r : rects)
    {
        const PackageImage& image = images[static_cast<size_t>(r.id)];
        const PackageTrimBox& box = boxes[static_cast<size_t>(r.id)];
        // Copied row by row because the atlas and the source image have different row lengths.
        // Pixels no box covers stay transparent black.
        for (int32_t y = 0; y < box.mHeight; ++y)
            std::memcpy(&atlas.mPixels[(static_cast<size_t>(r.y + y) * width + r.x) * 4],
                        &image.mPixels[(static_cast<size_t>(box.mTop + y) * image.mWidth + box.mLeft) * 4],
                        static_cast<size_t>(box.mWidth) * 4);
        // True when the same list holds an image with this name plus "_mask": "tree" is flagged
        // when "tree_mask" is present.
        const bool hasMask = std::any_of(images.begin(), images.end(), [&](const PackageImage& other) {
            return other.mName == image.mName + "_mask";
        });
        entries.String(image.mName);
        // Place in the atlas, trimmed size, offset of the trimmed part in the source and full
        // source size; together they let a reader put the part back where it stood in the
        // untrimmed image.
        entries.I32(r.x);
        entries.I32(r.y);
        entries.I32(box.mWidth);
        entries.I32(box.mHeight);
        entries.I32(box.mLeft);
        entries.I32(box.mTop);
        entries.I32(image.mWidth);
        entries.I32(image.mHeight);
        entries.F32(1.0f);
        entries.F32(1.0f);
        entries.U8(hasMask ? 1 : 0);
        entries.I32(0);
    }
    PackageRecordBytes out;
    out.U8(static_cast<uint8_t>(PackageRecord::TextureAtlas));
    // This length covers the entries alone, not the texture that follows them.
    out.I32(static_cast<int32_t>(entries.Get().size()));
    out.Bytes(entries.Get());
    PackageRecordBytes manifest;
    // Taken while out holds just the entries, before the texture is added. The manifest then names
    // the texture where the package embeds it.
    manifest.Bytes(out.Get());
    manifest.U8(PackageConstants::TextureRefSentinel);
    manifest.String(atlasName);
    mManifestRecords.push_back(std::move(manifest.Get()));
    out.U8(PackageConstants::TextureSentinel);
    NamedTextureBody(out, atlas);
    mRecords.push_back(std::move(out.Get()));
    return true;
}

// Nothing is checked or added to the manifest here; Build still applies its size limit to the
// record.
void PackageWriter::AddRawRecord(const std::vector<uint8_t>& record)
{
    mRecords.push_back(record);
}

std::vector<uint8_t> PackageWriter::Build(PackageCompression compression, uint32_t version, std::string& error) const
{
    // Version bits outside the mask are dropped so they cannot be mistaken for the compression
    // bits.
    uint32_t header = version & PackageConstants::VersionMask;
    if (compression == PackageCompression::Lz4)
        header |= PackageConstants::Lz4Bit;
    if (compression == PackageCompression::Lzf)
        header |= PackageConstants::LzfBit;
    PackageRecordBytes file;
    file.I32(static_cast<int32_t>(header));

    // Chunks end with an end-of-chunk record (the last with the end-of-file record) and, raw, are
    // padded to the grid so the next chunk starts where the reader looks for it.
    std::vector<std::vector<uint8_t>> chunks(1);
    // The file header shares the first grid cell, so the first chunk holds that much less.
    size_t capacity = PackageConstants::ChunkSize - PackageConstants::HeaderBytes;
    for (const std::vector<uint8_t>& record : mRecords)
    {
        // Every record is held to the smaller first-chunk limit, with one byte left for the end
        // record, so it fits whichever chunk it lands in.
        if (record.size() + 1 > PackageConstants::ChunkSize - PackageConstants::HeaderBytes)
        {
            error = "a record of " + std::to_string(record.size()) + " bytes does not fit a chunk";
            return {};
        }
        // Records are never split. If the capacity were 96, records of 60 and 35 would share a
        // chunk (60 + 35 + 1 = 96), while 60 and 36 would start a new one.
        if (chunks.back().size() + record.size() + 1 > capacity)
        {
            chunks.back().push_back(static_cast<uint8_t>(PackageRecord::EndOfChunk));
            chunks.emplace_back();
            capacity = PackageConstants::ChunkSize;
        }
        chunks.back().insert(chunks.back().end(), record.begin(), record.end());
    }
    chunks.back().push_back(static_cast<uint8_t>(PackageRecord::EndOfFile));

    for (size_t i = 0; i < chunks.size(); ++i)
    {
        std::vector<uint8_t>& chunk = chunks[i];
        const size_t gridSize =
            i == 0 ? PackageConstants::ChunkSize - PackageConstants::HeaderBytes : PackageConstants::ChunkSize;
        // Without compression a chunk has no flag or length in front, so the zero padding alone
        // puts the next one in its place. The last chunk is left unpadded.
        if (compression == PackageCompression::None)
        {
            if (i + 1 < chunks.size())
                chunk.resize(gridSize, 0);
            file.Bytes(chunk);
            continue;
        }
        std::vector<uint8_t> packed;
        if (compression == PackageCompression::Lz4)
        {
            // Room for LZ4's worst case, so incompressible data does not run out of space. A
            // failed call returns 0 and leaves packed empty, which leads to raw storage below.
            packed.resize(static_cast<size_t>(LZ4_compressBound(static_cast<int>(chunk.size()))));
            const int size = LZ4_compress_default(reinterpret_cast<const char*>(chunk.data()),
                                                  reinterpret_cast<char*>(packed.data()),
                                                  static_cast<int>(chunk.size()), static_cast<int>(packed.size()));
            packed.resize(static_cast<size_t>(std::max(size, 0)));
        }
        else
            packed = CompressLzf(chunk);
        if (packed.empty() || packed.size() >= PackageConstants::ChunkSize || packed.size() >= chunk.size())
        {
            // Stored raw: it must then fill its grid cell unless it is the last chunk.
            if (i + 1 < chunks.size())
                chunk.resize(gridSize, 0);
            file.U8(0);
            file.Bytes(chunk);
            continue;
        }
        // Flag 1 is followed by the packed length, which tells a reader where the chunk ends, so
        // it needs no padding.
        file.U8(1);
        file.I32(static_cast<int32_t>(packed.size()));
        file.Bytes(packed);
    }
    // Get returns a reference to a member, so without the move the whole file would be copied.
    return std::move(file.Get());
}

// The compression bits stay clear, and the records follow one another with no chunks or padding up
// to the end-of-file record.
std::vector<uint8_t> PackageWriter::BuildManifest(uint32_t version) const
{
    PackageRecordBytes file;
    file.I32(static_cast<int32_t>(version & PackageConstants::VersionMask));
    for (const std::vector<uint8_t>& record : mManifestRecords)
        file.Bytes(record);
    file.U8(static_cast<uint8_t>(PackageRecord::EndOfFile));
    return std::move(file.Get());
}

namespace
{
bool WritePackageBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    // The write is tried only if the file opened, and a short write counts as failure. Mode "wb"
    // empties an existing file on opening, so a failed write does not bring the old contents back.
    const bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file != nullptr)
        std::fclose(file);
    if (!written)
        error = "cannot write " + path;
    return written;
}
}  // namespace

bool PackageWriter::WriteManifest(const std::string& directory, const std::string& name, uint32_t version,
                                  std::string& error) const
{
    return WritePackageBytes(directory + "/" + name + ".pkg_manifest", BuildManifest(version), error);
}

bool PackageWriter::Write(const std::string& directory, const std::string& name, PackageCompression compression,
                          uint32_t version, std::string& error) const
{
    // The package is built before the file is opened, so a refused record leaves an existing file
    // untouched. A successful build is never empty, since it starts with the header.
    const std::vector<uint8_t> bytes = Build(compression, version, error);
    if (bytes.empty())
        return false;
    return WritePackageBytes(directory + "/" + name + ".pkg", bytes, error);
}

}  // namespace vel
