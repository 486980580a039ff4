// Reading model files: the bytes are copied into the file, then parsed once into records in the
// file's arena. Every offset, size, count, index and string is checked against the file before it
// is used; counts are checked against the bytes left before anything is allocated for them, so a
// malformed file can neither read outside itself nor ask for more memory than it could describe.
#include "Platform/Model/GrannyArena.h"
#include "Platform/Model/GrannyLog.h"
#include "Platform/Model/GrannyMath.h"
#include "Platform/Model/ModelFileFormat.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

// Numbers are copied out of the file's bytes as they are, vertices and indices as whole arrays, so
// the file's byte order has to be the machine's.
static_assert(std::endian::native == std::endian::little, "model files are read in place as little-endian");

namespace vel
{

// A loaded file: its raw bytes and the records parsed from them on demand. The records point into
// mArena for other records and into mBytes for names and texture levels, so they last only as long
// as the file.
struct GrannyFile
{
    uint8_t* mBytes = nullptr;
    uint32_t mSize = 0;
    // Set before the parse and kept when it fails, so a malformed file is parsed and reported
    // once; mInfo stays null from then on.
    bool mParsed = false;
    GrannyFileInfo* mInfo = nullptr;
    GrannyArena mArena;
};

namespace
{
using namespace model_file;

// Where a section lies in the file's bytes. For the record sections, an absent one simply has no
// records, while one that is present with zero bytes fails because its record count is missing.
struct SectionSpan
{
    const uint8_t* mBegin = nullptr;
    uint32_t mSize = 0;
    bool mPresent = false;
};

// Reads one section front to back; a read past its end fails and leaves the cursor failed.
class SectionCursor
{
public:
    // The readers build a cursor before they look at mPresent; an absent section gives two null
    // pointers and nothing remaining.
    SectionCursor(const SectionSpan& span) : mAt(span.mBegin), mEnd(span.mBegin + span.mSize) {}

    size_t Remaining() const { return static_cast<size_t>(mEnd - mAt); }
    bool AtEnd() const { return mAt == mEnd; }

    bool ReadU32(uint32_t& value)
    {
        if (Remaining() < 4)
            return false;
        // Copied rather than read through a pointer, because a field may sit at any address: a
        // texture level of 3 bytes leaves the next size unaligned.
        memcpy(&value, mAt, 4);
        mAt += 4;
        return true;
    }
    bool ReadF32(float& value)
    {
        if (Remaining() < 4)
            return false;
        memcpy(&value, mAt, 4);
        mAt += 4;
        return true;
    }
    bool ReadBytes(size_t size, const uint8_t*& bytes)
    {
        // Compares with the bytes left instead of adding to the pointer, which a huge size could
        // carry past the end.
        if (Remaining() < size)
            return false;
        // Hands out a pointer into the file's buffer, not a copy.
        bytes = mAt;
        mAt += size;
        return true;
    }

private:
    const uint8_t* mAt;
    const uint8_t* mEnd;
};

// Turns the bytes of one file into linked records. The parser itself is needed only during Parse:
// what it returns lives in the arena and in the file's bytes, both of which belong to the
// GrannyFile. The first failed check ends the parse, and the caller then releases the partly
// filled arena.
class ModelFileParser
{
public:
    ModelFileParser(const uint8_t* bytes, uint32_t size, GrannyArena& arena) : mBytes(bytes), mSize(size), mArena(arena)
    {
    }

    GrannyFileInfo* Parse()
    {
        // Arena memory is zeroed, so sections that are not in the file leave a count of 0 and a
        // null array.
        mInfo = mArena.AllocateArray<GrannyFileInfo>(1);
        if (mInfo == nullptr)
            return OutOfMemory();
        // The order follows the references: strings come before anything with a name, textures
        // before materials, materials before meshes, skeletons and meshes before models. Each
        // reader checks indices against counts set by earlier ones and takes addresses in their
        // record arrays. Moving a reader ahead of what it refers to would make valid indices fail
        // against a count of 0.
        if (!ReadSectionTable() || !CheckStrings() || !ReadTextures() || !ReadMaterials() || !ReadSkeletons() ||
            !ReadMeshes() || !ReadModels() || !ReadAnimations())
            return nullptr;
        return mInfo;
    }

private:
    GrannyFileInfo* OutOfMemory()
    {
        GRANNY_REPORT_ERROR(GrannyMemoryLogMessage, "Out of memory for the records of a model file");
        return nullptr;
    }

    // Logs the reason and returns false, so that a check can end in a single return statement.
    // Text beyond 255 characters is cut. The format attribute counts the hidden this parameter,
    // hence 2 and 3.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char detail[256];
        va_list arguments;
        va_start(arguments, format);
        vsnprintf(detail, sizeof(detail), format, arguments);
        va_end(arguments);
        GRANNY_REPORT_ERROR(GrannyFileReadingLogMessage, "Malformed model file: %s", detail);
        return false;
    }

