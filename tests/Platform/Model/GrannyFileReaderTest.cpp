// Reading model files: what a good file gives, and that every malformed one gives no file info
// and one type-2 message instead of a read outside the file.
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Model/ModelFileWriter.h"

#include "ModelTestSupport.h"
#include "Support/TempDir.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace vel::test
{
namespace
{
// One of everything: the figure's skeleton and model, a textured triangle, an animation.
ModelFileContent EverythingContent()
{
    // The model is named DemoFigure, the same name the animation's track group carries further
    // down, and its mesh list is filled in once a mesh exists.
    ModelFileContent content = ModelOf(FigureSkeleton(), "DemoFigure");
    ModelWriterMesh mesh;
    mesh.mName = "Triangle";
    for (int v = 0; v < 3; ++v)
    {
        // Value-initialised, so the weights and bone indices not set below are 0. BoneIndices[0]
        // runs 0, 1, 0 over the three vertices, and both values name one of the two bindings added
        // below.
        GrannySkinnedVertex vertex{};
        vertex.Position[0] = float(v);
        vertex.BoneWeights[0] = 255;
        vertex.BoneIndices[0] = static_cast<uint8_t>(v % 2);
        vertex.UV[0] = 0.5f;
        mesh.mVertices.push_back(vertex);
    }
    mesh.mIndices = {0, 1, 2};
    mesh.mBindings = {ModelWriterBinding{"Body", {-1, -2, -3}, {1, 2, 3}}, ModelWriterBinding{"Head", {}, {4, 4, 4}}};
    // The mesh names material 1, which has no texture of its own (-1) but maps to material 0, and
    // material 0 holds texture 0. A reader has to follow both steps to reach the pixels.
    mesh.mMaterials = {1};
    content.mMeshes.push_back(mesh);
    content.mModels[0].mMeshes = {0};
    ModelWriterTexture texture;
    texture.mFromFileName = "Art/Triangle.tga";
    texture.mWidth = 2;
    texture.mHeight = 1;
    texture.mHasAlpha = true;
    // One image with two levels of four bytes a pixel: 2x1 takes 8 bytes and 1x1 takes 4. The byte
    // values all differ, so a level read from the wrong place shows.
    texture.mImages = {{{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12}}};
    content.mTextures.push_back(texture);
    content.mMaterials = {ModelWriterMaterial{{}, 0}, ModelWriterMaterial{{0}, -1}};
    // A duration of 0.5 with a key every 0.25 makes three keys, at 0, 0.25 and 0.5. Only the
    // middle one is turned, so it can be told from its neighbours.
    ModelWriterAnimation animation{"Wave", 0.5f, 0.25f, {{"DemoFigure", {{"Head", {{}, Turned(0, 0, 1, 90), {}}}}}}};
    content.mAnimations.push_back(animation);
    return content;
}

// Copies through memcpy because a position in the byte vector need not be aligned for a uint32_t.
// The caller must keep at + 4 within the file, as nothing is checked here.
uint32_t ReadU32At(const std::vector<uint8_t>& file, size_t at)
{
    uint32_t value = 0;
    memcpy(&value, file.data() + at, 4);
    return value;
}

// Overwrites four bytes in place and never grows the file, so every other offset stays valid after
// the damage.
void WriteU32At(std::vector<uint8_t>& file, size_t at, uint32_t value)
{
    memcpy(file.data() + at, &value, 4);
}

// The byte position of the section table entry with this tag.
size_t EntryOf(const std::vector<uint8_t>& file, const char* tag)
{
    // The section count stands at byte 12 and the table follows at byte 16. Each entry takes 12
    // bytes: the tag, then the section's start at +4 and its size at +8. The third entry, for
    // example, begins at 16 + 2 * 12 = 40.
    uint32_t count = ReadU32At(file, 12);
    for (uint32_t i = 0; i < count; ++i)
    {
        size_t entry = 16 + size_t(i) * 12;
        if (memcmp(file.data() + entry, tag, 4) == 0)
            return entry;
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so a position is still returned:
    // that of the first entry.
    ADD_FAILURE() << "no section " << tag;
    return 16;
}

// The start is counted from the beginning of the file, so callers can index the byte vector with
// it directly.
size_t SectionStart(const std::vector<uint8_t>& file, const char* tag)
{
    return ReadU32At(file, EntryOf(file, tag) + 4);
}
}  // namespace

using GrannyFileReaderTest = ModelRuntimeTest;

// The order of the checks matters: each ASSERT on a count or pointer guards the indexing after it,
// since an EXPECT would carry on into memory that may not be there.
TEST_F(GrannyFileReaderTest, ReadsBackEveryRecordTheWriterWrote)
{
    ModelFileHolder file(EverythingContent());
    GrannyFileInfo* info = file.Info();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(ErrorCount(), 0u);
    ASSERT_EQ(info->SkeletonCount, 1);
    ASSERT_EQ(info->ModelCount, 1);
    ASSERT_EQ(info->MeshCount, 1);
    ASSERT_EQ(info->MaterialCount, 2);
    ASSERT_EQ(info->TextureCount, 1);
    ASSERT_EQ(info->AnimationCount, 1);

    // Models refer to the same skeleton and mesh objects that the file info lists, so these are
    // pointer comparisons and not comparisons of content.
    const GrannyFileModel& model = *info->Models[0];
    EXPECT_STREQ(model.Name, "DemoFigure");
    EXPECT_EQ(model.Skeleton, info->Skeletons[0]);
    ASSERT_EQ(model.MeshCount, 1);
    EXPECT_EQ(model.Meshes[0], info->Meshes[0]);

    const GrannySkeleton& skeleton = *model.Skeleton;
    ASSERT_EQ(skeleton.BoneCount, 4);
    // Head and Hand both hang from bone 1, so the parents are not simply each bone's predecessor.
    const int32_t parents[4] = {-1, 0, 1, 1};
    const float errors[4] = {8, 4, 2, 1};
    for (int b = 0; b < 4; ++b)
    {
        EXPECT_EQ(skeleton.Bones[b].ParentIndex, parents[b]);
        EXPECT_EQ(skeleton.Bones[b].LODError, errors[b]);
    }
    EXPECT_STREQ(skeleton.Bones[3].Name, "Hand");
    ExpectVector(skeleton.Bones[3].LocalTransform.Position, 12, 10, 0);
    // Head rests at (0, 40, 0) in the model: its inverse rest-world matrix moves back by that.
    ExpectVector(skeleton.Bones[2].InverseWorld4x4 + 12, 0, -40, 0);

    const GrannyMesh& mesh = *info->Meshes[0];
    EXPECT_STREQ(mesh.Name, "Triangle");
    EXPECT_EQ(mesh.PrimaryVertexData->VertexComponentNameCount, 5);
    EXPECT_STREQ(mesh.PrimaryVertexData->VertexComponentNames[4], "TextureCoordinates0");
    EXPECT_EQ(mesh.PrimaryVertexData->Vertices[2].Position[0], 2.0f);
    EXPECT_EQ(mesh.PrimaryVertexData->Vertices[1].BoneIndices[0], 1);
    ASSERT_EQ(mesh.BoneBindingCount, 2);
    EXPECT_STREQ(mesh.BoneBindings[1].BoneName, "Head");
    ExpectVector(mesh.BoneBindings[0].OBBMin, -1, -2, -3);
    ExpectVector(mesh.BoneBindings[0].OBBMax, 1, 2, 3);
    ASSERT_EQ(mesh.MaterialBindingCount, 1);
    // Walks mesh to material 1, through its map to material 0, and on to the texture. It must end
    // at the very object listed in the file info, not at a copy.
    const GrannyTexture* texture = mesh.MaterialBindings[0].Material->Maps[0].Material->Texture;
    ASSERT_EQ(texture, info->Textures[0]);
    EXPECT_STREQ(texture->FromFileName, "Art/Triangle.tga");
    EXPECT_EQ(texture->Images[0].MIPLevelCount, 2);
    // Level 1 is the 1x1 one: 4 bytes, the last of them 12.
    EXPECT_EQ(texture->Images[0].MIPLevels[1].PixelByteCount, 4);
    EXPECT_EQ(texture->Images[0].MIPLevels[1].PixelBytes[3], 12);
    // Material 1 was written with texture -1, which reads back as a null pointer.
    EXPECT_EQ(info->Materials[1]->Texture, nullptr);

    const GrannyAnimation& animation = *info->Animations[0];
    EXPECT_STREQ(animation.Name, "Wave");
    EXPECT_EQ(animation.Duration, 0.5f);
    EXPECT_EQ(animation.TimeStep, 0.25f);
    ASSERT_EQ(animation.TrackGroupCount, 1);
    EXPECT_STREQ(animation.TrackGroups[0]->Name, "DemoFigure");
    ASSERT_EQ(animation.TrackGroups[0]->TransformTrackCount, 1);
    const GrannyTransformTrack& track = animation.TrackGroups[0]->TransformTracks[0];
    EXPECT_STREQ(track.Name, "Head");
    // 0.5 / 0.25 + 1 = 3 keys. Key 1 is the quarter turn about z.
    ASSERT_EQ(track.KeyCount, 3);
    EXPECT_NEAR(TurnDegrees(track.Keys[1].Orientation), 90.0, 1e-4);
}

TEST_F(GrannyFileReaderTest, ParsesOnceAndCopiesTheCallersBytes)
{
    std::vector<uint8_t> bytes = ModelFileWriter::Write(EverythingContent());
    ModelFileHolder file(bytes);
    // The caller's buffer is wiped after the file is made from it. A reader that kept a pointer
    // into it would now find zeroes in place of the header and the names.
    std::fill(bytes.begin(), bytes.end(), uint8_t(0));
    GrannyFileInfo* first = file.Info();
    ASSERT_NE(first, nullptr);
    // The second request returns the same pointer, so callers may hold on to the info between
    // calls.
    EXPECT_EQ(file.Info(), first);
    EXPECT_STREQ(first->Models[0]->Name, "DemoFigure");
}

TEST_F(GrannyFileReaderTest, RotationsAreNormalisedAndPaddingIsAllowed)
{
    ModelFileContent content = ChainContent();
    // A quaternion of length 2 still has a direction: divided by its length it becomes (0, 0, 0,
    // 1), hence the w of 1 expected below.
    content.mSkeletons[0].mBones[1].mRest.mRotation = {0.0f, 0.0f, 0.0f, 2.0f};
    // Pads the written file to 1048576 bytes. The extra bytes lie outside the sections, which is
    // why they are accepted here, while extra bytes counted into a section are refused in a later
    // test.
    content.mPaddedSize = 1 << 20;
    std::vector<uint8_t> bytes = ModelFileWriter::Write(content);
    EXPECT_EQ(bytes.size(), size_t(1) << 20);
    ModelFileHolder file(bytes);
    ASSERT_NE(file.Info(), nullptr);
    EXPECT_EQ(file.Info()->Skeletons[0]->Bones[1].LocalTransform.Orientation[3], 1.0f);
}

TEST_F(GrannyFileReaderTest, AFileWithoutSectionsHasNoRecords)
{
    // An empty content is still a valid file: the info itself exists, its counts are 0 and its
    // arrays are null. A null info is kept for files that cannot be read.
    ModelFileHolder file(ModelFileContent{});
    ASSERT_NE(file.Info(), nullptr);
    EXPECT_EQ(file.Info()->ModelCount, 0);
    EXPECT_EQ(file.Info()->Models, nullptr);
}

TEST_F(GrannyFileReaderTest, ReadsAFileFromDiskAndReportsOneThatIsMissing)
{
    TempDir folder;
    std::vector<uint8_t> bytes = ModelFileWriter::Write(ChainContent());
    folder.Write("Chain.gr2", std::string(bytes.begin(), bytes.end()));
    GrannyFile* file = GrannyReadEntireFile(folder.File("Chain.gr2").c_str());
    ASSERT_NE(GrannyGetFileInfo(file), nullptr);
    EXPECT_STREQ(GrannyGetFileInfo(file)->Models[0]->Name, "Chain");
    // This file is held by a raw pointer and not by a ModelFileHolder, so the test frees it
    // itself. The info belongs to the file and must not be used after this.
    GrannyFreeFile(file);

    EXPECT_EQ(GrannyReadEntireFile(folder.File("Missing.gr2").c_str()), nullptr);
    EXPECT_EQ(GrannyReadEntireFile(nullptr), nullptr);
    // The two failed reads give one error each and the good read gives none. The missing file was
    // asked for first, so message 0 is the one that must carry its name.
    ASSERT_EQ(ErrorCount(), 2u);
    EXPECT_EQ(mMessages[0].mType, GrannyErrorLogMessage);
    EXPECT_EQ(mMessages[0].mOrigin, GrannyFileReadingLogMessage);
    EXPECT_NE(mMessages[0].mText.find("Missing.gr2"), std::string::npos);
}

TEST_F(GrannyFileReaderTest, NullAndNegativeInputsGiveNothing)
{
    EXPECT_EQ(GrannyGetFileInfo(nullptr), nullptr);
    GrannyFreeFile(nullptr);
    EXPECT_EQ(GrannyReadEntireFileFromMemory(-1, "x"), nullptr);
    EXPECT_EQ(GrannyReadEntireFileFromMemory(4, nullptr), nullptr);
    // Four calls but two errors: the refused reads, one for a negative size and one for a null
    // pointer, account for them, and a null file passes quietly through the other two.
    EXPECT_EQ(ErrorCount(), 2u);
}

TEST_F(GrannyFileReaderTest, CutFilesGiveNoFileInfo)
{
    std::vector<uint8_t> whole = ModelFileWriter::Write(EverythingContent());
    // Sizes 0, 3 and 15 end inside the 16-byte header, 16 leaves the header alone, and 40 adds
    // just two table entries of 12 bytes. The last two cut the sections, down to a single missing
    // byte.
    for (size_t size : {size_t(0), size_t(3), size_t(15), size_t(16), size_t(40), whole.size() / 2, whole.size() - 1})
    {
        SCOPED_TRACE(size);
        // Cleared for each size, so that the count of one below speaks for this file alone.
        mMessages.clear();
        ModelFileHolder file(std::vector<uint8_t>(whole.begin(), whole.begin() + long(size)));
        EXPECT_EQ(file.Info(), nullptr);
        // Asked twice on purpose: a failed parse is remembered, so the second request gives null
        // again without a second message.
        EXPECT_EQ(file.Info(), nullptr);
        ASSERT_EQ(mMessages.size(), 1u);
        EXPECT_EQ(mMessages[0].mType, GrannyErrorLogMessage);
        EXPECT_NE(mMessages[0].mText.find("Malformed model file"), std::string::npos);
    }
}

// Each row damages a good file's header, section table or section bytes.
TEST_F(GrannyFileReaderTest, DamagedHeadersAndSectionsGiveNoFileInfo)
{
    using Damage = std::function<void(std::vector<uint8_t>&)>;
    // mReported is a piece of the expected message. It ties each row to the check meant to catch
    // it, as a null info alone would also pass when another check refused the file first.
    struct Row
    {
        const char* mName;
        const char* mReported;
        Damage mDamage;
    };
    // Byte 0 starts the magic, bytes 4 and 6 the version and reserved fields, 8 the total size and
    // 12 the section count. Rows about sections go through the table: +4 moves a start, +8 changes
    // a size. A size of 0xFFFFFFF0 added to ANIM's start wraps in 32 bits to a small number, so
    // the bounds check must not rely on such a sum. ANIM ends where the file ends, so one byte
    // more is already outside.
    const Row rows[] = {
        {"magic", "VMDL", [](auto& f) { f[0] = 'X'; }},
        {"version", "version", [](auto& f) { f[4] = 2; }},
        {"reserved", "version", [](auto& f) { f[6] = 1; }},
        {"total size", "the header gives", [](auto& f) { WriteU32At(f, 8, uint32_t(f.size() + 1)); }},
        {"too many sections", "sections, at most", [](auto& f) { WriteU32At(f, 12, 17); }},
        {"table past the end", "section table",
         [](auto& f) {
             // Forty bytes hold the header and two entries, fewer than the count still promises.
             // The total size is rewritten to match, since otherwise the size check would refuse
             // the file before the table is looked at.
             f.resize(40);
             WriteU32At(f, 8, 40);
         }},
        {"unknown tag", "unknown tag", [](auto& f) { memcpy(f.data() + EntryOf(f, "MESH"), "MESS", 4); }},
        {"tag twice", "appears twice", [](auto& f) { memcpy(f.data() + EntryOf(f, "MESH"), "SKEL", 4); }},
        {"section inside the table", "outside", [](auto& f) { WriteU32At(f, EntryOf(f, "SKEL") + 4, 20); }},
        {"section past the end", "outside",
         [](auto& f) { WriteU32At(f, EntryOf(f, "ANIM") + 8, ReadU32At(f, EntryOf(f, "ANIM") + 8) + 1); }},
        {"section size past 4 GB", "outside", [](auto& f) { WriteU32At(f, EntryOf(f, "ANIM") + 8, 0xFFFFFFF0u); }},
        {"overlapping sections", "overlap",
         [](auto& f) { WriteU32At(f, EntryOf(f, "MODL") + 4, SectionStart(f, "MESH") + 4); }},
        {"strings without a final NUL", "NUL",
         [](auto& f) { f[SectionStart(f, "STRS") + ReadU32At(f, EntryOf(f, "STRS") + 8) - 1] = 'x'; }},
        {"oversized count", "cannot fit", [](auto& f) { WriteU32At(f, SectionStart(f, "SKEL"), 0xFFFFFFFFu); }},
        {"string outside the strings", "outside the",
         [](auto& f) { WriteU32At(f, SectionStart(f, "SKEL") + 4, 0x7FFFFFFFu); }},
        {"a section cut inside a record", "cannot fit",
         [](auto& f) { WriteU32At(f, EntryOf(f, "ANIM") + 8, ReadU32At(f, EntryOf(f, "ANIM") + 8) - 2); }},
    };
    std::vector<uint8_t> good = ModelFileWriter::Write(EverythingContent());
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mName);
        mMessages.clear();
        // Each row damages its own copy, so faults do not add up from row to row.
        std::vector<uint8_t> bytes = good;
        row.mDamage(bytes);
        ModelFileHolder file(bytes);
        EXPECT_EQ(file.Info(), nullptr);
        // Exactly one message: reading stops at the first fault and does not go on to report what
        // follows from it.
        ASSERT_EQ(mMessages.size(), 1u);
        EXPECT_EQ(mMessages[0].mType, GrannyErrorLogMessage);
        EXPECT_NE(mMessages[0].mText.find(row.mReported), std::string::npos) << mMessages[0].mText;
    }
}

