/*
 * These tests drive the static Granny3D module from outside: they write model files into a
 * temporary game tree, call the loaders and then compare the module's records, log lines, asserts
 * and the runtime's live object counts. Tests that load models call Initialize first, because the
 * fallback it loads stands in for any model that cannot be read. Whether a source or an optimized
 * file is read depends on file ages and on global switches, which the tests set directly. Masks,
 * bone queries and bounds work on the loaded records, while the animation slot pool and the
 * allowed error are tested apart from any file. Asserts are caught by a recorder, so bad input can
 * be passed in and its fallback result checked.
 */
#include "Code/Helpers/Granny3D.h"

#include "Code/DataStructures/MaskData.h"
#include "Code/Debug/DebugHotLoad.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/SurfaceFormat.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/Camera.h"
#include "Granny3DFixture.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vel
{
namespace
{

class Granny3DTest : public test::Granny3DFixture
{
};

TEST_F(Granny3DTest, InitializeLoadsTheFallbackFromItsOptimizedFileAndSetsUpTheCamera)
{
    // The capture has to exist before Initialize, since the fallback is loaded inside that call
    // and its message would otherwise be missed.
    LogCapture log(kLogInfo);
    Granny3D::Initialize();
    GrannyFileEntry blank;
    Granny3D::GetModelFile(HashGuid("Blank_Mesh"), blank);
    ASSERT_NE(blank.mFileInfo, nullptr);
    EXPECT_EQ(blank.mPlaceholder, 0);
    EXPECT_FALSE(log.Contains("Could not open optimized Granny file")) << "read from _Optimized/Blank_Mesh.gr2.lz4";
    EXPECT_EQ(GameDataManager::sGrannyFilePaths.at(HashGuid("Blank_Mesh")), "Prop/Blank/Blank_Mesh.gr2");
    EXPECT_EQ(GameDataManager::sGrannyFileUsage.at(HashGuid("Blank_Mesh")), GrannyFileUsage::LoadedModel);
    ASSERT_NE(ModelData("Blank_Mesh"), nullptr);
    EXPECT_EQ(ModelData("Blank_Mesh")->mMeshes.size(), 1u);
    const GrannyCamera& camera = Granny3D::GetCamera();
    EXPECT_FLOAT_EQ(camera.FOVY, 2.0724f);
    EXPECT_FLOAT_EQ(camera.NearClipPlane, 10.0f);
    EXPECT_FLOAT_EQ(camera.FarClipPlane, 600.0f);
    EXPECT_FLOAT_EQ(camera.AspectRatio, 1.33f);
}

TEST_F(Granny3DTest, AnOptimizedModelIsPreparedOnceWithItsKindsCountsAndBounds)
{
    Granny3D::Initialize();
    Granny3D::LoadModelData(HashGuid("DemoFigure"));
    GrannyFileEntry first;
    Granny3D::GetModelFile(HashGuid("DemoFigure"), first);
    ASSERT_NE(first.mFileInfo, nullptr);
    const GrannyModelData* figure = ModelData("DemoFigure");
    ASSERT_NE(figure, nullptr);
    ASSERT_EQ(figure->mMeshes.size(), 3u) << "an optimized model gets no shadow twins";
    EXPECT_EQ(figure->mMeshes[0].mKind, GrannyMeshKind::Ordinary);
    EXPECT_EQ(figure->mMeshes[1].mKind, GrannyMeshKind::Outline);
    EXPECT_EQ(figure->mMeshes[2].mKind, GrannyMeshKind::Shadow);
    EXPECT_EQ(figure->mMeshes[0].mTexture, HashGuid("GR2/DemoFigure_Diffuse"));
    EXPECT_FALSE(figure->mMeshes[0].mPositions[0].empty()) << "a textured optimized mesh keeps its lists";
    EXPECT_TRUE(figure->mMeshes[1].mPositions[0].empty());
    EXPECT_TRUE(figure->mMeshes[2].mPositions[0].empty());
    // The expected count is taken from the body mesh in the file itself, so the model's total must
    // equal that one mesh although three are present.
    const int32_t bodyTriangles = GrannyGetMeshTriangleCount(first.mFileInfo->Meshes[0]);
    EXPECT_EQ(figure->mTriangleCount, bodyTriangles) << "outline and shadow meshes count no triangles";
    EXPECT_EQ(figure->mBoneCount, 4);
    EXPECT_TRUE(figure->mHasShadowMesh);
    EXPECT_EQ(figure->mMeshes[0].mBinding.mBindingCount, 2);
    // The binding names two bones, yet there is a box for each of the model's four, so the box
    // list is sized by the skeleton and not by the binding.
    EXPECT_EQ(figure->mMeshes[0].mBinding.mBoneBoundingBoxes.size(), 4u);
    // The body's bounds grown by the outline's half unit.
    const Vector4 low = Granny3D::GetModelBoundsMin(HashGuid("DemoFigure"));
    // Half a unit is added on each side of each axis: a body from 8 to 46 in y becomes 7.5 to
    // 46.5, and one from -6 to 6 in x becomes -6.5 to 6.5. The fourth component stays 0.
    const Vector4 high = Granny3D::GetModelBoundsMax(HashGuid("DemoFigure"));
    EXPECT_EQ(low, (Vector4{-6.5f, 7.5f, -4.5f, 0.0f}));
    EXPECT_EQ(high, (Vector4{6.5f, 46.5f, 4.5f, 0.0f}));
    ASSERT_EQ(figure->mBones.size(), 4u);
    // The hierarchy is stored in both directions, so bone 1 listing 3 as a child has to agree with
    // bone 3 naming 1 as its parent.
    EXPECT_EQ(figure->mBones[1].mChildren, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(figure->mBones[3].mParent, 1);

    // Started after the first load, so the lines checked below can come only from the second call;
    // an empty log shows that it did not go through the file search again.
    LogCapture log(kLogInfo);
    Granny3D::LoadModelData(HashGuid("DemoFigure"));
    GrannyFileEntry second;
    Granny3D::GetModelFile(HashGuid("DemoFigure"), second);
    EXPECT_EQ(second.mFile, first.mFile) << "a loaded model is left as it is";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Granny3DTest, AMissingModelGetsThePlaceholderUntilItsSourceAppears)
{
    Granny3D::Initialize();
    {
        // Recorder and log cover just the failing load. The search goes from the optimized file to
        // the source, and the assert comes once both are absent.
        test::AssertRecorder asserts;
        LogCapture log(kLogInfo | kLogError);
        Granny3D::LoadModelData(HashGuid("Ghost"));
        EXPECT_TRUE(log.Contains("Could not open optimized Granny file: Ghost.gr2.lz4, trying source file"));
        EXPECT_TRUE(log.Contains("Granny file not found: Ghost"));
        EXPECT_TRUE(asserts.Saw("Granny file not found: Ghost"));
    }
    GrannyFileEntry ghost;
    Granny3D::GetModelFile(HashGuid("Ghost"), ghost);
    GrannyFileEntry blank;
    Granny3D::GetModelFile(HashGuid("Blank_Mesh"), blank);
    EXPECT_EQ(ghost.mPlaceholder, 1);
    // The placeholder shares the fallback's file pointer and does not own a copy. The flag is what
    // tells the two apart, and freeing code has to respect it.
    EXPECT_EQ(ghost.mFile, blank.mFile);
    ASSERT_EQ(ModelData("Ghost")->mMeshes.size(), 1u);
    EXPECT_EQ(ModelData("Ghost")->mMeshes[0].mFirstIndex, ModelData("Blank_Mesh")->mMeshes[0].mFirstIndex);

    // Two meshes are written so that the new count cannot be mistaken for the placeholder's single
    // mesh.
    WriteSource("Ghost", test::TestModel("Ghost", {{"Root", -1}}, {{"Ghost_Body"}, {"Ghost_Cape"}}));
    // A placeholder does not count as loaded: unlike a real model, asking for it again repeats the
    // search, which now finds the source.
    Granny3D::LoadModelData(HashGuid("Ghost"));
    Granny3D::GetModelFile(HashGuid("Ghost"), ghost);
    EXPECT_EQ(ghost.mPlaceholder, 0);
    EXPECT_NE(ghost.mFile, blank.mFile);
    EXPECT_EQ(ModelData("Ghost")->mMeshes.size(), 2u);
}

TEST_F(Granny3DTest, AHotLoadOfTheFallbackMovesItsPlaceholdersToTheNewObjects)
{
    Granny3D::Initialize();
    {
        test::AssertRecorder asserts;
        Granny3D::LoadModelData(HashGuid("Ghost"));
    }
    // With live creation on, a loaded model is compared with its source and replaced when the
    // source is newer; the next line moves the fallback's source time forward to bring that about.
    ConfigOptions::LiveCreateTextures = true;
    Age("GR2/Prop/Blank/Blank_Mesh.gr2", 10);
    Granny3D::LoadModelData(HashGuid("Blank_Mesh"));
    GrannyFileEntry blank;
    Granny3D::GetModelFile(HashGuid("Blank_Mesh"), blank);
    GrannyFileEntry ghost;
    Granny3D::GetModelFile(HashGuid("Ghost"), ghost);
    EXPECT_EQ(ghost.mPlaceholder, 1);
    EXPECT_EQ(ghost.mFile, blank.mFile) << "the freed file is no longer named";
    ASSERT_EQ(ModelData("Ghost")->mMeshes.size(), ModelData("Blank_Mesh")->mMeshes.size());
    // The placeholder's mesh records hold raw runtime pointers too, so updating the file pointer
    // alone would leave them aimed at a freed binding.
    EXPECT_EQ(ModelData("Ghost")->mMeshes[0].mBinding.mMeshBindingPtr,
              ModelData("Blank_Mesh")->mMeshes[0].mBinding.mMeshBindingPtr);
    // One live file means the old fallback was released, and that Ghost, which has an entry of its
    // own, adds no file.
    EXPECT_EQ(GrannyGetLiveCounts().Files, 1);
}

TEST_F(Granny3DTest, AModelDefinedOutsideTheModelAnimationFolderIsReportedAndStillLoads)
{
    Granny3D::Initialize();
    const std::string outside = mRoot.File("Game/Animations/Units.sjson");
    VBF_SetCurrentFile(outside.c_str());
    VBF_SetCurrentLine(7);
    {
        test::AssertRecorder asserts;
        Granny3D::LoadModelData(HashGuid("DemoFigure"));
        // The count is exact: the misplaced definition is the only complaint, and the model is
        // still loaded after it.
        ASSERT_EQ(asserts.Count(), 1u);
        EXPECT_EQ(asserts.Records()[0].mMessage,
                  "Model file DemoFigure defined in file " + outside +
                      ":7, please move the definition of this animation to a file in the Model Animations directory (" +
                      mRoot.File("Game/Animations/Model") + ")");
    }
    EXPECT_NE(ModelData("DemoFigure"), nullptr);
    // Inside the folder, and during a data hot load, the place is not checked.
    VBF_SetCurrentFile(mRoot.File("Game/Animations/Model/Figure.sjson").c_str());
    Granny3D::LoadModelData(HashGuid("DemoLantern"));
    VBF_SetCurrentFile(outside.c_str());
    // The current file is outside the folder again, so the hot load flag is what exempts the next
    // load from the check.
    Debug::sHotLoading = true;
    WriteSource("Reloaded", test::TestModel("Reloaded", {{"Root", -1}}, {{"Reloaded_Body"}}));
    Granny3D::LoadModelData(HashGuid("Reloaded"));
    Debug::sHotLoading = false;
    // The parse position outlives the load, so it is put back. Later tests count asserts exactly,
    // and a path left outside the folder would add one to their loads.
    VBF_SetCurrentFile("UNKNOWN");
    VBF_SetCurrentLine(0);
}

TEST_F(Granny3DTest, ASourceMeshWithoutTheSkinnedLayoutIsReportedAndStillLoads)
{
    Granny3D::Initialize();
    ModelFileContent content = test::TestModel("Rigid", {{"Root", -1}}, {{"Rigid_Body"}});
    // Dropping one component name takes the mesh below the five that the assert asks for, while
    // its geometry is left as it was.
    content.mMeshes[0].mComponentNames.pop_back();
    WriteSource("Rigid", content);
    test::AssertRecorder asserts;
    Granny3D::LoadModelData(HashGuid("Rigid"));
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(asserts.Records()[0].mExpression, "meshes[i]->PrimaryVertexData->VertexComponentNameCount >= 5");
    EXPECT_EQ(ModelData("Rigid")->mMeshes.size(), 1u);
}

TEST_F(Granny3DTest, ASourceTooLongForThePathBufferIsRefusedRatherThanCut)
{
    Granny3D::Initialize();
    // The path is put straight into the table, with no file behind it. At 604 characters it
    // exceeds the buffer, and a cut path could name some other file, so the load reports it as not
    // found and uses the placeholder.
    GameDataManager::sGrannyFilePaths[HashGuid("Long")] = std::string(600, 'a').append(".gr2");
    test::AssertRecorder asserts;
    Granny3D::LoadModelData(HashGuid("Long"));
    EXPECT_TRUE(asserts.Saw("Granny file not found: Long"));
    GrannyFileEntry entry;
    Granny3D::GetModelFile(HashGuid("Long"), entry);
    EXPECT_EQ(entry.mPlaceholder, 1);
}

TEST_F(Granny3DTest, ANewerSourceIsReadOnlyWithLiveTextureCreation)
{
    Granny3D::Initialize();
    // The source has two meshes and the optimized copy one, so the mesh count tells which of them
    // was read.
    WriteSource("Crate", test::TestModel("Crate", {{"Root", -1}}, {{"Crate_A"}, {"Crate_B"}}));
    WriteOptimized("Crate", test::TestModel("Crate", {{"Root", -1}}, {{"Crate_A"}}));
    // Moves the optimized copy's time back, which makes the source the newer of the two.
    Age("GR2/_Optimized/Crate.gr2.lz4", -10);

    ConfigOptions::LiveCreateTextures = false;
    LogCapture log(kLogInfo);
    Granny3D::LoadModelData(HashGuid("Crate"));
    EXPECT_FALSE(log.Contains("Loading unoptimized model"));
    EXPECT_EQ(ModelData("Crate")->mMeshes.size(), 1u) << "the optimized copy";

    // Once live creation is on, the loaded copy is older than the source and is replaced; the
    // record is reused and keeps its masks.
    MaskData upper;
    // The mask has a name and no entries; the test needs only its presence in the record, not its
    // weights.
    upper.mName = HashGuid("Upper");
    Granny3D::CreateMask(HashGuid("Crate"), &upper);
    ConfigOptions::LiveCreateTextures = true;
    Granny3D::LoadModelData(HashGuid("Crate"));
    EXPECT_TRUE(log.Contains("Loading unoptimized model: Crate"));
    const GrannyModelData* crate = ModelData("Crate");
    // Two ordinary meshes and two twins make four. Each twin directly follows its mesh, so the
    // order is Crate_A, twin, Crate_B, twin, and code that indexes meshes by their place in the
    // file must allow for that.
    ASSERT_EQ(crate->mMeshes.size(), 4u) << "each ordinary mesh of a source load gets its shadow twin";
    EXPECT_EQ(crate->mMeshes[0].mName, HashGuid("Crate_A"));
    EXPECT_EQ(crate->mMeshes[1].mKind, GrannyMeshKind::Shadow);
    EXPECT_TRUE(crate->mMeshes[1].mName.empty());
    EXPECT_EQ(crate->mMeshes[2].mName, HashGuid("Crate_B"));
    EXPECT_EQ(crate->mMeshes[3].mKind, GrannyMeshKind::Shadow);
    // The twin has a binding of its own, which must be freed separately, but its bone boxes equal
    // those of the mesh it was made from.
    EXPECT_NE(crate->mMeshes[1].mBinding.mMeshBindingPtr, crate->mMeshes[0].mBinding.mMeshBindingPtr);
    EXPECT_EQ(crate->mMeshes[1].mBinding.mBoneBoundingBoxes, crate->mMeshes[0].mBinding.mBoneBoundingBoxes);
    // A mesh that goes on to its twin ends with empty position lists; one whose texture is refused
    // keeps them, as a later test shows.
    EXPECT_TRUE(crate->mMeshes[0].mPositions[0].empty());
    EXPECT_TRUE(crate->mHasShadowMesh);
    EXPECT_EQ(crate->mMasks.size(), 1u);
    // One binding belongs to the fallback and four to the new Crate. Had the optimized copy's
    // binding been kept, the count would be 6.
    EXPECT_EQ(GrannyGetLiveCounts().MeshBindings, 1 + 4) << "the first copy's binding was freed";
}

TEST_F(Granny3DTest, SourceTexturesAreCreatedFromTheFileUnderAutoHotLoad)
{
    Granny3D::Initialize();
    ConfigOptions::LiveCreateTextures = true;
    ConfigOptions::AutoHotLoad = true;
    // The number after each mesh name picks its texture from the list. One path uses a slash and
    // the other a backslash, and the flag selects between the uncompressed and the
    // block-compressed form.
    WriteSource("Lamp", test::TestModel("Lamp", {{"Root", -1}}, {{"Lamp_Glass", 0}, {"Lamp_Frame", 1}},
                                        {test::TestTexture("Art/Lamp_Glass.tga", false),
                                         test::TestTexture("Art\\Lamp_Frame.png", true)}));
    Granny3D::LoadModelData(HashGuid("Lamp"));
    const GrannyModelData* lamp = ModelData("Lamp");
    // With the twins in between, the ordinary meshes sit at 0 and 2, which is why the texture
    // names are read from there.
    ASSERT_EQ(lamp->mMeshes.size(), 4u);
    // A texture created from the file is named by its whole path with the extension, not by the
    // GR2/ name that optimized models use.
    EXPECT_EQ(lamp->mMeshes[0].mTexture, HashGuid("Art/Lamp_Glass.tga"));
    EXPECT_EQ(lamp->mMeshes[2].mTexture, HashGuid("Art\\Lamp_Frame.png"));
    EXPECT_EQ(mAssets.GetHotLoadedTextureCount(), 2u);
    const struct
    {
        const char* mName;
        SurfaceFormat mFormat;
        // The first texture has two levels at 4 bytes a texel: 4 x 4 x 4 = 64 plus 2 x 2 x 4 = 16
        // gives 80. The second is a single BC3 block of 16 bytes.
        uint32_t mBytes;
    } textures[] = {{"Art/Lamp_Glass.tga", SurfaceFormat::Rgba8, 4 * 4 * 4 + 2 * 2 * 4},
                    {"Art\\Lamp_Frame.png", SurfaceFormat::Bc3, 16}};
    for (const auto& expected : textures)
    {
        SCOPED_TRACE(expected.mName);
        // The handle is looked up among the pending hot loads, because the new texture is still
        // queued there when the load returns.
        const TextureData* slot = TextureHandleManager::Get(mAssets.FindPendingHotloadHandle(HashGuid(expected.mName)));
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(slot->mTexturePtr, nullptr);
        EXPECT_EQ(slot->mTexturePtr->mSize, expected.mBytes);
        ASSERT_NE(slot->mTexturePtr->GetTextureResource(), nullptr) << "created at once";
        EXPECT_EQ(slot->mTexturePtr->GetTextureResource()->mFormat, GetSurfacePlatformFormat(expected.mFormat));
    }
}

TEST_F(Granny3DTest, SourceTexturesWithoutAlphaOrImageKeepTheMeshArraysAndGetNoTwin)
{
    Granny3D::Initialize();
    ConfigOptions::LiveCreateTextures = true;
    ConfigOptions::AutoHotLoad = true;
    // Three ways for a texture to be unusable: no alpha channel, no image at all, and one image
    // that holds no levels. The last two must end in the same report, so counting images is not
    // enough.
    ModelWriterTexture opaque = test::TestTexture("Art/Opaque.tga", false);
    opaque.mHasAlpha = false;
    ModelWriterTexture empty = test::TestTexture("Art/Empty.tga", false);
    empty.mImages.clear();
    ModelWriterTexture levelless = test::TestTexture("Art/Levelless.tga", false);
    levelless.mImages = {{}};
    const struct
    {
        const char* mName;
        ModelWriterTexture mTexture;
        const char* mReport;
    } cases[] = {
        {"Opaque", opaque, "Texture should have an alpha channel. It won't be loaded. Opaque"},
        {"Empty", empty, "No image found in granny texture. Empty::Empty_Body"},
        {"Levelless", levelless, "No image found in granny texture. Levelless::Levelless_Body"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const std::string name = c.mName;
        WriteSource(name, test::TestModel(name, {{"Root", -1}}, {{name + "_Body", 0}}, {c.mTexture}));
        // A new recorder for each case, so that a report from the case before cannot satisfy this
        // one.
        test::AssertRecorder asserts;
        Granny3D::LoadModelData(HashGuid(c.mName));
        EXPECT_TRUE(asserts.Saw(c.mReport));
        const GrannyModelData* model = ModelData(c.mName);
        ASSERT_EQ(model->mMeshes.size(), 1u);
        // A refused texture leaves the mesh with the GR2/ name, in contrast to the full path of a
        // created one. The mesh also keeps its arrays and stays alone, which gives the count of
        // one.
        EXPECT_EQ(model->mMeshes[0].mTexture, HashGuid::InternString("GR2/" + name));
        EXPECT_FALSE(model->mMeshes[0].mPositions[0].empty());
    }
    EXPECT_EQ(mAssets.GetHotLoadedTextureCount(), 0u);
}

TEST_F(Granny3DTest, OnlyTheFirstOfSeveralImagesIsCreated)
{
    Granny3D::Initialize();
    ConfigOptions::LiveCreateTextures = true;
    ConfigOptions::AutoHotLoad = true;
    ModelWriterTexture twoImages = test::TestTexture("Art/Twice.tga", false);
    // The second image is a copy of the first, so the number of images is the sole thing wrong
    // with this texture.
    twoImages.mImages.push_back(twoImages.mImages.front());
    WriteSource("Twice", test::TestModel("Twice", {{"Root", -1}}, {{"Twice_Body", 0}}, {twoImages}));
    test::AssertRecorder asserts;
    Granny3D::LoadModelData(HashGuid("Twice"));
    // The extra image is reported but does not stop the load: one texture is created and the body
    // still gets its twin, making two meshes.
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(asserts.Records()[0].mExpression, "grannyTexture->ImageCount < 2");
    EXPECT_EQ(mAssets.GetHotLoadedTextureCount(), 1u);
    EXPECT_EQ(ModelData("Twice")->mMeshes.size(), 2u) << "the mesh goes on to its twin";
}

TEST_F(Granny3DTest, TheDecompressionBufferHasTwoEdges)
{
    Granny3D::Initialize();
    ModelFileContent exact = test::TestModel("Exact", {{"Root", -1}}, {{"Exact_Body"}});
    // The padding sets how large the file becomes when expanded, here exactly the size of the
    // decompression buffer.
    exact.mPaddedSize = static_cast<uint32_t>(Granny3D::sUncompressedDataSize);
    WriteOptimized("Exact", exact);
    ModelFileContent larger = exact;
    // One byte more than the buffer holds. The exact fit is reported and still used, while this
    // one fails to decompress and ends as a placeholder.
    larger.mPaddedSize += 1;
    WriteOptimized("Larger", larger);

    test::AssertRecorder asserts;
    Granny3D::LoadModelData(HashGuid("Exact"));
    EXPECT_TRUE(asserts.Saw("sUncompressedData not enough for: Exact.gr2.lz4"));
    GrannyFileEntry entry;
    Granny3D::GetModelFile(HashGuid("Exact"), entry);
    EXPECT_NE(entry.mFileInfo, nullptr);
    EXPECT_EQ(entry.mPlaceholder, 0) << "an expansion of exactly the buffer's size is still read";

    Granny3D::LoadModelData(HashGuid("Larger"));
    EXPECT_TRUE(asserts.Saw("Error decompressing file: Larger.gr2.lz4"));
    // The entry is reused and last held 0 as its placeholder flag, so the 1 expected below must
    // come from this lookup.
    Granny3D::GetModelFile(HashGuid("Larger"), entry);
    EXPECT_EQ(entry.mPlaceholder, 1);
}

TEST_F(Granny3DTest, PostLoadReleasesTheBufferAndALaterLoadMakesItAgain)
{
    Granny3D::Initialize();
    // The buffer pointer has three states: live, null, and a marker value that PostLoad leaves
    // behind. The steps below move through all of them.
    ASSERT_NE(Granny3D::sUncompressedData, nullptr) << "the fallback's optimized load made it";
    Granny3D::PreLoad();
    EXPECT_NE(Granny3D::sUncompressedData, nullptr) << "outside a data hot load PreLoad does nothing";
    Granny3D::PostLoad();
    EXPECT_EQ(Granny3D::sUncompressedData, Granny3D::sUncompressedDataBadValue);
    // A repeated PostLoad meets the marker and has to leave it alone; treating it as a real buffer
    // would free memory that was never allocated.
    Granny3D::PostLoad();
    EXPECT_EQ(Granny3D::sUncompressedData, Granny3D::sUncompressedDataBadValue);

    test::AssertRecorder asserts;
    // An optimized load after PostLoad is reported, but it still succeeds by allocating the buffer
    // anew. That leaves a live buffer for the bracket below to find.
    Granny3D::LoadModelData(HashGuid("DemoLantern"));
    EXPECT_TRUE(asserts.Saw("Loading compressed Granny files after calling Granny3D::PostLoad"));
    EXPECT_NE(Granny3D::sUncompressedData, Granny3D::sUncompressedDataBadValue);
    EXPECT_NE(Granny3D::sUncompressedData, nullptr);
    EXPECT_NE(ModelData("DemoLantern"), nullptr);

    // A data hot load brackets its batch; a bracket opened while the buffer is live reports it.
    Debug::sHotLoading = true;
    // The buffer from the last load is still live, which PreLoad takes as a missing PostLoad. It
    // reports this and resets the pointer to null, so that the next load allocates.
    Granny3D::PreLoad();
    EXPECT_TRUE(asserts.Saw("Missing call to PostLoad() detected."));
    EXPECT_EQ(Granny3D::sUncompressedData, nullptr);
    Granny3D::PostLoad();
    EXPECT_EQ(Granny3D::sUncompressedData, Granny3D::sUncompressedDataBadValue);
    const size_t reports = asserts.Count();
    // This time the pointer holds the marker, the proper end of the previous bracket, so PreLoad
    // resets it to null without a report.
    Granny3D::PreLoad();
    EXPECT_EQ(asserts.Count(), reports);
    EXPECT_EQ(Granny3D::sUncompressedData, nullptr);
    // No file was loaded in this bracket, so the first call closes it from null and the second
    // from the marker; both end at the marker.
    Granny3D::PostLoad();
    Granny3D::PostLoad();
    EXPECT_EQ(Granny3D::sUncompressedData, Granny3D::sUncompressedDataBadValue);
    Debug::sHotLoading = false;
}

TEST_F(Granny3DTest, AnimationFilesLoadOnceAndAMissingOneStaysUnregistered)
{
    Granny3D::Initialize();
    Granny3D::LoadAnimation(HashGuid("DemoFigure_Walk"));
    GrannyFileEntry walk;
    Granny3D::GetAnimationFile(HashGuid("DemoFigure_Walk"), walk);
    ASSERT_NE(walk.mFileInfo, nullptr);
    EXPECT_EQ(walk.mFileInfo->AnimationCount, 1);
    // An empty id is a call with nothing to load; the test asks only that it returns.
    Granny3D::LoadAnimation(HashGuid());

    test::AssertRecorder asserts;
    Granny3D::LoadAnimation(HashGuid("NoSuchWalk"));
    GrannyFileEntry missing;
    Granny3D::GetAnimationFile(HashGuid("NoSuchWalk"), missing);
    // Animations have no fallback as models do: the entry stays blank with its placeholder flag at
    // 0, so a caller has to check the file info before using it.
    EXPECT_EQ(missing.mFileInfo, nullptr);
    EXPECT_EQ(missing.mPlaceholder, 0);
}

// Root -> Spine -> Neck; Root -> Hip; Spine -> Arm.
class Granny3DMaskTest : public Granny3DTest
{
protected:
    // The bones get the indices Root 0, Spine 1, Hip 2, Neck 3, Arm 4, the order of every weight
    // list below. Initialize must come before the load, as in the other tests.
    void SetUp() override
    {
        Granny3DTest::SetUp();
        Granny3D::Initialize();
        WriteSource("Rig", test::TestModel("Rig", {{"Root", -1}, {"Spine", 0}, {"Hip", 0}, {"Neck", 1}, {"Arm", 1}},
                                           {{"Rig_Body"}}));
        Granny3D::LoadModelData(HashGuid("Rig"));
    }

    // Reads the weights back through the runtime's mask, one for each bone in index order. The
    // model must be loaded and the mask must exist, as the lookup throws on an unknown name.
    static std::vector<float> Weights(const char* maskName)
    {
        const GrannyModelData* rig = ModelData("Rig");
        std::vector<float> weights;
        const GrannyTrackMask* mask = rig->mMasks.at(HashGuid(maskName));
        for (int32_t bone = 0; bone < rig->mBoneCount; ++bone)
            weights.push_back(GrannyGetTrackMaskBoneWeight(mask, bone));
        return weights;
    }

    static MaskData Mask(const char* name, std::vector<SkeletonData> entries)
    {
        MaskData mask;
        mask.mName = HashGuid(name);
        mask.mSkeleton = std::move(entries);
        return mask;
    }

    // A count or depth of -1 sets no limit of that kind, and 0 for both selects the runtime's own
    // chain. The start bone counts as the first bone and as the first level.
    static SkeletonData Entry(const char* bone, int32_t count, int32_t depth, bool upwards, float weight)
    {
        SkeletonData entry;
        entry.mBoneStart = HashGuid(bone);
        entry.mBoneCount = count;
        entry.mDepth = depth;
        entry.mUpwards = upwards;
        entry.mWeight = weight;
        return entry;
    }
};

TEST_F(Granny3DMaskTest, EntriesWalkTheTableOrUseTheRuntimeChains)
{
    struct Case
    {
        const char* mName;
        SkeletonData mEntry;
        std::vector<float> mWeights;  // Root, Spine, Hip, Neck, Arm
    };
    // ThreeDown takes Root, Spine, Neck: it follows the hierarchy, where table order would reach
    // Hip third. DepthTwo covers Root and its children Spine and Hip, so Neck and Arm on the third
    // level stay 0. OneUp with a count of 2 is Arm and its parent Spine. ChainDown takes Spine
    // with everything below it, and ChainUp goes from Neck through Spine to Root.
    const Case cases[] = {
        {"ThreeDown", Entry("Root", 3, -1, false, 1.0f), {1, 1, 0, 1, 0}},
        {"DepthTwo", Entry("Root", -1, 2, false, 0.5f), {0.5f, 0.5f, 0.5f, 0, 0}},
        {"OneUp", Entry("Arm", 2, -1, true, 1.0f), {0, 1, 0, 0, 1}},
        {"ChainDown", Entry("Spine", 0, 0, false, 1.0f), {0, 1, 0, 1, 1}},
        {"ChainUp", Entry("Neck", 0, 0, true, 0.25f), {0.25f, 0.25f, 0, 0.25f, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const MaskData mask = Mask(c.mName, {c.mEntry});
        // Each case has its own mask name, so the masks gather on the same model without replacing
        // one another.
        Granny3D::CreateMask(HashGuid("Rig"), &mask);
        EXPECT_EQ(Weights(c.mName), c.mWeights);
    }
}

TEST_F(Granny3DMaskTest, AMissingStartBoneIsReportedAndSkippedAndARebuildReplacesTheMask)
{
    // The unknown bone comes first on purpose: the entry for Hip after it must still be applied,
    // which gives a 1 at index 2.
    const MaskData mask = Mask("Upper", {Entry("Tail", 1, -1, false, 1.0f), Entry("Hip", 1, -1, false, 1.0f)});
    {
        test::AssertRecorder asserts;
        Granny3D::CreateMask(HashGuid("Rig"), &mask);
        EXPECT_TRUE(asserts.Saw("Bone name Tail not found in model Rig during mask Upper 's creation"));
    }
    EXPECT_EQ(Weights("Upper"), (std::vector<float>{0, 0, 1, 0, 0}));
    const MaskData rebuilt = Mask("Upper", {Entry("Neck", 1, -1, false, 1.0f)});
    Granny3D::CreateMask(HashGuid("Rig"), &rebuilt);
    // Hip is back at 0, so a rebuild starts from an empty mask and does not add to the old
    // weights. The live count of one shows that the old mask was freed.
    EXPECT_EQ(Weights("Upper"), (std::vector<float>{0, 0, 0, 1, 0}));
    EXPECT_EQ(GrannyGetLiveCounts().TrackMasks, 1);

    test::AssertRecorder asserts;
    // A model that is not loaded and a null mask are each refused with one assert.
    Granny3D::CreateMask(HashGuid("Unloaded"), &mask);
    Granny3D::CreateMask(HashGuid("Rig"), nullptr);
    EXPECT_EQ(asserts.Count(), 2u);
}

TEST_F(Granny3DTest, BoneQueriesFindTheLastOrTheFirstOfADoubledName)
{
    Granny3D::Initialize();
    // Both children of Root have the same name, at indices 1 and 2.
    WriteSource("Twins", test::TestModel("Twins", {{"Root", -1}, {"Twin", 0}, {"Twin", 0}}, {{"Twins_Body"}}));
    Granny3D::LoadModelData(HashGuid("Twins"));
    // The two lookups differ on doubled names: FindBoneIndex gives the last match and GetBoneIndex
    // the first. Swapping one for the other would change the bone chosen in such a model.
    EXPECT_EQ(Granny3D::FindBoneIndex(HashGuid("Twins"), HashGuid("Twin")), 2);
    EXPECT_EQ(Granny3D::GetBoneIndex(ModelData("Twins"), HashGuid("Twin")), 1);
    EXPECT_EQ(Granny3D::FindBoneIndex(HashGuid("Twins"), HashGuid("Nobody")), -1);
    EXPECT_EQ(Granny3D::GetBoneIndex(nullptr, HashGuid("Twin")), -1);
    EXPECT_EQ(Granny3D::GetBoneCount(HashGuid("Twins")), 3);
    EXPECT_EQ(Granny3D::GetBoneName(HashGuid("Twins"), 1), HashGuid("Twin"));

    test::AssertRecorder asserts;
    // Index 3 is one past the last of three bones; the answer is an empty name.
    EXPECT_TRUE(Granny3D::GetBoneName(HashGuid("Twins"), 3).empty());
    EXPECT_EQ(Granny3D::GetBoneCount(HashGuid("Unloaded")), 0);
    EXPECT_EQ(Granny3D::FindBoneIndex(HashGuid("Unloaded"), HashGuid("Twin")), -1);
    const Vector4 low = Granny3D::GetModelBoundsMin(HashGuid("Unloaded"));
    // Bounds of an unknown model come back as the starting value of the bounds search, not as
    // zero, so they must not be used as a real box.
    EXPECT_EQ(low.x, kGrannyBoundsStart);
    // Four calls on bad input give three reports, so one of the two middle queries answers without
    // an assert. The records are in call order.
    ASSERT_EQ(asserts.Count(), 3u);
    EXPECT_EQ(asserts.Records()[0].mExpression,
              "boneIndex < modelFile.mFileInfo->Skeletons[0]->BoneCount && boneIndex >= 0");
    EXPECT_EQ(asserts.Records()[1].mExpression, "modelFile.mFileInfo");
    EXPECT_EQ(asserts.Records()[2].mExpression, "itr != mModelData.end()");
}

TEST_F(Granny3DTest, TheSlotPoolHandsOutAHundredAndRefusesBadIndices)
{
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < Granny3D::kAnimationSlotCount; ++i)
        slots.push_back(Granny3D::CreateAnimation());
    EXPECT_EQ(slots.front(), 0);
    EXPECT_EQ(slots.back(), 99);
    EXPECT_EQ(Granny3D::GetUsedAnimationCount(), 100);
    test::AssertRecorder asserts;
    EXPECT_EQ(Granny3D::CreateAnimation(), -1);
    EXPECT_TRUE(asserts.Saw("Unable to create a new animation. All animations slots are already being used.\n"));

    // A changed speed marks the slot, so the check after it is taken again can tell a reset from a
    // leftover value.
    Granny3D::GetAnimation(7)->mSpeed = 3.0f;
    Granny3D::FreeAnimation(7);
    EXPECT_EQ(Granny3D::GetUsedAnimationCount(), 99);
    // Slot 7 is the one free slot in a full pool, so it has to be the one handed out.
    EXPECT_EQ(Granny3D::CreateAnimation(), 7);
    EXPECT_FLOAT_EQ(Granny3D::GetAnimation(7)->mSpeed, 1.0f) << "a slot taken again is reset";

    // Drops the report of the full pool, so that the count below covers just the bad calls.
    asserts.Clear();
    // This first release is valid. The four calls after it are refused: reading and freeing a slot
    // already free, then the indices -1 and 100 on either side of the range.
    Granny3D::FreeAnimation(12);
    EXPECT_EQ(Granny3D::GetAnimation(12), nullptr);
    Granny3D::FreeAnimation(12);
    EXPECT_EQ(Granny3D::GetAnimation(-1), nullptr);
    Granny3D::FreeAnimation(100);
    EXPECT_EQ(asserts.Count(), 4u);
    for (const test::AssertRecord& record : asserts.Records())
        EXPECT_EQ(record.mExpression, "m_availableAnimations[anim].InUse");
    // One valid release from 100 leaves 99; the refused ones must not lower the count.
    EXPECT_EQ(Granny3D::GetUsedAnimationCount(), 99);
}

TEST_F(Granny3DTest, TheSlotPoolIsResizedOnlyWhileNoSlotIsInUse)
{
    // A resize is accepted only when no slot is taken, so the pool has to be empty when this test
    // begins.
    Granny3D::SetAnimationSlotCount(150);
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < 150; ++i)
        slots.push_back(Granny3D::CreateAnimation());
    EXPECT_EQ(slots.back(), 149);
    test::AssertRecorder asserts;
    EXPECT_EQ(Granny3D::CreateAnimation(), -1);
    EXPECT_TRUE(asserts.Saw("All animations slots are already being used"));
    // With 150 slots in use the request is reported and dropped. Shrinking here would leave the
    // callers holding indices beyond the end.
    Granny3D::SetAnimationSlotCount(10);
    EXPECT_TRUE(asserts.Saw("The animation slots are resized while 150 are in use"));
    EXPECT_EQ(Granny3D::GetAnimationSlotCount(), 150);
    // Every slot is released first, as the resize back to the default would otherwise be refused
    // as well.
    for (int32_t slot : slots)
        Granny3D::FreeAnimation(slot);
    Granny3D::SetAnimationSlotCount(Granny3D::kAnimationSlotCount);
    EXPECT_EQ(Granny3D::GetAnimationSlotCount(), Granny3D::kAnimationSlotCount);
    EXPECT_EQ(Granny3D::GetUsedAnimationCount(), 0);
}

TEST_F(Granny3DTest, TheAllowedErrorGrowsLinearlyWithTheUnitsBeyondTheMinimum)
{
    // The inputs are process-wide settings, so their values are saved here and put back at the
    // end.
    const int32_t savedUnits = UnitManager::sLiveUnitCount;
    const int32_t savedError = ConfigOptions::AnimationAllowedLODError;
    const int32_t savedWidth = Resolution::sWindowWidth;
    const Vector2 savedScale = Resolution::sScale;
    ConfigOptions::AnimationAllowedLODError = 2;
    Resolution::sWindowWidth = 1920;
    Resolution::sScale = Vector2(1.0f, 1.0f);
    // The horizontal view angle: half of the world width seen at the current zoom is the opposite
    // side, the distance is the adjacent one, and the half angle is doubled.
    const float fov = 2.0f * std::atan2((1920.0f / Camera::Instance().GetZoom()) * 0.5f, 200000.0f);
    const float e = GrannyFindAllowedLODError(2.0f, 1920, fov, 100000.0f);
    // With a zero unit of error, all the cases below would hold without testing the growth.
    ASSERT_GT(e, 0.0f);
    // The error is e x (units - 5) / 15, and 0 up to 5 units. So 20 units give 15 / 15 = 1 e, 35
    // give 30 / 15 = 2 e, which shows no cap at e, and 8 give 3 / 15 of e.
    const struct
    {
        int32_t mUnits;
        float mError;
    } cases[] = {{0, 0.0f}, {5, 0.0f}, {20, e}, {35, 2.0f * e}, {8, e * 3.0f / 15.0f}};
    for (const auto& c : cases)
    {
        UnitManager::sLiveUnitCount = c.mUnits;
        Granny3D::UpdateAllowedLODError();
        EXPECT_FLOAT_EQ(Granny3D::GetAllowedLODError(), c.mError) << c.mUnits << " units";
    }
    UnitManager::sLiveUnitCount = savedUnits;
    ConfigOptions::AnimationAllowedLODError = savedError;
    Resolution::sWindowWidth = savedWidth;
    Resolution::sScale = savedScale;
}

TEST_F(Granny3DTest, TextureNamesTakeTheFileStemAfterEitherSeparator)
{
    // The stem starts after the last separator of either kind, even when both occur in one path.
    // Only the final extension is cut, so Knight.v2.png keeps its .v2, and a name with neither
    // separator nor extension passes whole.
    const struct
    {
        const char* mPath;
        const char* mName;
    } cases[] = {{"Art/Hero_Diffuse.tga", "GR2/Hero_Diffuse"},
                 {"Art\\Units\\Knight.v2.png", "GR2/Knight.v2"},
                 {"Plain", "GR2/Plain"},
                 {"Mixed/Path\\Last.dds", "GR2/Last"}};
    for (const auto& c : cases)
        EXPECT_EQ(Granny3D::MakeTextureName(c.mPath), HashGuid(c.mName)) << c.mPath;
}

TEST_F(Granny3DTest, DisposeFreesEverythingOnceDespitePlaceholders)
{
    Granny3D::Initialize();
    {
        test::AssertRecorder asserts;
        // Two placeholders and the fallback now share one file, so freeing by record would release
        // it three times.
        Granny3D::LoadModelData(HashGuid("GhostA"));
        Granny3D::LoadModelData(HashGuid("GhostB"));
    }
    MaskData mask;
    mask.mName = HashGuid("Whole");
    // The mask is made on a placeholder, which shows that such a record owns its masks even though
    // it borrows its file and meshes.
    Granny3D::CreateMask(HashGuid("GhostA"), &mask);
    Granny3D::LoadModelData(HashGuid("DemoFigure"));
    Granny3D::LoadAnimation(HashGuid("DemoFigure_Idle"));
    // Makes sure something is alive beforehand, so the zeros after Dispose mean that it was freed.
    EXPECT_GT(GrannyGetLiveCounts().Files, 0);
    Granny3D::Dispose();
    const GrannyLiveCounts live = GrannyGetLiveCounts();
    EXPECT_EQ(live.Files, 0);
    EXPECT_EQ(live.MeshBindings, 0);
    EXPECT_EQ(live.TrackMasks, 0);
    EXPECT_TRUE(Granny3D::GetModelData().empty());
    // Dispose leaves the buffer pointer null, not at the marker that PostLoad sets, so a later
    // start does not look like a load after PostLoad.
    EXPECT_EQ(Granny3D::sUncompressedData, nullptr);
}

}  // namespace
}  // namespace vel
