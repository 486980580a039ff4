/*
 * Runs World::DrawLayers without a renderer and checks the order of what it asks for. A recorder
 * hooked into DrawManager turns requests into short strings, and the probes write their own
 * entries into the same log, so batches, targets, clears and component draws form one sequence. A
 * test loads groups, files probes under their names, calls DrawLayers and compares stretches of
 * the log or the target returned. Options, the recorder hook and the application are global, so
 * SetUp must run first and TearDown must undo its changes.
 */
#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/PerfDash.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Code/GUI/GenericComponents/GUIComponentLine.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BlendMode.h"
#include "Code/Rendering/BloomComponent.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// A drawable that writes "Draw <name> <depth>" into the pass's log when drawn.
class LayerProbe : public IRenderComponent
{
public:
    // The log belongs to the fixture and is shared by the probes and the recorder, so it must
    // outlive the probe.
    LayerProbe(std::string name, std::vector<std::string>* log, uint64_t key)
        : IRenderComponent(IRenderComponent::kType),
          mName(std::move(name)),
          mLog(log)
    {
        mSortKey = key;
    }
    void UpdateSortKey() override {}
    void PrepareDraw() override {}
    void Draw(float depth) override
    {
        // The entry holds the name alone, which lets tests compare whole strings; the depth is
        // kept apart in mDepths.
        mLog->push_back("Draw " + mName);
        mDepths.push_back(depth);
    }
    HashGuid GetGroup() const override { return HashGuid(); }

    std::string mName;
    std::vector<std::string>* mLog;
    std::vector<float> mDepths;
};

// One row for LoadGroups. mHalf ends up in the group's mLightGroup flag, which sends the group
// through the half-resolution layer.
struct LayerGroup
{
    const char* mName;
    BlendMode mMode;
    bool mVisible;
    bool mHalf;
};

class WorldLayersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The layer draw's counts go to the dashboard, which keeps them on a history.
        PerfDash::Initialize(128);
        // The application starts the string-id table afresh, so it comes before any name.
        GameAssetManager::sPackagePath = kResourcePackages1080;
        mApp = App::Instance();
        // The post-effect components come with the application's start, which these tests skip.
        if (mApp->mBloomComponent == nullptr)
            mApp->mBloomComponent = VEL_NEW(BloomComponent, &mApp->mRenderTargetManager);
        JobSystem::Initialize(2, 4);
        mWorld = std::make_unique<World>();
        mWorld->mGroupManager = VEL_NEW(GroupManager);
        // Makes the world's own batches log as "Begin 0 ...", the prefix that BeginOf and the
        // literal expectations rely on.
        mWorld->mDrawEffect = 0;
        // The targets carry a size and nothing else; the tests tell them apart by address through
        // NameOf.
        for (RenderTarget2D* target : {&mBackBuffer, &mTarget1, &mTarget2, &mTarget4, &mDepth})
        {
            target->mWidth = 64;
            target->mHeight = 48;
        }
        // Options are global, so the values found here are kept for TearDown to restore.
        mSavedBloom = ConfigOptions::DrawBloom;
        mSavedMask = ConfigOptions::DrawBlendEnabledMask;
        mSavedGround = ConfigOptions::DrawGround;
        mSavedOverlayHardware = ConfigOptions::UseOverlayHardware;
        mSavedGridBefore = ConfigOptions::EditorDrawGridBeforeGroup;
        ConfigOptions::DrawBloom = true;
        // The hook captures this fixture, so TearDown has to clear it before the fixture goes
        // away.
        DrawManager::sRecorder = [this](const DrawRequest& request) { Record(request); };
    }

    void TearDown() override
    {
        PerfDash::Shutdown();
        DrawManager::sRecorder = nullptr;
        ConfigOptions::DrawBloom = mSavedBloom;
        ConfigOptions::DrawBlendEnabledMask = mSavedMask;
        ConfigOptions::DrawGround = mSavedGround;
        ConfigOptions::UseOverlayHardware = mSavedOverlayHardware;
        ConfigOptions::EditorDrawGridBeforeGroup = mSavedGridBefore;
        // The probes go before the world, whose group lists still point at them; no draw may come
        // in between.
        mProbes.clear();
        mWorld.reset();
        JobSystem::Cleanup();
        VEL_DELETE(mApp->mBloomComponent);
        // The application lives on until DestroyTestApp, so it must not keep a pointer to the
        // deleted component.
        mApp->mBloomComponent = nullptr;
        test::DestroyTestApp();
        GameAssetManager::sPackagePath = GameAssetManager::kPackagePathUnset;
    }

    // Compares addresses, never contents. The depth target has no name of its own and would show
    // as "other".
    std::string NameOf(const void* target) const
    {
        if (target == &mBackBuffer)
            return "back";
        if (target == &mTarget1)
            return "t1";
        if (target == &mTarget2)
            return "t2";
        if (target == &mTarget4)
            return "t4";
        return target == nullptr ? "none" : "other";
    }

    // Writes one log line for each request kind the tests care about and drops the rest. Two
    // entries that are neighbours in the log may therefore have unlogged requests between them. A
    // Begin entry gives the effect first and the blend state second, so "Begin 0 1" is effect 0
    // with state 1.
    void Record(const DrawRequest& request)
    {
        switch (request.mKind)
        {
        case DrawRequest::Kind::Begin:
            mLog.push_back("Begin " + std::to_string(request.mEffect) + " " + std::to_string(request.mBlendState));
            break;
        case DrawRequest::Kind::End:
            mLog.push_back("End");
            break;
        case DrawRequest::Kind::SetRenderTarget:
            mLog.push_back("Target " + NameOf(request.mTexture));
            break;
        case DrawRequest::Kind::Clear:
            mLog.push_back("Clear " + std::to_string(request.mColor.mPacked));
            break;
        case DrawRequest::Kind::Line:
            // The editor's grid, in its own colour: one entry for its run of lines.
            if (request.mColor.ToArgb() == 0xFF8A2BE2u && (mLog.empty() || mLog.back() != "DrawGrid"))
                mLog.push_back("DrawGrid");
            // The in-game UI's aim line: opaque white.
            if (request.mColor.ToArgb() == 0xFFFFFFFFu)
                mLog.push_back("DrawAimLines");
            break;
        default:
            break;
        }
    }

    // The list order is the layer order, and the group manager appends two overlay groups. Depth
    // steps must count those as well: three rows here make five layers.
    void LoadGroups(std::initializer_list<LayerGroup> groups)
    {
        std::vector<MapThingGroup> list;
        for (const LayerGroup& group : groups)
        {
            list.emplace_back(HashGuid(group.mName));
            list.back().SetVisible(group.mVisible);
            list.back().mDef.mBlendMode = static_cast<int32_t>(group.mMode);
            list.back().mDef.mLightGroup = group.mHalf;
        }
        mWorld->GetGroupManager()->Load(list);
    }

    // Files the probe straight into the world's group list, so AssembleDrawList is not involved.
    // The entity makes it count as alive. The list holds a plain pointer, so a test that clears
    // mProbes must clear mGroupDrawLists too.
    LayerProbe* AddProbe(const char* group, const char* name, uint64_t key = 0)
    {
        mProbes.push_back(std::make_unique<LayerProbe>(name, &mLog, key));
        mProbes.back()->mEntity = mEntities.Create();
        mWorld->mGroupDrawLists[HashGuid(group)].push_back(mProbes.back().get());
        return mProbes.back().get();
    }

    // Empties the log first, so index 0 is the first request of this pass. The returned target is
    // the one that holds the finished picture.
    RenderTarget2D* DrawLayers()
    {
        mLog.clear();
        return mWorld->DrawLayers(&mBackBuffer, &mTarget1, &mTarget2, &mTarget4, &mDepth);
    }

    // Gives the pass a post effect to run; SetUp has already switched on the DrawBloom option that
    // it also depends on.
    void ActivateBloom()
    {
        BloomSettings settings;
        settings.mBloomIntensity = 2.0f;
        mApp->mBloomComponent->SetSettings(settings);
    }

    // The log from the first entry equal to `from` on.
    std::vector<std::string> After(const std::string& from) const
    {
        // When the entry is missing the result is empty, which is why callers assert the size
        // before they index into it.
        const auto found = std::find(mLog.begin(), mLog.end(), from);
        return std::vector<std::string>(found, mLog.end());
    }

    // A missing entry yields mLog.size(), larger than any real index. Tests for absence compare
    // with that size.
    size_t IndexOf(const std::string& entry) const
    {
        return static_cast<size_t>(std::find(mLog.begin(), mLog.end(), entry) - mLog.begin());
    }

    // Fits modes that are drawn with the world's effect 0. Modes with an effect of their own, such
    // as Multiplicative, need the string built from GetEffectForBlendMode.
    static std::string BeginOf(BlendMode mode)
    {
        return "Begin 0 " + std::to_string(DrawManager::GetBlendStateForBlendMode(mode));
    }

    App* mApp = nullptr;
    std::unique_ptr<World> mWorld;
    test::EntityScope mEntities;
    std::vector<std::unique_ptr<LayerProbe>> mProbes;
    std::vector<std::string> mLog;
    RenderTarget2D mBackBuffer;
    RenderTarget2D mTarget1;
    RenderTarget2D mTarget2;
    RenderTarget2D mTarget4;
    RenderTarget2D mDepth;
    bool mSavedBloom = true;
    // All bits set, so no blend mode is masked out.
    int32_t mSavedMask = -1;
    bool mSavedGround = true;
    bool mSavedOverlayHardware = false;
    std::string mSavedGridBefore;
};

