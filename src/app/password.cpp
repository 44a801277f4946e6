/*
 * Hashes lock passwords into libsodium's Argon2id string form and checks typed text against a
 * stored hash.
 */
#include "app/password.h"

#include <sodium.h>

#include <stdexcept>

namespace selvano {
namespace {

void ensure_sodium() {
    // sodium_init runs once; its result is kept, so a failed start throws on this and every later
    // call.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

std::string hash_password(std::string_view typed) {
    ensure_sodium();
    // The buffer is sized for the whole hash string with its terminating zero.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, typed.data(), typed.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("out of memory while hashing the password");
    }
    return out;
}

bool is_stored_password(std::string_view value) {
    // A stored hash is recognised only by the Argon2id prefix and a length above 20; any other
    // value fails this test.
    return value.size() > 20 && value.substr(0, 10) == "$argon2id$";
}

bool password_matches(const std::string& stored, std::string_view typed) {
    ensure_sodium();
    return crypto_pwhash_str_verify(stored.c_str(), typed.data(), typed.size()) == 0;
}

}  // namespace selvano
