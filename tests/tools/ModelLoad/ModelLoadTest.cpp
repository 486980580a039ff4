// The model load tool over the demo content and over a temporary tree with a newer source file:
// what it prints is what the model module prepared.
#include "Platform/Model/ModelDemoContent.h"
#include "Platform/Model/ModelFileWriter.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Runs the tool on a content folder and some model names, then compares the lines it prints for
// models, meshes and textures. The first case reads the demo content. The others use a fixture
// that builds its own small tree, in which the model Pair exists as a source file and as an older
// optimized copy with the same content. Any difference between those runs therefore comes from the
// options, which decide which of the two files is read.
test::ToolRun RunModelLoad(const std::vector<std::string>& arguments)
{
    return test::RunTool("ModelLoad", arguments, test::ToolErrors::Discard);
}

TEST(ModelLoadToolTest, TheDemoFigureLoadsOptimizedAndAMissingNameGetsTheFallback)
{
    const test::ToolRun run = RunModelLoad({test::DataPath("../../Content"), "DemoFigure", "Nowhere"});
    const std::string& output = run.mOutput;
    ASSERT_EQ(run.mExitCode, 0) << output;
    // No such line for the fallback means that it came from its optimized file.
    EXPECT_EQ(run.LinesStartingWith("Could not open optimized Granny file: Blank_Mesh").size(), 0u) << output;
    EXPECT_EQ(run.Line("model Blank_Mesh "), "model Blank_Mesh placeholder 0 meshes 1 triangles 2 bones 1 shadow 0 "
                                             "bounds -1 -1 0 1 1 0")
        << output;
    // 24 triangles are the 72 indices of a single mesh divided by 3; the outline and shadow meshes
    // have 72 each as well but do not add to the total.
    EXPECT_EQ(run.Line("model DemoFigure "), "model DemoFigure placeholder 0 meshes 3 triangles 24 bones 4 shadow 1 "
                                             "bounds -6.5 7.5 -4.5 6.5 46.5 4.5")
        << output;
    const size_t figure = run.IndexOf(run.Line("model DemoFigure "));
    // Keeps the three reads below inside the list of lines.
    ASSERT_LT(figure + 3, run.mLines.size()) << output;
    // The second number after "first" runs on from mesh to mesh: 6 after the fallback's two
    // triangles, then 6 + 72 = 78 and 78 + 72 = 150. The first number goes from 4 to 52 and starts
    // again at 0 for the shadow mesh.
    EXPECT_EQ(run.mLines[figure + 1], "mesh 0 DemoFigure_Body kind 0 effect Granny3D first 4 6 count 72 texture "
                                      "GR2/DemoFigure_Diffuse arrays kept");
    EXPECT_EQ(run.mLines[figure + 2], "mesh 1 DemoFigure_Outline kind 1 effect Granny3D first 52 78 count 72 "
                                      "texture - arrays empty");
    EXPECT_EQ(run.mLines[figure + 3], "mesh 2 DemoFigure_ShadowMesh kind 2 effect Shadow3D first 0 150 count 72 "
                                      "texture - arrays empty");
    // The unknown name passes through each stage: no optimized file, no source file, then the
    // fallback's figures under the requested name with placeholder 1.
    EXPECT_TRUE(run.Has("Could not open optimized Granny file: Nowhere.gr2.lz4, trying source file")) << output;
    EXPECT_TRUE(run.Has("Granny file not found: Nowhere")) << output;
    EXPECT_EQ(run.Line("model Nowhere "), "model Nowhere placeholder 1 meshes 1 triangles 2 bones 1 shadow 0 "
                                          "bounds -1 -1 0 1 1 0")
        << output;
    // The argument 1 picks the second line with this prefix, the one printed for Nowhere, which
    // must equal the fallback's own.
    EXPECT_EQ(run.Line("mesh 0 Blank_Mesh", 1), run.Line("mesh 0 Blank_Mesh")) << "the fallback's own mesh";
}

