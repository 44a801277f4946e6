#include <gtest/gtest.h>

#include <random>

#include "pairing/matching.h"

namespace selvano {
namespace {

// Whether the vertices in `mask` can all be paired, by trying every partner of
// the lowest one: exponential, fine for a dozen vertices.
bool brute_perfect(const PairGraph& g, unsigned mask) {
    if (mask == 0)
        return true;
    const int v = __builtin_ctz(mask);
    for (int w = v + 1; w < g.size(); ++w) {
        if ((mask >> w & 1u) != 0 && g.allowed(v, w) &&
            brute_perfect(g, mask & ~(1u << v) & ~(1u << w)))
            return true;
    }
    return false;
}

PairGraph random_graph(std::mt19937& rng, int n, int percent) {
    PairGraph g(n);
    std::uniform_int_distribution<int> roll(0, 99);
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            if (roll(rng) < percent)
                g.allow(a, b);
        }
    }
    return g;
}

TEST(PerfectMatcher, AgreesWithExhaustiveSearchOnSmallGraphs) {
    std::mt19937 rng(7);
    int with = 0, without = 0;
    for (int round = 0; round < 3000; ++round) {
        const int n = 2 * std::uniform_int_distribution<int>(1, 6)(rng);
        const PairGraph g = random_graph(rng, n, std::uniform_int_distribution<int>(10, 90)(rng));
        PerfectMatcher matcher(g);
        const bool expected = brute_perfect(g, (1u << n) - 1);
        ASSERT_EQ(matcher.complete(), expected) << "graph " << round;
        (expected ? with : without)++;
        if (!expected)
            continue;
        for (int v = 0; v < n; ++v) {
            ASSERT_TRUE(g.allowed(v, matcher.mate(v)));
            ASSERT_EQ(matcher.mate(matcher.mate(v)), v);
        }
        // Every tentative table is answered like the exhaustive search, and a
        // refused one leaves the matching as it was.
        const int a = std::uniform_int_distribution<int>(0, n - 1)(rng);
        for (int b = 0; b < n; ++b) {
            if (b == a)
                continue;
            const unsigned rest = ((1u << n) - 1) & ~(1u << a) & ~(1u << b);
            const bool feasible = g.allowed(a, b) && brute_perfect(g, rest);
            PerfectMatcher trial = matcher;
            ASSERT_EQ(trial.take_pair(a, b), feasible)
                << "graph " << round << " pair " << a << "-" << b;
            if (!feasible) {
                for (int v = 0; v < n; ++v)
                    ASSERT_EQ(trial.mate(v), matcher.mate(v));
            }
        }
    }
    EXPECT_GT(with, 300);
    EXPECT_GT(without, 300);
}

TEST(PerfectMatcher, OddCyclesNeedTheBlossoms) {
    // Two triangles joined by one edge (2-3): the only perfect matching uses
    // that edge, which a search without blossom shrinking can miss.
    PairGraph g(6);
    for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {0, 2}, {2, 3}, {3, 4}, {4, 5}, {3, 5}})
        g.allow(a, b);
    PerfectMatcher matcher(g);
    ASSERT_TRUE(matcher.complete());
    EXPECT_EQ(matcher.mate(2), 3);
    PerfectMatcher strands_one = matcher;
    EXPECT_FALSE(strands_one.take_pair(0, 2));  // 1 would be left without a partner
    EXPECT_TRUE(matcher.take_pair(0, 1));
    EXPECT_EQ(matcher.mate(2), 3);
    EXPECT_EQ(matcher.mate(4), 5);
}

TEST(FirstCompletePairing, TakesTheEarliestCandidateThatStillCompletes) {
    struct Case {
        const char* name;
        int n;
        std::vector<std::pair<int, int>> forbidden;
        std::vector<int> candidates;
        std::optional<std::vector<std::pair<int, int>>> expected;
    };
    const std::vector<Case> cases = {
        {"everything allowed", 4, {}, {0, 1, 2, 3}, {{{0, 1}, {2, 3}}}},
        {"revision of the table before",
         6,
         {{4, 5}},
         {0, 1, 2, 3, 4, 5},
         {{{0, 1}, {2, 4}, {3, 5}}}},
        {"candidate order of a half group", 4, {}, {2, 3, 1, 0}, {{{0, 2}, {1, 3}}}},
        {"no pairing at all", 4, {{0, 1}, {0, 2}, {0, 3}}, {0, 1, 2, 3}, std::nullopt},
        {"odd number of vertices", 3, {}, {0, 1, 2}, std::nullopt},
        {"nobody", 0, {}, {}, {{}}},
    };
    for (const Case& c : cases) {
        PairGraph g(c.n);
        for (int a = 0; a < c.n; ++a) {
            for (int b = a + 1; b < c.n; ++b) {
                if (std::find(c.forbidden.begin(), c.forbidden.end(), std::pair{a, b}) ==
                    c.forbidden.end())
                    g.allow(a, b);
            }
        }
        EXPECT_EQ(first_complete_pairing(g, list_order(c.n), c.candidates), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace selvano
