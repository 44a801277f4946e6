// The equalisations taken out of the points while the final reports are
// made (they are written without them), and put back however that ends.
#pragma once

#include <vector>

#include "core/records.h"

namespace selvano {

class EqualisationsOut {
  public:
    explicit EqualisationsOut(const std::vector<participant_*>& participants) {
        kept_.reserve(participants.size());
        for (participant_* p : participants) {
            kept_.push_back({p, p->eq_big, p->eq_small});
            p->big_points -= p->eq_big;
            p->small_points -= p->eq_small;
            p->eq_big = 0;
            p->eq_small = 0;
        }
    }
    ~EqualisationsOut() {
        for (const Kept& each : kept_) {
            each.participant->eq_big = each.big;
            each.participant->eq_small = each.small;
            each.participant->big_points += each.big;
            each.participant->small_points += each.small;
        }
    }
    EqualisationsOut(const EqualisationsOut&) = delete;
    EqualisationsOut& operator=(const EqualisationsOut&) = delete;

  private:
    struct Kept {
        participant_* participant;
        int big;
        int small;
    };
    std::vector<Kept> kept_;
};

}  // namespace selvano