// A temporary tree with the fallback and a two-mesh model whose source is newer than its optimized
// copy: one mesh textured with raw pixels, one with blocks.
class ModelLoadHotLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const ModelDemoFile& file : BuildDemoModelFiles(false))
        {
            // Only the fallback is taken from the demo files, which keeps the tree small.
            if (file.mPath.find("Blank_Mesh") == std::string::npos)
                continue;
            Write("GR2/" + file.mPath, file.mBytes);
            Write("GR2/" + OptimizedModelPath(file.mPath), ModelFileWriter::Compress(file.mBytes));
        }
        const std::vector<uint8_t> pair = ModelFileWriter::Write(PairContent());
        // The source sits in a subfolder while the optimized copy lies directly in _Optimized; the
        // tests ask for "Pair" without a folder.
        Write("GR2/Test/Pair.gr2", pair);
        Write("GR2/_Optimized/Pair.gr2.lz4", ModelFileWriter::Compress(pair));
        const std::filesystem::path optimized = mRoot.File("GR2/_Optimized/Pair.gr2.lz4");
        // The copy was written last, so its time would not be older than the source's. Moving it
        // back 10 seconds from its own time makes the source the newer file, also on file systems
        // with coarse time stamps.
        std::filesystem::last_write_time(optimized,
                                         std::filesystem::last_write_time(optimized) - std::chrono::seconds(10));
    }

    // The stream closes when the function returns, so the file is complete before SetUp changes
    // its time; a later write would set the time anew.
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        const std::filesystem::path path = mRoot.File(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Builds one model with one bone and two single-triangle meshes, each reaching a different
    // texture through its material. The objects refer to each other by their index in the
    // content's lists, so reordering a list means changing the numbers that point into it.
    static ModelFileContent PairContent()
    {
        ModelFileContent content;
        content.mSkeletons.push_back(ModelWriterSkeleton{"Pair", {ModelWriterBone{"Root", -1, 0.0f, {}}}});
        ModelWriterTexture raw;
        raw.mFromFileName = "Art/Pair_Raw.tga";
        raw.mWidth = 2;
        raw.mHeight = 2;
        raw.mHasAlpha = true;
        // 2 * 2 pixels of four bytes each, 16 bytes in all.
        raw.mImages = {{std::vector<uint8_t>(2 * 2 * 4, 0x7F)}};
        ModelWriterTexture blocks;
        blocks.mFromFileName = "Art/Pair_Blocks.tga";
        blocks.mWidth = 4;
        blocks.mHeight = 4;
        blocks.mHasAlpha = true;
        blocks.mEncoding = GrannyS3TCTextureEncoding;
        blocks.mSubFormat = GrannyS3TCBGRA8888InterpolatedAlpha;
        // One 4 by 4 block in this format takes 16 bytes, so a single block fills the whole image.
        blocks.mImages = {{std::vector<uint8_t>(16, 0x11)}};
        content.mTextures = {raw, blocks};
        // Materials 0 and 2 hold the textures 0 and 1; materials 1 and 3 hold none (-1) and refer
        // to 0 and 2.
        content.mMaterials = {ModelWriterMaterial{{}, 0}, ModelWriterMaterial{{0}, -1}, ModelWriterMaterial{{}, 1},
                              ModelWriterMaterial{{2}, -1}};
        for (uint32_t m = 0; m < 2; ++m)
        {
            ModelWriterMesh mesh;
            mesh.mName = m == 0 ? "Pair_Raw" : "Pair_Blocks";
            for (int v = 0; v < 3; ++v)
            {
                GrannySkinnedVertex vertex{};
                // x runs from 0 to 2, y is the mesh number and z stays 0, which gives the bounds 0
                // 0 0 to 2 1 0 that the tests expect.
                vertex.Position[0] = static_cast<float>(v);
                vertex.Position[1] = static_cast<float>(m);
                // Full weight on the first binding; the braces above set the other weights and
                // indices to zero.
                vertex.BoneWeights[0] = 255;
                mesh.mVertices.push_back(vertex);
            }
            mesh.mIndices = {0, 1, 2};
            mesh.mBindings.push_back(ModelWriterBinding{"Root", {}, {}});
            // Mesh 0 uses material 1 and mesh 1 uses material 3, so the texture is found only by
            // following the reference to the material behind it.
            mesh.mMaterials = {2 * m + 1};
            content.mMeshes.push_back(std::move(mesh));
        }
        content.mModels.push_back(ModelWriterModel{"Pair", 0, {0, 1}});
        return content;
    }

    // Each test gets its own fixture object and so a fresh tree, which lasts until the tool has
    // finished.
    test::TempDir mRoot;
};