    // A count of zero succeeds with a null pointer, so an empty list is not mistaken for running
    // out of memory. Other null results are reported here, and callers just return false.
    template <typename T>
    bool Allocate(size_t count, T*& out)
    {
        out = count == 0 ? nullptr : mArena.AllocateArray<T>(count);
        if (count != 0 && out == nullptr)
        {
            OutOfMemory();
            return false;
        }
        return true;
    }

    // An array of records with an array of pointers to them, as the file info holds them.
    template <typename T>
    bool AllocateRecords(size_t count, T*& records, T**& pointers)
    {
        if (!Allocate(count, records) || !Allocate(count, pointers))
            return false;
        // The records lie in one array that never moves, so a pointer to a record may be taken
        // before that record is filled in.
        for (size_t i = 0; i < count; ++i)
            pointers[i] = &records[i];
        return true;
    }

    // Checks the header and fills the section spans that the readers work from. The header holds
    // the magic, two 16-bit version numbers at 4 and 6, the total size at 8 and the section count
    // at 12. Sections may come in any order and with gaps between them.
    bool ReadSectionTable()
    {
        // Has to come first: the checks below read header fields without looking at the size
        // again.
        if (mSize < kHeaderSize)
            return Fail("%u bytes are too few for the header", mSize);
        if (memcmp(mBytes, kMagic, sizeof(kMagic)) != 0)
            return Fail("the header does not start with \"VMDL\"");
        uint16_t version = 0;
        uint16_t reserved = 0;
        uint32_t totalSize = 0;
        uint32_t sectionCount = 0;
        memcpy(&version, mBytes + 4, 2);
        memcpy(&reserved, mBytes + 6, 2);
        memcpy(&totalSize, mBytes + 8, 4);
        memcpy(&sectionCount, mBytes + 12, 4);
        if (version != kVersion || reserved != 0)
            return Fail("version %u.%u is not 1.0", version, reserved);
        // The sizes must be equal, so both a truncated file and one with extra bytes at its end
        // are refused.
        if (totalSize != mSize)
            return Fail("the header gives %u bytes, the file has %u", totalSize, mSize);
        if (sectionCount > kMaxSectionCount)
            return Fail("%u sections, at most %u", sectionCount, kMaxSectionCount);
        // Computed in 64 bits, so the sum cannot wrap before it is compared with the file's size.
        uint64_t tableEnd = kHeaderSize + uint64_t(sectionCount) * kSectionEntrySize;
        if (tableEnd > mSize)
            return Fail("the section table runs past the end of the file");

        struct Placed
        {
            uint64_t mOffset;
            uint64_t mEnd;
        };
        std::vector<Placed> placed;
        for (uint32_t i = 0; i < sectionCount; ++i)
        {
            // An entry starts with its tag, then the section's offset at 4 and its size at 8.
            const uint8_t* entry = mBytes + kHeaderSize + i * kSectionEntrySize;
            uint32_t offset = 0;
            uint32_t size = 0;
            memcpy(&offset, entry + 4, 4);
            memcpy(&size, entry + 8, 4);
            SectionSpan* span = SpanOfTag(entry);
            if (span == nullptr)
                return Fail("section %u has an unknown tag", i);
            // The tag has no terminator, so the format prints at most four characters.
            if (span->mPresent)
                return Fail("section %.4s appears twice", reinterpret_cast<const char*>(entry));
            // The sum needs 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32
            // bits and look as if it were inside the file.
            uint64_t end = uint64_t(offset) + size;
            if (offset < tableEnd || end > mSize)
                return Fail("section %.4s (%u bytes at %u) lies outside the file's sections",
                            reinterpret_cast<const char*>(entry), size, offset);
            span->mBegin = mBytes + offset;
            span->mSize = size;
            span->mPresent = true;
            placed.push_back(Placed{offset, end});
        }
        // Once sorted by offset, comparing neighbours is enough to find an overlap. Sections at 64
        // to 100 and 90 to 120 fail because 90 is below 100; one that starts exactly where the
        // previous one ends passes.
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.mOffset < b.mOffset; });
        for (size_t i = 1; i < placed.size(); ++i)
        {
            if (placed[i].mOffset < placed[i - 1].mEnd)
                return Fail("sections overlap at byte %llu", static_cast<unsigned long long>(placed[i].mOffset));
        }
        return true;
    }

    // Finds the member a tag fills, or null for an unknown tag, which makes the whole file fail. A
    // new kind of section needs a row here and a reader called from Parse.
    SectionSpan* SpanOfTag(const uint8_t* tag)
    {
        const struct
        {
            const char* mTag;
            SectionSpan* mSpan;
        } kinds[] = {{kStringsTag, &mStrings},      {kSkeletonsTag, &mSkeletons}, {kModelsTag, &mModels},
                     {kMeshesTag, &mMeshes},        {kMaterialsTag, &mMaterials}, {kTexturesTag, &mTextures},
                     {kAnimationsTag, &mAnimations}};
        for (const auto& kind : kinds)
        {
            if (memcmp(tag, kind.mTag, 4) == 0)
                return kind.mSpan;
        }
        return nullptr;
    }

    // With its last byte NUL, every offset inside the section starts a terminated string.
    bool CheckStrings()
    {
        // An absent or empty section passes; ReadString then refuses each offset, as none is below
        // a size of 0.
        if (mStrings.mSize != 0 && mStrings.mBegin[mStrings.mSize - 1] != 0)
            return Fail("the strings do not end with a NUL");
        return true;
    }

    // Reads an offset into the strings section and returns a pointer into the file's bytes. It
    // looks only at where the string starts, so it depends on CheckStrings having run. Records may
    // share a string, and an offset into the middle of one gives its tail.
    bool ReadString(SectionCursor& cursor, const char*& out, const char* what)
    {
        uint32_t offset = 0;
        if (!cursor.ReadU32(offset))
            return Cut(what);
        if (offset >= mStrings.mSize)
            return Fail("%s names string %u outside the %u bytes of strings", what, offset, mStrings.mSize);
        out = reinterpret_cast<const char*>(mStrings.mBegin + offset);
        return true;
    }

    bool Cut(const char* what) { return Fail("%s is cut short", what); }

    // A count of records that each take at least `minimumSize` bytes of what is left.
    bool ReadCount(SectionCursor& cursor, uint32_t minimumSize, uint32_t& count, const char* what)
    {
        if (!cursor.ReadU32(count))
            return Cut(what);
        // Divides instead of multiplying, so nothing can overflow: with 100 bytes left and records
        // of at least 28, 100 / 28 = 3 and a count of 4 is refused. A file holds at most 2^31 - 1
        // bytes, so a count that passes also fits the int32_t fields. Records with variable parts
        // can still run out later, and their own reads catch that.
        if (minimumSize != 0 && count > cursor.Remaining() / minimumSize)
            return Fail("%s: %u records cannot fit in the %zu bytes left", what, count, cursor.Remaining());
        return true;
    }

    // Accepts 0 to limit - 1, so a limit of 0 refuses each index. There is no value for "none"
    // here; a material's optional texture is read separately for that reason.
    bool ReadIndex(SectionCursor& cursor, uint32_t limit, uint32_t& index, const char* what)
    {
        if (!cursor.ReadU32(index))
            return Cut(what);
        if (index >= limit)
            return Fail("%s names %u of %u", what, index, limit);
        return true;
    }

    bool ReadFinite(SectionCursor& cursor, float& value, const char* what)
    {
        if (!cursor.ReadF32(value))
            return Cut(what);
        // One NaN or infinity would spread through the matrices and blends computed from it.
        if (!std::isfinite(value))
            return Fail("%s is not a finite number", what);
        return true;
    }

    // Reads ten floats: three of position, four of rotation, three of scale. Used for rest
    // transforms and animation keys alike, so both leave here finite and with unit rotations.
    bool ReadTransform(SectionCursor& cursor, GrannyTransform& out, const char* what)
    {
        float values[10];
        for (float& value : values)
        {
            if (!ReadFinite(cursor, value, what))
                return false;
        }
        memcpy(out.Position, values, sizeof(out.Position));
        memcpy(out.Orientation, values + 3, sizeof(out.Orientation));
        memcpy(out.Scale, values + 7, sizeof(out.Scale));
        float lengthSquared = 0.0f;
        for (float component : out.Orientation)
            lengthSquared += component * component;
        // A near-zero rotation cannot be normalized. The sum is tested for infinity as well,
        // because finite components can overflow when squared: 1e20 squared is beyond the range of
        // a float.
        if (!(lengthSquared > 1e-12f) || !std::isfinite(lengthSquared))
            return Fail("%s has a rotation without length", what);
        // The file's rotations need not have unit length: (0, 0, 0, 2) is stored as (0, 0, 0, 1).
        // Code that inverts rotations by conjugating them relies on this.
        granny_math::StoreQuat(granny_math::Normalize(granny_math::LoadQuat(out.Orientation)), out.Orientation);
        return true;
    }

    // The records must use up their section exactly; bytes left over mean that the counts and the
    // data disagree.
    bool Finish(SectionCursor& cursor, const char* tag)
    {
        if (!cursor.AtEnd())
            return Fail("section %s has %zu bytes after its records", tag, cursor.Remaining());
        return true;
    }

    bool ReadTextures()
    {
        SectionCursor cursor(mTextures);
        uint32_t count = 0;
        if (!mTextures.mPresent)
            return true;
        // A texture takes at least 28 bytes: seven 32-bit fields, from its name to its image
        // count.
        if (!ReadCount(cursor, 28, count, "TEXR") || !AllocateRecords(count, mTextureRecords, mInfo->Textures))
            return false;
        mInfo->TextureCount = static_cast<int32_t>(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            GrannyTexture& texture = mTextureRecords[i];
            uint32_t width = 0, height = 0, encoding = 0, subFormat = 0, alpha = 0, imageCount = 0;
            if (!ReadString(cursor, texture.FromFileName, "a texture's file name"))
                return false;
            if (!cursor.ReadU32(width) || !cursor.ReadU32(height) || !cursor.ReadU32(encoding) ||
                !cursor.ReadU32(subFormat) || !cursor.ReadU32(alpha))
                return Cut("a texture");
            // The upper limit also lets both sides be cast to int32_t below.
            if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide)
                return Fail("texture %u is %ux%u", i, width, height);
            if (encoding != GrannyRawTextureEncoding && encoding != GrannyS3TCTextureEncoding)
                return Fail("texture %u has encoding %u", i, encoding);
            // The sub-format is not interpreted here, only kept within what its signed field can
            // hold.
            if (subFormat > uint32_t(std::numeric_limits<int32_t>::max()) || alpha > 1)
                return Fail("texture %u has sub-format %u and alpha flag %u", i, subFormat, alpha);
            // An image takes at least the 4 bytes of its level count.
            if (!ReadCount(cursor, 4, imageCount, "a texture's images") || !Allocate(imageCount, texture.Images))
                return false;
            texture.Width = static_cast<int32_t>(width);
            texture.Height = static_cast<int32_t>(height);
            texture.Encoding = static_cast<int32_t>(encoding);
            texture.SubFormat = static_cast<int32_t>(subFormat);
            texture.HasAlpha = static_cast<int32_t>(alpha);
            texture.ImageCount = static_cast<int32_t>(imageCount);
            for (uint32_t image = 0; image < imageCount; ++image)
            {
                if (!ReadImage(cursor, texture.Images[image]))
                    return false;
            }
        }
        return Finish(cursor, "TEXR");
    }

    // Reads one image as a level count, then for each level a size and that many bytes. An image
    // without levels is accepted and has a null level array.
    bool ReadImage(SectionCursor& cursor, GrannyTextureImage& image)
    {
        uint32_t levelCount = 0;
        if (!ReadCount(cursor, 4, levelCount, "an image's levels"))
            return false;
        if (levelCount > kMaxMipLevels)
            return Fail("an image has %u levels, at most %u", levelCount, kMaxMipLevels);
        if (!Allocate(levelCount, image.MIPLevels))
            return false;
        image.MIPLevelCount = static_cast<int32_t>(levelCount);
        for (uint32_t level = 0; level < levelCount; ++level)
        {
            uint32_t size = 0;
            const uint8_t* bytes = nullptr;
            if (!cursor.ReadU32(size) || !cursor.ReadBytes(size, bytes))
                return Cut("a texture level");
            // The pixels stay in the file's buffer, at whatever alignment they have there.
            // PixelByteCount is the size the file gives, not one worked out from the texture's
            // width, height and encoding.
            image.MIPLevels[level].PixelByteCount = static_cast<int32_t>(size);
            image.MIPLevels[level].PixelBytes = bytes;
        }
        return true;
    }

    bool ReadMaterials()
    {
        SectionCursor cursor(mMaterials);
        uint32_t count = 0;
        if (!mMaterials.mPresent)
            return true;
        // A material without maps still takes 8 bytes: its map count and its texture index.
        if (!ReadCount(cursor, 8, count, "MATL") || !AllocateRecords(count, mMaterialRecords, mInfo->Materials))
            return false;
        mInfo->MaterialCount = static_cast<int32_t>(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            GrannyMaterial& material = mMaterialRecords[i];
            uint32_t mapCount = 0;
            if (!ReadCount(cursor, 4, mapCount, "a material's maps") || !Allocate(mapCount, material.Maps))
                return false;
            material.MapCount = static_cast<int32_t>(mapCount);
            for (uint32_t map = 0; map < mapCount; ++map)
            {
                uint32_t index = 0;
                // The limit is the count of materials in the section, not of those read so far. A
                // map may therefore name a later material, or its own, and code that follows maps
                // can meet a cycle.
                if (!ReadIndex(cursor, count, index, "a material map"))
                    return false;
                material.Maps[map].Material = &mMaterialRecords[index];
            }
            uint32_t texture = 0;
            if (!cursor.ReadU32(texture))
                return Cut("a material");
            // kNoIndex leaves the Texture pointer null, so users of a material have to expect
            // that.
            if (texture != kNoIndex)
            {
                if (texture >= uint32_t(mInfo->TextureCount))
                    return Fail("material %u names texture %u of %d", i, texture, mInfo->TextureCount);
                material.Texture = &mTextureRecords[texture];
            }
        }
        return Finish(cursor, "MATL");
    }

    bool ReadSkeletons()
    {
        SectionCursor cursor(mSkeletons);
        uint32_t count = 0;
        if (!mSkeletons.mPresent)
            return true;
        // A skeleton takes at least its name and its bone count, 8 bytes.
        if (!ReadCount(cursor, 8, count, "SKEL") || !AllocateRecords(count, mSkeletonRecords, mInfo->Skeletons))
            return false;
        mInfo->SkeletonCount = static_cast<int32_t>(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            GrannySkeleton& skeleton = mSkeletonRecords[i];
            uint32_t boneCount = 0;
            if (!ReadString(cursor, skeleton.Name, "a skeleton's name") ||
                !ReadCount(cursor, kBoneSize, boneCount, "a skeleton's bones"))
                return false;
            // Tested before the allocation and before ReadBones sizes its scratch matrices by this
            // count.
            if (boneCount > uint32_t(kGrannyMaxBoneCount))
                return Fail("a skeleton has %u bones, at most %d", boneCount, kGrannyMaxBoneCount);
            if (!Allocate(boneCount, skeleton.Bones) || !ReadBones(cursor, skeleton.Bones, boneCount))
                return false;
            skeleton.BoneCount = static_cast<int32_t>(boneCount);
        }
        return Finish(cursor, "SKEL");
    }

    // Reads the bones in one pass and derives each one's inverse rest matrix, which the file does
    // not store. This works because a parent comes before its children, so its world matrix is
    // finished when a child needs it.
    bool ReadBones(SectionCursor& cursor, GrannySkeletonBone* bones, uint32_t boneCount)
    {
        // Scratch space for one 4x4 world matrix per bone, gone when the function returns.
        std::vector<float> restWorld(size_t(boneCount) * 16);
        for (uint32_t b = 0; b < boneCount; ++b)
        {
            GrannySkeletonBone& bone = bones[b];
            uint32_t parent = 0;
            if (!ReadString(cursor, bone.Name, "a bone's name"))
                return false;
            if (!cursor.ReadU32(parent))
                return Cut("a bone");
            if (!ReadFinite(cursor, bone.LODError, "a bone's LOD error") ||
                !ReadTransform(cursor, bone.LocalTransform, "a bone's rest transform"))
                return false;
            // The value 0xFFFFFFFF becomes -1, which marks a root.
            bone.ParentIndex = static_cast<int32_t>(parent);
            // Bone 3 may have parent -1, 0, 1 or 2. This rules out cycles and lets later code walk
            // the bones in index order, parents first.
            if (bone.ParentIndex < -1 || bone.ParentIndex >= static_cast<int32_t>(b))
                return Fail("bone %u has parent %d, not below its own index", b, bone.ParentIndex);
            float* world = &restWorld[size_t(b) * 16];
            granny_math::TransformToMatrix(bone.LocalTransform, world);
            // Parent world times local gives the bone's world matrix; a root's local matrix
            // already is one. The local matrix is overwritten by the product, so Multiply4x4 has
            // to allow its output to be an input.
            if (bone.ParentIndex >= 0)
                granny_math::Multiply4x4(&restWorld[size_t(bone.ParentIndex) * 16], world, world);
            // Takes a point from model space in the rest pose into the bone's own space.
            granny_math::Invert4x4(world, bone.InverseWorld4x4);
        }
        return true;
    }

    bool ReadMeshes()
    {
        SectionCursor cursor(mMeshes);
        uint32_t count = 0;
        if (!mMeshes.mPresent)
            return true;
        // The smallest mesh takes 24 bytes: its name and five counts, for components, vertices,
        // indices, bindings and materials.
        if (!ReadCount(cursor, 24, count, "MESH") || !AllocateRecords(count, mMeshRecords, mInfo->Meshes))
            return false;
        mInfo->MeshCount = static_cast<int32_t>(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            if (!ReadMesh(cursor, mMeshRecords[i]))
                return false;
        }
        return Finish(cursor, "MESH");
    }

    // Reads the parts in the order the file stores them: name, component names, vertices, indices,
    // bone bindings, materials. The vertices come before the bindings they refer to, so their bone
    // indices are checked only after the bindings are read.
    bool ReadMesh(SectionCursor& cursor, GrannyMesh& mesh)
    {
        GrannyVertexData* vertexData = nullptr;
        uint32_t componentCount = 0;
        if (!ReadString(cursor, mesh.Name, "a mesh's name") || !Allocate(1, vertexData) ||
            !ReadCount(cursor, 4, componentCount, "a mesh's components") ||
            !Allocate(componentCount, vertexData->VertexComponentNames))
            return false;
        mesh.PrimaryVertexData = vertexData;
        vertexData->VertexComponentNameCount = static_cast<int32_t>(componentCount);
        for (uint32_t c = 0; c < componentCount; ++c)
        {
            if (!ReadString(cursor, vertexData->VertexComponentNames[c], "a vertex component"))
                return false;
        }

        uint32_t vertexCount = 0;
        const uint8_t* vertexBytes = nullptr;
        // ReadCount has already made sure that the vertices fit, so ReadBytes has nothing left to
        // report when it is called.
        if (!ReadCount(cursor, kVertexSize, vertexCount, "a mesh's vertices") ||
            !cursor.ReadBytes(size_t(vertexCount) * kVertexSize, vertexBytes) ||
            !Allocate(vertexCount, vertexData->Vertices))
            return false;
        vertexData->VertexCount = static_cast<int32_t>(vertexCount);
        // Copied into the arena because the file's bytes may not be aligned for a vertex. The copy
        // takes whole records, so the vertex type must match the file's layout, kVertexSize bytes
        // each. It is skipped for no vertices, when the destination is null.
        if (vertexCount != 0)
            memcpy(vertexData->Vertices, vertexBytes, size_t(vertexCount) * kVertexSize);

        uint32_t indexCount = 0;
        const uint8_t* indexBytes = nullptr;
        if (!ReadCount(cursor, 2, indexCount, "a mesh's indices") ||
            !cursor.ReadBytes(size_t(indexCount) * 2, indexBytes) || !Allocate(indexCount, mesh.Indices))
            return false;
        mesh.IndexCount = static_cast<int32_t>(indexCount);
        if (indexCount != 0)
            memcpy(mesh.Indices, indexBytes, size_t(indexCount) * 2);
        // Each index must be below the vertex count, so code that draws or walks the mesh can use
        // the indices directly. A mesh without vertices can have no indices either.
        for (uint32_t k = 0; k < indexCount; ++k)
        {
            if (mesh.Indices[k] >= vertexCount)
                return Fail("mesh \"%s\" index %u is %u, past its %u vertices", mesh.Name, k, mesh.Indices[k],
                            vertexCount);
        }

        uint32_t bindingCount = 0;
        if (!ReadCount(cursor, kBindingSize, bindingCount, "a mesh's bone bindings") ||
            !Allocate(bindingCount, mesh.BoneBindings))
            return false;
        mesh.BoneBindingCount = static_cast<int32_t>(bindingCount);
        for (uint32_t b = 0; b < bindingCount; ++b)
        {
            GrannyBoneBinding& binding = mesh.BoneBindings[b];
            if (!ReadString(cursor, binding.BoneName, "a bone binding's name"))
                return false;
            // The box is stored as its minimum corner, then its maximum, three floats each.
            for (float* corner : {binding.OBBMin, binding.OBBMax})
            {
                for (int axis = 0; axis < 3; ++axis)
                {
                    if (!ReadFinite(cursor, corner[axis], "a bone binding's box"))
                        return false;
                }
            }
        }
        if (!CheckVertexBones(mesh, vertexCount, bindingCount))
            return false;

        uint32_t materialCount = 0;
        if (!ReadCount(cursor, 4, materialCount, "a mesh's materials") ||
            !Allocate(materialCount, mesh.MaterialBindings))
            return false;
        mesh.MaterialBindingCount = static_cast<int32_t>(materialCount);
        for (uint32_t m = 0; m < materialCount; ++m)
        {
            uint32_t index = 0;
            // Needs MaterialCount from ReadMaterials; in a file without materials, any mesh that
            // names one is refused.
            if (!ReadIndex(cursor, uint32_t(mInfo->MaterialCount), index, "a mesh's material"))
                return false;
            // Points at the shared record, so meshes that name the same material get the same
            // pointer.
            mesh.MaterialBindings[m].Material = &mMaterialRecords[index];
        }
        return true;
    }

    // A vertex names bone bindings of its mesh; a mesh without bindings has only binding 0.
    bool CheckVertexBones(const GrannyMesh& mesh, uint32_t vertexCount, uint32_t bindingCount)
    {
        // With 5 bindings the indices 0 to 4 pass. With none the limit is 1, so each index must be
        // 0, and code that looks bindings up has to expect an index of 0 with an empty list.
        uint32_t limit = std::max(bindingCount, 1u);
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            for (uint8_t bone : mesh.PrimaryVertexData->Vertices[v].BoneIndices)
            {
                if (bone >= limit)
                    return Fail("mesh \"%s\" vertex %u names bone binding %u of %u", mesh.Name, v, bone, bindingCount);
            }
        }
        return true;
    }

    bool ReadModels()
    {
        SectionCursor cursor(mModels);
        uint32_t count = 0;
        if (!mModels.mPresent)
            return true;
        // A model takes at least 12 bytes: its name, its skeleton index and its mesh count.
        if (!ReadCount(cursor, 12, count, "MODL") || !AllocateRecords(count, mModelRecords, mInfo->Models))
            return false;
        mInfo->ModelCount = static_cast<int32_t>(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            GrannyFileModel& model = mModelRecords[i];
            uint32_t skeleton = 0;
            uint32_t meshCount = 0;
            // A model must name a skeleton that exists; there is no value for a model without one.
            if (!ReadString(cursor, model.Name, "a model's name") ||
                !ReadIndex(cursor, uint32_t(mInfo->SkeletonCount), skeleton, "a model's skeleton") ||
                !ReadCount(cursor, 4, meshCount, "a model's meshes") || !Allocate(meshCount, model.Meshes))
                return false;
            model.Skeleton = &mSkeletonRecords[skeleton];
            model.MeshCount = static_cast<int32_t>(meshCount);
            for (uint32_t m = 0; m < meshCount; ++m)
            {
                uint32_t index = 0;
                if (!ReadIndex(cursor, uint32_t(mInfo->MeshCount), index, "a model's mesh"))
                    return false;
                // Models can share a mesh, since this is a pointer to the one record. The bone
                // names in the mesh's bindings are not matched with the model's skeleton here.
                model.Meshes[m] = &mMeshRecords[index];
            }
        }
        return Finish(cursor, "MODL");
    }

    bool ReadAnimations()
    {
        SectionCursor cursor(mAnimations);
        uint32_t count = 0;
        if (!mAnimations.mPresent)
            return true;
        // An animation takes at least 16 bytes: name, duration, time step and track group count.
        if (!ReadCount(cursor, 16, count, "ANIM") || !AllocateRecords(count, mAnimationRecords, mInfo->Animations))
            return false;
        mInfo->AnimationCount = static_cast<int32_t>(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            GrannyAnimation& animation = mAnimationRecords[i];
            uint32_t groupCount = 0;
            if (!ReadString(cursor, animation.Name, "an animation's name") ||
                !ReadFinite(cursor, animation.Duration, "an animation's duration") ||
                !ReadFinite(cursor, animation.TimeStep, "an animation's time step"))
                return false;
            // A duration of zero is allowed, as for a single pose, but the time step must be above
            // zero so that a time can be divided by it to find a key.
            if (animation.Duration < 0.0f || !(animation.TimeStep > 0.0f))
                return Fail("animation \"%s\" lasts %g s with keys every %g s", animation.Name, animation.Duration,
                            animation.TimeStep);
            GrannyTrackGroup* groups = nullptr;
            if (!ReadCount(cursor, 8, groupCount, "an animation's track groups") ||
                !AllocateRecords(groupCount, groups, animation.TrackGroups))
                return false;
            animation.TrackGroupCount = static_cast<int32_t>(groupCount);
            for (uint32_t g = 0; g < groupCount; ++g)
            {
                if (!ReadTrackGroup(cursor, groups[g]))
                    return false;
            }
        }
        return Finish(cursor, "ANIM");
    }

    // Reads a group's tracks into one array of records, unlike the groups themselves, which the
    // animation reaches through pointers. A track takes at least 8 bytes, its bone name and its
    // key count.
    bool ReadTrackGroup(SectionCursor& cursor, GrannyTrackGroup& group)
    {
        uint32_t trackCount = 0;
        if (!ReadString(cursor, group.Name, "a track group's name") ||
            !ReadCount(cursor, 8, trackCount, "a track group's tracks") || !Allocate(trackCount, group.TransformTracks))
            return false;
        group.TransformTrackCount = static_cast<int32_t>(trackCount);
        for (uint32_t t = 0; t < trackCount; ++t)
        {
            GrannyTransformTrack& track = group.TransformTracks[t];
            uint32_t keyCount = 0;
            if (!ReadString(cursor, track.Name, "a track's bone name") ||
                !ReadCount(cursor, kTransformSize, keyCount, "a track's keys"))
                return false;
            // With this, code that samples a track can count on a first key. The number of keys is
            // not compared with the animation's duration and time step.
            if (keyCount == 0)
                return Fail("track \"%s\" has no keys", track.Name);
            if (!Allocate(keyCount, track.Keys))
                return false;
            track.KeyCount = static_cast<int32_t>(keyCount);
            for (uint32_t k = 0; k < keyCount; ++k)
            {
                // Normalizing keeps a rotation's sign, so neighbouring keys may hold nearly
                // opposite quaternions for nearly the same rotation.
                if (!ReadTransform(cursor, track.Keys[k], "a key"))
                    return false;
            }
        }
        return true;
    }

    const uint8_t* mBytes;
    uint32_t mSize;
    // Belongs to the GrannyFile, which outlives the parser and releases it.
    GrannyArena& mArena;
    GrannyFileInfo* mInfo = nullptr;

    SectionSpan mStrings;
    SectionSpan mSkeletons;
    SectionSpan mModels;
    SectionSpan mMeshes;
    SectionSpan mMaterials;
    SectionSpan mTextures;
    SectionSpan mAnimations;

    // The record arrays behind the pointer arrays in mInfo. Indices read from the file are turned
    // into addresses here, once they have been checked against the matching count.
    GrannyTexture* mTextureRecords = nullptr;
    GrannyMaterial* mMaterialRecords = nullptr;
    GrannySkeleton* mSkeletonRecords = nullptr;
    GrannyMesh* mMeshRecords = nullptr;
    GrannyFileModel* mModelRecords = nullptr;
    GrannyAnimation* mAnimationRecords = nullptr;
};

