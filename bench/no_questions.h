// The prompt of benchmarks over generated files, which hold every player and
// date: a missing player is a fault of the benchmark, a date keeps its value.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "core/user_prompt.h"

namespace selvano::bench {

class NoQuestions final : public UserPrompt {
  public:
    MissingPlayerAnswer ask_missing_player(const std::string&,
                                           const std::vector<std::string>&) override {
        throw std::logic_error("the benchmark register holds every participant");
    }
    double ask_date(double initial, const std::string&) override { return initial; }
    bool confirm(const std::string&) override { return false; }
    void report(const std::string&) override {}
};

}  // namespace selvano::bench
