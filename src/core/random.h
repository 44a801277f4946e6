// The pseudo-random draws of the program (the first-round bye among unrated
// players and the seat coin toss) come from one generator that tests seed.
#pragma once

#include <cstdint>
#include <random>

namespace selvano {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number from 0 to n - 1; n is at least 1.
    virtual int below(int n) = 0;
};

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    int below(int n) override {
        std::uniform_int_distribution<int> pick(0, n - 1);
        return pick(engine_);
    }

private:
    std::mt19937 engine_;
};

}  // namespace selvano
