// Model drawing through the draw manager on the headless renderer, with model files of the test's
// own loaded by the model module: the recorded draws and their bone matrices, the frame's triangle
// budget, and the executors seen through the renderer's per-batch value recorder (placement,
// colours, which meshes draw with which textures, the shadow pass and the cast quad).
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/Granny3DFixture.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// One value that the renderer passed to its recorder: the hashed name and a copy of the floats
// that came with it.
struct RecordedValue
{
    HashGuid mName;
    std::vector<float> mValues;
};

// RecordValue is a free function with no fixture to write into, so the values gather here. SetUp
// clears the list, and a test that replays several frames clears it again per case so that its
// counts stay per frame.
std::vector<RecordedValue> sRecordedValues;

// Compares the whole expression text, so rewording an asserted condition in the draw manager also
// means updating the string in the test that looks for it.
bool SawExpression(const test::AssertRecorder& asserts, const std::string& expression)
{
    for (const test::AssertRecord& record : asserts.Records())
        if (record.mExpression == expression)
            return true;
    return false;
}

// Copies count floats out of the pointer, so the recorded values don't depend on what the caller
// does with its buffer afterwards.
void RecordValue(HashGuid name, const float* values, uint32_t count)
{
    sRecordedValues.push_back({name, std::vector<float>(values, values + count)});
}

class DrawManagerModelsTest : public test::Granny3DFixture
{
protected:
    // Side of the square render targets. Half of it, 32, is also where the camera is centred for a
    // replay.
    static constexpr int32_t kModelSceneSize = 64;

    void SetUp() override
    {
        test::Granny3DFixture::SetUp();
        Granny3D::Initialize();
        // The resolution scale and the MSAA option are global, so both are kept here and put back
        // in TearDown.
        mScale = Resolution::sScale;
        mMsaa = ConfigOptions::MSAA;
        Resolution::sScale = Vector2(1.0f, 1.0f);
        // The small ring is widened before Initialize reads it: 32 commands of each kind cover the
        // largest frame here, and the mesh lists have room for the eight-mesh model.
        RenderCommandCapacities ring = test::SmallRingCapacities();
        for (uint32_t& count : ring.mCommands)
            count = 32;
        ring.mOrder = 256;
        ring.mDrawables = 32;
        ring.mMeshBuildList = 64;
        ring.mRenderMeshes = 128;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(ring);
        // Ending a frame before the test records anything gives it fresh per-frame state, whatever
        // an earlier test in the process left behind.
        DrawManager::EndFrameRecording();
        // The triangle count is global and keeps adding up; starting from zero lets tests compare
        // it with exact numbers such as 2.
        Granny3D::ResetActiveTriangleCount();
        sRecordedValues.clear();
        ForgeRenderer::sResourceDataRecorder = &RecordValue;
    }

    void TearDown() override
    {
        // Taken out first, so nothing that the rest of the teardown does reaches the list.
        ForgeRenderer::sResourceDataRecorder = nullptr;
        // A failed ASSERT leaves the test body early, possibly between Begin and End; the batch is
        // closed here so that the next test can open its own.
        if (DrawManager::IsInBegin())
            DrawManager::End();
        DrawManager::EndFrameRecording();
        RenderCommands::Exit();
        // The draw manager holds a plain pointer to this fixture's mTargets. It is cleared before
        // the targets are released and the fixture goes away.
        DrawManager::sRenderTargets = nullptr;
        mTargets.ReleaseRenderTargets();
        Granny3D::ResetActiveTriangleCount();
        Resolution::sScale = mScale;
        ConfigOptions::MSAA = mMsaa;
        test::Granny3DFixture::TearDown();
    }

    // A two-bone model of one-triangle meshes named by kind, loaded into the registry.
    HashGuid LoadModel(const std::string& name, const std::vector<std::string>& meshNames)
    {
        // Mesh names are the model name plus the kind, for example "Bones_Body" or
        // "Caster_ShadowMesh". The kind part is what decides whether a mesh is drawn as an
        // ordinary, outline or shadow mesh.
        std::vector<test::TestModelMesh> meshes;
        for (const std::string& mesh : meshNames)
            meshes.push_back({name + "_" + mesh});
        // Bones are given as a name and the index of the parent: Root has none (-1) and Arm hangs
        // on bone 0. Two bones match the two matrices in mBones.
        WriteSource(name, test::TestModel(name, {{"Root", -1}, {"Arm", 0}}, meshes));
        const HashGuid model = HashGuid::InternString(name);
        Granny3D::LoadModelData(model);
        return model;
    }

