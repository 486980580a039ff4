/*
 * Turns the records of a package chunk into textures, movies, atlas entries and further packages
 * to load. An atlas record is parsed into entries, sorted into mNewMappings, mNewMips and
 * mNewSiblings, and then committed as texture handles by CommitAtlas; LinkSiblings joins related
 * textures once the chunk is read. Entries committed without a texture wait in mPendingHandles
 * until a record brings it. mContentMutex guards the content caches, and mAccessCheck the handles,
 * reference counts and waiting slots.
 */
#include "Code/Debug/Assert.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Serialization/ContentReader.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ContentAssetReader.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vel
{
namespace
{
// A font file name read from data stays inside the fonts folder: the package names' rule (no
// leading separator, no ".." segment, no ':'), and no control byte.
bool IsSafeFontFileName(std::string_view name)
{
    for (const char c : name)
    {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would
        // otherwise be negative and count as control bytes.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    return IsSafePackageName(name);
}
}  // namespace

namespace
{

// The four bytes are read as a big-endian integer and its bits are copied over, so 0x3F800000
// becomes 1.0. The value is left alone when the read fails.
bool ReadRecordFloat(IStream& stream, float& value)
{
    int32_t bits = 0;
    if (!ReadContentInt32BigEndian(stream, bits))
        return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

// Used for the version of a movie atlas record; the other integers of the records here are
// big-endian.
bool ReadRecordLittleInt32(IStream& stream, int32_t& value)
{
    return ReadContentInt32(stream, value);
}

// Both spellings of a path must give the same key: "ui\logo" and "ui/logo" are one texture. Movie
// and package names are interned without this step.
HashGuid InternSlashed(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return HashGuid::InternString(text);
}

// For a package record the stream is one chunk, so a size checked against this cannot reach past
// the chunk's data.
int64_t RecordBytesLeft(const IStream& stream)
{
    return stream.GetSize() - stream.Tell();
}

// More levels than any texture can have: a walk down a chain stops here.
constexpr int32_t kMaxMipWalk = 64;

// Bytes of one atlas entry of a version, without its name and hull points.
int64_t AtlasEntryFixedBytes(int32_t version)
{
    // Ten words, then a flag byte from version 1 and a hull point count from version 3: 40 bytes
    // for version 0, 41 for versions 1 and 2, 45 for versions 3 and 4.
    return 10 * 4 + (version >= 1 ? 1 : 0) + (version >= 3 ? 4 : 0);
}

// Two levels of one chain are the same level when both scales agree within this fraction.
constexpr float kSameMipTolerance = 0.01f;

// Links a new level made for (`texture`, `entry`, `name`) into the chain below `head`, whose levels
// after the head go from the largest to the smallest; the head itself is not compared (a
// hot-loaded texture heads its package's levels at their own size). A level of the same scale is
// there already and nothing is made. The made slot joins `pending` when given. True when a level
// was linked.
bool InsertMip(TextureData& head, Texture2D* texture, const TextureAtlasEntry& entry, HashGuid name,
               std::vector<TextureData*>* pending)
{
    TextureData* upper = &head;
    int32_t walked = 0;
    for (TextureData* next = TextureHandleManager::Get(upper->mNextMip); next != nullptr && walked++ < kMaxMipWalk;
         next = TextureHandleManager::Get(upper->mNextMip))
    {
        if (NearlyEqual(next->mAtlasEntry.mScale.x, entry.mScale.x, kSameMipTolerance) &&
            NearlyEqual(next->mAtlasEntry.mScale.y, entry.mScale.y, kSameMipTolerance))
            return false;
        // The new level goes before the first smaller one. With levels 0.5 and 0.25 below the
        // head, a level of 0.35 passes the first and is linked between the two.
        if (entry.GetMipLevelScale() > next->mAtlasEntry.GetMipLevelScale())
            break;
        upper = next;
    }
    // The handle is made only after the search for an equal level, so a duplicate leaves nothing
    // to release.
    const TextureHandle handle = TextureHandleManager::CreateHandle(texture, &entry, name);
    TextureData* slot = TextureHandleManager::Get(handle);
    if (slot == nullptr)
        return false;
    // The new slot takes over the rest of the chain before the upper level points to it; the other
    // way round the smaller levels would be lost.
    if (upper->mNextMip.IsValid())
        slot->SetNextMip(upper->mNextMip);
    upper->SetNextMip(handle);
    if (pending != nullptr)
        pending->push_back(slot);
    return true;
}

}  // namespace

// An empty name means a broken record. A valid name with a null texture means that the record was
// sound but its content could not be read, so callers have to check both.
HashGuid GameAssetManager::ReadTextureWithName(IStream& stream, Texture2D*& texture)
{
    texture = nullptr;
    const std::string text = ReadPackageRecordName(stream);
    int32_t size = 0;
    if (!ReadContentInt32BigEndian(stream, size) || size < 0)
    {
        VEL_LOG(kLogError, "Error reading TextureWithName %s, size (%d) < 0 ", text.c_str(), size);
        return HashGuid();
    }
    const int64_t start = stream.Tell();
    if (size > RecordBytesLeft(stream))
    {
        VEL_LOG(kLogError, "Error reading TextureWithName, position + size (%lld) > input.Length (%lld)",
                static_cast<long long>(start + size), static_cast<long long>(stream.GetSize()));
        return HashGuid();
    }
    // Moves past the content before anything is decoded, so that the returns below leave the
    // stream at what follows the texture, whichever way they go.
    stream.Seek(start + size);
    if (text.empty())
    {
        VEL_LOG(kLogError, "Error reading TextureWithName: the texture has no name");
        return HashGuid();
    }
    const HashGuid name = InternSlashed(text);
    {
        // A texture that is already cached is shared and the bytes in this record are ignored. A
        // cached null comes from an earlier failed read and makes the record an error.
        std::lock_guard<std::mutex> lock(mContentMutex);
        const auto found = mTextures.find(name);
        if (found != mTextures.end())
        {
            if (found->second == nullptr)
            {
                VEL_LOG(kLogError, "Error reading %s, expected a texture.", name.c_str());
                return HashGuid();
            }
            texture = found->second;
            return name;
        }
    }
    VEL_ASSERT(mStreamName.empty());
    MemoryStream content;
    // The start position doubles as an offset into mBuffer, so the stream passed in must be the
    // one ReadPackageFile opened over that buffer.
    content.Open(static_cast<const void*>(mBuffer.get() + start), static_cast<size_t>(size));
    // While mStream is set, ReadTexture2DContentFile reads from it instead of opening a file. It
    // points to a local object, so it has to be cleared before this method returns.
    mStream = &content;
    mStreamName = name.c_str();
    texture = GetTexture2DContent(name);
    mStream = nullptr;
    mStreamName.clear();
    return name;
}

// Walks over the same layout as ReadTextureWithName without interning the name or decoding the
// content.
bool GameAssetManager::SkipTextureWithName(IStream& stream)
{
    int32_t size = 0;
    if (!SkipContentString(stream) || !ReadContentInt32BigEndian(stream, size) || size < 0 ||
        size > RecordBytesLeft(stream))
        return false;
    return stream.Seek(stream.Tell() + size);
}

// A reference is the name alone, with no size or content after it. An empty result tells the
// caller that the name was missing or refused.
HashGuid GameAssetManager::ReadTextureReference(IStream& stream)
{
    const std::string text = ReadPackageRecordName(stream);
    return text.empty() ? HashGuid() : InternSlashed(text);
}

bool GameAssetManager::SkipTextureReference(IStream& stream)
{
    return SkipContentString(stream);
}

Texture2D* GameAssetManager::GetTexture2DContent(HashGuid name)
{
    {
        // The lock is not held while the file is read, so other cache users are not kept waiting.
        // A cached null does not count as found and is read again.
        std::lock_guard<std::mutex> lock(mContentMutex);
        const auto found = mTextures.find(name);
        if (found != mTextures.end() && found->second != nullptr)
            return found->second;
    }
    Texture2D* texture = ReadTexture2DContentFile(name);
    std::lock_guard<std::mutex> lock(mContentMutex);
    mTextures[name] = texture;
    return texture;
}

Texture2D* GameAssetManager::ReadTexture2DContentFile(HashGuid name)
{
    if (name.empty())
        return nullptr;
    FileStream file;
    // The texture comes from the record being read when there is one, otherwise from a file in the
    // content folder. The file object is declared outside the branch because the pointer is used
    // after it.
    IStream* stream = mStream;
    if (stream == nullptr)
    {
        if (!file.Open(kResourceContent, GetContentPath(name.c_str()), kFileRead | kFileBinary))
            return nullptr;
        stream = &file;
    }
    int32_t version = 0;
    if (!ReadContentFileHeader(*stream, name.c_str(), version))
        return nullptr;
    return ReadTexture2DAssetContent(*stream, name.c_str());
}

SpriteFont* GameAssetManager::GetSpriteFont(HashGuid name)
{
    {
        // A font that failed to load is stored as null and does not count as found, so the next
        // call tries the file again.
        std::lock_guard<std::mutex> lock(mContentMutex);
        const auto found = mSpriteFonts.find(name);
        if (found != mSpriteFonts.end() && found->second != nullptr)
            return found->second;
    }
    SpriteFont* font = ReadSpriteFontContentFile(name);
    std::lock_guard<std::mutex> lock(mContentMutex);
    SpriteFont*& cached = mSpriteFonts[name];
    // Two threads may read the same font; the one that stored first keeps its font.
    if (cached != nullptr && font != nullptr)
    {
        TextureHandleManager::FreeSpriteFont(font);
        return cached;
    }
    cached = font;
    return font;
}

SpriteFont* GameAssetManager::ReadSpriteFontContentFile(HashGuid name)
{
    // The name is checked before a path is built from it, so a refused name never reaches the file
    // system.
    if (name.empty() || !IsSafeFontFileName(name.c_str()))
        return nullptr;
    FileStream file;
    if (!file.Open(kResourceFonts, GetContentPath(name.c_str()), kFileRead | kFileBinary))
        return nullptr;
    int32_t version = 0;
    if (!ReadContentFileHeader(file, name.c_str(), version))
        return nullptr;
    return ReadSpriteFontContent(file, name.c_str(), version);
}

// Trims blanks, cuts everything up to and including the content folder and adds ".xnb" when there
// is no extension. With the content folder "/data/Content", the name "/data/Content/ui/logo"
// becomes "ui/logo.xnb".
std::string GameAssetManager::GetContentPath(std::string_view name)
{
    const std::string content = FileSystem::GetResourceDirectory(kResourceContent);
    // Without a content folder there is no prefix to cut: "/" alone would match inside any path.
    const std::string folder = content.empty() ? std::string() : content + "/";
    const size_t first = name.find_first_not_of(" \t");
    const size_t last = name.find_last_not_of(" \t");
    std::string path = first == std::string_view::npos ? std::string() : std::string(name.substr(first, last - first + 1));
    const size_t inFolder = folder.empty() ? std::string::npos : path.find(folder);
    if (inFolder != std::string::npos)
        path.erase(0, inFolder + folder.size());
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    // A dot counts as an extension only after the last separator: "v1.2/logo" still gets ".xnb",
    // while "ui/logo.bin" stays as it is.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        path += ".xnb";
    return path;
}

ReadStatus GameAssetManager::ReadTexture(IStream& stream, NameList& names)
{
    Texture2D* texture = nullptr;
    const HashGuid name = ReadTextureWithName(stream, texture);
    if (name.empty() || texture == nullptr)
        return ReadStatus::Error;
    if (mModifiedTextures.count(name) != 0)
        return ReadStatus::Continue;
    std::unique_lock<std::shared_mutex> write(mAccessCheck);
    // Entries committed earlier without this texture are given it now. They took their references
    // to it in CommitAtlas, so this path adds none and does not put the name on the package's
    // list.
    const auto pending = mPendingHandles.find(name);
    if (pending != mPendingHandles.end())
    {
        for (TextureData* slot : pending->second)
            slot->SetTexture(texture);
        mPendingHandles.erase(pending);
        return ReadStatus::Continue;
    }
    // The reference and the list entry belong together: unloading goes through the list, so one
    // without the other would leave the count unbalanced.
    AddReference(name);
    names.push_back(name);
    // When a second package holds the same texture, it adds a reference but keeps the existing
    // handle.
    if (mTextureHandles.find(name) == mTextureHandles.end())
    {
        TextureAtlasEntry entry = CreateLiveTextureAtlasEntry(texture, static_cast<AtlasNameSuffix>(GetSuffixKind(name.c_str())));
        // The helper builds an entry for a live texture; clearing the flags keeps this packaged
        // one from carrying any of them.
        entry.mFlags = 0;
        mTextureHandles[name] = TextureHandleManager::CreateHandle(texture, std::move(entry), name);
    }
    return ReadStatus::Continue;
}

// Has the layout of a named texture, name, size and content, but volume textures have a cache of
// their own and get no texture handle here.
ReadStatus GameAssetManager::ReadTexture3D(IStream& stream, NameList& names)
{
    const std::string text = ReadPackageRecordName(stream);
    int32_t size = 0;
    if (!ReadContentInt32BigEndian(stream, size) || size < 0 || size > RecordBytesLeft(stream) || text.empty())
    {
        VEL_LOG(kLogError, "Error in ReadTexture3D %s, size (%d) < 0 or past its chunk", text.c_str(), size);
        return ReadStatus::Error;
    }
    const HashGuid name = InternSlashed(text);
    const int64_t start = stream.Tell();
    // Moves to the next record first; the content is read from mBuffer through a stream of its
    // own.
    stream.Seek(start + size);
    Texture3D* texture = nullptr;
    {
        std::lock_guard<std::mutex> lock(mContentMutex);
        const auto found = mTextures3D.find(name);
        if (found != mTextures3D.end() && found->second == nullptr)
        {
            VEL_LOG(kLogError, "Error reading %s, expected a texture.", name.c_str());
            return ReadStatus::Error;
        }
        if (found != mTextures3D.end())
            texture = found->second;
    }
    if (texture == nullptr)
    {
        MemoryStream content;
        content.Open(static_cast<const void*>(mBuffer.get() + start), static_cast<size_t>(size));
        int32_t version = 0;
        if (ReadContentFileHeader(content, name.c_str(), version))
            texture = ReadTexture3DAssetContent(content, name.c_str());
        std::lock_guard<std::mutex> lock(mContentMutex);
        // A null is stored too when the content cannot be read, and the check above refuses it
        // when the name comes up again.
        mTextures3D[name] = texture;
    }
    std::unique_lock<std::shared_mutex> write(mAccessCheck);
    AddReference(name);
    names.push_back(name);
    return ReadStatus::Continue;
}

ReadStatus GameAssetManager::ReadBink(IStream& stream, NameList& names)
{
    uint8_t marker = 0;
    if (stream.Read(&marker, 1) != 1)
        return ReadStatus::Error;
    int32_t version = 0;
    uint8_t spare = 0;
    // A marker of 0xFF introduces a version word and one spare byte. Any other value means version
    // 0, where the name follows directly and the scale stays 1.
    if (marker == 0xFF && (!ReadContentInt32BigEndian(stream, version) || stream.Read(&spare, 1) != 1))
        return ReadStatus::Error;
    float scale = 1.0f;
    if (version > 0 && !ReadRecordFloat(stream, scale))
        return ReadStatus::Error;
    const std::string text = ReadPackageRecordName(stream);
    if (text.empty())
    {
        VEL_LOG(kLogError, "Error reading Bink: the movie has no name");
        return ReadStatus::Error;
    }
    const HashGuid name = HashGuid::InternString(text);
    const ReadStatus status = AddBink(name, scale);
    // The name goes on the package's list only when the movie was added, so that unloading does
    // not release a movie it never took.
    if (status == ReadStatus::Continue)
        names.push_back(name);
    return status;
}

// Only queues the package; LoadPackage reads it after the current file is finished. A refused name
// does not stop the current package, since the record itself was read completely.
ReadStatus GameAssetManager::ReadInclude(IStream& stream, NameQueue& queue)
{
    const std::string text = ReadPackageRecordName(stream);
    if (!IsSafePackageName(text))
    {
        VEL_LOG(kLogError, "Refused include \"%s\": a package name must stay inside the package directory", text.c_str());
        return ReadStatus::Continue;
    }
    queue.push_back(HashGuid::InternString(text));
    return ReadStatus::Continue;
}

// Fills both lists in step, with one element of mipBits for each entry. After false they may hold
// part of the atlas and must not be used.
bool GameAssetManager::ReadAtlasEntries(IStream& stream, bool packageRecord, std::vector<NamedAtlasEntry>& out,
                                        std::vector<bool>& mipBits)
{
    int32_t magic = 0;
    int32_t version = 0;
    int32_t count = 0;
    if (!ReadContentInt32BigEndian(stream, magic))
        return false;
    // Atlases with a version start with the magic number. Otherwise the first word is already the
    // entry count and the version stays 0.
    if (magic == PackageConstants::AtlasMagic)
    {
        if (!ReadContentInt32BigEndian(stream, version) || !ReadContentInt32BigEndian(stream, count))
            return false;
    }
    else
        count = magic;
    // Each entry holds at least its name's count byte and its fixed fields.
    if (count < 0 || version < 0 || version > 4 ||
        count > RecordBytesLeft(stream) / (AtlasEntryFixedBytes(version) + 1))
    {
        VEL_LOG(kLogError, "Error reading atlas: version %d with %d entries in %lld bytes", version, count,
                static_cast<long long>(RecordBytesLeft(stream)));
        return false;
    }
    // The count has been checked against the bytes left, so a corrupt one cannot reserve a huge
    // list. A version 3 entry takes at least 46 bytes, so with 460 bytes left a count of 11 is
    // refused.
    out.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const std::string text = ReadPackageRecordName(stream);
        int32_t fields[10] = {};
        for (int32_t& field : fields)
            if (!ReadContentInt32BigEndian(stream, field))
                return false;
        float scale[2] = {};
        // The last two of the ten words are the bits of the scale's two floats, already in the
        // machine's byte order after the big-endian read.
        std::memcpy(scale, fields + 8, sizeof(scale));
        uint8_t flags = 0;
        if (version >= 1 && stream.Read(&flags, 1) != 1)
            return false;
        int32_t hullCount = 0;
        if (version >= 3 && !ReadContentInt32BigEndian(stream, hullCount))
            return false;
        // A hull point takes 8 bytes, which bounds the count before the vector is sized. The scale
        // tests are written as negations so that NaN is refused along with zero and negative
        // values.
        if (text.empty() || hullCount < 0 || hullCount > RecordBytesLeft(stream) / 8 || !(scale[0] > 0.0f) ||
            !(scale[1] > 0.0f))
        {
            VEL_LOG(kLogError, "Error reading atlas entry \"%s\": %d hull points, scale %g x %g", text.c_str(), hullCount,
                    static_cast<double>(scale[0]), static_cast<double>(scale[1]));
            return false;
        }
        std::vector<Vector2> hull(static_cast<size_t>(hullCount));
        for (Vector2& point : hull)
        {
            int32_t x = 0;
            int32_t y = 0;
            if (!ReadContentInt32BigEndian(stream, x) || !ReadContentInt32BigEndian(stream, y))
                return false;
            point = Vector2(static_cast<float>(x), static_cast<float>(y));
        }
        // In version 1 any nonzero flag byte means a sibling; from version 2 on the bits are
        // separate. A byte of 2 is therefore a sibling in version 1 and a mip level in version 2.
        const bool sibling = version == 1 ? flags != 0 : version >= 2 && (flags & 1) != 0;
        const bool mip = version >= 2 && (flags & 2) != 0;
        const bool third = version >= 4 && (flags & 4) != 0;
        const HashGuid name = InternSlashed(text);
        // In a package record the third bit without the mip bit also marks the entry as a mip, but
        // mipBits does not record it. Version 4 with flag byte 4 thus gives an entry flagged as a
        // mip that ReadTextureAtlas still registers under its own name.
        const bool thirdIsMip = packageRecord && !mip && third;
        mipBits.push_back(mip);
        out.push_back(NamedAtlasEntry{
            name, TextureAtlasEntry(Rectangle(fields[0], fields[1], fields[2], fields[3]),
                                    Vector2(static_cast<float>(fields[4]), static_cast<float>(fields[5])),
                                    Vector2(static_cast<float>(fields[6]), static_cast<float>(fields[7])),
                                    Vector2(scale[0], scale[1]), sibling,
                                    static_cast<AtlasNameSuffix>(GetSuffixKind(name.c_str())), hull, mip || thirdIsMip,
                                    false, third && !thirdIsMip, false)});
    }
    return true;
}

ReadStatus GameAssetManager::ReadTextureAtlas(IStream& stream, NameList& names)
{
    int32_t size = 0;
    if (!ReadContentInt32BigEndian(stream, size) || size < 0 || size > RecordBytesLeft(stream))
    {
        VEL_LOG(kLogError, "Error reading atlas, size (%d) outside its chunk", size);
        return ReadStatus::Error;
    }
    const int64_t start = stream.Tell();
    std::vector<NamedAtlasEntry> entries;
    std::vector<bool> mipBits;
    if (!ReadAtlasEntries(stream, true, entries, mipBits))
        return ReadStatus::Error;
    // The announced size covers the entries alone, not the sentinel and texture after them. A
    // mismatch means that the next byte could not be trusted to be the sentinel.
    if (stream.Tell() - start != size)
    {
        VEL_LOG(kLogError, "Error reading atlas: %d bytes of entries announced, %lld read", size,
                static_cast<long long>(stream.Tell() - start));
        return ReadStatus::Error;
    }
    uint8_t sentinel = 0;
    // The sentinel tells whether the atlas texture is embedded here or only named.
    if (stream.Read(&sentinel, 1) != 1 ||
        (sentinel != PackageConstants::TextureSentinel && sentinel != PackageConstants::TextureRefSentinel))
    {
        VEL_LOG(kLogError, "Error reading atlas: sentinel 0x%02X", static_cast<unsigned>(sentinel));
        return ReadStatus::Error;
    }
    {
        std::lock_guard<std::mutex> atlasLock(mAtlasMutex);
        std::unique_lock<std::shared_mutex> write(mAccessCheck);
        // A record that failed after sorting its entries leaves them in these lists, so they are
        // emptied before use.
        mNewMappings.clear();
        mNewSiblings.clear();
        mNewMips.clear();
        for (size_t i = 0; i < entries.size(); ++i)
        {
            NamedAtlasEntry& entry = entries[i];
            // An entry takes a reference and a place on the package's list even if its name is
            // already mapped, so that each package holding the name keeps it alive until it is
            // unloaded itself.
            AddReference(entry.mName);
            VEL_LOG(kLogInfo, "Loading Texture: %s", entry.mName.c_str());
            names.push_back(entry.mName);
            // Mip levels are set aside until their full-size entries exist. Among the others the
            // first atlas to own a name keeps it, and the first of two equal names in one record
            // wins.
            if (mipBits[i])
                mNewMips.push_back(std::move(entry));
            else if (!HasAtlasOwner(entry.mName) && mNewMappings.count(entry.mName) == 0)
            {
                if ((entry.mEntry.mFlags & TextureAtlasEntry::kFlagCanTakeSibling) != 0)
                    mNewSiblings.push_back(entry.mName);
                // The name is copied out because the entry is moved from in the same call.
                const HashGuid key = entry.mName;
                mNewMappings.emplace(key, std::move(entry));
            }
        }
    }
    if (mNewMappings.empty() && mNewMips.empty())
    {
        // Entries from a manifest wait for this texture: read it when it is embedded here.
        if (sentinel == PackageConstants::TextureSentinel)
        {
            // Looks ahead at the embedded texture's name and then goes back, so that either
            // reading or skipping starts at the name again.
            const int64_t at = stream.Tell();
            const HashGuid embedded = ReadTextureReference(stream);
            stream.Seek(at);
            bool waiting = false;
            {
                std::shared_lock<std::shared_mutex> read(mAccessCheck);
                waiting = !embedded.empty() && mPendingHandles.count(embedded) != 0;
            }
            if (waiting)
            {
                Texture2D* texture = nullptr;
                const HashGuid atlasName = ReadTextureWithName(stream, texture);
                if (atlasName.empty() || texture == nullptr)
                    return ReadStatus::Error;
                std::unique_lock<std::shared_mutex> write(mAccessCheck);
                // The shared lock was given up while the texture was decoded, so the waiting
                // entries are looked up again under the exclusive lock.
                const auto pending = mPendingHandles.find(atlasName);
                if (pending != mPendingHandles.end())
                {
                    for (TextureData* slot : pending->second)
                        slot->SetTexture(texture);
                    mPendingHandles.erase(pending);
                }
                return ReadStatus::Continue;
            }
        }
        // With nothing to map and nobody waiting the texture is not decoded, but the stream must
        // still move past it to the next record.
        const bool skipped = sentinel == PackageConstants::TextureRefSentinel ? SkipTextureReference(stream)
                                                                              : SkipTextureWithName(stream);
        return skipped ? ReadStatus::Continue : ReadStatus::Error;
    }
    Texture2D* texture = nullptr;
    // A reference leaves the texture null, and CommitAtlas then makes the entries wait for it.
    const HashGuid atlasName = sentinel == PackageConstants::TextureRefSentinel ? ReadTextureReference(stream)
                                                                               : ReadTextureWithName(stream, texture);
    if (atlasName.empty())
        return ReadStatus::Error;
    if (sentinel == PackageConstants::TextureSentinel && texture == nullptr)
        VEL_CHECK(false, "texture != nullptr", nullptr, "null texture during ReadAtlas");
    std::unique_lock<std::shared_mutex> write(mAccessCheck);
    const int32_t mips = CommitAtlas(atlasName, texture);
    // Each mip level holds its atlas texture as the package's name; unloading releases them.
    names.insert(names.end(), static_cast<size_t>(mips), atlasName);
    if (texture != nullptr && mReferenceCounts.count(atlasName) == 0)
    {
        // No entry took the texture: it would otherwise stay cached with nothing to release it.
        std::lock_guard<std::mutex> lock(mContentMutex);
        // mContentMutex is taken here while mAccessCheck is held. Code that needs both must keep
        // this order, or two threads could block each other.
        mTextures.erase(atlasName);
        DrawManager::DisposeTexture(texture);
    }
    return ReadStatus::Continue;
}

// Needs mAccessCheck held exclusively, and returns how many mip levels were linked. A linked level
// takes one reference to the atlas, as does a new full-size entry, which is also noted in
// mAtlasOwners.
int32_t GameAssetManager::CommitAtlas(HashGuid atlasName, Texture2D* texture)
{
    int32_t mips = 0;
    // Without a texture the new slots are collected under the atlas name. The lookup creates the
    // list when there is none, so an unused one has to be removed at the end.
    std::vector<TextureData*>* pending = texture == nullptr ? &mPendingHandles[atlasName] : nullptr;
    // Ownership is tested again because the lock was released after the entries were sorted, and
    // another atlas may have taken a name since.
    for (auto it = mNewMappings.begin(); it != mNewMappings.end();)
        it = HasAtlasOwner(it->first) ? mNewMappings.erase(it) : std::next(it);
    for (auto& [name, named] : mNewMappings)
    {
        const auto existing = mTextureHandles.find(name);
        TextureData* existingSlot =
            existing != mTextureHandles.end() ? TextureHandleManager::Get(existing->second) : nullptr;
        if (existingSlot != nullptr && existingSlot->IsLiveTexture())
        {
            // A hot-loaded texture keeps the name and stays the head: the package's entry becomes a
            // level below it, holding the atlas texture as every level does.
            if (InsertMip(*existingSlot, texture, named.mEntry, name, pending))
            {
                AddReference(atlasName);
                ++mips;
            }
            // The live texture's handle stays in the map and no atlas owner is noted for the name.
            continue;
        }
        if (existingSlot != nullptr && !existingSlot->IsMip())
        {
            VEL_LOG(kLogError, "Is missing mip flag and isn't a live texture");
            VEL_CHECK(false, "mip->GetAtlasMapPtr()->IsMip() || mip->GetAtlasMapPtr()->IsLiveTexture()", nullptr,
                      "Is missing mip flag and isn't a live texture");
        }
        const TextureHandle handle = TextureHandleManager::CreateHandle(texture, &named.mEntry, name);
        TextureData* slot = TextureHandleManager::Get(handle);
        if (slot == nullptr)
            continue;
        // The new entry becomes the head and the mip that held the name moves below it. This must
        // come before the map is updated: afterwards existing->second would be the new handle, and
        // the slot would be linked to itself.
        if (existingSlot != nullptr)
            slot->SetNextMip(existing->second);
        mTextureHandles[name] = handle;
        mAtlasOwners[name] = atlasName;
        AddReference(atlasName);
        if (pending != nullptr)
            pending->push_back(slot);
    }
    // Mip levels come after the mappings, so that a level finds its head even when both are in the
    // same record.
    for (NamedAtlasEntry& mip : mNewMips)
    {
        const auto head = mTextureHandles.find(mip.mName);
        TextureData* headSlot = head != mTextureHandles.end() ? TextureHandleManager::Get(head->second) : nullptr;
        if (headSlot == nullptr)
        {
            VEL_LOG(kLogError, "Mip level of %s has no full-size entry", mip.mName.c_str());
            continue;
        }
        // Written as a negation so that an equal scale is refused as well as a larger one: a level
        // of 0.5 below a head of 0.5 is left out.
        if (!(mip.mEntry.GetMipLevelScale() < headSlot->mAtlasEntry.GetMipLevelScale()))
        {
            VEL_LOG(kLogError, "Mip level of %s at scale %g is not below its full-size entry's", mip.mName.c_str(),
                    static_cast<double>(mip.mEntry.GetMipLevelScale()));
            continue;
        }
        // A level already in the chain is the same level: merged.
        if (!InsertMip(*headSlot, texture, mip.mEntry, mip.mName, pending))
            continue;
        AddReference(atlasName);
        ++mips;
    }
    mNewMappings.clear();
    mNewMips.clear();
    // Siblings are only queued here, since the other texture may stand in a later record;
    // LinkSiblings tries them at the end of the chunk.
    for (HashGuid name : mNewSiblings)
        mSiblingQueue.push_back(name);
    mNewSiblings.clear();
    // An empty list left behind would make the atlas look awaited, and ReadTexture would then take
    // its texture without adding a reference or a handle.
    if (pending != nullptr && pending->empty())
        mPendingHandles.erase(atlasName);
    return mips;
}

void GameAssetManager::LinkSiblings()
{
    std::unique_lock<std::shared_mutex> write(mAccessCheck);
    // Names that cannot be linked yet are collected apart and not put back into the queue being
    // emptied, which would keep the loop running. They are tried again after the next chunk.
    std::deque<HashGuid> waiting;
    while (!mSiblingQueue.empty())
    {
        const HashGuid name = mSiblingQueue.front();
        mSiblingQueue.pop_front();
        const auto owner = mTextureHandles.find(name);
        TextureData* slot = owner != mTextureHandles.end() ? TextureHandleManager::Get(owner->second) : nullptr;
        // A name whose handle is gone, or that no longer takes a sibling, is dropped from the
        // queue for good.
        if (slot == nullptr || !slot->CanTakeSibling())
            continue;
        bool linked = false;
        // The mask is tried first and wins when both exist: "ui/panel" is linked to
        // "ui/panel_mask" before "ui/panel_bink" is looked at.
        for (const char* suffix : {"_mask", "_bink"})
        {
            // A sibling that still waits for its own sibling is not linked to yet; this name waits too.
            const auto sibling = mTextureHandles.find(HashGuid::Find((std::string(name.c_str()) + suffix).c_str()));
            const TextureData* siblingSlot =
                sibling != mTextureHandles.end() ? TextureHandleManager::Get(sibling->second) : nullptr;
            if (siblingSlot != nullptr && !siblingSlot->CanTakeSibling())
            {
                slot->SetSibling(sibling->second);
                linked = true;
                break;
            }
        }
        if (!linked)
            waiting.push_back(name);
    }
    mSiblingQueue = std::move(waiting);
}

ReadStatus GameAssetManager::ReadBinkAtlasRecord(IStream& stream)
{
    int32_t size = 0;
    if (!ReadContentInt32BigEndian(stream, size) || size < 0)
        return ReadStatus::Error;
    float scale = 1.0f;
    // ReadBinkAtlas hands back the scale through its argument; a package record has no use for it
    // here.
    return ReadBinkAtlas(stream, scale);
}

// The untrimmed size is present from version 2 and the scale from version 3. Without them the
// untrimmed size equals the trimmed one and the scale is 1.
ReadStatus GameAssetManager::ReadBinkAtlas(IStream& stream, float& scale)
{
    scale = 1.0f;
    int32_t version = 0;
    if (!ReadRecordLittleInt32(stream, version) || version < 1)
        return ReadStatus::Error;
    const std::string text = ReadPackageRecordName(stream);
    int32_t width = 0;
    int32_t height = 0;
    if (text.empty() || !ReadContentInt32BigEndian(stream, width) || !ReadContentInt32BigEndian(stream, height))
        return ReadStatus::Error;
    int32_t untrimmedWidth = width;
    int32_t untrimmedHeight = height;
    if (version >= 2 &&
        (!ReadContentInt32BigEndian(stream, untrimmedWidth) || !ReadContentInt32BigEndian(stream, untrimmedHeight)))
        return ReadStatus::Error;
    if (version >= 3 && !ReadRecordFloat(stream, scale))
        return ReadStatus::Error;
    const HashGuid name = HashGuid::InternString(text);
    std::unique_lock<std::shared_mutex> write(mAccessCheck);
    // A known movie keeps its handle. The test comes after the last field is read, so the stream
    // already stands at the next record.
    if (mBinkAtlasHandles.count(name) != 0)
        return ReadStatus::Continue;
    // Centres the trimmed frame in the untrimmed one: widths of 100 and 120 give an offset of 10.
    // The difference is taken in 64 bits because two extreme 32-bit values could overflow.
    const Vector2 offset(static_cast<float>((int64_t(untrimmedWidth) - width) / 2),
                         static_cast<float>((int64_t(untrimmedHeight) - height) / 2));
    const TextureAtlasEntry entry(Rectangle(0, 0, width, height), offset,
                                  Vector2(static_cast<float>(untrimmedWidth), static_cast<float>(untrimmedHeight)),
                                  Vector2(1.0f, 1.0f), false, AtlasNameSuffix::None, {}, false, false, false, false);
    // The handle starts without a texture and its name is not put on a package's list, so
    // unloading a package does not release it; Dispose does.
    mBinkAtlasHandles[name] = TextureHandleManager::CreateHandle(nullptr, &entry, name);
    return ReadStatus::Continue;
}

}  // namespace vel
