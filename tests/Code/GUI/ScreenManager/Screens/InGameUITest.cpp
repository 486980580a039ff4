#include "Code/GUI/ScreenManager/Screens/InGameUI.h"

#include "Code/Combat/Weapons/WeaponTestSupport.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/EntityManager.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentLine.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/TextComponent.h"

#include "Support/FixtureFonts.h"
#include "Support/HeadlessRenderer.h"
#include "Support/TextThings.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr float kAngleTolerance = 1e-4f;

TEST(InGameUITimeTest, TimesReadAsMinutesSecondsAndHundredths)
{
    const struct
    {
        float mSeconds;
        const char* mText;
    } kCases[] = {
        {75.5f, "01:15.50"},
        {0.5f, "00:00.50"},
        {12.25f, "00:12.25"},
        {3600.0f, "60:00.00"},
        // Minutes are not limited to two digits, and take the grouped number append.
        {61.0f * 1000.0f * 60.0f, "61,000:00.00"},
        // Nothing the format cannot hold: not a number reads as 0, a negative time as 0.
        {std::numeric_limits<float>::quiet_NaN(), "00:00.00"},
        {-5.0f, "00:00.00"},
    };
    for (const auto& test : kCases)
        EXPECT_EQ(InGameUI::FormatTime(test.mSeconds), test.mText) << test.mSeconds;
    // A time past a 32-bit minute count is held at it rather than overflowing.
    EXPECT_EQ(InGameUI::FormatTime(std::numeric_limits<float>::max()).rfind("2,147,483,647:", 0), 0u);
}

class InGameUITest : public test::WeaponFixture
{
protected:
    void SetUp() override
    {
        // Screen tests before these may have shut the entity managers' systems down with their
        // application.
        mMadeSystems = EntityManager::GetManager(ManagerId::World).GetSystemsManager() == nullptr;
        if (mMadeSystems)
            EntityManager::InitializeSystems();
        WeaponFixture::SetUp();
        mUi = std::make_unique<InGameUI>(nullptr);
        mOwner = &ArmedUnit({"Pistol"});
        mOwner->SetAngle(0.0f);
        mWeapon = &WeaponOf(*mOwner, "Pistol");
        WeaponData::Def& def = Def();
        // The aim lines' animation: a book of ten frames that may restart.
        AnimationData* aimLine = VEL_NEW(AnimationData);
        aimLine->mName = HashGuid("AimLineAnim");
        aimLine->mDef.mType = AnimationType::Book;
        aimLine->mDef.mNumFrames = 10;
        aimLine->mDef.mEndFrame = 9;
        aimLine->mDef.mAllowRestart = true;
        GameDataManager::sAnimationDataMap[aimLine->mName] = aimLine;
        def.mAimLineAnimation = aimLine->mName;
        mOrigin = mOwner->GetLocation() + mWeapon->GetFireOffset(mOwner->GetAngle());
        mRequest.Angle = 0.0f;
    }

    void TearDown() override
    {
        mUi.reset();
        SubtitleDisplay::sSubtitleANeedsResize = false;
        SubtitleDisplay::sSubtitleBNeedsResize = false;
        ScriptManager::LuaInterface.Close();
        WeaponFixture::TearDown();
        test::RestoreEveryOptionDefault();
        // The screen tests after these find the systems as they were.
        if (mMadeSystems)
            EntityManager::CleanUpAll();
    }

    WeaponData::Def& Def() { return mWeapon->GetWeaponData().mDef; }

    void Aim(Vector2 target) { mUi->ShowAimLine(mOwner, target, mRequest, mWeapon, 0.0f); }

    std::vector<size_t> VisibleFanLines() const
    {
        std::vector<size_t> visible;
        for (size_t i = 0; i < InGameUI::kNumAimLines; ++i)
            if (!mUi->mAimLines[i]->mIsHidden)
                visible.push_back(i);
        return visible;
    }

