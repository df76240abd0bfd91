#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

namespace korvalune {

/// A share of a counter of queued work: added when made, and taken off once, at the latest when destroyed.
class Claim {
public:
    Claim() = default;
    Claim(std::atomic<size_t>& counter, size_t share) : counter_(&counter), share_(share) {
        counter += share;
    }
    Claim(Claim&& other) noexcept : counter_(std::exchange(other.counter_, nullptr)), share_(other.share_) {}
    ~Claim() { release(); }

    void release() {
        if (counter_ != nullptr) *std::exchange(counter_, nullptr) -= share_;
    }

private:
    std::atomic<size_t>* counter_ = nullptr;
    size_t share_ = 0;
};

/// One browser scan that is not yet in the daily ledger.
using PendingNativeClaim = Claim;
/// The points of a DataForSEO scan that has not begun to spend.
using PendingApiPointsClaim = Claim;

}  // namespace korvalune