    // Allocates a drawable in the frame being recorded and returns its index. The slot is
    // overwritten with the defaults first, so fields that a test doesn't set have known values; a
    // test changes the others through GetDrawable.
    static uint32_t ModelDrawable(Color colour = Color(255, 255, 255, 255))
    {
        uint32_t index = 0;
        Drawable* drawable = DrawManager::AllocDrawable(index);
        *drawable = DrawManager::kDefaultDrawable;
        drawable->mPosition = Vector4{32.0f, 16.0f, 0.0f, 0.0f};
        drawable->mColor = colour;
        return index;
    }

    // Opens the model batch and leaves it open; either the test ends it or Replay does.
    static void BeginModels() { DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Granny3D), 5, 2, 0); }

    // Publishes and replays the frame; `inspect` sees the replayed model commands (their records
    // stay in place until the slot is released) and the read slot's drawables.
    template <typename Inspect>
    static void Replay(Inspect inspect)
    {
        if (DrawManager::IsInBegin())
            DrawManager::End();
        // The order matters: the frame's recording ends, FinishWrite hands the slot to the reading
        // side, and only then do the GetRead calls see this frame.
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        std::vector<const RenderCommandDraw3D*> commands;
        for (uint32_t i = 0; i < RenderCommands::GetReadCommandCount<RenderCommandDraw3D>(); ++i)
            commands.push_back(RenderCommands::GetReadCommand<RenderCommandDraw3D>(i));
        // Centres the camera on the 64 by 64 scene, at (32, 32) with zoom 1, before the commands
        // are executed.
        RenderCommands::SetRenderCamera(Vector2(kModelSceneSize * 0.5f, kModelSceneSize * 0.5f), 1.0f);
        DrawManager::Finish();
        // Runs after execution, so the callback sees what the executors left in the records, and
        // before FinishRead, because the pointers lead into the slot that FinishRead releases.
        inspect(commands);
        RenderCommands::FinishRead(false);
    }

    // For tests that look only at recorded values or asserts after the replay.
    static void NoInspection(const std::vector<const RenderCommandDraw3D*>&) {}

    // The values recorded under this name, in the order they were handed over. The number of
    // entries tells how many draws passed the value, so an empty result means no draw got that
    // far.
    static std::vector<std::vector<float>> Values(const char* name)
    {
        std::vector<std::vector<float>> values;
        for (const RecordedValue& value : sRecordedValues)
            if (value.mName == HashGuid(name))
                values.push_back(value.mValues);
        return values;
    }

    RenderTargetManager mTargets;
    Vector2 mScale;
    bool mMsaa = false;
    // The two matrices differ on purpose: a swapped or shifted bone shows up when the recorded
    // matrices are compared by position.
    const Matrix4 mBones[2] = {Matrix4::Translation(1.0f, 2.0f, 3.0f), Matrix4::Scale(2.0f, 2.0f, 2.0f)};
};

