#pragma once
// Texture packages built in memory for the asset manager's tests: records of the package format
// and whole files (raw, LZ4 or LZF chunks), and a fixture that loads them from a temporary package
// directory.
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Serialization/ContentFixtures.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Support/HeadlessRenderer.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <lz4.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace vel::test
{

class PackageBytes
{
public:
    PackageBytes& U8(uint8_t value)
    {
        mBytes.push_back(value);
        return *this;
    }
    PackageBytes& I32(int32_t value)
    {
        const uint32_t bits = static_cast<uint32_t>(value);
        for (int shift = 24; shift >= 0; shift -= 8)
            mBytes.push_back(static_cast<uint8_t>(bits >> shift));
        return *this;
    }
    PackageBytes& LittleI32(int32_t value)
    {
        const uint32_t bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            mBytes.push_back(static_cast<uint8_t>(bits >> shift));
        return *this;
    }
    PackageBytes& F32(float value)
    {
        int32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        return I32(bits);
    }
    PackageBytes& String(const std::string& text)
    {
        uint32_t count = static_cast<uint32_t>(text.size());
        do
        {
            mBytes.push_back(static_cast<uint8_t>((count & 0x7F) | (count > 0x7F ? 0x80 : 0)));
            count >>= 7;
        } while (count != 0);
        mBytes.insert(mBytes.end(), text.begin(), text.end());
        return *this;
    }
    PackageBytes& Bytes(const std::vector<uint8_t>& bytes)
    {
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const std::vector<uint8_t>& Get() const { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

// A compiled content file holding a colour texture of the size.
inline std::vector<uint8_t> TextureContent(int32_t width, int32_t height)
{
    ContentBytes content;
    content.Raw("XNBw").U8(5).U8(0).I32(0);
    AppendTexture(content, kFormatColor, width, height, 1, width * height * 4);
    return content.Get();
}

// The body of a named texture (record 0xAD without its type byte).
inline PackageBytes& NamedTexture(PackageBytes& out, const std::string& name, int32_t width, int32_t height)
{
    const std::vector<uint8_t> content = TextureContent(width, height);
    return out.String(name).I32(static_cast<int32_t>(content.size())).Bytes(content);
}

struct AtlasEntryFixture
{
    std::string mName;
    int32_t mRect[4];
    uint8_t mFlags = 0;
};

// An atlas record of version 4 whose texture is embedded (`atlasName`, the size given).
inline PackageBytes& Atlas(PackageBytes& out, const std::vector<AtlasEntryFixture>& entries, const std::string& atlasName,
                           int32_t width, int32_t height)
{
    PackageBytes body;
    body.I32(PackageConstants::AtlasMagic).I32(4).I32(static_cast<int32_t>(entries.size()));
    for (const AtlasEntryFixture& e : entries)
    {
        body.String(e.mName).I32(e.mRect[0]).I32(e.mRect[1]).I32(e.mRect[2]).I32(e.mRect[3]);
        body.I32(0).I32(0).I32(e.mRect[2]).I32(e.mRect[3]).F32(1.0f).F32(1.0f).U8(e.mFlags).I32(0);
    }
    out.U8(static_cast<uint8_t>(PackageRecord::TextureAtlas)).I32(static_cast<int32_t>(body.Get().size()));
    out.Bytes(body.Get()).U8(PackageConstants::TextureSentinel);
    return NamedTexture(out, atlasName, width, height);
}

enum class Packing
{
    Raw,
    Lz4,
    Lzf,
    Both,  // both compression bits set: read as LZF
};

// Literal runs only: a valid LZF block of the data.
inline std::vector<uint8_t> LzfLiterals(const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < data.size(); i += 32)
    {
        const size_t run = std::min<size_t>(32, data.size() - i);
        out.push_back(static_cast<uint8_t>(run - 1));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                   data.begin() + static_cast<std::ptrdiff_t>(i + run));
    }
    return out;
}

// A whole package file of one chunk holding `records` (the end-of-file record is added).
inline std::vector<uint8_t> PackageFile(const PackageBytes& records, Packing packing, uint32_t version = 5)
{
    std::vector<uint8_t> chunk = records.Get();
    chunk.push_back(static_cast<uint8_t>(PackageRecord::EndOfFile));
    uint32_t header = version;
    if (packing == Packing::Lz4)
        header |= PackageConstants::Lz4Bit;
    if (packing == Packing::Lzf)
        header |= PackageConstants::LzfBit;
    if (packing == Packing::Both)
        header |= PackageConstants::Lz4Bit | PackageConstants::LzfBit;
    PackageBytes file;
    file.I32(static_cast<int32_t>(header));
    if (packing == Packing::Raw)
        return file.Bytes(chunk).Get();
    std::vector<uint8_t> packed;
    if (packing == Packing::Lz4)
    {
        packed.resize(static_cast<size_t>(LZ4_compressBound(static_cast<int>(chunk.size()))));
        const int size = LZ4_compress_default(reinterpret_cast<const char*>(chunk.data()),
                                              reinterpret_cast<char*>(packed.data()), static_cast<int>(chunk.size()),
                                              static_cast<int>(packed.size()));
        packed.resize(static_cast<size_t>(size));
    }
    else
        packed = LzfLiterals(chunk);
    return file.U8(1).I32(static_cast<int32_t>(packed.size())).Bytes(packed).Get();
}

// Packages written into a temporary package directory and loaded by a manager of their own on the
// headless renderer.
class PackageDirectoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mRenderer.Start());
        mSavedDirectory = FileSystem::GetResourceDirectory(kResourcePackages1080);
        FileSystem::SetResourceDirectory(kResourcePackages1080, mDir.Path());
        GameAssetManager::Initialize(&mAssets, kResourcePackages1080);
    }
    void TearDown() override
    {
        mAssets.Dispose();
        FileSystem::SetResourceDirectory(kResourcePackages1080, mSavedDirectory);
        mRenderer.Stop();
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream file(mDir.File(name + ".pkg"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    HeadlessRenderer mRenderer;
    TempDir mDir;
    std::string mSavedDirectory;
    GameAssetManager mAssets;
};

}  // namespace vel::test
