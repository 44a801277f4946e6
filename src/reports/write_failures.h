// Files that could not be written after the records were already complete.
// The operation goes on with its other files and hands the messages to the
// screen, which shows them in one message box; nothing is undone.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"

namespace selvano {

class WriteFailures {
  public:
    // Runs one write; an Error it raises is kept instead of stopping the caller.
    template <typename Write>
    void attempt(Write&& write) {
        try {
            write();
        } catch (const Error& error) {
            messages_.emplace_back(error.what());
        }
    }

    void add(const WriteFailures& other);
    void add(std::string message) { messages_.push_back(std::move(message)); }
    bool empty() const { return messages_.empty(); }
    const std::vector<std::string>& messages() const { return messages_; }
    // Every message on a line of its own (code page 1250).
    std::string text() const;

  private:
    std::vector<std::string> messages_;
};

}  // namespace selvano