    static float AngleOf(const GUIComponentLine& line) { return AngleTo(line.mStart, line.mEnd); }
    // How far apart two angles lie, whichever way round.
    static float Apart(float a, float b) { return std::fabs(AngleDifference(a, b)); }

    // One update of the HUD with the world one step into a map.
    void UpdateHud(float dt)
    {
        mWorld->mFrameCount = 2;
        mUi->Update(dt, nullptr);
    }

    void SetCurrentRun(const char* fields)
    {
        if (!ScriptManager::LuaInterface.IsValid())
            ScriptManager::LuaInterface.Reset();
        lua_State* state = ScriptManager::LuaInterface.GetState();
        const std::string chunk = std::string("CurrentRun = ") + fields;
        ASSERT_EQ(luaL_dostring(state, chunk.c_str()), 0);
    }

    bool mMadeSystems = false;
    std::unique_ptr<InGameUI> mUi;
    Unit* mOwner = nullptr;
    Weapon* mWeapon = nullptr;
    Vector2 mOrigin;
    FireRequest mRequest;
};

TEST_F(InGameUITest, AFanOfProjectilesShowsAlternatingAngularOrParallelLines)
{
    Def().mNumProjectiles = 3;
    Def().mProjectileAngleOffset = 0.2f;
    const Vector2 target = mOrigin + Vector2(400.0f, 0.0f);
    Aim(target);
    EXPECT_TRUE(mUi->mAimLine->mIsHidden) << "a fan shows no single line";
    ASSERT_EQ(VisibleFanLines(), (std::vector<size_t>{0, 1, 2}));
    const float base = AngleTo(mOrigin, target);
    EXPECT_LT(Apart(AngleOf(*mUi->mAimLines[0]), base), kAngleTolerance);
    EXPECT_LT(Apart(AngleOf(*mUi->mAimLines[1]), base - 0.2f), kAngleTolerance);
    EXPECT_LT(Apart(AngleOf(*mUi->mAimLines[2]), base + 0.2f), kAngleTolerance);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(mUi->mAimLines[i]->mStart, mOrigin);

    // The next unpaused update hides what no weapon shows again.
    UpdateHud(0.0f);
    EXPECT_TRUE(VisibleFanLines().empty());

    // With a spacing the lines run parallel, offset across the facing by 0, -10 and +10.
    Def().mProjectileSpacing = 10.0f;
    Aim(target);
    ASSERT_EQ(VisibleFanLines(), (std::vector<size_t>{0, 1, 2}));
    const Vector2 across = PointAtAngle(Vector2(), WrapAngle(mOwner->GetAngle() + 1.5707964f), 1.0f);
    const float offsets[] = {0.0f, -10.0f, 10.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        const GUIComponentLine& line = *mUi->mAimLines[i];
        const Vector2 shift = line.mStart - mOrigin;
        EXPECT_NEAR(shift.x, across.x * offsets[i], 1e-3f) << i;
        EXPECT_NEAR(shift.y, across.y * offsets[i], 1e-3f) << i;
        EXPECT_LT(Apart(AngleOf(line), mOwner->GetAngle()), kAngleTolerance) << "parallel to the facing";
    }
}

TEST_F(InGameUITest, ACountOverrideOfOneShowsTheSingleLineAndNoFan)
{
    Def().mNumProjectiles = 5;
    Def().mAimLineCountOverride = 1;
    const Vector2 target = mOrigin + Vector2(300.0f, 0.0f);
    Aim(target);
    EXPECT_FALSE(mUi->mAimLine->mIsHidden);
    EXPECT_EQ(mUi->mAimLine->mStart, mOrigin);
    EXPECT_NEAR(mUi->mAimLine->mEnd.x, target.x, 1e-3f);
    EXPECT_TRUE(VisibleFanLines().empty());
    // Without projectile width the line keeps the least width the drawing accepts.
    EXPECT_GT(mUi->mAimLine->mWidth, 0.0f);

    // Without the option nothing is laid out at all.
    UpdateHud(0.0f);
    ConfigOptions::ShowUIAnimations = false;
    Aim(target);
    EXPECT_TRUE(mUi->mAimLine->mIsHidden);
}