// Draws the same model twice in one frame and checks that the second draw's matrices are appended
// behind the first's instead of sharing them.
TEST_F(DrawManagerModelsTest, ADrawAppendsItsBoneMatricesAndRecordsWhereTheyStart)
{
    const HashGuid model = LoadModel("Bones", {"Body"});
    BeginModels();
    DrawManager::DrawModel(ModelDrawable(), model, mBones, 0);
    DrawManager::DrawModel(ModelDrawable(), model, mBones, 1);
    DrawManager::End();
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    // Stops the test here if a command is missing, since both are dereferenced below.
    ASSERT_EQ(RenderCommands::GetReadCommandCount<RenderCommandDraw3D>(), 2u);
    const RenderCommandDraw3D* first = RenderCommands::GetReadCommand<RenderCommandDraw3D>(0);
    const RenderCommandDraw3D* second = RenderCommands::GetReadCommand<RenderCommandDraw3D>(1);
    EXPECT_EQ(first->mBoneOffset, 0u);
    // The first draw took entries 0 and 1, one per bone, so the second starts at 2.
    EXPECT_EQ(second->mBoneOffset, 2u);
    EXPECT_EQ(first->mMeshCount, 1u);
    // The last argument of DrawModel, 0 and then 1, comes back as the thumbnail flag.
    EXPECT_FALSE(first->mThumbnail);
    EXPECT_TRUE(second->mThumbnail);
    const std::vector<Matrix4>& bones = RenderCommands::GetReadBoneMatrices();
    // Two draws of two bones give four matrices: entry 1 is the first draw's second bone, entry 2
    // the second draw's first bone.
    ASSERT_EQ(bones.size(), 4u);
    EXPECT_EQ(bones[1], mBones[1]);
    EXPECT_EQ(bones[2], mBones[0]);
    RenderCommands::FinishRead(false);
    // Two draws of a one-triangle model. The count includes the draw flagged as a thumbnail.
    EXPECT_EQ(Granny3D::GetActiveTriangleCount(), 2u);
}

// The name is hashed but never loaded, so the lookup in the model registry fails. The draw must
// report that and return without leaving a command behind.
TEST_F(DrawManagerModelsTest, AMissingModelIsReportedAndRecordsNothing)
{
    test::AssertRecorder asserts;
    BeginModels();
    DrawManager::DrawModel(ModelDrawable(), HashGuid("NotLoaded"), mBones, 0);
    EXPECT_TRUE(SawExpression(asserts, "itr != Granny3D::GetModelData().end()"));
    // The failed draw leaves the batch open and the frame usable, so End and FinishWrite go
    // through as usual.
    DrawManager::End();
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    EXPECT_EQ(RenderCommands::GetReadCommandCount<RenderCommandDraw3D>(), 0u);
    RenderCommands::FinishRead(false);
}

TEST_F(DrawManagerModelsTest, TheDrawThatReachesTheBudgetAndEveryLaterOneReportIt)
{
    const HashGuid model = LoadModel("Budget", {"Body"});
    // Only the first row reports. The others change one condition each, the map name, the debug
    // zoom or the editor flag, and each change alone silences the report.
    const struct
    {
        const char* mMap;
        float mDebugZoom;
        bool mEditor;
        size_t mReports;
    } cases[] = {{"Arena", 1.0f, false, 2},
                 {"Arena_Hub_Main", 1.0f, false, 0},
                 {"Arena", 2.0f, false, 0},
                 {"Arena", 1.0f, true, 0}};
    Camera& camera = Camera::Instance();
    // The camera is a shared instance; its zoom is put back after the loop.
    const float savedZoom = camera.mDebugZoom;
    World world;
    world.mMap.mData = VEL_NEW(MapData);
    for (const auto& c : cases)
    {
        world.mMap.mData->SetName(c.mMap);
        camera.mDebugZoom = c.mDebugZoom;
        LiveEditor::INITIALIZED = c.mEditor;
        // A recorder per case keeps the reports of one case out of the count of the next.
        test::AssertRecorder asserts;
        // The previous case left the count above the maximum, and AddActiveTriangles adds to what
        // is there, so it has to go back to zero first.
        Granny3D::ResetActiveTriangleCount();
        // The model has one triangle: the frame stands just below the budget before the draws.
        Granny3D::AddActiveTriangles(Granny3D::kMaxTriangleCount - 2);
        BeginModels();
        // Starting at the maximum minus 2, the three draws bring the count to the maximum minus 1,
        // the maximum, and the maximum plus 1. The second and third report, which makes two.
        for (int draw = 0; draw < 3; ++draw)
            DrawManager::DrawModel(ModelDrawable(), model, mBones, 0);
        DrawManager::End();
        size_t reports = 0;
        // Counts matching messages instead of asking whether one was seen, because the point is
        // that each later draw reports again.
        for (const auto& record : asserts.Records())
            reports +=
                record.mMessage == "Active triangle count is over budget for Model Animations MAX: 160000" ? 1 : 0;
        EXPECT_EQ(reports, c.mReports) << c.mMap << " " << c.mDebugZoom << " " << c.mEditor;
        // The budget only reports. The three draws are recorded and replayed in all four cases.
        Replay([](const std::vector<const RenderCommandDraw3D*>& commands) {
            EXPECT_EQ(commands.size(), 3u) << "drawn all the same";
        });
    }
    camera.mDebugZoom = savedZoom;
    LiveEditor::INITIALIZED = false;
}

