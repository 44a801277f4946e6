// The lock password of a build without libsodium (the cross build for
// Windows, whose tests run under Wine): setting or checking a password is
// refused; a settings file without one is read and written as ever.
#ifdef SELVANO_WITHOUT_SODIUM

#include <stdexcept>

#include "app/password.h"

namespace selvano {

std::string hash_password(std::string_view) {
    throw std::runtime_error("this build has no libsodium: no lock password");
}

bool is_stored_password(std::string_view value) {
    return value.size() > 20 && value.substr(0, 10) == "$argon2id$";
}

bool password_matches(const std::string&, std::string_view) {
    throw std::runtime_error("this build has no libsodium: no lock password");
}

}  // namespace selvano

#endif
