// Loading model and animation files: the optimized road (one LZ4 block expanded into the shared
// decompression buffer), the source road (the ".gr2" path the game data found), the hot-load test
// and the "Blank_Mesh" placeholder of a model that cannot be opened.
#include "Code/Helpers/Granny3D.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugHotLoad.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/Granny3DState.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <lz4.h>

#include <algorithm>
#include <climits>
#include <string>

namespace vel
{

namespace
{
// Turns a model or animation name into a registered entry. LoadModelData and LoadAnimation look
// the name up, let IsSourceNewer decide whether a changed source must replace what is loaded, and
// return early when a loaded entry remains. Otherwise one of the two open functions fills a
// GrannyFileEntry; an mFileInfo that is still null afterwards is how failure reaches the caller.
// An opened model is registered and expanded by FillModelData, a failed one borrows the fallback's
// objects through InstallPlaceholder, and a failed animation leaves no entry. Placeholders must
// follow the fallback, so reloading it ends by refreshing or dropping them.
const char* const kOptimizedModelExtension = ".gr2.lz4";

// Answers 0 when the time cannot be read, so in IsSourceNewer a missing file counts as older than
// any file with a positive time.
int64_t ModifiedTimeIn(uint32_t directory, const std::string& path)
{
    int64_t seconds = 0;
    if (!FileSystem::GetModifiedTime(FileSystem::ResolvePath(directory, path), seconds))
        return 0;
    return seconds;
}

std::string OptimizedPathOf(HashGuid name)
{
    return std::string(name.c_str()) + kOptimizedModelExtension;
}

// Uses find rather than operator[], so asking for an unknown name adds nothing to the path table.
// The empty result is what OpenGrannyFile reports as not found.
std::string SourcePathOf(HashGuid name)
{
    const auto found = GameDataManager::sGrannyFilePaths.find(name);
    return found != GameDataManager::sGrannyFilePaths.end() ? found->second : std::string();
}

// Reads the whole stream into a tagged block; null after a report when it cannot.
uint8_t* ReadCompressedFile(FileStream& stream, int64_t size)
{
    // At least one byte is requested, so an empty file still gets a real block; it then fails at
    // decompression, not here.
    auto* compressedData = static_cast<uint8_t*>(VEL_ALLOC(static_cast<size_t>(std::max<int64_t>(size, 1))));
    VEL_CHECK(compressedData != nullptr, "compressedData", nullptr,
              "unable to allocate %zd bytes for compressed data buffer", static_cast<size_t>(size));
    if (compressedData == nullptr)
        return nullptr;
    const size_t read = stream.Read(compressedData, static_cast<size_t>(size));
    VEL_CHECK(read == static_cast<size_t>(size), "read == compressedSize", nullptr);
    // The caller sees only null after a short read and has nothing to free, so the block is
    // released here.
    if (read != static_cast<size_t>(size))
    {
        VEL_FREE(compressedData);
        return nullptr;
    }
    return compressedData;
}

// The definition of a model belongs in the model animation folder; a data hot load is exempt.
void CheckDefinitionPlace(HashGuid modelName)
{
    const std::string file = VBF_GetCurrentFile();
    // Without a known definition file there is nothing to judge.
    if (file.empty() || file == "UNKNOWN" || Debug::sHotLoading)
        return;
    const std::string folder = FileSystem::GetResourceDirectory(kResourceModelAnimations);
    // The folder may appear anywhere in the path. A definition elsewhere is only reported; the
    // load goes on.
    if (file.find(folder) != std::string::npos)
        return;
    VEL_ASSERT_FAIL_MSG(
        "Model file %s defined in file %s:%d, please move the definition of this animation to a file in "
        "the Model Animations directory (%s)",
        modelName.c_str(), file.c_str(), VBF_GetCurrentLine(), folder.c_str());
}

// Everything of the fallback's record but the masks, which each record owns.
void CopyFallbackData(GrannyModelData& to, const GrannyModelData& from)
{
    // The masks are left out because FreeMasks frees the pointers in each record: two records
    // holding the same mask would free it twice.
    to.mMeshes = from.mMeshes;
    to.mTriangleCount = from.mTriangleCount;
    to.mBoneCount = from.mBoneCount;
    to.mBones = from.mBones;
    to.mBoundsMin = from.mBoundsMin;
    to.mBoundsMax = from.mBoundsMax;
    to.mHasShadowMesh = from.mHasShadowMesh;
}

void FreeMasks(GrannyModelData& model)
{
    for (auto& [maskName, mask] : model.mMasks)
        GrannyFreeTrackMask(mask);
    // The map is emptied together with the frees, since a record can outlive this call and must
    // not keep freed pointers.
    model.mMasks.clear();
}

// Points every placeholder at the fallback's current objects (after the fallback was rebuilt).
void RefreshPlaceholders(Granny3DState& state, const GrannyFileEntry& fallback, const GrannyModelData& fallbackData)
{
    for (auto& [name, entry] : state.mModelFiles)
    {
        if (entry.mPlaceholder == 0)
            continue;
        // Overwriting the whole entry replaces the old file pointers, but also copies the
        // fallback's flag of 0. It is set to 1 again so that later loads do not take the entry for
        // an owner of the file.
        entry = fallback;
        entry.mPlaceholder = 1;
        CopyFallbackData(state.mModelData[name], fallbackData);
    }
}

// Without a fallback the placeholders would point at freed objects: they go, and their names load
// again at their next use.
void DropPlaceholders(Granny3DState& state)
{
    for (auto entry = state.mModelFiles.begin(); entry != state.mModelFiles.end();)
    {
        if (entry->second.mPlaceholder == 0)
        {
            ++entry;
            continue;
        }
        // Only the masks are freed; the file and bindings were borrowed from the fallback, not
        // owned by this record.
        const auto data = state.mModelData.find(entry->first);
        if (data != state.mModelData.end())
        {
            FreeMasks(data->second);
            state.mModelData.erase(data);
        }
        // erase returns the following element, so only the branch that keeps an entry advances the
        // iterator.
        entry = state.mModelFiles.erase(entry);
    }
}

// Needs a loaded fallback that is not itself a placeholder. Without one the name stays
// unregistered, and the same holds when the fallback itself failed to open, as it cannot stand in
// for itself.
void InstallPlaceholder(Granny3DState& state, HashGuid modelName)
{
    const HashGuid blankMesh = GrannyBlankMeshName();
    const auto fallback = state.mModelFiles.find(blankMesh);
    const bool fallbackLoaded = fallback != state.mModelFiles.end() && fallback->second.mFileInfo != nullptr &&
                                fallback->second.mPlaceholder == 0;
    VEL_CHECK(fallbackLoaded, "tempModel.mFileInfo", nullptr, "The fallback model %s is not loaded", blankMesh.c_str());
    const auto fallbackData = state.mModelData.find(blankMesh);
    VEL_CHECK(fallbackData != state.mModelData.end(), "itr != mModelData.end()", nullptr);
    if (!fallbackLoaded || fallbackData == state.mModelData.end() || modelName == blankMesh)
        return;
    // A copy, so that only the new entry is flagged and the fallback's own entry still counts as
    // the owner.
    GrannyFileEntry placeholder = fallback->second;
    placeholder.mPlaceholder = 1;
    state.mModelFiles[modelName] = placeholder;
    CopyFallbackData(state.mModelData[modelName], fallbackData->second);
}
}  // namespace

// Compares the source with what is in memory, or with the optimized file when nothing is loaded.
// The test is strict: an entry read at time 100 with a source at 160 is outdated, and once
// reloaded it stores 160, so 160 < 160 stops a second reload. A missing optimized file counts as 0
// and loses to an existing source; a name without a source path is never newer.
bool Granny3D::IsSourceNewer(HashGuid name, const GrannyFileEntry& entry)
{
    const auto found = GameDataManager::sGrannyFilePaths.find(name);
    if (found == GameDataManager::sGrannyFilePaths.end())
        return false;
    const int64_t sourceTime = ModifiedTimeIn(kResourceModels, found->second);
    if (entry.mFileInfo != nullptr)
        return entry.mModificationTime < sourceTime;
    return ModifiedTimeIn(kResourceOptimisedModels, OptimizedPathOf(name)) < sourceTime;
}

// Fills the entry only after the file and its info are both obtained; on failure it stays as it
// was passed in. Animations take this road too.
void Granny3D::OpenOptimizedGrannyFile(HashGuid name, GrannyFileEntry& out)
{
    const std::string path = OptimizedPathOf(name);
    FileStream stream;
    if (path.size() >= kPathBufferSize || !stream.Open(kResourceOptimisedModels, path, kFileRead | kFileBinary))
    {
        VEL_LOG(kLogInfo, "Could not open optimized Granny file: %s, trying source file", path.c_str());
        // The entry then carries the source file's time, so a later IsSourceNewer compares against
        // the file that was really read.
        OpenGrannyFile(name, out);
        return;
    }
    // LZ4 takes the block size as an int; a larger file cannot be one block.
    const int64_t compressedSize = std::min<int64_t>(stream.GetSize(), INT_MAX);
    uint8_t* compressedData = ReadCompressedFile(stream, compressedSize);
    stream.Close();
    if (compressedData == nullptr)
        return;

    if (sUncompressedData == sUncompressedDataBadValue)
        VEL_ASSERT_FAIL_MSG("Loading compressed Granny files after calling Granny3D::PostLoad");
    // The buffer is made on first need and kept for the following loads, each of which overwrites
    // it. The released marker is not writable memory, so it leads to a new allocation just as null
    // does.
    if (sUncompressedData == nullptr || sUncompressedData == sUncompressedDataBadValue)
        sUncompressedData = static_cast<uint8_t*>(VEL_ALLOC(sUncompressedDataSize));

    const int uncompressedSize =
        LZ4_decompress_safe(reinterpret_cast<const char*>(compressedData), reinterpret_cast<char*>(sUncompressedData),
                            static_cast<int>(compressedSize), static_cast<int>(sUncompressedDataSize));
    // Released before the result is examined, so none of the exits below has to free it.
    VEL_FREE(compressedData);
    // LZ4 answers with a negative number for a damaged block and also for one whose contents
    // exceed the 20,971,520 bytes of the buffer.
    if (uncompressedSize <= 0)
    {
        VEL_LOG(kLogError, "Error decompressing file: %s", path.c_str());
        VEL_CHECK(false, "uncompressedSize > 0", nullptr, "Error decompressing file: %s", path.c_str());
        return;
    }
    // LZ4 never returns more than the capacity it was given, so this reports a buffer filled to
    // its last byte. The load still continues.
    if (static_cast<size_t>(uncompressedSize) >= sUncompressedDataSize)
    {
        VEL_LOG(kLogError, "sUncompressedData not enough for: %s", path.c_str());
        VEL_CHECK(false, "uncompressedSize < sUncompressedDataSize", nullptr, "sUncompressedData not enough for: %s",
                  path.c_str());
    }
    GrannyFile* file = GrannyReadEntireFileFromMemory(uncompressedSize, sUncompressedData);
    GrannyFileInfo* info = GrannyGetFileInfo(file);
    if (info == nullptr)
    {
        VEL_LOG(kLogError, "GrannyGetFileInfo failed for: %s", path.c_str());
        VEL_CHECK(false, "out.mFileInfo", nullptr, "GrannyGetFileInfo failed for: %s", path.c_str());
        // A file without its records would be kept by nothing.
        GrannyFreeFile(file);
        return;
    }
    out.mFile = file;
    out.mFileInfo = info;
    out.mModificationTime = ModifiedTimeIn(kResourceOptimisedModels, path);
}

void Granny3D::OpenGrannyFile(HashGuid name, GrannyFileEntry& out)
{
    const std::string path = SourcePathOf(name);
    std::string fullPath = path.empty() ? std::string() : FileSystem::ResolvePath(kResourceModels, path);
    // Both separators may occur in the stored path; the runtime is given forward slashes only.
    std::replace(fullPath.begin(), fullPath.end(), '\\', '/');
    // A path the runtime's buffer cannot hold is refused whole rather than cut to another file.
    if (path.empty() || fullPath.size() >= kPathBufferSize)
    {
        VEL_LOG(kLogError, "Granny file not found: %s", name.c_str());
        VEL_CHECK(false, "false", nullptr, "Granny file not found: %s", name.c_str());
        return;
    }
    GrannyFile* file = GrannyReadEntireFile(fullPath.c_str());
    if (file == nullptr)
    {
        VEL_LOG(kLogError, "Granny could not open %s", fullPath.c_str());
        VEL_CHECK(false, "file", nullptr, "Granny could not open %s", fullPath.c_str());
        return;
    }
    GrannyFileInfo* info = GrannyGetFileInfo(file);
    if (info == nullptr)
    {
        VEL_LOG(kLogError, "GrannyGetFileInfo failed for: %s", fullPath.c_str());
        VEL_CHECK(false, "out.mFileInfo", nullptr, "GrannyGetFileInfo failed for: %s", fullPath.c_str());
        GrannyFreeFile(file);
        return;
    }
    out.mFile = file;
    out.mFileInfo = info;
    out.mModificationTime = ModifiedTimeIn(kResourceModels, path);
    // The entry is already filled at this point, so a mesh with a missing or too small vertex
    // format, for instance 4 component names, is reported but the file stays loaded. A file
    // without meshes passes straight through.
    for (int32_t i = 0; i < info->MeshCount; ++i)
    {
        const GrannyVertexData* vertexData = info->Meshes[i]->PrimaryVertexData;
        if (vertexData == nullptr || vertexData->VertexComponentNameCount < 5)
        {
            VEL_LOG(kLogError,
                    "Incorrect vertex format for mesh inside model: %s. Please use exporter option: Always use skinned "
                    "format",
                    name.c_str());
            VEL_CHECK(false, "meshes[i]->PrimaryVertexData->VertexComponentNameCount >= 5", nullptr,
                      "Incorrect vertex format for mesh inside model: %s. Please use exporter option: Always use "
                      "skinned format",
                      name.c_str());
        }
    }
}

void Granny3D::LoadModelData(HashGuid modelName)
{
    Granny3DState& state = GetGranny3DState();
    // Held until the function returns, file reading included, so a reader taking the read side
    // never meets a half-filled record.
    WriteLockScope write(state.mModelDataLock);
    GrannyFileEntry entry;
    GetModelFile(modelName, entry);
    bool loadedFromSource = false;

    if (entry.mPlaceholder != 0)
    {
        // The entry is cleared without GrannyFreeFile because the file belongs to the fallback.
        // Doing this before the hot-load test matters: IsSourceNewer would otherwise compare the
        // source with the fallback's time instead of this model's optimized file.
        entry = GrannyFileEntry();
        state.mModelFiles.erase(modelName);
        const auto placeholder = state.mModelData.find(modelName);
        if (placeholder != state.mModelData.end())
        {
            FreeMasks(placeholder->second);
            state.mModelData.erase(placeholder);
        }
    }

    if (ConfigOptions::LiveCreateTextures)
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "LoadModelData() Check Hotload", __FILE__, __LINE__);
        if (IsSourceNewer(modelName, entry))
        {
            VEL_LOG(kLogInfo, "Loading unoptimized model: %s", modelName.c_str());
            loadedFromSource = true;
            if (entry.mFileInfo != nullptr)
            {
                const auto itr = state.mModelData.find(modelName);
                VEL_CHECK(itr != state.mModelData.end(), "itr != mModelData.end()", nullptr);
                GrannyFreeFile(entry.mFile);
                if (itr != state.mModelData.end())
                    ReleaseMeshes(itr->second, true);
                // Removed before the new file is opened, so a failed reopen cannot leave an entry
                // pointing at the freed file.
                state.mModelFiles.erase(modelName);
                entry = GrannyFileEntry();
            }
        }
    }

    // With LiveCreateTextures off, a loaded model gets here without any look at the disk.
    if (entry.mFileInfo != nullptr)
        return;
    CheckDefinitionPlace(modelName);
    if (loadedFromSource)
        OpenGrannyFile(modelName, entry);
    else
        OpenOptimizedGrannyFile(modelName, entry);

    if (entry.mFileInfo == nullptr)
    {
        // Reached for the fallback when a hot load has freed its old file and the new one would
        // not open, which leaves the placeholders' borrowed pointers dead.
        if (modelName == GrannyBlankMeshName())
            DropPlaceholders(state);
        InstallPlaceholder(state, modelName);
        return;
    }
    state.mModelFiles[modelName] = entry;
    // After a hot load the emptied record is still there and keeps its masks.
    GrannyModelData& modelData = state.mModelData[modelName];
    FillModelData(modelName, modelData, entry, loadedFromSource);
    // The reference stays valid even if records are added meanwhile, because an unordered_map
    // never moves its elements.
    if (modelName == GrannyBlankMeshName())
        RefreshPlaceholders(state, entry, modelData);
}

