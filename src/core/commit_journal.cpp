/*
 * Writes and reads the journal of a save of several files. journal_text lays out a header naming
 * the checksum kind, an entry count, one line per file, and an end line carrying a checksum of
 * everything before it. parse_journal walks the same layout with JournalCursor and stops at the
 * first fault. It flags any entry that names a path no save could name, and counts the journal
 * complete only when the end checksum matches.
 */
#include "core/commit_journal.h"

#ifndef SELVANO_WITHOUT_SODIUM
#include <sodium.h>
#endif
#include <xxhash.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "core/platform.h"

namespace selvano {
namespace {

// The header names the kind of the checksums.
constexpr std::string_view kHeader = "Selvano zapis 2\n";
// This is the older header, whose checksums are libsodium generichash digests; journal_text writes
// it only when asked for ChecksumKind::blake2b.
constexpr std::string_view kBlake2bHeader = "Selvano zapis 1\n";
constexpr std::string_view kEnd = "Koniec ";
// 16 bytes give 32 hex digits, the width read_entry and the end line expect.
constexpr size_t kChecksumBytes = 16;

// A name as "<length>:<bytes>", so that any byte may stand in it.
void append_name(std::string& out, const std::filesystem::path& path) {
    // The length counts bytes, so "baza.stt" becomes "8:baza.stt", and a space or colon inside a
    // name cannot end it early.
    const std::string name = platform::name_bytes(path);
    out.append(std::to_string(name.size())).append(1, ':').append(name);
}

// Reads the journal front to back; every method answers nullopt on a fault.
class JournalCursor {
  public:
    // literal, number and word advance only on success. name may leave the cursor past the length
    // it read, but every caller gives up on nullopt.
    explicit JournalCursor(std::string_view text) : text_(text) {}

    bool literal(std::string_view expected) {
        if (text_.substr(pos_, expected.size()) != expected)
            return false;
        pos_ += expected.size();
        return true;
    }

    std::optional<std::uint64_t> number() {
        std::uint64_t value = 0;
        const char* begin = text_.data() + pos_;
        const auto [end, error] = std::from_chars(begin, text_.data() + text_.size(), value);
        if (error != std::errc() || end == begin)
            return std::nullopt;
        pos_ += static_cast<size_t>(end - begin);
        return value;
    }

    std::optional<std::string_view> word(size_t length) {
        if (text_.size() - pos_ < length)
            return std::nullopt;
        const std::string_view value = text_.substr(pos_, length);
        pos_ += length;
        return value;
    }

    std::optional<std::filesystem::path> name() {
        const auto length = number();
        // Comparing the length with the whole text before the cast to size_t keeps a huge 64-bit
        // length from being cut down to a small one; word then checks it against what is left.
        if (!length || !literal(":") || *length > text_.size())
            return std::nullopt;
        const auto bytes = word(static_cast<size_t>(*length));
        if (!bytes)
            return std::nullopt;
        return platform::path_from_name_bytes(*bytes);
    }

