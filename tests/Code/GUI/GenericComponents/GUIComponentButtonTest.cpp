/*
 * Builds buttons from data records and checks how they answer input, which sounds and callbacks a
 * press sets off, and which texture layers they draw. The fixture supplies named textures,
 * animation records, audio and controls, all found through shared managers, so setup must run
 * before a button is made and teardown must empty those managers again. Input is fed as whole
 * frames, then handed to the button's handlers; drawing is captured and reduced to texture name,
 * alpha and mode. Sounds are collected between checks, so each check sees just what started since
 * the last one.
 */
#include "Code/GUI/GenericComponents/GUIComponentButton.h"

#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/ECS/EntityManager.h"
#include "Code/GUI/ComponentData.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputFrames.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Platform/Os/Memory.h"
#include "Support/TextureDrawScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using Sounds = std::vector<std::string>;

// One drawn layer: its texture's name, alpha and draw mode.
struct Layer
{
    std::string mTexture;
    int mAlpha = 0;
    int mMode = 0;
};

// Owns the audio, sound, texture and input helpers for one test. Buttons are locals of the tests,
// so they are destroyed before TearDown shuts the managers down.
class GUIComponentButtonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mAudio.StartReady();
        mSounds.Begin();
        Controls::Initialize();
        // These names are what the tests hash to reach a texture; a name missing here has no
        // texture behind it.
        for (const char* name : {"Normal", "Selected", "Back", "Front", "Hover"})
            MakeTexture(name, 100, 20);
        AnimationManager::Init();
        // The tests use these names as animations, so they get animation records and no texture.
        for (const char* name : {"Greyed", "GlowOn", "GlowOff", "SparkOn", "Other", "Crown"})
            AddAnimationRecord(name);
    }

    void TearDown() override
    {
        AnimationManager::Exit();
        // A zero-length update lets the GUI entity manager run once more after the animations have
        // ended, without time passing.
        EntityManager::GetManager(ManagerId::Gui).Update(0.0f);
        Controls::Shutdown();
        ClearPlatformInputState();
        // Options, like the managers, outlive a single test, so they go back to their defaults
        // here.
        test::RestoreEveryOptionDefault();
        GameDataManager::Release();
    }

    void MakeTexture(const char* name, int32_t width, int32_t height) { mDraw.MakeTexture(name, width, height); }

    // The static map receives the raw pointer and nothing in this fixture deletes it; TearDown
    // calls the data manager's Release. Use a name once per test, since a second record under the
    // same name would replace the first pointer.
    static void AddAnimationRecord(const char* name)
    {
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid(name);
        GameDataManager::sAnimationDataMap[record->mName] = record;
    }

    // A button built from a record, as a screen applies one: the normal graphic "Normal" and the
    // menu's two press sounds.
    static ComponentData ButtonRecord()
    {
        ComponentData record;
        record.HasData = true;
        record.Name = "Go";
        record.Graphic = HashGuid("Normal");
        record.SelectedGraphic = HashGuid("Selected");
        record.PressSound = test::AudioSession::Cue("/GUI/Click");
        // A different cue from the press sound, so a test can tell a refused press from an
        // accepted one by the sound alone.
        record.DisabledPressSound = test::AudioSession::Cue("/GUI/Mouse/Hover");
        return record;
    }

    // The record is passed by value, so a test may go on changing its own copy and build another
    // button from it. The button is made bare first and then has the record applied, the same call
    // that a later second application uses.
    std::unique_ptr<GUIComponentButton> MakeButton(ComponentData record = ButtonRecord())
    {
        auto button = std::make_unique<GUIComponentButton>(nullptr);
        ComponentData::SetupComponent(button.get(), record);
        return button;
    }

    // Taking the sounds also empties the list, so a test that skips a check would find the older
    // sounds in its next one.
    std::vector<std::string> NewSounds() { return mSounds.Take(); }

    // The layers of one draw of the button, in submission order.
    static std::vector<Layer> DrawnLayers(GUIComponentButton& button)
    {
        std::vector<Layer> layers;
        for (const Drawable& drawable : test::TextureDrawScope::Recorded([&button] { button.Draw(); }))
        {
            // A handle that resolves to no texture data becomes the name "?", so the comparison
            // fails with a readable value instead of following a null pointer.
            const TextureData* data = TextureHandleManager::Get(drawable.mTexture);
            layers.push_back({data != nullptr ? data->mName.c_str() : "?", drawable.mColor.Alpha(),
                              static_cast<int>(drawable.mDrawMode)});
        }
        return layers;
    }

    // Leaves out alpha and mode, for tests that care about which textures are drawn and in which
    // order.
    static std::vector<std::string> Textures(const std::vector<Layer>& layers)
    {
        std::vector<std::string> names;
        for (const Layer& layer : layers)
            names.push_back(layer.mTexture);
        return names;
    }

    test::AudioSession mAudio;
    test::StartedSounds mSounds;
    test::TextureDrawScope mDraw;
    // No test names this member; it is held for what its construction and destruction do around
    // the test.
    test::InputSystemScope mInputSystem;
};

