/*
 * Exercises a slider from its stored value to its drawn quads: clamping and percentage text,
 * callbacks, cursor mapping, direction input, scaling and the cut of the fill image. The first
 * fixture sets up the controls and input system; the second builds on it with a render ring, a
 * texture manager and two test textures for the tests that call Draw. Controls, options, language
 * and the asset manager are shared static state, so the fixtures put them back after each test.
 * Input tests fill an InputHandler by hand and pass it to HandleInput one frame at a time.
 */
#include "Code/GUI/GenericComponents/GUIComponentSlider.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/GUI/ComponentData.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputFrames.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Support/SmallRenderRing.h"
#include "Support/TestTextures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace vel
{
namespace
{

constexpr float kSliderFrame = 1.0f / 60.0f;

class GUIComponentSliderTest : public testing::Test
{
protected:
    void SetUp() override { Controls::Initialize(); }
    // The language is reset here because a test switches to Turkish, and a later test that expects
    // "30%" would otherwise depend on the order in which tests run.
    void TearDown() override
    {
        Controls::Shutdown();
        ClearPlatformInputState();
        test::RestoreEveryOptionDefault();
        Language::SetLanguage("en");
    }

    // A slider on a 200-unit bar at (100, 500), left and top justified, that takes input.
    static std::unique_ptr<GUIComponentSlider> MakeSlider(float width = 200.0f)
    {
        // Position, size and speed go through a ComponentData record and SetupComponent, the same
        // route the scale test uses. With ScrollSpeed 0.5, a stick held fully over moves the value
        // by 0.5 a second, so one end to the other takes two seconds.
        auto slider = std::make_unique<GUIComponentSlider>(nullptr);
        ComponentData record;
        record.HasData = true;
        record.Name = "Volume";
        record.Width = width;
        record.Height = 20.0f;
        record.X = 100.0f;
        record.Y = 500.0f;
        record.Justification = Justification::LEFT;
        record.VerticalJustification = VerticalJustification::TOP;
        record.ScrollSpeed = 0.5f;
        ComponentData::SetupComponent(slider.get(), record);
        // Cleared by hand so that HandleInput reacts from its first call; the test about the held
        // select button sets it again.
        slider->mAwaitSelectRelease = false;
        return slider;
    }

    // As a member it is constructed before SetUp runs and destroyed after TearDown, so it spans
    // both Controls::Initialize and Controls::Shutdown.
    test::InputSystemScope mInputSystem;
};

TEST_F(GUIComponentSliderTest, SetValueClampsAndShowsTheTruncatedPercentage)
{
    struct Case
    {
        float mValue;
        float mStored;
        const char* mText;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // Out of range values land on the nearer end, infinities included, and NaN becomes 0. The text
    // drops the fraction of the percentage instead of rounding it: 0.999 is stored unchanged but
    // reads "99%", so "100%" appears only for a full slider.
    const Case cases[] = {
        {1.7f, 1.0f, "100%"},     {-0.2f, 0.0f, "0%"},     {0.999f, 0.999f, "99%"},     {0.5f, 0.5f, "50%"},
        {infinity, 1.0f, "100%"}, {-infinity, 0.0f, "0%"}, {std::nanf(""), 0.0f, "0%"},
    };
    GUIComponentSlider slider(nullptr);
    EXPECT_TRUE(slider.GetValueText()->GetText().empty()) << "nothing is shown before the first value";
    for (const Case& c : cases)
    {
        slider.SetValue(c.mValue, false);
        EXPECT_EQ(slider.GetValue(), c.mStored) << c.mValue;
        EXPECT_EQ(slider.GetValueText()->GetText(), c.mText) << c.mValue;
    }
    // The place of the percent sign follows the language: Turkish writes it before the number. The
    // text is built inside SetValue, so the value is set again after the switch.
    Language::SetLanguage("tr");
    slider.SetValue(0.5f, false);
    EXPECT_EQ(slider.GetValueText()->GetText(), "%50");
}

// The second argument of SetValue decides whether callbacks run. Notification does not depend on a
// change, so a callback that sets the same slider with true would call itself again. The callback
// receives the slider itself.
TEST_F(GUIComponentSliderTest, EveryNotifyingCallCallsEveryCallbackOnce)
{
    GUIComponentSlider slider(nullptr);
    slider.SetValue(0.3f, true);  // no callbacks: the value is only stored and shown
    EXPECT_EQ(slider.GetValueText()->GetText(), "30%");
    std::vector<GUIComponent*> calls;
    slider.mValueChangedCallbacks.push_back([&calls](GUIComponent* component) { calls.push_back(component); });
    slider.mValueChangedCallbacks.push_back([&calls](GUIComponent* component) { calls.push_back(component); });
    slider.SetValue(0.3f, true);
    EXPECT_EQ(calls.size(), 2u) << "an unchanged value notifies too";
    EXPECT_EQ(calls[0], &slider);
    slider.SetValue(0.6f, false);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(GUIComponentSliderTest, TheCursorMapsOntoTheDragRangeInsideTheBar)
{
    auto slider = MakeSlider();
    EXPECT_EQ(slider->GetBarRectangle(), Rectangle(100, 500, 200, 20));
    struct Case
    {
        float mCursorX;
        float mValue;
    };
    // The drag range is shorter than the bar: it starts 15 units in from the left edge and ends 17
    // before the right one, from 115 to 283 for this bar. That is 168 units, so 199 gives (199 -
    // 115) / 168 = 0.5. A cursor at 50 lies left of the range and clamps to 0.
    for (const Case& c : {Case{115.0f, 0.0f}, Case{283.0f, 1.0f}, Case{199.0f, 0.5f}, Case{50.0f, 0.0f}})
    {
        slider->SetValueFromCursor(Vector2(c.mCursorX, 0.0f));
        EXPECT_FLOAT_EQ(slider->GetValue(), c.mValue) << c.mCursorX;
    }

    // A 32-unit bar leaves a range of no length: right of its start 1, on it or left of it 0.
    auto narrow = MakeSlider(32.0f);
    for (const Case& c : {Case{116.0f, 1.0f}, Case{115.0f, 0.0f}, Case{114.0f, 0.0f}})
    {
        narrow->SetValueFromCursor(Vector2(c.mCursorX, 0.0f));
        EXPECT_EQ(narrow->GetValue(), c.mValue) << c.mCursorX;
    }

    // CENTER justifications centre the bar on the fill image's position.
    slider->mData.Justification = Justification::CENTER;
    slider->mData.VerticalJustification = VerticalJustification::CENTER;
    EXPECT_EQ(slider->GetBarRectangle(), Rectangle(0, 490, 200, 20));
}

TEST_F(GUIComponentSliderTest, ASliderMadeWhileSelectIsHeldWaitsForTheRelease)
{
    auto slider = MakeSlider();
    slider->mAwaitSelectRelease = true;
    slider->Focus();
    InputHandler input(0);
    auto frame = [&](std::initializer_list<KeyCode> keys) {
        test::InputFrame(keys);
        input.Update(0.0f);
        // Written after Update, so HandleInput sees the stick fully right whatever Update stored
        // there. The held stick shows that the wait blocks direction input too.
        input.mLeftStick = Vector2(1.0f, 0.0f);
        slider->HandleInput(input, kSliderFrame);
    };
    frame({KeyboardButtonId::Space});
    frame({KeyboardButtonId::Space});
    EXPECT_EQ(slider->GetValue(), 0.0f);
    frame({});
    EXPECT_EQ(slider->GetValue(), 0.0f) << "the frame of the release changes nothing";
    frame({});
    // Only the fourth frame counts: one step of 1.0 x 0.5 / 60, with nothing made up for the three
    // frames before it.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f * kSliderFrame);
}

TEST_F(GUIComponentSliderTest, FocusedDirectionInputMovesBeyondTheThresholdAndAddsUp)
{
    auto slider = MakeSlider();
    InputHandler input(0);
    struct Case
    {
        float mStick;
        bool mPadRight;
        float mMove;  // times ScrollSpeed x dt
    };
    // A stick at 0.4 is ignored, while 0.6 moves by its full deflection, not by the part beyond
    // the threshold. Stick and pad add without a cap: 1.0 + 1.0 gives 2.0, a move of 2.0 x 0.5 /
    // 60. The pad case stands last, so its button state cannot reach the other cases.
    const Case cases[] = {{0.4f, false, 0.0f}, {0.6f, false, 0.6f}, {-0.6f, false, -0.6f}, {1.0f, true, 2.0f}};
    for (const Case& c : cases)
    {
        slider->SetValue(0.5f, false);
        if (c.mPadRight)
            input.mGamepad.SetButtonState(GamepadButtonId::DPadRight, true);
        input.mLeftStick = Vector2(c.mStick, 0.0f);
        slider->Focus();
        // HandleInput returns false even when it has moved the value, so the result does not tell
        // whether the slider changed.
        EXPECT_FALSE(slider->HandleInput(input, kSliderFrame));
        EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f + c.mMove * 0.5f * kSliderFrame) << c.mStick;
        // Unfocused, direction input moves nothing.
        slider->Unfocus();
        slider->HandleInput(input, kSliderFrame);
        EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f + c.mMove * 0.5f * kSliderFrame) << c.mStick;
        test::UpdateInput();
    }
}

// Scale accumulates: SetScale(2) twice gives 4, and a record with Scale 1.5 applied twice gives
// 1.5 x 1.5 = 2.25. Code that applies a record again to refresh a slider therefore also enlarges
// it.
TEST_F(GUIComponentSliderTest, SettingTheScaleMultipliesItAndEveryApplicationMultipliesAgain)
{
    GUIComponentSlider slider(nullptr);
    slider.SetScale(2.0f);
    slider.SetScale(2.0f);
    EXPECT_EQ(slider.mScale, 4.0f);
    EXPECT_EQ(slider.mBarWidth, 256);
    EXPECT_EQ(slider.mBarHeight, 40);
    EXPECT_EQ(slider.GetBackImage()->mScale, 4.0f);

    GUIComponentSlider applied(nullptr);
    ComponentData record;
    record.HasData = true;
    record.Scale = 1.5f;
    ComponentData::SetupComponent(&applied, record);
    ComponentData::SetupComponent(&applied, record);
    EXPECT_EQ(applied.mScale, 2.25f);
    EXPECT_EQ(applied.mBarWidth, 0) << "the record's Width (0) replaced the fallback";
}

// Adds what Draw needs to the input fixture. TearDown undoes the steps in reverse and clears the
// asset manager pointer first, because mAssets is a member that dies with the fixture while
// sInstance is static.
class GUIComponentSliderDrawTest : public GUIComponentSliderTest
{
protected:
    void SetUp() override
    {
        GUIComponentSliderTest::SetUp();
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(mRing);
        DrawManager::EndFrameRecording();
        TextureHandleManager::Init();
        GameAssetManager::sInstance = &mAssets;
        test::MakeTestTexture(mAssets, mTextures, "Track", 200, 20);
        test::MakeTestTexture(mAssets, mTextures, "Fill", 200, 20);
    }
    void TearDown() override
    {
        GameAssetManager::sInstance = nullptr;
        TextureHandleManager::Exit();
        DrawManager::EndFrameRecording();
        RenderCommands::Exit();
        GUIComponentSliderTest::TearDown();
    }

    // The source widths of the drawn quads, in order.
    static std::vector<int32_t> DrawnWidths(GUIComponentSlider& slider)
    {
        std::vector<DrawRequest> requests;
        // The recorder captures a local vector by reference, so it must be cleared before this
        // function returns.
        DrawManager::sRecorder = [&requests](const DrawRequest& request) { requests.push_back(request); };
        slider.Draw();
        DrawManager::sRecorder = nullptr;
        std::vector<int32_t> widths;
        // The drawables are looked up by index while the frame is still open; the calls after this
        // loop end the frame those records belong to.
        for (const DrawRequest& request : requests)
        {
            if (request.mKind == DrawRequest::Kind::Drawable)
                widths.push_back(DrawManager::GetDrawable(request.mDrawableIndex)->mSourceRect.width);
        }
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        RenderCommands::FinishRead(false);
        return widths;
    }

    RenderCommandCapacities mRing = test::SmallRingCapacities();
    GameAssetManager mAssets;
    std::vector<std::unique_ptr<Texture2D>> mTextures;
};

TEST_F(GUIComponentSliderDrawTest, TheBarShowsOnlyWithAFillTextureCutToTheRemappedValue)
{
    GUIComponentSlider slider(nullptr);
    slider.SetBackGraphic(HashGuid("Track"));
    EXPECT_TRUE(DrawnWidths(slider).empty()) << "a track without a fill is not drawn";

    slider.SetFillGraphic(HashGuid("Fill"));
    slider.SetValue(1.0f, false);
    // The track comes first with a source width of -1, then the fill cut to 0.95 x 200 = 190. With
    // mFillMax raised to 1, a value of 0.5 shows 0.5 x 200 = 100.
    EXPECT_EQ(DrawnWidths(slider), (std::vector<int32_t>{-1, 190})) << "a full slider shows 95 % of the fill";
    slider.mFillMax = 1.0f;
    slider.SetValue(0.5f, false);
    EXPECT_EQ(DrawnWidths(slider), (std::vector<int32_t>{-1, 100}));

    slider.mIsEnabled = false;
    // Drawn for its effect alone: Draw is what passes the disabled state on to the label.
    DrawnWidths(slider);
    EXPECT_TRUE(slider.GetLabel()->mIsDisabled);
}

}  // namespace
}  // namespace vel