TEST_F(InGameUITest, AimLinesPlayTheWeaponsAnimationOnThroughEveryStep)
{
    const Vector2 target = mOrigin + Vector2(300.0f, 0.0f);
    Aim(target);
    ASSERT_NE(mUi->mAimLine->mAnimation, nullptr);
    Animation* playing = mUi->mAimLine->mAnimation->GetAnimation();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(mUi->mAimLine->mAnimation->GetAnimationName(), "AimLineAnim");
    // The weapon lays the line out again every step: the animation goes on where it stands
    // instead of restarting at its first frame.
    playing->SetFrame(4.0f);
    UpdateHud(0.0f);
    Aim(target);
    EXPECT_EQ(mUi->mAimLine->mAnimation->GetAnimation(), playing);
    EXPECT_EQ(playing->GetFrame(), 4);

    // The fan lines play it as well.
    Def().mNumProjectiles = 3;
    UpdateHud(0.0f);
    Aim(target);
    for (size_t i : VisibleFanLines())
    {
        ASSERT_NE(mUi->mAimLines[i]->mAnimation, nullptr) << i;
        EXPECT_EQ(mUi->mAimLines[i]->mAnimation->GetAnimationName(), "AimLineAnim") << i;
    }
    EXPECT_EQ(VisibleFanLines().size(), 3u);
}

TEST_F(InGameUITest, ReticlesSpreadByTheirStartSideAndHideNearTheirOffset)
{
    AnimationData* reticleRecord = VEL_NEW(AnimationData);
    reticleRecord->mName = HashGuid("ReticleAnim");
    GameDataManager::sAnimationDataMap[reticleRecord->mName] = reticleRecord;
    Def().mTargetReticleAnimation = HashGuid("ReticleAnim");
    Def().mNumProjectiles = 4;
    Def().mProjectileAngleOffset = 0.1f;
    const struct
    {
        Justification mStart;
        float mSteps[4];  // the reticles' angles in steps of the offset
    } kCases[] = {
        // From the right: k = i - n / 2 with sign +.
        {Justification::RIGHT, {-2.0f, -1.0f, 0.0f, 1.0f}},
        // From the centre: k = 0, 1, 1, 2 with signs +, -, +, -.
        {Justification::CENTER, {0.0f, -1.0f, 1.0f, -2.0f}},
        // From the left: k = i - n / 2 with sign -.
        {Justification::LEFT, {2.0f, 1.0f, 0.0f, -1.0f}},
    };
    const Vector2 target = mOrigin + Vector2(500.0f, 0.0f);
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(static_cast<int>(test.mStart));
        Def().mProjectileOffsetStart = test.mStart;
        UpdateHud(0.0f);
        Aim(target);
        for (size_t i = 0; i < 4; ++i)
        {
            const GUIComponentAnimation& reticle = *mUi->mTargetReticles[i];
            EXPECT_FALSE(reticle.mIsHidden) << i;
            EXPECT_LT(Apart(AngleTo(mOrigin, reticle.mPosition), test.mSteps[i] * 0.1f), kAngleTolerance) << i;
            EXPECT_NEAR(Vector2Length(reticle.mPosition - mOrigin), 500.0f, 1e-2f) << "at the target's distance";
            EXPECT_EQ(reticle.mTargetOpacity, 1.0f);
        }
        EXPECT_TRUE(mUi->mTargetReticles[4]->mIsHidden);
    }

    // A target nearer than the reticle offset shows the reticle at the offset, fading out.
    Def().mTargetReticleOffset = 200.0f;
    UpdateHud(0.0f);
    Aim(mOrigin + Vector2(150.0f, 0.0f));
    EXPECT_EQ(mUi->mTargetReticles[0]->mTargetOpacity, 0.0f);
    EXPECT_NEAR(Vector2Length(mUi->mTargetReticles[0]->mPosition - mOrigin), 200.0f, 1e-2f);
    Aim(mOrigin + Vector2(250.0f, 0.0f));
    EXPECT_EQ(mUi->mTargetReticles[0]->mTargetOpacity, 1.0f);
}

