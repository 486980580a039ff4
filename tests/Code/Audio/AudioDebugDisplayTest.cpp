// The audio debug dump in the log, the audio debug window in a headless ImGui frame and the
// overlay form recorded into a frame ring, on the fixture banks.
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommandKind.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/SpriteFontWriter.h"
#include "Code/Things/ThingTestSupport.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/ImGuiCapture.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

using test::AudioSession;

// Starts the session on top of the thing fixture with a fixed screen size of 1920 by 1080. The
// overlay takes its column and its lower limit from that size, so the old values are saved and
// restored.
class AudioDebugDisplayTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        mSavedSize = {ConfigOptions::X, ConfigOptions::Y};
        ConfigOptions::X = 1920;
        ConfigOptions::Y = 1080;
        mAudio.StartReady();
    }
    void TearDown() override
    {
        // Some tests have already stopped the session by now, so Stop has to accept being called
        // again.
        mAudio.Stop();
        ConfigOptions::X = mSavedSize[0];
        ConfigOptions::Y = mSavedSize[1];
        ThingFixture::TearDown();
    }

    // Draws one frame in the window form and returns the text it showed. The drawable has to be
    // passed but stays unset, since only the overlay form writes through it.
    std::string WindowFrame()
    {
        ConfigOptions::UseNewDebugDisplays = true;
        TextDrawable drawable;
        return mImGui.Frame([&drawable] { AudioManager::DrawDebugDisplay(drawable); });
    }

    // The dump's lines from its first line to its last.
    static std::vector<std::string> DumpLines(const LogCapture& log)
    {
        std::vector<std::string> dump;
        bool inside = false;
        for (const std::string& line : log.Lines())
        {
            // Once the first line is seen the flag stays set. The closing line is added before the
            // loop ends, so it is part of the result. If it is missing, the rest of the log is
            // returned, which is why the caller checks for it.
            inside = inside || line.find("=== Audio Debug Dump ===") != std::string::npos;
            if (inside)
                dump.push_back(line);
            if (line.find("=== End Audio Debug Dump ===") != std::string::npos)
                break;
        }
        return dump;
    }

    static bool AnyHolds(const std::vector<std::string>& lines, const std::string& text)
    {
        for (const std::string& line : lines)
        {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    AudioSession mAudio;
    test::ImGuiCapture mImGui;
    std::vector<int32_t> mSavedSize;
};

// Plays a 2D loop, a door sound that is stopped at once, and a sound on a thing, then reads the
// dump with audio logging off and on.
TEST_F(AudioDebugDisplayTest, TheDumpListsEveryChannelOnlyWithAudioLogging)
{
    Thing thing;
    MakeLive(thing, 9);
    // The fractions show that the dump cuts coordinates and does not round them: 120.6 is printed
    // as 120 and 80.2 as 80.
    thing.SetLocation(Vector2(120.6f, 80.2f));
    AudioSession::Cue("/SFX/Engine/Loop").Play();
    const int32_t stopped = AudioSession::Cue("/SFX/Door/Open").Play();
    AudioSession::Cue("/Ambience/Wind").PlayOnThing(&thing);
    AudioManager::StopSound(stopped, true);
    // The layer ends the stopped instance; the manager's update would release its channel.
    AudioManager::mFmodStudioSystemPtr.update();

    LogCapture quiet;
    AudioManager::DebugDump();
    // With audio logging off the call must write nothing, not even the first line of the dump.
    EXPECT_TRUE(DumpLines(quiet).empty());

    ConfigOptions::AudioLogging = true;
    LogCapture log;
    AudioManager::DebugDump();
    const std::vector<std::string> dump = DumpLines(log);
    ASSERT_FALSE(dump.empty());
    EXPECT_TRUE(AnyHolds(dump, "=== End Audio Debug Dump ==="));
    // Three sounds were played, and the mixing control is the fourth. It was started with the
    // session and therefore holds id 1.
    EXPECT_TRUE(AnyHolds(dump, "Channel Count: 4"));
    EXPECT_TRUE(AnyHolds(dump, "Callback Count: 0"));
    EXPECT_TRUE(AnyHolds(dump, "[1] Id:  1 /Control/MixingControl, Volume = 1.00"));
    EXPECT_TRUE(AnyHolds(dump, "[2] Id:  2 /SFX/Engine/Loop, Volume = 1.00"));
    EXPECT_TRUE(AnyHolds(dump, "[3] Id:  3 /SFX/Door/Open, Volume = -1.00")) << "stopped";
    // The name in brackets comes from the thing the sound was played on, so the expected text is
    // built from GetDebugName.
    EXPECT_TRUE(AnyHolds(dump, std::string("[4] Id:  4 /Ambience/Wind (") + thing.GetDebugName() +
                                      ") (X: 120 Y: 80), Volume = 1.00"));
    size_t bufferLines = 0;
    // Each comparison adds 0 or 1, and the two parts are joined by "or", so a log line counts once
    // even if it held both texts.
    for (const std::string& line : dump)
        bufferLines += line.find("current (peak) / capacity:  ") != std::string::npos ||
                       line.find("stallcount (stalltime) ") != std::string::npos;
    EXPECT_EQ(bufferLines, 4u) << "two lines for each of the two buffers";
}

// The window must list the counts, the mixing parameters and one line for each channel with its
// volume and state.
TEST_F(AudioDebugDisplayTest, TheWindowShowsTheChannelsAndTheMixingParameters)
{
    AudioSession::Cue("/SFX/Engine/Loop").Play();
    // One update is needed before the loop reports PLAYING. Without it the state in the expected
    // line would be a different one.
    mAudio.Step(0.0f);
    const std::string shown = WindowFrame();
    for (const char* text : {"Channel Count: 2", "Callback Count: 0", "Mixing Params:",
                             "    Param: Reverb = 0", "Currently Playing:", "id:1 /Control/MixingControl",
                             "id:2 /SFX/Engine/Loop, Vol = 1, PLAYING, real", "stallcount (stalltime)"})
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;

    // The mixing control has id 1, so the first sound played has id 2.
    AudioManager::SoloChannel(2);
    EXPECT_NE(WindowFrame().find("id:2 **SOLO** /SFX/Engine/Loop"), std::string::npos);
}

TEST_F(AudioDebugDisplayTest, WithAudioDisabledTheWindowAndTheOverlayShowOnlyNoSound)
{
    // A stopped session has no channels to ask about, so the display must end after its first
    // line. The missing "Channel Count" proves that it does.
    mAudio.Stop();
    const std::string shown = WindowFrame();
    EXPECT_NE(shown.find("Audio output type: NOSOUND"), std::string::npos);
    EXPECT_EQ(shown.find("Channel Count"), std::string::npos);
}

TEST_F(AudioDebugDisplayTest, AChannelWithMoreThanThreeStemsIsReportedAndTheSectionIsNoStem)
{
    // The mixing control serves as the test channel because it is always there and accepts these
    // parameters. Guitars, Vocals and Drums count as stems, LowPass does not.
    const int32_t mixing = AudioManager::GetMixingChannelId();
    for (const char* parameter : {"Guitars", "Vocals", "Drums", "LowPass"})
        AudioManager::SetSoundCueValue(mixing, parameter, 1.0f);
    test::AssertRecorder asserts;
    // The first frame sits exactly on the limit of three stems and must stay silent, so the report
    // in the second frame can only come from Bass.
    WindowFrame();
    EXPECT_EQ(asserts.Count(), 0u) << "three stems and a parameter that is no stem";
    AudioManager::SetSoundCueValue(mixing, "Bass", 1.0f);
    const std::string shown = WindowFrame();
    EXPECT_TRUE(asserts.Saw("Too many stems used by /Control/MixingControl"));
    // The report does not cut the list short: the fourth stem is still shown, and so is the
    // section position, which is never counted as a stem.
    EXPECT_NE(shown.find("    Param: Bass = 1"), std::string::npos);
    EXPECT_NE(shown.find("    Position: "), std::string::npos);
}

TEST_F(AudioDebugDisplayTest, PlaybackStatesHaveTheirNames)
{
    using AudioEngine::PlaybackState;
    EXPECT_STREQ(AudioManager::GetPlaybackStateName(PlaybackState::Sustaining), "SUSTAINING");
    EXPECT_STREQ(AudioManager::GetPlaybackStateName(PlaybackState::Stopping), "STOPPING");
    // 7 lies outside the named states, and the lookup must answer it with a fixed text, because
    // callers print the result directly.
    EXPECT_STREQ(AudioManager::GetPlaybackStateName(static_cast<PlaybackState>(7)), "INVALID_STATE");
    EXPECT_GT(AudioManager::GetFmodMemoryUsed(), 0) << "the loaded banks' sample data";
}

// The overlay form writes its lines through the draw manager into a frame ring.
class AudioDebugOverlayTest : public AudioDebugDisplayTest
{
protected:
    // Adds what drawing text needs: a command ring to record into and a font. The font is built
    // from fixture glyphs, so no font file has to be loaded.
    void SetUp() override
    {
        AudioDebugDisplayTest::SetUp();
        RenderCommandCapacities ring = test::SmallRingCapacities();
        // The small ring is widened for text. A full overlay draws one string command per line,
        // and each of them also needs a place in the draw order.
        ring.mCommands[static_cast<uint32_t>(RenderCommandKind::DrawString)] = 256;
        ring.mOrder = 1024;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(ring);
        DrawManager::EndFrameRecording();
        // Four parallel lists: the same index in each describes the same glyph, so every glyph has
        // to add one entry to all of them.
        std::vector<Rectangle> bounds;
        std::vector<Rectangle> croppings;
        std::vector<uint32_t> characters;
        std::vector<Vector3> kernings;
        for (const test::GlyphFixture& g : test::FixtureFontGlyphs())
        {
            bounds.emplace_back(g.mBounds[0], g.mBounds[1], g.mBounds[2], g.mBounds[3]);
            croppings.emplace_back(g.mCropping[0], g.mCropping[1], g.mCropping[2], g.mCropping[3]);
            characters.push_back(SpriteFont::GetCharacterKey(g.mUtf8));
            kernings.emplace_back(g.mKerning[0], g.mKerning[1], g.mKerning[2]);
        }
        mFont.Init(&mTexture, bounds, croppings, characters, test::kFixtureFontLineSpacing, test::kFixtureFontSpacing,
                   kernings, 0, test::kFixtureFontSize, "Fixture");
        mDrawable.mFont = &mFont;
        // The overlay begins at this position, and the tests compute their expected coordinates
        // from it.
        mDrawable.mPosition = Vector2(8.0f, 100.0f);
    }
    void TearDown() override
    {
        // Takes down the recording and the ring before the base class stops the audio and restores
        // the screen size, in reverse order of the set-up.
        DrawManager::EndFrameRecording();
        RenderCommands::Exit();
        AudioDebugDisplayTest::TearDown();
    }

    // Holds copies of the text and position, because the commands in the ring must not be used
    // after the frame's read is finished.
    struct Line
    {
        std::string mText;
        Vector2 mPosition;
    };

    // One overlay frame: the lines drawn, in order.
    std::vector<Line> OverlayFrame()
    {
        // Switches the display to the overlay form, which writes its lines through the given
        // drawable.
        ConfigOptions::UseNewDebugDisplays = false;
        DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), 1, 1, 0);
        AudioManager::DrawDebugDisplay(mDrawable);
        DrawManager::End();
        DrawManager::EndFrameRecording();
        // Hands the recorded frame over to the reading side. The read commands below are those of
        // this frame only after this call.
        RenderCommands::FinishWrite();
        std::vector<Line> lines;
        for (uint32_t i = 0; i < RenderCommands::GetReadCommandCount<RenderCommandDrawString>(); ++i)
        {
            const TextDrawable& drawn = RenderCommands::GetReadCommand<RenderCommandDrawString>(i)->mDrawable;
            lines.push_back({drawn.mText, drawn.mPosition});
        }
        // Gives the frame back to the ring so that the next one can be written. The lines were
        // copied before this point.
        RenderCommands::FinishRead(false);
        return lines;
    }

    Texture2D mTexture;
    SpriteFont mFont;
    TextDrawable mDrawable;
};