TEST_F(WorldLayersTest, PlainGroupsShareABatchUntilTheModeChangesAndMultiplicativeOnesOpenTheirOwn)
{
    // Four groups make three batches: A and B share the alpha one, Add opens a second, and Mul
    // opens a third with its own effect. After Mul the world batch is opened again.
    LoadGroups({{"A", BlendMode::Alpha, true, false},
                {"B", BlendMode::Alpha, true, false},
                {"Add", BlendMode::Additive, true, false},
                {"Mul", BlendMode::Multiplicative, true, false}});
    AddProbe("A", "a");
    AddProbe("B", "b");
    AddProbe("Add", "add");
    AddProbe("Mul", "mul");
    EXPECT_EQ(DrawLayers(), &mBackBuffer);

    const std::string multiplicative =
        "Begin " + std::to_string(DrawManager::GetEffectForBlendMode(BlendMode::Multiplicative)) + " " +
        std::to_string(DrawManager::GetBlendStateForBlendMode(BlendMode::Multiplicative));
    const std::vector<std::string> walk = After("Draw a");
    const std::vector<std::string> expected = {"Draw a",   "Draw b",   "End",          BeginOf(BlendMode::Additive),
                                               "Draw add", "End",      multiplicative, "Draw mul",
                                               "End",      "Begin 0 1"};
    ASSERT_GE(walk.size(), expected.size());
    // Compares the first ten entries and leaves open what the pass logs after them.
    EXPECT_EQ(std::vector<std::string>(walk.begin(), walk.begin() + expected.size()), expected);
    EXPECT_EQ(mLog.at(IndexOf("Draw a") - 1), BeginOf(BlendMode::Alpha)) << "the first group always opens a batch";
}

TEST_F(WorldLayersTest, ABlendLayerIsClearedToItsColourAndCompositedWithTheTargetsSwapped)
{
    LoadGroups({{"Ground", BlendMode::Alpha, true, false},
                {"Burn", BlendMode::ColorBurn, true, false},
                {"Top", BlendMode::Alpha, true, false}});
    AddProbe("Ground", "ground");
    AddProbe("Burn", "burn");
    AddProbe("Top", "top");
    // Closes the counts gathered so far, so that the second EndFrame leaves the numbers of this
    // one pass: one blend layer and three components, one from each group.
    PerfDash::EndFrame(0);
    EXPECT_EQ(DrawLayers(), &mTarget4) << "the composite wrote the spare target, which became the current one";
    PerfDash::EndFrame(0);
    EXPECT_EQ(PerfDash::GetLastCount(PerfCountId::BlendLayersDrawn), 1u);
    EXPECT_EQ(PerfDash::GetLastCount(PerfCountId::SortedGroupThings), 3u);

    const size_t burn = IndexOf("Draw burn");
    const size_t clear =
        IndexOf("Clear " + std::to_string(DrawManager::GetClearColorForBlendMode(BlendMode::ColorBurn).mPacked));
    EXPECT_LT(clear, burn);
    const std::vector<std::string> composite = After("Draw burn");
    const std::string layerEffect = std::to_string(DrawManager::GetEffectForBlendMode(BlendMode::ColorBurn));
    // Entry 0 is "Draw burn" itself. The layer's batch ends, the spare target is set, and one
    // batch with the colour-burn effect combines layer and world. Setting t4 before that batch
    // matters, because the combined picture must land in the target that the pass goes on with.
    ASSERT_GE(composite.size(), 6u);
    EXPECT_EQ(composite[1], "End");
    EXPECT_EQ(composite[2], "Target t4");
    EXPECT_EQ(composite[3], "Begin " + layerEffect + " " +
                                std::to_string(DrawManager::GetBlendStateForBlendMode(BlendMode::ColorBurn)));
    EXPECT_EQ(composite[4], "End");
    EXPECT_EQ(composite[5], "Begin 0 1") << "the world batch opens again on the swapped target";
    EXPECT_LT(IndexOf("Draw burn"), IndexOf("Draw top"));
}

