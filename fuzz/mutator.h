#pragma once

#include <random>
#include <string>

#include "base/json.h"

namespace korvalune::test {

/// Random changes of the kinds that readers trip over. The same seed makes the same ones.
class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    size_t below(size_t limit) { return random_() % limit; }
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

    std::mt19937_64 random_;
};

}  // namespace korvalune::test
