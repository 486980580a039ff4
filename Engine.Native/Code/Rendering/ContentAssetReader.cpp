/*
 * Turns the bytes of compiled content files into renderer textures and sprite fonts.
 * ReadContentFileHeader yields the format version that the font reader needs to know how its lists
 * are encoded. The texture readers share one path: ReadTextureRecord checks the header fields,
 * ReadPixelData allocates and fills the buffer, and the renderer creates the object from it. A
 * font runs the 2D texture path first, then reads its tables, so a failure after that point has to
 * remove the texture again. All reads go forward through the stream, so their order is the file
 * format.
 */
#include "Code/Rendering/ContentAssetReader.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/Serialization/ContentReader.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <cstring>
#include <vector>

namespace vel
{
namespace
{
// The header fields in file order. They stay signed as read, so that a negative value can be
// recognised and refused before any cast to unsigned.
struct TextureRecord
{
    int32_t mFormat = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mLevelsOrDepth = 0;  // mip levels of a 2D texture, slices of a 3D one
    int32_t mLength = 0;
};

// Keeps a null name out of the %s of the log calls.
const char* Named(const char* name)
{
    return name ? name : "";
}

// Rounds up, since a partly covered block is stored whole: 5 texels in blocks of 4 give (5 + 3) /
// 4 = 2.
uint32_t BlocksAcross(uint32_t texels, uint32_t blockSize)
{
    return (texels + blockSize - 1) / blockSize;
}

// Counts the halvings of the longer side down to 1, plus the base level: 256 x 64 halves 8 times
// and gives 9 levels.
uint32_t MaxMipLevels(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    for (uint32_t size = width > height ? width : height; size > 1; size >>= 1)
        ++levels;
    return levels;
}

// Bytes of every mip level of a 2D texture, or of every slice of a 3D one (which has one level).
uint64_t ExpectedDataSize(const TextureRecord& record, const SurfaceFormatBlock& block, bool volume)
{
    uint32_t width = static_cast<uint32_t>(record.mWidth);
    uint32_t height = static_cast<uint32_t>(record.mHeight);
    // The leading uint64_t makes the whole product 64-bit. A volume of 2048 texels a side has 2^33
    // texels, which would already overflow 32 bits.
    if (volume)
        return uint64_t{BlocksAcross(width, block.mSize)} * BlocksAcross(height, block.mSize) * block.mBytes *
               static_cast<uint32_t>(record.mLevelsOrDepth);
    // For 8 x 8 texels in 4 x 4 blocks of 16 bytes, four levels take 64 + 16 + 16 + 16 = 112
    // bytes, because the 2 x 2 and 1 x 1 levels still fill a block each.
    uint64_t total = 0;
    for (int32_t level = 0; level < record.mLevelsOrDepth; ++level)
    {
        // The shorter side reaches 0 before the longer one does, as 2 >> 2 does in an 8 x 2
        // texture, and is held at 1. The level count was limited beforehand, so the shift stays
        // far below 32.
        uint32_t levelWidth = width >> level ? width >> level : 1;
        uint32_t levelHeight = height >> level ? height >> level : 1;
        total += uint64_t{BlocksAcross(levelWidth, block.mSize)} * BlocksAcross(levelHeight, block.mSize) *
                 block.mBytes;
    }
    return total;
}

bool IsInRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

// Reads the five header fields and checks them against the format and the bytes that follow.
bool ReadTextureRecord(IStream& stream, const char* name, bool volume, TextureRecord& record,
                       SurfaceFormatBlock& block)
{
    if (!ReadContentInt32(stream, record.mFormat) || !ReadContentInt32(stream, record.mWidth) ||
        !ReadContentInt32(stream, record.mHeight) || !ReadContentInt32(stream, record.mLevelsOrDepth) ||
        !ReadContentInt32(stream, record.mLength))
    {
        VEL_LOG(kLogError, "Texture %s: the record ends inside its header", Named(name));
        return false;
    }
    if (!GetSurfaceFormatBlock(static_cast<SurfaceFormat>(record.mFormat), block))
    {
        VEL_LOG(kLogError, "Texture %s: unknown surface format %d", Named(name), record.mFormat);
        return false;
    }
    // Sizes are checked before anything is computed from them: past this point both are positive
    // and bounded, which the casts to unsigned and the size arithmetic below rely on.
    int32_t maxSize = volume ? kMaxTexture3DSize : kMaxTexture2DSize;
    if (!IsInRange(record.mWidth, 1, maxSize) || !IsInRange(record.mHeight, 1, maxSize))
    {
        VEL_LOG(kLogError, "Texture %s: size %d x %d is outside 1 to %d", Named(name), record.mWidth, record.mHeight,
                maxSize);
        return false;
    }
    // Applies to the base size alone. Smaller mip levels may fall below a block, and BlocksAcross
    // rounds those up.
    if (block.mSize > 1 && (record.mWidth % block.mSize != 0 || record.mHeight % block.mSize != 0))
    {
        VEL_LOG(kLogError, "Texture %s: compressed size %d x %d is not a multiple of %u", Named(name), record.mWidth,
                record.mHeight, block.mSize);
        return false;
    }
    // The same field has two limits: a volume's depth is bounded like its sides, a 2D texture's
    // levels by the length of its full mip chain.
    int32_t maxLevels = volume ? kMaxTexture3DSize
                               : static_cast<int32_t>(MaxMipLevels(static_cast<uint32_t>(record.mWidth),
                                                                   static_cast<uint32_t>(record.mHeight)));
    if (!IsInRange(record.mLevelsOrDepth, 1, maxLevels))
    {
        VEL_LOG(kLogError, "Texture %s: %s %d is outside 1 to %d", Named(name), volume ? "depth" : "mip level count",
                record.mLevelsOrDepth, maxLevels);
        return false;
    }
    uint64_t expected = ExpectedDataSize(record, block, volume);
    uint64_t remaining = GetRemainingBytes(stream);
    // A length above the expected size is accepted as long as the stream holds it. The surplus is
    // read with the pixel data, which leaves the stream at the end of the record for whatever
    // follows, such as a font's tables.
    if (record.mLength < 0 || static_cast<uint64_t>(record.mLength) < expected ||
        static_cast<uint64_t>(record.mLength) > remaining)
    {
        VEL_LOG(kLogError, "Texture %s: data length %d does not hold the %llu bytes of the texture or exceeds the %llu "
                "bytes left", Named(name), record.mLength, static_cast<unsigned long long>(expected),
                static_cast<unsigned long long>(remaining));
        return false;
    }
    return true;
}

// The pixel data of a checked record, in one tagged allocation that the renderer takes over.
uint8_t* ReadPixelData(IStream& stream, const char* name, const TextureRecord& record)
{
    size_t imageLength = static_cast<size_t>(record.mLength);
    uint8_t* imageData = static_cast<uint8_t*>(VEL_ALLOC(imageLength));
    VEL_ASSERT_MSG(imageData != nullptr, "OOM");
    if (!imageData)
        return nullptr;
    // The length was already compared with the bytes left, so a short read means the stream itself
    // failed. The buffer has no other owner yet and is freed here.
    size_t bytesRead = stream.Read(imageData, imageLength);
    VEL_ASSERT(bytesRead == imageLength);
    if (bytesRead != imageLength)
    {
        VEL_LOG(kLogError, "Texture %s: read %zu of %zu bytes of pixel data", Named(name), bytesRead, imageLength);
        VEL_FREE(imageData);
        return nullptr;
    }
    return imageData;
}

// The reader index of the older format, read and not used.
bool SkipReaderIndex(IStream& stream, int32_t version)
{
    uint32_t index = 0;
    // From the version with 7-bit counts on there is no index, and the short-circuit returns true
    // without touching the stream.
    return version >= kContentVersion7BitCounts || Read7BitEncodedInt(stream, index);
}

// Reads one list of a font record, with minElementSize being the fewest bytes an element can take
// in the file. On failure the list may hold the elements read so far, so the caller has to discard
// it.
template <typename T, typename ReadElement>
bool ReadContentList(IStream& stream, int32_t version, size_t minElementSize, std::vector<T>& list,
                     ReadElement readElement)
{
    uint32_t count = 0;
    if (!SkipReaderIndex(stream, version) || !ReadContentCount(stream, version, count))
        return false;
    // Checked before reserve so that a damaged count cannot ask for a huge allocation. Dividing
    // avoids the overflow that count * minElementSize could have: with 100 bytes left and 16-byte
    // rectangles, 6 pass and 7 are refused.
    if (count > GetRemainingBytes(stream) / minElementSize)
        return false;
    list.clear();
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        T element{};
        if (!readElement(stream, element))
            return false;
        list.push_back(element);
    }
    return true;
}

// The tables of a font in file order. The vectors run in parallel: index i in bounds, croppings
// and kernings describes mCharacters[i].
struct FontContent
{
    std::vector<Rectangle> mBounds;
    std::vector<Rectangle> mCroppings;
    std::vector<uint32_t> mCharacters;
    int32_t mLineSpacing = 0;
    float mSpacing = 0.0f;
    int32_t mFontSize = 0;
    std::vector<Vector3> mKernings;
    uint32_t mDefaultCharacter = 0;
};

// Sizes in the file, four and three 4-byte values, used to bound the list counts.
constexpr size_t kRectangleBytes = 16;
constexpr size_t kVector3Bytes = 12;

// Everything of a font record after its texture.
bool ReadFontTables(IStream& stream, int32_t version, FontContent& font)
{
    // The || chain is the file order and stops at the first failure; moving an entry would make
    // all later fields read the wrong bytes. Characters pass 1 as their minimum, so their count is
    // bounded by the bytes left.
    if (!ReadContentList(stream, version, kRectangleBytes, font.mBounds, ReadContentRectangle) ||
        !ReadContentList(stream, version, kRectangleBytes, font.mCroppings, ReadContentRectangle) ||
        !ReadContentList(stream, version, 1, font.mCharacters, ReadContentChar) ||
        !ReadContentInt32(stream, font.mLineSpacing) || !ReadContentFloat(stream, font.mSpacing) ||
        !ReadContentInt32(stream, font.mFontSize) ||
        !ReadContentList(stream, version, kVector3Bytes, font.mKernings, ReadContentVector3))
        return false;
    uint8_t hasDefault = 0;
    if (stream.Read(&hasDefault, 1) != 1)
        return false;
    uint8_t defaultCharacter = 0;
    // The byte exists only when the flag is set. Without it nothing more is read and the default
    // character stays 0.
    if (hasDefault != 0 && stream.Read(&defaultCharacter, 1) != 1)
        return false;
    font.mDefaultCharacter = defaultCharacter;
    return true;
}
}  // namespace