TEST_F(ModelLoadHotLoadTest, ANewerSourceIsReadWithLiveCreationAndTwinsEachMesh)
{
    const test::ToolRun run = RunModelLoad({mRoot.Path(), "Pair", "--live", "--autohotload"});
    const std::string& output = run.mOutput;
    ASSERT_EQ(run.mExitCode, 0) << output;
    EXPECT_TRUE(run.Has("Loading unoptimized model: Pair")) << output;
    // The file holds two meshes; each gets a shadow twin, which makes four. The twins set shadow
    // to 1 but leave the triangle count at 2.
    EXPECT_EQ(run.Line("model Pair "),
              "model Pair placeholder 0 meshes 4 triangles 2 bones 1 shadow 1 bounds 0 0 0 2 1 0")
        << output;
    const std::vector<std::string> meshes = run.LinesStartingWith("mesh ");
    // The fallback's mesh is printed earlier, so Pair's meshes are the last four lines.
    std::vector<std::string> pair(meshes.end() - 4, meshes.end());
    ASSERT_EQ(pair.size(), 4u);
    // Only the start of the line is compared, which leaves the offsets after "first" open.
    EXPECT_EQ(pair[0].rfind("mesh 0 Pair_Raw kind 0 effect Granny3D first ", 0), 0u) << pair[0];
    EXPECT_NE(pair[0].find("texture Art/Pair_Raw.tga arrays empty"), std::string::npos) << pair[0];
    EXPECT_EQ(pair[1].rfind("mesh 1 - kind 2 effect Shadow3D first ", 0), 0u) << pair[1];
    EXPECT_EQ(pair[2].rfind("mesh 2 Pair_Blocks kind 0 effect Granny3D first ", 0), 0u) << pair[2];
    EXPECT_EQ(pair[3].rfind("mesh 3 - kind 2 effect Shadow3D first ", 0), 0u) << pair[3];
    EXPECT_TRUE(run.Has("texture Art/Pair_Raw.tga code 14")) << output;
    EXPECT_TRUE(run.Has("texture Art/Pair_Blocks.tga code 6")) << output;
}

TEST_F(ModelLoadHotLoadTest, WithoutLiveCreationTheNewerSourceIsNeverRead)
{
    const test::ToolRun run = RunModelLoad({mRoot.Path(), "Pair", "--autohotload"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_FALSE(run.Has("Loading unoptimized model: Pair")) << run.mOutput;
    // The same content read from the optimized copy keeps its two meshes: no twins, shadow 0 and
    // no texture lines, although the source is newer.
    EXPECT_EQ(run.Line("model Pair "),
              "model Pair placeholder 0 meshes 2 triangles 2 bones 1 shadow 0 bounds 0 0 0 2 1 0")
        << run.mOutput;
    EXPECT_TRUE(run.LinesStartingWith("texture ").empty()) << run.mOutput;
}

TEST_F(ModelLoadHotLoadTest, AReloadAfterTheSourceWasTouchedReplacesTheModel)
{
    const test::ToolRun run = RunModelLoad({mRoot.Path(), "Pair", "--reload", "Pair", "--live", "--autohotload"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The first load already finds the source newer; the reload finds it newer than what it read.
    EXPECT_EQ(run.LinesStartingWith("Loading unoptimized model: Pair").size(), 2u) << run.mOutput;
    // One line from the first load and one from the reload. The prefix includes the mesh count, so
    // the reloaded model must have its shadow twins again.
    EXPECT_EQ(run.LinesStartingWith("model Pair placeholder 0 meshes 4 ").size(), 2u) << run.mOutput;
    EXPECT_EQ(run.LinesStartingWith("texture Art/Pair_Raw.tga code 14").size(), 2u) << "made again" << run.mOutput;
}

}  // namespace
}  // namespace vel
