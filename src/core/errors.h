// Error types raised by the logic. Messages are code page 1250 text, ready to
// be shown to the director in one message box.
#pragma once

#include <stdexcept>
#include <string>

namespace selvano {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A fixed capacity (300 scalps, 250 games) would be exceeded.
class CapacityError : public Error {
  public:
    using Error::Error;
};

// A text that is not a real calendar day.
class DateError : public Error {
  public:
    using Error::Error;
};

// A file whose contents cannot be taken; the message names the file and the place.
class FileFormatError : public Error {
  public:
    using Error::Error;
};

// A file that exists but could not be read whole; the message names the file
// and the system's reason. Never to be taken for an empty file.
class FileReadError : public Error {
  public:
    using Error::Error;
};

// A file that could not be written.
class FileWriteError : public Error {
  public:
    using Error::Error;
};

}  // namespace selvano