bool ReadContentFileHeader(IStream& stream, const char* name, int32_t& version)
{
    constexpr char kMagic[] = {'X', 'N', 'B'};
    constexpr size_t kVersionByte = 4;
    constexpr size_t kFlagsByte = 5;
    constexpr uint8_t kFirstVersion = 5;
    constexpr uint8_t kLastVersion = 6;
    uint8_t header[kContentFileHeaderBytes] = {};
    // Takes all 10 bytes, including the unused size at the end, so that the stream stands at the
    // first byte after the header.
    if (stream.Read(header, sizeof(header)) != sizeof(header))
    {
        VEL_LOG(kLogError, "Content file %s ends inside its header", Named(name));
        return false;
    }
    const uint8_t platform = header[3];
    const bool knownPlatform = platform == 'w' || platform == 'x' || platform == 'm' || platform == 'p';
    // Comes before the flags and version checks, so that a foreign file is reported as such and
    // not as one with odd flags.
    if (memcmp(header, kMagic, sizeof(kMagic)) != 0 || !knownPlatform)
    {
        VEL_LOG(kLogError, "Content file %s is not a compiled content file", Named(name));
        return false;
    }
    if (header[kFlagsByte] != 0)
    {
        VEL_LOG(kLogError, "Content file %s has unsupported flags %u", Named(name), header[kFlagsByte]);
        VEL_REPORT("flags == 0", nullptr, "Unsupported flags");
        return false;
    }
    if (header[kVersionByte] < kFirstVersion || header[kVersionByte] > kLastVersion)
    {
        VEL_LOG(kLogError, "Content file %s has format version %u; versions 5 and 6 are read", Named(name),
                header[kVersionByte]);
        return false;
    }
    // Written on success only; after a false return the caller's value is unchanged.
    version = header[kVersionByte];
    return true;
}

