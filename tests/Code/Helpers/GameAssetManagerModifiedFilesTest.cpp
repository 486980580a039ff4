#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Perforce.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/LogCapture.h"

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
    EXPECT_EQ(Parse(prefix + ".png\n//x\n" + prefix + "Q.pn"), NameSet{})
        << "paths too short for a name are skipped, not cut past their end";
    EXPECT_EQ(Parse(""), NameSet{});
    EXPECT_EQ(Parse(prefix + std::string("A\0B.png", 7)), NameSet{}) << "a NUL would cut the name short";
}

// The client's answers by command word; every call's words are kept.
class ModifiedFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sP4Answer = [this](const char* const* arguments, uint32_t count) {
            mCalls.emplace_back(arguments, arguments + count);
            const std::string command = count > 3 ? arguments[3] : "";
            const auto answer = mAnswers.find(command);
            return answer != mAnswers.end() ? answer->second : std::string();
        };
    }
    void TearDown() override
    {
        sP4Answer = nullptr;
        ConfigOptions::AutoHotLoad = false;
    }

    bool Ran(const char* command) const
    {
        for (const std::vector<std::string>& call : mCalls)
            if (call.size() > 3 && call[3] == command)
                return true;
        return false;
    }

    std::map<std::string, std::string> mAnswers = {
        {"opened", "//depot/main/Assets/Textures/A/B.png\n"},
        {"info", "workspace\n"},
        {"changes", "2026/12/01\n"},
        {"files", "//depot/main/Assets/Textures/C/D.tga\r\n//depot/main/Assets/Textures/E.jpg"},
    };
    std::vector<std::vector<std::string>> mCalls;
    GameAssetManager mAssets;
};

TEST_F(ModifiedFilesTest, OpenedAndNewerFilesAreCollected)
{
    LogCapture log;
    mAssets.DetermineModifiedFiles();
    EXPECT_EQ(mAssets.GetModifiedTextureCount(), 3u);
    for (const char* name : {"A/B", "C/D", "E"})
        EXPECT_TRUE(mAssets.IsModifiedTexture(HashGuid(name))) << name;
    ASSERT_EQ(mCalls.size(), 4u);
    EXPECT_EQ(mCalls[0], (std::vector<std::string>{"-zTag", "-F", "%depotFile%", "opened", "-s",
                                                   "//depot/main/Assets/Textures/..."}));
    EXPECT_EQ(mCalls[2], (std::vector<std::string>{"-zTag", "-F", "%date%", "changes", "-m1",
                                                   "//depot/main/Content/Packages/1080p/....pkg@workspace"}));
    EXPECT_EQ(mCalls[3], (std::vector<std::string>{"-zTag", "-F", "%depotFile%", "files", "-e",
                                                   "//depot/main/Assets/Textures/...@2026/12/01,@now"}));
    EXPECT_TRUE(log.Contains("p4 commands took "));
}

TEST_F(ModifiedFilesTest, AnAnswerThatCannotGoBackIntoACommandStopsTheQueries)
{
    const std::pair<const char*, const char*> cases[] = {
        {"info", "bad name"}, {"info", ""}, {"changes", "yesterday"}, {"changes", ""}};
    const auto answers = mAnswers;
    for (const auto& [command, answer] : cases)
    {
        SCOPED_TRACE(answer);
        mAnswers = answers;
        mAnswers[command] = answer;
        mCalls.clear();
        GameAssetManager assets;
        assets.DetermineModifiedFiles();
        EXPECT_FALSE(Ran("files"));
        EXPECT_EQ(assets.GetModifiedTextureCount(), 1u) << "the opened files are kept";
        if (std::string(command) == "info")
        {
            EXPECT_FALSE(Ran("changes"));
        }
    }
}

TEST_F(ModifiedFilesTest, WithoutAutoHotLoadTheStartUpAsksNothing)
{
    ConfigOptions::AutoHotLoad = false;
    const bool handlesWereUp = TextureHandleManager::IsInitialized();
    GameAssetManager::Initialize(&mAssets, 0);
    EXPECT_TRUE(mCalls.empty());
    EXPECT_EQ(mAssets.GetModifiedTextureCount(), 0u);
    mAssets.Dispose();
    if (!handlesWereUp)
        TextureHandleManager::Exit();
}

}  // namespace
}  // namespace vel
