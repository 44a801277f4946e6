#include "storage/state_reader.h"

#include "register/name_index.h"
#include "register/register_files.h"
#include "storage/missing_data.h"
#include "storage/state_parser.h"

namespace selvano {
namespace {

// Participants are found through an index of the register by name. The
// question about a missing player may add a player and sorts the register,
// so the index is built again after it.
class RegisterLinks {
  public:
    explicit RegisterLinks(ReadContext& context) : context_(context) {}

    player_* link(std::string_view tournament_name, const std::string& first_name,
                  const std::string& surname) {
        if (!index_)
            index_.emplace(context_.register_list);
        if (player_* player = index_->find(first_name, surname))
            return player;
        index_.reset();
        return resolve_missing_player(context_.register_list, context_.data_dir, context_.prompt,
                                      tournament_name, first_name, surname);
    }

  private:
    ReadContext& context_;
    std::optional<NameIndex> index_;
};

// Asks for the date when the file had none and links every participant.
// False when the director gave up a missing player.
bool complete(ParsedState& parsed, std::string_view fallback_name, ReadContext& context,
              RegisterLinks& links) {
    tournament_& t = *parsed.tournament;
    const std::string shown_name = parsed.has_header ? t.name : std::string(fallback_name);
    if (parsed.needs_date) {
        t.date = ask_date(context.prompt, context.clock.today(), shown_name);
    }
    size_t next_name = 0;
    auto link = [&](participant_& p) {
        const auto& [first_name, surname] = parsed.names[next_name++];
        p.player = links.link(shown_name, first_name, surname);
        return p.player != nullptr;
    };
    for (auto& participant : t.participants) {
        if (!link(*participant))
            return false;
    }
    for (auto& entry : t.withdrawn) {
        if (!link(*entry.participant))
            return false;
    }
    return true;
}

}  // namespace

StateRead finish_reading(ParsedState parsed, std::string_view fallback_name, ReadContext& context) {
    RegisterLinks links(context);
    if (!complete(parsed, fallback_name, context, links))
        return {ReadResult::declined, nullptr};
    return {ReadResult::read, std::move(parsed.tournament)};
}

StateRead read_state(StateStream& in, std::string_view fallback_name, ReadContext& context) {
    auto parsed = parse_state(in);
    if (!parsed)
        return {ReadResult::at_end, nullptr};
    return finish_reading(std::move(*parsed), fallback_name, context);
}

StateRead read_state_file(StateStream& in, std::string_view fallback_name, ReadContext& context) {
    return finish_reading(parse_state_file(in), fallback_name, context);
}

std::optional<std::vector<std::unique_ptr<tournament_>>> read_archive(StateStream& in,
                                                                      ReadContext& context) {
    std::vector<ParsedState> entries = parse_archive(in);
    std::vector<std::unique_ptr<tournament_>> tournaments;
    tournaments.reserve(entries.size());
    // One index serves every entry of the archive.
    RegisterLinks links(context);
    for (ParsedState& entry : entries) {
        if (!complete(entry, "", context, links))
            return std::nullopt;
        tournaments.push_back(std::move(entry.tournament));
    }
    return tournaments;
}

}  // namespace selvano