TEST_F(AudioDebugOverlayTest, TheLinesRunDownTheRightHalfAndThePositionIsRestored)
{
    AudioSession::Cue("/SFX/Engine/Loop").Play();
    mAudio.Step(0.0f);
    const std::vector<Line> lines = OverlayFrame();
    ASSERT_GE(lines.size(), 10u);
    // Four lines about the output and its buffers come first, so the channel count is the fifth
    // line.
    EXPECT_EQ(lines[4].mText, "Channel Count: 2");
    EXPECT_EQ(lines[5].mText, "Callback Count: 0");
    EXPECT_EQ(lines[6].mText, "Mixing Params:");
    EXPECT_EQ(lines.back().mText, "id:2 /SFX/Engine/Loop, Vol = 1, PLAYING, real");
    // Half of the 1920 wide screen is 960, and the drawable's own x of 8 is added to it, which
    // gives 968. The height is the drawable's own y.
    EXPECT_EQ(lines[0].mPosition, Vector2(968.0f, 100.0f));
    EXPECT_EQ(lines[1].mPosition.y, 100.0f + GetDebugOverlayLineHeight());
    // The overlay moves the caller's drawable from line to line, so it has to put the position
    // back. Otherwise each frame would start further down than the one before.
    EXPECT_EQ(mDrawable.mPosition, Vector2(8.0f, 100.0f));
}

