#include "app/settings_file.h"

#include "app/password.h"
#include "core/atomic_file.h"
#include "core/text_format.h"
#include "core/token_reader.h"

namespace selvano {

namespace {

// Serwer.stt: one line "WWW_PORT <port>"; anything else reads the default.
int read_server_port(const std::filesystem::path& data_dir) {
    auto reader = TokenReader::open(data_dir / kServerSettingsFile, kServerSettingsFile);
    if (!reader)
        return kDefaultWwwPort;
    const auto key = reader->try_word();
    const auto value = reader->try_word();
    if (!key || *key != "WWW_PORT" || !value)
        return kDefaultWwwPort;
    const int port = leading_int(*value);
    return port >= 1 && port <= kMaxPort ? port : kDefaultWwwPort;
}

StoredSettings read_config_file(const std::filesystem::path& data_dir);

}  // namespace

StoredSettings read_settings(const std::filesystem::path& data_dir) {
    StoredSettings result = read_config_file(data_dir);
    result.settings.WWW_PORT = read_server_port(data_dir);
    return result;
}

namespace {

StoredSettings read_config_file(const std::filesystem::path& data_dir) {
    StoredSettings result;
    auto reader = TokenReader::open(data_dir / kSettingsFile, kSettingsFile);
    if (!reader)
        return result;

    // Keys are recognised only in the order the file is written: every line is
    // consumed, whether its key matches or not.
    // A line cut short at the end of the file reads as an empty key or value.
    auto next_word = [&reader]() {
        const auto word = reader->try_word();
        return word ? std::string(*word) : std::string();
    };
    auto next_line = [&next_word](std::string& key, std::string& value) {
        key = next_word();
        value = next_word();
    };
    std::string key, value;

    next_line(key, value);
    if (key == "PASSWORD") {
        result.lock_password = is_stored_password(value) ? value : hash_password(value);
    }

    Settings& s = result.settings;
    next_line(key, value);
    s.RANK_GAMES = 60;
    if (key == "RANK_GAMES") {
        s.RANK_GAMES = leading_int(value);
        if (s.RANK_GAMES <= 1)
            s.RANK_GAMES = 60;
        if (s.RANK_GAMES >= 250)
            s.RANK_GAMES = 249;
    }

    next_line(key, value);
    s.RANK_START = 10;
    if (key == "RANK_START") {
        s.RANK_START = leading_int(value);
        if (s.RANK_START <= 0 || s.RANK_START >= s.RANK_GAMES)
            s.RANK_START = 10;
    }
    if (s.RANK_GAMES < s.RANK_START)
        s.RANK_START = s.RANK_GAMES - 1;

    next_line(key, value);
    s.BYE_SMALL = 200;
    if (key == "BYE_SMALL") {
        s.BYE_SMALL = leading_int(value);
        if (s.BYE_SMALL < 0)
            s.BYE_SMALL = 200;
        if (s.BYE_SMALL > 900)
            s.BYE_SMALL = 900;
    }

    next_line(key, value);
    s.RANK_DAYS = 0;
    if (key == "RANK_DAYS") {
        s.RANK_DAYS = leading_int(value);
        if (s.RANK_DAYS <= 1)
            s.RANK_DAYS = 0;
    }
    return result;
}

}  // namespace

void load_settings(const std::filesystem::path& data_dir, AppState& state) {
    StoredSettings stored = read_settings(data_dir);
    state.lock_password = std::move(stored.lock_password);
    state.settings = stored.settings;
}

void write_settings(const std::filesystem::path& data_dir, const PasswordChange& password,
                    const std::string& current_stored, int rank_games, int rank_start,
                    int bye_small, int rank_days, int www_port) {
    std::string stored;
    if (password.kind == PasswordChange::Kind::set) {
        stored = hash_password(password.typed);
    } else if (password.kind == PasswordChange::Kind::keep) {
        stored = current_stored;
    }
    // The stored word is copied byte for byte: whatever was read is written
    // back the same (a NUL byte included), so the next read gives the same lock.
    std::string content =
        stored.empty() ? std::string("PASSWORD_EMPTY _\r\n") : "PASSWORD " + stored + "\r\n";
    content += strprintf("RANK_GAMES %d\r\n", rank_games);
    content += strprintf("RANK_START %d\r\n", rank_start);
    content += strprintf("BYE_SMALL %d\r\n", bye_small);
    content += strprintf("RANK_DAYS %d\r\n", rank_days);
    const auto target = data_dir / kSettingsFile;
    write_file_atomically(target, default_work_file(target), content);
    // The port has a file of its own, made only once a port other than the
    // default is chosen: Config.stt stays as every version writes it.
    const auto port_file = data_dir / kServerSettingsFile;
    if (www_port != kDefaultWwwPort || std::filesystem::exists(port_file))
        write_file_atomically(port_file, default_work_file(port_file),
                              strprintf("WWW_PORT %d\r\n", www_port));
}

bool check_password(const std::string& lock_password, std::string_view typed) {
    if (lock_password.empty())
        return true;
    return password_matches(lock_password, typed);
}

}  // namespace selvano