TEST_F(InGameUITest, ReticlesSpanTheDamageRadiusWhichARamWidensByItsCharge)
{
    // The reticle's record is drawn at its size for a radius of 20.
    AnimationData* reticleRecord = VEL_NEW(AnimationData);
    reticleRecord->mName = HashGuid("RadiusReticle");
    reticleRecord->mDef.mScaleRadius = 20.0f;
    GameDataManager::sAnimationDataMap[reticleRecord->mName] = reticleRecord;
    Def().mTargetReticleAnimation = reticleRecord->mName;
    ASSERT_NE(mWeapon->GetProjectileData(), nullptr);
    mWeapon->GetProjectileData()->mDef.mDamageRadius = 40.0f;
    const struct
    {
        WeaponType mType;
        float mChargeRadiusMultiplier;
        float mCharge;
        float mRadius;
    } kCases[] = {
        {WeaponType::GUN, 3.0f, 0.5f, 40.0f},   // only a ram widens it
        {WeaponType::RAM, 3.0f, 0.5f, 80.0f},   // 1 + 0.5 * (3 - 1)
        {WeaponType::RAM, 0.0f, 0.5f, 120.0f},  // the blast modifier 1.5 times the multiplier 2
    };
    mWeapon->mBlastRadiusModifier = 1.5f;
    Def().mBlastRadiusMultiplier = 2.0f;
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.mRadius);
        Def().mType = test.mType;
        Def().mChargeRadiusMultiplier = test.mChargeRadiusMultiplier;
        UpdateHud(0.0f);
        mUi->ShowAimLine(mOwner, mOrigin + Vector2(300.0f, 0.0f), mRequest, mWeapon, test.mCharge);
        Animation* reticle = mUi->mTargetReticles[0]->GetAnimation();
        ASSERT_NE(reticle, nullptr);
        EXPECT_FLOAT_EQ(reticle->GetScaleRadius(), test.mRadius);
        EXPECT_FLOAT_EQ(reticle->GetDrawScale(), reticle->mBody.GetScale() * test.mRadius / 20.0f);
    }
}

