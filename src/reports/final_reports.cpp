/*
 * Produces the final classification, each participant's game history, and the paths of the two
 * files. The classification prints `ordered` with place, name, rank, town, small points and big
 * points. The histories run over participant numbers 1 to the size of `ordered` and list each
 * game, with PAUZA for rounds that have none, closing with the mean scalp. Opponent names and
 * current ranks come from a NamedParticipants lookup built once per call.
 */
#include "reports/final_reports.h"

#include <algorithm>

#include "core/cp1250.h"
#include "core/platform.h"
#include "core/text_format.h"
#include "pairing/player_names.h"
#include "ranking/scalps.h"
#include "reports/named_participants.h"
#include "reports/polish_date.h"
#include "setup/tournament_name.h"

namespace selvano {
namespace {

char result_sign(const game_& game) {
    if (game.own_score > game.opponent_score)
        return '+';
    return game.own_score == game.opponent_score ? '=' : '-';
}

// Writes a PAUZA line for each round from `round` up to `before` (exclusive) and advances the
// caller's counter; with round 2 and before 4, it writes rounds 2 and 3.
void append_byes(std::string& out, int& round, int before) {
    for (; round < before; ++round)
        appendf(out, "%4d            PAUZA\n", round);
}

void append_history(std::string& out, const participant_& p, const NamedParticipants& index,
                    int rounds_played, const std::string& heading) {
    appendf(out, "%3d  %-23s %3d %-18s\n\n", p.number, full_name(p).c_str(), p.tour_rank,
            p.player->town.c_str());
    out += heading;
    out += "--------------------------------------------------------------\n";
    // `round` is the next round to list, so a game in round 4 after one in round 1 first gets
    // PAUZA lines for rounds 2 and 3.
    int round = 1;
    long sum = 0;
    int entries = 0;
    for (int i = 0; i < p.games; ++i) {
        const game_& game = p.history[static_cast<size_t>(i)];
        append_byes(out, round, game.round);
        // The opponent as he stands now; the scalp keeps the rank of the game.
        const participant_* opponent = index.find(game.opponent);
        const int rank = opponent != nullptr ? opponent->tour_rank : game.opponent_rank;
        const int value = scalp(game);
        // "%4d %4d %4d  %-22s %3d   %c  %3d:%3d   %3d\n", written out: a
        // tournament's histories run to tens of thousands of these lines.
        const std::string& name = index.name(game.opponent);
        // The room is sized for seven numbers of at most 21 characters, the full name, and the
        // fixed spaces and signs.
        TextRoom room(out, 7 * 21 + name.size() + 22 + 16);
        char* at = room.begin();
        at = put_right(at, game.round, 4);
        *at++ = ' ';
        at = put_right(at, game.table, 4);
        *at++ = ' ';
        at = put_right(at, game.opponent, 4);
        at = put_text(at, "  ");
        at = put_left(at, name, 22);
        *at++ = ' ';
        at = put_right(at, rank, 3);
        at = put_text(at, "   ");
        *at++ = result_sign(game);
        at = put_text(at, "  ");
        at = put_right(at, game.own_score, 3);
        *at++ = ':';
        at = put_right(at, game.opponent_score, 3);
        at = put_text(at, "   ");
        at = put_right(at, value, 3);
        *at++ = '\n';
        room.done(at);
        sum += value;
        ++entries;
        ++round;
    }
    // Byes are listed after the last game up to rounds_played: a last game in round 5 of 7 adds
    // PAUZA for rounds 6 and 7.
    append_byes(out, round, rounds_played + 1);
    // Scalps of 120 and 135 give RANKING: 127.50. A participant with no games gets no ranking
    // lines.
    if (entries > 0) {
        out += "                                                 --------------\n";
        appendf(out, "                                                 RANKING: %3.2f\n",
                static_cast<double>(sum) / entries);
    }
    out += "\n\n";
}

}  // namespace

// A count of 1 gives "a" and 2 to 4 give "y"; any other count gives nothing, so 7 reads "7 rund".
const char* rounds_word_ending(int rounds) {
    if (rounds == 1)
        return "a";
    if (rounds >= 2 && rounds <= 4)
        return "y";
    return "";
}

std::string final_classification_text(const tournament_& tournament,
                                      const std::vector<participant_*>& ordered, double today) {
    std::string out = strprintf("%s - %s (%d rund%s)\n\n", tournament.name.c_str(),
                                polish_date_in_words(today).c_str(), tournament.rounds_played,
                                rounds_word_ending(tournament.rounds_played));
    out += "MIEJSCE                                              p-ty RAZEM\n";
    out += "---------------------------------------------------------------\n";
    int place = 0;
    for (const participant_* p : ordered) {
        out +=
            strprintf("%3d.%-23s %3d %-18s %5d %4.1f\n", ++place, full_name(*p).c_str(),
                      p->tour_rank, p->player->town.c_str(), p->small_points, p->big_points * 0.5);
    }
    return out;
}

std::string player_histories_text(const tournament_& tournament,
                                  const std::vector<participant_*>& ordered) {
    const NamedParticipants index(tournament);
    const std::string heading =
        pl("RUNDA STÓŁ      PRZECIWNIK             RNK       WYNIK   SKALP\n");
    std::string out = tournament.name + "\n\n";
    const int count = static_cast<int>(ordered.size());
    // About 64 characters a line: the heading lines and one line a round.
    out.reserve(out.size() + ordered.size() * 64 *
                                 static_cast<size_t>(std::max(tournament.rounds_played, 0) + 8));
    // Histories follow participant numbers, not standings; `ordered` gives only the count, and a
    // number with no participant is skipped.
    for (int number = 1; number <= count; ++number) {
        const participant_* p = index.find(number);
        if (p != nullptr)
            append_history(out, *p, index, tournament.rounds_played, heading);
    }
    return out;
}

std::filesystem::path final_classification_path(const std::filesystem::path& data_dir,
                                                const std::string& name) {
    // Both files sit in the tournament's folder and are named after it, the histories with "HH"
    // before ".txt".
    return tournament_folder(data_dir, name) / platform::path_from_cp1250(name + ".txt");
}

std::filesystem::path player_histories_path(const std::filesystem::path& data_dir,
                                            const std::string& name) {
    return tournament_folder(data_dir, name) / platform::path_from_cp1250(name + "HH.txt");
}

}  // namespace selvano