TEST_F(GUIComponentButtonTest, ANewButtonAnswersFalseFromEveryShortcutAndFromItsInput)
{
    auto button = MakeButton();
    InputHandler input(0);
    // Keys and the pad's A button are all down, but the button has no hot key, pad button or
    // control assigned, so each handler must turn them away.
    test::InputFrame({KeyboardButtonId::KeyG, KeyboardButtonId::Enter});
    input.mGamepad.SetButtonState(GamepadButtonId::A, true);
    input.Update(0.0f);
    EXPECT_FALSE(button->HandleKeyShortcut(input));
    EXPECT_FALSE(button->HandleGamepadShortcut(input));
    EXPECT_FALSE(button->HandleMouseShortcut(input));
    EXPECT_FALSE(button->HandleInput(input, 1.0f / 60.0f));
    EXPECT_TRUE(NewSounds().empty());
}

TEST_F(GUIComponentButtonTest, ThePadButtonPressesAndAnswersTrueEvenWhenThePressIsRefused)
{
    // Both buttons get the same pad button and callback; they differ only in being enabled.
    auto go = MakeButton();
    auto off = MakeButton();
    int presses = 0;
    for (GUIComponentButton* button : {go.get(), off.get()})
    {
        button->mPressedCallbacks.push_back([&presses] { ++presses; });
        button->SetGamepadButton(GamepadButtonId::A);
    }
    off->SetEnabled(false);
    InputHandler input(0);
    input.mGamepad.SetButtonState(GamepadButtonId::A, true);

    EXPECT_TRUE(go->HandleGamepadShortcut(input));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(NewSounds(), Sounds{"/GUI/Click"});

    // True here means that the pad button was meant for this button, not that the press succeeded.
    // The refused press is seen in the unchanged count, the other sound and the false from Press
    // below.
    EXPECT_TRUE(off->HandleGamepadShortcut(input));
    EXPECT_EQ(presses, 1) << "a disabled button runs no press callback";
    EXPECT_EQ(NewSounds(), Sounds{"/GUI/Mouse/Hover"});
    EXPECT_FALSE(off->Press(Vector2()));

    // Held, not newly down: nothing.
    test::UpdateInput();
    // A was already down before the input update, so setting it again makes it held rather than
    // newly pressed.
    input.mGamepad.SetButtonState(GamepadButtonId::A, true);
    EXPECT_FALSE(go->HandleGamepadShortcut(input));
}