// Makes a file whose buffer is still unfilled; the caller writes the bytes. Callers pass at most
// 2^31 - 1, so the size fits mSize.
GrannyFile* NewFileOfSize(size_t size)
{
    GrannyFile* file = VEL_NEW(GrannyFile);
    // A byte more than asked, so that an empty file still has a buffer of its own.
    uint8_t* bytes = file ? static_cast<uint8_t*>(VEL_MEMALIGN(16, size + 1)) : nullptr;
    // Covers a failure of either allocation, so file itself may be null here.
    if (bytes == nullptr)
    {
        VEL_DELETE(file);
        GRANNY_REPORT_ERROR(GrannyMemoryLogMessage, "Out of memory for a model file of %zu bytes", size);
        return nullptr;
    }
    file->mBytes = bytes;
    file->mSize = static_cast<uint32_t>(size);
    // Counted only once the file is complete, so that each count is matched by the one in
    // GrannyFreeFile.
    GrannyCountMade(GrannyHandleKind::File);
    return file;
}
}  // namespace

// Loads the bytes without looking at them. A malformed file still gives a handle here, and its
// errors appear when GrannyGetFileInfo first parses it.
GrannyFile* GrannyReadEntireFile(const char* fileName)
{
    if (fileName == nullptr)
    {
        GRANNY_REPORT_ERROR(GrannyFileReadingLogMessage, "Cannot read a model file without a name");
        return nullptr;
    }
    FILE* stream = fopen(fileName, "rb");
    if (stream == nullptr)
    {
        GRANNY_REPORT_ERROR(GrannyFileReadingLogMessage, "Cannot open model file %s", fileName);
        return nullptr;
    }
    // Stays -1 when the seek fails, which the range check below treats like a failed ftell.
    long size = -1;
    if (fseek(stream, 0, SEEK_END) == 0)
        size = ftell(stream);
    GrannyFile* file = nullptr;
    // Seeks back to the start only when the size is usable. If NewFileOfSize fails, the chain ends
    // without another message, since that function has already reported it; a short read is
    // reported here and the file freed.
    if (size < 0 || size > std::numeric_limits<int32_t>::max() || fseek(stream, 0, SEEK_SET) != 0)
        GRANNY_REPORT_ERROR(GrannyFileReadingLogMessage, "Cannot read the size of model file %s", fileName);
    else if ((file = NewFileOfSize(size_t(size))) != nullptr &&
             fread(file->mBytes, 1, size_t(size), stream) != size_t(size))
    {
        GRANNY_REPORT_ERROR(GrannyFileReadingLogMessage, "Cannot read the %ld bytes of model file %s", size, fileName);
        GrannyFreeFile(file);
        file = nullptr;
    }
    // Each path after the successful open comes through here, so the stream is closed on failure
    // too.
    fclose(stream);
    return file;
}