// Covers both placements of a model, chosen by whether the drawable has an effect size, and the
// rounding of the size factor.
TEST_F(DrawManagerModelsTest, WorldPlacementForNoEffectSizeAndSizeBasedForAnyOtherAtItsTenthsOfZoom)
{
    Drawable drawable = DrawManager::kDefaultDrawable;
    drawable.mPosition = Vector4{100.0f, 50.0f, 0.0f, 0.0f};
    drawable.mOrigin = Vector2(10.0f, 5.0f);
    drawable.mVerticalOffset = 3.0f;
    drawable.mScale = Vector2(2.0f, 2.0f);
    drawable.mEffectOffset = Vector2(7.0f, 9.0f);
    drawable.mEffectPivot = Vector2(0.5f, 1.0f);
    // The effect size still has its default here, so the position places the model. In x that is
    // 100 - 10 = 90; in y it is 50 - 5 + 3 = 48, doubled to 96. The effect offset and pivot play
    // no part.
    const Matrix4 world = DrawManager::BuildModelMatrix(drawable, 1.5f);
    EXPECT_FLOAT_EQ(world.mColumns[3][0], 90.0f);
    EXPECT_FLOAT_EQ(world.mColumns[3][1], 96.0f);
    EXPECT_FLOAT_EQ(world.mColumns[3][2], 0.0f);

    // One nonzero component is enough to switch to the size-based placement; the height stays 0.
    drawable.mEffectSize = Vector2(20.0f, 0.0f);
    const Matrix4 sized = DrawManager::BuildModelMatrix(drawable, 1.5f);
    // The offset plus the pivot's share of the scaled width: 7 + 0.5 * 20 * 1.5 = 22. In y the
    // height of 0 adds nothing, which leaves the offset 9 doubled to 18.
    EXPECT_FLOAT_EQ(sized.mColumns[3][0], 7.0f + 0.5f * 20.0f * 1.5f);
    EXPECT_FLOAT_EQ(sized.mColumns[3][1], 18.0f);
    // The uniform scale is the x scale times k.
    const float length =
        std::sqrt(sized.mColumns[0][0] * sized.mColumns[0][0] + sized.mColumns[0][1] * sized.mColumns[0][1] +
                  sized.mColumns[0][2] * sized.mColumns[0][2]);
    // The length of a column gives the scale whatever the rotation is: 2 * 1.5 = 3.
    EXPECT_NEAR(length, 3.0f, 1e-5f);

    // The factor goes up to the next tenth: 1.5 is already one and stays, 1.234 becomes 1.3. A
    // negative input ends at 0.
    EXPECT_FLOAT_EQ(DrawManager::GetModelSizeFactor(1.5f), 1.5f);
    EXPECT_FLOAT_EQ(DrawManager::GetModelSizeFactor(1.234f), 1.3f);
    EXPECT_FLOAT_EQ(DrawManager::GetModelSizeFactor(-1.0f), 0.0f);
}