TEST_F(GUIComponentButtonTest, TheHotKeyAndTheControlPressOnlyAnEnabledButton)
{
    auto button = MakeButton();
    button->SetHotkey(KeyboardButtonId::KeyG);
    InputHandler input(0);
    test::InputFrame({KeyboardButtonId::KeyG});
    input.Update(0.0f);
    EXPECT_TRUE(button->HandleKeyShortcut(input));
    EXPECT_EQ(NewSounds(), Sounds{"/GUI/Click"});

    button->SetEnabled(false);
    // Unlike the pad button, the hot key answers false on a disabled button, though the refusal is
    // still heard. No new frame has run, so G still counts as newly down.
    EXPECT_FALSE(button->HandleKeyShortcut(input));
    EXPECT_EQ(NewSounds(), Sounds{"/GUI/Mouse/Hover"});

    button->SetEnabled(true);
    button->SetControl(Controls::GetControl(HashGuid("Cancel")));
    // An empty frame releases G, so the false below shows that the control does not fire by itself
    // and the later true can only come from Escape.
    test::InputFrame({});
    input.Update(0.0f);
    EXPECT_FALSE(button->HandleInput(input, 0.0f));
    test::InputFrame({KeyboardButtonId::Escape});
    input.Update(0.0f);
    EXPECT_TRUE(button->HandleInput(input, 0.0f)) << "Escape is bound to Cancel";
}

TEST_F(GUIComponentButtonTest, ForceDeselectOnClickLeavesTheButtonDisabled)
{
    ComponentData record = ButtonRecord();
    record.ForceDeselectOnClick = true;
    record.DisabledAnimation = HashGuid("Greyed");
    auto button = MakeButton(record);
    // The press that disables the button still counts as a success; it is the next one that is
    // refused.
    EXPECT_TRUE(button->Press(Vector2()));
    EXPECT_FALSE(button->mIsEnabled);
    EXPECT_FALSE(button->IsEnabled());
    ASSERT_NE(button->GetGraphicAnimation(), nullptr);
    // Becoming disabled also puts the record's disabled animation in place of the graphic.
    EXPECT_EQ(button->GetGraphicAnimation()->GetAnimationName(), "Greyed");
    EXPECT_FALSE(button->Press(Vector2()));
}

TEST_F(GUIComponentButtonTest, TheOpacityReplacesTheColoursAlpha)
{
    ComponentData record = ButtonRecord();
    record.BackGraphic = HashGuid("Back");
    auto button = MakeButton(record);
    button->SetColor(Color(255, 255, 255, 128));
    button->mOpacity = 0.5f;
    const std::vector<Layer> layers = DrawnLayers(*button);
    ASSERT_EQ(layers.size(), 2u);
    // Both layers get 255 * 0.5 = 127.5, cut to 127. Multiplying by the colour's own alpha of 128
    // would have given 64.
    for (const Layer& layer : layers)
        EXPECT_EQ(layer.mAlpha, 127) << layer.mTexture;

    // At full opacity the colour's own alpha is drawn.
    button->mOpacity = 1.0f;
    EXPECT_EQ(DrawnLayers(*button)[0].mAlpha, 128);
}

TEST_F(GUIComponentButtonTest, TheSelectedGraphicStyleDecidesWhereTheSelectedTextureShows)
{
    struct Case
    {
        int32_t mStyle;
        bool mOverlay;
        std::vector<std::string> mTextures;
    };
    // Style 0 puts the selected texture in place of the normal one, style 1 leaves the normal one
    // alone, and style 2 also lays the selected one beneath the back. The overlay flag adds one
    // more selected layer just before the front, whatever the style.
    const Case cases[] = {
        {0, false, {"Back", "Selected", "Front"}},
        {0, true, {"Back", "Selected", "Selected", "Front"}},
        {1, false, {"Back", "Normal", "Front"}},
        {1, true, {"Back", "Normal", "Selected", "Front"}},
        {2, false, {"Selected", "Back", "Normal", "Front"}},
        {2, true, {"Selected", "Back", "Normal", "Selected", "Front"}},
    };
    for (const Case& c : cases)
    {
        ComponentData record = ButtonRecord();
        record.BackGraphic = HashGuid("Back");
        record.FrontGraphic = HashGuid("Front");
        record.SelectedAnimationIsOverlay = c.mOverlay;
        auto button = MakeButton(record);
        button->mSelectedGraphicStyle = c.mStyle;
        // Until the button is selected the style and the overlay flag change nothing, so the six
        // cases share one expected list.
        EXPECT_EQ(Textures(DrawnLayers(*button)), (std::vector<std::string>{"Back", "Normal", "Front"}))
            << "style " << c.mStyle << " unselected";
        button->Select();
        EXPECT_EQ(Textures(DrawnLayers(*button)), c.mTextures) << "style " << c.mStyle << " overlay " << c.mOverlay;
    }
}

