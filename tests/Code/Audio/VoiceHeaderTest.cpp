/*
 * Parses short header texts and checks the line map, the variation bags, the folded names and the
 * reported faults that come out. Each text is built to reach one parsing rule, and results are
 * read back by interning the folded key, since both maps are keyed by HashGuid. A wrong fold
 * therefore shows up as a missing line as well as in the direct folding test.
 */
#include "Code/Audio/VoiceHeader.h"

#include "Support/AssertRecorder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vel
{
namespace
{

// Gives -1 for an absent key. That stays unambiguous while the texts here use indices from 0 up.
int32_t LineOf(const VoiceHeader& header, const char* key)
{
    const auto found = header.mLines.find(HashGuid::Intern(key));
    return found == header.mLines.end() ? -1 : found->second;
}

TEST(VoiceHeaderTest, VariationsShareTheBagOfTheirBaseLine)
{
    // The first two lines hold one space each and leave no entry. The line with index 1 ends in a
    // carriage return and line feed, which must not spoil its number.
    const VoiceHeader header = ParseVoiceHeader("#ifndef VO_H\n#define VO_H\n"
                                                "#define TESSALYFIELD_0134 0\n"
                                                "#define TESSALYFIELD_01341 1\r\n"
                                                "#define TESSALYFIELD_01342 2\n",
                                                "VO/Tessaly.txt");
    EXPECT_EQ(header.mLines.size(), 3u) << "directive lines with fewer than two spaces are skipped";
    EXPECT_EQ(LineOf(header, "/VO/TessalyField_0134"), 0);
    EXPECT_EQ(LineOf(header, "/VO/TessalyField_01341"), 1);
    EXPECT_EQ(LineOf(header, "/VO/TessalyField_01342"), 2);
    ASSERT_EQ(header.mVariations.size(), 1u);
    // Sorted on a copy because the order inside a bag is not part of what is checked.
    std::vector<int32_t> bag = header.mVariations.at(HashGuid::Intern("/VO/TessalyField_0134")).mIndices;
    std::sort(bag.begin(), bag.end());
    EXPECT_EQ(bag, (std::vector<int32_t>{0, 1, 2}));
}

TEST(VoiceHeaderTest, NamesFoldToTheCueNamesCase)
{
    const struct
    {
        const char* mName;
        const char* mKey;
    } cases[] = {
        {"TESSALYFIELD_0134", "/VO/TessalyField_0134"},
        {"TESSALYKEEPSAKE_0007", "/VO/TessalyKeepsake_0007"},
        {"NARRATORLINE", "/VO/Narratorline"},
        {"STORYTELLER_0001_ALT", "/VO/Storyteller_0001_ALT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldVoiceLineKey(c.mName), c.mKey) << c.mName;
}

TEST(VoiceHeaderTest, FaultsAreReportedAndTheLinesKeptAsRead)
{
    test::AssertRecorder asserts;
    // Index 5 arrives when no line has been read, hence "0 != 5" below. The third text line
    // repeats the first key with index 2, and the last lacks its line break.
    const VoiceHeader header = ParseVoiceHeader("#define NPC2_0001 5\n"
                                                "NOT A DEFINE 1\n"
                                                "#define NPC2_0001 2\n"
                                                "#define LAST_0001 3",
                                                "VO/Npc.txt");
    EXPECT_TRUE(asserts.Saw("0 != 5, numSubSounds and index mismatch, check for gaps in VO.h and/or rebuild VO banks."));
    EXPECT_TRUE(asserts.Saw("Are you sure that this is a proper VO header file? (VO/Npc.txt)"));
    EXPECT_EQ(LineOf(header, "/VO/Npc2_0001"), 5) << "the first line of a key wins";
    EXPECT_EQ(LineOf(header, "/VO/A define"), 1) << "the name lies between the first and the last space";
    EXPECT_EQ(LineOf(header, "/VO/Last_0001"), -1) << "a last line without a line break is lost";
    EXPECT_TRUE(header.mVariations.empty()) << "a digit before the line number makes no variation";
}

}  // namespace
}  // namespace vel