void Granny3D::FillModelData(HashGuid modelName, GrannyModelData& modelData, const GrannyFileEntry& entry,
                             bool loadedFromSource)
{
    const GrannyFileInfo& info = *entry.mFileInfo;
    const GrannySkeleton* skeleton =
        info.ModelCount > 0 && info.Models[0] != nullptr ? info.Models[0]->Skeleton : nullptr;
    // The record may be one a hot load emptied, so the previous values must go. The bounds start
    // inverted, minimum above maximum, so that the first point merged into them replaces both.
    modelData.mBoundsMin = GrannyModelData().mBoundsMin;
    modelData.mBoundsMax = GrannyModelData().mBoundsMax;
    modelData.mHasShadowMesh = false;
    modelData.mTriangleCount = 0;
    // A file without a model or skeleton gets 0 bones, which also keeps the bone loop below from
    // touching the null skeleton.
    modelData.mBoneCount = skeleton != nullptr ? skeleton->BoneCount : 0;
    if (info.MeshCount == 0)
    {
        VEL_LOG(kLogError, "Attempting to load a model %s without any mesh data.", modelName.c_str());
        VEL_CHECK(false, "meshCount", nullptr, "Attempting to load a model %s without any mesh data.",
                  modelName.c_str());
    }
    for (int32_t i = 0; i < info.MeshCount; ++i)
        PrepareMesh(modelName, modelData, info.Meshes[i], skeleton, loadedFromSource);

    // All bones are created anew before the loop: old child lists vanish, and a parent can receive
    // a child whatever its own index. Parents -1, 0, 0, 1 give bone 0 the children 1 and 2, and
    // bone 1 the child 3.
    modelData.mBones.assign(static_cast<size_t>(modelData.mBoneCount), GrannyBone());
    for (int32_t bone = 0; bone < modelData.mBoneCount; ++bone)
    {
        const GrannySkeletonBone& source = skeleton->Bones[bone];
        GrannyBone& target = modelData.mBones[static_cast<size_t>(bone)];
        target.mName = HashGuid::Intern(source.Name);
        target.mParent = source.ParentIndex;
        // A root, or a parent index outside the table, joins no child list, though mParent keeps
        // the raw value.
        if (source.ParentIndex >= 0 && source.ParentIndex < modelData.mBoneCount)
            modelData.mBones[static_cast<size_t>(source.ParentIndex)].mChildren.push_back(bone);
    }
}

