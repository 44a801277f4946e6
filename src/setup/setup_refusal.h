// A refusal of the tournament setup: the director's input cannot be taken
// (no player chosen, a rating below 100, a name that cannot name a folder ...).
// The message is code page 1250 text for one "Błąd" box; nothing was changed.
#pragma once

#include "core/errors.h"

namespace selvano {

class SetupRefusal final : public Error {
  public:
    using Error::Error;
};

}  // namespace selvano