TEST_F(DrawManagerModelsTest, OutlinesTakeTheOutlineColourWithTheModelsAlphaOrTheModelsColourWhenAdding)
{
    const HashGuid model = LoadModel("Rimmed", {"Body", "Outline"});
    // The outline colour expected in each draw mode, as red, green, blue and alpha, and whether
    // the body adds. Mode 0 expects the drawable's blue outline colour, mode 7 the model's own
    // red.
    const struct
    {
        uint8_t mDrawMode;
        float mOutline[4];
        float mShouldAdd;
    } cases[] = {{0, {0.0f, 0.0f, 1.0f, 0.5f}, 0.0f}, {7, {1.0f, 0.0f, 0.0f, 0.5f}, 1.0f}};
    for (const auto& c : cases)
    {
        // Without this the second case would find four colours instead of two.
        sRecordedValues.clear();
        BeginModels();
        const uint32_t index = ModelDrawable(Color(255, 0, 0, 128));
        Drawable* drawable = DrawManager::GetDrawable(index);
        drawable->mOutlineColor = Color(0, 0, 255, 255);
        drawable->mDrawMode = c.mDrawMode;
        DrawManager::DrawModel(index, model, mBones, 0);
        Replay(NoInspection);
        const auto colours = Values("ObjColor");
        // One entry for the body and one for the outline, in mesh order, so index 1 is the
        // outline.
        ASSERT_EQ(colours.size(), 2u);
        EXPECT_FLOAT_EQ(colours[1][0], c.mOutline[0]);
        EXPECT_FLOAT_EQ(colours[1][2], c.mOutline[2]);
        // The alpha comes from the model's 128, and 128 / 255 is about 0.502, hence the tolerance.
        // The outline colour's own alpha of 255 is not used.
        EXPECT_NEAR(colours[1][3], c.mOutline[3], 0.01f);
        const auto adds = Values("ShouldAdd");
        ASSERT_EQ(adds.size(), 2u);
        EXPECT_EQ(adds[0][0], c.mShouldAdd) << "the body adds in draw mode 7";
        EXPECT_EQ(adds[1][0], 0.0f) << "an outline never adds";
    }
}

TEST_F(DrawManagerModelsTest, ShadowMeshesAreSkippedAndASeventhOrdinaryMeshAssertsAndDrawsWhite)
{
    // Seven ordinary meshes around one shadow mesh. The shadow mesh doesn't count towards the
    // limit of six, so G is the first mesh over it.
    const HashGuid model = LoadModel("Crowd", {"A", "ShadowMesh", "B", "C", "D", "E", "F", "G"});
    test::AssertRecorder asserts;
    BeginModels();
    DrawManager::DrawModel(ModelDrawable(), model, mBones, 0);
    Replay([](const std::vector<const RenderCommandDraw3D*>& commands) {
        ASSERT_EQ(commands.size(), 1u);
        ASSERT_EQ(commands[0]->mMeshes.size(), 8u);
        // G is the seventh ordinary mesh but sits at index 7, because the shadow mesh keeps its
        // place at index 1.
        EXPECT_EQ(commands[0]->mMeshes[7]->mTexture, DrawManager::GetWhiteTextureHandle().GetTexture());
    });
    EXPECT_TRUE(asserts.Saw("Currently supporting models with 6 meshes (excluding outline and shadow meshes)."));
    // Going over the limit is reported, but G is still drawn: eight meshes less the shadow mesh
    // make seven placements.
    EXPECT_EQ(Values("ObjToWorld").size(), 7u) << "every mesh but the shadow mesh";
}

TEST_F(DrawManagerModelsTest, AModelWhoseMeshCountChangedSinceRecordingIsSkipped)
{
    const HashGuid model = LoadModel("Reloaded", {"Body"});
    BeginModels();
    // As recorded before a hot load gave the model a second mesh.
    RenderCommands::AddDraw3D(ModelDrawable(), 0, 2, 0, model, false, false, false);
    // Created after recording, so it holds what the replay asserts.
    test::AssertRecorder asserts;
    Replay(NoInspection);
    // The command says two meshes and the loaded model has one. The executor compares the counts
    // before drawing, so no placement is ever handed to the renderer.
    EXPECT_TRUE(SawExpression(asserts, "modelData.mMeshes.size() == command.mMeshCount"));
    EXPECT_TRUE(Values("ObjToWorld").empty());
}

TEST_F(DrawManagerModelsTest, APaletteEntryPastTheFramesBoneMatricesEndsThatMeshsDraw)
{
    const HashGuid model = LoadModel("Unposed", {"Body"});
    BeginModels();
    // Recorded without the model's bone matrices: the slot holds none.
    RenderCommands::AddDraw3D(ModelDrawable(), 0, 1, 0, model, false, false, false);
    test::AssertRecorder asserts;
    Replay(NoInspection);
    // The palette is checked against the matrices of the frame, of which there are none, so even
    // bone 0 fails and the mesh's matrices are never passed on.
    EXPECT_TRUE(SawExpression(asserts, "bone < boneMatrices.size()"));
    EXPECT_TRUE(Values("BoneMatrices").empty());
}