// Follows the steps of LoadModelData without preparation or placeholder, and without taking the
// model data lock, since it touches only the animation registry.
void Granny3D::LoadAnimation(HashGuid animationName)
{
    if (animationName.empty())
        return;
    Granny3DState& state = GetGranny3DState();
    GrannyFileEntry entry;
    GetAnimationFile(animationName, entry);
    bool loadFromSource = false;
    if (ConfigOptions::LiveCreateTextures)
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "LoadAnimation Check Hotload", __FILE__, __LINE__);
        if (IsSourceNewer(animationName, entry))
        {
            VEL_LOG(kLogInfo, "Loading unoptimized animation: %s", animationName.c_str());
            loadFromSource = true;
            if (entry.mFileInfo != nullptr)
            {
                GrannyFreeFile(entry.mFile);
                state.mAnimationFiles.erase(animationName);
                entry = GrannyFileEntry();
            }
        }
    }
    if (entry.mFileInfo != nullptr)
        return;
    if (loadFromSource)
        OpenGrannyFile(animationName, entry);
    else
        OpenOptimizedGrannyFile(animationName, entry);
    // Nothing is stored after a failure, so the next call for the name tries to open the file
    // again.
    if (entry.mFileInfo != nullptr)
        state.mAnimationFiles[animationName] = entry;
}

}  // namespace vel