    size_t position() const { return pos_; }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Only lower-case digits pass, exactly as hex_digest writes them, so an upper-case checksum is a
// fault.
bool is_hex_checksum(std::string_view text) {
    if (text.size() != 2 * kChecksumBytes)
        return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// A name the program could have written: no NUL, control or DEL byte.
bool printable(const std::string& name) {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80 and above pass, so names in code page 1250 or UTF-8 are accepted.
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

}  // namespace

// The folder of a tournament folder that holds its web pages (reports/web_pages.h).
constexpr const char* kWebPagesFolder = "www";

bool is_journal_target(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute() || path.has_root_name() ||
        !printable(platform::name_bytes(path))) {
        return false;
    }
    int parts = 0;
    for (const auto& part : path) {
        if (part.empty() || part == "." || part == ".." || ++parts > 3)
            return false;
        // A tournament folder's web pages lie one folder further down.
        if (parts == 2 && path.parent_path().has_parent_path() && part != kWebPagesFolder)
            return false;
    }
    return true;
}

// The work file is the target with its extension replaced by .tmp or with .tmp appended, so for
// "baza.stt" it is either "baza.tmp" or "baza.stt.tmp"; a work file equal to its target is
// refused.
bool is_work_file_of(const std::filesystem::path& work, const std::filesystem::path& target) {
    if (work == target || !is_journal_target(target))
        return false;
    std::filesystem::path renamed = target;
    renamed.replace_extension(".tmp");
    return work == renamed ||
           work.native() == std::filesystem::path(target).concat(".tmp").native();
}

namespace {

// A line is either "Z <size> <checksum> <work> <target>" or "U <target>", with names in
// append_name's length form, ending in a newline. A U entry keeps an empty work path, which
// names_own_files and journal_text use to tell the two apart.
std::optional<JournalEntry> read_entry(JournalCursor& in) {
    JournalEntry entry;
    if (in.literal("Z ")) {
        const auto size = in.number();
        if (!size || !in.literal(" "))
            return std::nullopt;
        const auto checksum = in.word(2 * kChecksumBytes);
        if (!checksum || !is_hex_checksum(*checksum) || !in.literal(" "))
            return std::nullopt;
        auto work = in.name();
        if (!work || !in.literal(" "))
            return std::nullopt;
        entry.size = *size;
        entry.checksum = std::string(*checksum);
        entry.work = std::move(*work);
    } else if (!in.literal("U ")) {
        return std::nullopt;
    }
    auto target = in.name();
    if (!target || !in.literal("\n"))
        return std::nullopt;
    entry.target = std::move(*target);
    return entry;
}

// Whether the entry names only what a save of the program could name.
bool names_own_files(const JournalEntry& entry) {
    return entry.work.empty() ? is_journal_target(entry.target)
                              : is_work_file_of(entry.work, entry.target);
}

// The canonical digest in lower-case hex.
std::string hex_digest(const unsigned char (&digest)[kChecksumBytes]) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * kChecksumBytes);
    for (const unsigned char byte : digest) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

std::string xxh3_hex(XXH128_hash_t hash) {
    XXH128_canonical_t canonical;
    // The canonical form is big-endian, so the hex of a checksum is the same on every machine.
    XXH128_canonicalFromHash(&canonical, hash);
    static_assert(sizeof canonical.digest == kChecksumBytes);
    unsigned char digest[kChecksumBytes];
    std::memcpy(digest, canonical.digest, kChecksumBytes);
    return hex_digest(digest);
}

}  // namespace

struct ContentChecksum::State {
    std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> xxh3{XXH3_createState(),
                                                                  &XXH3_freeState};
};

// A state that cannot be made or reset is reported as bad_alloc, so no checksum is ever taken from
// a missing state.
ContentChecksum::ContentChecksum() : state_(std::make_unique<State>()) {
    if (!state_->xxh3 || XXH3_128bits_reset(state_->xxh3.get()) != XXH_OK)
        throw std::bad_alloc();
}

ContentChecksum::~ContentChecksum() = default;

void ContentChecksum::add(std::string_view piece) {
    XXH3_128bits_update(state_->xxh3.get(), piece.data(), piece.size());
}

std::string ContentChecksum::hex() const {
    return xxh3_hex(XXH3_128bits_digest(state_->xxh3.get()));
}

std::string content_checksum(std::string_view content, ChecksumKind kind) {
    return content_checksum(std::vector<std::string_view>{content}, kind);
}

// Pieces are fed in order, so the checksum equals that of their joined text; the older kind needs
// libsodium and throws in a build without it.
std::string content_checksum(const std::vector<std::string_view>& pieces, ChecksumKind kind) {
    if (kind == ChecksumKind::xxh3) {
        ContentChecksum checksum;
        for (const std::string_view piece : pieces)
            checksum.add(piece);
        return checksum.hex();
    }
#ifdef SELVANO_WITHOUT_SODIUM
    throw std::runtime_error("this build has no libsodium: the older journal form is not checked");
#else
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    unsigned char digest[kChecksumBytes];
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, sizeof digest);
    for (const std::string_view piece : pieces) {
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(piece.data()),
                                  piece.size());
    }
    crypto_generichash_final(&state, digest, sizeof digest);
    return hex_digest(digest);
#endif
}

std::string journal_text(const std::vector<JournalEntry>& entries, ChecksumKind kind) {
    std::string out(kind == ChecksumKind::xxh3 ? kHeader : kBlake2bHeader);
    out.append(std::to_string(entries.size())).append(1, '\n');
    for (const JournalEntry& entry : entries) {
        if (entry.work.empty()) {
            out.append("U ");
        } else {
            out.append("Z ").append(std::to_string(entry.size)).append(1, ' ');
            out.append(entry.checksum).append(1, ' ');
            append_name(out, entry.work);
            out.append(1, ' ');
        }
        append_name(out, entry.target);
        out.append(1, '\n');
    }
    // The checksum covers the header, the count and every entry line, exactly the span
    // parse_journal measures up to its body position.
    const std::string checksum = content_checksum(out, kind);
    out.append(kEnd).append(checksum).append(1, '\n');
    return out;
}

ParsedJournal parse_journal(std::string_view text) {
    ParsedJournal parsed;
    JournalCursor in(text);
    // The older header is tried first; any other start returns with no entries.
    if (in.literal(kBlake2bHeader))
        parsed.kind = ChecksumKind::blake2b;
    else if (!in.literal(kHeader))
        return parsed;
    const auto count = in.number();
    if (!count || !in.literal("\n"))
        return parsed;
    // The count comes from the file, but each entry read consumes text, so a huge count stops at
    // the first entry that cannot be read.
    for (std::uint64_t i = 0; i < *count; ++i) {
        auto entry = read_entry(in);
        if (!entry)
            return parsed;
        // One foreign name rejects the whole journal, and entries after it are not read.
        if (!names_own_files(*entry)) {
            parsed.foreign = true;
            return parsed;
        }
        parsed.entries.push_back(std::move(*entry));
    }
    const size_t body = in.position();
    if (!in.literal(kEnd))
        return parsed;
    const auto checksum = in.word(2 * kChecksumBytes);
    // Nothing may follow the end line; trailing bytes return before complete is set.
    if (!checksum || !in.literal("\n") || in.position() != text.size())
        return parsed;
    // The kind named by the header picks the checksum, so an older journal is checked with
    // generichash.
    parsed.complete = *checksum == content_checksum(text.substr(0, body), parsed.kind);
    return parsed;
}

}  // namespace selvano