// Plays many more sounds than fit on the screen and checks where the list of channels stops.
TEST_F(AudioDebugOverlayTest, ChannelsBelowTheScreensFootAreLeftOut)
{
    // Raises the limit on virtual voices so that all 60 sounds can exist at the same time.
    ConfigOptions::AudioMaxVirtualVoices = 128;
    for (int i = 0; i < 60; ++i)
    {
        // Only a limited number of sounds may start within one step. Once the cap is reached, a
        // step of no length resets the counter, and without it the next Play would return 0.
        if (AudioManager::mSoundsStartedThisStep == ConfigOptions::SfxFrameCap)
            mAudio.Step(0.0f);
        ASSERT_NE(AudioSession::Cue("/Ambience/Wind").PlayAtPosition(Vector2(5000.0f, 5000.0f)), 0);
    }
    const std::vector<Line> lines = OverlayFrame();
    size_t channelLines = 0;
    // rfind with position 0 tests only the start of the text, so this counts the lines that begin
    // with "id:" and no others.
    for (const Line& line : lines)
        channelLines += line.mText.rfind("id:", 0) == 0;
    EXPECT_LT(channelLines, static_cast<size_t>(AudioManager::GetChannelCount()));
    ASSERT_GE(lines.size(), 2u);
    const float height = GetDebugOverlayLineHeight();
    // The overlay draws a line first and then checks whether it has passed the foot. One line may
    // therefore cross 1080, but the one before it must lie fully above.
    EXPECT_LE(lines[lines.size() - 2].mPosition.y + height, 1080.0f) << "the channel before still fitted";
    EXPECT_GT(lines.back().mPosition.y + height, 1080.0f) << "the last one drawn passed the foot";
}

// The overlay form of the same rule: exactly one line is drawn, so nothing about channels or
// buffers follows it.
TEST_F(AudioDebugOverlayTest, WithAudioDisabledOnlyNoSoundIsDrawn)
{
    mAudio.Stop();
    const std::vector<Line> lines = OverlayFrame();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].mText, "Audio output type: NOSOUND");
}

}  // namespace
}  // namespace vel