TEST_F(DrawManagerModelsTest, TheShadowProjectionMapsTwiceTheQuadsLargerSideToTheClipEdges)
{
    // Centre (300, 120) and larger side 100: the clip edges lie 200 away from the centre on both
    // axes.
    const Matrix4 projection = DrawManager::BuildShadowProjection(300.0f, 120.0f, 100.0f);
    const struct
    {
        float mX;
        float mY;
        float mClipX;
        float mClipY;
    } cases[] = {{500.0f, 320.0f, 1.0f, 1.0f}, {100.0f, -80.0f, -1.0f, -1.0f}, {300.0f, 120.0f, 0.0f, 0.0f}};
    // Worked for the first row: (500 - 300) / 200 = 1 and (320 - 120) / 200 = 1. The second row is
    // the opposite corner and the third the centre itself.
    for (const auto& c : cases)
    {
        float point[4] = {c.mX, c.mY, 0.0f, 1.0f};
        float clip[4] = {};
        // Multiplies by hand, matrix times column vector. The matrix is stored by columns, so the
        // column index comes first.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                clip[row] += projection.mColumns[column][row] * point[column];
        EXPECT_NEAR(clip[0] / clip[3], c.mClipX, 1e-5f);
        EXPECT_NEAR(clip[1] / clip[3], c.mClipY, 1e-5f);
        // Points on the ground plane must lie strictly between the near and far limits, or the
        // shadow would be clipped.
        EXPECT_GT(clip[2] / clip[3], -1.0f);
        EXPECT_LT(clip[2] / clip[3], 1.0f);
    }
}

TEST_F(DrawManagerModelsTest, TheShadowFadesWithHeightToNothingAtFourHundred)
{
    // The fade is 1 - height / 400, held between 0 and 1: 200 gives 0.5, 600 would give -0.5 and
    // becomes 0, and a height below the ground stays at 1.
    const struct
    {
        float mHeight;
        float mFade;
    } cases[] = {{-50.0f, 1.0f}, {0.0f, 1.0f}, {200.0f, 0.5f}, {400.0f, 0.0f}, {600.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(DrawManager::GetShadowFade(c.mHeight), c.mFade) << c.mHeight;
    Drawable drawable = DrawManager::kDefaultDrawable;
    drawable.mScale = Vector2(2.0f, 2.0f);
    drawable.mPosition.z = 200.0f;
    const Matrix4 half = DrawManager::BuildShadowModelMatrix(drawable);
    const float length =
        std::sqrt(half.mColumns[0][0] * half.mColumns[0][0] + half.mColumns[0][1] * half.mColumns[0][1] +
                  half.mColumns[0][2] * half.mColumns[0][2]);
    // The fade also shrinks the shadow model: scale 2 times the fade 0.5 at height 200 is 1, read
    // as the length of the first column.
    EXPECT_NEAR(length, 1.0f, 1e-5f);
}

TEST_F(DrawManagerModelsTest, TheShadowPassDrawsOnlyShadowMeshesOfModelsThatCastShadows)
{
    const HashGuid model = LoadModel("Caster", {"Body", "ShadowMesh", "Outline"});
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Shadow3D), 5, 1, 0);
    // Keeps the default mCastsShadow, so its draw records no command.
    const uint32_t silent = ModelDrawable();
    DrawManager::DrawModelShadow(silent, model, mBones);
    const uint32_t caster = ModelDrawable();
    DrawManager::GetDrawable(caster)->mCastsShadow = 1;
    DrawManager::GetDrawable(caster)->mEffectSize = Vector2(100.0f, 60.0f);
    DrawManager::DrawModelShadow(caster, model, mBones);
    Replay([](const std::vector<const RenderCommandDraw3D*>& commands) {
        // Two shadow draws were asked for, and the one command belongs to the caster.
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_TRUE(commands[0]->mShadowPass);
    });
    EXPECT_EQ(Values("ShadowProj").size(), 1u);
    // Of the three meshes only the shadow mesh is placed, and the pass sets no object colour.
    EXPECT_EQ(Values("ObjToWorld").size(), 1u);
    EXPECT_EQ(Values("ObjColor").size(), 0u);
    EXPECT_EQ(Granny3D::GetActiveTriangleCount(), 0u) << "the shadow pass leaves the budget alone";
}