TEST_F(WorldLayersTest, AMergeGroupWithoutABaseIsDrawnPlainlyAtItsOwnDepth)
{
    // The same merge mode stands once before and once after the alpha group, because a merge group
    // needs an earlier group as its base. Glow has none yet; Glow2 merges into Ground.
    LoadGroups({{"Glow", BlendMode::AdditiveMerge, true, false},
                {"Ground", BlendMode::Alpha, true, false},
                {"Glow2", BlendMode::AdditiveMerge, true, false}});
    LayerProbe* lonely = AddProbe("Glow", "lonely");
    LayerProbe* ground = AddProbe("Ground", "ground", 10);
    LayerProbe* merged = AddProbe("Glow2", "merged", 20);
    DrawLayers();
    // The group manager adds its two overlay groups at the end.
    const float step = 1.0f / 5.0f;
    // With five layers the step is 0.2. The lonely probe gets 1.0 and the ground 0.8. The merged
    // one, key 20 after key 10, goes half a step into Ground's slice, to 0.7; a slice of its own
    // would have started at 0.6.
    ASSERT_EQ(lonely->mDepths.size(), 1u);
    EXPECT_FLOAT_EQ(lonely->mDepths[0], 1.0f) << "layer 0's own slice";
    ASSERT_EQ(ground->mDepths.size(), 1u);
    EXPECT_FLOAT_EQ(ground->mDepths[0], 1.0f - step);
    ASSERT_EQ(merged->mDepths.size(), 1u);
    EXPECT_FLOAT_EQ(merged->mDepths[0], 1.0f - step - 0.5f * step) << "behind the base's last component";
}

TEST_F(WorldLayersTest, AfterAHalfResolutionGroupTheNextGroupOfTheSameModeOpensNoBatch)
{
    // Both groups are alpha and differ in the half-resolution flag alone. Once the half layer is
    // combined, the world batch is reopened a single time and Next draws into it, with no further
    // End and Begin.
    LoadGroups({{"Half", BlendMode::Alpha, true, true}, {"Next", BlendMode::Alpha, true, false}});
    AddProbe("Half", "half");
    AddProbe("Next", "next");
    DrawLayers();
    const std::vector<std::string> walk = After("Draw half");
    ASSERT_GE(walk.size(), 7u);
    EXPECT_EQ(walk[1], "End");
    EXPECT_EQ(walk[2], "Target back") << "the grey layer is multiplied onto the world";
    EXPECT_EQ(walk[3], "Begin " + std::to_string(static_cast<uint32_t>(ShaderEffectType::Blit2D)) + " 7");
    EXPECT_EQ(walk[4], "End");
    EXPECT_EQ(walk[5], "Target back");
    EXPECT_EQ(walk[6], "Begin 0 1");
    EXPECT_EQ(walk[7], "Draw next");
    EXPECT_EQ(mLog.at(IndexOf("Draw half") - 1), "Begin 0 1") << "the half layer keeps the open batch's effect";
    // The layer starts as mid grey, 0x80 in each channel, so the number is the same in any byte
    // order. The clear comes before the batch that draws into it.
    EXPECT_EQ(mLog.at(IndexOf("Draw half") - 2), "Clear " + std::to_string(0x80808080u));
}

