/*
 * Reads package files chunk by chunk and keeps the record of which packages are loaded.
 * LoadPackage works through a queue: ReadPackageFile expands each chunk of a file into mBuffer and
 * hands its records to ReadAsset until an end record comes up, and include records add further
 * packages to the queue. The names read are kept on the package, and UnloadPackageRecord gives
 * them up again. LoadPackage holds the recursive mPackageMutex for the whole load, so an
 * UnloadPackage call on another thread waits until the queue is empty.
 */
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/AssetRecorder.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Serialization/ContentReader.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"

#include <lz4.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace vel
{

// Returns the number of bytes written, or 0 when the input is cut short, refers back before the
// start of the output or does not fit into it. Empty input gives 0 as well, so a caller can treat
// 0 as failure.
size_t DecompressLzf(const uint8_t* input, size_t inputSize, uint8_t* output, size_t outputSize)
{
    size_t in = 0;
    size_t out = 0;
    while (in < inputSize)
    {
        const uint32_t control = input[in++];
        // A control byte below 32 announces a literal run of one byte more than its value: 0
        // copies 1 byte, 31 copies 32.
        if (control < 32)
        {
            const size_t run = control + 1;
            // Both sides are compared as what is left, which cannot wrap because neither position
            // passes its size.
            if (run > inputSize - in || run > outputSize - out)
                return 0;
            std::memcpy(output + out, input + in, run);
            in += run;
            out += run;
            continue;
        }
        size_t length = control >> 5;
        // The top three bits hold the length, and 7 means that a further byte is added to it.
        // Control 0xE0 followed by 5 gives 7 + 5, and with the 2 added below 14 bytes are copied.
        if (length == 7)
        {
            if (in >= inputSize)
                return 0;
            length += input[in++];
        }
        if (in >= inputSize)
            return 0;
        // The low five control bits and the next byte form the distance less one, so it runs from
        // 1 to 8192. Control 0x20 followed by 0 copies 3 bytes from distance 1, which repeats the
        // last byte three times.
        const size_t distance = ((control & 31u) << 8) + input[in++] + 1;
        length += 2;
        if (distance > out || length > outputSize - out)
            return 0;
        // Byte by byte: a reference may overlap the bytes it produces.
        for (size_t i = 0; i < length; ++i, ++out)
            output[out] = output[out - distance];
    }
    return out;
}

// An empty result stands for a refused name as well as for an empty one. Names are later passed on
// through c_str(), where a NUL would cut them short.
std::string ReadPackageRecordName(IStream& stream)
{
    std::string text = ReadContentString(stream);
    if (text.find('\0') != std::string::npos)
    {
        VEL_LOG(kLogError, "Refused a package record name holding a NUL byte");
        return std::string();
    }
    return text;
}

// Splits the name at both kinds of separator and refuses it when a whole segment is "..". So
// "menus/../x" is refused, while "menus/a..b" passes because the dots are only part of a segment.
bool IsSafePackageName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

namespace
{

// The word is returned unsigned because its upper bits can carry flags that are masked off. On a
// failed read ok is false and the value must not be used.
uint32_t ReadPackageHeaderWord(IStream& stream, bool& ok)
{
    int32_t value = 0;
    ok = ReadContentInt32BigEndian(stream, value);
    return static_cast<uint32_t>(value);
}

double PackageSecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// The pointer goes into the mPackages vector, so it is good only until a package is added or
// erased. Call it with mPackageMutex held.
GameAssetManager::Package* GameAssetManager::FindPackage(HashGuid name)
{
    for (Package& package : mPackages)
        if (package.mName == name)
            return &package;
    return nullptr;
}

bool GameAssetManager::IsPackageLoaded(HashGuid name)
{
    // Does not wait for a load running on another thread: the answer is then false, even for a
    // package that was loaded long ago. False therefore means "not known to be loaded".
    std::unique_lock<std::recursive_mutex> lock(mPackageMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    const Package* package = FindPackage(name);
    return package != nullptr && package->mState == PackageState::Loaded;
}

int32_t GameAssetManager::AddReference(HashGuid name)
{
    // A name without an entry starts at zero, so its first reference returns 1.
    return ++mReferenceCounts[name];
}

int32_t GameAssetManager::ReleaseReference(HashGuid name)
{
    return --mReferenceCounts[name];
}

void GameAssetManager::LoadPackage(HashGuid name, int32_t group)
{
    std::lock_guard<std::recursive_mutex> lock(mPackageMutex);
    // Packages are read in the order they are queued. One that includes itself, or is included
    // twice, ends at the Loaded test below, so circular includes do not loop.
    NameQueue queue{name};
    while (!queue.empty())
    {
        const HashGuid current = queue.front();
        queue.pop_front();
        Package* package = FindPackage(current);
        if (package != nullptr && package->mState == PackageState::Loaded)
        {
            VEL_LOG(kLogInfo, "Package already loaded: %s", current.c_str());
            continue;
        }
        const std::string path = std::string(current.c_str()) + ".pkg";
        // The limit of 511 counts the ".pkg" ending, which leaves 507 bytes for the name. A
        // refused name is skipped and the rest of the queue is still loaded.
        if (!IsSafePackageName(current.c_str()) || path.size() > 511)
        {
            VEL_LOG(kLogError, "Refused package name \"%s\": it must stay inside the package directory",
                    current.c_str());
            continue;
        }
        VEL_LOG(kLogInfo, "Loading package: %s", path.c_str());
        if (package == nullptr)
        {
            // ReadManifest may add the package's record itself, hence the second lookup; the
            // record is made by hand only when there is still none.
            ReadManifest(current, static_cast<PackageGroup>(group));
            package = FindPackage(current);
        }
        if (package == nullptr)
        {
            mPackages.push_back(Package{current, static_cast<PackageGroup>(group), PackageState::ManifestLoaded, 0, {}});
            package = &mPackages.back();
        }
        // The package's size is the growth of texture memory across the read. It is taken as a
        // signed difference because the total may also shrink in the meantime.
        const uint64_t memoryBefore = ForgeRenderer::GetTextureMemoryUsed();
        const auto start = std::chrono::steady_clock::now();
        NameList names;
        // After a failed read the package still becomes Loaded with the names read so far, so that
        // unloading it releases them. Only the success message depends on the result.
        const bool read = ReadPackageFile(path, current, names, queue);
        // The records may have grown mPackages through nothing, but look the record up again all the
        // same: a pointer into the vector is not kept across the read.
        package = FindPackage(current);
        package->mNames.insert(package->mNames.end(), names.begin(), names.end());
        package->mSize = static_cast<int64_t>(ForgeRenderer::GetTextureMemoryUsed()) - static_cast<int64_t>(memoryBefore);
        package->mState = PackageState::Loaded;
        AssetRecorder::RecordUse(AssetCategory::Package, current);
        if (read)
            VEL_LOG(kLogInfo, "Package Loaded: %s %dMb in %0.2fs", current.c_str(),
                    static_cast<int>(package->mSize >> 20), PackageSecondsSince(start));
    }
    if (mPendingHandles.empty())
        mPendingHandles = {};
    if (mBinkAtlasHandles.empty())
        mBinkAtlasHandles = {};
}

// True only when the end-of-file record was reached. Names and includes read before a failure stay
// in the caller's lists.
bool GameAssetManager::ReadPackageFile(const std::string& path, HashGuid name, NameList& names, NameQueue& queue)
{
    if (mBuffer == nullptr)
    {
        VEL_LOG(kLogError, "Package %s not read: the asset manager was not initialised", name.c_str());
        return false;
    }
    FileStream file;
    if (!file.Open(mPackageDirectory, path, kFileRead | kFileBinary))
    {
        VEL_LOG(kLogError, "Package file doesn't exist or is corrupted %s", path.c_str());
        return false;
    }
    bool ok = false;
    const uint32_t header = ReadPackageHeaderWord(file, ok);
    if (!ok || (header & PackageConstants::VersionMask) < PackageConstants::MinimumVersion)
    {
        VEL_LOG(kLogError, "%s: package version %u expecting >= %u", path.c_str(),
                header & PackageConstants::VersionMask, PackageConstants::MinimumVersion);
        return false;
    }
    const bool lzf = (header & PackageConstants::LzfBit) != 0;
    const bool lz4 = !lzf && (header & PackageConstants::Lz4Bit) != 0;
    // The header word counts as part of the first raw chunk, so that chunk is shorter by
    // HeaderBytes.
    size_t rawChunk = PackageConstants::ChunkSize - PackageConstants::HeaderBytes;
    for (;;)
    {
        size_t length = 0;
        uint8_t compressed = 0;
        // Only a file with a compression bit has a marker byte before each chunk, and a zero
        // marker there means that this one chunk is stored raw. Files without such a bit have raw
        // chunks with nothing in between.
        if ((lzf || lz4) && file.Read(&compressed, 1) != 1)
        {
            VEL_LOG(kLogError, "Error reading %s: the file ends before its end record", path.c_str());
            return false;
        }
        if (compressed != 0)
        {
            bool lengthOk = false;
            const int32_t compressedLength = static_cast<int32_t>(ReadPackageHeaderWord(file, lengthOk));
            // The bound keeps the read below one chunk size. A length of 0 passes here, but it
            // expands to nothing and is refused further down.
            if (!lengthOk || compressedLength < 0 || compressedLength >= static_cast<int32_t>(PackageConstants::ChunkSize))
            {
                VEL_LOG(kLogError, "Error reading %s: compressed chunk length %d outside 0 to %u", path.c_str(),
                        compressedLength, PackageConstants::ChunkSize - 1);
                return false;
            }
            if (ReadStreamFully(file, mCompressedBuffer.get(), static_cast<size_t>(compressedLength)) !=
                static_cast<size_t>(compressedLength))
            {
                VEL_LOG(kLogError, "Error reading %s: compressed chunk cut short", path.c_str());
                return false;
            }
            if (lzf)
                length = DecompressLzf(mCompressedBuffer.get(), static_cast<size_t>(compressedLength), mBuffer.get(),
                                       PackageConstants::ChunkSize);
            else
            {
                // LZ4 reports malformed input with a negative result; it becomes 0 so that both
                // formats share the check below.
                const int expanded = LZ4_decompress_safe(reinterpret_cast<const char*>(mCompressedBuffer.get()),
                                                         reinterpret_cast<char*>(mBuffer.get()), compressedLength,
                                                         static_cast<int>(PackageConstants::ChunkSize));
                length = expanded > 0 ? static_cast<size_t>(expanded) : 0;
            }
            if (length == 0)
            {
                VEL_LOG(kLogError, "Error reading %s: a compressed chunk does not expand", path.c_str());
                return false;
            }
        }
        else
            length = ReadStreamFully(file, mBuffer.get(), rawChunk);
        rawChunk = PackageConstants::ChunkSize;

        // Positions in this stream are offsets into mBuffer. ReadTextureWithName and ReadTexture3D
        // rely on that when they open a texture's bytes directly at mBuffer plus the position, so
        // the stream has to start at the buffer's first byte. A raw read that returned nothing
        // gives an empty stream, which ReadAsset reports as an error, so the loop ends.
        MemoryStream chunk;
        chunk.Open(static_cast<const void*>(mBuffer.get()), length);
        ReadStatus status = ReadStatus::Continue;
        while (status == ReadStatus::Continue)
            status = ReadAsset(chunk, names, queue);
        // Runs after each chunk, also one that failed, because a texture and its sibling may come
        // in different records or chunks.
        LinkSiblings();
        if (status == ReadStatus::Done)
            return true;
        if (status == ReadStatus::Error)
        {
            VEL_CHECK(false, "result != ReadStatus::Error", nullptr, "Send %s.  Error reading %s.", "DebugLog.txt",
                      path.c_str());
            VEL_LOG(kLogError, "Error reading %s at offset %lld of a chunk", path.c_str(),
                    static_cast<long long>(chunk.Tell()));
            return false;
        }
    }
}

// Reads one record: a type byte, then the fields its reader knows. An unknown type is an error
// because nothing tells how many bytes to skip.
ReadStatus GameAssetManager::ReadAsset(IStream& stream, NameList& names, NameQueue& queue)
{
    uint8_t type = 0;
    if (stream.Read(&type, 1) != 1)
    {
        VEL_LOG(kLogError, "Package chunk ends without an end record");
        return ReadStatus::Error;
    }
    switch (static_cast<PackageRecord>(type))
    {
    case PackageRecord::Texture3D:
        return ReadTexture3D(stream, names);
    case PackageRecord::Texture:
        return ReadTexture(stream, names);
    case PackageRecord::Bink:
        return ReadBink(stream, names);
    case PackageRecord::EndOfChunk:
        return ReadStatus::NextChunk;
    case PackageRecord::Include:
        return ReadInclude(stream, queue);
    case PackageRecord::TextureAtlas:
        return ReadTextureAtlas(stream, names);
    case PackageRecord::BinkAtlas:
        return ReadBinkAtlasRecord(stream);
    case PackageRecord::EndOfFile:
        return ReadStatus::Done;
    }
    VEL_LOG(kLogError, "Unknown asset type: %u", static_cast<unsigned>(type));
    return ReadStatus::Error;
}

void GameAssetManager::UnloadPackageRecord(Package& package)
{
    VEL_LOG(kLogInfo, "Unloading: %s", package.mName.c_str());
    auto start = std::chrono::steady_clock::now();
    AudioManager::UnloadBank(package.mName.c_str());
    VEL_LOG(kLogInfo, "\t%s bank: %.2f ms", package.mName.c_str(), PackageSecondsSince(start) * 1000.0);
    start = std::chrono::steady_clock::now();
    // A name stands in mNames once for each reference the package took, so duplicates in the list
    // are intended and must not be removed.
    for (HashGuid name : package.mNames)
        RemoveAtlas(name);
    VEL_LOG(kLogInfo, "\t%s package: %.2f ms", package.mName.c_str(), PackageSecondsSince(start) * 1000.0);
    // Counts are logged in a second pass, after the package has given up all its names; inside the
    // first loop they would still include its own references.
    for (HashGuid name : package.mNames)
    {
        const auto found = mReferenceCounts.find(name);
        if (found != mReferenceCounts.end())
            VEL_LOG(kLogInfo, "Still %d references to: %s", found->second, name.c_str());
    }
    package.mNames.clear();
    package.mState = PackageState::None;
}

void GameAssetManager::SafeUnloadPackage(HashGuid name)
{
    // The package's textures stay until no recorded frame can name them.
    RenderCommands::WaitUntilDrained(RenderCommands::kWaitForever);
    // The wait is over before UnloadPackage takes mPackageMutex, so this method does not hold the
    // mutex while frames drain.
    UnloadPackage(name);
}

void GameAssetManager::UnloadPackage(HashGuid name)
{
    std::lock_guard<std::recursive_mutex> lock(mPackageMutex);
    for (auto it = mPackages.begin(); it != mPackages.end(); ++it)
    {
        if (it->mName == name)
        {
            UnloadPackageRecord(*it);
            // Erasing invalidates the iterator, so the search has to end here. A name that is not
            // found changes nothing.
            mPackages.erase(it);
            return;
        }
    }
}

void GameAssetManager::UnloadPackageGroup(int32_t group)
{
    std::lock_guard<std::recursive_mutex> lock(mPackageMutex);
    for (Package& package : mPackages)
        if (static_cast<int32_t>(package.mGroup) == group)
            UnloadPackageRecord(package);
    // The records are erased in a second pass, since erasing inside the loop above would
    // invalidate it.
    mPackages.erase(std::remove_if(mPackages.begin(), mPackages.end(),
                                   [group](const Package& p) { return static_cast<int32_t>(p.mGroup) == group; }),
                    mPackages.end());
}

void GameAssetManager::ClearPendingList()
{
    std::unique_lock<std::shared_mutex> write(mAccessCheck);
    // Entries that still wait for their atlas texture are forgotten: a texture read later finds no
    // slots to fill under its name.
    mPendingHandles = {};
}

void GameAssetManager::Dispose()
{
    for (Package& package : mPackages)
        UnloadPackageRecord(package);
    std::lock_guard<std::recursive_mutex> lock(mPackageMutex);
    // The movie frames' handles belong to no package; they go with the manager.
    for (const auto& [name, handle] : mBinkAtlasHandles)
        TextureHandleManager::ReleaseHandle(handle);
    ReleaseAll();
}

}  // namespace vel
