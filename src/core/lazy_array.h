// An array of N values that start as zeros, holding in memory only the ones
// up to the last written. It reads and writes as a fixed array would: a value
// never written reads as zero, and a written one stays, also past the count
// its owner keeps. Records use it for room that is large at most and small as
// a rule (250 games a participant, 300 scalps a player): an archive of
// thousands of tournaments would otherwise take kilobytes a record.
#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

namespace selvano {

template <typename T, std::size_t N>
class LazyArray {
  public:
    // The value `i`, made (with the ones before it, as zeros) if it was not yet.
    T& operator[](std::size_t i) {
        if (i >= values_.size())
            make_up_to(i + 1);
        return values_[i];
    }

    // The value `i`; one never written reads as zero.
    const T& operator[](std::size_t i) const {
        if (i >= values_.size()) {
            check_room(i + 1);
            return kZero;
        }
        return values_[i];
    }

    // The first `n` values as one run, made if they were not yet.
    std::span<T> first(std::size_t n) {
        if (n > values_.size())
            make_up_to(n);
        return {values_.data(), n};
    }

    // The values held: the first ones, up to the last written; every value
    // after them reads as zero.
    std::span<const T> held() const { return values_; }

    // Makes room for `n` values at once, for a reader that knows the count.
    void reserve(std::size_t n) { values_.reserve(n); }

  private:
    static constexpr T kZero{};

    static void check_room(std::size_t n) {
        if (n > N)
            throw std::out_of_range("past the room of a record's array");
    }

    void make_up_to(std::size_t n) {
        check_room(n);
        values_.resize(n);
    }

    std::vector<T> values_;
};

}  // namespace selvano
