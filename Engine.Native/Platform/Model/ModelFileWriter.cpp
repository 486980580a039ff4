/*
 * Turns a ModelFileContent into the bytes of a model file and can pack such bytes into an LZ4
 * block. Write runs one function per kind of record, and each fills its own byte buffer while
 * sharing one string table. The finished buffers are then joined behind a header and a table of
 * sections. Records refer to each other by their position in the content's lists and to text by an
 * offset into the strings section. The indices are written as given, so the caller must keep them
 * in range.
 */
#include "Platform/Model/ModelFileWriter.h"

#include "Platform/Model/ModelFileFormat.h"

#include <cstring>
#include <lz4.h>
#include <unordered_map>

namespace vel
{
namespace
{
using namespace model_file;

// Holds strings end to end, each closed by a zero byte, and gives equal texts the same offset. For
// the blank mesh, "Blank_Mesh" gets 0 and "Root" gets 11, and the later uses of "Blank_Mesh" get 0
// again.
class StringTable
{
public:
    uint32_t Add(const std::string& text)
    {
        auto found = mOffsets.find(text);
        if (found != mOffsets.end())
            return found->second;
        uint32_t offset = static_cast<uint32_t>(mBytes.size());
        mBytes.insert(mBytes.end(), text.begin(), text.end());
        mBytes.push_back(0);
        mOffsets.emplace(text, offset);
        return offset;
    }
    const std::vector<uint8_t>& Bytes() const { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
    std::unordered_map<std::string, uint32_t> mOffsets;
};

// Collects the bytes of one section. Values are packed without padding and in the byte order of
// the machine that writes them. The string table is held by reference and must outlive this
// object.
class SectionBytes
{
public:
    explicit SectionBytes(StringTable& strings) : mStrings(strings) {}

    void U32(uint32_t value) { Raw(&value, 4); }
    void I32(int32_t value) { Raw(&value, 4); }
    void F32(float value) { Raw(&value, 4); }
    // The section receives just the four-byte offset; the text itself goes to the shared table.
    void String(const std::string& text) { U32(mStrings.Add(text)); }
    void Raw(const void* bytes, size_t size)
    {
        const uint8_t* begin = static_cast<const uint8_t*>(bytes);
        mBytes.insert(mBytes.end(), begin, begin + size);
    }
    template <size_t N>
    void Floats(const std::array<float, N>& values)
    {
        for (float value : values)
            F32(value);
    }
    // Ten floats, 40 bytes, in the order translation, rotation, scale. This has to agree with
    // kTransformSize.
    void Transform(const ModelWriterTransform& transform)
    {
        Floats(transform.mTranslation);
        Floats(transform.mRotation);
        Floats(transform.mScale);
    }
    // Lists start with their length as 32 bits, so the element count must fit in that.
    void Count(size_t count) { U32(static_cast<uint32_t>(count)); }

