#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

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

// Whether the vertices of `mask` can be matched among themselves so that each
// one in `needy` has a partner (the others may stay alone).
bool brute_cover(const PairGraph& g, unsigned mask, unsigned needy) {
    if ((mask & needy) == 0)
        return true;
    const int v = __builtin_ctz(mask & needy);
    for (int w = 0; w < g.size(); ++w) {
        if (w != v && (mask >> w & 1u) != 0 && g.allowed(v, w) &&
            brute_cover(g, mask & ~(1u << v) & ~(1u << w), needy))
            return true;
    }
    return false;
}

unsigned range_mask(int first, int end) {
    return ((1u << end) - 1) & ~((1u << first) - 1);
}

// Cliques with a few pairs across: the refusals there leave barriers behind.
PairGraph walled_graph(std::mt19937& rng, int n) {
    PairGraph g(n);
    const int walls = std::uniform_int_distribution<int>(2, 3)(rng);
    std::vector<int> wall(static_cast<size_t>(n));
    for (int v = 0; v < n; ++v)
        wall[static_cast<size_t>(v)] = std::uniform_int_distribution<int>(0, walls - 1)(rng);
    std::sort(wall.begin(), wall.end());
    std::uniform_int_distribution<int> roll(0, 99);
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            if (wall[static_cast<size_t>(a)] == wall[static_cast<size_t>(b)] ? roll(rng) < 90
                                                                             : roll(rng) < 4)
                g.allow(a, b);
        }
    }
    return g;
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

// One matcher asked over and over as the pairings ask it: groups enlarged by
// the vertices after them, groups started again earlier with the tables
// formed there, tentative tables refused and taken, covers asked. Every
// answer must be the exhaustive search's, also when it comes from what an
// earlier refusal proved.
TEST(PerfectMatcher, AnswersStayExactWhenTheMatcherIsKeptFromStepToStep) {
    std::mt19937 rng(11);
    int pairable = 0, refused = 0, covered = 0, not_covered = 0;
    for (int round = 0; round < 1500; ++round) {
        const int n = 2 * std::uniform_int_distribution<int>(2, 7)(rng);
        const PairGraph g =
            round % 2 == 0 ? walled_graph(rng, n)
                           : random_graph(rng, n, std::uniform_int_distribution<int>(20, 80)(rng));
        PerfectMatcher matcher(g);
        const std::string where = "graph " + std::to_string(round);
        // The walk of the enlargements: a group grows to the end, then starts
        // again two places earlier, seeded with a matching of what it had before.
        int first = 2 * std::uniform_int_distribution<int>(0, n / 2 - 1)(rng);
        int end = first + 2;
        matcher.set_window(first, end);
        for (int step = 0; step < n; ++step) {
            const bool expected = brute_perfect(g, range_mask(first, end));
            ASSERT_EQ(matcher.complete(), expected) << where << " group " << first << "-" << end;
            if (expected) {
                ++pairable;
                break;
            }
            ++refused;
            if (end + 2 <= n) {
                end += 2;
                matcher.extend_window(end);
            } else if (first >= 2) {
                first -= 2;
                end = first + 4;
                matcher.set_window(first, end);
                if (g.allowed(first, first + 1))
                    matcher.seed(first, first + 1);
            } else {
                break;
            }
        }
        if (!brute_perfect(g, range_mask(first, end)) || first == end)
            continue;
        // Tentative tables and covers on the group's perfect matching.
        unsigned left = range_mask(first, end);
        while (left != 0) {
            const int a = __builtin_ctz(left);
            std::vector<int> order;
            for (int b = 0; b < n; ++b) {
                if (b != a && (left >> b & 1u) != 0)
                    order.push_back(b);
            }
            std::shuffle(order.begin(), order.end(), rng);
            for (int b : order) {
                const unsigned rest = left & ~(1u << a) & ~(1u << b);
                if (rest != 0) {
                    // Cover the vertices placed before a random limit, with four out.
                    const int x = order[static_cast<size_t>(std::uniform_int_distribution<int>(
                        0, static_cast<int>(order.size()) - 1)(rng))];
                    std::vector<int> places(static_cast<size_t>(n));
                    for (int v = 0; v < n; ++v)
                        places[static_cast<size_t>(v)] = (v * 7 + round) % n;
                    const int limit = std::uniform_int_distribution<int>(0, n)(rng);
                    unsigned needy = 0;
                    for (int v = 0; v < n; ++v) {
                        if (places[static_cast<size_t>(v)] < limit)
                            needy |= 1u << v;
                    }
                    const unsigned mask = left & ~(1u << a) & ~(1u << x);
                    const bool can = brute_cover(g, mask, needy);
                    ASSERT_EQ(matcher.covers({a, x}, places, limit), can)
                        << where << " cover without " << a << "," << x << " below " << limit;
                    (can ? covered : not_covered)++;
                }
                const bool feasible = g.allowed(a, b) && brute_perfect(g, rest);
                ASSERT_EQ(matcher.take_pair(a, b), feasible) << where << " pair " << a << "-" << b;
                if (feasible) {
                    left = rest;
                    break;
                }
            }
        }
    }
    EXPECT_GT(pairable, 300);
    EXPECT_GT(refused, 300);
    EXPECT_GT(covered, 300);
    EXPECT_GT(not_covered, 300);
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
