// The demo models: the committed files in Content/GR2 are what the writer makes now
// (scripts/demo-models rewrites them), and the figure is what the model module and the tests
// expect of it.
#include "Platform/Model/ModelDemoContent.h"

#include "Platform/Model/GrannyRuntime.h"

#include "ModelTestSupport.h"
#include "Support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <lz4.h>
#include <set>

namespace vel::test
{
namespace
{
// Compares the demo models built in memory with the committed ones, then loads the built ones
// through the runtime and checks their content. ReadBytes and Expand turn a plain and a compressed
// file into bytes that can be compared with a freshly built ModelDemoFile. The later tests need no
// files on disk: they pass the built bytes to a ModelFileHolder, which must outlive the pointers
// taken from its Info.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as no bytes, so a missing model fails the comparison
    // instead of stopping the test.
    std::ifstream stream(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Expand(const std::vector<uint8_t>& block, size_t size)
{
    // The spare byte lets a block that is one byte too long expand to size + 1 bytes and compare
    // unequal. For a longer or malformed block LZ4 returns a negative number, which becomes an
    // empty result below.
    std::vector<uint8_t> bytes(size + 1);
    int expanded = LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()),
                                       reinterpret_cast<char*>(bytes.data()), int(block.size()), int(bytes.size()));
    bytes.resize(expanded > 0 ? size_t(expanded) : 0);
    return bytes;
}

// Set when the program starts, so DataPath is called before any fixture's SetUp.
const std::filesystem::path kDemoFolder = DataPath("../../Content/GR2");
}  // namespace

using ModelDemoContentTest = ModelRuntimeTest;

TEST_F(ModelDemoContentTest, TheCommittedModelsAreWhatTheWriterMakes)
{
    std::set<std::string> expected;
    for (const ModelDemoFile& file : BuildDemoModelFiles(false))
    {
        SCOPED_TRACE(file.mPath + " (scripts/demo-models rewrites it)");
        expected.insert(file.mPath);
        expected.insert(OptimizedModelPath(file.mPath));
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole files; the trace
        // names the model instead.
        EXPECT_TRUE(ReadBytes(kDemoFolder / file.mPath) == file.mBytes);
        // The optimized copy is compared expanded: another LZ4 release may pack the same bytes
        // differently.
        EXPECT_TRUE(Expand(ReadBytes(kDemoFolder / OptimizedModelPath(file.mPath)), file.mBytes.size()) == file.mBytes);
    }
    std::set<std::string> committed;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kDemoFolder))
    {
        if (entry.is_regular_file())
            committed.insert(std::filesystem::relative(entry.path(), kDemoFolder).generic_string());
    }
    // Comparing the sets works both ways: it finds a model that was never committed and a leftover
    // file the writer no longer makes. generic_string gives forward slashes on every platform, as
    // the expected paths have.
    EXPECT_EQ(committed, expected);
}

TEST_F(ModelDemoContentTest, EveryDemoFileReads)
{
    for (const ModelDemoFile& file : BuildDemoModelFiles(true))
    {
        SCOPED_TRACE(file.mPath);
        ModelFileHolder holder(file.mBytes);
        ASSERT_NE(holder.Info(), nullptr);
        // A file holds either one model or one animation. Both together would give 2, an empty
        // file 0.
        EXPECT_EQ(holder.Info()->ModelCount + holder.Info()->AnimationCount, 1);
    }
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(ModelDemoContentTest, TheFigureHasItsBonesMeshesAndTexture)
{
    std::vector<ModelDemoFile> files = BuildDemoModelFiles(false);
    auto figure = std::find_if(files.begin(), files.end(), [](auto& f) { return f.mPath == "Demo/DemoFigure.gr2"; });
    ASSERT_NE(figure, files.end());
    ModelFileHolder file(figure->mBytes);
    const GrannyFileInfo* info = file.Info();
    ASSERT_NE(info, nullptr);
    const GrannySkeleton* skeleton = info->Models[0]->Skeleton;
    EXPECT_EQ(GrannyGetBoneCountForLOD(skeleton, 0.0f), 4);
    EXPECT_EQ(GrannyGetBoneCountForLOD(skeleton, 2.0f), 3);
    EXPECT_EQ(GrannyGetBoneCountForLOD(skeleton, 9.0f), 0);
    ASSERT_EQ(info->MeshCount, 3);
    for (int32_t m = 0; m < 3; ++m)
    {
        EXPECT_EQ(info->Meshes[m]->PrimaryVertexData->VertexComponentNameCount, 5);
        // The skeleton is bound to itself, so a null binding would mean that a mesh names a bone
        // the skeleton lacks.
        GrannyMeshBinding* binding = GrannyNewMeshBinding(info->Meshes[m], skeleton, skeleton);
        EXPECT_NE(binding, nullptr);
        GrannyFreeMeshBinding(binding);
    }
    const GrannyTexture* texture = info->Meshes[0]->MaterialBindings[0].Material->Maps[0].Material->Texture;
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->FromFileName, "Art/DemoFigure_Diffuse.tga");
    EXPECT_TRUE(GrannyTextureHasAlpha(texture));
    std::vector<uint8_t> pixels(64);
    EXPECT_TRUE(GrannyCopyTextureImage(texture, 0, 0, GrannyRGBA8888PixelFormat, 4, 4, 16, pixels.data()));
    // Byte 15 is the alpha of the fourth pixel in the top row, 3 x 4 + 3. Its 0 shows that the
    // alpha comes from the image and is not filled in as 255.
    EXPECT_EQ(pixels[15], 0);
}

TEST_F(ModelDemoContentTest, TheFiguresAnimationsPlayOnIt)
{
    std::vector<ModelDemoFile> files = BuildDemoModelFiles(false);
    // Relies on the figure being second in the list, which the name check below confirms before
    // anything is played. This holder stays alive for the whole test because the instance is made
    // from its model.
    ModelFileHolder figure(files[1].mBytes);
    ASSERT_STREQ(figure.Info()->Models[0]->Name, "DemoFigure");
    GrannyModelInstance* instance = GrannyInstantiateModel(figure.Info()->Models[0]);
    GrannyLocalPose* pose = GrannyNewLocalPose(4);
    size_t animations = 0;
    for (const ModelDemoFile& file : files)
    {
        ModelFileHolder holder(file.mBytes);
        if (holder.Info()->AnimationCount == 0)
            continue;
        SCOPED_TRACE(file.mPath);
        ++animations;
        const GrannyAnimation* animation = holder.Info()->Animations[0];
        EXPECT_NEAR(animation->TimeStep, 1.0f / 30.0f, 1e-7);
        ASSERT_EQ(animation->TrackGroupCount, 1);
        EXPECT_STREQ(animation->TrackGroups[0]->Name, "DemoFigure");
        GrannyControl* control = GrannyPlayControlledAnimation(0.0f, animation, instance);
        // Samples halfway through the animation. The pose itself is not compared; the test asks
        // that playing and sampling report no error.
        GrannySetControlClock(control, animation->Duration * 0.5f);
        GrannySampleSingleModelAnimationLOD(instance, control, 0, 4, pose, 0.0f);
        // The control goes before the end of the loop body, where holder releases the animation it
        // plays.
        GrannyFreeControl(control);
    }
    // Guards the loop: if the files held no animations, every pass would be skipped and the checks
    // inside would never run.
    EXPECT_EQ(animations, 13u);
    EXPECT_EQ(ErrorCount(), 0u);
    GrannyFreeLocalPose(pose);
    GrannyFreeModelInstance(instance);
}

}  // namespace vel::test