TEST_F(GUIComponentButtonTest, AddColorDrawsInModeSevenWithAndWithoutAFlash)
{
    ComponentData record = ButtonRecord();
    auto plain = MakeButton(record);
    // The first button already has its own copy of the record, so this change reaches the second
    // button only.
    record.AddColor = true;
    auto added = MakeButton(record);
    EXPECT_EQ(DrawnLayers(*plain)[0].mMode, 0);
    EXPECT_EQ(DrawnLayers(*added)[0].mMode, 7);

    plain->RestartDataFlash();
    added->RestartDataFlash();
    // A flash moves a plain button from mode 0 to 5, while a button with added colour stays in 7.
    EXPECT_EQ(DrawnLayers(*plain)[0].mMode, 5);
    EXPECT_EQ(DrawnLayers(*added)[0].mMode, 7);

    // An expired flash is skipped and counted.
    plain->mFlash.mRemaining = -1.0f;
    EXPECT_EQ(DrawnLayers(*plain)[0].mMode, 0);
    EXPECT_EQ(plain->mFlash.mExpiredCount, 1u);
}

// Selecting starts two animations, one in the selected slot and one on top. Deselecting looks at
// what the selected slot is playing at that moment, and swaps in the off animation only if the on
// animation is still there.
TEST_F(GUIComponentButtonTest, DeselectingDuringTheSelectedOnAnimationPlaysTheOffAnimation)
{
    ComponentData record = ButtonRecord();
    record.SelectedOnAnimation = HashGuid("GlowOn");
    record.SelectedOffAnimation = HashGuid("GlowOff");
    record.SelectedOnTopAnimation = HashGuid("SparkOn");
    auto button = MakeButton(record);
    button->Select();
    ASSERT_NE(button->GetSelectedAnimation(), nullptr);
    EXPECT_EQ(button->GetSelectedAnimation()->GetAnimationName(), "GlowOn");
    EXPECT_EQ(button->GetTopAnimation()->GetAnimationName(), "SparkOn");
    button->Deselect();
    EXPECT_FALSE(button->IsSelected());
    EXPECT_EQ(button->GetSelectedAnimation()->GetAnimationName(), "GlowOff");

    // Once another animation replaced the on animation, deselecting leaves it.
    button->Select();
    // Replaces the on animation from outside the button, which is the case where deselecting must
    // not interfere.
    button->GetSelectedAnimation()->SetAnimation(HashGuid("Other"), 0, false);
    button->Deselect();
    EXPECT_EQ(button->GetSelectedAnimation()->GetAnimationName(), "Other");
}

TEST_F(GUIComponentButtonTest, ItsBoundsComeFromTheFixedSizeTimesScaleAndScaleX)
{
    ComponentData record = ButtonRecord();
    record.Graphic = HashGuid();
    record.SelectedGraphic = HashGuid();
    record.DisplayNameId = HashGuid();
    // With neither a graphic nor a fixed size the button has no area, so even its own position is
    // not inside it.
    auto empty = MakeButton(record);
    EXPECT_FALSE(empty->ContainsPoint(Vector2()));
    EXPECT_FALSE(empty->IsPointOver(Vector2()));

    record.Width = 200.0f;
    record.Height = 40.0f;
    record.Scale = 1.5f;
    record.ScaleX = 2.0f;
    record.X = 1000.0f;
    record.Y = 500.0f;
    record.AddTextArea = false;
    auto sized = MakeButton(record);
    const Rectangle bounds = sized->GetBounds();
    // Both scales apply to the width, 200 * 1.5 * 2 = 600, but only the general one to the height,
    // 40 * 1.5 = 60. Centring then gives 1000 - 300 = 700 and 500 - 30 = 470.
    EXPECT_EQ(bounds.width, 600);
    EXPECT_EQ(bounds.height, 60);
    EXPECT_EQ(bounds.x, 700);
    EXPECT_EQ(bounds.y, 470);
    EXPECT_TRUE(sized->ContainsPoint(Vector2(700.0f, 470.0f)));
    // The last point inside lies just short of the far edges, 700 + 600 = 1300 and 470 + 60 = 530,
    // which are themselves outside.
    EXPECT_TRUE(sized->ContainsPoint(Vector2(1299.9f, 529.9f)));
    EXPECT_FALSE(sized->ContainsPoint(Vector2(1300.0f, 500.0f)));
    EXPECT_FALSE(sized->ContainsPoint(Vector2(1000.0f, 530.0f)));

    // BOTTOM places the rectangle as CENTER does.
    sized->mData.VerticalJustification = VerticalJustification::BOTTOM;
    EXPECT_EQ(sized->GetBounds().y, 470);
}

