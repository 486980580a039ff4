// The sound browser: its cue tree, its filter, its messages (handled directly and through the
// developer channel) and its drawing in a headless ImGui frame, on the fixture banks.
#include "Code/Audio/ImSoundBrowser.h"

#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Audio/SoundBrowserChannel.h"
#include "Code/Debug/ConfigOptions.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/ImGuiCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace vel
{
namespace
{

// Gives each test a ready audio session, a headless ImGui and a browser in its initial state.
class ImSoundBrowserTest : public ::testing::Test
{
protected:
    ImSoundBrowserTest()
    {
        // The browser is one shared instance, so a selection or filter left by one test would
        // reach the next. The search mode is static: assigning a new object does not touch it, and
        // it needs its own reset.
        Browser() = ImSoundBrowser();
        ImSoundBrowser::sSearchMode = 0;
        mAudio.StartReady();
    }
    // The body runs before the members are destroyed, so the audio session still exists while the
    // browser is reset.
    ~ImSoundBrowserTest() override
    {
        Browser() = ImSoundBrowser();
        ImSoundBrowser::sSearchMode = 0;
    }

    static ImSoundBrowser& Browser() { return ImSoundBrowser::Instance(); }

    // Names of a node's children, in order.
    static std::vector<std::string> ChildNames(const CueNode* node)
    {
        std::vector<std::string> names;
        for (const CueNode* child = node->mFirstChild; child != nullptr; child = child->mNextSibling)
            names.emplace_back(child->mName);
        return names;
    }

    // Returns null when no child has the name. The node itself must not be null, so nested calls
    // rely on every level above being there.
    static const CueNode* Child(const CueNode* node, const char* name)
    {
        for (const CueNode* child = node->mFirstChild; child != nullptr; child = child->mNextSibling)
        {
            if (std::strcmp(child->mName, name) == 0)
                return child;
        }
        return nullptr;
    }

    std::string Frame()
    {
        return mImGui.Frame([] {
            // Applies to the next window begun, so it has to come before Begin.
            ImGui::SetNextWindowSize(ImVec2(800.0f, 1000.0f));
            ImGui::Begin("browser");
            Browser().Draw();
            ImGui::End();
        });
    }

    static int32_t SoloedId() { return AudioManager::mSoloChannelId; }

    test::AudioSession mAudio;
    test::ImGuiCapture mImGui;
};

TEST_F(ImSoundBrowserTest, NamesAreFiledBySegmentAndVoiceLinesUnderTheirSpeaker)
{
    // Given out of order on purpose, since the tree has to sort them. A voice line is filed under
    // the part of its last segment before the underscore, and a leaf keeps the full cue name.
    const CueNode* root =
        BuildCueTree({"/VO/Tessaly_0002", "/SFX/Door/Open", "/VO/Tessaly_0001", "/Music/Theme", "/VO/Sub/Line_01"});
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->mName, "Root");
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Music", "SFX", "VO"})) << "sorted names";
    const CueNode* tessaly = Child(Child(root, "VO"), "Tessaly");
    ASSERT_NE(tessaly, nullptr);
    EXPECT_EQ(ChildNames(tessaly), (std::vector<std::string>{"/VO/Tessaly_0001", "/VO/Tessaly_0002"}));
    // The root has depth 0, VO 1, Tessaly 2 and the line itself 3.
    EXPECT_EQ(tessaly->mFirstChild->mDepth, 3);
    EXPECT_EQ(ChildNames(Child(Child(Child(root, "VO"), "Sub"), "Line")), std::vector<std::string>{"/VO/Sub/Line_01"});
    // The root, Music and SFX and VO, Door, Tessaly, Sub and Line make 8 nodes; the five cues add
    // a leaf each.
    EXPECT_EQ(GetCueNodesCreated(), 13u);
}

TEST_F(ImSoundBrowserTest, NoNodeIsPlacedBeyondTheArrayAndTheRestAreLeftOut)
{
    std::vector<std::string> names;
    // Starting at 100000 keeps the numbers equally long. Together with the root and the Many node
    // these names would need MAX_CUE_NODES + 2 nodes, so two of them find no place.
    for (uint32_t i = 0; i < MAX_CUE_NODES; ++i)
        names.push_back("/Many/" + std::to_string(100000 + i));
    test::AssertRecorder asserts;
    const CueNode* root = BuildCueTree(names);
    EXPECT_EQ(GetCueNodesCreated(), MAX_CUE_NODES);
    // Two names are left out, yet the assert is raised once.
    EXPECT_EQ(asserts.Count(), 1u);
    EXPECT_TRUE(asserts.Saw("s_nodesCreated < MAX_CUE_NODES"));
    EXPECT_EQ(ChildNames(Child(root, "Many")).size(), MAX_CUE_NODES - 2) << "the root and the segment node";
    // Building again replaces the tree. This name has 121 characters, and the last byte of the
    // node's buffer is kept for the terminating zero.
    BuildCueTree({std::string(120, 'x').insert(0, "/")});
    EXPECT_EQ(std::strlen(GetCueTreeRoot()->mFirstChild->mName), CueNode::kNameSize - 1) << "a long name is cut";
}

TEST_F(ImSoundBrowserTest, TheFilterIgnoresAsciiCaseAndTheTextModeOnlyLooksAtVoiceLines)
{
    struct Case
    {
        int32_t mMode;
        const char* mName;
        const char* mFilter;
        bool mMatches;
    };
    // In mode 0 an empty filter matches, and a filter longer than the name does not, even if the
    // name is its beginning. Modes 1 and 2 turn down a sound effect although its name holds the
    // text.
    const Case cases[] = {
        {0, "/SFX/Door/Open", "door", true},  {0, "/SFX/Door/Open", "DOOR/op", true},
        {0, "/SFX/Door/Open", "", true},      {0, "/SFX/Door/Open", "doors", false},
        {0, "/SFX/Do", "/SFX/Door", false},   {1, "/SFX/Door/Open", "door", false},
        {1, "/VO/Tessaly_0001", "zzz", false}, {2, "/SFX/Door/Open", "door", false},
    };
    for (const Case& c : cases)
    {
        ImSoundBrowser::sSearchMode = c.mMode;
        EXPECT_EQ(MatchesFilter(c.mName, c.mFilter), c.mMatches) << c.mMode << " " << c.mName << " " << c.mFilter;
    }
}

TEST_F(ImSoundBrowserTest, APlayMessageOfAListedCueSelectsItAndPlaysItAlone)
{
    // A second sound is playing, so the solo has something to pause.
    const int32_t other = test::AudioSession::Cue("/SFX/Engine/Loop").Play();
    const std::vector<std::string> cues = AudioManager::GetAllCueNames();
    // The size passed on counts the bytes after the embedded zero too; the handler must end the
    // cue name at that zero.
    const char message[] = "Play: /SFX/Door/Open\0ignored after the zero";
    Browser().HandleMessage(message, sizeof(message), cues);
    EXPECT_EQ(Browser().mSelection, "/SFX/Door/Open");
    EXPECT_TRUE(Browser().mExternalSelection);
    ASSERT_GT(Browser().mPlayingChannelId, 0);
    EXPECT_EQ(SoloedId(), Browser().mPlayingChannelId);
    EXPECT_TRUE(AudioManager::IsSoundPaused(other));

    Browser().StopCue();
    EXPECT_FALSE(AudioManager::IsSoloActive());
    // -1 stands for a stopped cue, while a browser that has played nothing yet holds 0.
    EXPECT_EQ(Browser().mPlayingChannelId, -1);
    EXPECT_FALSE(AudioManager::IsSoundPaused(other));
}

TEST_F(ImSoundBrowserTest, MessagesThatNameNoCueOrClimbPathsPlayNothing)
{
    // The names with ".." and a backslash are in the list themselves, so they are refused for
    // their form and not because they are unknown.
    const std::vector<std::string> cues = {"/SFX/Door/Open", "/VO/../Door", "/VO/A\\B"};
    // The prefix must match exactly, colon and space included.
    for (const char* message : {"Play: /SFX/Nothing", "Play: /VO/../Door", "Play: /VO/A\\B", "Select /SFX/Door/Open",
                                "Play:/SFX/Door/Open", ""})
    {
        Browser().HandleMessage(message, std::strlen(message), cues);
        EXPECT_TRUE(Browser().mSelection.empty()) << message;
        EXPECT_EQ(Browser().mPlayingChannelId, 0) << message;
    }
}

TEST_F(ImSoundBrowserTest, TheDeveloperChannelIsPrivateAndPlaysTheFirstWaitingMessageEvenWhilePaused)
{
    // The browser has to update once so that its socket exists before the path is looked up.
    Browser().Update();
    const std::string path = SoundBrowserChannel::GetSocketPath(false);
    struct stat status = {};
    ASSERT_EQ(stat(path.c_str(), &status), 0) << path;
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    // Read and write for the owner, nothing for group and others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    AudioManager::PauseAllGameSound();
    ASSERT_TRUE(SoundBrowserChannel::Send("Play: /GUI/Click"));
    ASSERT_TRUE(SoundBrowserChannel::Send("Play: /SFX/Door/Open"));
    // Send itself refuses a message one byte over the limit, so this one never joins the two that
    // wait.
    EXPECT_FALSE(SoundBrowserChannel::Send(std::string(SoundBrowserChannel::kMaxMessageBytes + 1, 'x')));
    Browser().Update();
    EXPECT_EQ(Browser().mSelection, "/GUI/Click") << "only the first of the poll";
    ASSERT_GT(SoloedId(), 0);
    EXPECT_STREQ(AudioManager::FindChannel(SoloedId())->mCue.mName.c_str(), "/GUI/Click");
    AudioEngine::ChannelGroup master;
    AudioManager::mFmodCoreSystemPtr.getMasterChannelGroup(&master);
    // Starts as true, so a call that wrote nothing would fail the check.
    bool paused = true;
    master.getPaused(&paused);
    EXPECT_FALSE(paused) << "the browser resumes all sound to be heard";
    Browser().Update();
    EXPECT_EQ(Browser().mSelection, "/GUI/Click") << "the second was read and dropped with the first";
}

// The channel is polled every frame; that it has nothing is logged once, and again after a message.
TEST_F(ImSoundBrowserTest, AQuietChannelIsLoggedOnceUntilAMessageComes)
{
    LogCapture capture;
    for (int poll = 0; poll < 3; ++poll)
        Browser().Update();
    // Zero is allowed as well, for a line logged before the capture began; the number serves as
    // the baseline for the last check.
    const size_t quiet = capture.Count("Waiting for a message...");
    EXPECT_LE(quiet, 1u);
    ASSERT_TRUE(SoundBrowserChannel::Send("Play: /GUI/Click"));
    // One poll takes the message, the first empty poll after it logs the line again, and the
    // remaining ones stay silent.
    for (int poll = 0; poll < 4; ++poll)
        Browser().Update();
    EXPECT_EQ(capture.Count("Waiting for a message..."), quiet + 1);
}

TEST_F(ImSoundBrowserTest, AMessageLongerThanTheLimitIsDroppedUnread)
{
    Browser().Update();
    const std::string path = SoundBrowserChannel::GetSocketPath(false);
    // A plain socket goes around the size check in Send, so the long message really reaches the
    // browser.
    const int sender = socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(sender, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    std::string message = "Play: /SFX/Door/Open";
    // Padded with spaces to exactly one byte over the limit.
    message.resize(SoundBrowserChannel::kMaxMessageBytes + 1, ' ');
    // A datagram is sent whole or not at all, so the full size returned here proves that the
    // message was delivered and that the reader dropped it.
    ASSERT_EQ(sendto(sender, message.data(), message.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address)),
              static_cast<ssize_t>(message.size()));
    close(sender);
    Browser().Update();
    EXPECT_TRUE(Browser().mSelection.empty());
}

TEST_F(ImSoundBrowserTest, AMusicCueGetsTheChosenStemsAndItsSection)
{
    Browser().mStemVocals = true;
    Browser().mStemDrums = true;
    Browser().mMusicSection = 2;
    Browser().PlayCue("/Music/Theme");
    const int32_t id = Browser().mPlayingChannelId;
    ASSERT_GT(id, 0);
    const auto& set = AudioManager::mSetParameters[id];
    // The one vocals switch sets two parameters, Vocals and Vocals2.
    for (const char* name : {"Vocals", "Vocals2", "Drums", "Section"})
        EXPECT_EQ(set.count(name), 1u) << name;
    // Stems that were not chosen are not written at all, rather than written as 0.
    EXPECT_EQ(set.count("Guitar") + set.count("Bass"), 0u);
    EXPECT_FLOAT_EQ(AudioManager::GetSoundCueValue(id, "Section"), 2.0f);

    Browser().PlayCue("Music");
    EXPECT_EQ(Browser().mPlayingChannelId, id) << "a tree segment is no cue";
    // With the solo already ended, StopCue must still stop the cue and clear its id.
    AudioManager::EndSolo();
    Browser().StopCue();
    EXPECT_EQ(Browser().mPlayingChannelId, -1);
}

TEST_F(ImSoundBrowserTest, TheTreeShowsTheCuesAndAFilterOpensOnlyTheWayToItsMatches)
{
    BuildCueTree(AudioManager::GetAllCueNames());
    std::string shown = Frame();
    for (const char* text : {"Filter:", "Clear Filter", "Cue Name", "Collapse All", "Load DEV bank", "Music Section",
                             "SFX", "GUI", "Music"})
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
    EXPECT_NE(shown.find("/GUI/Click"), std::string::npos) << "the capture's log opens every tree node";

    // In capitals, so the drawn tree is checked for ignoring case too.
    std::strcpy(Browser().mFilter, "DOOR");
    Browser().mExternalSelection = true;
    shown = Frame();
    EXPECT_NE(shown.find("/SFX/Door/Open"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("/GUI/Click"), std::string::npos);
    // The line break matters: the label "Music Section" is drawn with any filter, and only the
    // tree node ends right after the word.
    EXPECT_EQ(shown.find("Music\n"), std::string::npos);

    ImSoundBrowser::sSearchMode = 1;
    Browser().mExternalSelection = true;
    shown = Frame();
    EXPECT_EQ(shown.find("/SFX/Door/Open"), std::string::npos) << "text mode looks at voice lines only";
}

TEST_F(ImSoundBrowserTest, BeforeAudioIsReadyThePaneSaysItIsLoading)
{
    // The session is stopped before the frame is drawn, so the pane has no cues to work with.
    mAudio.Stop();
    EXPECT_NE(Frame().find("Loading Audio..."), std::string::npos);
}

}  // namespace
}  // namespace vel
