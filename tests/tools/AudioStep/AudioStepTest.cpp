// The AudioStep tool, started as a program on the banks packed from
// tests/data/audio/AudioStep/AudioStep.sjson (and, for the budget, on the audio fixture banks).
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// The packed banks lie in the test program's own folder's data/audio.
test::ToolRun RunAudioStep(const std::string& banks, const std::vector<std::string>& arguments)
{
    // The folder lives until RunTool has returned, so the program can use it for its whole run.
    const test::TempDir folder;
    std::vector<std::string> texts = {"--audio", test::TestProgramFolder() + "/data/audio/" + banks + "/Desktop",
                                      "--data", folder.Path()};
    // The caller's arguments come last, so a test's own --data follows the empty folder given
    // above.
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    return test::RunTool("AudioStep", texts, test::ToolErrors::Merge);
}

// The left and right samples of a 16-bit stereo file, summed per frame; empty unless the header
// says 16-bit stereo at 48 kHz.
std::vector<double> ReadStereoWavAsMono(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    constexpr size_t kWavHeaderBytes = 44;
    // A file that could not be opened yields no bytes and leaves here too, so callers see an empty
    // result for it.
    if (bytes.size() < kWavHeaderBytes)
        return {};
    // WAV numbers are little-endian, so the bytes are gathered from the last to the first: 80 BB
    // 00 00 gives 0xBB80 = 48000.
    const auto word = [&bytes](size_t at, int count) {
        uint32_t value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = (value << 8) | bytes[at + static_cast<size_t>(i)];
        return value;
    };
    // These are the fixed offsets of a plain 44-byte header: channel count, sample rate, bits per
    // sample and data size. The data size must equal the rest of the file, so a file with
    // additional chunks is turned down as well.
    if (word(22, 2) != 2 || word(24, 4) != 48000 || word(34, 2) != 16 || word(40, 4) != bytes.size() - kWavHeaderBytes)
        return {};
    std::vector<double> frames;
    // Each frame is two 2-byte samples; an incomplete frame at the end is dropped.
    for (size_t at = kWavHeaderBytes; at + 4 <= bytes.size(); at += 4)
    {
        // The cast to a signed type restores negative samples: 0xFFFF becomes -1.
        const auto left = static_cast<int16_t>(word(at, 2));
        const auto right = static_cast<int16_t>(word(at + 2, 2));
        // The sum is not halved. Two 16-bit samples can exceed the 16-bit range together, which a
        // double holds exactly.
        frames.push_back(static_cast<double>(left) + static_cast<double>(right));
    }
    return frames;
}

// The strength of one frequency over frames [first, last).
double ToneStrength(const std::vector<double>& frames, size_t first, size_t last, double frequency)
{
    // The angle the tone advances per frame. At 500 Hz a full turn takes 48000 / 500 = 96 frames.
    // The fixed rate relies on ReadStereoWavAsMono returning frames for 48 kHz files only.
    const double step = 2.0 * M_PI * frequency / 48000.0;
    double real = 0.0;
    double imaginary = 0.0;
    // Correlates the frames with a cosine and a sine of the wanted frequency. A matching tone adds
    // up over the window while others largely cancel. Frames beyond the end of the vector are left
    // out.
    for (size_t i = first; i < last && i < frames.size(); ++i)
    {
        real += frames[i] * std::cos(step * static_cast<double>(i));
        imaginary += frames[i] * std::sin(step * static_cast<double>(i));
    }
    // Combining both sums makes the result independent of the tone's phase. It is not divided by
    // the frame count, so only strengths over windows of equal length can be compared.
    return std::hypot(real, imaginary);
}