TEST_F(WorldLayersTest, PostEffectsRunAfterTheirLayerOrOnceAtTheEnd)
{
    // Post effects run right after the "Vignette" group if that group is walked, even with nothing
    // in it. If it is hidden or masked out they run once after the last group instead, so they are
    // never lost.
    ActivateBloom();
    struct Case
    {
        const char* mName;
        bool mVisible;
        bool mMasked;
        bool mHasComponents;
        bool mInWalk;
    };
    const Case cases[] = {
        {"visible with components", true, false, true, true},
        {"visible and empty", true, false, false, true},
        {"hidden", false, false, true, false},
        {"masked out", true, true, true, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mName);
        // Both are cleared together: the lists would otherwise keep pointers to probes of the
        // previous case.
        mProbes.clear();
        mWorld->mGroupDrawLists.clear();
        LoadGroups({{"Vignette", BlendMode::Screen, test.mVisible, false}, {"Top", BlendMode::Alpha, true, false}});
        if (test.mHasComponents)
            AddProbe("Vignette", "vignette");
        AddProbe("Top", "top");
        // Clears the one bit that belongs to Screen and leaves the others set; -1 lets all modes
        // through.
        ConfigOptions::DrawBlendEnabledMask = test.mMasked ? ~(1 << static_cast<int32_t>(BlendMode::Screen)) : -1;
        test::AssertRecorder missingBloomTargets;
        EXPECT_EQ(DrawLayers(), &mBackBuffer) << "bloom alone writes the back buffer";
        EXPECT_EQ(mLog.at(0), "Target t1") << "the world is drawn into the first full-screen target";
        // One switch to the back buffer means the effects ran once, whichever path was taken. It
        // also proves that the entry exists, which the index comparison on the next line needs.
        EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "Target back"), 1);
        EXPECT_EQ(IndexOf("Target back") < IndexOf("Draw top"), test.mInWalk);
    }
}

TEST_F(WorldLayersTest, AMapWithoutVisibleGroupsDrawsTheBackdropAndStillRunsThePostEffects)
{
    // Bloom stays active for both halves: with no visible group, and with a visible group while
    // the ground option is off. Both must still return the back buffer.
    ActivateBloom();
    LoadGroups({{"Hidden", BlendMode::Alpha, false, false}});
    AddProbe("Hidden", "hidden");
    test::AssertRecorder missingBloomTargets;
    EXPECT_EQ(DrawLayers(), &mBackBuffer);
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "Draw hidden"), 0);
    // Entry 0 sets the target and entry 1 clears it. The test calls DrawLayers directly, so the
    // world's frame count has not moved and no map colour is used.
    EXPECT_EQ(mLog.at(1), "Clear " + std::to_string(0xFF000000u)) << "the world has run no frame: black";

    ConfigOptions::DrawGround = false;
    LoadGroups({{"Shown", BlendMode::Alpha, true, false}});
    AddProbe("Shown", "shown");
    EXPECT_EQ(DrawLayers(), &mBackBuffer);
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "Draw shown"), 0) << "without ground no group is drawn";
}

TEST_F(WorldLayersTest, TheInGameUIHookFollowsTheGroupBelowTheTerrainGroup)
{
    // The hook is seen through an aim line, so a real in-game screen has to be on the screen
    // manager's stack.
    InGameUI* ui = VEL_NEW(InGameUI, mApp->GetScreenManager());
    mApp->GetScreenManager()->PushScreen(ui);
    // A shown aim line in the middle of the view, which the hook draws.
    Camera& camera = Camera::Instance();
    // The camera is one shared instance; this copy is written back at the end so that later tests
    // find it unchanged.
    const Camera saved = camera;
    camera.mViewportWidth = 1920;
    camera.mViewportHeight = 1080;
    // Taken after the viewport is set: (960, 540) is the middle of 1920 by 1080, which keeps the
    // line in view.
    const Vector2 centre = camera.ScreenToWorld(Vector2(960.0f, 540.0f));
    ui->mAimLine->SetEndpoints(centre, centre + Vector2(100.0f, 0.0f));
    // The recorder knows the aim line by opaque white, 0xFFFFFFFF, so full opacity is needed for
    // it to be logged.
    ui->mAimLine->mOpacity = 1.0f;
    ui->mAimLine->Show();
    struct Case
    {
        const char* mName;
        bool mVisible;
        bool mMasked;
        bool mHasComponents;
        bool mHook;
    };
    // An empty group still triggers the hook. A hidden or masked one leaves it out for the whole
    // pass, unlike the post effects, which then move to the end.
    const Case cases[] = {
        {"visible", true, false, true, true},
        {"visible and empty", true, false, false, true},
        {"hidden", false, false, true, false},
        {"masked out", true, true, true, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mName);
        mProbes.clear();
        mWorld->mGroupDrawLists.clear();
        LoadGroups({{"Below", BlendMode::Additive, test.mVisible, false}, {"Shadows", BlendMode::Alpha, true, false}});
        if (test.mHasComponents)
            AddProbe("Below", "below");
        AddProbe("Shadows", "shadow");
        ConfigOptions::DrawBlendEnabledMask = test.mMasked ? ~(1 << static_cast<int32_t>(BlendMode::Additive)) : -1;
        DrawLayers();
        const size_t hook = IndexOf("DrawAimLines");
        EXPECT_EQ(hook < mLog.size(), test.mHook);
        if (test.mHook)
        {
            EXPECT_LT(hook, IndexOf("Draw shadow"));
            // Below is additive, so once it has drawn, its batch must give way to state 1 before
            // the hook draws. With an empty group the preceding entry is not checked.
            if (test.mHasComponents)
            {
                EXPECT_EQ(mLog.at(hook - 1), "Begin 0 1") << "the world batch is back to state 1 for the elements";
            }
        }
    }
    camera = saved;
}

