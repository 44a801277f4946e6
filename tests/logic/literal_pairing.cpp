/*
 * Pairing searches written as explicit step machines. literal_swiss, literal_half and
 * literal_dubov fill a slot array two numbers per table, and backtrack when a seeker finds no
 * opponent it has not met. Each reports paired, failed or over_budget through LiteralOutcome.
 * Slots holds the array and its filled count k, and Budget counts candidate checks so a search
 * stops at a limit. Groups assigns score groups by participant number and can enlarge a group that
 * cannot be paired. finish seats the bye of an odd list last and turns the array into the result.
 */
#include "literal_pairing.h"

#include <algorithm>

#include "core/cp1250.h"
#include "pairing/round_table.h"

namespace selvano::test {
namespace {

// spend counts one step and allows it while the count stays within limit: with limit 3 the fourth
// call returns false, and the outcome then reports 4 steps.
struct Budget {
    long limit;
    long steps = 0;
    bool spend() { return ++steps <= limit; }
};

// Only the first k entries count as filled, so lowering k drops tables without clearing the values
// beyond it.
class Slots {
  public:
    explicit Slots(size_t n) : slots(n, kEmptySlot) {}
    bool filled(int number) const {
        for (int i = 0; i < k; ++i) {
            if (slots[static_cast<size_t>(i)] == number)
                return true;
        }
        return false;
    }
    void put(int number) { slots[static_cast<size_t>(k++)] = number; }
    int at(int i) const { return slots[static_cast<size_t>(i)]; }
    std::vector<int> slots;
    int k = 0;
};

// Position in the tournament's list, or -1 for a number not in it.
int list_index(const tournament_& t, int number) {
    for (size_t i = 0; i < t.participants.size(); ++i) {
        if (t.participants[i]->number == number)
            return static_cast<int>(i);
    }
    return -1;
}

// With an odd count the bye takes the last slot; any slot still holding kEmptySlot after that
// means the search left someone unseated, reported as failed with the given message.
LiteralOutcome finish(const tournament_& t, Slots& s, int bye, const std::string& failure,
                      long steps) {
    LiteralOutcome out;
    out.steps = steps;
    const size_t n = t.participants.size();
    if (n % 2 == 1)
        s.slots[n - 1] = bye;
    if (std::find(s.slots.begin(), s.slots.end(), kEmptySlot) != s.slots.end()) {
        out.kind = LiteralOutcome::failed;
        out.message = failure;
        return out;
    }
    out.kind = LiteralOutcome::paired;
    out.pairs = s.slots;
    return out;
}

LiteralOutcome fail(const std::string& message, long steps) {
    LiteralOutcome out;
    out.kind = LiteralOutcome::failed;
    out.message = message;
    out.steps = steps;
    return out;
}

LiteralOutcome over(long steps) {
    LiteralOutcome out;
    out.kind = LiteralOutcome::over_budget;
    out.steps = steps;
    return out;
}

// The group array and its operations, walking the list with the bye skipped.
class Groups {
  public:
    // value is indexed by participant number, so it is sized one past the largest number; numbers
    // outside the walk keep group 0.
    Groups(const tournament_& t, int bye) : t_(t), bye_(bye) {
        int largest = 0;
        for (const auto& p : t.participants)
            largest = std::max(largest, p->number);
        value.assign(static_cast<size_t>(largest) + 1, 0);
    }
    // Rebuilt on every call, in list order with the bye left out; every group operation below
    // works on this order.
    std::vector<const participant_*> walk() const {
        std::vector<const participant_*> list;
        for (const auto& p : t_.participants) {
            if (p->number != bye_)
                list.push_back(p.get());
        }
        return list;
    }
    int& of(int number) { return value[static_cast<size_t>(number)]; }
    int& of(const participant_* p) { return of(p->number); }