// A subtitle line's backing is stretched over the line's laid-out text by its record's text
// scalars; until the backing plays and the text is laid out, the fit waits for the next update.
TEST_F(InGameUITest, ASubtitleBackingIsFittedToItsTextOnceBothAreThere)
{
    AnimationData* panel = VEL_NEW(AnimationData);
    panel->mName = HashGuid("FitPanel");
    panel->mDef.mAttachedTextScalarX = 100.0f;
    panel->mDef.mAttachedTextScalarY = 25.0f;
    GameDataManager::sAnimationDataMap[panel->mName] = panel;
    AnimationData* wide = VEL_NEW(AnimationData);
    wide->mName = HashGuid("WidePanel");
    wide->mDef.mAttachedTextScalarX = 50.0f;
    GameDataManager::sAnimationDataMap[wide->mName] = wide;

    // Texts are laid out in the fixed-advance fixture font, which needs a renderer.
    test::HeadlessRenderer renderer;
    ASSERT_TRUE(renderer.Start());
    test::FixtureFonts fonts(test::DataPath("GUI/Game"));
    FileSystem::SetResourceDirectory(kResourceFonts, test::DataPath("GUI/Fonts/bin"));
    fonts.Load("en");

    GUIComponentTextBox& text = *mUi->mSubtitlesA;
    text.mData.FontSize = 20;
    text.SetFont(DebugFontId());
    text.mOpacity = 1.0f;
    text.SetText("Far from home");
    SubtitleDisplay::sSubtitleANeedsResize = true;
    SubtitleDisplay::UpdateLines(*mUi);
    EXPECT_TRUE(SubtitleDisplay::sSubtitleANeedsResize) << "the backing plays nothing yet";
    mUi->mSubtitlesABacking->SetAnimation(panel->mName, 0, false);
    SubtitleDisplay::UpdateLines(*mUi);
    EXPECT_TRUE(SubtitleDisplay::sSubtitleANeedsResize) << "the text is not laid out yet";

    text.RelayoutAndGetLines();
    const Rectangle rect = text.GetTextRect();
    ASSERT_GT(rect.width, 0);
    ASSERT_GT(rect.height, 0);
    SubtitleDisplay::UpdateLines(*mUi);
    EXPECT_FALSE(SubtitleDisplay::sSubtitleANeedsResize);
    const Vector2 scale = mUi->mSubtitlesABacking->GetAnimation()->mBody.GetScaleXY();
    EXPECT_FLOAT_EQ(scale.x, static_cast<float>(rect.width) / 100.0f);
    EXPECT_FLOAT_EQ(scale.y, static_cast<float>(rect.height) / 25.0f);

    // A record that fits only the width leaves the backing's height as its data set it.
    GUIComponentTextBox& other = *mUi->mSubtitlesB;
    other.mData.FontSize = 20;
    other.SetFont(DebugFontId());
    other.mOpacity = 1.0f;
    other.SetText("A longer line than the first");
    other.RelayoutAndGetLines();
    mUi->mSubtitlesBBacking->SetAnimation(wide->mName, 0, false);
    const float height = mUi->mSubtitlesBBacking->GetAnimation()->mBody.GetScaleXY().y;
    SubtitleDisplay::sSubtitleBNeedsResize = true;
    SubtitleDisplay::UpdateLines(*mUi);
    EXPECT_FALSE(SubtitleDisplay::sSubtitleBNeedsResize);
    const Vector2 wideScale = mUi->mSubtitlesBBacking->GetAnimation()->mBody.GetScaleXY();
    EXPECT_FLOAT_EQ(wideScale.x, static_cast<float>(other.GetTextRect().width) / 50.0f);
    EXPECT_FLOAT_EQ(wideScale.y, height);
}

TEST_F(InGameUITest, TheRunAndBiomeTimersFollowTheScriptsRun)
{
    ConfigOptions::ShowGameplayTimer = true;
    ConfigOptions::HUDOpacity = 0.8f;
    SetCurrentRun("{ GameplayTime = 75.5, BiomeTime = 12.25, ActiveBiomeTimer = true }");
    UpdateHud(0.0f);
    EXPECT_EQ(mUi->mElapsedRunTimeText->GetText(), "01:15.50");
    EXPECT_FLOAT_EQ(mUi->mElapsedRunTimeText->mOpacity, 0.8f) << "shown at the HUD's opacity";
    EXPECT_EQ(mUi->mElapsedBiomeTimeText->GetText(), "00:12.25");
    EXPECT_FLOAT_EQ(mUi->mElapsedBiomeTimeText->mOpacity, 0.8f);

    // A run time of 0 leaves the text as it was; a NaN biome time reads as 0.
    SetCurrentRun("{ GameplayTime = 0, BiomeTime = 0/0, ActiveBiomeTimer = true }");
    UpdateHud(0.0f);
    EXPECT_EQ(mUi->mElapsedRunTimeText->GetText(), "01:15.50");
    EXPECT_EQ(mUi->mElapsedBiomeTimeText->GetText(), "00:00.00");

    // The option BlockGameplayTimer fades the run timer out while the run has a time to show (a
    // field of that name in the run's table has no say); the biome timer goes without its flag,
    // whatever the option says.
    SetCurrentRun("{ GameplayTime = 5, BlockGameplayTimer = true }");
    UpdateHud(0.0f);
    EXPECT_EQ(mUi->mElapsedRunTimeText->GetText(), "00:05.00");
    EXPECT_FLOAT_EQ(mUi->mElapsedRunTimeText->mTargetOpacity, 0.8f) << "the script's field blocks nothing";
    ConfigOptions::BlockGameplayTimer = true;
    SetCurrentRun("{ GameplayTime = 6 }");
    UpdateHud(0.5f);
    EXPECT_EQ(mUi->mElapsedRunTimeText->mTargetOpacity, 0.0f);
    EXPECT_LT(mUi->mElapsedRunTimeText->mOpacity, 0.8f) << "it fades";
    EXPECT_EQ(mUi->mElapsedRunTimeText->GetText(), "00:05.00") << "and keeps its last time";
    EXPECT_EQ(mUi->mElapsedBiomeTimeText->mTargetOpacity, 0.0f);
    EXPECT_EQ(mUi->mBiomeTimeBacking->mTargetOpacity, 0.0f);

    // Before the world has stepped the timers and subtitles go at once.
    mUi->mElapsedRunTimeText->mOpacity = 1.0f;
    mUi->mSubtitlesA->mOpacity = 1.0f;
    mWorld->mFrameCount = 0;
    mUi->Update(0.0f, nullptr);
    EXPECT_EQ(mUi->mElapsedRunTimeText->mOpacity, 0.0f);
    EXPECT_EQ(mUi->mSubtitlesA->mOpacity, 0.0f);
}