TEST_F(WorldLayersTest, TheEditorGridIsDrawnBeforeTheNamedGroup)
{
    LoadGroups({{"A", BlendMode::Alpha, true, false}, {"B", BlendMode::Alpha, true, false}});
    AddProbe("A", "a");
    AddProbe("B", "b");
    // SetUp does not save this option, so the test switches it off itself at the end.
    ConfigOptions::EditingMode = true;
    ConfigOptions::EditorDrawGridBeforeGroup = "B";
    DrawLayers();
    EXPECT_LT(IndexOf("Draw a"), IndexOf("DrawGrid"));
    EXPECT_LT(IndexOf("DrawGrid"), IndexOf("Draw b"));

    // No loaded group has this name, yet the grid appears: it gets a batch of its own ahead of the
    // first group.
    ConfigOptions::EditorDrawGridBeforeGroup = "Background";
    DrawLayers();
    const size_t grid = IndexOf("DrawGrid");
    ASSERT_LT(grid, mLog.size());
    EXPECT_EQ(mLog.at(grid - 1), "Begin 0 1");
    EXPECT_EQ(mLog.at(grid + 1), "End");
    EXPECT_LT(grid, IndexOf("Draw a"));

    // With the default empty option no group is named and no grid is drawn.
    ConfigOptions::EditorDrawGridBeforeGroup = "";
    mLog.clear();
    DrawLayers();
    EXPECT_EQ(IndexOf("DrawGrid"), mLog.size());
    ConfigOptions::EditingMode = false;
}

TEST_F(WorldLayersTest, AGroupOverItsSortBudgetIsReportedWithItsOffendersAndStillDrawn)
{
    LoadGroups({{"Crowd", BlendMode::Alpha, true, false}});
    // 701 is the smallest number over the limit of 700, so the test also pins that the limit
    // itself is not yet too many.
    for (int32_t i = 0; i < 701; ++i)
        AddProbe("Crowd", "crowd");
    // Must exist before the draw, since the report is raised during the pass.
    test::AssertRecorder reports;
    DrawLayers();
    EXPECT_TRUE(reports.Saw("Group Sort Budget Exceeded: (701 / 700) by Crowd. Worst offender: "));
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "Draw crowd"), 701);
}

TEST_F(WorldLayersTest, TheFixedOptionsDoNotChangeAtRunTime)
{
    LoadGroups({{"Half", BlendMode::Alpha, true, true}, {"Vignette", BlendMode::Alpha, true, false}});
    AddProbe("Half", "half");
    AddProbe("Vignette", "vignette");
    DrawLayers();
    // A copy is needed because the next DrawLayers empties mLog.
    const std::vector<std::string> first = mLog;
    const bool savedHalf = ConfigOptions::UseHalfResolutionOverlays;
    const std::string savedFx = ConfigOptions::FullscreenEffectGroup;
    const std::string savedTerrain = ConfigOptions::TerrainFxGroup;
    // Turning this off would remove the grey clear and the extra batch from the log if the pass
    // read it again. The options are put back before the comparison, so its outcome cannot affect
    // later tests.
    ConfigOptions::UseHalfResolutionOverlays = !savedHalf;
    ConfigOptions::FullscreenEffectGroup = "Half";
    ConfigOptions::TerrainFxGroup = "Vignette";
    DrawLayers();
    ConfigOptions::UseHalfResolutionOverlays = savedHalf;
    ConfigOptions::FullscreenEffectGroup = savedFx;
    ConfigOptions::TerrainFxGroup = savedTerrain;
    EXPECT_EQ(mLog, first);
}

}  // namespace
}  // namespace vel