    // A new group starts when a participant is range or more big points below the first of the
    // current group: with range 2 and big points 6,5,4,4,3 the groups are 1,1,2,2,2.
    void form(int range) {
        const auto list = walk();
        if (list.empty())
            return;
        int top = list.front()->big_points;
        int g = 1;
        for (const participant_* p : list) {
            if (top - p->big_points >= range) {
                ++g;
                top = p->big_points;
            }
            of(p) = g;
        }
    }
    // If the first two fall in different groups, the leader joins the second's group.
    void leader_to_second() {
        const auto list = walk();
        if (list.size() >= 2 && of(list[1]) != of(list[0]))
            of(list[0]) = of(list[1]);
    }
    // run counts the current group's members so far. At a boundary after an odd run, rule 0 pulls
    // cur back into prev's group and any other rule pushes prev into cur's. For groups 1,2,2,2,
    // rule 0 gives 1,1,2,2 and another rule gives 2,2,2,2. A run of 0 makes the next participant
    // start a fresh count, and the run at the list's end is left as it is.
    void even_out(int rule) {
        const auto list = walk();
        if (list.empty())
            return;
        const participant_* prev = list[0];
        int run = 1;
        for (size_t i = 1; i < list.size(); ++i) {
            const participant_* cur = list[i];
            if (of(cur) == of(prev) || run == 0) {
                run = run + 1;
            } else if (run % 2 == 0) {
                run = 1;
            } else if (rule == 0) {
                of(cur) = of(prev);
                run = 0;
            } else {
                of(prev) = of(cur);
                run = 2;
            }
            prev = cur;
        }
    }
    int size(int g) {
        int n = 0;
        for (const participant_* p : walk())
            n += of(p) == g ? 1 : 0;
        return n;
    }
    // pos counts members of g in walk order; the result is nullptr when pos is negative or past
    // the last member.
    const participant_* member(int g, int pos) {
        if (pos < 0)
            return nullptr;
        int i = 0;
        for (const participant_* p : walk()) {
            if (of(p) == g) {
                if (i == pos)
                    return p;
                ++i;
            }
        }
        return nullptr;
    }
    // Index of x among the members of its own group, or -1 when x is not in the walk, as for the
    // bye.
    int position(const participant_* x) {
        int i = 0;
        for (const participant_* p : walk()) {
            if (p == x)
                return i;
            if (of(p) == of(x))
                ++i;
        }
        return -1;
    }
    // -1 for none
    int next_candidate(int g, int pos) {
        // The order starts at the middle member h, goes on to the last member, then jumps to h-1
        // and goes back to 0. With 6 members it runs 3,4,5,2,1,0 and then -1; a single member
        // gives -1 at once.
        const int f = size(g);
        const int h = f / 2;
        if (pos >= h)
            return pos == f - 1 ? h - 1 : pos + 1;
        return pos - 1;  // after 0 there is none (-1)
    }
    // Where pairing resumes after an enlargement: the walk index of the group's first member and
    // that participant, with ok false when no group could grow.
    struct Restart {
        bool ok = false;
        int position = 0;
        const participant_* participant = nullptr;
    };
    // The one or two participants right after the group's last member join it. When the group
    // already reaches the end of the list, the group just before it is enlarged instead, and group
    // 1 reaching the end fails.
    Restart enlarge(int g) {
        const auto list = walk();
        size_t first = 0;
        while (first < list.size() && of(list[first]) != g)
            ++first;
        size_t last = first;
        for (size_t i = first; i < list.size(); ++i) {
            if (of(list[i]) == g)
                last = i;
        }
        if (last + 1 < list.size()) {
            of(list[last + 1]) = g;
            if (last + 2 < list.size())
                of(list[last + 2]) = g;
            return {true, static_cast<int>(first), list[first]};
        }
        if (g == 1)
            return {};
        return enlarge(of(list[first - 1]));
    }

    std::vector<int> value;