TEST_F(InGameUITest, TheBuildTextNamesTheLanguageAndCodeVersionAtTheTopRight)
{
    EXPECT_EQ(mUi->mBuildNumberText->GetText(),
              std::string("live Win Dev [") + Language::sCurrent.mCode.c_str() + "]  v0.90279");
    EXPECT_EQ(mUi->mBuildNumberText->mPosition, Vector2(1900.0f, 30.0f));
    EXPECT_EQ(mUi->mBuildNumberText->mOpacity, InGameUI::kBuildTextOpacity);
    // A resize to a wider window moves it by twice the growth of the side margin.
    mUi->OnResolutionChanged(Resolution::sDesignOffset.x - 160.0f, Resolution::sDesignOffset.y);
    EXPECT_EQ(mUi->mBuildNumberText->mPosition, Vector2(1900.0f + 320.0f, 30.0f));
}

// The save indicator keeps to the window's lower right corner: a taller window (bars above and
// below the picture) moves it down by twice the growth of the bar, a wider one right by twice the
// growth of the side margin, so it never stands among a menu's buttons in the picture.
TEST_F(InGameUITest, TheSaveIndicatorKeepsToTheWindowsLowerRightCorner)
{
    const Vector2 spinner = mUi->mSaveAnim->mPosition;
    const Vector2 text = mUi->mSaveText->mPosition;
    const Vector2 cloud = mUi->mCloudText->mPosition;
    mUi->OnResolutionChanged(Resolution::sDesignOffset.x - 160.0f, Resolution::sDesignOffset.y - 180.0f);
    const Vector2 moved(320.0f, 360.0f);
    EXPECT_EQ(mUi->mSaveAnim->mPosition, spinner + moved);
    EXPECT_EQ(mUi->mSaveText->mPosition, text + moved);
    EXPECT_EQ(mUi->mCloudText->mPosition, cloud + moved);
}

