/*
 * Turns package manifest files into atlas mappings in two stages. Parsing walks a manifest and the
 * ones it includes, appends their entries to the shared mManifestEntries and keeps, per manifest,
 * the index ranges that belong to it. Registering a package then walks the ranges of one manifest,
 * counts references and commits the new mappings, so a manifest already parsed is not read from
 * disk again. Both stages hold mPackageMutex, which has to be recursive because registering calls
 * parsing under it; mAtlasMutex is taken after it and mAccessCheck last.
 */
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Serialization/ContentReader.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"

#include <algorithm>

namespace vel
{
// Works through a queue instead of recursing: include records get the queue passed to them, and
// the loop runs until no name is left. The lock also covers mBuffer, the one chunk buffer that
// each read overwrites.
ReadStatus GameAssetManager::OpenManifestFile(HashGuid name)
{
    std::lock_guard<std::recursive_mutex> lock(mPackageMutex);
    if (mBuffer == nullptr)
        return ReadStatus::Error;
    NameQueue queue{name};
    while (!queue.empty())
    {
        const HashGuid current = queue.front();
        queue.pop_front();
        // Skipping names already in mManifests lets two manifests include the same third one. A
        // name refused by IsSafePackageName is passed over without turning the result into an
        // error.
        if (mManifests.count(current) != 0 || !IsSafePackageName(current.c_str()))
            continue;
        const std::string path = std::string(current.c_str()) + ".pkg_manifest";
        FileStream file;
        if (path.size() > 511 || !file.Open(mPackageDirectory, path, kFileRead | kFileBinary))
            return ReadStatus::Error;
        // The map entry exists before any record is read, so a manifest that includes itself,
        // directly or in a circle, is skipped when its name comes up again.
        std::vector<ManifestChunk>& chunks = mManifests[current];
        int32_t header = 0;
        if (!ReadContentInt32BigEndian(file, header))
            header = 0;
        // The compression bits share this word with the version, so they are tested before the
        // number is compared as a version.
        const uint32_t word = static_cast<uint32_t>(header);
        if ((word & (PackageConstants::Lz4Bit | PackageConstants::LzfBit)) != 0)
        {
            VEL_LOG(kLogError, "compressed manifest files are unsupported: %s", path.c_str());
            return ReadStatus::Error;
        }
        if (word < PackageConstants::MinimumVersion)
        {
            VEL_LOG(kLogError, "%s: package version %d expecting >= %d", current.c_str(), header,
                    static_cast<int>(PackageConstants::MinimumVersion));
            return ReadStatus::Error;
        }
        // The header counts towards the first chunk, so the first read is shorter by HeaderBytes
        // and the later ones start on multiples of ChunkSize.
        size_t chunkSize = PackageConstants::ChunkSize - PackageConstants::HeaderBytes;
        ReadStatus status = ReadStatus::NextChunk;
        while (status == ReadStatus::NextChunk)
        {
            const size_t length = ReadStreamFully(file, mBuffer.get(), chunkSize);
            chunkSize = PackageConstants::ChunkSize;
            // Each chunk gets a stream of its own, so a record has to end in the chunk it starts
            // in. Data that runs out before an end record makes the next type read fail, which
            // ends the parse with an error.
            MemoryStream stream;
            stream.Open(static_cast<const void*>(mBuffer.get()), length);
            status = ReadStatus::Continue;
            while (status == ReadStatus::Continue)
            {
                ManifestChunk chunk;
                status = ReadManifestRecord(stream, queue, chunk);
                // Only atlas records that were read whole set the atlas name; includes and end
                // markers leave it empty and add no range.
                if (!chunk.mAtlasName.empty())
                    chunks.push_back(chunk);
            }
            if (status == ReadStatus::Error)
            {
                VEL_CHECK(false, "result != ReadStatus::Error", nullptr, "Send DebugLog.txt.  Error reading.");
                VEL_LOG(kLogError, "Error reading %s", path.c_str());
                return ReadStatus::Error;
            }
        }
    }
    return ReadStatus::Continue;
}

// The status steers the caller's loops: Continue reads on in the same chunk, NextChunk refills the
// buffer, and Done ends this file but not the queue.
ReadStatus GameAssetManager::ReadManifestRecord(IStream& stream, NameQueue& queue, ManifestChunk& chunk)
{
    uint8_t type = 0;
    if (stream.Read(&type, 1) != 1)
        return ReadStatus::Error;
    switch (static_cast<PackageRecord>(type))
    {
    case PackageRecord::EndOfChunk:
        return ReadStatus::NextChunk;
    case PackageRecord::Include:
        return ReadInclude(stream, queue);
    case PackageRecord::TextureAtlas:
        return ReadManifestAtlas(stream, chunk);
    case PackageRecord::BinkAtlas:
        return ReadManifestBinkAtlas(stream, chunk);
    case PackageRecord::EndOfFile:
        return ReadStatus::Done;
    default:
        VEL_LOG(kLogError, "Unknown manifest record type: %u", static_cast<unsigned>(type));
        return ReadStatus::Error;
    }
}

// Nothing is added to the shared table until the entries, the sentinel and the texture reference
// have all been read, so a failed record leaves no stray entries behind.
ReadStatus GameAssetManager::ReadManifestAtlas(IStream& stream, ManifestChunk& chunk)
{
    int32_t size = 0;
    if (!ReadContentInt32BigEndian(stream, size) || size < 0 || size > stream.GetSize() - stream.Tell())
    {
        VEL_LOG(kLogError, "Error reading atlas, size (%d) < 0 or past its chunk", size);
        return ReadStatus::Error;
    }
    const int64_t start = stream.Tell();
    std::vector<NamedAtlasEntry> entries;
    std::vector<bool> mipBits;
    // The entries must use up exactly the announced bytes, otherwise the sentinel would be looked
    // for at the wrong place.
    if (!ReadAtlasEntries(stream, false, entries, mipBits) || stream.Tell() - start != size)
    {
        VEL_LOG(kLogError, "Error reading atlas: %d bytes of entries announced, %lld read", size,
                static_cast<long long>(stream.Tell() - start));
        return ReadStatus::Error;
    }
    uint8_t sentinel = 0;
    if (stream.Read(&sentinel, 1) != 1 || sentinel != PackageConstants::TextureRefSentinel)
    {
        VEL_LOG(kLogError, "Error reading atlas: sentinel 0x%02X where a texture reference belongs",
                static_cast<unsigned>(sentinel));
        return ReadStatus::Error;
    }
    const HashGuid atlasName = ReadTextureReference(stream);
    if (atlasName.empty())
        return ReadStatus::Error;
    std::lock_guard<std::mutex> atlasLock(mAtlasMutex);
    chunk.mAtlasName = atlasName;
    // The range is kept as indices because the vector may move its elements as it grows. With 120
    // entries present and 30 added, it is first 120, count 30, and covers 120 to 149.
    chunk.mFirstIndex = static_cast<int64_t>(mManifestEntries.size());
    chunk.mCount = static_cast<int64_t>(entries.size());
    for (NamedAtlasEntry& entry : entries)
        mManifestEntries.push_back(std::move(entry));
    return ReadStatus::Continue;
}

ReadStatus GameAssetManager::ReadManifestBinkAtlas(IStream& stream, ManifestChunk& chunk)
{
    int32_t size = 0;
    if (!ReadContentInt32BigEndian(stream, size) || size < 0)
    {
        VEL_LOG(kLogError, "Error reading bink atlas, size (%d) < 0 ", size);
        return ReadStatus::Error;
    }
    int32_t version = 0;
    if (!ReadContentInt32BigEndian(stream, version) || version < 1)
    {
        VEL_LOG(kLogError, "Error incorrect bink atlas version %d, only support for %u or greater ", version, 1u);
        return ReadStatus::Error;
    }
    const std::string text = ReadPackageRecordName(stream);
    int32_t width = 0;
    int32_t height = 0;
    if (text.empty() || !ReadContentInt32BigEndian(stream, width) || !ReadContentInt32BigEndian(stream, height))
        return ReadStatus::Error;
    // Version 1 records carry no untrimmed size, so the trimmed size stands in and the offset
    // below becomes zero.
    int32_t untrimmedWidth = width;
    int32_t untrimmedHeight = height;
    if (version >= 2 &&
        (!ReadContentInt32BigEndian(stream, untrimmedWidth) || !ReadContentInt32BigEndian(stream, untrimmedHeight)))
        return ReadStatus::Error;
    const HashGuid name = HashGuid::InternString(text);
    // The offset centres the picture: 1900 wide within 1920 gives 10, and an odd difference of 5
    // gives 2. The subtraction is done in 64 bits so that extreme sizes cannot overflow it.
    TextureAtlasEntry entry(Rectangle(0, 0, width, height),
                            Vector2(static_cast<float>((int64_t(untrimmedWidth) - width) / 2),
                                    static_cast<float>((int64_t(untrimmedHeight) - height) / 2)),
                            Vector2(static_cast<float>(untrimmedWidth), static_cast<float>(untrimmedHeight)),
                            Vector2(1.0f, 1.0f), false, AtlasNameSuffix::None, {}, false, true, false, false);
    std::lock_guard<std::mutex> atlasLock(mAtlasMutex);
    chunk.mAtlasName = name;
    chunk.mFirstIndex = static_cast<int64_t>(mManifestEntries.size());
    chunk.mCount = 1;
    mManifestEntries.push_back(NamedAtlasEntry{name, std::move(entry)});
    return ReadStatus::Continue;
}

// Registers only the ranges of the named manifest; the ones it includes are parsed but do not
// become packages here. A name that FindPackage already knows returns early, so its references are
// not counted twice.
void GameAssetManager::ReadManifest(HashGuid name, PackageGroup group)
{
    std::lock_guard<std::recursive_mutex> lock(mPackageMutex);
    if (FindPackage(name) != nullptr)
        return;
    if (mManifests.count(name) == 0)
        OpenManifestFile(name);
    const auto manifest = mManifests.find(name);
    if (manifest == mManifests.end())
        return;
    mPackages.push_back(Package{name, group, PackageState::ManifestLoaded, 0, {}});
    // This refers into the package just added, which must stay in place until the loop ends.
    std::vector<HashGuid>& names = mPackages.back().mNames;
    if (!ConfigOptions::DisableManifestLogging)
        VEL_LOG(kLogInfo, "Start reading manifest %s", name.c_str());
    for (const ManifestChunk& chunk : manifest->second)
    {
        // Both locks are taken per chunk and released between chunks, so readers of the maps can
        // get in during a long manifest.
        std::lock_guard<std::mutex> atlasLock(mAtlasMutex);
        std::unique_lock<std::shared_mutex> write(mAccessCheck);
        // The working lists are members and start empty for each chunk, so at the CommitAtlas call
        // they hold only what this chunk added.
        mNewMappings.clear();
        mNewSiblings.clear();
        mNewMips.clear();
        const int64_t end = std::min<int64_t>(chunk.mFirstIndex + chunk.mCount, static_cast<int64_t>(mManifestEntries.size()));
        for (int64_t i = chunk.mFirstIndex; i < end; ++i)
        {
            const NamedAtlasEntry& entry = mManifestEntries[static_cast<size_t>(i)];
            // Movie entries get one handle per name, with no texture, and are neither counted nor
            // listed in the package's names.
            if ((entry.mEntry.mFlags & TextureAtlasEntry::kFlagMovieAtlas) != 0)
            {
                if (mBinkAtlasHandles.count(entry.mName) == 0)
                    mBinkAtlasHandles[entry.mName] = TextureHandleManager::CreateHandle(nullptr, &entry.mEntry, entry.mName);
                continue;
            }
            // Each count is matched by one entry in names, even for repeats: a name that occurs
            // twice in a chunk is counted and listed twice but mapped at most once, from its first
            // entry that is not a mip.
            AddReference(entry.mName);
            names.push_back(entry.mName);
            if (entry.mEntry.IsMip())
                mNewMips.push_back(entry);
            else if (mNewMappings.count(entry.mName) == 0 && !HasAtlasOwner(entry.mName))
            {
                mNewMappings.emplace(entry.mName, entry);
                if ((entry.mEntry.mFlags & TextureAtlasEntry::kFlagCanTakeSibling) != 0)
                    mNewSiblings.push_back(entry.mName);
            }
        }
        const int32_t mips = CommitAtlas(chunk.mAtlasName, nullptr);
        // The atlas name is listed as many times as CommitAtlas returns; a result of 3 adds three
        // copies.
        names.insert(names.end(), static_cast<size_t>(mips), chunk.mAtlasName);
    }
    // Runs once, after every chunk is committed and the per-chunk locks are released.
    LinkSiblings();
    if (!ConfigOptions::DisableManifestLogging)
        VEL_LOG(kLogInfo, "Done reading manifest %s", name.c_str());
}

}  // namespace vel