  private:
    const tournament_& t_;
    int bye_;
};

struct DubovEntry {
    const participant_* participant;
    int tour_rank;
    int aro;
};

// Average opponent rank times 100, truncated, with the sum kept in long long. For example,
// opponents ranked 150 and 161 give 15550, and no games give 0.
int literal_aro(const participant_& p) {
    if (p.games == 0)
        return 0;
    long long sum = 0;
    for (int g = 0; g < p.games; ++g)
        sum += p.history[static_cast<size_t>(g)].opponent_rank;
    return static_cast<int>(sum * 100 / p.games);
}

// Repeatedly takes the first entry with the best key.
template <typename Better>
std::vector<DubovEntry> select_in_order(std::vector<DubovEntry> rest, Better better) {
    // A later entry replaces the best only when strictly better, so ties keep their input order.
    std::vector<DubovEntry> ordered;
    while (!rest.empty()) {
        size_t best = 0;
        for (size_t i = 1; i < rest.size(); ++i) {
            if (better(rest[i], rest[best]))
                best = i;
        }
        ordered.push_back(rest[best]);
        rest.erase(rest.begin() + static_cast<long>(best));
    }
    return ordered;
}

}  // namespace

// walk seats the next unseated participant as seeker. search gives it the first candidate from
// `from` on, in list order, that is not itself, the bye, already seated or a former opponent.
// backtrack undoes a table when search finds nobody, and end finishes. Each candidate examined
// costs one budget step.
LiteralOutcome literal_swiss(const tournament_& t, int bye, long limit) {
    const std::string message = pl("Nie da się utworzyć rozstawienia bez powtórzeń");
    const int n = static_cast<int>(t.participants.size());
    const auto person = [&](int i) { return t.participants[static_cast<size_t>(i)].get(); };
    Budget budget{limit};
    Slots s(static_cast<size_t>(n));
    int w = 0;     // next participant of the walk
    int from = 0;  // first candidate of the search
    enum { walk, search, backtrack, end } step = walk;
    for (;;) {
        if (step == walk) {
            step = end;
            for (; w < n; ++w) {
                const participant_* W = person(w);
                if (W->number == bye || s.filled(W->number))
                    continue;
                s.put(W->number);
                from = 0;
                step = search;
                break;
            }
        } else if (step == search) {
            const participant_* S = find_participant(t, s.at(s.k - 1));
            step = backtrack;
            for (int x = from; x < n; ++x) {
                if (!budget.spend())
                    return over(budget.steps);
                const participant_* X = person(x);
                if (X == S || X->number == bye || s.filled(X->number) || have_met(*S, X->number))
                    continue;
                s.put(X->number);
                // The next seeker is the first unseated participant after this seeker in the list.
                w = list_index(t, S->number) + 1;
                step = walk;
                break;
            }
        } else if (step == backtrack) {
            // Slot k-1 held the seeker who found nobody, so dropping two slots removes it together
            // with the previous table's opponent. For example, k 5 becomes 3, leaving the former
            // opponent at slot 3, just past the count; with no table left, no pairing exists.
            s.k -= 2;
            if (s.k < 1)
                return fail(message, budget.steps);
            // The seeker of the table before searches on after its former opponent.
            from = list_index(t, s.at(s.k)) + 1;
            step = search;
        } else {
            return finish(t, s, bye, message, budget.steps);
        }
    }
}

LiteralOutcome literal_half(const tournament_& t, int bye, HalfVariant variant,
                            const HalfSettings& settings, long limit) {
    // zso builds groups from the settings' range, leader rule and odd-group rule, and fails rather
    // than enlarging. The other variant uses range 2 with rule 0 and enlarges a group it cannot
    // pair.
    const bool zso = variant == HalfVariant::zso;
    const std::string message = zso ? pl("Nie da się utworzyć rozstawienia połówkowego")
                                    : pl("Nie da się utworzyć rozstawienia bez powtórzeń");
    Groups groups(t, bye);
    if (zso) {
        groups.form(settings.group_range);
        if (settings.leader_rule == 1)
            groups.leader_to_second();
        groups.even_out(settings.odd_group_rule);
    } else {
        groups.form(2);
        groups.even_out(0);
    }

    const int n = static_cast<int>(t.participants.size());
    Budget budget{limit};
    Slots s(static_cast<size_t>(n));
    int w = 0;
    const participant_* X = nullptr;
    int g = 0;
    enum { walk, search, backtrack, end } step = walk;
    for (;;) {
        if (step == walk) {
            step = end;
            for (; w < n; ++w) {
                const participant_* W = t.participants[static_cast<size_t>(w)].get();
                if (W->number == bye || s.filled(W->number))
                    continue;
                s.put(W->number);
                g = groups.of(W);
                // Candidates come only from the seeker's own group, starting at its middle member
                // and following next_candidate's order; the seeker itself is skipped when met.
                X = groups.member(g, groups.size(g) / 2);
                step = search;
                break;
            }
        } else if (step == search) {
            const participant_* S = find_participant(t, s.at(s.k - 1));
            step = backtrack;
            while (X != nullptr) {
                if (!budget.spend())
                    return over(budget.steps);
                if (X == S || s.filled(X->number) || have_met(*S, X->number)) {
                    // An unusable candidate gives way to the next in order; nullptr after the last
                    // one ends the loop and leads to backtrack.
                    X = groups.member(g, groups.next_candidate(g, groups.position(X)));
                    continue;
                }
                s.put(X->number);
                w = list_index(t, S->number) + 1;
                step = walk;
                break;
            }
        } else if (step == backtrack) {
            s.k -= 2;
            const participant_* former = s.k >= 1 ? find_participant(t, s.at(s.k)) : nullptr;
            // The search resumes after the former opponent only if that opponent is in the current
            // group and has a successor in the order.
            if (former != nullptr && groups.of(former) == g &&
                groups.next_candidate(g, groups.position(former)) >= 0) {
                X = groups.member(g, groups.next_candidate(g, groups.position(former)));
                step = search;
                continue;
            }
            if (zso)
                return fail(message, budget.steps);
            // The enlarged group is paired again from its first member: slots from there on are
            // cleared and the walk restarts at that participant.
            const Groups::Restart restart = groups.enlarge(g);
            if (!restart.ok)
                return fail(message, budget.steps);
            s.k = restart.position;
            std::fill(s.slots.begin() + s.k, s.slots.end(), kEmptySlot);
            w = list_index(t, restart.participant->number);
            step = walk;
        } else {
            return finish(t, s, bye, message, budget.steps);
        }
    }
}

// Groups are paired one at a time in rising group value. Within a group, seekers come by ascending
// ARO, with lower tour_rank first on ties. Opponents come by descending tour_rank, with higher ARO
// first on ties.
LiteralOutcome literal_dubov(const tournament_& t, int bye, long limit) {
    const std::string message = pl("Nie da się utworzyć rozstawienia bez powtórzeń");
    Groups groups(t, bye);
    groups.form(2);
    groups.even_out(0);
    const int n = static_cast<int>(t.participants.size());
    Budget budget{limit};
    Slots s(static_cast<size_t>(n));

    std::vector<DubovEntry> aro_list, rank_list;
    const auto build_lists = [&](int g) {
        std::vector<DubovEntry> members;
        for (const participant_* p : groups.walk()) {
            if (groups.of(p) == g)
                members.push_back({p, p->tour_rank, literal_aro(*p)});
        }
        aro_list = select_in_order(members, [](const DubovEntry& a, const DubovEntry& b) {
            return a.aro < b.aro || (a.aro == b.aro && a.tour_rank < b.tour_rank);
        });
        rank_list = select_in_order(members, [](const DubovEntry& a, const DubovEntry& b) {
            return a.tour_rank > b.tour_rank || (a.tour_rank == b.tour_rank && a.aro > b.aro);
        });
    };
    const auto index_in = [](const std::vector<DubovEntry>& list, const participant_* p) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].participant == p)
                return static_cast<int>(i);
        }
        return -1;
    };
    // Next group: the lowest value above the highest one already in the array.
    const auto next_group = [&]() {
        if (s.k == 0)
            return 1;
        int highest = 0;
        for (int i = 0; i < s.k; ++i)
            highest = std::max(highest, groups.of(s.at(i)));
        int next = 0;
        for (const participant_* p : groups.walk()) {
            const int v = groups.of(p);
            if (v > highest && (next == 0 || v < next))
                next = v;
        }
        return next;  // 0: none
    };

    int g = next_group();
    while (g != 0) {
        build_lists(g);
        int w = 0;  // seeker candidate: index into the ARO list
        int x = 0;  // candidate pointer: index into the rank list
        bool enlarged = false;
        for (;;) {
            // Seekers from the ARO list.
            while (w < static_cast<int>(aro_list.size()) &&
                   s.filled(aro_list[static_cast<size_t>(w)].participant->number)) {
                ++w;
                // x returns to 0 for each new seeker so that it sees the whole rank list.
                x = 0;
            }
            if (w >= static_cast<int>(aro_list.size()))
                break;  // the group is complete
            s.put(aro_list[static_cast<size_t>(w)].participant->number);
            bool seated = false;
            while (!seated) {
                const participant_* S = find_participant(t, s.at(s.k - 1));
                for (; x < static_cast<int>(rank_list.size()); ++x) {
                    if (!budget.spend())
                        return over(budget.steps);
                    const participant_* X = rank_list[static_cast<size_t>(x)].participant;
                    if (X == S || s.filled(X->number) || have_met(*S, X->number))
                        continue;
                    s.put(X->number);
                    // The next seeker is the first unseated one after S in the ARO list.
                    w = index_in(aro_list, S) + 1;
                    x = 0;
                    seated = true;
                    break;
                }
                if (seated)
                    break;
                // Backtrack.
                s.k -= 2;
                const participant_* former = s.k >= 1 ? find_participant(t, s.at(s.k)) : nullptr;
                const int former_rank = former != nullptr ? index_in(rank_list, former) : -1;
                // The seeker now at slot k-1 resumes after its former opponent only when that
                // opponent is in this group and has someone after it in the rank list; otherwise
                // the group is enlarged.
                if (former != nullptr && groups.of(former) == g && former_rank >= 0 &&
                    former_rank + 1 < static_cast<int>(rank_list.size())) {
                    x = former_rank + 1;  // the seeker of slot k-1 searches on
                    continue;
                }
                const Groups::Restart restart = groups.enlarge(g);
                if (!restart.ok)
                    return fail(message, budget.steps);
                s.k = restart.position;
                std::fill(s.slots.begin() + s.k, s.slots.end(), kEmptySlot);
                // Leaving the group's loop lets next_group choose again from what is still seated.
                enlarged = true;
                break;
            }
            if (enlarged)
                break;
        }
        g = next_group();
    }

    LiteralOutcome out = finish(t, s, bye, message, budget.steps);
    if (out.kind != LiteralOutcome::paired)
        return out;
    // Order tables by the better place in the active list.
    const auto better = [&](size_t slot) {
        // The 1-based best list place of a table's two players.
        return std::min(list_index(t, out.pairs[slot]), list_index(t, out.pairs[slot + 1])) + 1;
    };
    // bound leaves out the bye's slot at the end of an odd array. Tables are exchanged whole until
    // they run by that place, so a table whose better place is 1 comes before one whose better
    // place is 2.
    const size_t bound = out.pairs.size() - out.pairs.size() % 2;
    for (size_t i = 0; i < bound; i += 2) {
        for (size_t j = i + 2; j < bound; j += 2) {
            if (better(i) > better(j)) {
                std::swap(out.pairs[i], out.pairs[j]);
                std::swap(out.pairs[i + 1], out.pairs[j + 1]);
            }
        }
    }
    return out;
}

}  // namespace selvano::test