// Casts a shadow quad with MSAA on and off, and checks which target it samples, where it stands
// and how the effect progress fades it.
TEST_F(DrawManagerModelsTest, TheCastQuadSamplesTheResolvedTargetAndFadesWithProgress)
{
    const HashGuid model = LoadModel("Cast", {"Body", "ShadowMesh"});
    // Both targets exist at once, so the choice between them rests on the option and not on what
    // happens to be available.
    mTargets.CreateRenderTarget(kModelSceneSize, kModelSceneSize, RenderTargetType::SHADOW_3D_MSAA, 1,
                                RenderTargetType::NONE);
    mTargets.CreateRenderTarget(kModelSceneSize, kModelSceneSize, RenderTargetType::SHADOW_3D, 1,
                                RenderTargetType::NONE);
    DrawManager::sRenderTargets = &mTargets;
    const struct
    {
        bool mMsaa;
        RenderTargetType mSampled;
        float mProgress;
        float mAlpha;
    } cases[] = {{true, RenderTargetType::SHADOW_3D_MSAA, 0.0f, 1.0f},
                 {false, RenderTargetType::SHADOW_3D, 1.0f, 0.0f}};
    for (const auto& c : cases)
    {
        ConfigOptions::MSAA = c.mMsaa;
        sRecordedValues.clear();
        const uint32_t index = ModelDrawable();
        Drawable* drawable = DrawManager::GetDrawable(index);
        drawable->mCastsShadow = 1;
        drawable->mEffectSize = Vector2(40.0f, 20.0f);
        drawable->mEffectProgress = c.mProgress;
        drawable->mPosition.z = 10.0f;
        // Called with no batch open; the cast works without one from the caller.
        DrawManager::DrawShadowCast(index, model, 40.0f, 20.0f, 0.5f, 0.5f);
        const TextureHandle expected = mTargets.GetHandle(mTargets.GetRenderTarget(c.mSampled));
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        // Published by hand instead of through Replay, so the command and its drawable are checked
        // before the executors run.
        ASSERT_EQ(RenderCommands::GetReadCommandCount<RenderCommandDraw3D>(), 1u);
        const RenderCommandDraw3D* command = RenderCommands::GetReadCommand<RenderCommandDraw3D>(0);
        EXPECT_TRUE(command->mShadowCast);
        // For a cast the command's mValue is the index of the quad's drawable in the frame.
        const Drawable* cast = RenderCommands::GetReadDrawable(command->mValue);
        EXPECT_EQ(cast->mTexture.GetTexture(), expected.GetTexture());
        // 16 from ModelDrawable plus the height of 10 set above.
        EXPECT_EQ(cast->mPosition.y, 26.0f) << "the model's y plus its height";
        RenderCommands::SetRenderCamera(Vector2(kModelSceneSize * 0.5f, kModelSceneSize * 0.5f), 1.0f);
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
        const auto alphas = Values("Alpha");
        ASSERT_EQ(alphas.size(), 1u);
        // Progress 0 gives alpha 1 and progress 1 gives alpha 0. The height of 10 doesn't lower
        // the alpha.
        EXPECT_FLOAT_EQ(alphas[0][0], c.mAlpha);
        EXPECT_EQ(Values("ShadowMat").size(), 1u);
    }
}

