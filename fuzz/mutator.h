#pragma once

#include <optional>
#include <random>
#include <string>

#include "base/json.h"

namespace korvalune::test {

/// Random changes of the kinds that readers trip over. The same seed makes the same ones.
///
/// Every choice is also written down as bytes, and a mutator made from those bytes makes the same choices
/// again: that is how a coverage-guided fuzzer steers a target whose inputs are made, not given, and how such
/// an input is kept in a file.
class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}
    /// Takes its choices from `choices`, and once they run out chooses at random, seeded by them: a choice
    /// that stayed the same from there on could make a loop that waits for another one go on for ever.
    explicit Mutator(std::string_view choices) : replayed_(choices) {}

    /// The choices made so far.
    const std::string& choices() const { return choices_; }

    size_t below(size_t limit);
    bool one_in(size_t chances) { return below(chances) == 0; }
    const auto& pick(const auto& choices) { return choices[below(std::size(choices))]; }

    /// A few edits of the bytes, some with pieces of `other`.
    std::string damage(std::string bytes, std::string_view other);

    /// A few values replaced, mostly by extreme ones of their kind, or dropped or repeated.
    Json distort(Json value);

    std::string odd_text();
    Json odd_number();

private:
    void edit(std::string& bytes, std::string_view other);
    Json change_one_value(Json value);

    std::optional<std::mt19937_64> random_;
    std::string_view replayed_;
    std::string choices_;
};

}  // namespace korvalune::test
