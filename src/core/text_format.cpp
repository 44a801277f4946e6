#include "core/text_format.h"

#include <locale.h>

#include <charconv>
#include <cstdarg>
#include <cstdio>

#include "core/records.h"

namespace selvano {

namespace {

// Every number the program writes has a full stop before its fraction, on
// every desktop: the screens' toolkit sets the process locale from the
// environment (a Polish one writes "2,0"), so the formatting switches this
// thread to the C locale for its own call and back again.
class ClassicNumbers {
  public:
    ClassicNumbers()
        : classic_(newlocale(LC_ALL_MASK, "C", locale_t{})),
          previous_(classic_ != locale_t{} ? uselocale(classic_) : locale_t{}) {}
    ~ClassicNumbers() {
        if (classic_ == locale_t{})
            return;
        uselocale(previous_);
        freelocale(classic_);
    }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

  private:
    locale_t classic_;
    locale_t previous_;
};

// Formats into `out` after its present text. A line of a report fits the
// buffer, so it is formatted once; a longer text is formatted again in place.
void append_formatted(std::string& out, const char* format, va_list args) {
    const ClassicNumbers classic;
    char buffer[256];
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length <= 0)
        return;
    const auto size = static_cast<size_t>(length);
    if (size < sizeof buffer) {
        out.append(buffer, size);
        return;
    }
    const size_t at = out.size();
    out.resize(at + size + 1);
    std::vsnprintf(out.data() + at, size + 1, format, args);
    out.resize(at + size);
}

}  // namespace

std::string strprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out;
    append_formatted(out, format, args);
    va_end(args);
    return out;
}

void appendf(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    append_formatted(out, format, args);
    va_end(args);
}

void append_right(std::string& out, long value, size_t width) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    const auto length = static_cast<size_t>(end - digits);
    if (length < width)
        out.append(width - length, ' ');
    out.append(digits, length);
}

void append_left(std::string& out, std::string_view text, size_t width) {
    text = text.substr(0, text.find('\0'));
    out.append(text);
    if (text.size() < width)
        out.append(width - text.size(), ' ');
}

std::string enter_name(std::string_view text) {
    std::string name(text.substr(0, kMaxNameLength));
    for (char& c : name) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            c = '_';
    }
    return name;
}

}  // namespace selvano
