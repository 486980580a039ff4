// Mesh queries and mesh bindings: counts, 2-byte indices, and bindings matched to bones by name.
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Model/ModelFileWriter.h"

#include "ModelTestSupport.h"

namespace vel::test
{
namespace
{
ModelWriterMesh MeshBinding(std::vector<std::string> bones)
{
    ModelWriterMesh mesh;
    mesh.mName = "Bound";
    GrannySkinnedVertex vertex{};
    mesh.mVertices = {vertex, vertex, vertex, vertex};
    // Seven indices on purpose: two whole triangles and one index left over, all of them below the
    // four vertices.
    mesh.mIndices = {0, 1, 2, 2, 3, 0, 1};
    // The names come in by value, so each can be moved into its binding. Bindings keep the order
    // of the names, which later tests rely on when they index the result.
    for (std::string& bone : bones)
        mesh.mBindings.push_back(ModelWriterBinding{std::move(bone), {}, {}});
    return mesh;
}

// Adds the mesh to the file's content without touching the model's own mesh list, so the tests
// fetch it as Meshes[0] of the file info.
ModelFileContent FigureWithMesh(ModelWriterMesh mesh)
{
    ModelFileContent content = ModelOf(FigureSkeleton(), "DemoFigure");
    content.mMeshes.push_back(std::move(mesh));
    return content;
}
}  // namespace

using GrannyMeshTest = ModelRuntimeTest;

TEST_F(GrannyMeshTest, CountsVerticesIndicesAndWholeTriangles)
{
    ModelFileHolder file(FigureWithMesh(MeshBinding({"Head"})));
    const GrannyMesh* mesh = file.Info()->Meshes[0];
    EXPECT_EQ(GrannyGetMeshVertexCount(mesh), 4);
    EXPECT_EQ(GrannyGetMeshIndexCount(mesh), 7);
    // 7 / 3 rounds down to 2; the leftover index makes no triangle.
    EXPECT_EQ(GrannyGetMeshTriangleCount(mesh), 2);
    EXPECT_EQ(GrannyGetMeshVertices(mesh), mesh->PrimaryVertexData->Vertices);

    // The buffer has one slot more than the mesh has indices. Filled with 9, which is no index of
    // this mesh, the last slot shows that the copy stops after seven.
    uint16_t indices[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_TRUE(GrannyCopyMeshIndices(mesh, 2, indices));
    const uint16_t expected[8] = {0, 1, 2, 2, 3, 0, 1, 9};
    EXPECT_EQ(memcmp(indices, expected, sizeof(expected)), 0);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(GrannyMeshTest, IndicesOfAnotherWidthAreNotCopied)
{
    ModelFileHolder file(FigureWithMesh(MeshBinding({"Head"})));
    // Room for seven indices of the largest width tried, 4 bytes.
    uint32_t indices[7] = {};
    for (int32_t width : {1, 4})
        EXPECT_FALSE(GrannyCopyMeshIndices(file.Info()->Meshes[0], width, indices));
    EXPECT_EQ(indices[0], 0u);
    // One error for each of the two refused widths.
    EXPECT_EQ(ErrorCount(), 2u);
}

// Callers may pass on a null mesh or binding without checking it: counts come back as 0, pointers
// as null, the copy as false, and freeing does nothing.
TEST_F(GrannyMeshTest, NullMeshesCountNothing)
{
    EXPECT_EQ(GrannyGetMeshVertexCount(nullptr), 0);
    EXPECT_EQ(GrannyGetMeshVertices(nullptr), nullptr);
    EXPECT_EQ(GrannyGetMeshTriangleCount(nullptr), 0);
    EXPECT_FALSE(GrannyCopyMeshIndices(nullptr, 2, nullptr));
    EXPECT_EQ(GrannyGetMeshBindingBoneCount(nullptr), 0);
    EXPECT_EQ(GrannyGetMeshBindingToBoneIndices(nullptr), nullptr);
    GrannyFreeMeshBinding(nullptr);
}

TEST_F(GrannyMeshTest, BindingsFollowBoneNamesToTheFirstBoneOfThatName)
{
    ModelWriterSkeleton skeleton = FigureSkeleton();
    // A second Head is appended as bone 4, behind the one at index 2, so that the name alone is
    // ambiguous.
    skeleton.mBones.push_back(ModelWriterBone{"Head", 1, 0.5f, {}});
    ModelFileContent content = ModelOf(skeleton, "DemoFigure");
    content.mMeshes.push_back(MeshBinding({"Hand", "Head", "Root"}));
    ModelFileHolder file(content);
    const GrannySkeleton* bones = file.Info()->Skeletons[0];
    // The same skeleton is passed for both arguments, so the indices below are positions in this
    // one.
    GrannyMeshBinding* binding = GrannyNewMeshBinding(file.Info()->Meshes[0], bones, bones);
    ASSERT_NE(binding, nullptr);
    ASSERT_EQ(GrannyGetMeshBindingBoneCount(binding), 3);
    // One bone index for each binding, in the mesh's order and not the skeleton's: Hand is 3, Head
    // is 2 (not the later 4) and Root is 0. The array is read before the binding is freed.
    const int32_t* toBones = GrannyGetMeshBindingToBoneIndices(binding);
    EXPECT_EQ(toBones[0], 3);
    EXPECT_EQ(toBones[1], 2);
    EXPECT_EQ(toBones[2], 0);
    GrannyFreeMeshBinding(binding);
}

TEST_F(GrannyMeshTest, ABindingToAMissingBoneIsRefused)
{
    // Head exists and Tail does not. One unmatched name refuses the whole binding, so there is no
    // half-filled result to handle.
    ModelFileHolder file(FigureWithMesh(MeshBinding({"Head", "Tail"})));
    const GrannySkeleton* bones = file.Info()->Skeletons[0];
    EXPECT_EQ(GrannyNewMeshBinding(file.Info()->Meshes[0], bones, bones), nullptr);
    ASSERT_EQ(ErrorCount(), 1u);
    // The message names the bone that was not found. It is checked before the next call, which is
    // refused for its null skeleton.
    EXPECT_NE(LastMessage().find("Tail"), std::string::npos);
    EXPECT_EQ(GrannyNewMeshBinding(file.Info()->Meshes[0], nullptr, bones), nullptr);
}

// The loading code checks a mesh's binding and component counts; the format carries any.
TEST_F(GrannyMeshTest, CarriesNinetyOneBindingsAndFourComponents)
{
    // All 91 bindings carry the same name. Repeats are allowed, and each resolves to bone 1 by
    // itself, down to the last at index 90.
    std::vector<std::string> names(91, "Body");
    ModelWriterMesh mesh = MeshBinding(names);
    // Drops the last of the five component names, leaving four. The count is read from the file
    // and not assumed from the vertex type.
    mesh.mComponentNames.pop_back();
    ModelFileHolder file(FigureWithMesh(mesh));
    const GrannyMesh* read = file.Info()->Meshes[0];
    EXPECT_EQ(read->BoneBindingCount, 91);
    EXPECT_EQ(read->PrimaryVertexData->VertexComponentNameCount, 4);
    GrannyMeshBinding* binding = GrannyNewMeshBinding(read, file.Info()->Skeletons[0], file.Info()->Skeletons[0]);
    EXPECT_EQ(GrannyGetMeshBindingBoneCount(binding), 91);
    EXPECT_EQ(GrannyGetMeshBindingToBoneIndices(binding)[90], 1);
    GrannyFreeMeshBinding(binding);
}

TEST_F(GrannyMeshTest, AMeshWithoutBindingsBindsNoBones)
{
    ModelFileHolder file(FigureWithMesh(MeshBinding({})));
    GrannyMeshBinding* binding =
        GrannyNewMeshBinding(file.Info()->Meshes[0], file.Info()->Skeletons[0], file.Info()->Skeletons[0]);
    // No bindings is not an error: the result is a real object with a count of 0, and null is kept
    // for refusals.
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(GrannyGetMeshBindingBoneCount(binding), 0);
    GrannyFreeMeshBinding(binding);
}

}  // namespace vel::test
