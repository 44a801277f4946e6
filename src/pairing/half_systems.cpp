#include "pairing/half_systems.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

#include "core/cp1250.h"
#include "core/errors.h"
#include "core/text_format.h"
#include "core/typed_number.h"
#include "pairing/group_window.h"
#include "pairing/matching.h"
#include "pairing/pairing_field.h"
#include "pairing/round_table.h"
#include "pairing/score_groups.h"

namespace selvano {
namespace {

enum class Variant { universal, zso };

// The tables of one group in its search order. Seekers go down the group and
// the group's first member is never anybody's candidate (it seeks first), so
// the search inside the group is complete: it leaves the group only when the
// group has no pairing without repeats at all.
std::vector<std::pair<int, int>> pair_group(PerfectMatcher& matcher, int first, int end) {
    std::vector<int> seekers = list_order(end - first);
    std::vector<int> candidates = half_candidate_order(end - first);
    for (int& place : seekers)
        place += first;
    for (int& place : candidates)
        place += first;
    return *first_complete_pairing(matcher, seekers, candidates);
}

// The tables of the whole field, or the message of the failure. A group that
// can be paired is kept with any perfect matching of its own while the walk
// of the enlargements may still come back to it; its tables in search order
// are formed once the walk is over.
// The ZSO variant never enlarges a group nor looks across groups: each group
// is paired on a graph of its own, and a pairing that gives up at its first
// group pays for that group only.
std::variant<std::vector<std::pair<int, int>>, std::string> pair_zso_groups(
    const PairingField& field, const GroupValues& groups) {
    const int count = static_cast<int>(field.players.size());
    std::vector<std::pair<int, int>> tables;
    for (int first = 0; first < count;) {
        const int end = group_end(groups, first);
        const std::vector<const participant_*> members(field.players.begin() + first,
                                                       field.players.begin() + end);
        const PairGraph graph = unmet_pairs(members, list_order(end - first));
        PerfectMatcher matcher(graph);
        if (!matcher.complete())
            return no_half_pairing_message();
        for (const auto& [seeker, opponent] : pair_group(matcher, 0, end - first))
            tables.emplace_back(seeker + first, opponent + first);
        first = end;
    }
    return tables;
}

std::variant<std::vector<std::pair<int, int>>, std::string> pair_in_halves(
    const PairingField& field, GroupValues groups, Variant variant) {
    if (variant == Variant::zso)
        return pair_zso_groups(field, groups);
    const int count = static_cast<int>(field.players.size());
    const PairGraph graph = unmet_pairs(field.players, list_order(count));
    PerfectMatcher matcher(graph);
    // Enlarging ends in one group of everybody before it fails; when nobody can
    // be paired that way, the answer is known without the enlargements.
    if (!matcher.complete())
        return no_pairing_without_repeats_message();
    GroupWindow window(matcher);
    std::vector<std::pair<int, int>> tables;
    std::vector<int> group_starts;
    int first = 0;
    while (first < count) {
        const int end = group_end(groups, first);
        if (window.pairable(first, end, tables)) {
            // Every group before this one is complete: two players per table.
            tables.resize(static_cast<size_t>(first / 2));
            for (int v = first; v < end; ++v) {
                if (v < matcher.mate(v))
                    tables.emplace_back(v, matcher.mate(v));
            }
            while (!group_starts.empty() && group_starts.back() >= first)
                group_starts.pop_back();
            group_starts.push_back(first);
            first = end;
            continue;
        }
        const std::optional<int> restart = enlarge_group(groups, first);
        if (!restart)
            return no_pairing_without_repeats_message();
        first = *restart;
    }
    window.used();
    for (size_t g = 0; g < group_starts.size(); ++g) {
        const int start = group_starts[g];
        const int stop = g + 1 < group_starts.size() ? group_starts[g + 1] : count;
        matcher.set_window(start, stop);
        for (int t = start / 2; t < stop / 2; ++t)
            matcher.seed(tables[static_cast<size_t>(t)].first,
                         tables[static_cast<size_t>(t)].second);
        const auto group_tables = pair_group(matcher, start, stop);
        std::copy(group_tables.begin(), group_tables.end(), tables.begin() + start / 2);
    }
    return tables;
}

GroupValues zso_groups(const PairingField& field, const HalfSettings& settings) {
    GroupValues groups = form_score_groups(field.players, settings.group_range);
    if (settings.leader_rule == 1)
        leader_to_second_group(groups);
    even_out_groups(groups, settings.odd_group_rule);
    return groups;
}

std::vector<int> pair_array_or_failure(PairingField field, GroupValues groups, Variant variant) {
    auto outcome = pair_in_halves(field, std::move(groups), variant);
    if (auto* message = std::get_if<std::string>(&outcome))
        throw PairingFailure(*message, std::move(field));
    return pair_array_of(field, std::get<std::vector<std::pair<int, int>>>(outcome));
}

}  // namespace

std::vector<int> pair_universal_half(const AppState& state, RandomSource& random) {
    require_no_round_open(state);
    PairingField field = pairing_field(current_tournament(state), random);
    // Fixed rules: one point per group, the best of the next group joins an odd group.
    GroupValues groups = form_score_groups(field.players, 2);
    even_out_groups(groups, 0);
    return pair_array_or_failure(std::move(field), std::move(groups), Variant::universal);
}

std::vector<int> pair_zso_half(const AppState& state, RandomSource& random) {
    require_no_round_open(state);
    PairingField field = pairing_field(current_tournament(state), random);
    GroupValues groups = zso_groups(field, state.half);
    return pair_array_or_failure(std::move(field), std::move(groups), Variant::zso);
}

std::optional<std::vector<int>> zso_half_pairs(const PairingField& field,
                                               const HalfSettings& settings) {
    auto outcome = pair_in_halves(field, zso_groups(field, settings), Variant::zso);
    if (std::holds_alternative<std::string>(outcome))
        return std::nullopt;
    return pair_array_of(field, std::get<std::vector<std::pair<int, int>>>(outcome));
}

int group_range_from_text(std::string_view text) {
    const std::optional<double> value = typed_real(text);
    if (!value)
        return 0;
    const double half_points = (*value + 0.05) * 2.0;
    if (half_points > 1e6 || half_points < -1e6)
        return *value < 0 ? -1 : 101;  // far outside the range either way
    return static_cast<int>(half_points);
}

std::string group_range_text(int half_points) {
    return strprintf("%.1f", half_points * 0.5);
}

void set_half_settings(AppState& state, std::string_view range_text, int odd_group_rule,
                       int leader_rule) {
    // Letters are a slip, not a range to be refused as too small; an empty
    // edit is a range left out.
    const bool blank = range_text.find_first_not_of(" \t\r\n") == std::string_view::npos;
    if (!blank && !typed_real(range_text))
        throw Error(not_a_number(pl("Zasięg grupy")));
    const int range = group_range_from_text(range_text);
    if (range < 1 || range > 100)
        throw Error(pl("Nieprawidłowy zasięg grupy"));
    state.half.group_range = range;
    state.half.odd_group_rule = odd_group_rule;
    state.half.leader_rule = leader_rule;
}

}  // namespace selvano
