// What ModelDump prints for the demo content and the test chain, and how it ends on bad input.
#include "Platform/Model/ModelFileDump.h"

#include "Platform/Model/ModelDemoContent.h"
#include "Platform/Model/ModelFileWriter.h"

#include "ModelTestSupport.h"
#include "Support/TempDir.h"

namespace vel::test
{
namespace
{
}  // namespace

// Runs the dump command in-process and checks its text and exit code. SetUp writes each demo and
// test model into a temporary folder twice, plain and compressed, so a test only names paths. Dump
// passes the arguments to RunModelDump and leaves the text in mOutput, replacing that of the run
// before. Tests that compare two runs must therefore copy the first output.
class ModelFileDumpTest : public ModelRuntimeTest
{
protected:
    void SetUp() override
    {
        ModelRuntimeTest::SetUp();
        for (const ModelDemoFile& file : BuildDemoModelFiles(true))
        {
            // Built from iterators, so zero bytes inside the model are kept and do not end the
            // string.
            mFolder.Write(file.mPath, std::string(file.mBytes.begin(), file.mBytes.end()));
            std::vector<uint8_t> block = ModelFileWriter::Compress(file.mBytes);
            mFolder.Write(OptimizedModelPath(file.mPath), std::string(block.begin(), block.end()));
        }
    }

    int Dump(std::vector<std::string> arguments)
    {
        mOutput.clear();
        return RunModelDump(arguments, mOutput);
    }