    std::vector<uint8_t> mBytes;

private:
    StringTable& mStrings;
};

void WriteTextures(const ModelFileContent& content, SectionBytes& out)
{
    out.Count(content.mTextures.size());
    for (const ModelWriterTexture& texture : content.mTextures)
    {
        out.String(texture.mFromFileName);
        out.U32(texture.mWidth);
        out.U32(texture.mHeight);
        out.U32(texture.mEncoding);
        out.U32(texture.mSubFormat);
        out.U32(texture.mHasAlpha ? 1 : 0);
        out.Count(texture.mImages.size());
        for (const auto& image : texture.mImages)
        {
            out.Count(image.size());
            for (const auto& level : image)
            {
                // The size in bytes comes before the data so that a reader can step over a level
                // without knowing its encoding. No padding follows, so a level whose size is not a
                // multiple of four leaves the next field unaligned.
                out.Count(level.size());
                out.Raw(level.data(), level.size());
            }
        }
    }
}

void WriteMaterials(const ModelFileContent& content, SectionBytes& out)
{
    out.Count(content.mMaterials.size());
    for (const ModelWriterMaterial& material : content.mMaterials)
    {
        out.Count(material.mMaps.size());
        for (uint32_t map : material.mMaps)
            out.U32(map);
        // An index of -1 is stored as 0xFFFFFFFF, the value of kNoIndex.
        out.I32(material.mTexture);
    }
}

void WriteSkeletons(const ModelFileContent& content, SectionBytes& out)
{
    out.Count(content.mSkeletons.size());
    for (const ModelWriterSkeleton& skeleton : content.mSkeletons)
    {
        out.String(skeleton.mName);
        out.Count(skeleton.mBones.size());
        for (const ModelWriterBone& bone : skeleton.mBones)
        {
            // Four bytes each for name, parent and LOD error plus 40 for the rest transform make
            // the 52 bytes of kBoneSize.
            out.String(bone.mName);
            out.I32(bone.mParent);
            out.F32(bone.mLodError);
            out.Transform(bone.mRest);
        }
    }
}

void WriteMeshes(const ModelFileContent& content, SectionBytes& out)
{
    out.Count(content.mMeshes.size());
    for (const ModelWriterMesh& mesh : content.mMeshes)
    {
        out.String(mesh.mName);
        out.Count(mesh.mComponentNames.size());
        for (const std::string& name : mesh.mComponentNames)
            out.String(name);
        out.Count(mesh.mVertices.size());
        // The vertices are copied as they lie in memory, so the layout of GrannySkinnedVertex is
        // the layout in the file. Changing its fields, their order or their padding changes the
        // format.
        out.Raw(mesh.mVertices.data(), mesh.mVertices.size() * sizeof(GrannySkinnedVertex));
        out.Count(mesh.mIndices.size());
        // An odd number of indices takes a byte count that is not a multiple of four, so the
        // bindings after it may be unaligned.
        out.Raw(mesh.mIndices.data(), mesh.mIndices.size() * sizeof(uint16_t));
        out.Count(mesh.mBindings.size());
        for (const ModelWriterBinding& binding : mesh.mBindings)
        {
            out.String(binding.mBoneName);
            out.Floats(binding.mMin);
            out.Floats(binding.mMax);
        }
        out.Count(mesh.mMaterials.size());
        for (uint32_t material : mesh.mMaterials)
            out.U32(material);
    }
}

void WriteModels(const ModelFileContent& content, SectionBytes& out)
{
    out.Count(content.mModels.size());
    for (const ModelWriterModel& model : content.mModels)
    {
        out.String(model.mName);
        out.U32(model.mSkeleton);
        out.Count(model.mMeshes.size());
        for (uint32_t mesh : model.mMeshes)
            out.U32(mesh);
    }
}

void WriteAnimations(const ModelFileContent& content, SectionBytes& out)
{
    out.Count(content.mAnimations.size());
    for (const ModelWriterAnimation& animation : content.mAnimations)
    {
        out.String(animation.mName);
        out.F32(animation.mDuration);
        out.F32(animation.mTimeStep);
        out.Count(animation.mGroups.size());
        for (const ModelWriterTrackGroup& group : animation.mGroups)
        {
            out.String(group.mName);
            out.Count(group.mTracks.size());
            for (const ModelWriterTrack& track : group.mTracks)
            {
                out.String(track.mBoneName);
                // Keys carry no times of their own; a reader has to derive them from the
                // animation's time step and the key's position.
                out.Count(track.mKeys.size());
                for (const ModelWriterTransform& key : track.mKeys)
                    out.Transform(key);
            }
        }
    }
}

void Append(std::vector<uint8_t>& file, const void* bytes, size_t size)
{
    const uint8_t* begin = static_cast<const uint8_t*>(bytes);
    file.insert(file.end(), begin, begin + size);
}
}  // namespace

// Lists the parts of a skinned vertex by name; the names describe vertices that WriteMeshes copies
// as raw memory, so the list has to be kept in step with that struct.
std::vector<std::string> SkinnedVertexComponentNames()
{
    return {"Position", "BoneWeights", "BoneIndices", "Normal", "TextureCoordinates0"};
}

std::vector<uint8_t> ModelFileWriter::Write(const ModelFileContent& content)
{
    struct Section
    {
        const char* mTag;
        std::vector<uint8_t> mBytes;
    };
    StringTable strings;
    std::vector<Section> sections;
    // An empty list gets no section at all, rather than a section with a count of 0. The byte
    // buffer is moved out once the write function has returned.
    auto add = [&](const char* tag, bool present, void (*write)(const ModelFileContent&, SectionBytes&)) {
        if (!present)
            return;
        SectionBytes bytes(strings);
        write(content, bytes);
        sections.push_back(Section{tag, std::move(bytes.mBytes)});
    };
    add(kTexturesTag, !content.mTextures.empty(), WriteTextures);
    add(kMaterialsTag, !content.mMaterials.empty(), WriteMaterials);
    add(kSkeletonsTag, !content.mSkeletons.empty(), WriteSkeletons);
    add(kMeshesTag, !content.mMeshes.empty(), WriteMeshes);
    add(kModelsTag, !content.mModels.empty(), WriteModels);
    add(kAnimationsTag, !content.mAnimations.empty(), WriteAnimations);
    // The strings come first in the file but must be added last, because the calls above are what
    // fill the table. The section is present even when the table is empty.
    sections.insert(sections.begin(), Section{kStringsTag, strings.Bytes()});

    // Offsets count from the start of the file, and the first section begins right behind the
    // table. With the blank mesh's four sections that is 16 + 4 * 12 = 64.
    uint32_t offset = kHeaderSize + static_cast<uint32_t>(sections.size()) * kSectionEntrySize;
    std::vector<uint8_t> file;
    Append(file, kMagic, sizeof(kMagic));
    uint16_t version = kVersion;
    uint16_t reserved = 0;
    uint32_t totalSize = 0;  // written once known
    uint32_t sectionCount = static_cast<uint32_t>(sections.size());
    Append(file, &version, 2);
    Append(file, &reserved, 2);
    Append(file, &totalSize, 4);
    Append(file, &sectionCount, 4);
    for (const Section& section : sections)
    {
        uint32_t size = static_cast<uint32_t>(section.mBytes.size());
        // The tags are four characters without a closing zero, so copy exactly four bytes and do
        // not treat them as C strings.
        Append(file, section.mTag, 4);
        Append(file, &offset, 4);
        Append(file, &size, 4);
        offset += size;
    }
    // Must go through the sections in the same order as the loop above, which computed the offsets
    // from the running sum of sizes.
    for (const Section& section : sections)
        Append(file, section.mBytes.data(), section.mBytes.size());
    // Pads with zeros behind the last section. The padding belongs to no section but is counted in
    // the total size; a padded size at or below the real one changes nothing.
    if (content.mPaddedSize > file.size())
        file.resize(content.mPaddedSize, 0);
    totalSize = static_cast<uint32_t>(file.size());
    // Byte 8 is where the total size sits, after four bytes of magic and two each for version and
    // reserved.
    memcpy(file.data() + 8, &totalSize, 4);
    return file;
}

// Returns a bare LZ4 block that does not store the original size, so whoever expands it must bring
// a large enough buffer. An empty result means that the compression failed.
std::vector<uint8_t> ModelFileWriter::Compress(const std::vector<uint8_t>& file)
{
    int sourceSize = static_cast<int>(file.size());
    // LZ4_compressBound gives the worst-case size, so data that does not shrink still fits; the
    // block is cut to its real length afterwards.
    std::vector<uint8_t> block(static_cast<size_t>(LZ4_compressBound(sourceSize)));
    int written =
        LZ4_compress_default(reinterpret_cast<const char*>(file.data()), reinterpret_cast<char*>(block.data()),
                             sourceSize, static_cast<int>(block.size()));
    block.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return block;
}

}  // namespace vel