Texture2D* ReadTexture2DAssetContent(IStream& stream, const char* name)
{
    TextureRecord record;
    SurfaceFormatBlock block;
    if (!ReadTextureRecord(stream, name, false, record, block))
        return nullptr;
    uint8_t* imageData = ReadPixelData(stream, name, record);
    if (!imageData)
        return nullptr;
    // From here the buffer belongs to the renderer, so it is not freed on this path.
    return ForgeRenderer::CreateTexture2D(record.mWidth, record.mHeight, static_cast<SurfaceFormat>(record.mFormat),
                                          imageData, static_cast<uint32_t>(record.mLength), name, 0,
                                          static_cast<uint32_t>(record.mLevelsOrDepth), false);
}

Texture3D* ReadTexture3DAssetContent(IStream& stream, const char* name)
{
    TextureRecord record;
    SurfaceFormatBlock block;
    if (!ReadTextureRecord(stream, name, true, record, block))
        return nullptr;
    uint8_t* imageData = ReadPixelData(stream, name, record);
    if (!imageData)
        return nullptr;
    // The field that holds mip levels in a 2D record is passed here as the depth.
    return ForgeRenderer::CreateTexture3D(record.mWidth, record.mHeight, record.mLevelsOrDepth,
                                          static_cast<SurfaceFormat>(record.mFormat), imageData,
                                          static_cast<uint32_t>(record.mLength), name);
}

