/*
 * Checks a ranking that groups items by a key taken from each one, counts the groups and sorts
 * them by falling count, with ties settled by the smaller id.
 */
#include "Code/Helpers/RankWorstOffenders.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{

TEST(RankWorstOffenders, RanksByCountThenByTheSmallerIdNumber)
{
    const HashGuid crate("RankCrate");
    const HashGuid barrel("RankBarrel");
    const HashGuid lamp("RankLamp");
    // Crate appears three times, lamp twice and barrel once, in mixed order, so neither first
    // appearance nor adjacency can produce the expected ranking.
    std::vector<HashGuid> items = {lamp, crate, barrel, crate, lamp, crate};
    const auto ranking = RankWorstOffenders(Span<HashGuid>(items.data(), items.size()), [](HashGuid key) { return key; });

    ASSERT_EQ(ranking.size(), 3u);
    EXPECT_EQ(ranking[0].mKey, crate);
    EXPECT_EQ(ranking[0].mCount, 3u);
    EXPECT_EQ(ranking[1].mKey, lamp);
    EXPECT_EQ(ranking[2].mKey, barrel);
}

TEST(RankWorstOffenders, EqualCountsComeInAscendingIdOrderAndAnEmptySpanGivesNothing)
{
    const HashGuid first("RankTieFirst");
    const HashGuid second("RankTieSecond");
    std::vector<HashGuid> items = {second, first};
    const auto ranking = RankWorstOffenders(Span<HashGuid>(items.data(), items.size()), [](HashGuid key) { return key; });
    ASSERT_EQ(ranking.size(), 2u);
    // Which name gets the smaller id depends on the hash, so the ids are compared with each other
    // instead of expecting a given name first.
    EXPECT_LT(ranking[0].mKey.GetId(), ranking[1].mKey.GetId());

    EXPECT_TRUE(RankWorstOffenders(Span<HashGuid>(), [](HashGuid key) { return key; }).empty());
}

}  // namespace
}  // namespace vel
