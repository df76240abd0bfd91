#pragma once

#include <cstddef>
#include <optional>

namespace korvalune {

/// The arithmetic mean of the values that are present, summed in the order in which they were added.
class Mean {
public:
    void add(std::optional<double> value) {
        if (!value) return;
        sum_ += *value;
        ++count_;
    }

    size_t count() const { return count_; }

    /// None without values.
    std::optional<double> value() const {
        if (count_ == 0) return std::nullopt;
        return sum_ / static_cast<double>(count_);
    }

private:
    double sum_ = 0;
    size_t count_ = 0;
};

}  // namespace korvalune
