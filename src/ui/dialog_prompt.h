// The questions of the logic answered through the two dialogs of the main
// window: which register entry a missing player is, and a tournament's date.
#pragma once

#include "core/user_prompt.h"

namespace selvano::ui {

class Messages;
class TAskPlayerForm;
class TDateAskForm;

class DialogPrompt final : public UserPrompt {
  public:
    // `messages` receives the dialogs' refusals (a missing or unsupported town).
    DialogPrompt(TDateAskForm& dateForm, TAskPlayerForm& playerForm, Messages& messages)
        : dateForm_(dateForm), playerForm_(playerForm), messages_(messages) {}

    MissingPlayerAnswer ask_missing_player(const std::string& message,
                                           const std::vector<std::string>& register_lines) override;
    double ask_date(double initial, const std::string& tournament_name) override;
    bool confirm(const std::string& question) override;
    void report(const std::string& message) override;

  private:
    TDateAskForm& dateForm_;
    TAskPlayerForm& playerForm_;
    Messages& messages_;
};

}  // namespace selvano::ui