TEST_F(GrannyFileReaderTest, BytesAfterASectionsRecordsAreRefused)
{
    ModelFileContent content = EverythingContent();
    // Written once just to learn its size, then again with 8 bytes of padding behind it. ANIM can
    // then grow by 8 and still lie within the file, so the refusal comes from the leftover bytes
    // and not from the bounds check.
    content.mPaddedSize = uint32_t(ModelFileWriter::Write(content).size() + 8);
    std::vector<uint8_t> bytes = ModelFileWriter::Write(content);
    size_t entry = EntryOf(bytes, "ANIM");
    WriteU32At(bytes, entry + 8, ReadU32At(bytes, entry + 8) + 8);
    ModelFileHolder file(bytes);
    EXPECT_EQ(file.Info(), nullptr);
    EXPECT_NE(LastMessage().find("bytes after its records"), std::string::npos) << LastMessage();
}

// Each row writes a record the reader must refuse, through the writer, which does not judge.
TEST_F(GrannyFileReaderTest, RecordsThatBreakTheFormatsRulesGiveNoFileInfo)
{
    using Edit = std::function<void(ModelFileContent&)>;
    // Here the edit is made to the content before it is written, so the header, table and sizes
    // are sound and only the record itself is wrong.
    struct Row
    {
        const char* mName;
        const char* mReported;
        Edit mEdit;
    };
    // NaN compares false with every number, so a plain range check can miss it; the reader has to
    // test for finite values.
    const float kNan = std::numeric_limits<float>::quiet_NaN();
    // Most bad indices are the first one out of range: vertex index 3 of 3 vertices, binding 2 of
    // 2, material 2 of 2, skeleton 1 of 1. The bad binding sits in the fourth slot of a vertex,
    // whose weight is 0, so slots without weight are checked too. A parent must come before its
    // bone, which rules out bone 0 naming itself and bone 1 naming bone 2; -1 is accepted for a
    // root, but -2 is not.
    const Row rows[] = {
        {"a root's parent", "not below", [](auto& c) { c.mSkeletons[0].mBones[0].mParent = 0; }},
        {"a parent after its bone", "not below", [](auto& c) { c.mSkeletons[0].mBones[1].mParent = 2; }},
        {"a parent below -1", "not below", [](auto& c) { c.mSkeletons[0].mBones[1].mParent = -2; }},
        {"an index past the vertices", "past its", [](auto& c) { c.mMeshes[0].mIndices[2] = 3; }},
        {"a vertex naming a missing binding", "bone binding",
         [](auto& c) { c.mMeshes[0].mVertices[0].BoneIndices[3] = 2; }},
        {"a mesh's material out of range", "material", [](auto& c) { c.mMeshes[0].mMaterials = {2}; }},
        {"a model's skeleton out of range", "skeleton", [](auto& c) { c.mModels[0].mSkeleton = 1; }},
        {"a model's mesh out of range", "mesh", [](auto& c) { c.mModels[0].mMeshes = {1}; }},
        {"a material map out of range", "material map", [](auto& c) { c.mMaterials[1].mMaps = {5}; }},
        {"a material's texture out of range", "texture 1", [](auto& c) { c.mMaterials[0].mTexture = 1; }},
        {"a texture without pixels", "is 0x1", [](auto& c) { c.mTextures[0].mWidth = 0; }},
        {"a texture too wide", "is 16385x1", [](auto& c) { c.mTextures[0].mWidth = 16385; }},
        {"an unknown encoding", "encoding 3", [](auto& c) { c.mTextures[0].mEncoding = 3; }},
        {"too many levels", "17 levels",
         [](auto& c) { c.mTextures[0].mImages[0] = std::vector<std::vector<uint8_t>>(17); }},
        {"a track without keys", "no keys", [](auto& c) { c.mAnimations[0].mGroups[0].mTracks[0].mKeys.clear(); }},
        {"a time step of 0", "keys every", [](auto& c) { c.mAnimations[0].mTimeStep = 0.0f; }},
        {"a negative duration", "lasts", [](auto& c) { c.mAnimations[0].mDuration = -1.0f; }},
        {"a key that is not a number", "finite",
         [kNan](auto& c) { c.mAnimations[0].mGroups[0].mTracks[0].mKeys[1].mTranslation[1] = kNan; }},
        {"a rest rotation without length", "without length",
         [](auto& c) {
             // Unlike the rotation of length 2 in the earlier test, this one has no direction to
             // scale to length 1, so it can only be refused.
             c.mSkeletons[0].mBones[2].mRest.mRotation = {0, 0, 0, 0};
         }},
        {"an infinite box", "finite", [](auto& c) { c.mMeshes[0].mBindings[0].mMax[1] = INFINITY; }},
        {"too many bones", "at most",
         [](auto& c) {
             // 65537 is one more than 2 to the 16th. The four real bones stay and the added ones
             // are roots with parent -1, so the number of bones is the only thing wrong.
             c.mSkeletons[0].mBones.resize(65537, ModelWriterBone{"B", -1, 0.0f, {}});
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mName);
        mMessages.clear();
        // Built afresh for each row, because the edit changes it in place.
        ModelFileContent content = EverythingContent();
        row.mEdit(content);
        ModelFileHolder file(content);
        EXPECT_EQ(file.Info(), nullptr);
        ASSERT_EQ(mMessages.size(), 1u);
        EXPECT_NE(mMessages[0].mText.find(row.mReported), std::string::npos) << mMessages[0].mText;
    }
}

}  // namespace vel::test