    TempDir mFolder;
    std::string mOutput;
};

// The whole output is compared, so any change to a line's wording, order or number format has to
// be made here too.
TEST_F(ModelFileDumpTest, PrintsTheFiguresRecords)
{
    ASSERT_EQ(Dump({mFolder.File("Demo/DemoFigure.gr2")}), 0);
    EXPECT_EQ(mOutput, "model DemoFigure skeleton DemoFigure bones 4\n"
                       "bone 0 Root parent -1 lod 8\n"
                       "bone 1 Body parent 0 lod 4\n"
                       "bone 2 Head parent 1 lod 2\n"
                       "bone 3 Hand parent 1 lod 1\n"
                       "mesh DemoFigure_Body vertices 48 indices 72 triangles 24 components 5 bindings 2 "
                       "texture Art/DemoFigure_Diffuse.tga\n"
                       "mesh DemoFigure_Outline vertices 48 indices 72 triangles 24 components 5 bindings 2 texture -\n"
                       "mesh DemoFigure_ShadowMesh vertices 48 indices 72 triangles 24 components 5 bindings 2 "
                       "texture -\n"
                       "texture Art/DemoFigure_Diffuse.tga 4x4 encoding 1 subformat 0 alpha 1 images 1 levels 1\n");
}

TEST_F(ModelFileDumpTest, TheOptimizedCopiesPrintTheSameLines)
{
    for (const char* name : {"Demo/DemoFigure", "Demo/DemoLantern", "Demo/DemoFigure_WalkNorthEast"})
    {
        SCOPED_TRACE(name);
        std::string path = std::string(name) + ".gr2";
        ASSERT_EQ(Dump({mFolder.File(path)}), 0);
        // Kept aside because the next Dump clears mOutput.
        std::string source = mOutput;
        ASSERT_EQ(Dump({mFolder.File(OptimizedModelPath(path)), "--lz4"}), 0);
        EXPECT_EQ(mOutput, source);
    }
    Dump({mFolder.File("Demo/DemoFigure_Walk.gr2")});
    EXPECT_EQ(mOutput, "animation DemoFigure_Walk duration 1 step 0.0333333 groups DemoFigure\n");
}

// The animation turns Root by a quarter in one second. At 0.5 it stands at 45 degrees and Tip is
// at (-10 sin 45, 10 cos 45), or (-7.071068, 7.071068). At 1.5 the pose is the one at 1, neither
// wrapped to the start nor turned further.
TEST_F(ModelFileDumpTest, PosesTheChainAndClampsPastTheEnd)
{
    const struct
    {
        const char* mSeconds;
        const char* mTip;
    } rows[] = {{"0", "world 1 Tip 0.000000 10.000000 0.000000\n"},
                {"0.5", "world 1 Tip -7.071068 7.071068 0.000000\n"},
                {"1", "world 1 Tip -10.000000 0.000000 0.000000\n"},
                {"1.5", "world 1 Tip -10.000000 0.000000 0.000000\n"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mSeconds);
        ASSERT_EQ(Dump({mFolder.File("Test/Chain.gr2"), "--pose", mFolder.File("Test/Chain_Turn.gr2"), row.mSeconds}),
                  0);
        EXPECT_NE(mOutput.find("world 0 Root 0.000000 0.000000 0.000000\n"), std::string::npos) << mOutput;
        EXPECT_NE(mOutput.find(row.mTip), std::string::npos) << mOutput;
    }
    // A single --lz4 covers both the model and the animation given to --pose.
    ASSERT_EQ(Dump({mFolder.File(OptimizedModelPath("Test/Chain.gr2")), "--lz4", "--pose",
                    mFolder.File(OptimizedModelPath("Test/Chain_Turn.gr2")), "0.5"}),
              0);
    EXPECT_NE(mOutput.find(rows[1].mTip), std::string::npos) << mOutput;
}

TEST_F(ModelFileDumpTest, PrintsTheDefaultCamerasProjection)
{
    ASSERT_EQ(Dump({mFolder.File("Prop/Blank/Blank_Mesh.gr2"), "--camera"}), 0);
    size_t line = mOutput.find("projection ");
    ASSERT_NE(line, std::string::npos);
    std::vector<float> elements;
    // Ten characters skip the word itself; strtof passes over the space before each number and
    // leaves end at the character after it, where the next read starts.
    const char* at = mOutput.c_str() + line + 10;
    for (int i = 0; i < 16; ++i)
    {
        char* end = nullptr;
        elements.push_back(strtof(at, &end));
        at = end;
    }
    EXPECT_NEAR(elements[0], 0.445194f, 1e-6);
    EXPECT_NEAR(elements[5], 0.592108f, 1e-6);
    EXPECT_NEAR(elements[10], -1.033898f, 1e-6);
    EXPECT_EQ(elements[11], -1.0f);
    // Floats near 20 lie about 1.9e-6 apart, so the tolerance is wider here to admit a
    // neighbouring value.
    EXPECT_NEAR(elements[14], -20.338983f, 2e-6);
}

TEST_F(ModelFileDumpTest, ACutOrCorruptedFilePrintsNoFileInfo)
{
    std::string figure = mFolder.Read("Demo/DemoFigure.gr2");
    // The cut copy is taken before the first byte is changed, so it is damaged only by its length
    // and the other file only by its first byte.
    mFolder.Write("Cut.gr2", figure.substr(0, figure.size() / 2));
    figure[0] = 'W';
    mFolder.Write("Corrupted.gr2", figure);
    mFolder.Write("Garbage.gr2.lz4", "not a block");
    // Missing.gr2 is never written. The last run has a good model but a cut animation, which ends
    // the same way as a bad model.
    const std::vector<std::vector<std::string>> runs = {
        {mFolder.File("Cut.gr2")},
        {mFolder.File("Corrupted.gr2")},
        {mFolder.File("Missing.gr2")},
        {mFolder.File("Garbage.gr2.lz4"), "--lz4"},
        {mFolder.File("Demo/DemoFigure.gr2"), "--pose", mFolder.File("Cut.gr2"), "1"}};
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run[0]);
        EXPECT_EQ(Dump(run), kModelDumpNoFileInfo);
        EXPECT_NE(mOutput.find("no file info\n"), std::string::npos) << mOutput;
    }
    Dump({mFolder.File("Cut.gr2")});
    // Searching backwards from position 0 can match only at the start, so the reader's message
    // must come before the "no file info" line.
    EXPECT_EQ(mOutput.rfind("[File reading] Malformed model file", 0), 0u) << mOutput;
}

// No file, a second file without an option, a time that is no number and an unknown option. The
// named files are not made here, and the expected code is the one for bad arguments, not the one
// for an unreadable file.
TEST_F(ModelFileDumpTest, BadArgumentsPrintTheUsage)
{
    EXPECT_EQ(Dump({}), kModelDumpBadArguments);
    EXPECT_EQ(Dump({"a.gr2", "b.gr2"}), kModelDumpBadArguments);
    EXPECT_EQ(Dump({"a.gr2", "--pose", "b.gr2", "soon"}), kModelDumpBadArguments);
    EXPECT_EQ(Dump({"a.gr2", "--frobnicate"}), kModelDumpBadArguments);
}

}  // namespace vel::test