TEST_F(DrawManagerModelsTest, OnlyTheFirstThumbnailClearsTheSwatchAndThumbnailsDrawOrdinaryMeshesOnly)
{
    const HashGuid model = LoadModel("Swatch", {"Body", "Outline", "ShadowMesh"});
    mTargets.CreateRenderTarget(kModelSceneSize, kModelSceneSize, RenderTargetType::ASSET_SWATCH, 1,
                                RenderTargetType::NONE);
    mTargets.CreateRenderTarget(kModelSceneSize, kModelSceneSize, RenderTargetType::ASSET_SWATCH_DEPTH, 1,
                                RenderTargetType::NONE);
    DrawManager::sRenderTargets = &mTargets;
    BeginModels();
    TextureHandle first;
    // Passes no bone matrices; the thumbnail draws without a pose from the caller. The texture
    // comes back through the last argument.
    DrawManager::DrawModelThumbnail(model, nullptr, Rectangle(0, 0, 32, 32), first);
    TextureHandle second;
    DrawManager::DrawModelThumbnail(model, nullptr, Rectangle(32, 0, 32, 32), second);
    EXPECT_EQ(first.GetTexture(), mTargets.GetRenderTarget(RenderTargetType::ASSET_SWATCH));
    // Both thumbnails share one target at different rectangles. A clear for the second would wipe
    // the first, which is why the frame may hold just one.
    EXPECT_EQ(second.GetTexture(), first.GetTexture());
    EXPECT_EQ(DrawManager::GetCurrentEffect(), static_cast<uint32_t>(ShaderEffectType::Granny3D))
        << "the caller's batch is open again";
    DrawManager::End();
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    EXPECT_EQ(RenderCommands::GetReadCommandCount<RenderCommandClear>(), 1u);
    ASSERT_EQ(RenderCommands::GetReadCommandCount<RenderCommandDraw3D>(), 2u);
    EXPECT_TRUE(RenderCommands::GetReadCommand<RenderCommandDraw3D>(1)->mThumbnail);
    RenderCommands::SetRenderCamera(Vector2(kModelSceneSize * 0.5f, kModelSceneSize * 0.5f), 1.0f);
    DrawManager::Finish();
    RenderCommands::FinishRead(false);
    // Two thumbnails of a three-mesh model give two placements: the outline and shadow meshes are
    // left out, and no object colour is set.
    EXPECT_EQ(Values("ObjToWorld").size(), 2u) << "the body of each thumbnail";
    EXPECT_TRUE(Values("ObjColor").empty());
    // Untextured, the body samples the whole white texture.
    EXPECT_EQ(Values("TextureOffset"), (std::vector<std::vector<float>>(2, {0.0f, 0.0f, 1.0f, 1.0f})));
}

// The editor's window asks for its thumbnail outside any batch: none may be left open behind it, or
// the next batch of the frame is refused.
TEST_F(DrawManagerModelsTest, AThumbnailAskedOutsideABatchLeavesNoBatchOpen)
{
    const HashGuid model = LoadModel("Loose", {"Body"});
    mTargets.CreateRenderTarget(kModelSceneSize, kModelSceneSize, RenderTargetType::ASSET_SWATCH, 1,
                                RenderTargetType::NONE);
    mTargets.CreateRenderTarget(kModelSceneSize, kModelSceneSize, RenderTargetType::ASSET_SWATCH_DEPTH, 1,
                                RenderTargetType::NONE);
    DrawManager::sRenderTargets = &mTargets;
    // In place before the thumbnail, so it catches asserts from both the thumbnail and the batch
    // opened after it.
    test::AssertRecorder asserts;
    // The precondition of the case: with a batch already open the test would prove nothing.
    ASSERT_FALSE(DrawManager::IsInBegin());
    TextureHandle atlas;
    DrawManager::DrawModelThumbnail(model, nullptr, Rectangle(0, 0, 32, 32), atlas);
    EXPECT_FALSE(DrawManager::IsInBegin());
    EXPECT_EQ(atlas.GetTexture(), mTargets.GetRenderTarget(RenderTargetType::ASSET_SWATCH));
    // An ordinary batch right after the thumbnail would trip the batch assert if the thumbnail had
    // left its own open.
    BeginModels();
    DrawManager::End();
    EXPECT_FALSE(asserts.Saw("!IN_BEGIN"));
    EXPECT_FALSE(asserts.Saw("IN_BEGIN == true"));
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    ASSERT_EQ(RenderCommands::GetReadCommandCount<RenderCommandDraw3D>(), 1u);
    EXPECT_TRUE(RenderCommands::GetReadCommand<RenderCommandDraw3D>(0)->mThumbnail);
    RenderCommands::FinishRead(false);
}

}  // namespace
}  // namespace vel
