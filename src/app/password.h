// The lock password is never kept as typed: its stored form is libsodium's
// Argon2id string (salt and parameters included, no white space).
#pragma once

#include <string>
#include <string_view>

namespace selvano {

// A fresh stored form of `typed` (new random salt every call).
std::string hash_password(std::string_view typed);

// True when `value` is a stored form rather than a password as typed. A typed
// password has at most 15 characters, far shorter than any stored form.
bool is_stored_password(std::string_view value);

// True when `typed`, exactly as given, matches the stored form.
bool password_matches(const std::string& stored, std::string_view typed);

}  // namespace selvano
