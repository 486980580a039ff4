#include "Code/Helpers/Perforce.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

class PerforceTest : public testing::Test
{
protected:
    void TearDown() override { sP4Answer = nullptr; }

    // Runs one command whose client prints `answer` into a buffer of `size` bytes.
    static std::pair<uint32_t, std::string> Run(const std::string& answer, uint32_t size)
    {
        sP4Answer = [answer](const char* const*, uint32_t) { return answer; };
        std::vector<char> buffer(size, 'x');
        const char* const arguments[] = {"info"};
        const uint32_t read = RunP4Command(arguments, 1, buffer.data(), size);
        return {read, std::string(buffer.data())};
    }
};

TEST_F(PerforceTest, OutputIsCutToTheBufferAndLosesItsTrailingLineEnds)
{
    EXPECT_EQ(Run("abcde\r\n", 64), std::make_pair(7u, std::string("abcde")));
    EXPECT_EQ(Run("\n", 64), std::make_pair(1u, std::string("\n"))) << "the first byte is never removed";
    EXPECT_EQ(Run(std::string(100, 'a'), 16), std::make_pair(15u, std::string(15, 'a')));
    EXPECT_EQ(Run("", 16), std::make_pair(0u, std::string()));
}

TEST_F(PerforceTest, TheClientNameIsAskedInSeparateWords)
{
    std::vector<std::string> words;
    sP4Answer = [&words](const char* const* arguments, uint32_t count) {
        words.assign(arguments, arguments + count);
        return std::string("workspace\n");
    };
    char client[64] = {};
    GetThisP4Client(client, sizeof(client));
    EXPECT_STREQ(client, "workspace");
    EXPECT_EQ(words, (std::vector<std::string>{"-zTag", "-F", "%client%", "info"}));
}

TEST_F(PerforceTest, OnlyPlainNamesAndDatesGoBackIntoCommands)
{
    const std::pair<std::string, bool> names[] = {
        {"dev_box-01", true},  {"bad name", false},          {"", false},       {std::string(63, 'c'), true},
        {std::string(64, 'c'), false}, {"tab\tname", false}, {"at@now", false}, {"a,b", false},
        {"hash#1", false},     {"star*", false},             {"pct%x", false},  {"del\x7f", false},
    };
    for (const auto& [name, usable] : names)
        EXPECT_EQ(IsUsableP4ClientName(name), usable) << name;
    const std::pair<const char*, bool> dates[] = {
        {"2026/12/01", true}, {"2026-12-01", false}, {"2026/12/1", false}, {"", false},
        {"2026/12/01,@x", false}, {"abcd/ef/gh", false},
    };
    for (const auto& [date, valid] : dates)
        EXPECT_EQ(IsP4Date(date), valid) << date;
}

}  // namespace
}  // namespace vel