SpriteFont* ReadSpriteFontContent(IStream& stream, const char* name, int32_t version)
{
    if (!SkipReaderIndex(stream, version))
    {
        VEL_LOG(kLogError, "Font %s: the record ends before its texture", Named(name));
        return nullptr;
    }
    // The texture comes first in the record, so it is created before the tables can be checked.
    // Each failure below therefore removes it before returning null.
    Texture2D* texture = ReadTexture2DAssetContent(stream, name);
    if (!texture)
    {
        VEL_LOG(kLogError, "Font %s: the glyph texture could not be read", Named(name));
        return nullptr;
    }
    FontContent content;
    if (!ReadFontTables(stream, version, content))
    {
        VEL_LOG(kLogError, "Font %s: a glyph table is cut short or counts more entries than the file holds",
                Named(name));
        ForgeRenderer::RemoveTexture(texture, false);
        return nullptr;
    }
    size_t characters = content.mCharacters.size();
    // Longer tables are fine, shorter ones are not, since they are indexed by character: 95
    // characters with 96 croppings pass, with 94 kernings they fail.
    if (content.mBounds.size() < characters || content.mCroppings.size() < characters ||
        content.mKernings.size() < characters)
    {
        VEL_LOG(kLogError, "Font %s: %zu characters, but %zu bounds, %zu croppings and %zu kernings", Named(name),
                characters, content.mBounds.size(), content.mCroppings.size(), content.mKernings.size());
        ForgeRenderer::RemoveTexture(texture, false);
        return nullptr;
    }
    // Taken last, once the content has passed its checks, so that no earlier failure has a font
    // object to give back.
    SpriteFont* font = TextureHandleManager::AllocateSpriteFont();
    if (!font)
    {
        VEL_LOG(kLogError, "Font %s: no font object is free", Named(name));
        ForgeRenderer::RemoveTexture(texture, false);
        return nullptr;
    }
    font->Init(texture, content.mBounds, content.mCroppings, content.mCharacters, content.mLineSpacing,
               content.mSpacing, content.mKernings, content.mDefaultCharacter, content.mFontSize, name);
    return font;
}

}  // namespace vel
