// tools/AudioRender on the fixture banks: the music event's markers at their own positions
// whatever the step, its states at the sustain point, key-off, stop and fade-out, the rendered
// tone, the exit codes and result lines of bank and event failures, 3D placement in the game's
// plane, and real-time play on the auto output when no device opens.
#include "Platform/AudioEngine/AudioTestSupport.h"

#include "Platform/AudioEngine/BankReader.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Process.h"
#include "Support/ScopedEnv.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

namespace vel::test::audio
{
namespace
{
// Relative to the build folder, which the tests run in.
constexpr const char* kRenderTool = "tools/AudioRender";

struct RenderRun
{
    // Differs from the codes 0 to 3 that the tests expect.
    int mExitCode = -1;
    std::vector<std::string> mLines;
};

// Runs the tool to its end with its output sent to render.txt in `folder`, then splits that text
// into lines for the tests to filter by prefix.
RenderRun RunRender(const TempDir& folder, std::vector<std::string> arguments)
{
    // These point into the strings of `arguments`, which is a copy of its own and must stay
    // unchanged until RunProcess returns.
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());
    std::string output = folder.File("render.txt");
    RenderRun run;
    run.mExitCode =
        Process::RunProcess(kRenderTool, pointers.data(), static_cast<uint32_t>(pointers.size()), output.c_str());
    std::istringstream text(folder.Read("render.txt"));
    for (std::string line; std::getline(text, line);)
        run.mLines.push_back(line);
    return run;
}

std::vector<std::string> LinesStartingWith(const RenderRun& run, const char* prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.mLines)
    {
        // rfind with position 0 tries only the start of the line, so a prefix further along does
        // not match. The callers end their prefixes with a space to match whole words.
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

TEST(AudioRenderTool, MarkersArriveAtTheirPositionsWhateverTheStep)
{
    // The positions mostly fall between steps: with step 7 the updates nearest to 333 are at 329
    // and 336, and with step 50 at 300 and 350, yet the line must say 333.
    const std::vector<std::string> markers = {"marker Intro 0", "marker Verse 333", "marker Chorus 1001",
                                              "marker Bridge 1999", "marker Outro 2500"};
    for (const char* step : {"1", "7", "50"})
    {
        TempDir folder;
        RenderRun run = RunRender(folder, {FixtureBankDir(), "event:/Music/Theme", folder.File("out.wav"), "--step",
                                           step, "--keyoff-at", "2500", "--stop-at", "3000"});
        // A bank that fails to load sets the exit code but does not end the run, so the markers
        // below are still expected.
        EXPECT_EQ(run.mExitCode, 3) << "the empty Test.bank fails to load";
        EXPECT_EQ(LinesStartingWith(run, "marker "), markers) << "step " << step;
        EXPECT_EQ(LinesStartingWith(run, "result loadBankFile 18 ").size(), 1u);
    }
}

TEST(AudioRenderTool, StatesFollowTheSustainKeyOffStopAndFadeOut)
{
    TempDir folder;
    RenderRun run = RunRender(folder, {FixtureBankDir(), "event:/Music/Theme", folder.File("out.wav"), "--keyoff-at",
                                       "2500", "--stop-at", "3000"});
    // The event holds at 2000 until the key-off at 2500 sets it playing again. The stop at 3000
    // starts a fade-out of 250 ms, which gives STOPPED at 3250.
    const std::vector<std::string> states = {"state 0 STARTING",   "state 0 PLAYING",     "state 2000 SUSTAINING",
                                             "state 2500 PLAYING", "state 3000 STOPPING", "state 3250 STOPPED"};
    EXPECT_EQ(LinesStartingWith(run, "state "), states);
    EXPECT_EQ(LinesStartingWith(run, "sound "), std::vector<std::string>{"sound Theme1k 0"});

    FileStream wav;
    ASSERT_TRUE(wav.OpenPath(folder.File("out.wav"), kFileRead | kFileBinary));
    BankSample sample;
    std::string problem;
    ASSERT_EQ(ReadWavFile(wav, sample, problem), kOk) << problem;
    EXPECT_EQ(sample.mChannels, 2u);
    EXPECT_EQ(sample.mRate, uint32_t(kMixRate));
    // The file ends when the event has stopped, fade-out included, and not at the --stop-at time.
    EXPECT_EQ(sample.mFrames, 3250u * kFramesPerMillisecond);
    std::vector<float> left;
    // Takes the left samples of the first second, before the sustain point; the PCM is
    // interleaved, so frame i has its left sample at 2 * i.
    for (uint32_t i = 0; i < 1000 * kFramesPerMillisecond; ++i)
        left.push_back(sample.mPcm[2 * size_t(i)] / 32767.0f);
    // 1000 crossings in one second means 1 kHz. The tolerance of 1 is needed because a sine that
    // starts at 0 has no negative sample before its first rise.
    EXPECT_NEAR(RisingZeroCrossings(left), 1000, 1);
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354.
    EXPECT_NEAR(Rms(left), 0.5 / std::sqrt(2.0), 2e-3);
    EXPECT_NEAR(*std::max_element(left.begin(), left.end()), 0.5f, 2e-3f);
}

TEST(AudioRenderTool, StopImmediateStopsAtTheNextStep)
{
    TempDir folder;
    RenderRun run = RunRender(folder, {FixtureBankDir(), "event:/Music/Theme", folder.File("out.wav"),
                                       "--stop-immediate-at", "500", "--param", "Section=1"});
    // There is no STOPPING state here, since an immediate stop skips the fade-out.
    EXPECT_EQ(LinesStartingWith(run, "state "),
              (std::vector<std::string>{"state 0 STARTING", "state 0 PLAYING", "state 500 STOPPED"}));
    // Section=1 makes a second sound play; the run without the parameter reports Theme1k alone.
    EXPECT_EQ(LinesStartingWith(run, "sound ").size(), 2u);
}

TEST(AudioRenderTool, UnknownEventsAndDoubledBanksAreNamed)
{
    TempDir folder;
    std::string banks = folder.File("Banks");
    FileSystem::CreateDirectories(banks);
    for (const char* copy : {"MasterBank.strings.bank", "Music.bank", "Music Copy.bank"})
    {
        // The copy holds the bytes of Music.bank under another name, so the same event arrives
        // from two files.
        const char* source = strcmp(copy, "Music Copy.bank") == 0 ? "Music.bank" : copy;
        WriteBytes(banks + "/" + copy, ReadBytes(FixtureBankDir() + "/" + source));
    }
    RenderRun doubled = RunRender(folder, {banks, "event:/Music/Theme", folder.File("out.wav"), "--ms", "20"});
    EXPECT_EQ(doubled.mExitCode, 3);
    // Only the second of the two equal banks fails, hence a single result line.
    ASSERT_EQ(LinesStartingWith(doubled, "result ").size(), 1u);
    EXPECT_EQ(LinesStartingWith(doubled, "result ")[0],
              std::string("result loadBankFile 70 ") + ErrorString(kErrEventAlreadyLoaded));

    RenderRun unknown = RunRender(folder, {banks, "event:/Music/Nothing", folder.File("none.wav")});
    // The doubled bank is still in the folder, so the code 2 of an unknown event takes precedence
    // over the 3 of a failed bank.
    EXPECT_EQ(unknown.mExitCode, 2);
    EXPECT_EQ(LinesStartingWith(unknown, "result getEvent 74 ").size(), 1u);
    // Leaving out the event and the output file is a usage error, with code 1.
    EXPECT_EQ(RunRender(folder, {banks}).mExitCode, 1);
}

// The left and right levels of a 16-bit stereo WAV file the tool wrote.
std::pair<double, double> WavLevels(const std::string& path)
{
    // The size of a plain PCM WAV header, after which the samples start.
    constexpr size_t kWavHeaderBytes = 44;
    std::vector<uint8_t> bytes = ReadBytes(path);
    std::vector<float> stereo;
    // Joins two little-endian bytes into a signed sample: 0x00 0x80 becomes 0x8000, which is
    // -32768 and so -1.0. The bound leaves out an odd last byte.
    for (size_t at = kWavHeaderBytes; at + 2 <= bytes.size(); at += 2)
        stereo.push_back(float(int16_t(bytes[at] | bytes[at + 1] << 8)) / 32768.0f);
    return {Rms(LeftChannel(stereo)), Rms(RightChannel(stereo))};
}

TEST(AudioRenderTool, AtPlacesTheEventBesideTheListenerInTheGamesPlane)
{
    TempDir folder;
    // With the listener at 2,5 the event at 12,5 is 10 units to the right, the one at -8,5 is 10
    // to the left, and the one at 2,200 is 195 away along the other axis.
    RenderRun right = RunRender(folder, {FixtureBankDir(), "event:/Ambience/Drip", folder.File("right.wav"), "--ms",
                                         "100", "--at", "12,5", "--listener", "2,5,0"});
    RenderRun left = RunRender(folder, {FixtureBankDir(), "event:/Ambience/Drip", folder.File("left.wav"), "--ms",
                                        "100", "--at", "-8,5", "--listener", "2,5,0"});
    RenderRun far = RunRender(folder, {FixtureBankDir(), "event:/Ambience/Drip", folder.File("far.wav"), "--ms",
                                       "100", "--at", "2,200", "--listener", "2,5,0"});
    auto [rightLeft, rightRight] = WavLevels(folder.File("right.wav"));
    auto [leftLeft, leftRight] = WavLevels(folder.File("left.wav"));
    auto [farLeft, farRight] = WavLevels(folder.File("far.wav"));
    EXPECT_GT(rightRight, 0.01);
    // The far ear may get at most a hundredth of the near one's level, which is 40 dB less.
    EXPECT_LT(rightLeft, rightRight * 0.01);
    EXPECT_GT(leftLeft, 0.01);
    EXPECT_LT(leftRight, leftLeft * 0.01);
    // Exactly zero: beyond its range the event is silent, not just faint.
    EXPECT_EQ(farLeft + farRight, 0.0);
    // --at needs two coordinates, so a single one is a usage error.
    EXPECT_EQ(RunRender(folder, {FixtureBankDir(), "event:/Ambience/Drip", folder.File("bad.wav"), "--at", "1"})
                  .mExitCode,
              1);
}

TEST(AudioRenderTool, DevicePlaysInRealTimeOnTheNullOutputWithoutADevice)
{
    // Set before the tool starts, which inherits it; SDL knows no driver of this name, so no
    // device can open.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    TempDir folder;
    RenderRun run = RunRender(folder, {FixtureBankDir(), "event:/GUI/Click", folder.File("unused.wav"), "--device",
                                       "300", "--step", "5"});
    EXPECT_EQ(run.mExitCode, 0);
    EXPECT_EQ(LinesStartingWith(run, "output "), std::vector<std::string>{"output null No sound"});
    std::vector<std::string> states = LinesStartingWith(run, "state ");
    ASSERT_FALSE(states.empty());
    // Only the last state is checked, and without its time, because a run in real time does not
    // repeat to the millisecond.
    EXPECT_NE(states.back().find(" STOPPED"), std::string::npos);
    // Device play takes the output path as an argument but writes no file.
    EXPECT_FALSE(FileSystem::Exists(folder.File("unused.wav")));
}

}  // namespace
}  // namespace vel::test::audio
