/*
 * Checks how GameAssetManager learns from Perforce which textures have changed. Parse covers the
 * reading of command output by itself, while the fixture runs the whole query against FakeP4,
 * which answers by command word and records the calls. The queries form a chain: opened files,
 * then the client name, then the date of a change, then the files newer than that date. An answer
 * that cannot be used in the next command ends the chain, but names found earlier stay.
 */
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Perforce.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/LogCapture.h"
#include "Support/FakeP4.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using NameSet = std::set<std::string>;

// The names are views into output, so they are copied into strings while output still lives. The
// set drops order and duplicates, so these checks say nothing about either.
NameSet Parse(const std::string& output)
{
    const std::vector<std::string_view> names = GameAssetManager::ReadModifiedTextureNames(output);
    return NameSet(names.begin(), names.end());
}

TEST(ModifiedTextureNamesTest, DepotPathsBelowTheTextureTreeBecomeNames)
{
    const std::string prefix = "//depot/main/Assets/Textures/";
    EXPECT_EQ(Parse(prefix + "A/B.png"), (NameSet{"A/B"})) << "one line without a line break";
    EXPECT_EQ(Parse(prefix + "Fx/Glow.tga"), (NameSet{"Fx/Glow"}));
    EXPECT_EQ(Parse("\r\n" + prefix + "A.png\r\n\r\nA message of the client\n" + prefix + "C/D.jpg\r"),
              (NameSet{"A", "C/D"}))
        << "blank lines and messages are skipped";
    // Below the prefix, ".png" leaves an empty name. "Q.pn" is just as long as an extension with
    // its dot, so it leaves nothing either, and "//x" is shorter than the prefix.
    EXPECT_EQ(Parse(prefix + ".png\n//x\n" + prefix + "Q.pn"), NameSet{})
        << "paths too short for a name are skipped, not cut past their end";
    EXPECT_EQ(Parse(""), NameSet{});
    // The length 7 is passed because a string made from the bare literal would end at the NUL and
    // hold just "A".
    EXPECT_EQ(Parse(prefix + std::string("A\0B.png", 7)), NameSet{}) << "a NUL would cut the name short";
}

// The client's answers by command word; every call's words are kept.
class ModifiedFilesTest : public testing::Test
{
protected:
    void SetUp() override { WriteAnswers(); }
    void TearDown() override { ConfigOptions::AutoHotLoad = false; }

    void WriteAnswers() const
    {
        for (const auto& [command, answer] : mAnswers)
            mP4.Answer(command, answer);
    }

    std::map<std::string, std::string> mAnswers = {
        {"opened", "//depot/main/Assets/Textures/A/B.png\n"},
        {"info", "workspace\n"},
        {"changes", "2026/12/01\n"},
        {"files", "//depot/main/Assets/Textures/C/D.tga\r\n//depot/main/Assets/Textures/E.jpg"},
    };
    test::FakeP4 mP4;
    GameAssetManager mAssets;
};

TEST_F(ModifiedFilesTest, OpenedAndNewerFilesAreCollected)
{
    LogCapture log;
    mAssets.DetermineModifiedFiles();
    EXPECT_EQ(mAssets.GetModifiedTextureCount(), 3u);
    for (const char* name : {"A/B", "C/D", "E"})
        EXPECT_TRUE(mAssets.IsModifiedTexture(HashGuid(name))) << name;
    // The answer "workspace" to the info query returns after the @ in calls[2], and the date
    // answered to calls[2] opens the range in calls[3].
    const std::vector<std::vector<std::string>> calls = mP4.Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"-zTag", "-F", "%depotFile%", "opened", "-s",
                                                  "//depot/main/Assets/Textures/..."}));
    EXPECT_EQ(calls[2], (std::vector<std::string>{"-zTag", "-F", "%date%", "changes", "-m1",
                                                  "//depot/main/Content/Packages/1080p/....pkg@workspace"}));
    EXPECT_EQ(calls[3], (std::vector<std::string>{"-zTag", "-F", "%depotFile%", "files", "-e",
                                                  "//depot/main/Assets/Textures/...@2026/12/01,@now"}));
    EXPECT_TRUE(log.Contains("p4 commands took "));
}

TEST_F(ModifiedFilesTest, AnAnswerThatCannotGoBackIntoACommandStopsTheQueries)
{
    const std::pair<const char*, const char*> cases[] = {
        {"info", "bad name"}, {"info", ""}, {"changes", "yesterday"}, {"changes", ""}};
    // Each round overwrites one answer, so the good set is kept here and restored first; otherwise
    // the bad client name would still stand when the dates are tried.
    const auto answers = mAnswers;
    for (const auto& [command, answer] : cases)
    {
        SCOPED_TRACE(answer);
        test::FakeP4 p4;
        mAnswers = answers;
        mAnswers[command] = answer;
        for (const auto& [word, text] : mAnswers)
            p4.Answer(word, text);
        GameAssetManager assets;
        assets.DetermineModifiedFiles();
        const auto ran = [&p4](const char* word) {
            for (const std::vector<std::string>& call : p4.Calls())
                if (call.size() > 3 && call[3] == word)
                    return true;
            return false;
        };
        EXPECT_FALSE(ran("files"));
        EXPECT_EQ(assets.GetModifiedTextureCount(), 1u) << "the opened files are kept";
        // A bad client name already stops the changes query. A bad date comes from that query, so
        // there just the files query is missing.
        if (std::string(command) == "info")
        {
            EXPECT_FALSE(ran("changes"));
        }
    }
}

TEST_F(ModifiedFilesTest, WithoutAutoHotLoadTheStartUpAsksNothing)
{
    ConfigOptions::AutoHotLoad = false;
    // Initialize may bring up the handle table. It is shut down at the end just when this test
    // found it down, and after Dispose, which still has handles to give back.
    const bool handlesWereUp = TextureHandleManager::IsInitialized();
    GameAssetManager::Initialize(&mAssets, 0);
    EXPECT_TRUE(mP4.Calls().empty());
    EXPECT_EQ(mAssets.GetModifiedTextureCount(), 0u);
    mAssets.Dispose();
    if (!handlesWereUp)
        TextureHandleManager::Exit();
}

}  // namespace
}  // namespace vel
