// The ranks of Runtime/LockRank.h are one list with the table in docs/tour.md, which says what each lock is for.

#include "Runtime/LockRank.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{

/// The lock of each row of the tour's table of ranks, whose numbers run from 1.
std::vector<std::string> TourRanks()
{
    std::ifstream tour(TOUR_FILE);
    EXPECT_TRUE(tour.is_open()) << TOUR_FILE;
    const std::regex row(R"(^\| (\d+) \| `(\w+)` \|)");
    std::vector<std::string> names;
    for (std::string line; std::getline(tour, line);)
    {
        if (std::smatch match; std::regex_search(line, match, row))
        {
            EXPECT_EQ(std::stoul(match[1]), names.size() + 1) << line;
            names.push_back(match[2]);
        }
    }
    return names;
}

TEST(LockRanks, AreTheTourTableInItsOrder)
{
    constexpr std::array kRanks = {
#define QV_LOCK_RANK_ENTRY(name) ELockRank::name,
        QV_LOCK_RANKS(QV_LOCK_RANK_ENTRY)
#undef QV_LOCK_RANK_ENTRY
    };
    std::vector<std::string> names;
    for (const ELockRank rank : kRanks)
    {
        names.emplace_back(LockRankName(rank));
    }
    EXPECT_EQ(TourRanks(), names);
}

} // namespace