// Copies the memory, so the caller may free or change it afterwards.
GrannyFile* GrannyReadEntireFileFromMemory(int32_t memorySize, const void* memory)
{
    // Null is accepted only with a size of 0. That gives an empty file, which later fails to parse
    // for want of a header.
    if (memorySize < 0 || (memory == nullptr && memorySize != 0))
    {
        GRANNY_REPORT_ERROR(GrannyFileReadingLogMessage, "Cannot read a model file of %d bytes at %p", memorySize,
                            memory);
        return nullptr;
    }
    GrannyFile* file = NewFileOfSize(size_t(memorySize));
    if (file != nullptr && memorySize != 0)
        memcpy(file->mBytes, memory, size_t(memorySize));
    return file;
}

// Parses on the first call and returns the same pointer afterwards, or null again after a failure.
// The first call changes the file without a lock, so two threads must not make it at once on one
// file.
GrannyFileInfo* GrannyGetFileInfo(GrannyFile* file)
{
    if (file == nullptr)
        return nullptr;
    if (!file->mParsed)
    {
        file->mParsed = true;
        file->mInfo = ModelFileParser(file->mBytes, file->mSize, file->mArena).Parse();
        // Drops the records made before the failure; nothing points at them, as the parser is
        // already gone.
        if (file->mInfo == nullptr)
            file->mArena.Release();
    }
    return file->mInfo;
}

// Ends the life of everything reached through the file's info: names and pixels go with mBytes,
// the records with the arena as the file is deleted. Null is ignored and not counted.
void GrannyFreeFile(GrannyFile* file)
{
    if (file == nullptr)
        return;
    VEL_FREE(file->mBytes);
    VEL_DELETE(file);
    GrannyCountFreed(GrannyHandleKind::File);
}

}  // namespace vel