TEST_F(GUIComponentButtonTest, AnAnimationGraphicMakesTheGraphicAnimationAndATextureEndsIt)
{
    // The key must have an animation record before it is set, as the same call takes keys of
    // textures and of animations.
    AddAnimationRecord("Pulse");
    GUIComponentButton button(nullptr);
    button.SetNormalTexture(HashGuid("Pulse"), true);
    ASSERT_NE(button.GetGraphicAnimation(), nullptr);
    EXPECT_EQ(button.GetGraphicAnimation()->GetAnimationName(), "Pulse");
    EXPECT_TRUE(button.HasGraphic());

    // Setting a texture has to drop the running animation, or the button would hold two graphics
    // at once.
    button.SetNormalTexture(HashGuid("Normal"), true);
    EXPECT_EQ(button.GetGraphicAnimation(), nullptr);
    EXPECT_TRUE(button.mNormalTexture.IsValid());

    // A default key clears the texture as well, and the button is left with no graphic of either
    // sort.
    button.SetNormalTexture(HashGuid(), true);
    EXPECT_FALSE(button.mNormalTexture.IsValid());
    EXPECT_FALSE(button.HasGraphic());
}

TEST_F(GUIComponentButtonTest, ItsDebugNameHasTheRecordsNameOnlyWhenBuiltFromOne)
{
    GUIComponentButton bare(nullptr);
    bare.SetText("Quit");
    std::string name;
    // A button built without a record leaves out the DataName part altogether instead of showing
    // it empty.
    EXPECT_EQ(bare.GetDebugName(name), "GUComponentButton Text = Quit");
    auto built = MakeButton();
    built->SetText("Go on");
    EXPECT_EQ(built->GetDebugName(name), "GUComponentButton DataName = Go, Text = Go on");
}

TEST_F(GUIComponentButtonTest, ASecondApplicationSetsOnlyTheTextScaleAndTextColour)
{
    ComponentData record = ButtonRecord();
    record.BackGraphic = HashGuid("Back");
    record.TopAnimation = HashGuid("Crown");
    record.TextScale = 1.25f;
    auto button = MakeButton(record);
    EXPECT_EQ(button->GetTopAnimation()->GetAnimationName(), "Crown");
    EXPECT_EQ(button->GetTextBox()->mScale, 1.25f);

    // The code changes the button after its first application.
    button->SetBackTexture(HashGuid("Front"));
    button->GetTopAnimation()->CancelAnimation();
    record.TextScale = 0.5f;
    record.TextRed = 1.0f;
    ComponentData::SetupComponent(button.get(), record);
    EXPECT_EQ(button->mBackTexture, mDraw.mAssets.GetTexture(HashGuid("Front"), "test"));
    EXPECT_TRUE(button->GetTopAnimation()->GetAnimationName().empty());
    EXPECT_EQ(button->GetTextBox()->mScale, 0.5f);
    // The record's colour parts run from 0 to 1, so a red of 1.0 arrives as 255.
    EXPECT_EQ(button->GetTextBox()->mTextColor, Color(255, 0, 0, 255));
}

}  // namespace
}  // namespace vel