TEST_F(InGameUITest, TooltipsStackInSlotsAndLeaveTogether)
{
    TextData first;
    first.DisplayName = "First";
    TextData second;
    second.DisplayName = "Second";
    GameDataManager::sTextDataMap["TipFirst"] = &first;
    GameDataManager::sTextDataMap["TipSecond"] = &second;

    Unit& other = ArmedUnit({}, Vector2(900.0f, 500.0f));
    EXPECT_FALSE(mUi->AddTooltip(nullptr, mOwner, Vector2(10, 20), "TipMissing")) << "no text record";
    EXPECT_TRUE(mUi->AddTooltip(nullptr, mOwner, Vector2(10, 20), "TipFirst"));
    EXPECT_TRUE(mUi->AddTooltip(nullptr, mOwner, Vector2(10, 20), "TipSecond"));
    EXPECT_TRUE(mUi->AddTooltip(nullptr, mOwner, Vector2(10, 20), "TipFirst")) << "a key keeps its slot";
    EXPECT_EQ(mUi->mTooltipKeys[0], "TipFirst");
    EXPECT_EQ(mUi->mTooltipKeys[1], "TipSecond");
    EXPECT_EQ(mUi->mTooltipKeys[2], "");
    EXPECT_EQ(mUi->mTooltipThingId, static_cast<uint32_t>(mOwner->mId));

    // Another thing's tooltip empties the slots first.
    EXPECT_TRUE(mUi->AddTooltip(nullptr, &other, Vector2(30, 40), "TipSecond"));
    EXPECT_EQ(mUi->mTooltipKeys[0], "TipSecond");
    EXPECT_EQ(mUi->mTooltipKeys[1], "");
    EXPECT_EQ(mUi->mTooltipAnchor, Vector2(30, 40));

    mUi->HideTooltips();
    EXPECT_EQ(mUi->mTooltipThingId, 0u);
    EXPECT_EQ(mUi->mTooltipKeys[0], "");
    GameDataManager::sTextDataMap.erase("TipFirst");
    GameDataManager::sTextDataMap.erase("TipSecond");
}

// The keys a thing's text names through its markup become its tooltips, box by box; a box that
// blocks tooltips offers none, and a key without a text record takes no slot.
TEST(InGameUITooltipSourceTest, AThingsTextOffersTheKeysItsMarkupNamesAsTooltips)
{
    TextData ember;
    ember.DisplayName = "Ember";
    TextData ward;
    ward.DisplayName = "Ward";
    GameDataManager::sTextDataMap["TipEmber"] = &ember;
    GameDataManager::sTextDataMap["TipWard"] = &ward;
    {
        test::TextThings world;
        InGameUI ui(nullptr);
        ASSERT_TRUE(
            world.Run("Terms = { TipEmber = 'TipEmber', TipWard = 'TipWard', TipNone = 'TipNone', Count = 3 } "
                      "CreateTextBox({ Id = 1, RawText = '{$Terms.TipEmber} {$Terms.Count} {$Terms.TipNone}' }) "
                      "CreateTextBox({ Id = 1, RawText = '{$Terms.TipWard} and {$Terms.TipEmber}' }) "
                      "CreateTextBox({ Id = 2, RawText = '{$Terms.TipWard}', BlockTooltip = true })"));
        // Two layouts of each box: the keys they collect repeat, the slots do not.
        for (int32_t id : {1, 2})
            for (GUIComponentTextBox* box : world.Boxes(id))
            {
                box->RelayoutAndGetLines();
                box->RelayoutAndGetLines();
            }

        EXPECT_FALSE(ui.OfferTooltipsOf(world.Get(2), Vector2(5, 6))) << "its only box blocks tooltips";
        EXPECT_EQ(ui.mTooltipKeys[0], "");

        EXPECT_TRUE(ui.OfferTooltipsOf(world.Get(1), Vector2(5, 6)));
        EXPECT_EQ(ui.mTooltipKeys, (std::vector<std::string>{"TipEmber", "TipWard", "", "", "", ""}))
            << "a number names no tooltip, nor does a key without a text record";
        EXPECT_EQ(ui.mTooltipThingId, static_cast<uint32_t>(world.Get(1).mId));
        EXPECT_EQ(ui.mTooltipAnchor, Vector2(5, 6));

        // A destroyed box takes its keys' tooltips with it.
        ui.RemoveTooltipsOf(*world.Boxes(1).at(1));
        EXPECT_EQ(ui.mTooltipKeys, (std::vector<std::string>{"", "", "", "", "", ""}));
    }
    GameDataManager::sTextDataMap.erase("TipEmber");
    GameDataManager::sTextDataMap.erase("TipWard");
}

TEST_F(InGameUITest, HandleInputNeverConsumesTheInput)
{
    InputHandler input(0);
    EXPECT_FALSE(mUi->HandleInput(&input, 0.1f));
}

}  // namespace
}  // namespace vel