// Ids are handed out in order of start: the mixing control takes 1 while loading, so the two loops
// get 2 and 3. Those three channels make up the first number of the pools line; the second stays
// 0, as no 3D sound plays.
TEST(AudioStepTest, StartUpIsLoadingThenReadyAndTwoPlaysGetTheIdsAfterTheMixingControl)
{
    const test::ToolRun run = RunAudioStep("AudioStep", {"--steps", "3", "--at", "1", "play /Step/Loop x2"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_LT(run.IndexOf("AudioManager.Initialize"), run.IndexOf("state 0 Loading")) << run.mOutput;
    // Start-up takes one step, so step 1 is the first at which a play can work.
    EXPECT_TRUE(run.Has("state 1 Ready")) << run.mOutput;
    EXPECT_TRUE(run.Has("mixing-channel 0 1")) << run.mOutput;
    EXPECT_TRUE(run.Has("play 1 /Step/Loop 2"));
    EXPECT_TRUE(run.Has("play 1 /Step/Loop 3"));
    EXPECT_TRUE(run.Has("pools 3 0"));
}

TEST(AudioStepTest, SpokenLinesShowTheirSubtitleOnTheSpeakersLineUntilTheyEnd)
{
    // The fixture banks hold the voice banks; the audio tests' settings name their actors.
    const test::ToolRun run = RunAudioStep("", {"--data", test::DataPath("audio"), "--steps", "6", "--dt", "0.1",
                                                "--option", "ShowMissingSubtitles=true", "--at", "1",
                                                "speak /VO/Tessaly_0001", "--at", "1", "speak /VO/Storyteller_0001"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("subtitle 1 A show Missing subtitle for: /VO/Tessaly_0001")) << run.mOutput;
    EXPECT_TRUE(run.Has("subtitle 1 B show Missing subtitle for: /VO/Storyteller_0001"));
    // 300 and 400 ms lines: each hides its line in the step that releases its channel.
    EXPECT_TRUE(run.Has("release 4 2 /VO/Tessaly_0001") && run.Has("subtitle 4 A hide")) << run.mOutput;
    // At 100 ms a step, the 400 ms line started in step 1 is released in step 1 + 4 = 5, one step
    // after the 300 ms line.
    EXPECT_TRUE(run.Has("release 5 3 /VO/Storyteller_0001") && run.Has("subtitle 5 B hide"));
    // Two shows and two hides make four lines; a repeated hide would raise the count.
    EXPECT_EQ(run.LinesStartingWith("subtitle").size(), 4u) << "each line hides its own subtitle line once";
}

TEST(AudioStepTest, ALineWithTwoVariationsSpokenThreeTimesSoundsOneOfItsThreeTonesEachTime)
{
    // The base line sounds at 500 Hz, its variations at 520 and 540 Hz, each 250 ms long; it is
    // spoken at steps 1, 5 and 9 of 100 ms, so each 400 ms window of the file holds one line. Only
    // the game's own actors' banks load at start-up unless every voice bank is asked for.
    const test::TempDir output;
    const std::string wav = output.File("run.wav");
    const test::ToolRun run =
        RunAudioStep("AudioStep", {"--data", test::DataPath("audio/AudioStep"), "--steps", "12", "--dt", "0.1",
                                   "--option", "LoadAllVoice=true", "--wav", wav, "--at", "1", "speak /VO/Speaker_0001",
                                   "--at", "5", "speak /VO/Speaker_0001", "--at", "9", "speak /VO/Speaker_0001"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // Three plays must have started before the sound is examined, one for each window.
    ASSERT_EQ(run.LinesStartingWith("play ").size(), 3u) << run.mOutput;
    const std::vector<double> frames = ReadStereoWavAsMono(wav);
    // At 48 kHz a step of 0.1 s is 4800 frames. The check also catches the empty result of an
    // unreadable file, and it guarantees that three windows of 19200 frames cover the file
    // exactly.
    ASSERT_EQ(frames.size(), 12u * 4800u) << "the whole run, 16-bit stereo at 48 kHz";

    const double tones[] = {500.0, 520.0, 540.0};
    std::set<double> heard;
    for (size_t window = 0; window < 3; ++window)
    {
        // 19200 frames are 400 ms, or four steps, so the windows start at 0, 0.4 and 0.8 s.
        const size_t first = window * 19200;
        double loudest = 0.0;
        double strongest = 0.0;
        for (const double tone : tones)
        {
            // The tones are 20 Hz apart, and over 250 ms that is a difference of five whole cycles
            // (125, 130 and 135), so a line adds almost nothing at the other two frequencies.
            const double strength = ToneStrength(frames, first, first + 19200, tone);
            // The comparison is strict and starts from zero, so a window of pure silence leaves
            // strongest at 0 and fails the assertion below.
            if (strength > strongest)
            {
                strongest = strength;
                loudest = tone;
            }
        }
        ASSERT_GT(strongest, 0.0) << "window " << window << " is silent";
        heard.insert(loudest);
    }
    // Which variation comes when is left to chance, so the test asks for at least two different
    // tones and not for all three.
    EXPECT_GT(heard.size(), 1u) << "the shuffle bag never gives the same line three times running here";
}

TEST(AudioStepTest, TheMusicTracksMarkersShowOnTheAudioDebugDisplay)
{
    // Both runs share these arguments and differ only in --debug-audio, so the flag alone accounts
    // for the debug lines.
    const std::vector<std::string> arguments = {"--data",           test::DataPath("audio"), "--steps", "9",
                                                "--option",         "MusicSubtitles=true",   "--at",    "1",
                                                "play /Music/Theme"};
    std::vector<std::string> shown = arguments;
    shown.push_back("--debug-audio");
    const test::ToolRun run = RunAudioStep("", shown);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> markers = run.LinesStartingWith("debug ");
    for (const char* marker : {"Intro", "Verse", "Chorus", "Bridge"})
    {
        bool found = false;
        // A marker counts as found in whichever debug line it appears; the order of the markers is
        // not checked.
        for (const std::string& line : markers)
            found = found || line.find(std::string(" Music Marker: ") + marker) != std::string::npos;
        EXPECT_TRUE(found) << marker << "\n" << run.mOutput;
    }

    // The markers are still switched on by MusicSubtitles here, yet without the flag no debug line
    // is printed.
    const test::ToolRun hidden = RunAudioStep("", arguments);
    ASSERT_EQ(hidden.mExitCode, 0) << hidden.mOutput;
    EXPECT_TRUE(hidden.LinesStartingWith("debug ").empty()) << "the display shows no category by default";
}

TEST(AudioStepTest, AFourHundredMillisecondEventIsReleasedAfterItsTime)
{
    const test::ToolRun run =
        RunAudioStep("AudioStep", {"--steps", "8", "--dt", "0.1", "--at", "1", "play /Step/Short"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    ASSERT_TRUE(run.Has("play 1 /Step/Short 2"));
    // 0 stands for "never released", since the steps searched begin at 1.
    size_t releasedAt = 0;
    for (int step = 1; step <= 8; ++step)
    {
        if (run.Has("release " + std::to_string(step) + " 2 /Step/Short"))
            releasedAt = static_cast<size_t>(step);
    }
    // Playing from the update of step 1; steps 1 to 4 mix its 400 ms and the update of step 5
    // finds it stopped.
    EXPECT_EQ(releasedAt, 5u) << run.mOutput;
    EXPECT_TRUE(run.Has("pools 1 0")) << "the mixing control alone";
}

// A fade of 1.0 s at the default 0.25 s a step lowers the volume in four parts of 0.25: 0.750 in
// step 2, the step of the command, down to 0.000 in step 5. "last" refers to the loop started in
// step 1, which has id 2.
TEST(AudioStepTest, AFadeOutStepsTheVolumeDownAndReleasesTheChannel)
{
    const test::ToolRun run =
        RunAudioStep("AudioStep", {"--steps", "8", "--at", "1", "play /Step/Loop", "--at", "2", "fadeout last 1.0"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    for (const char* line : {"volume 2 2 0.750", "volume 3 2 0.500", "volume 4 2 0.250", "volume 5 2 0.000"})
        EXPECT_TRUE(run.Has(line)) << line << "\n" << run.mOutput;
    // Exactly four lines also means that no volume is set again once it has reached zero.
    EXPECT_EQ(run.LinesStartingWith("volume ").size(), 4u);
    EXPECT_EQ(run.LinesStartingWith("release ").size(), 1u) << run.mOutput;
    // The channel is let go one step after it falls silent, not in the same step.
    EXPECT_LT(run.IndexOf("volume 5 2 0.000"), run.IndexOf("release 6 2 /Step/Loop")) << run.mOutput;
    EXPECT_TRUE(run.Has("pools 1 0"));
}

TEST(AudioStepTest, TooManyLiveSoundsAssertTheBudgetEveryStep)
{
    // 15 + 16 + 16 + 9 = 56 hums. Together with the mixing control that is 57, one above the limit
    // of 56, and the limit is first passed in step 4.
    const test::ToolRun run =
        RunAudioStep("AudioStep", {"--steps", "6", "--option", "AudioMaxVirtualVoices=56", "--at", "1",
                                   "play3d /Step/Hum 50 50 x15", "--at", "2", "play3d /Step/Hum 50 50 x16", "--at", "3",
                                   "play3d /Step/Hum 50 50 x16", "--at", "4", "play3d /Step/Hum 50 50 x9"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The mixing control is the 57th live sound; it started in the same frame as the first 15.
    const std::string budget = "assert Sfx Budget Exceeded (57 / 56). Worst Offender: /Step/Hum, (56). ";
    // The assertion repeats in steps 4, 5 and 6. The offender's count of 56 leaves out the mixing
    // control, while the total of 57 includes it.
    EXPECT_EQ(run.LinesStartingWith(budget).size(), 3u) << run.mOutput;
    // The 3D hums are counted by the second number, the mixing control by the first.
    EXPECT_TRUE(run.Has("pools 1 56"));
}

// The restart is asked for in step 2 and loading begins in step 14. Loading again takes one step,
// so the play in step 15 falls on the first ready step.
TEST(AudioStepTest, RestartDisposesAtItsStepAndStartsAgainThreeSecondsLater)
{
    const test::ToolRun run = RunAudioStep("AudioStep", {"--steps", "16", "--at", "1", "play /Step/Loop", "--at", "2",
                                                         "restart", "--at", "15", "play /Step/Loop"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("state 2 Disabled")) << run.mOutput;
    EXPECT_LT(run.IndexOf("Disposing AudioManager"), run.IndexOf("state 2 Disabled"));
    // 12 steps of 0.25 s after the dispose.
    EXPECT_TRUE(run.Has("state 14 Loading")) << run.mOutput;
    EXPECT_LT(run.IndexOf("Initializing AudioManager"), run.IndexOf("state 14 Loading"));
    EXPECT_TRUE(run.Has("state 15 Ready"));
    EXPECT_TRUE(run.Has("mixing-channel 14 1")) << "ids start from 1 again";
    // The loop gets id 2 as on a first start. A reset, by contrast, keeps counting ids upwards.
    EXPECT_TRUE(run.Has("play 15 /Step/Loop 2"));
}

// The fixture banks hold every category bus and the mixing control with its parameters; of their
// events only the start-up banks' (music, ambience, voice lines) play here.
test::ToolRun RunOnFixtureBanks(std::vector<std::string> arguments)
{
    // Placed before the test's own arguments but after the default folder that RunAudioStep adds.
    arguments.insert(arguments.begin(), {"--data", test::DataPath("audio")});
    return RunAudioStep("", arguments);
}

// Options changed during the run reach the buses through applyvolumes, which therefore comes last
// among the commands of step 1. FxVolume is given at start-up, so its effect already shows in step
// 0.
TEST(AudioStepTest, AppliedVolumesSetEveryBusFromItsOptionAndDialogueKeepsAFloor)
{
    const test::ToolRun run =
        RunOnFixtureBanks({"--steps", "2", "--option", "FxVolume=0.25", "--at", "1", "option DialogueVolume=0", "--at",
                           "1", "option MusicVolume=0.5", "--at", "1", "applyvolumes"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // One option can drive several buses: FxVolume sets Game, UI and Game/ReverbSFX. Dialogue set
    // to 0 stops at 0.010 on VO and on the two other voice buses below it.
    for (const char* line :
         {"bus 0 / 1.000", "bus 0 Game 0.250", "bus 0 music 1.000", "bus 0 UI 0.250", "bus 0 Game/ReverbSFX 0.250",
          "bus 0 Ambience 1.000", "bus 0 VO 1.000", "bus 0 Silent/Controller 1.000", "bus 0 VO/AnnouncerVOreturn 1.000",
          "bus 0 VO/AltVO/NPCs/ORVANE GROUP 1.000", "bus 1 VO 0.010", "bus 1 music 0.500",
          "bus 1 VO/AnnouncerVOreturn 0.010", "bus 1 VO/AltVO/NPCs/ORVANE GROUP 0.010"})
        EXPECT_TRUE(run.Has(line)) << line << "\n" << run.mOutput;
    // The four are music and the three voice buses; a bus whose volume stays the same prints
    // nothing.
    EXPECT_EQ(run.LinesStartingWith("bus 1 ").size(), 4u) << "only the changed buses";
    for (const char* line : {"mixing 0 Pause 0.000", "mixing 0 Reverb 0.000", "mixing 0 Chipmunk 0.000"})
        EXPECT_TRUE(run.Has(line)) << line;
}

// Three channels are released but only two callbacks run, which matches the two music plays. The
// new mixing control takes id 4, ahead of whatever is played next, so ids go on counting across a
// reset.
TEST(AudioStepTest, TheResetReleasesEverythingRunsTheirCallbacksAndStartsTheMixingControlFirst)
{
    const test::ToolRun run =
        RunOnFixtureBanks({"--steps", "3", "--at", "1", "play /Music/Theme x2", "--at", "2", "reset"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("mixing-channel 0 1"));
    EXPECT_TRUE(run.Has("play 1 /Music/Theme 2") && run.Has("play 1 /Music/Theme 3"));
    for (const char* line : {"release 2 1 /Control/MixingControl", "release 2 2 /Music/Theme",
                             "release 2 3 /Music/Theme", "callbacks 2 2", "mixing-channel 2 4"})
        EXPECT_TRUE(run.Has(line)) << line << "\n" << run.mOutput;
    // After the reset only the new mixing control is alive.
    EXPECT_TRUE(run.Has("pools 1 0"));
}

// All three commands run in step 2 in the order given. Stopping also ends the old mixing control,
// and its replacement gets id 4 in the same step.
TEST(AudioStepTest, StoppingAllSoundEndsEveryChannelButTheMixGoesOn)
{
    const test::ToolRun run = RunOnFixtureBanks({"--steps", "3", "--at", "1", "play /Music/Theme x2", "--at", "2",
                                                 "pauseall", "--at", "2", "resumeall", "--at", "2", "stopall"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    for (const char* line : {"PauseAllGameSound", "ResumeAllGameSound", "StopAllGameSound", "release 2 2 /Music/Theme",
                             "release 2 3 /Music/Theme", "mixing-channel 2 4"})
        EXPECT_TRUE(run.Has(line)) << line << "\n" << run.mOutput;
    EXPECT_TRUE(run.LinesStartingWith("assert").empty()) << run.mOutput;
}

// With the master at 0 the soloed channel would be inaudible, so the root bus goes to 1.000 for
// the solo and back to 0.000 afterwards. Ending the solo also releases channel 3; "solo 3 0" means
// that no channel is soloed.
TEST(AudioStepTest, ASoloRaisesASilentMasterAndItsEndRestoresIt)
{
    const test::ToolRun run =
        RunOnFixtureBanks({"--steps", "3", "--option", "MasterVolume=0", "--at", "1", "play /Music/Theme x2", "--at",
                           "2", "solo 3", "--at", "3", "endsolo"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    for (const char* line :
         {"bus 0 / 0.000", "solo 2 3", "bus 2 / 1.000", "solo 3 0", "bus 3 / 0.000", "release 3 3 /Music/Theme"})
        EXPECT_TRUE(run.Has(line)) << line << "\n" << run.mOutput;
}

// An id of 0 in a play line means that nothing started at once. The queued Storyteller line prints
// 0 in step 1 and starts in step 4, when Tessaly's line is released. The idle-only line prints 0
// too, but it is dropped and not queued.
TEST(AudioStepTest, ThePlayerSpeechQueuesRefusesWhileBusyAndInterrupts)
{
    const test::ToolRun run = RunOnFixtureBanks(
        {"--steps", "12", "--dt", "0.1", "--option", "ShowMissingSubtitles=true", "--at", "1",
         "speak-queued /VO/Tessaly_0001", "--at", "1", "speak-queued /VO/Storyteller_0001", "--at", "1",
         "speak-idle /VO/Storyteller_0002", "--at", "6", "speak-interrupt /VO/Storyteller_0002"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The queued line gets id 3 in step 4 and, at 400 ms, would last until step 8. Its release in
    // step 6 therefore shows the interruption, and the interrupting line takes id 4.
    for (const char* line :
         {"play 1 /VO/Tessaly_0001 2", "play 1 /VO/Storyteller_0001 0", "play 1 /VO/Storyteller_0002 0",
          "release 4 2 /VO/Tessaly_0001", "subtitle 4 B show Missing subtitle for: /VO/Storyteller_0001",
          "play 6 /VO/Storyteller_0002 4", "release 6 3 /VO/Storyteller_0001"})
        EXPECT_TRUE(run.Has(line)) << line << "\n" << run.mOutput;
}

TEST(AudioStepTest, TheDumpListsOneLinePerChannelWithAudioLogging)
{
    const test::ToolRun run = RunOnFixtureBanks(
        {"--steps", "2", "--option", "AudioLogging=true", "--at", "1", "play /Music/Theme x2", "--at", "2", "dump"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t start = run.IndexOf("=== Audio Debug Dump ===");
    const size_t end = run.IndexOf("=== End Audio Debug Dump ===");
    // The two marks must be in order first, because the lines below are located between them.
    ASSERT_LT(start, end) << run.mOutput;
    // The three channels are the mixing control and the two plays.
    EXPECT_LT(start, run.IndexOf("Channel Count: 3"));
    for (const char* line : {"[1] Id:  1 /Control/MixingControl, Volume = 1.00",
                             "[2] Id:  2 /Music/Theme, Volume = 1.00", "[3] Id:  3 /Music/Theme, Volume = 1.00"})
    {
        // A line that is absent has the index npos, which is not below end, so this check also
        // catches it.
        EXPECT_LT(run.IndexOf(line), end) << line << "\n" << run.mOutput;
        EXPECT_GT(run.IndexOf(line), start) << line;
    }
}

// The theme holds id 2, so the cue from step 2 gets id 3 and is soloed. The messages of steps 3
// and 4 play nothing: one path contains "..", the other names no known event.
TEST(AudioStepTest, APlayMessageOnTheDeveloperChannelPlaysTheCueAloneEvenWhilePaused)
{
    const test::ToolRun run =
        RunOnFixtureBanks({"--steps", "5", "--at", "1", "play /Music/Theme", "--at", "1", "pauseall", "--at", "2",
                           "send Play: /VO/Tessaly_0001", "--at", "3", "send Play: /VO/../Tessaly_0001", "--at", "4",
                           "send Play: /VO/Nothing_0001"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_TRUE(run.Has("ResumeAllGameSound")) << run.mOutput;
    EXPECT_TRUE(run.Has("solo 2 3")) << run.mOutput;
    // One line starts the solo and one with id 0 ends it.
    EXPECT_EQ(run.LinesStartingWith("solo ").size(), 2u) << "the line's end ends the solo; nothing else plays";
    // The 300 ms cue starts in step 2 at 0.25 s a step, so it runs out during step 3. Its end may
    // be reported in either of the next two steps.
    EXPECT_TRUE(run.Has("solo 4 0") || run.Has("solo 5 0")) << run.mOutput;
}

}  // namespace
}  // namespace vel
